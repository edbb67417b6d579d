// Build-time tool: turns the pinned English emoji data into the emoji table, one line per fully
// qualified sequence in emoji-test order (the Component group left out): the emoji, its title,
// its category and its keywords, separated by tabs. The group counts and a few telling rows are
// checked, so a changed package fails the build instead of shipping a different table.
//
// Usage: brelvo-emoji-table --data en/data.json --output FILE

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Group
{
    const char* category;
    const char* name; // Unicode's group name, whose words end every keyword list
    int expectedRows;
};

// Indexed by the data's group number; the Component group (2) has no category.
const Group kGroups[] = {
    {"emojiSmileys", "Smileys & Emotion", 169},
    {"people", "People & Body", 2261},
    {nullptr, "Component", 0},
    {"nature", "Animals & Nature", 159},
    {"emojiFood", "Food & Drink", 131},
    {"places", "Travel & Places", 218},
    {"emojiActivities", "Activities", 85},
    {"objects", "Objects", 264},
    {"emojiSymbols", "Symbols", 224},
    {"emojiFlags", "Flags", 270},
};
constexpr int kExpectedTotal = 3781;

struct Row
{
    qint64 order = 0;
    QString emoji;
    QString title;
    int group = 0;
    QString keywords;
};

QString titleOf(const QString& label)
{
    QStringList words = label.split(QLatin1Char(' '));
    for (QString& word : words) {
        if (word.isEmpty())
            continue;
        const int length = word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1;
        word = word.left(length).toUpper() + word.mid(length);
    }
    return words.join(QLatin1Char(' '));
}

void appendWords(const QString& text, QStringList& words)
{
    QString word;
    const auto flush = [&] {
        if (word.size() > 1 && !words.contains(word))
            words.append(word);
        word.clear();
    };
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
            word.append(c);
        else
            flush();
    }
    flush();
}

QString keywordsOf(const QString& title, const char* groupName)
{
    QStringList words;
    appendWords(title.toLower(), words);
    appendWords(QString::fromUtf8(groupName).toLower(), words);
    return words.join(QLatin1Char(','));
}

bool fail(const QString& message)
{
    std::fprintf(stderr, "brelvo-emoji-table: %s\n", qPrintable(message));
    return false;
}

bool addRow(const QJsonObject& object, int inheritedGroup, std::vector<Row>& rows)
{
    if (!object.contains(QStringLiteral("order")))
        return true;
    const int group = object.value(QStringLiteral("group")).toInt(inheritedGroup);
    if (group < 0 || group >= int(std::size(kGroups)))
        return fail(QStringLiteral("unknown group %1").arg(group));
    if (!kGroups[group].category)
        return true;
    Row row;
    row.order = object.value(QStringLiteral("order")).toInteger();
    row.emoji = object.value(QStringLiteral("emoji")).toString();
    row.title = titleOf(object.value(QStringLiteral("label")).toString());
    row.group = group;
    row.keywords = keywordsOf(row.title, kGroups[group].name);
    if (row.emoji.isEmpty() || row.title.isEmpty())
        return fail(QStringLiteral("an entry without emoji or label"));
    rows.push_back(row);
    return true;
}

QString lineOf(const Row& row)
{
    return row.emoji + QLatin1Char('\t') + row.title + QLatin1Char('\t') +
           QString::fromLatin1(kGroups[row.group].category) + QLatin1Char('\t') + row.keywords;
}

bool check(const std::vector<Row>& rows)
{
    if (int(rows.size()) != kExpectedTotal)
        return fail(QStringLiteral("%1 rows instead of %2").arg(rows.size()).arg(kExpectedTotal));
    int counts[std::size(kGroups)] = {};
    int lastGroup = 0;
    for (const Row& row : rows) {
        if (row.group < lastGroup)
            return fail(QStringLiteral("groups out of order"));
        lastGroup = row.group;
        ++counts[row.group];
    }
    for (int group = 0; group < int(std::size(kGroups)); ++group) {
        if (counts[group] != kGroups[group].expectedRows)
            return fail(QStringLiteral("group %1 has %2 rows").arg(group).arg(counts[group]));
    }

    const auto find = [&](const QString& emoji) -> const Row* {
        for (const Row& row : rows) {
            if (row.emoji == emoji)
                return &row;
        }
        return nullptr;
    };
    const char* const telling[] = {
        "\U0001F600\tGrinning Face\temojiSmileys\tgrinning,face,smileys,emotion",
        "\u2764\uFE0F\tRed Heart\temojiSmileys\tred,heart,smileys,emotion",
        "\U0001F44B\U0001F3FB\tWaving Hand: Light Skin Tone\tpeople\twaving,hand,light,skin,"
        "tone,people,body",
        "#\uFE0F\u20E3\tKeycap: #\temojiSymbols\tkeycap,symbols",
        "\U0001F1FA\U0001F1F8\tFlag: United States\temojiFlags\tflag,united,states,flags",
        "\U0001F618\tFace Blowing A Kiss\temojiSmileys\tface,blowing,kiss,smileys,emotion",
        "\U0001FA85\tPi\u00F1ata\temojiActivities\tpi,ata,activities",
    };
    for (const char* expected : telling) {
        const QString line = QString::fromUtf8(expected);
        const Row* row = find(line.section(QLatin1Char('\t'), 0, 0));
        if (!row || lineOf(*row) != line)
            return fail(QStringLiteral("row differs: %1").arg(row ? lineOf(*row) : line));
    }
    if (lineOf(rows.front()) != QString::fromUtf8(telling[0]))
        return fail(QStringLiteral("the first row differs"));
    const QString last = lineOf(rows.back());
    if (!last.startsWith(QStringLiteral("\U0001F3F4")) ||
        !last.endsWith(QStringLiteral("\tFlag: Wales\temojiFlags\tflag,wales,flags")))
        return fail(QStringLiteral("the last row differs"));
    return true;
}

QByteArray cLiteral(const QByteArray& bytes)
{
    QByteArray out = "    \"";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20 || u >= 0x7F || c == '"' || c == '\\' || c == '?') {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\%03o", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"\n";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString dataPath;
    QString outputPath;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--data"))
            dataPath = args[i + 1];
        else if (args[i] == QLatin1String("--output"))
            outputPath = args[i + 1];
    }
    if (dataPath.isEmpty() || outputPath.isEmpty()) {
        fail(QStringLiteral("usage: --data FILE --output FILE"));
        return 2;
    }

    QFile input(dataPath);
    if (!input.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read %1").arg(dataPath));
        return 1;
    }
    const QJsonDocument document = QJsonDocument::fromJson(input.readAll());
    if (!document.isArray()) {
        fail(QStringLiteral("%1 is not a JSON array").arg(dataPath));
        return 1;
    }

    std::vector<Row> rows;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject entry = value.toObject();
        const int group = entry.value(QStringLiteral("group")).toInt(-1);
        if (!addRow(entry, group, rows))
            return 1;
        for (const QJsonValue& skin : entry.value(QStringLiteral("skins")).toArray()) {
            if (!addRow(skin.toObject(), group, rows))
                return 1;
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.order < b.order; });
    if (!check(rows))
        return 1;

    QByteArray source =
        "// Generated by brelvo-emoji-table from the pinned emoji data; do not edit.\n"
        "#include \"icons/EmojiLibraryTable.h\"\n\n"
        "namespace {\nconst char kTable[] =\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        QByteArray line = lineOf(rows[i]).toUtf8();
        if (i + 1 < rows.size())
            line += '\n';
        source += cLiteral(line);
    }
    source += "    ;\n} // namespace\n\nQByteArrayView EmojiLibraryTable::text()\n{\n"
              "    return QByteArrayView(kTable, sizeof kTable - 1);\n}\n";

    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly) || output.write(source) != source.size() ||
        !output.commit()) {
        fail(QStringLiteral("cannot write %1").arg(outputPath));
        return 1;
    }
    return 0;
}

#include "BrelvoMac/CommandMenuMnemonics.h"

#include <QSet>

namespace {

// Where the mnemonic goes in `title`: the first word-initial letter not taken, else the first
// letter not taken; -1 when none is free.
qsizetype mnemonicIndex(const QString& title, const QSet<QChar>& taken)
{
    for (int pass = 0; pass < 2; ++pass) {
        for (qsizetype i = 0; i < title.size(); ++i) {
            const QChar c = title.at(i);
            if (!c.isLetterOrNumber() || taken.contains(c.toLower()))
                continue;
            const bool wordStart = i == 0 || !title.at(i - 1).isLetterOrNumber();
            if (pass == 1 || wordStart)
                return i;
        }
    }
    return -1;
}

QList<CommandMenuItem> markedItems(const QList<CommandMenuItem>& items)
{
    QStringList titles;
    for (const CommandMenuItem& item : items)
        titles.append(item.kind == CommandMenuItem::Kind::separator ? QString() : item.title);
    const QStringList marks = CommandMenuMnemonics::marked(titles);
    QList<CommandMenuItem> result = items;
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (result[i].kind == CommandMenuItem::Kind::separator)
            continue;
        result[i].title = marks.at(i);
        result[i].items = markedItems(result[i].items);
    }
    return result;
}

} // namespace

namespace CommandMenuMnemonics {

QStringList marked(const QStringList& titles)
{
    QSet<QChar> taken;
    QStringList result;
    result.reserve(titles.size());
    for (const QString& title : titles) {
        const qsizetype at = mnemonicIndex(title, taken);
        QString escaped;
        for (qsizetype i = 0; i < title.size(); ++i) {
            if (i == at)
                escaped += u'&';
            escaped += title.at(i);
            if (title.at(i) == u'&')
                escaped += u'&';
        }
        if (at >= 0)
            taken.insert(title.at(at).toLower());
        result.append(escaped);
    }
    return result;
}

QList<CommandMenu> marked(const QList<CommandMenu>& menus)
{
    QStringList titles;
    for (const CommandMenu& menu : menus)
        titles.append(menu.title);
    const QStringList marks = marked(titles);
    QList<CommandMenu> result;
    for (qsizetype i = 0; i < menus.size(); ++i)
        result.append({marks.at(i), markedItems(menus.at(i).items)});
    return result;
}

QString plain(const QString& title)
{
    QString result;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title.at(i) == u'&') {
            if (i + 1 < title.size() && title.at(i + 1) == u'&')
                result += u'&';
            ++i;
            if (i < title.size() && title.at(i) != u'&')
                result += title.at(i);
            continue;
        }
        result += title.at(i);
    }
    return result;
}

QChar mnemonic(const QString& title)
{
    for (qsizetype i = 0; i + 1 < title.size(); ++i) {
        if (title.at(i) != u'&')
            continue;
        if (title.at(i + 1) != u'&')
            return title.at(i + 1).toLower();
        ++i;
    }
    return {};
}

} // namespace CommandMenuMnemonics

/*
 * Turns font names, sizes and weights from the model into QFont objects and converts lengths
 * between model units and points. Name lookup goes through a table of the installed fonts that is
 * built on first use and then shared, so a QGuiApplication must exist by then and fonts registered
 * later are not in it. Every font built here passes through one helper that sets its size and
 * hinting. Weights are reduced to five classes, which the other weight functions translate.
 */
#include "rendering/TextFonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QStringList>

#include <algorithm>

#include "model/TextUtilities.h"

namespace {

// Drops all white space and lower-cases the rest, while hyphens stay: "DejaVu Sans" becomes
// "dejavusans". Table keys and looked-up names must both pass through here to match.
QString nameKey(QStringView name)
{
    QString key;
    key.reserve(name.size());
    for (QChar c : name) {
        if (!c.isSpace())
            key.append(c.toLower());
    }
    return key;
}

struct FontFace
{
    QString family;
    QString style;
};

// Built once: families by lower-cased name, and faces by their PostScript-like and full names
// ("DejaVuSans-Bold", "DejaVu Sans Bold"), compared without spaces or letter case.
struct FontNameTable
{
    QHash<QString, QString> families;
    QHash<QString, FontFace> faces;

    FontNameTable()
    {
        for (const QString& listed : QFontDatabase::families()) {
            // Names are stored without the foundry, but styles are queried with the name as
            // listed. If two listed families shorten to the same name, the later entry replaces
            // the earlier one.
            const QString family = TextFonts::familyWithoutFoundry(listed);
            families.insert(family.toLower(), family);
            for (const QString& style : QFontDatabase::styles(listed)) {
                const FontFace face{family, style};
                faces.insert(nameKey(family) + u'-' + nameKey(style), face);
                faces.insert(nameKey(family + style), face);
            }
        }
    }

    static const FontNameTable& shared()
    {
        // A function-local static is initialised once even when several threads arrive together,
        // and the table is const afterwards.
        static const FontNameTable table;
        return table;
    }
};

QFont preparedFont(QFont font, double size)
{
    // Qt requires a point size above zero, so zero and negative sizes become 0.01.
    font.setPointSizeF(std::max(size, 0.01));
    // Unhinted outlines lay text out the same at every scale.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

namespace TextFonts {

// Gives text layout a fixed resolution that does not depend on the screen: 2835 dots per metre ×
// 0.0254 is about 72 per inch, so one point is about one pixel. Each thread has its own image,
// which the caller must not delete or use after that thread ends.
const QPaintDevice* layoutDevice()
{
    thread_local const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835); // 72 dpi
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

// Scales in proportion to the width: at half the reference width a size of 48 becomes 24, unless
// the minimum is larger.
double scaledFontSize(double modelSize, double fontReferenceWidth)
{
    return std::max(modelSize * fontReferenceWidth / kReferenceWidth, kMinimumFontSize);
}

// Has no minimum, unlike the font size, so zero and negative lengths keep their meaning.
double scaledLength(double modelValue, double fontReferenceWidth)
{
    return modelValue * fontReferenceWidth / kReferenceWidth;
}

// Undoes scaledLength for widths of 1 or more. Smaller widths count as 1, which avoids dividing by
// zero.
double modelLength(double points, double fontReferenceWidth)
{
    return points * kReferenceWidth / std::max(fontReferenceWidth, 1.0);
}

// Each limit belongs to the heavier class: 449 is regular and 450 is medium. NaN fails every
// comparison and ends up heavy.
TextFontWeight weightClass(double modelWeight)
{
    if (modelWeight < 450)
        return TextFontWeight::regular;
    if (modelWeight < 550)
        return TextFontWeight::medium;
    if (modelWeight < 650)
        return TextFontWeight::semibold;
    if (modelWeight < 750)
        return TextFontWeight::bold;
    return TextFontWeight::heavy;
}

int fontManagerWeight(TextFontWeight weight)
{
    switch (weight) {
    case TextFontWeight::regular:
        return 5;
    case TextFontWeight::medium:
        return 7;
    case TextFontWeight::semibold:
        return 8;
    case TextFontWeight::bold:
        return 9;
    case TextFontWeight::heavy:
        return 10;
    }
    // Reached just for a value outside the enumerators, which is treated as regular.
    return 5;
}

QFont::Weight qtWeight(TextFontWeight weight)
{
    switch (weight) {
    case TextFontWeight::regular:
        return QFont::Normal;
    case TextFontWeight::medium:
        return QFont::Medium;
    case TextFontWeight::semibold:
        return QFont::DemiBold;
    case TextFontWeight::bold:
        return QFont::Bold;
    case TextFontWeight::heavy:
        return QFont::ExtraBold;
    }
    return QFont::Normal;
}

// Snaps the font's weight to its class, so a weight does not always survive a round trip: 300
// reads back as 400, and 900 as 800.
double modelWeight(const QFont& font)
{
    switch (weightClass(font.weight())) {
    case TextFontWeight::regular:
        return 400;
    case TextFontWeight::medium:
        return 500;
    case TextFontWeight::semibold:
        return 600;
    case TextFontWeight::bold:
        return 700;
    case TextFontWeight::heavy:
        return 800;
    }
    return 400;
}

// Prefers Inter when it is installed and otherwise takes the platform's general font. The choice
// is made once and kept; the key is lower-case because the table's keys are.
QString systemFamily()
{
    static const QString family = [] {
        const FontNameTable& table = FontNameTable::shared();
        const auto inter = table.families.constFind(QStringLiteral("inter"));
        if (inter != table.families.cend())
            return inter.value();
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont systemFont(double size, TextFontWeight weight)
{
    QFont font(systemFamily());
    font.setWeight(qtWeight(weight));
    return preparedFont(font, size);
}

// Tries the name as a family, then as a single face, and finally hands it to Qt as it is. A
// missing or blank name gives the system font.
QFont font(const std::optional<QString>& family, double size, TextFontWeight weight)
{
    const QString name = family ? trimmedWhitespaceAndNewlines(*family) : QString();
    if (name.isEmpty())
        return systemFont(size, weight);

    const FontNameTable& table = FontNameTable::shared();
    if (const auto known = table.families.constFind(name.toLower());
        known != table.families.cend()) {
        // Uses the installed spelling, so "dejavu sans" yields "DejaVu Sans".
        QFont font(known.value());
        font.setWeight(qtWeight(weight));
        return preparedFont(font, size);
    }
    // The requested weight is ignored on this path, because the name already picks a particular
    // face.
    if (const auto face = table.faces.constFind(nameKey(name)); face != table.faces.cend()) {
        QFont font(face->family);
        font.setStyleName(face->style);
        // The face's own weight and slant, so that reading the font back sees them.
        font.setWeight(QFont::Weight(QFontDatabase::weight(face->family, face->style)));
        font.setItalic(QFontDatabase::italic(face->family, face->style));
        return preparedFont(font, size);
    }
    // The unknown name stays in the font, and Qt's own matching finds a substitute when text is
    // drawn.
    QFont font(name);
    font.setWeight(qtWeight(weight));
    return preparedFont(font, size);
}

QFont italicized(const QFont& font)
{
    QFont italic = font;
    if (!italic.styleName().isEmpty()) {
        // A face chosen by name: keep its family and weight, take the family's italic.
        italic.setStyleName(QString());
    }
    // The style name has to be cleared before this, since Qt may let it override the italic flag
    // when matching.
    italic.setItalic(true);
    return italic;
}

// Cuts at the first " [", so "Sans [Maker]" becomes "Sans"; a name without a bracket is returned
// unchanged.
QString familyWithoutFoundry(const QString& family)
{
    const qsizetype bracket = family.indexOf(u" [");
    return bracket < 0 ? family : family.left(bracket);
}

} // namespace TextFonts

#include "rendering/TextDirection.h"

#include <QChar>

#include <algorithm>

namespace TextDirection {

namespace {

// The code point at i, stepping i over the low half of a surrogate pair.
char32_t codePointAt(QStringView text, qsizetype& i)
{
    const char32_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        ++i;
        return QChar::surrogateToUcs4(char16_t(c), text[i].unicode());
    }
    return c;
}

} // namespace

Qt::LayoutDirection paragraphDirection(QStringView paragraph)
{
    int isolates = 0;
    for (qsizetype i = 0; i < paragraph.size(); ++i) {
        switch (QChar::direction(codePointAt(paragraph, i))) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++isolates;
            break;
        case QChar::DirPDI:
            isolates = std::max(isolates - 1, 0);
            break;
        case QChar::DirL:
            if (isolates == 0)
                return Qt::LeftToRight;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            if (isolates == 0)
                return Qt::RightToLeft;
            break;
        default:
            break;
        }
    }
    return Qt::LeftToRight;
}

bool isPlainLeftToRight(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (QChar::direction(codePointAt(text, i))) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return false;
        default:
            break;
        }
    }
    return true;
}

QString isolatedName(const QString& name)
{
    if (paragraphDirection(name) != Qt::RightToLeft)
        return name;
    return QChar(0x2067) + name + QChar(0x2069);
}

} // namespace TextDirection

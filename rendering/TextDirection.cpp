#include "rendering/TextDirection.h"

#include <QChar>

#include <algorithm>

namespace TextDirection {

Qt::LayoutDirection paragraphDirection(QStringView paragraph)
{
    int isolates = 0;
    for (qsizetype i = 0; i < paragraph.size(); ++i) {
        char32_t c = paragraph[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < paragraph.size() &&
            paragraph[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), paragraph[i + 1].unicode());
            ++i;
        }
        switch (QChar::direction(c)) {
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

} // namespace TextDirection

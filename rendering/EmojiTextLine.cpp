#include "rendering/EmojiTextLine.h"

#include <QFont>
#include <QPainter>
#include <QTextLayout>

#include "rendering/EmojiTextRuns.h"
#include "rendering/TextDirection.h"

namespace EmojiTextLine {

void draw(QPainter& painter, const QRectF& rect, int flags, const QString& shownText)
{
    // A soft hyphen that ends the line hyphenates nothing; the layout would draw it.
    QString text = shownText;
    while (text.endsWith(QChar::SoftHyphen))
        text.chop(1);
    const QList<EmojiTextRuns::Run> runs = EmojiTextRuns::emojiFontInstalled()
                                               ? EmojiTextRuns::find(text)
                                               : QList<EmojiTextRuns::Run>();
    const Qt::LayoutDirection direction = TextDirection::paragraphDirection(text);
    if (runs.isEmpty()) {
        painter.save();
        painter.setLayoutDirection(direction);
        painter.drawText(rect, flags | Qt::AlignAbsolute | Qt::TextSingleLine, text);
        painter.restore();
        return;
    }
    QTextLayout layout(text, painter.font(), painter.device());
    QTextCharFormat emoji;
    emoji.setFontFamilies(QStringList{EmojiTextRuns::emojiFamily()});
    emoji.setFontStyleStrategy(QFont::NoFontMerging);
    QList<QTextLayout::FormatRange> formats;
    for (const EmojiTextRuns::Run& run : runs) {
        if (EmojiTextRuns::emojiFontCovers(QStringView(text).mid(run.location, run.length)))
            formats.append({int(run.location), int(run.length), emoji});
    }
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    line.setLineWidth(1e6);
    layout.endLayout();

    const double width = line.naturalTextWidth();
    const double height = line.height();
    double x = rect.left();
    if (flags & Qt::AlignRight)
        x = rect.right() - width;
    else if (flags & Qt::AlignHCenter)
        x = rect.center().x() - width / 2;
    double y = rect.top();
    if (flags & Qt::AlignBottom)
        y = rect.bottom() - height;
    else if (flags & Qt::AlignVCenter)
        y = rect.center().y() - height / 2;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    layout.draw(&painter, QPointF(x, y));
    painter.restore();
}

} // namespace EmojiTextLine

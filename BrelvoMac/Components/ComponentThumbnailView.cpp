/*
 * Shows a cached preview picture of one component, or a symbol while there is none. Setting a
 * component stores copies of its inputs, drops the old picture and asks the shared loader for a
 * new one. The loader either returns a picture at once or later calls back, and the callback
 * simply repeats the request. Painting uses whatever picture is held at that moment.
 */
#include "BrelvoMac/Components/ComponentThumbnailView.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "BrelvoMac/SymbolIcons.h"
#include "canvas/ComponentThumbnailImageCache.h"
#include "model/ComponentThumbnailLayout.h"

ComponentThumbnailView::ComponentThumbnailView(bool isCompact, int cornerRadius, QWidget* parent)
    : QWidget(parent)
    , m_isCompact(isCompact)
    , m_cornerRadius(cornerRadius)
{
    const QSizeF size =
        isCompact ? ComponentThumbnailLayout::kCompactSize : ComponentThumbnailLayout::kRenderSize;
    setFixedSize(size.toSize());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ComponentThumbnailView::setComponent(const CanvasComponent& component, const Project& project,
                                          const ManagedFileMap& managedFiles)
{
    m_component = component;
    m_project = project;
    m_managedFiles = managedFiles;
    // Without this the previous component's picture would stay up until the new one arrives.
    m_image = QImage();
    request();
    update();
}

void ComponentThumbnailView::request()
{
    if (m_component.objects.isEmpty())
        return;
    // The callback can fire after the widget is gone; the QPointer is null by then and the call is
    // skipped.
    const QPointer<ComponentThumbnailView> self(this);
    const auto image =
        ComponentThumbnailLoader::shared().image(m_component, m_project, m_managedFiles, [self] {
            // Asks again from the current members, so a callback left by an earlier component
            // fetches the present one.
            if (self)
                self->request();
        });
    if (image) {
        m_image = *image;
        update();
    }
}

void ComponentThumbnailView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side puts the 1-wide outline on whole pixels: a width of 100 runs
    // from 0.5 to 99.5.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath well;
    well.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
    painter.fillPath(well, palette().color(QPalette::Base));

    if (!m_image.isNull() && !m_component.objects.isEmpty()) {
        painter.save();
        QPainterPath clip;
        clip.addRoundedRect(bounds, m_cornerRadius - 1, m_cornerRadius - 1);
        painter.setClipPath(clip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF fitted = QSizeF(m_image.size()).scaled(bounds.size(), Qt::KeepAspectRatio);
        const QRectF target(bounds.center() - QPointF(fitted.width() / 2, fitted.height() / 2),
                            fitted);
        painter.drawImage(target, m_image);
        painter.restore();
    } else {
        const int side = m_isCompact ? 16 : 22;
        const QRect symbol(width() / 2 - side / 2, height() / 2 - side / 2, side, side);
        painter.setOpacity(0.45);
        symbolIcon(QStringLiteral("square.stack.3d.up")).paint(&painter, symbol);
        painter.setOpacity(1);
    }

    QColor outline = palette().color(QPalette::Mid);
    outline.setAlphaF(0.28);
    painter.setPen(QPen(outline, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(well);
}

#include "BrelvoMac/SlidePreviewRendering.h"

#include <QPainter>

#include <algorithm>
#include <memory>

#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/SlideRenderer.h"

double SlidePreviewRendering::fittingScale(const Project& project, qint64 panelCount, QSize bounds)
{
    const double width = std::max<double>(double(project.resolution.width), 1) *
                         double(std::max<qint64>(panelCount, 1));
    const double height = std::max<double>(double(project.resolution.height), 1);
    const double fit =
        std::min(std::max(bounds.width(), 1) / width, std::max(bounds.height(), 1) / height);
    return std::clamp(fit, 0.01, 1.0);
}

Expected<QImage, RenderingError> SlidePreviewRendering::render(const Slide& slide,
                                                               const Project& project,
                                                               const ManagedFileMap& managedFiles,
                                                               QSize bounds)
{
    const SlideRenderer renderer(std::make_shared<ManagedAssetImageResolver>(managedFiles));
    const qint64 panels = renderer.panelCount(slide);
    RenderOptions options =
        RenderOptions::forExport(project.resolution.width, project.resolution.height);
    options.scale = fittingScale(project, panels, bounds);
    auto rendered = renderer.renderSlide(slide, project, options);
    if (!rendered)
        return Unexpected(rendered.error());
    if (rendered->size() == 1)
        return rendered->constFirst().image;

    int width = 0;
    int height = 0;
    for (const RenderedPanel& panel : std::as_const(*rendered)) {
        width += panel.image.width();
        height = std::max(height, panel.image.height());
    }
    QImage strip(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    int x = 0;
    for (const RenderedPanel& panel : std::as_const(*rendered)) {
        painter.drawImage(x, 0, panel.image);
        x += panel.image.width();
    }
    return strip;
}

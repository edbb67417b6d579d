#pragma once

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <optional>

enum class TransitionDirection { left, right, up, down };
enum class TransitionMaskMode { open, close };
enum class TransitionAxis { horizontal, vertical };
enum class TransitionCropShape { circle, rect };
enum class TransitionCorner { topLeft, topRight, bottomLeft, bottomRight };

// The frame of a transition as its geometry is written: the origin at the bottom-left corner and
// y growing upward, so minY is the bottom edge. The painter draws y-down pixels; every rectangle
// is turned over once, here, on its way to the painter, and images stay upright.
class UpFramePainter
{
public:
    UpFramePainter(QPainter& painter, const QRectF& frame)
        : m_painter(painter)
        , m_frame(frame)
    {}

    QPainter& painter() { return m_painter; }
    const QRectF& frame() const { return m_frame; }
    QRectF toPixels(const QRectF& up) const;
    static QRectF toPixels(const QRectF& frame, const QRectF& up);
    QPointF toPixels(const QPointF& up) const;

    // The image scaled into the rectangle; with an alpha, nothing at all when alpha <= 0.
    void draw(const QImage& image, const QRectF& up, double alpha = 1);

    // One image drawn into `into` and seen through masks, each with its own alpha. Mask edges
    // are antialiased and the masks combine as drawing the image once through each would.
    struct Mask
    {
        QPainterPath path; // up space
        double alpha = 1;
    };
    void drawMasked(const QImage& image, const QRectF& into, const QList<Mask>& masks);
    // The masks' antialiased coverage (Format_Alpha8) over their bounds in the frame's pixels,
    // placed at `at`; none where no mask shows or without memory. It lies in this thread's
    // scratch (FrameScratch::Slot::maskCoverage), so it lasts until the thread draws again.
    struct Coverage
    {
        QImage alpha;
        QPoint at;
    };
    static std::optional<Coverage> coverage(const QRectF& frame, const QList<Mask>& masks);
    // The image drawn into `target` (pixels) as seen through the coverage.
    void drawThrough(const QImage& image, const QRectF& target, const Coverage& covered);
    static QPainterPath rectPath(const QRectF& up);

private:
    // The image at `target` (pixels) through the coverage placed at `at`, written straight into
    // the frame; false, with nothing drawn, where only the painter can place it.
    bool compositeThroughCoverage(const QImage& image, const QRectF& target, const QImage& coverage,
                                  QPoint at);
    static uint byteMultiplied(uint pixel, uint factor);

    QPainter& m_painter;
    QRectF m_frame;
};

// The mask-based transitions and the image effects they use. Every moving mask edge is softened
// by a band of seven fainter copies (the feather), each drawn clipped to its own region.
namespace TransitionMasks {

double featherWidth(const QRectF& rect); // 0.025 of the shorter side, within 3...24
double featherAlpha(int step);           // step 1...7: 0.5 (1 - k/8)^2

QRectF wipeRect(const QRectF& rect, double progress, TransitionDirection direction);
// The part of the rectangle whose dx + dy distance from the corner is at most
// (W + H) x progress, walked from (minX, minY); fewer than three points when nothing shows.
QList<QPointF> diagonalMaskPoints(const QRectF& rect, double progress, TransitionCorner corner);

// One image drawn whole into the frame and the other over it through masks (up space). The
// wipes, circles, crops, openings, corner wipes, diagonals and slides are drawn as one.
struct MaskedImages
{
    bool insideIsNext = true; // the image seen through the masks; the other lies below
    QList<UpFramePainter::Mask> masks;
    // Where the image seen through the masks is drawn at its own size, when not over the frame.
    std::optional<QRectF> inside = std::nullopt;
};
MaskedImages wipeMasks(const QRectF& frame, double progress, TransitionDirection direction);
MaskedImages circleMasks(const QRectF& frame, double progress, TransitionMaskMode mode);
MaskedImages cropMasks(const QRectF& frame, double progress, TransitionCropShape shape);
MaskedImages rectCenterMasks(const QRectF& frame, double progress, TransitionAxis axis,
                             TransitionMaskMode mode);
MaskedImages cornerWipeMasks(const QRectF& frame, double progress, TransitionCorner corner);
MaskedImages diagonalWipeMasks(const QRectF& frame, double progress, TransitionCorner corner);
// The next image drawn into imageRect (offset from the frame by the caller) over the current
// one, its leading edge faded in over up to the feather width while it still has a gap to travel.
MaskedImages slideInMasks(const QRectF& frame, const QRectF& imageRect,
                          TransitionDirection direction);
void drawMaskedImages(UpFramePainter& frame, const QImage& current, const QImage& next,
                      const MaskedImages& images);
void drawPixelize(UpFramePainter& frame, const QImage& current, const QImage& next,
                  double progress);
void drawFadeGrays(UpFramePainter& frame, const QImage& current, const QImage& next,
                   double progress);

// A Gaussian blur of radius max(min(W, H) x strength, 2) with the edge pixels extended outward,
// at the image's size; nothing when it cannot be made.
std::optional<QImage> blurredImage(const QImage& image, const QRectF& rect, double strength);
// The image in greys (Rec. 709 luma in linear light); nothing when it cannot be made.
std::optional<QImage> monochromeImage(const QImage& image);

} // namespace TransitionMasks

#include "export/Yuv420Frame.h"

#include <algorithm>
#include <new>

namespace {

// BT.709 in 14-bit fixed point, for limited (16-235, 16-240) or full range.
struct Coefficients
{
    int yr, yg, yb, yOffset;
    int ur, ug, ub;
    int vr, vg, vb;
};

constexpr int kShift = 14;

constexpr int fixed(double value)
{
    return int(value * (1 << kShift) + (value < 0 ? -0.5 : 0.5));
}

constexpr Coefficients coefficients(bool limited)
{
    const double kr = 0.2126, kb = 0.0722, kg = 1 - kr - kb;
    const double ys = limited ? 219.0 / 255.0 : 1.0;
    const double cs = limited ? 224.0 / 255.0 : 1.0;
    const double cb = cs / (2 * (1 - kb));
    const double cr = cs / (2 * (1 - kr));
    return {fixed(kr * ys),  fixed(kg * ys),  fixed(kb * ys),       limited ? 16 : 0,
            fixed(-kr * cb), fixed(-kg * cb), fixed((1 - kb) * cb), fixed((1 - kr) * cr),
            fixed(-kg * cr), fixed(-kb * cr)};
}

constexpr Coefficients kLimited = coefficients(true);
constexpr Coefficients kFull = coefficients(false);

// Plain loops over whole rows, written so the compiler vectorises them.
void lumaRow(const QRgb* __restrict source, std::uint8_t* __restrict luma, int width,
             const Coefficients& c)
{
    const int offset = (c.yOffset << kShift) + (1 << (kShift - 1));
    for (int x = 0; x < width; ++x) {
        const QRgb p = source[x];
        const int r = int((p >> 16) & 0xff), g = int((p >> 8) & 0xff), b = int(p & 0xff);
        luma[x] = std::uint8_t((c.yr * r + c.yg * g + c.yb * b + offset) >> kShift);
    }
}

// Each chroma sample from the mean of its two by two pixels.
void chromaRow(const QRgb* __restrict top, const QRgb* __restrict bottom,
               std::uint8_t* __restrict cb, std::uint8_t* __restrict cr, int chromaWidth,
               const Coefficients& c)
{
    const int offset = (128 << (kShift + 2)) + (1 << (kShift + 1));
    for (int x = 0; x < chromaWidth; ++x) {
        const QRgb a = top[2 * x], b = top[2 * x + 1], d = bottom[2 * x], e = bottom[2 * x + 1];
        const int r = int((a >> 16) & 0xff) + int((b >> 16) & 0xff) + int((d >> 16) & 0xff) +
                      int((e >> 16) & 0xff);
        const int g = int((a >> 8) & 0xff) + int((b >> 8) & 0xff) + int((d >> 8) & 0xff) +
                      int((e >> 8) & 0xff);
        const int bl = int(a & 0xff) + int(b & 0xff) + int(d & 0xff) + int(e & 0xff);
        cb[x] = std::uint8_t(
            std::clamp((c.ur * r + c.ug * g + c.ub * bl + offset) >> (kShift + 2), 0, 255));
        cr[x] = std::uint8_t(
            std::clamp((c.vr * r + c.vg * g + c.vb * bl + offset) >> (kShift + 2), 0, 255));
    }
}

// A format whose pixels are 32-bit words with the colour in the low three bytes.
bool readsAsItIs(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32;
}

} // namespace

Yuv420Frame Yuv420Frame::fromImage(const QImage& image, bool limitedRange)
{
    Yuv420Frame frame;
    if (!frame.assign(image, limitedRange))
        return {};
    return frame;
}

bool Yuv420Frame::assign(const QImage& image, bool limitedRange)
{
    if (image.isNull())
        return false;
    const QImage source = readsAsItIs(image.format())
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (source.isNull())
        return false;
    const int width = source.width() + source.width() % 2;
    const int height = source.height() + source.height() % 2;
    if (!isDetached() || width != m_width || height != m_height) {
        m_planes.reset(new (std::nothrow) std::uint8_t[size_t(width) * size_t(height) * 3 / 2]);
        if (!m_planes) {
            m_width = m_height = 0;
            return false;
        }
        m_width = width;
        m_height = height;
    }
    const Coefficients& c = limitedRange ? kLimited : kFull;
    const int sourceWidth = source.width();
    const int lastRow = source.height() - 1;
    // An odd width: each row gets its last pixel once more.
    std::unique_ptr<QRgb[]> padded[2];
    const auto row = [&](int y, int slot) -> const QRgb* {
        const auto* line =
            reinterpret_cast<const QRgb*>(source.constScanLine(std::min(y, lastRow)));
        if (width == sourceWidth)
            return line;
        if (!padded[slot])
            padded[slot].reset(new QRgb[size_t(width)]);
        std::copy(line, line + sourceWidth, padded[slot].get());
        padded[slot][size_t(width) - 1] = line[sourceWidth - 1];
        return padded[slot].get();
    };
    std::uint8_t* luma = m_planes.get();
    std::uint8_t* cb = luma + size_t(width) * size_t(height);
    std::uint8_t* cr = cb + size_t(width / 2) * size_t(height / 2);
    for (int y = 0; y < height; y += 2) {
        const QRgb* top = row(y, 0);
        const QRgb* bottom = row(y + 1, 1);
        lumaRow(top, luma + size_t(y) * size_t(width), width, c);
        lumaRow(bottom, luma + size_t(y + 1) * size_t(width), width, c);
        const size_t chromaOffset = size_t(y / 2) * size_t(width / 2);
        chromaRow(top, bottom, cb + chromaOffset, cr + chromaOffset, width / 2, c);
    }
    return true;
}

const std::uint8_t* Yuv420Frame::plane(int index) const
{
    if (!m_planes)
        return nullptr;
    const size_t lumaBytes = size_t(m_width) * size_t(m_height);
    switch (index) {
    case 0:
        return m_planes.get();
    case 1:
        return m_planes.get() + lumaBytes;
    default:
        return m_planes.get() + lumaBytes + lumaBytes / 4;
    }
}

qsizetype Yuv420Frame::byteCount() const
{
    return qsizetype(m_width) * m_height * 3 / 2;
}

#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>

#include <atomic>
#include <cstddef>
#include <cstdint>

// Plane bytes shared by the frames that copy them. Letting go of them releases what the copy
// read and wrote, and unique() acquires it: a frame that finds itself the last holder and
// draws into its planes again writes after the last read of every other thread, never during.
class SharedPlanes
{
public:
    SharedPlanes() = default;
    // Null when memory runs out.
    static SharedPlanes allocate(std::size_t bytes);
    SharedPlanes(const SharedPlanes& other) noexcept;
    SharedPlanes(SharedPlanes&& other) noexcept;
    SharedPlanes& operator=(SharedPlanes other) noexcept;
    ~SharedPlanes();

    explicit operator bool() const { return m_block != nullptr; }
    std::uint8_t* data() const { return m_block ? m_block->bytes : nullptr; }
    bool unique() const { return m_block && m_block->holders.load(std::memory_order_acquire) == 1; }

    // Blocks alive in the process now, and the most alive at once since resetMostAlive(): every
    // frame and converted picture an export holds is one of them.
    static long alive();
    static long mostAlive();
    static void resetMostAlive();

private:
    struct Block
    {
        std::atomic<long> holders{1};
        std::uint8_t* bytes = nullptr;
    };
    Block* m_block = nullptr;
};

// An opaque picture in 8-bit 4:2:0 BT.709 YCbCr at an even size, the form the H.264 encoder
// takes. Converting once on a drawing thread keeps the encoder's own thread free for encoding,
// and a frame is a third of the bytes of the picture it came from. Copies share the planes.
class Yuv420Frame
{
public:
    Yuv420Frame() = default;

    // The image read as opaque: over black a premultiplied pixel keeps its colour bytes, so a
    // translucent frame reads as composed over black. An odd size is padded by repeating the
    // last column or row. Null when memory runs out.
    static Yuv420Frame fromImage(const QImage& image, bool limitedRange);
    // The same, into this frame's planes when no copy shares them and the size matches, so a
    // pool of frames converts without allocating. False when memory runs out.
    bool assign(const QImage& image, bool limitedRange);
    // This frame at `size` (even), filled with `source` scaled bilinearly onto `target` (in this
    // frame's pixels; past its edges the source's edge pixels repeat), each plane resampled where
    // it lies: a picture moving over the frame is converted once instead of drawn and converted
    // for every frame. Converting is linear, so the luma matches scaling the picture first within
    // two levels of rounding; the chroma, resampled from the source's own 4:2:0 planes, is a
    // little softer at hard colour edges. Into this frame's planes as assign() does; false when
    // memory runs out or the size is not even.
    bool assignScaled(const Yuv420Frame& source, const QRectF& target, QSize size);
    // This frame at `size` (even), all of it one colour. False when memory runs out or the size
    // is not even.
    bool assignSolid(QColor colour, bool limitedRange, QSize size);

    bool isNull() const { return !m_planes; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Planes 0 (Y), 1 (Cb) and 2 (Cr); rows are `stride(plane)` bytes apart.
    const std::uint8_t* plane(int index) const;
    int stride(int index) const { return index == 0 ? m_width : m_width / 2; }
    qsizetype byteCount() const;
    // True when no other copy shares the planes; every other copy's use of them then happened
    // before this returns (see SharedPlanes).
    bool isDetached() const { return m_planes.unique(); }

    // Moves every sample `amount` (0 to 1) of the way towards `source` scaled as assignScaled()
    // does, as drawing it over this frame at that opacity would, converting being linear. In
    // place, so false, with nothing changed, for a frame another copy shares (the pixels it
    // holds stay as they are), a null frame or a target it cannot draw.
    bool mixScaled(const Yuv420Frame& source, const QRectF& target, double amount);
    // The same within `clip` only (whole pixels of this frame), as drawing the picture clipped
    // there would. A chroma sample follows the pixel at the centre of its two by two: pictures
    // clipped edge to edge share the frame out between them, and where an edge runs through a
    // two by two its colour comes from one side.
    bool drawScaled(const Yuv420Frame& source, const QRectF& target, const QRect& clip,
                    double amount = 1);
    // The same through an 8-bit coverage (Format_Alpha8) placed at `at` in this frame's pixels:
    // each pixel takes the picture by its coverage, a chroma sample by the mean of its two by
    // two's, as drawing the picture through that coverage would within rounding. Nothing changes
    // outside it.
    bool drawScaledThrough(const Yuv420Frame& source, const QRectF& target, const QImage& coverage,
                           QPoint at);
    // The same towards a solid colour.
    bool mixTowards(QColor colour, bool limitedRange, double amount);

private:
    // Planes for a frame of that size, this frame's own when no copy shares them.
    bool reserve(int width, int height);
    std::uint8_t* planeData(int index) const;
    // Scales `source` into this frame's planes within `clip` (inside the frame) at a weight in
    // 1/256 (256 replaces them).
    void scaleFrom(const Yuv420Frame& source, const QRectF& target, unsigned weight,
                   const QRect& clip);

    SharedPlanes m_planes;
    int m_width = 0;
    int m_height = 0;
};

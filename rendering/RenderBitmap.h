#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QSizeF>

#include <cstddef>
#include <memory>
#include <type_traits>

#include "model/Expected.h"
#include "rendering/RenderingError.h"

// The renderer's bitmaps: premultiplied ARGB at 72 dpi, so that one point is one pixel at
// scale 1, cleared to transparent.
namespace RenderBitmap {

// size × scale rounded half away from zero on each axis; below 1 pixel, or beyond what an
// image can hold, is an invalid canvas size.
Expected<QSize, RenderingError> pixelSize(QSizeF size, double scale);

// A null image when the memory cannot be had. Picture-sized buffers come from a small pool of
// recently freed ones, so that a render does not fault in fresh pages for every panel.
QImage make(QSize pixels);

// A premultiplied image from the same pool, its pixels and resolution left as they come, for
// callers that write every pixel.
QImage uninitialized(QSize pixels);

// Raw buffers of the same pool, 64-byte aligned, uninitialised; null when the memory cannot
// be had. Each goes back through returnBuffer, never free().
void* takeBuffer(size_t bytes);
void returnBuffer(void* data);

// A taken buffer handed back to the pool when it goes.
struct BufferReturn
{
    void operator()(void* data) const { returnBuffer(data); }
};
template <typename T> using PooledArray = std::unique_ptr<T[], BufferReturn>;
// `count` uninitialised elements of a trivial type from the pool; null when none can be had.
template <typename T> PooledArray<T> takeArray(size_t count)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return PooledArray<T>(static_cast<T*>(takeBuffer(count * sizeof(T))));
}

// The pool's bound: idle buffers beyond it are returned to the system. About four panels at
// 1080x1350: enough for a drawing thread's next picture, while more would only sit beside the
// encoder's buffers during an export.
inline constexpr qsizetype kPooledIdleBytes = qsizetype(24) << 20;
// Buffers below this size come from the heap as usual.
inline constexpr qsizetype kPooledFromBytes = qsizetype(1) << 20;
// Bytes held idle by the pool now.
qsizetype pooledIdleBytes();
// Bytes of buffers from kPooledFromBytes on taken and not handed back yet: the pictures and
// sample buffers alive now.
qsizetype pooledBytesInUse();
// Gives the pool's idle buffers and the heap's free pages back to the system, once a long piece
// of work that drew many pictures is over (an export): they would otherwise stay with the
// process and add to what the next one holds.
void returnIdleMemory();
// Gives the heap's free pages back and keeps the pool: for a long export between its parts,
// where the pictures let go would otherwise leave holes that only grow the process.
void returnFreeHeapPages();
// Called first in main, before any thread starts: threads share two heaps instead of one each
// up to eight per core, since a heap's freed pictures could only be reused by its own threads.
void shareHeapArenas();
// Calls returnIdleMemory when it goes, however the work it guards ends.
struct IdleMemoryReturn
{
    IdleMemoryReturn() = default;
    IdleMemoryReturn(const IdleMemoryReturn&) = delete;
    IdleMemoryReturn& operator=(const IdleMemoryReturn&) = delete;
    ~IdleMemoryReturn() { returnIdleMemory(); }
};

// A painter's user space in points: scaled by scale, smooth and antialiased.
void prepare(QPainter& painter, double scale);

// The image in the renderer's format and resolution, shared when it already is. Taken by value:
// an image moved in that nothing else holds is retagged in place instead of copied.
QImage normalized(QImage image);

} // namespace RenderBitmap

#pragma once

#include <QtGlobal>

// While an export runs, the process-wide cache of finished looks, and unless the export asks
// otherwise those of decoded media, hold at most a few frames' worth of pixels: the export keeps
// the panels it draws from itself, and what the caches held for the editor would otherwise stay
// beside the encoder's buffers. Their usual bounds come back when the last export running ends.
class ExportCacheBudget
{
public:
    // Pixels a cache may hold, in frames of the export's size: the export keeps the panels it
    // draws from itself, so what is reused across slides (a photo's look, a decoded collage
    // cell) is all a cache serves meanwhile.
    static constexpr qint64 kFramesPerCache = 2;

    // What the decoded media caches may hold meanwhile.
    enum class Media {
        framesOnly, // as the look cache: the export keeps each slide's picture for its frames
        usual,      // their own bound: each slide is drawn once, and decoding a photo again
                    // for every slide it recurs on costs more than the rest of the drawing
    };

    ExportCacheBudget(qint64 width, qint64 height, Media media = Media::framesOnly);
    ~ExportCacheBudget();
    ExportCacheBudget(const ExportCacheBudget&) = delete;
    ExportCacheBudget& operator=(const ExportCacheBudget&) = delete;

    static qint64 pixelsPerCache(qint64 width, qint64 height);
};

#pragma once

#include <QByteArrayView>
#include <QList>

#include <optional>

// The delay of every image of a GIF from its graphic control extensions, read from the block
// structure alone (nothing is decoded, nothing is read past the end). An image without such an
// extension has no delay. Stops quietly at the first malformed block.
namespace GifFrameDelays {

// Raw delays in hundredths of a second, one entry per image in file order.
QList<std::optional<int>> rawDelays(QByteArrayView gif);

// The display time of a frame in seconds: the delay when there is one, else 0.1; never
// below 0.02.
double frameDuration(std::optional<int> rawDelay);

} // namespace GifFrameDelays

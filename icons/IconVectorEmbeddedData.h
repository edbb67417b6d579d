#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace IconVectorEmbeddedData {

// Base64 text (characters outside the alphabet, such as line breaks, are skipped) of one raw
// DEFLATE stream, inflated into a buffer of exactly the expected size. Nothing when the text or
// the stream is broken, or when the stream ends short of or runs past the expected size.
std::optional<QByteArray> inflatedData(QByteArrayView deflatedBase64, qsizetype expectedByteCount);

} // namespace IconVectorEmbeddedData

#pragma once

#include <QString>

// File systems limit one name to 255 bytes, counted in the encoding names are written in.
namespace FileNameBytes {

constexpr qsizetype kMaxNameBytes = 255;

qsizetype byteCount(const QString& name);
// The longest start of `name` that takes at most `maxBytes`, cut between two characters as the
// reader sees them, so no accent is parted from its letter and no emoji is split.
QString truncated(const QString& name, qsizetype maxBytes);

} // namespace FileNameBytes

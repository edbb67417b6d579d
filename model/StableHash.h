#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>

// 64-bit FNV-1a with the published offset basis and prime. Preview keys, component identity
// keys and thumbnail keys all take unbounded inputs through it.
namespace StableHash {
inline constexpr std::uint64_t kOffsetBasis = 14695981039346656037ULL;
inline constexpr std::uint64_t kPrime = 1099511628211ULL;

std::uint64_t fnv1a64(QByteArrayView bytes, std::uint64_t seed = kOffsetBasis);
// Lower-case hexadecimal without leading zeros; the empty input gives the offset basis.
QString hex(std::uint64_t value);
QString stableHash(QByteArrayView bytes);
QString stableHash(const QString& text); // over the text's UTF-8 bytes
} // namespace StableHash

/*
 * Computes 64-bit FNV-1a hashes of bytes or text and prints them as hexadecimal.
 */
#include "model/StableHash.h"

namespace StableHash {

std::uint64_t fnv1a64(QByteArrayView bytes, std::uint64_t seed)
{
    std::uint64_t h = seed;
    for (const char c : bytes) {
        // Without the cast, bytes from 0x80 up could sign-extend and alter the high bits.
        h ^= static_cast<unsigned char>(c);
        h *= kPrime;
    }
    return h;
}

QString hex(std::uint64_t value)
{
    return QString::number(static_cast<qulonglong>(value), 16);
}

QString stableHash(QByteArrayView bytes)
{
    return hex(fnv1a64(bytes));
}

QString stableHash(const QString& text)
{
    return stableHash(QByteArrayView(text.toUtf8()));
}

} // namespace StableHash

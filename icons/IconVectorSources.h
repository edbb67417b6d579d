#pragma once

#include <cstdint>

// Versions and sizes of the embedded icon sets. The resource generator checks the data it
// produces against these numbers and the catalog checks the inflated resources against them
// on load, so a changed icon package fails the build instead of shipping silently different
// tables. Plain C++ so that the host-side generator can include it without Qt.
namespace IconVectorSources {

inline constexpr const char* lucideVersion = "1.16.0";
inline constexpr std::int64_t lucideIconCount = 1711;
inline constexpr std::int64_t lucideNodeBytes = 701926;
inline constexpr std::int64_t lucideLicenseBytes = 3208;

inline constexpr const char* heroiconsVersion = "2.2.0";
inline constexpr std::int64_t heroiconsIconCount = 648;
inline constexpr std::int64_t heroiconsNodeBytes = 311450;
inline constexpr std::int64_t heroiconsLicenseBytes = 1071;

inline constexpr const char* phosphorVersion = "2.1.1";
inline constexpr std::int64_t phosphorIconCount = 9072;
inline constexpr std::int64_t phosphorNodeBytes = 4473098;
inline constexpr std::int64_t phosphorLicenseBytes = 1092;

// Declared for completeness; this set is not shipped and its table stays empty.
inline constexpr const char* materialSymbolsVersion = "0.44.8";
inline constexpr std::int64_t materialSymbolsIconCount = 23274;
inline constexpr std::int64_t materialSymbolsNodeBytes = 12015881;
inline constexpr std::int64_t materialSymbolsLicenseBytes = 11358;

} // namespace IconVectorSources

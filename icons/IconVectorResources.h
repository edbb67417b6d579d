#pragma once

#include <cstddef>

// The embedded icon sets, generated at build time from the pinned icon packages: for each set,
// Base64 (in lines) of the raw-DEFLATE-compressed node table, and the set's licence text.
namespace IconVectorResources {

extern const char lucideNodesBase64[];
extern const std::size_t lucideNodesBase64Length;
extern const char lucideLicense[];
extern const std::size_t lucideLicenseLength;

extern const char heroiconsNodesBase64[];
extern const std::size_t heroiconsNodesBase64Length;
extern const char heroiconsLicense[];
extern const std::size_t heroiconsLicenseLength;

extern const char phosphorNodesBase64[];
extern const std::size_t phosphorNodesBase64Length;
extern const char phosphorLicense[];
extern const std::size_t phosphorLicenseLength;

} // namespace IconVectorResources

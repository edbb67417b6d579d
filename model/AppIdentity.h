#pragma once

#include <QString>

// One application identifier: the desktop file name, the support summary's bundle id, the prefix
// of logging categories and secret-store items.
inline constexpr char kApplicationIdentifier[] = "com.brelvo.Brelvo";

inline QString applicationIdentifier()
{
    return QString::fromLatin1(kApplicationIdentifier);
}

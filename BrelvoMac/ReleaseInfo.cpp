#include "BrelvoMac/ReleaseInfo.h"

#ifndef BRELVO_VERSION
#define BRELVO_VERSION "0.0.0"
#endif
#ifndef BRELVO_REVISION
#define BRELVO_REVISION "unknown"
#endif

QString ReleaseInfo::version()
{
    return QStringLiteral(BRELVO_VERSION);
}

QString ReleaseInfo::sourceRevision()
{
    return QStringLiteral(BRELVO_REVISION);
}

QUrl BrelvoLinks::website()
{
    return QUrl(QStringLiteral("https://brelvo.app/"));
}

QUrl BrelvoLinks::demoProject()
{
    return website().resolved(QUrl(QStringLiteral("/demo-project/")));
}

QUrl BrelvoLinks::instagram()
{
    return QUrl(QStringLiteral("https://www.instagram.com/brelvo.app/"));
}

QString BrelvoLinks::websiteDomain()
{
    return website().host();
}

QString BrelvoLinks::instagramHandle()
{
    return QStringLiteral("@brelvo.app");
}

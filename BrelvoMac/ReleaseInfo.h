#pragma once

#include <QString>
#include <QUrl>

// The constants of this build, shown by the About window and printed by the support summary.
namespace ReleaseInfo {

QString version();        // "0.1.0"
QString sourceRevision(); // the short revision the build was configured from, or "unknown"

} // namespace ReleaseInfo

// The product's fixed web addresses.
namespace BrelvoLinks {

QUrl website();
QUrl demoProject(); // the website's "/demo-project/" page
QUrl instagram();
QString websiteDomain();   // the website's title in link rows
QString instagramHandle(); // "@" and the account name

} // namespace BrelvoLinks

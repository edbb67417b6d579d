#pragma once

#include <QImage>
#include <QString>

#include "model/Asset.h"

// What the edit canvas shows in place of a picture whose data are damaged: a dark card of the
// picture's proportions with a line saying so, so that a slide missing its photo is never
// taken for finished.
namespace DamagedPicturePlaceholder {

QString label();

// At most maxPixelSize on its longer side; the asset's stored size gives its proportions
// (4:3 without one).
QImage image(const Asset& asset, qint64 maxPixelSize);

} // namespace DamagedPicturePlaceholder

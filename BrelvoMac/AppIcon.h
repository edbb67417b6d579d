#pragma once

#include <QIcon>
#include <QImage>

// The application's icon, drawn in code so that every size is sharp: the window icon and the
// PNGs installed for the desktop come from the same drawing.
namespace AppIcon {

QImage image(int side);
QIcon icon();

} // namespace AppIcon

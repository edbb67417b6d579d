#pragma once

#include <QString>
#include <QtGlobal>

// Value texts of inspector rows. Whole numbers round half away from zero; a value that is not a
// number reads as 0 and one beyond the 64-bit range saturates, so a damaged document still shows
// a readable figure.
qint64 inspectorRoundedInteger(double value);

// 0.125 gives "13%", -0.005 gives "-1%".
QString inspectorPercent(double value);
// 12 gives "+12", 0.4 gives "0", -0.5 gives "-1"; never "+0".
QString inspectorSignedInteger(double value);

#pragma once

#include <QFont>

// `base` at `factor` times its point size, in `weight`: the views' type sizes follow the
// application font this way.
inline QFont scaledFont(QFont base, double factor, QFont::Weight weight = QFont::Normal)
{
    base.setPointSizeF(base.pointSizeF() * factor);
    base.setWeight(weight);
    return base;
}

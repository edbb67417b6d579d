#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <algorithm>

#include "model/IconOverlayProvider.h"

// One SVG element of an icon: its tag and its attributes exactly as written (numbers stay text).
// Tags the renderer does not know are kept and skipped when drawing.
struct IconVectorNode
{
    QString tag;
    QMap<QString, QString> attributes;

    bool operator==(const IconVectorNode&) const = default;
};

// One icon of a vector set: its nodes in document order (later ones paint over earlier ones) in
// the set's view box.
struct IconVectorDefinition
{
    IconOverlayProvider provider = IconOverlayProvider::lucide;
    QString name;
    double viewBoxMinX = 0;
    double viewBoxMinY = 0;
    double viewBoxWidth = 0;
    double viewBoxHeight = 0;
    QList<IconVectorNode> nodes;

    double viewBoxSize() const { return std::max(viewBoxWidth, viewBoxHeight); }

    bool operator==(const IconVectorDefinition&) const = default;
};

#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <tuple>

#include "model/CanvasComponent.h"
#include "model/CanvasObjectReference.h"
#include "model/Slide.h"

// A snapshot index of one slide's objects by kind and id, for callers that ask many questions
// about references. It holds copies and does not follow later changes of the slide. When two
// objects of one kind share an id, the first in list order answers.
class CanvasObjectLookup
{
public:
    explicit CanvasObjectLookup(const Slide& slide);

    bool contains(const CanvasObjectReference& reference) const;
    // The references whose object exists, each once, in the given order.
    QList<CanvasObjectReference>
    validReferences(const QList<CanvasObjectReference>& references) const;
    // Absent, not false, when the object does not exist.
    std::optional<bool> isLocked(const CanvasObjectReference& reference) const;
    std::optional<CanvasComponentObject>
    componentObject(const CanvasObjectReference& reference) const;

    // The objects of one kind by id.
    template <typename Object> const QHash<QString, Object>& byId() const
    {
        return std::get<QHash<QString, Object>>(m_byId);
    }
    const QHash<QString, TextBlock>& textBlocksById() const { return byId<TextBlock>(); }
    const QHash<QString, RichTextBlock>& richTextBlocksById() const
    {
        return byId<RichTextBlock>();
    }
    const QHash<QString, ShapeOverlay>& shapeOverlaysById() const { return byId<ShapeOverlay>(); }
    const QHash<QString, MediaOverlay>& mediaOverlaysById() const { return byId<MediaOverlay>(); }
    const QHash<QString, IconOverlay>& iconOverlaysById() const { return byId<IconOverlay>(); }

    bool operator==(const CanvasObjectLookup&) const = default;

private:
    std::tuple<QHash<QString, TextBlock>, QHash<QString, RichTextBlock>,
               QHash<QString, ShapeOverlay>, QHash<QString, MediaOverlay>,
               QHash<QString, IconOverlay>>
        m_byId;
};

// Which arrange moves make sense for one object, from its place in the slide's sanitized
// drawing order (position 0 is backmost). All false for an object that is not on the slide.
struct CanvasObjectLayerState
{
    bool isBackmost = false;
    bool isFrontmost = false;
    bool canMoveBackward = false;
    bool canMoveForward = false;
    bool canMoveToBack = false;
    bool canMoveToFront = false;

    static CanvasObjectLayerState make(const CanvasObjectReference& reference, const Slide& slide);

    bool operator==(const CanvasObjectLayerState&) const = default;
};

#pragma once

#include <QList>
#include <QString>

#include <span>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "model/CanvasObjectKinds.h"
#include "model/ObjectIdTable.h"
#include "model/Slide.h"

// The canvas objects a slide draws, by id: visible ones, and text only with characters. Built
// once per paint, so that drawing the canvas order is linear in the objects. Of several objects
// of an id, the first drawn one answers, as a search from the front does. Holds pointers into
// the slide, which must outlive it unchanged.
class SlideDrawnObjectIndex
{
public:
    explicit SlideDrawnObjectIndex(const Slide& slide)
        : m_indexes(index(slide.textBlocks), index(slide.richTextBlocks),
                    index(slide.shapeOverlays), index(slide.mediaOverlays),
                    index(slide.iconOverlays))
    {}

    // The drawn object a reference names, or none.
    using Found = std::variant<std::monostate, const TextBlock*, const RichTextBlock*,
                               const ShapeOverlay*, const MediaOverlay*, const IconOverlay*>;

    // The drawn objects the references name, in their order, looked up in overlapping stages.
    std::vector<Found> findAll(std::span<const CanvasObjectReference> references) const
    {
        std::vector<Found> found(references.size(), std::monostate());
        lookUpInStages(
            references.size(),
            [&](size_t i, const auto& look) {
                withIndex(references[i].kind,
                          [&](const auto& index) { look(index, references[i].id); });
            },
            [&](size_t i, const auto& index, qsizetype position) {
                if (const auto* object = index.objectAt(position))
                    found[i] = object;
                return true;
            });
        return found;
    }

    template <class Object> static bool isDrawn(const Object& object)
    {
        if constexpr (std::is_same_v<Object, TextBlock> || std::is_same_v<Object, RichTextBlock>)
            return object.isVisible && !object.text.isEmpty();
        else
            return object.isVisible;
    }

private:
    template <class Object> using Index = ObjectIdTable<Object>;

    template <class Object> static Index<Object> index(const QList<Object>& objects)
    {
        return Index<Object>(objects, [](const Object& object) { return isDrawn(object); });
    }

    template <class Visit> void withIndex(CanvasObjectReferenceKind kind, Visit visit) const
    {
        visitCanvasObjectKind(kind, [&](auto row) {
            using Object = typename decltype(row)::ObjectType;
            visit(std::get<Index<Object>>(m_indexes));
        });
    }

    // In the order of the kind table's rows.
    std::tuple<Index<TextBlock>, Index<RichTextBlock>, Index<ShapeOverlay>, Index<MediaOverlay>,
               Index<IconOverlay>>
        m_indexes;
};

#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <type_traits>

#include "model/Slide.h"

// The canvas objects a slide draws, by id: visible ones, and text only with characters. Built
// once per paint, so that drawing the canvas order is linear in the objects. Of several objects
// of an id, the first drawn one answers, as a search from the front does. Holds pointers into
// the slide, which must outlive it unchanged.
class SlideDrawnObjectIndex
{
public:
    explicit SlideDrawnObjectIndex(const Slide& slide)
        : m_textBlocks(index(slide.textBlocks))
        , m_richTextBlocks(index(slide.richTextBlocks))
        , m_shapeOverlays(index(slide.shapeOverlays))
        , m_mediaOverlays(index(slide.mediaOverlays))
        , m_iconOverlays(index(slide.iconOverlays))
    {}

    template <class Object> const Object* find(const QString& id) const
    {
        return indexOf<Object>().value(id);
    }

    template <class Object> static bool isDrawn(const Object& object)
    {
        if constexpr (std::is_same_v<Object, TextBlock> || std::is_same_v<Object, RichTextBlock>)
            return object.isVisible && !object.text.isEmpty();
        else
            return object.isVisible;
    }

private:
    template <class Object> using Index = QHash<QString, const Object*>;

    template <class Object> static Index<Object> index(const QList<Object>& objects)
    {
        Index<Object> byId;
        byId.reserve(objects.size());
        // Backwards, so the first drawn object of an id is the one kept.
        for (auto object = objects.crbegin(); object != objects.crend(); ++object)
            if (isDrawn(*object))
                byId.insert(object->id, &*object);
        return byId;
    }

    template <class Object> const Index<Object>& indexOf() const
    {
        if constexpr (std::is_same_v<Object, TextBlock>)
            return m_textBlocks;
        else if constexpr (std::is_same_v<Object, RichTextBlock>)
            return m_richTextBlocks;
        else if constexpr (std::is_same_v<Object, ShapeOverlay>)
            return m_shapeOverlays;
        else if constexpr (std::is_same_v<Object, MediaOverlay>)
            return m_mediaOverlays;
        else
            return m_iconOverlays;
    }

    Index<TextBlock> m_textBlocks;
    Index<RichTextBlock> m_richTextBlocks;
    Index<ShapeOverlay> m_shapeOverlays;
    Index<MediaOverlay> m_mediaOverlays;
    Index<IconOverlay> m_iconOverlays;
};

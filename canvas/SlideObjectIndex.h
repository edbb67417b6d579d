#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <type_traits>

#include "model/Slide.h"

// A slide's canvas objects by id, built once so that looking many of them up is linear in the
// objects. The first object of an id answers, as a search from the front does.
class SlideObjectIndex
{
public:
    explicit SlideObjectIndex(const Slide& slide)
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

private:
    template <class Object> using Index = QHash<QString, const Object*>;

    template <class Object> static Index<Object> index(const QList<Object>& objects)
    {
        Index<Object> byId;
        byId.reserve(objects.size());
        // Backwards, so the first object of an id is the one kept.
        for (auto object = objects.crbegin(); object != objects.crend(); ++object)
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

#include "model/SlideList.h"

#include <QJsonArray>

SlideList::SlideList(std::initializer_list<Slide> slides)
{
    m_items.reserve(qsizetype(slides.size()));
    for (const Slide& slide : slides)
        append(slide);
}

SlideList::SlideList(const QList<Slide>& slides)
{
    m_items.reserve(slides.size());
    for (const Slide& slide : slides)
        append(slide);
}

QList<Slide> SlideList::toList() const
{
    QList<Slide> slides;
    slides.reserve(size());
    for (const Handle& handle : m_items)
        slides.append(handle->slide);
    return slides;
}

Slide SlideList::takeAt(qsizetype i)
{
    Handle handle = m_items.takeAt(i);
    // Non-const access detaches, so a slide still shared elsewhere is copied, not moved away.
    return std::move(handle->slide);
}

SlideList SlideList::mid(qsizetype position, qsizetype length) const
{
    SlideList part;
    part.m_items = m_items.mid(position, length);
    return part;
}

bool SlideList::operator==(const SlideList& other) const
{
    if (size() != other.size())
        return false;
    for (qsizetype i = 0; i < size(); ++i) {
        const Body* a = m_items.at(i).constData();
        const Body* b = other.m_items.at(i).constData();
        if (a != b && !(a->slide == b->slide))
            return false;
    }
    return true;
}

SlideList JsonCodec<SlideList>::decode(const JsonNode& node)
{
    return SlideList(JsonCodec<QList<Slide>>::decode(node));
}

QJsonValue JsonCodec<SlideList>::encode(const SlideList& slides)
{
    QJsonArray array;
    for (const Slide& slide : slides)
        array.append(JsonCodec<Slide>::encode(slide));
    return array;
}

#pragma once

#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>

#include <initializer_list>
#include <iterator>
#include <utility>

#include "model/JsonCoding.h"
#include "model/Slide.h"

// The slides of a project: a list with QList's interface whose elements are implicitly shared
// one by one. Copying the list shares every slide, and writing to one slide of a copy duplicates
// that slide alone, so an undo snapshot taken before an edit of one slide keeps only that slide
// and the list's small handles, not a copy of every slide. Equality skips shared slides.
//
// As with QList, non-const access detaches: operator[], first(), last() and dereferencing a
// non-const iterator duplicate the slide they reach when it is shared. Read through const
// references, at() or constBegin() wherever nothing is written.
class SlideList
{
    struct Body : QSharedData
    {
        explicit Body(Slide value)
            : slide(std::move(value))
        {}
        Slide slide;
    };
    using Handle = QSharedDataPointer<Body>;

public:
    using value_type = Slide;
    using size_type = qsizetype;
    using difference_type = qsizetype;
    using reference = Slide&;
    using const_reference = const Slide&;

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Slide;
        using difference_type = qsizetype;
        using pointer = const Slide*;
        using reference = const Slide&;

        const_iterator() = default;
        explicit const_iterator(QList<Handle>::const_iterator it)
            : m_it(it)
        {}
        reference operator*() const { return (*m_it)->slide; }
        pointer operator->() const { return &(*m_it)->slide; }
        reference operator[](difference_type n) const { return m_it[n]->slide; }
        const_iterator& operator++() { return ++m_it, *this; }
        const_iterator operator++(int) { return const_iterator(m_it++); }
        const_iterator& operator--() { return --m_it, *this; }
        const_iterator operator--(int) { return const_iterator(m_it--); }
        const_iterator& operator+=(difference_type n) { return m_it += n, *this; }
        const_iterator& operator-=(difference_type n) { return m_it -= n, *this; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b)
        {
            return a.m_it - b.m_it;
        }
        friend bool operator==(const_iterator a, const_iterator b) { return a.m_it == b.m_it; }
        friend auto operator<=>(const_iterator a, const_iterator b)
        {
            return (a.m_it - b.m_it) <=> 0;
        }

    private:
        QList<Handle>::const_iterator m_it;
    };

    // Dereferencing detaches the slide reached.
    class iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Slide;
        using difference_type = qsizetype;
        using pointer = Slide*;
        using reference = Slide&;

        iterator() = default;
        iterator(SlideList* list, qsizetype index)
            : m_list(list)
            , m_index(index)
        {}
        reference operator*() const { return (*m_list)[m_index]; }
        pointer operator->() const { return &(*m_list)[m_index]; }
        reference operator[](difference_type n) const { return (*m_list)[m_index + n]; }
        iterator& operator++() { return ++m_index, *this; }
        iterator operator++(int) { return iterator(m_list, m_index++); }
        iterator& operator--() { return --m_index, *this; }
        iterator operator--(int) { return iterator(m_list, m_index--); }
        iterator& operator+=(difference_type n) { return m_index += n, *this; }
        iterator& operator-=(difference_type n) { return m_index -= n, *this; }
        friend iterator operator+(iterator i, difference_type n) { return i += n; }
        friend iterator operator+(difference_type n, iterator i) { return i += n; }
        friend iterator operator-(iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(iterator a, iterator b) { return a.m_index - b.m_index; }
        friend bool operator==(iterator a, iterator b) { return a.m_index == b.m_index; }
        friend auto operator<=>(iterator a, iterator b) { return a.m_index <=> b.m_index; }

    private:
        SlideList* m_list = nullptr;
        qsizetype m_index = 0;
    };

    SlideList() = default;
    SlideList(std::initializer_list<Slide> slides);
    SlideList(const QList<Slide>& slides); // implicit, like a QList<Slide> copy
    template <typename InputIterator> SlideList(InputIterator first, InputIterator last)
    {
        for (; first != last; ++first)
            append(*first);
    }

    QList<Slide> toList() const;
    operator QList<Slide>() const { return toList(); }

    qsizetype size() const { return m_items.size(); }
    qsizetype count() const { return m_items.size(); }
    qsizetype length() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    bool empty() const { return m_items.isEmpty(); }
    void reserve(qsizetype size) { m_items.reserve(size); }
    qsizetype capacity() const { return m_items.capacity(); }

    const Slide& at(qsizetype i) const { return m_items.at(i)->slide; }
    const Slide& operator[](qsizetype i) const { return at(i); }
    Slide& operator[](qsizetype i) { return m_items[i]->slide; }
    const Slide& first() const { return at(0); }
    Slide& first() { return (*this)[0]; }
    const Slide& last() const { return at(size() - 1); }
    Slide& last() { return (*this)[size() - 1]; }
    const Slide& constFirst() const { return first(); }
    const Slide& constLast() const { return last(); }
    const Slide& front() const { return first(); }
    Slide& front() { return first(); }
    const Slide& back() const { return last(); }
    Slide& back() { return last(); }

    void append(Slide slide) { m_items.append(Handle(new Body(std::move(slide)))); }
    void append(const SlideList& other) { m_items.append(other.m_items); }
    void push_back(Slide slide) { append(std::move(slide)); }
    void prepend(Slide slide) { insert(0, std::move(slide)); }
    void insert(qsizetype i, Slide slide) { m_items.insert(i, Handle(new Body(std::move(slide)))); }
    void removeAt(qsizetype i) { m_items.removeAt(i); }
    void remove(qsizetype i, qsizetype n = 1) { m_items.remove(i, n); }
    void removeFirst() { m_items.removeFirst(); }
    void removeLast() { m_items.removeLast(); }
    Slide takeAt(qsizetype i);
    Slide takeFirst() { return takeAt(0); }
    Slide takeLast() { return takeAt(size() - 1); }
    void move(qsizetype from, qsizetype to) { m_items.move(from, to); }
    void swapItemsAt(qsizetype i, qsizetype j) { m_items.swapItemsAt(i, j); }
    void clear() { m_items.clear(); }
    SlideList mid(qsizetype position, qsizetype length = -1) const;

    template <typename Predicate> qsizetype removeIf(Predicate predicate)
    {
        return m_items.removeIf([&predicate](const Handle& h) { return predicate(h->slide); });
    }

    // Whether slide i of this list and slide j of the other are one shared value.
    bool sharesSlide(qsizetype i, const SlideList& other, qsizetype j) const
    {
        return m_items.at(i).constData() == other.m_items.at(j).constData();
    }

    const_iterator begin() const { return const_iterator(m_items.cbegin()); }
    const_iterator end() const { return const_iterator(m_items.cend()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, size()); }

    bool operator==(const SlideList& other) const;

private:
    QList<Handle> m_items;
};

template <> struct JsonCodec<SlideList>
{
    static SlideList decode(const JsonNode& node);
    static QJsonValue encode(const SlideList& slides);
};

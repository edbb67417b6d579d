/*
 * Carries either a result or an error as a return value, so a caller tests hasValue() and then
 * reads only the side that exists. A failure is returned wrapped in Unexpected, which converts
 * implicitly to Expected and stays distinct from a value even where T and E are the same type.
 */
#pragma once

#include <cassert>
#include <utility>
#include <variant>

// Shaped like std::expected so that callers can switch to it once the toolchain has it.
template <class E>
class Unexpected
{
public:
    explicit Unexpected(E error)
        : m_error(std::move(error))
    {
    }
    const E& error() const& { return m_error; }
    E&& error() && { return std::move(m_error); }

private:
    E m_error;
};

template <class E>
Unexpected(E) -> Unexpected<E>;

template <class T, class E>
class Expected
{
public:
    Expected(T value)
        : m_storage(std::in_place_index<0>, std::move(value))
    {
    }
    // Storage is reached by index rather than by type, so Expected<QString, QString> is not
    // ambiguous.
    Expected(Unexpected<E> error)
        : m_storage(std::in_place_index<1>, std::move(error).error())
    {
    }

    bool hasValue() const { return m_storage.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    const T& value() const&
    {
        assert(hasValue());
        // With asserts compiled out, std::get throws std::bad_variant_access on a failed result.
        return std::get<0>(m_storage);
    }
    T& value() &
    {
        assert(hasValue());
        return std::get<0>(m_storage);
    }
    T&& value() &&
    {
        assert(hasValue());
        return std::get<0>(std::move(m_storage));
    }
    const E& error() const
    {
        assert(!hasValue());
        return std::get<1>(m_storage);
    }

    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    template <class U>
    T valueOr(U&& fallback) const&
    {
        return hasValue() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

private:
    std::variant<T, E> m_storage;
};

template <class E>
class Expected<void, E>
{
public:
    Expected() = default;
    Expected(Unexpected<E> error)
        : m_error(std::move(error).error())
        , m_failed(true)
    {
    }

    bool hasValue() const { return !m_failed; }
    explicit operator bool() const { return hasValue(); }
    const E& error() const
    {
        assert(m_failed);
        return m_error;
    }

private:
    // A success holds a default-constructed E too, so E needs a default constructor and m_failed
    // alone tells the two states apart.
    E m_error{};
    bool m_failed = false;
};

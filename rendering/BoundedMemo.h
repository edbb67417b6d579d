#pragma once

#include <QHash>

// The value remembered for `key` in `memo`, made by make() the first time. A memo that holds
// `limit` entries forgets them all before taking a new one: its values are cheap to make again,
// and the bound keeps a long session from growing it.
template <class Key, class Value, class Make>
Value rememberedValue(QHash<Key, Value>& memo, qsizetype limit, const Key& key, const Make& make)
{
    if (const auto found = memo.constFind(key); found != memo.cend())
        return *found;
    if (memo.size() >= limit)
        memo.clear();
    const Value value = make();
    memo.insert(key, value);
    return value;
}

#pragma once

#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

// The track of a slider row: its ends, its step and the value a double-click on the title
// restores.
struct InspectorRange
{
    double lo = 0;
    double hi = 1;
    double step = 0.01;
    double reset = 0;
};

using InspectorFormatter = std::function<QString(double)>;

// How a row reads one field of the record it shows, and how it writes it: into a copy of the
// record, which then goes whole to the record's setter, or through the field's own setter. A
// member pointer reads, and writes, a plain field.
template <typename Record, typename Value> struct InspectorField
{
    std::function<Value(const Record&)> read;
    std::function<void(Record&, const Value&)> write; // into the copy
    std::function<void(const Value&)> set;            // or through the field's setter

    template <typename Member>
    requires std::is_convertible_v<Member, Value> InspectorField(Member Record::*member)
        : read(reader(member))
        , write([member](Record& record, const Value& value) { record.*member = Member(value); })
    {}

    // A field of a member: `&TextBlock::style, &TextStyle::fontSize`.
    template <typename Outer, typename Member>
    requires std::is_convertible_v<Member, Value> InspectorField(Outer Record::*outer,
                                                                 Member Outer::*member)
        : read([outer, member](const Record& record) { return Value(record.*outer.*member); })
        , write([outer, member](Record& record, const Value& value) {
            record.*outer.*member = Member(value);
        })
    {}

    // `readField`: a member pointer or a function of the record; `writeField`: a function of
    // the copy and the value, or of the value alone (the field's setter).
    template <typename Read, typename Write>
    requires(!std::is_member_object_pointer_v<Write>)
        InspectorField(Read readField, Write writeField)
        : read(reader(std::move(readField)))
    {
        if constexpr (std::is_invocable_v<Write, Record&, const Value&>)
            write = std::move(writeField);
        else
            set = std::move(writeField);
    }

private:
    template <typename Read> static std::function<Value(const Record&)> reader(Read readField)
    {
        if constexpr (std::is_member_object_pointer_v<Read>)
            return [readField](const Record& record) { return Value(record.*readField); };
        else
            return readField;
    }
};

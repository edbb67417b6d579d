/*
 * Tests inspector rows that are bound to fields of a record. A refresh reads the record through a
 * getter and fills the controls; an edit copies the shown record, changes one field and passes the
 * copy to a setter. The setter used here only collects the copies, so the shown record stays as it
 * was and each edit starts from the same values.
 */
#include "BrelvoMac/Inspector/InspectorRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "BrelvoMac/Inspector/InspectorSlider.h"

namespace {

enum class Mode { off, on, auto_ };

struct Inner
{
    double scale = 1;
    bool operator==(const Inner&) const = default;
};

struct Record
{
    double size = 10;
    bool flag = false;
    Mode mode = Mode::off;
    Inner inner;
    bool operator==(const Record&) const = default;
};

// A column of rows over one record, counting what reaches the record's setter.
struct Fixture
{
    // Members are built in this order and each uses those above it, so the order must stay. The
    // layout belongs to owner, which deletes it.
    QWidget owner;
    QVBoxLayout* column = new QVBoxLayout(&owner);
    InspectorRows rows{&owner, &owner, column};
    // When this is empty the getter returns null, which the rows take as no record being shown.
    std::optional<Record> shown = Record{};
    QList<Record> stored;
    // Both lambdas capture this, so a Fixture must stay where it was built.
    InspectorRecordRows<Record> record =
        rows.record<Record>([this] { return shown ? &*shown : nullptr; },
                            [this](const Record& record) { stored.append(record); });
};

} // namespace

TEST(InspectorRows, BoundRowsShowTheRecordAndWriteOneFieldOfACopy)
{
    Fixture f;
    InspectorSlider* size = f.record.slider(
        "Size", {0, 100, 1, 10}, [](double v) { return QString::number(v) + " px"; },
        &Record::size);
    // The member pointers are followed in turn, here to record.inner.scale.
    InspectorSlider* scale =
        f.record.slider("Scale", {1, 2, 0.1, 1}, [](double v) { return QString::number(v); },
                        {&Record::inner, &Inner::scale});
    QCheckBox* flag = f.record.toggle("Flag", &Record::flag);
    QComboBox* mode = f.record.picker(
        "Mode", QList<std::pair<QString, Mode>>{{"Off", Mode::off}, {"On", Mode::on}},
        &Record::mode);

    f.shown = Record{42, true, Mode::on, {1.5}};
    f.rows.refreshRows(nullptr);
    EXPECT_EQ(size->value(), 42);
    EXPECT_EQ(size->displayValue(), "42 px");
    EXPECT_EQ(scale->value(), 1.5);
    EXPECT_TRUE(flag->isChecked());
    EXPECT_EQ(mode->currentText(), "On");
    EXPECT_TRUE(f.stored.isEmpty()) << "a refresh writes nothing back";

    emit size->valueEdited(7);
    emit scale->valueEdited(1.2);
    flag->click();
    mode->activated(0);
    ASSERT_EQ(f.stored.size(), 4);
    EXPECT_EQ(f.stored[0], (Record{7, true, Mode::on, {1.5}}));
    EXPECT_EQ(f.stored[1], (Record{42, true, Mode::on, {1.2}}));
    EXPECT_EQ(f.stored[2], (Record{42, false, Mode::on, {1.5}}));
    EXPECT_EQ(f.stored[3], (Record{42, true, Mode::off, {1.5}}));
}

TEST(InspectorRows, WithoutAShownRecordRowsKeepTheirValuesAndWriteNothing)
{
    Fixture f;
    int setterCalls = 0;
    InspectorSlider* size =
        f.record.slider("Size", {0, 100, 1, 10}, [](double v) { return QString::number(v); },
                        {&Record::size, [&](double) { ++setterCalls; }});
    f.shown = Record{30};
    f.rows.refreshRows(nullptr);
    emit size->valueEdited(31);
    EXPECT_EQ(setterCalls, 1) << "a field with its own setter bypasses the record's";
    EXPECT_TRUE(f.stored.isEmpty());

    f.shown.reset();
    f.rows.refreshRows(nullptr);
    // The 30 is left from the last refresh that had a record.
    EXPECT_EQ(size->value(), 30);
    emit size->valueEdited(5);
    // Without a record even the field's own setter is not called, so the count stays at 1.
    EXPECT_EQ(setterCalls, 1);
}

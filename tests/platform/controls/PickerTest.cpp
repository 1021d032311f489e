/*
 * Drives the date and time pickers through their setters and through key events sent to their
 * inner editor, then compares the value, the text and the number of change signals. Tests that
 * type need an active window and a focused picker first, which Shown sets up for the date picker.
 * The tables of keys build a new picker for each row, so a half-typed entry cannot reach the next
 * one. The last test deletes a window while its picker still has an entry open and watches for
 * handlers that run too late.
 */
#include "support/TestSupport.h"

#include "platform/controls/DatePicker.h"
#include "platform/controls/TimePicker.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

using controls::DatePicker;
using controls::Part;
using controls::TimePicker;

namespace {

using Picker = testsupport::Test;

// A shown picker with the focus, typed into directly (no entry routines).
struct Shown {
    // The initialiser uses the address of window, which is declared before picker and so already
    // exists; swapping the two members would break that. The window owns the picker as its child.
    explicit Shown(bool checkBox) : picker(new DatePicker(&window, checkBox))
    {
        // The order matters: a widget gets the keyboard focus only in the active window, and the
        // events are processed so that the focus has arrived before the first key.
        window.show();
        QApplication::setActiveWindow(&window);
        picker->setFocus();
        QCoreApplication::processEvents();
    }
    // Three characters stand for keys: > is Right, _ is Space, + is Up; the others are sent as
    // typed. So "2>1" types 2 in the day, moves to the month and types 1: 10-02-2003 becomes
    // 02-01-2003.
    void type(const char* keys)
    {
        for (const char* c = keys; *c; ++c) {
            if (*c == '>') QTest::keyClick(picker->editor(), Qt::Key_Right);
            else if (*c == '_') QTest::keyClick(picker->editor(), Qt::Key_Space);
            else if (*c == '+') QTest::keyClick(picker->editor(), Qt::Key_Up);
            else QTest::keyClick(picker->editor(), *c);
        }
    }
    QWidget window;
    DatePicker* picker;
};

} // namespace

TEST_F(Picker, CodeSettingTheValueOrLimitsRaisesNoChange)
{
    Shown s(true);
    QSignalSpy changes(s.picker, &DatePicker::change);
    s.picker->setValue(QDate(2003, 2, 10));
    s.picker->setMaximumDate(QDate(2003, 2, 5));   // brings the date in, silently
    s.picker->setMinimumDate(QDate(2003, 1, 1));
    s.picker->setValue(QVariant());
    s.picker->setValue(QDate(2003, 1, 20));
    s.picker->setDay(21);                          // the entry routines' part setter
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(s.picker->value(), QVariant(QDate(2003, 1, 21)));
    // Up acts on the current part, so the day is chosen first: 21 becomes 22, and this step by key
    // is the one change counted.
    s.picker->setCurrentPart(Part::Day);
    s.type("+");                                   // the operator steps the day
    EXPECT_EQ(s.picker->value(), QVariant(QDate(2003, 1, 22)));
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(Picker, CheckBoxMakesTheValueNull)
{
    Shown s(true);
    s.picker->setValue(QDate(2003, 2, 10));
    QSignalSpy changes(s.picker, &DatePicker::change);
    s.picker->setCurrentPart(Part::CheckBox);
    s.type("_");
    EXPECT_TRUE(s.picker->value().isNull());
    EXPECT_EQ(s.picker->date(), QDate(2003, 2, 10)) << "the date stays shown, greyed";
    // Digits and a step are both tried while the box is unticked. The date that comes back with
    // the next tick is still 10 February, so none of these keys was kept for later.
    s.type("12+");
    EXPECT_TRUE(s.picker->value().isNull()) << "an unticked picker takes no typing";
    s.type("_");
    EXPECT_EQ(s.picker->value(), QVariant(QDate(2003, 2, 10)));
    // One change for the untick and one for the tick; the three ignored keys add none.
    EXPECT_EQ(changes.count(), 2);

    DatePicker plain;
    plain.setValue(QDate(2003, 2, 10));
    plain.setValue(QVariant());
    EXPECT_EQ(plain.value(), QVariant(QDate(2003, 2, 10))) << "without a box the picker always holds a date";
}

TEST_F(Picker, ImpossibleValuesAreRefused)
{
    DatePicker p;
    p.setMaximumDate(QDate(2003, 12, 31));
    p.setValue(QDate(2003, 2, 10));
    EXPECT_THROW(p.setDay(30), std::invalid_argument);
    EXPECT_THROW(p.setMonth(13), std::invalid_argument);
    // The year is refused for the whole date it would make: 10-02-2004 lies past the maximum of
    // 31-12-2003.
    EXPECT_THROW(p.setYear(2004), std::invalid_argument);
    EXPECT_THROW(p.setValue(QDate(2004, 1, 1)), std::invalid_argument);
    EXPECT_THROW(p.setMinimumDate(QDate(2004, 1, 1)), std::invalid_argument) << "limits never cross";
    // Unlike setDay, which refuses a day the month lacks, setMonth shortens the day: 31 January
    // becomes 28 February.
    p.setValue(QDate(2003, 1, 31));
    p.setMonth(2);
    EXPECT_EQ(p.date(), QDate(2003, 2, 28)) << "a month without the day takes its last day";
}

TEST_F(Picker, FormatsShowTheirText)
{
    DatePicker p;
    p.setValue(QDate(2003, 3, 5));
    EXPECT_EQ(p.text(), "05-03-2003");
    p.setFormat(DatePicker::Format::LongDate);
    EXPECT_TRUE(p.text().contains("mars 2003")) << p.text().toStdString();
    EXPECT_EQ(p.parts(), (QList<Part>{Part::Day, Part::Month, Part::Year}));
    TimePicker t(nullptr, true);
    t.setValue(QTime(14, 5));
    EXPECT_EQ(t.text(), "14:05");
    EXPECT_EQ(t.parts(), (QList<Part>{Part::CheckBox, Part::Hour, Part::Minute}));
    t.setValue(QDateTime(QDate(1899, 12, 30), QTime(7, 30)));
    EXPECT_EQ(t.value(), QVariant(QTime(7, 30))) << "a time stored on 30-12-1899";
}

TEST_F(Picker, TypedDigitsFillThePartUnderTheCaret)
{
    struct Case { const char* keys; QDate expected; };
    const QList<Case> cases = {
        {"4", {2003, 2, 4}},          // a first digit shows at once
        {"31", {2003, 2, 10}},        // February has no 31: the pair is refused
        {"35", {2003, 2, 10}},        // 35 is no day: the day is as it was
        {"3512", {2003, 2, 12}},      // and waits to be typed again
        {">13", {2003, 2, 10}},       // nor is 13 a month
        {"2>1", {2003, 1, 2}},
        {"1>1>2004", {2004, 1, 1}},
        {"1>1>04>", {2004, 1, 1}},    // two year digits, then the caret leaves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Without a check box the first part is the day, so the keys can start there with no part
        // chosen.
        Shown s(false);
        s.picker->setValue(QDate(2003, 2, 10));
        s.type(c.keys);
        EXPECT_EQ(s.picker->date(), c.expected);
    }
}

TEST_F(Picker, SteppingStopsAtTheLimits)
{
    // An empty min or max is an invalid QDate and means that the limit is not set. A year step
    // that would pass a limit is dropped, not cut to the limit: 10-02-2003 up would give
    // 10-02-2004, past 31-12-2003, and the date stays at 10-02-2003 rather than moving to 31
    // December.
    struct Case { const char* name; Part part; QDate start, min, max; Qt::Key key; QDate expected; };
    const QList<Case> cases = {
        {"year up below the maximum", Part::Year, {2003, 2, 10}, {}, {2003, 12, 31}, Qt::Key_Up, {2003, 2, 10}},
        {"year down above the minimum", Part::Year, {2003, 2, 10}, {2003, 1, 1}, {}, Qt::Key_Down, {2003, 2, 10}},
        {"year up within the limits", Part::Year, {2002, 2, 10}, {}, {2003, 12, 31}, Qt::Key_Up, {2003, 2, 10}},
        {"year up past the last year", Part::Year, {9999, 2, 10}, {}, {}, Qt::Key_Up, {9999, 2, 10}},
        {"the day still cycles in its month", Part::Day, {2003, 2, 28}, {}, {}, Qt::Key_Up, {2003, 2, 1}},
        {"the month still cycles in its year", Part::Month, {2003, 12, 10}, {}, {}, Qt::Key_Up, {2003, 1, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shown s(false);
        if (c.min.isValid()) s.picker->setMinimumDate(c.min);
        if (c.max.isValid()) s.picker->setMaximumDate(c.max);
        s.picker->setValue(c.start);
        s.picker->setCurrentPart(c.part);
        QTest::keyClick(s.picker->editor(), c.key);
        EXPECT_EQ(s.picker->date(), c.expected);
    }
}

// A window whose handlers read its own members, as the program's windows do.
class PickerWindow : public QWidget {
public:
    template <class P>
    PickerWindow(P* picker, bool* lateCall, QWidget* parent, Qt::WindowFlags flags)
        : QWidget(parent, flags), lateCall_(lateCall)
    {
        picker->setParent(this);
        auto late = [this] {
            if (gone_) *lateCall_ = true;
        };
        connect(picker, &controls::PartPicker::change, this, late);
        connect(picker, &controls::PartPicker::entryFinished, this, late);
        connect(picker, &controls::PartPicker::lostFocus, this, late);
        connect(picker, &controls::PartPicker::entryFinished, picker, [picker] { (void)picker->value(); });
    }
    // QWidget's destructor deletes the children, and it runs after this body. A signal the picker
    // raises while being deleted therefore finds gone_ already true.
    ~PickerWindow() override { gone_ = true; }

private:
    bool gone_ = false;
    // Points to a flag of the caller, so the result can still be read once the window is deleted.
    bool* lateCall_;
};

TEST_F(Picker, WindowDestroyedWhilePickerHasFocusRunsNoHandler)
{
    struct Case { const char* name; bool inFrame; Qt::WindowFlags flags; };
    const QList<Case> cases = {
        {"a window alone", false, Qt::Window},
        {"a dialog over another window", true, Qt::Dialog},
        {"a window inside another window", true, Qt::Widget},
    };
    const auto destroyFocused = [](const Case& c, auto* picker, auto typeSomething) {
        bool lateCall = false;
        QWidget frame;
        auto* window = new PickerWindow(picker, &lateCall, c.inFrame ? &frame : nullptr, c.flags);
        // A Qt::Widget child is not a window of its own, so its frame is the one to show and
        // activate.
        QWidget* shown = c.flags == Qt::Widget ? &frame : window;
        if (shown != window) window->show();
        if (c.inFrame) frame.show();
        shown->show();
        QApplication::setActiveWindow(shown);
        picker->setFocus();
        QCoreApplication::processEvents();
        // Without the focus, the deletion would cause no focus-out and the test would pass while
        // proving nothing.
        ASSERT_TRUE(picker->editor()->hasFocus());
        typeSomething();   // a digit typed: the focus-out would end the entry and notify
        delete window;
        // Calls still queued by the deletion get their chance to run before the flag is read.
        QCoreApplication::processEvents();
        EXPECT_FALSE(lateCall) << "a handler ran after its window's destruction began";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* date = new DatePicker(nullptr, true);
        date->setValue(QDate(2003, 2, 10));
        destroyFocused(c, date, [date] { QTest::keyClicks(date->editor(), "2"); });
        auto* time = new TimePicker(nullptr, true);
        time->setValue(QTime(7, 30));
        destroyFocused(c, time, [time] { QTest::keyClicks(time->editor(), "1"); });
    }
}

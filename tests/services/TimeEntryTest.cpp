/*
 * Drives a time picker wired by wireTimeEntry with keys and clicks, then checks its time, its
 * current part, its tag and where the focus went. A test builds an EntryForm, puts a picker on it
 * through picker(), and enters or clicks it before typing. The tag is the entry's state as text:
 * "-1" on the check box, "0" on the hour with nothing typed, "1" after one hour digit, "2" on the
 * minutes.
 */
#include "EntryFixture.h"

#include "platform/controls/TimePicker.h"
#include "services/TimeEntry.h"

using controls::Part;
using controls::TimePicker;
using controls::tag;

namespace {

using TimeEntry = testsupport::Test;

// A null value leaves the box unticked with no time. The format decides which parts can be typed:
// "mm" leaves the minutes alone.
TimePicker* picker(EntryForm& form, bool withCheckBox, const QVariant& value, const char* format = "HH:mm")
{
    auto* p = form.place(new TimePicker(form.window.get(), withCheckBox));
    p->setDisplayFormat(format);
    p->setValue(value);
    services::wireTimeEntry(*p);
    return p;
}

} // namespace

TEST_F(TimeEntry, TypedSequencesLeaveTheirTimeAndState)
{
    struct Case { bool checkBox; const char* keys; QTime expected; const char* state; bool left; Part part; };
    // Two digits fill a part. In "087045" 08 sets the hour, 70 is dropped, and 45 then gives 8:45
    // and moves the focus on; in "252245" 25 is dropped and 22 becomes the hour.
    const QList<Case> cases = {
        {false, "0745", {7, 45}, "2", true, Part::Minute},
        {false, "07", {7, 0}, "2", false, Part::Minute},
        {false, "1", {1, 0}, "1", false, Part::Hour},
        {false, "9>", {9, 0}, "2", false, Part::Minute},
        {false, "^5", {0, 0}, "0", false, Part::Hour},
        {false, "23>", {23, 0}, "0", false, Part::Hour},   // either arrow goes to the other part
        {true, "1430", {14, 30}, "2", true, Part::Minute},
        {true, "14>", {14, 0}, "-1", false, Part::CheckBox},   // Right from the minutes: the box
        {true, "<", {0, 0}, "-1", false, Part::CheckBox},
        // An hour above 23 or minutes above 59 are not taken: the part waits to be typed again.
        {false, "2599", {0, 0}, "0", false, Part::Hour},
        {false, "0870", {8, 0}, "2", false, Part::Minute},
        {false, "087045", {8, 45}, "2", true, Part::Minute},
        {false, "252245", {22, 45}, "2", true, Part::Minute},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EntryForm form;
        TimePicker* p = picker(form, c.checkBox, QTime(0, 0));
        enter(p);
        // A picker that holds a time starts on the hour, box or not.
        ASSERT_EQ(tag(*p), "0");
        keys(c.keys);
        EXPECT_EQ(p->time(), c.expected);
        EXPECT_EQ(tag(*p), c.state);
        EXPECT_EQ(p->currentPart(), c.part);
        EXPECT_EQ(form.after->hasFocus(), c.left);
    }
}

// Typing "0815" leaves the picker on its minutes; coming back must reset it, or the next digits
// would go there.
TEST_F(TimeEntry, EntryFromTheMinutesComesBackToTheHour)
{
    EntryForm form;
    TimePicker* p = picker(form, false, QTime(8, 0));
    enter(p);
    keys("0815");
    ASSERT_TRUE(form.after->hasFocus());
    enter(p, Qt::BacktabFocusReason);
    EXPECT_EQ(tag(*p), "0");
    EXPECT_EQ(p->currentPart(), Part::Hour);
}

TEST_F(TimeEntry, UntickedAppointmentTimeWaitsOnItsBox)
{
    EntryForm form;
    TimePicker* p = picker(form, true, QVariant());
    enter(p);
    EXPECT_EQ(tag(*p), "-1");
    // Digits typed while the box is unticked are dropped.
    keys("12");
    EXPECT_TRUE(p->value().isNull());
    keys("_");
    EXPECT_EQ(tag(*p), "0");
    EXPECT_EQ(p->currentPart(), Part::Hour);
    keys("0930");
    EXPECT_EQ(p->value(), QVariant(QTime(9, 30)));
    // A window writes "-1" to restart on the box: the next entry sends Right.
    controls::setTag(*p, "-1");
    enter(p, Qt::BacktabFocusReason);
    EXPECT_EQ(tag(*p), "0");
}

// A click that ticks the appointment time's box moves on to the hour, as Space does.
TEST_F(TimeEntry, AClickThatTicksTheBoxTakesTheTimeTypedNext)
{
    EntryForm form;
    TimePicker* p = picker(form, true, QVariant());
    clickPart(p, Part::CheckBox);
    QCoreApplication::processEvents();
    EXPECT_EQ(tag(*p), "0");
    EXPECT_EQ(p->currentPart(), Part::Hour);
    keys("0930");
    EXPECT_EQ(p->value(), QVariant(QTime(9, 30)));
    EXPECT_TRUE(form.after->hasFocus());
}

// With no hour part, the two digits fill the minutes alone: 1:15 becomes 1:40.
TEST_F(TimeEntry, MinutesOnlyPickerKeepsTheHour)
{
    EntryForm form;
    TimePicker* p = picker(form, false, QTime(1, 15), "mm");
    EXPECT_EQ(p->text(), "15");
    enter(p);
    keys("40");
    EXPECT_EQ(p->value(), QVariant(QTime(1, 40)));
}

/*
 * Plays typed keys, arrows and clicks into a date picker wired by wireDateEntry and checks the
 * date held, the part the caret is on and whether the focus has left. The picker's tag carries the
 * entry's state: -1 on the check box, 0 at the start of the day, 2 of the month, 4 of the year,
 * one more for each digit counted. A complete day or month sends Right and a complete year sends
 * Tab, so tests must let queued events run before they look. In the key strings > and < are the
 * arrows, _ is Space, ^ shifts the next key, H and E are Home and End, and T leaves the picker.
 */
#include "EntryFixture.h"

#include "platform/controls/DatePicker.h"
#include "services/DateEntry.h"
#include "services/FenErreur.h"

#include "platform/ui/VirtualKey.h"

#include <QDialog>
#include <functional>
#include <QLabel>
#include <QPushButton>

using controls::DatePicker;
using controls::Part;
using controls::tag;
using testsupport::prompts;

namespace {

using DateEntry = testsupport::Test;

// A wired picker in a shown form.
DatePicker* picker(EntryForm& form, bool withCheckBox, const QVariant& value, QDate max = {}, QDate min = {})
{
    // An invalid date means no limit on that side. Limits go in before the value, and the wiring
    // comes last so that the entry routines take no part in the setting up.
    auto* p = form.place(new DatePicker(form.window.get(), withCheckBox));
    if (min.isValid()) p->setMinimumDate(min);
    if (max.isValid()) p->setMaximumDate(max);
    p->setValue(value);
    services::wireDateEntry(*p);
    return p;
}

// Turns a tag into the part where the caret should be. Digits already typed count within their
// part: "1" is still the day, "3" the month, and "6" or "7" a year with two or three digits typed.
Part partOfState(const QString& state)
{
    const int n = state.toInt();
    return state == "-1" ? Part::CheckBox : n < 2 ? Part::Day : n < 4 ? Part::Month : Part::Year;
}

// A typing run and what it must leave: the date, the tag, and whether the focus went to the next
// control. min comes last with a default, so rows without a lower limit can omit it.
struct TypedCase {
    const char* name;
    QDate start;
    QDate max;
    const char* keys;
    QDate expected;
    const char* state;
    bool leftPicker;
    QDate min = {};
};

} // namespace

TEST_F(DateEntry, TypedSequencesLeaveTheirDateAndState)
{
    // A day too long for the month shown moves to the next month that has it, or to the one before
    // if the next lies beyond the maximum: 31 typed on 10 February 2003 gives 31 March, but 31
    // January when the maximum is 28 February. That month is provisional; a month typed afterwards
    // replaces it. In the states, 15082002 goes to 2 after 15, to 4 after 08, and is back at 4
    // once the year is whole, while 0107200 stops at 7 with the old year kept.
    const QList<TypedCase> cases = {
        {"31 in February moves to March", {2003, 2, 10}, {}, "31", {2003, 3, 31}, "2", false},
        {"31 in February with a maximum moves to January", {2003, 2, 10}, {2003, 2, 28}, "31", {2003, 1, 31}, "2", false},
        {"29 in a short February moves to March", {2003, 2, 10}, {}, "29", {2003, 3, 29}, "2", false},
        {"29 with March beyond the maximum", {2003, 2, 10}, {2003, 3, 15}, "29", {2003, 1, 29}, "2", false},
        {"29 in a leap February stays", {2004, 2, 10}, {}, "29", {2004, 2, 29}, "2", false},
        {"30 in February moves to March", {2003, 2, 10}, {}, "30", {2003, 3, 30}, "2", false},
        {"30 in April stays", {2003, 4, 10}, {}, "30", {2003, 4, 30}, "2", false},
        {"31 in April moves to May", {2003, 4, 10}, {}, "31", {2003, 5, 31}, "2", false},
        {"eight digits leave the picker", {2003, 2, 10}, {}, "15082002", {2002, 8, 15}, "4", true},
        {"31 then December", {2003, 2, 10}, {}, "31122003", {2003, 12, 31}, "4", true},
        {"one digit then Right", {2003, 2, 10}, {}, "5>", {2003, 2, 5}, "2", false},
        {"a shifted digit is not counted", {2003, 2, 10}, {}, "^5", {2003, 2, 10}, "0", false},
        {"day then month stop on the year", {2003, 2, 10}, {}, "0107", {2003, 7, 1}, "4", false},
        {"a leap day typed in full over a short February", {2003, 2, 10}, {}, "29022004", {2004, 2, 29}, "4", true},
        // A typed month too short for the typed day keeps its month and year, on its last day.
        {"a leap day of a short year ends on 28 February", {2003, 2, 10}, {}, "29022003", {2003, 2, 28}, "4", true},
        {"31 April ends on 30 April", {2003, 2, 10}, {}, "31042003", {2003, 4, 30}, "4", true},
        {"31 February below a maximum ends on 28 February", {2003, 2, 10}, {2003, 2, 28}, "31022003", {2003, 2, 28}, "4", true},
        {"29 February of a short year typed over December", {2026, 12, 27}, {}, "29022027", {2027, 2, 28}, "4", true},
        {"a typed day the year keeps short when the focus leaves", {2003, 2, 10}, {}, "290203T", {2003, 2, 28}, "6", true},
        {"three year digits are not a year", {2003, 2, 10}, {}, "0107200T", {2003, 7, 1}, "7", true},
        // A pair the part cannot hold is not taken: the caret stays for it to be typed again.
        {"a month 13 waits on the month", {2003, 2, 10}, {}, "1513", {2003, 2, 15}, "2", false},
        {"a month 13 typed again", {2003, 2, 10}, {}, "1513082003", {2003, 8, 15}, "4", true},
        {"a month 00 typed again", {2003, 2, 10}, {}, "1500082003", {2003, 8, 15}, "4", true},
        {"a day 00 typed again", {2003, 2, 10}, {}, "0015082003", {2003, 8, 15}, "4", true},
        {"a day 45 waits on the day", {2003, 2, 10}, {}, "45", {2003, 2, 10}, "0", false},
        // The limits hold the whole date typed, not each part on its way.
        {"a day and month below the minimum, then a year that lifts them", {2026, 12, 28}, {}, "04012027",
         {2027, 1, 4}, "4", true, {2026, 12, 28}},
        {"a month below the minimum", {2026, 12, 28}, {}, "15062027", {2027, 6, 15}, "4", true, {2026, 12, 28}},
        {"31 April above the minimum", {2026, 12, 28}, {}, "31042027", {2027, 4, 30}, "4", true, {2026, 12, 28}},
        {"a day beyond the maximum, then a month that brings it in", {2026, 12, 27}, {2026, 12, 28}, "29112026",
         {2026, 11, 29}, "4", true},
        {"a date beyond the maximum is brought to it", {2026, 12, 27}, {2026, 12, 28}, "15062027",
         {2026, 12, 28}, "4", true},
        {"a date below the minimum is brought to it", {2026, 12, 28}, {}, "15062026", {2026, 12, 28}, "4", true,
         {2026, 12, 28}},
        {"a day below the minimum when the focus leaves", {2026, 12, 30}, {}, "04T", {2026, 12, 28}, "2", true,
         {2026, 12, 28}},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EntryForm form;
        DatePicker* p = picker(form, false, c.start, c.max, c.min);
        enter(p);
        EXPECT_EQ(tag(*p), "0");
        keys(c.keys);
        EXPECT_EQ(p->date(), c.expected);
        // Text and date are compared separately, since the picker can show a day that it does not
        // yet hold.
        EXPECT_EQ(p->text(), c.expected.toString("dd-MM-yyyy"));
        EXPECT_EQ(tag(*p), c.state);
        EXPECT_EQ(p->hasFocus(), !c.leftPicker);
        // Once the focus has gone the caret's part means nothing, so the next control is checked
        // instead.
        if (!c.leftPicker) EXPECT_EQ(p->currentPart(), partOfState(tag(*p))) << "the caret follows the state";
        else EXPECT_TRUE(form.after->hasFocus());
    }
}

// The board's dispatch day: while the day and month typed lie before its first
// day, the picker shows them but keeps its date, so the list is asked for no day
// on the way, only for the date typed once it is whole.
TEST_F(DateEntry, PartsTypedBeyondTheLimitsWaitForTheWholeDate)
{
    EntryForm form;
    DatePicker* p = picker(form, true, QDate(2026, 12, 28), {}, QDate(2026, 12, 28));
    // Connected after the picker was filled, so the starting date is not in the list.
    QList<QVariant> notified;
    QObject::connect(p, &controls::PartPicker::change, p, [&] { notified << p->value(); });
    clickPart(p, Part::Day);
    QCoreApplication::processEvents();
    keys("04");
    EXPECT_EQ(p->text(), "04-12-2026");
    EXPECT_EQ(p->value(), QVariant(QDate(2026, 12, 28)));
    keys("01");
    // Both 04-12-2026 and 04-01-2026 lie before the minimum of 28 December 2026, so they are shown
    // but not held. The year 2027 makes the date valid.
    EXPECT_EQ(p->text(), "04-01-2026");
    keys("2027");
    EXPECT_EQ(p->value(), QVariant(QDate(2027, 1, 4)));
    // Exactly one notice for eight digits: the days passed through on the way were not announced.
    EXPECT_EQ(notified, QList<QVariant>{QDate(2027, 1, 4)});
}

// The board's picker (with a check box) entered for the first time by a click on
// its day, then typed into faster than the program runs: the entry starts on the
// day, moves on part by part, and the key after the eighth digit goes to the
// next control, not one before it.
TEST_F(DateEntry, DigitsTypedAheadOfTheSentKeysKeepTheirParts)
{
    EntryForm form;
    DatePicker* p = picker(form, true, QDate(2026, 12, 27));
    clickPart(p, Part::Day);
    // Nine keys are waiting at once: 30, 12, 2026 and a 7 too many. The Right sent after "30" must
    // take effect before the waiting "1", or the month would be typed into the day; the Tab after
    // "2026" must likewise come before the "7".
    typeAhead(form.window.get(), "301220267");
    QCoreApplication::processEvents();
    EXPECT_EQ(p->value(), QVariant(QDate(2026, 12, 30)));
    EXPECT_EQ(tag(*p), "4");
    EXPECT_TRUE(form.after->hasFocus());
    EXPECT_EQ(form.after->text(), "7");
}

TEST(DateEntryUnderX, DigitsTypedAheadOfTheSentKeysKeepTheirParts)
{
    // The same run in which the window system delivers the keys. The test is named by text, so a
    // rename has to be made here as well.
    testsupport::expectPassesUnderX("DateEntry.DigitsTypedAheadOfTheSentKeysKeepTheirParts");
}

TEST_F(DateEntry, TwoYearDigitsFollowTheCenturyWindowWhenTheCaretLeaves)
{
    // Two digits up to 29 belong to the 2000s and from 30 to the 1900s; a single digit counts as a
    // year too, 5 giving 2005.
    const QList<QPair<const char*, int>> cases = {{"00", 2000}, {"29", 2029}, {"30", 1930}, {"95", 1995}, {"5", 2005}};
    for (const auto& [digits, year] : cases) {
        SCOPED_TRACE(digits);
        EntryForm form;
        DatePicker* p = picker(form, false, QDate(2003, 2, 10));
        enter(p);
        // The year is short of four digits, so no Tab is sent by itself; the T makes the focus
        // leave, and that is when the century is added.
        keys(QStringLiteral("1508") + digits + "T");
        EXPECT_EQ(p->date(), QDate(year, 8, 15));
        EXPECT_TRUE(form.after->hasFocus());
    }
}

TEST_F(DateEntry, PartsCompleteBySendingRightAndTheYearByTab)
{
    EntryForm form;
    DatePicker* p = picker(form, false, QDate(2003, 2, 10));
    enter(p);
    keys("15082002");
    // The whole log is compared, so an extra key fails the test as much as a missing one.
    const QList<ui::SentKey> sent = {{ui::vk::Right, 0}, {ui::vk::Right, 0}, {ui::vk::Tab, 0}};
    EXPECT_EQ(ui::KeySender::log(), sent);
}

TEST_F(DateEntry, ArrowsCycleThePartsWithAndWithoutCheckBox)
{
    // states needs one entry for each character of keys, since a single index runs over both.
    struct Case { bool checkBox; const char* keys; QStringList states; };
    // The parts form a ring. The check box adds a stop between year and day, so Right from the
    // year gives -1 with a box and 0 without one.
    const QList<Case> cases = {
        {false, ">>>", {"2", "4", "0"}},
        {false, "<<<", {"4", "2", "0"}},
        {true, ">>>>", {"2", "4", "-1", "0"}},
        {true, "<<<<", {"-1", "4", "2", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EntryForm form;
        DatePicker* p = picker(form, c.checkBox, QDate(2003, 2, 10));
        enter(p);
        ASSERT_EQ(tag(*p), "0");
        for (int i = 0; i < c.states.size(); ++i) {
            // One key at a time, so that each stop is checked and not just the last.
            keys(QString(QChar(c.keys[i])));
            EXPECT_EQ(tag(*p), c.states[i]);
            EXPECT_EQ(p->currentPart(), partOfState(c.states[i]));
        }
    }
}

TEST_F(DateEntry, UntickedPickerWaitsOnItsBoxUntilSpace)
{
    EntryForm form;
    // A null value is an unticked box.
    DatePicker* p = picker(form, true, QVariant());
    enter(p);
    EXPECT_EQ(tag(*p), "-1");
    EXPECT_EQ(p->currentPart(), Part::CheckBox);
    keys("12");
    EXPECT_TRUE(p->value().isNull()) << "digits before ticking are left to the picker";
    EXPECT_EQ(tag(*p), "-1");
    // Space ticks the box, which gives the picker a date and moves the entry to the day; the
    // digits that follow are then counted from 0.
    keys("_");
    EXPECT_FALSE(p->value().isNull());
    EXPECT_EQ(tag(*p), "0");
    EXPECT_EQ(p->currentPart(), Part::Day);
    keys("15082002");
    EXPECT_EQ(p->value(), QVariant(QDate(2002, 8, 15)));
    EXPECT_TRUE(form.after->hasFocus());
}

// A click that ticks the box of an unticked picker moves on to the day, as
// Space does: the date typed next is the one the picker holds, whether the
// click gave it the focus or it had the focus already.
TEST_F(DateEntry, AClickThatTicksTheBoxTakesTheDateTypedNext)
{
    for (bool entered : {false, true}) {
        SCOPED_TRACE(entered ? "entered before the click" : "focus given by the click");
        EntryForm form;
        DatePicker* p = picker(form, true, QVariant());
        // With the focus already there, the click brings no entry of its own, so the move to the
        // day has to come from the ticking.
        if (entered) enter(p);
        clickPart(p, Part::CheckBox);
        QCoreApplication::processEvents();
        ASSERT_FALSE(p->value().isNull()) << "the click ticked the box";
        EXPECT_EQ(tag(*p), "0");
        EXPECT_EQ(p->currentPart(), Part::Day);
        keys("02062024");
        EXPECT_EQ(p->value(), QVariant(QDate(2024, 6, 2)));
        EXPECT_TRUE(form.after->hasFocus());
        // Had the count started off the day, the Tab would have gone out early and the last digits
        // would be found here.
        EXPECT_EQ(form.after->text(), "");
    }
}

TEST(DateEntryUnderX, AClickThatTicksTheBoxTakesTheDateTypedNext)
{
    testsupport::expectPassesUnderX("DateEntry.AClickThatTicksTheBoxTakesTheDateTypedNext");
}

TEST_F(DateEntry, EntryBringsTheCaretBackToTheDay)
{
    for (bool checkBox : {false, true}) {
        // Leaves the caret on the month, then on the year, before the focus goes away; coming back
        // must not resume there. The return is made with Backtab, to show that the direction makes
        // no difference.
        for (const char* moves : {">", ">>"}) {
            SCOPED_TRACE(std::string(checkBox ? "check box " : "") + moves);
            EntryForm form;
            DatePicker* p = picker(form, checkBox, QDate(2003, 2, 10));
            enter(p);
            keys(moves);
            enter(form.after);
            enter(p, Qt::BacktabFocusReason);
            EXPECT_EQ(tag(*p), "0");
            EXPECT_EQ(p->currentPart(), Part::Day);
        }
    }
    // A fresh picker, because the loop looks at a second entry and this one at the first.
    EntryForm form;
    DatePicker* p = picker(form, true, QDate(2003, 2, 10));
    enter(p);
    EXPECT_EQ(tag(*p), "0") << "first entry of a ticked picker: the sent Right leaves the box";
    EXPECT_EQ(p->currentPart(), Part::Day);
}

TEST_F(DateEntry, ClicksSetThePartClicked)
{
    EntryForm form;
    DatePicker* p = picker(form, true, QDate(2003, 2, 10));
    enter(p);
    auto click = [&](Part part) {
        // Looks from the left for the first pixel that belongs to the part, so the test depends on
        // no fixed layout. The click lands one pixel further in.
        int x = 0;
        while (x < p->width() && p->partAt(x) != part) ++x;
        ASSERT_LT(x, p->width());
        // QTest delivers the click to the widget it is given, so the child under that point is
        // looked up and the position is converted to its coordinates.
        QWidget* target = p->childAt(x + 1, p->height() / 2);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(p, QPoint(x + 1, p->height() / 2)));
        QCoreApplication::processEvents();
    };
    click(Part::Year);
    EXPECT_EQ(tag(*p), "4");
    EXPECT_EQ(p->currentPart(), Part::Year);
    click(Part::Month);
    EXPECT_EQ(tag(*p), "2");
    click(Part::Day);
    EXPECT_EQ(tag(*p), "0");
    // The box was ticked, so this click unticks it and the value becomes null; the click on the
    // month that follows cannot take the caret off the box.
    click(Part::CheckBox);
    EXPECT_EQ(tag(*p), "-1");
    EXPECT_TRUE(p->value().isNull()) << "the click unticked the box";
    click(Part::Month);
    EXPECT_EQ(tag(*p), "-1") << "an unticked picker keeps the caret on its box";
}

// Whatever puts the caret on a part, the digits typed next go into that part
// and the entry leaves after the year, never sooner.
TEST_F(DateEntry, DigitsGoWhereTheCaretIs)
{
    // The caret is put somewhere by a click, perhaps moved again by move, and then the keys are
    // typed; left tells whether the year was completed and the focus went on.
    struct Case { const char* name; bool checkBox; Part clicked; std::function<void(DatePicker*)> move;
                  const char* keys; QDate expected; bool left; };
    const auto none = [](DatePicker*) {};
    // Traced from 27 December 2026: E2027 changes the year alone, giving 27 December 2027; a caret
    // set on the month takes 01 and 2027, giving 27 January 2027; EH0302 fills day and month only
    // and stays in the picker on 3 February 2026.
    const QList<Case> cases = {
        {"Home from the month", false, Part::Month, none, "H15012027", {2027, 1, 15}, true},
        {"Home from the year, check box", true, Part::Year, none, "H15012027", {2027, 1, 15}, true},
        {"End from the day", false, Part::Day, none, "E2027", {2027, 12, 27}, true},
        {"End then Home", true, Part::Day, none, "EH0302", {2026, 2, 3}, false},
        {"the calendar button from the month", false, Part::Button, none, "15012027", {2027, 1, 15}, true},
        {"a caret moved by code", false, Part::Day, [](DatePicker* p) { p->setCurrentPart(Part::Month); },
         "012027", {2027, 1, 27}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryForm form;
        DatePicker* p = picker(form, c.checkBox, QDate(2026, 12, 27));
        // The button is clicked with the caret on the month, and the calendar it opens is closed
        // without a choice. The digits typed afterwards must start again at the day.
        if (c.clicked == Part::Button) {
            clickPart(p, Part::Month);
            clickPart(p, Part::Button);
            QCoreApplication::processEvents();
            QWidget* calendar = QApplication::activePopupWidget();
            ASSERT_NE(calendar, nullptr);
            calendar->close();
            QCoreApplication::processEvents();
            ASSERT_TRUE(p->hasFocus());
        } else {
            clickPart(p, c.clicked);
        }
        QCoreApplication::processEvents();
        // Run after the click's queued events, which could otherwise move the caret again.
        c.move(p);
        keys(c.keys);
        EXPECT_EQ(p->date(), c.expected);
        EXPECT_EQ(form.after->hasFocus(), c.left);
        EXPECT_EQ(form.after->text(), "") << "no digit reached the next control";
    }
}

TEST_F(DateEntry, RefusedMonthIsReportedAndTheEntryGoesOn)
{
    EntryForm form;
    // January is below the minimum, March beyond the maximum: the move is refused.
    DatePicker* p = picker(form, false, QDate(2003, 2, 10), QDate(2003, 2, 28), QDate(2003, 2, 1));
    enter(p);
    QString title;
    // Two error windows are expected from the one typing, and each needs its own answer. The first
    // also gives up its title, which is compared once the typing is over.
    prompts().dialog("FenErreur", [&](QDialog& d) {
        auto& f = static_cast<services::FenErreur&>(d);
        title = f.txtNomErreur->text();
        f.btnOK->click();   // Continuer
    });
    prompts().dialog("FenErreur", [&](QDialog& d) { static_cast<services::FenErreur&>(d).btnOK->click(); });
    // February has no 31, and both neighbouring months are outside the limits, so the picker has
    // nowhere to move to.
    keys("31");
    EXPECT_EQ(title, "Erreur lors de l'ajout.");
    EXPECT_EQ(p->date().month(), 2);
    // After Continuer the entry goes on: the day is counted and the caret sent on.
    EXPECT_EQ(tag(*p), "1");
    EXPECT_EQ(ui::KeySender::log(), (QList<ui::SentKey>{{ui::vk::Right, 0}}));
}

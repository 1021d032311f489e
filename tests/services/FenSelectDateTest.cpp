/*
 * Drives the modal date prompt as a user would, with real key and button events, and checks what
 * DemandeDate gives back to its caller. A test first queues a handler with prompts().dialog, then
 * calls DemandeDate, and the handler runs while that call is waiting for its answer. The date
 * variable carries the proposal in and the chosen date out, so its value after the call tells OK
 * from a cancel. What the handler learns from the window is copied to locals, since the window is
 * unloaded by the time the call returns.
 */
#include "support/TestSupport.h"

#include "platform/controls/DatePicker.h"
#include "platform/db/Clock.h"
#include "services/FenSelectDate.h"
#include "services/Forms.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using services::DemandeDate;
using services::FenSelectDate;
using services::Forms;
using testsupport::prompts;

namespace {

using DatePrompt = testsupport::Test;

// Types digits into the prompt's picker from its day part ('>' Right, '+' Up, '-' Down).
void typeDate(FenSelectDate& f, const char* digits)
{
    QApplication::setActiveWindow(&f);
    f.dtpDate->setFocus(Qt::TabFocusReason);
    // Lets the activation and the focus change arrive before the first key; the digits then run
    // day, month, year, as in 29112003.
    QCoreApplication::processEvents();
    for (const char* c = digits; *c; ++c) {
        switch (*c) {
        case '>': QTest::keyClick(f.dtpDate->editor(), Qt::Key_Right); break;
        case '+': QTest::keyClick(f.dtpDate->editor(), Qt::Key_Up); break;
        case '-': QTest::keyClick(f.dtpDate->editor(), Qt::Key_Down); break;
        default: QTest::keyClick(f.dtpDate->editor(), *c); break;
        }
        QCoreApplication::processEvents();
    }
}

} // namespace

TEST_F(DatePrompt, OkAnswersTheDateShownOrTyped)
{
    // Without dates of its own a case proposes 31 December 2003, which is also its maximum, so any
    // step upwards is already too far.
    struct Case { const char* typed; QDate expected; QDate proposed = {2003, 12, 31}; QDate maximum = {2003, 12, 31}; };
    const QList<Case> cases = {
        {"", {2003, 12, 31}},
        // The purges' limit of tomorrow: the day 29 typed first lies beyond it, the date typed does not.
        {"29112003", {2003, 11, 29}, {2003, 12, 27}, {2003, 12, 28}},
        {"15062002", {2002, 6, 15}},
        {"15062004", {2003, 12, 31}},   // beyond the maximum: the date typed is brought to it
        {">>+", {2003, 12, 31}},        // stepping the year stops at the maximum
        {">>-", {2002, 12, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QString shownDescription;
        prompts().dialog("FenSelectDate", [&](QDialog& d) {
            auto& f = static_cast<FenSelectDate&>(d);
            shownDescription = f.lblDescription->text();
            EXPECT_EQ(f.windowTitle(), "Sélectionnez la date...");
            typeDate(f, c.typed);
            f.btnOK->click();
        });
        // In the purge case 27 December is proposed with a maximum of 28: after "29" the picker
        // would stand at 29 December, and only "11" brings it back into range.
        QDate date = c.proposed;
        EXPECT_TRUE(DemandeDate("Jusqu'à quelle date voulez-vous épurer les statisques?", date, c.maximum));
        EXPECT_EQ(date, c.expected);
        EXPECT_EQ(shownDescription, "Jusqu'à quelle date voulez-vous épurer les statisques?");
        EXPECT_FALSE(Forms::isLoaded<FenSelectDate>());
    }
}

TEST_F(DatePrompt, AnnulerOrTheCloseBoxCancelAndIgnoreTheDateTyped)
{
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Annuler");
        prompts().dialog("FenSelectDate", [&](QDialog& d) {
            auto& f = static_cast<FenSelectDate&>(d);
            // 1 January 2001 lies below the maximum, so OK would have accepted it; the unchanged
            // date below is therefore due to the cancel.
            typeDate(f, "01012001");
            if (closeBox) f.close();
            else f.btnAnnuler->click();
        });
        QDate date(2003, 12, 31);
        EXPECT_FALSE(DemandeDate("x", date, QDate(2003, 12, 31)));
        EXPECT_EQ(date, QDate(2003, 12, 31));
        EXPECT_FALSE(Forms::isLoaded<FenSelectDate>());
    }
}

TEST_F(DatePrompt, EnterAndEscAreThePickersOnlyAndAnEmptyDateOffersToday)
{
    db::Clock::set(QDateTime(QDate(2004, 5, 20), QTime(9, 0)));
    bool stillOpen = false;
    prompts().dialog("FenSelectDate", [&](QDialog& d) {
        auto& f = static_cast<FenSelectDate&>(d);
        EXPECT_EQ(f.dtpDate->date(), QDate(2004, 5, 20));
        // A plain QDialog closes on Escape, and Return presses its default button; here the window
        // must survive both, so only the click on OK ends it.
        QTest::keyClick(f.dtpDate->editor(), Qt::Key_Escape);
        QTest::keyClick(f.dtpDate->editor(), Qt::Key_Return);
        stillOpen = f.isVisible();
        f.btnOK->click();
    });
    // A default-built QDate is null, and the prompt replaces it with the clock's day, 20 May 2004,
    // one day below the maximum.
    QDate date;
    EXPECT_TRUE(DemandeDate("x", date, QDate(2004, 5, 21)));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(date, QDate(2004, 5, 20));
}

// Tab and Shift+Tab leave the picker for OK and Annuler and come back round, by real keys.
TEST_F(DatePrompt, TabReachesOkAndAnnuler)
{
    std::string forward, backward;
    prompts().dialog("FenSelectDate", [&](QDialog& d) {
        auto& f = static_cast<FenSelectDate&>(d);
        forward = testsupport::tabWalkFrom(*f.dtpDate, {"btnOK", "btnAnnuler", "dtpDate"});
        // The forward walk ends on the picker, so a single step back must land on Annuler.
        backward = testsupport::tabWalk({"btnAnnuler"}, Qt::Key_Backtab);
        f.btnAnnuler->click();
    });
    QDate date(2003, 12, 31);
    EXPECT_FALSE(DemandeDate("x", date, QDate(2003, 12, 31)));
    EXPECT_EQ(forward, "btnOK btnAnnuler dtpDate");
    EXPECT_EQ(backward, "btnAnnuler");
}

TEST(DatePromptUnderX, TabReachesOkAndAnnuler)
{
    // The test is found by this text, so renaming the fixture or the test above means changing it
    // here too.
    testsupport::expectPassesUnderX("DatePrompt.TabReachesOkAndAnnuler");
}

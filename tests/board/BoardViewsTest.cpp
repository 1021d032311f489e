/*
 * Checks how the board chooses, reads and dates its views. A view is read when it is first shown,
 * and again when its flag in services is up or its date has changed; reloads(n) counts those
 * reads, so the tests can tell a fresh list from one kept. The two dated views share one picker
 * but keep their own dates, DateRepartition for view 8 and DateStatistiques for view 9, held
 * within limits taken from the Options row. Rows go into world before the view is read, and a
 * later write needs one of the Marque calls to be seen.
 */
#include "BoardFixture.h"
#include "../services/EntryFixture.h"

#include <QLineEdit>
#include "platform/controls/UpDown.h"
#include "platform/db/Clock.h"
#include "services/RefreshFonctions.h"
#include "support/ReadsWhole.h"

#include <QSignalSpy>

namespace boardtest {
namespace {

using BoardViews = BoardTest;

// Opening the window reads view 4 as part of its load, which isn't counted as a reload. The picker
// is disabled because this view has no date.
TEST_F(BoardViews, FirstDisplayAfterLoginIsViewFourWithoutReopening)
{
    world.addRegular(1, 2, "2002-09-02");
    FenReservation& b = board();
    EXPECT_EQ(b.windowTitle(), "Réservations régulières");
    EXPECT_EQ(main().ModeAffichage, 4);
    EXPECT_TRUE(tool("btnReguliers").isChecked());
    EXPECT_EQ(b.GrilleVisuaRep->dataMember(), "QueryReservationReg");
    EXPECT_EQ(rows(b), 1);
    EXPECT_EQ(b.reloads(4), 0) << "the load opened view 4 already";
    EXPECT_FALSE(b.CDateTransports->isEnabled());
    EXPECT_FALSE(b.updDateTransports->isEnabled());
    EXPECT_TRUE(main().FenReservationDejaOuvert);
}

// A flag raised for the view on screen is served at once and lowered by the read; for any other
// view it waits until that view is shown.
TEST_F(BoardViews, AViewIsReadAgainOnlyWhenFlaggedAndShown)
{
    world.addRegular(1, 2, "2002-09-02");
    FenReservation& b = board();
    b.AfficheGrilleVisuaRep();
    EXPECT_EQ(b.reloads(4), 0) << "nothing changed";

    world.addRegular(2, 3, "2002-09-03");
    // View 4 is on screen, so this call both raises the flag and leads to the read.
    services::MarqueReservationsRegModifiees();
    EXPECT_EQ(b.reloads(4), 1);
    EXPECT_EQ(rows(b), 2);
    EXPECT_FALSE(services::RequeryReservationReg);

    board("btnOccasionnels");
    EXPECT_EQ(b.reloads(7), 1) << "first shown";
    world.addRegular(3, 4, "2002-09-04");
    services::MarqueReservationsRegModifiees();   // a write while view 7 is on screen
    // Still 1 for each view: the write concerns neither the occasional rows shown nor a view on
    // screen.
    EXPECT_EQ(b.reloads(7), 1);
    EXPECT_EQ(b.reloads(4), 1);
    EXPECT_TRUE(services::RequeryReservationReg);
    // Regular reservations also feed the dispatch view, so the same call raises that view's flag.
    EXPECT_TRUE(services::RequeryReservationDate);

    board("btnReguliers");
    EXPECT_EQ(b.reloads(4), 2);
    EXPECT_EQ(rows(b), 3);
    EXPECT_FALSE(services::RequeryReservationReg);
    EXPECT_TRUE(services::RequeryReservationDate) << "view 8 was not shown";
}

// Every view shows each of its columns' headings whole at first display.
TEST_F(BoardViews, EveryViewShowsItsHeadingsWhole)
{
    FenReservation& b = board();
    for (const board::BoardView& v : board::boardViews()) {
        board(v.tool);
        // The headings are measured after the pending layout and paint events have run.
        QCoreApplication::processEvents();
        EXPECT_EQ(testsupport::cutShort(*b.GrilleVisuaRep), "") << v.tool;
    }
}

TEST_F(BoardViews, WithNoViewToolCheckedTheBoardKeepsItsView)
{
    FenReservation& b = board("btnOccasionnels");
    // No board tool is checked in this mode, so the board must go by the view it last had.
    main().SetModeAffichage(1);   // a users view
    services::MarqueReservationsOccModifiees();
    EXPECT_EQ(b.ModeAffichageReservations, 7);
    EXPECT_EQ(b.windowTitle(), "Réservations Occasionnelles");
    // One read when first shown, one after the flag, although a users view is the current mode.
    EXPECT_EQ(b.reloads(7), 2);
}

// Goes from view 8 to view 9 and back: each keeps its own date, and view 8 also keeps its rows and
// its current row.
TEST_F(BoardViews, DatedViewsKeepTheirOwnDatesAndRows)
{
    // Tuesdays (3): three legs due on 10 December 2002.
    for (int no : {1, 2, 3}) world.addRegular(no, 3, "2002-09-03");
    FenReservation& b = board("btnRepartition");
    EXPECT_EQ(b.windowTitle(), "Répartition d'une journée");
    EXPECT_TRUE(b.CDateTransports->isEnabled());
    EXPECT_EQ(b.CDateTransports->date(), day("2002-12-04")) << "DateDerniereGeneration";

    b.CDateTransports->setValue(day("2002-12-10"));
    // Setting the value from code raises no change, so the signal is sent by hand, as if the
    // operator had picked the date.
    emit b.CDateTransports->change();
    ASSERT_EQ(rows(b), 3);
    // One read for 4 December when first shown, one for the 10th.
    EXPECT_EQ(b.reloads(8), 2);
    // Rows count from 0 here, so 2 is the third; a place other than the first shows that the
    // bookmark was kept.
    b.GrilleVisuaRep->setBookmark(b.GrilleVisuaRep->rowBookmark(2));
    const db::Bookmark third = b.GrilleVisuaRep->Bookmark();

    board("btnStatistiques");
    EXPECT_EQ(b.CDateTransports->date(), day("2002-12-02")) << "DateDerniereMAJ";
    EXPECT_EQ(b.GrilleVisuaRep->dataMember(), "QueryTranspEff");

    board("btnRepartition");
    EXPECT_EQ(b.CDateTransports->date(), day("2002-12-10"));
    EXPECT_EQ(b.DateStatistiques, day("2002-12-02"));
    EXPECT_EQ(b.GrilleVisuaRep->Bookmark(), third);
    EXPECT_EQ(b.reloads(8), 2) << "same date, flag down";
}

// If the board's own settings raised the signal, each change of view would read its list once
// more.
TEST_F(BoardViews, CodeSettingThePickerRaisesNoChange)
{
    FenReservation& b = board();
    QSignalSpy changes(b.CDateTransports, &controls::DatePicker::change);
    board("btnStatistiques");
    board("btnRepartition");
    b.DateRepartition = day("2002-11-01");
    b.AjusteDateTransport();
    EXPECT_EQ(changes.count(), 0);
    // One read for each view, from its first display: AjusteDateTransport moves the picker but
    // doesn't read the list.
    EXPECT_EQ(b.reloads(9), 1);
    EXPECT_EQ(b.reloads(8), 1);
}

// One state of the Options row, with the limits and the date expected from it.
struct LimitCase {
    const char* name;
    // Put into the SQL as it is, so a date brings its own quotes and NULL stands bare.
    const char* options;            // the Options row's update; nullptr: no row
    int view;
    const char* kept;               // the view's date before it is shown
    QDate min, max;
    const char* shown;
};

// With a last update on 2 December, view 8 starts the day after and view 9 ends on that day. A
// kept 20 November is thus raised to 3 December in view 8 but stays in view 9. A Null date or a
// missing row sets no limit.
TEST_F(BoardViews, PickerLimitsFollowTheOptionsRow)
{
    const QDate widestMin(1601, 1, 1), widestMax(9999, 12, 31);
    const LimitCase cases[] = {
        {"dispatch after the last update", "'2002-12-02'", 8, "2002-11-20", day("2002-12-03"), widestMax, "2002-12-03"},
        {"dispatch date kept", "'2002-12-02'", 8, "2002-12-20", day("2002-12-03"), widestMax, "2002-12-20"},
        {"trips made up to the last update", "'2002-12-02'", 9, "2002-12-20", widestMin, day("2002-12-02"), "2002-12-02"},
        {"trips made date kept", "'2002-12-02'", 9, "2002-11-20", widestMin, day("2002-12-02"), "2002-11-20"},
        {"Null last update, dispatch", "NULL", 8, "2002-11-20", widestMin, widestMax, "2002-11-20"},
        {"Null last update, trips made", "NULL", 9, "2002-11-20", widestMin, widestMax, "2002-11-20"},
        {"no Options row, dispatch", nullptr, 8, "2002-11-20", widestMin, widestMax, "2002-11-20"},
        {"no Options row, trips made", nullptr, 9, "2002-11-20", widestMin, widestMax, "2002-11-20"},
    };
    FenReservation& b = board();
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.options) {
            world.exec(QStringLiteral(R"(DELETE FROM "Options"; INSERT INTO "Options" ("DateDerniereMAJ") VALUES (%1))")
                           .arg(QString::fromLatin1(c.options)));
        } else {
            world.exec(R"(DELETE FROM "Options")");
        }
        // The options are read from an open recordset, which would otherwise still hold the row of
        // the case before.
        world.data().rsQueryOptions().requery();
        // Set directly, without the tool, so that the limits are tested apart from any reading of
        // the list.
        b.ModeAffichageReservations = c.view;
        (c.view == 8 ? b.DateRepartition : b.DateStatistiques) = day(c.kept);
        b.AjusteDateTransport();
        EXPECT_EQ(b.CDateTransports->minimumDate(), c.min);
        EXPECT_EQ(b.CDateTransports->maximumDate(), c.max);
        EXPECT_EQ(b.CDateTransports->date(), day(c.shown));
        // The date held within the limits is also written back to the view's own date, not only
        // shown.
        EXPECT_EQ(c.view == 8 ? b.DateRepartition : b.DateStatistiques, day(c.shown));
    }
}

// A date typed from the day into the dated views' picker, by a click on its day
// and the keys as the window system gives them: the list is read for the date
// typed, held within the view's limits.
TEST_F(BoardViews, ADateTypedIntoTheDatedViewsIsTheOneListed)
{
    // The digits are day, month and year without separators, as they are typed.
    struct Case { const char* name; const char* viewTool; const char* digits; const char* listed; };
    const Case cases[] = {
        // Dispatch from 03-12-2002 on: the day 04 and the month 01 typed first lie before it.
        {"a day and a month before the first day", "btnRepartition", "04012003", "2003-01-04"},
        {"a month before the first day", "btnRepartition", "15062003", "2003-06-15"},
        {"31 April", "btnRepartition", "31042003", "2003-04-30"},
        {"before the first day", "btnRepartition", "15112002", "2002-12-03"},
        // Trips made up to 02-12-2002: the day 29 typed first lies after it.
        {"a day after the last one", "btnStatistiques", "29112002", "2002-11-29"},
        {"after the last day", "btnStatistiques", "15012003", "2002-12-02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FenReservation& b = board(c.viewTool);
        const int view = QByteArray(c.viewTool) == "btnRepartition" ? 8 : 9;
        const QString command = view == 8 ? QStringLiteral("QueryReservationDate") : QStringLiteral("QueryTranspEff");
        QApplication::setActiveWindow(b.window());
        // The click picks the day part, so the first two digits go there. With "31042003" the 31
        // is typed before the month is April, and the result is 30 April.
        clickPart(b.CDateTransports, controls::Part::Day);
        QCoreApplication::processEvents();
        ASSERT_TRUE(b.CDateTransports->hasFocus());
        typeAhead(b.window(), c.digits);
        QCoreApplication::processEvents();
        EXPECT_EQ(b.CDateTransports->date(), day(c.listed));
        // The query's parameter shows that the list was asked for the final date, not for one
        // passed through while typing.
        EXPECT_EQ(world.data().Commands(command).parameter(QStringLiteral("TmpDateTransport")).value.toDate(),
                  day(c.listed));
        // The last digit of the year ends the entry, and the focus leaves the picker.
        EXPECT_FALSE(b.CDateTransports->hasFocus());
    }
}

// Names the test above as suite and test in a string, so renaming either means changing it here
// too.
TEST(BoardViewsUnderX, ADateTypedIntoTheDatedViewsIsTheOneListed)
{
    testsupport::expectPassesUnderX("BoardViews.ADateTypedIntoTheDatedViewsIsTheOneListed");
}

// A refused read must leave everything ready for a later one: the old rows stay and the flag stays
// up.
TEST_F(BoardViews, ADatedViewWithoutADateIsRefusedAndKeepsItsRows)
{
    world.addRegular(1, 3, "2002-09-03");
    FenReservation& b = board("btnRepartition");
    b.CDateTransports->setValue(day("2002-12-10"));
    emit b.CDateTransports->change();
    ASSERT_EQ(rows(b), 1);
    // Raised by hand so that the next display has a reason to read the list.
    services::RequeryReservationDate = true;
    b.CDateTransports->setValue(QVariant());   // the picker's box unticked
    // The answer is set before the call that brings up the message.
    prompts().answer(ui::Answer::Ok, "Vous devez entrer une date valide pour les transports.");
    b.AfficheGrilleVisuaRep();
    EXPECT_TRUE(services::RequeryReservationDate);
    EXPECT_EQ(b.reloads(8), 2);
    EXPECT_EQ(rows(b), 1);
    EXPECT_EQ(b.GrilleVisuaRep->dataMember(), "QueryReservationDate");
}

// With no dates stored, both dated views fall back on the current day.
TEST_F(BoardViews, ANewDatabaseShowsTheBoardWithoutAnErrorDialog)
{
    // A first start: the Options row's dates and colours are Null.
    world.exec(R"(UPDATE "Options" SET "DateDerniereMAJ" = NULL, "DateDerniereGeneration" = NULL,
                  "NbColonnesColorees" = NULL, "RepeterCouleurs" = NULL, "Couleur1A" = NULL, "CouleurBack1A" = NULL)");
    // A fixed clock makes that day known, so the dates below can be compared exactly.
    db::Clock::set(QDateTime(day("2003-01-15"), QTime(9, 0)));
    FenReservation& b = board();
    EXPECT_EQ(b.DateRepartition, day("2003-01-15"));
    EXPECT_EQ(b.DateStatistiques, day("2003-01-15"));
    board("btnRepartition");
    EXPECT_EQ(b.CDateTransports->date(), day("2003-01-15"));
    board("btnStatistiques");
    EXPECT_EQ(b.CDateTransports->date(), day("2003-01-15"));
    EXPECT_TRUE(prompts().asked().isEmpty());
}

} // namespace
} // namespace boardtest

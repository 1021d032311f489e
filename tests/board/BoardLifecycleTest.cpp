/*
 * Follows the board through closing, reopening and key presses, and checks what it leaves in the
 * main window, on disk and in the shared list state. The board is closed through its MDI
 * sub-window and really destroyed before anything is checked, so a later board() builds a new one.
 */
#include "BoardFixture.h"

#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QTest>

namespace boardtest {
namespace {

using BoardLifecycle = BoardTest;

// Closing may only schedule the deletion, so the deferred deletes are sent at once. The reference
// passed in must not be used afterwards.
void closeBoard(FenReservation& b)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(b.parentWidget());
    ASSERT_TRUE(sub);
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(BoardLifecycle, ClosingWithoutTheUsersWindowResetsTheTools)
{
    closeBoard(board("btnOccasionnels"));
    EXPECT_FALSE(Forms::isLoaded<FenReservation>());
    EXPECT_FALSE(main().FenReservationDejaOuvert);
    EXPECT_EQ(main().ModeAffichage, 0);
    EXPECT_FALSE(tool("btnOccasionnels").isChecked());
    EXPECT_FALSE(QFile::exists(folder.file("Grille.grx"))) << "LayoutGrid is False";
}

TEST_F(BoardLifecycle, ClosingWithTheUsersWindowOpenKeepsTheTools)
{
    FenReservation& b = board("btnOccasionnels");
    // Only the flag is raised, no users window is opened. It is enough for the closing to keep
    // view 7 and its checked tool, which the test above sees reset.
    main().FenUsagersDejaOuvert = true;
    closeBoard(b);
    EXPECT_EQ(main().ModeAffichage, 7);
    EXPECT_TRUE(tool("btnOccasionnels").isChecked());
}

TEST_F(BoardLifecycle, TheLayoutIsSavedInViewFour)
{
    world.exec(R"(UPDATE "Options" SET "LayoutGrid" = 1)");
    // Closed from view 9, where "No Transport" is shown, so that finding it hidden after reopening
    // proves the saved layout is view 4's.
    FenReservation& b = board("btnStatistiques");
    closeBoard(b);
    // The layouts live next to the database, not in the program folder.
    EXPECT_TRUE(QFile::exists(QDir(world.folder()).filePath(QStringLiteral("Grille.grx"))));
    EXPECT_FALSE(QFile::exists(folder.file("Grille.grx")));
    // Reopened in view 4 with the saved layout: view 9's columns are not in it.
    FenReservation& again = board();
    EXPECT_EQ(again.ModeAffichageReservations, 4);
    EXPECT_FALSE(again.GrilleVisuaRep->column(QStringLiteral("No Transport"))->isVisible());
    EXPECT_TRUE(again.GrilleVisuaRep->column(QStringLiteral("Jour"))->isVisible());
}

TEST_F(BoardLifecycle, ModifierKeysAnywhereInTheBoardSetTheKeyboardState)
{
    FenReservation& b = board("btnRepartition");
    // The keys go to the grid and then to the date picker, since the state must follow whichever
    // control has the keyboard. Control gives 4, Alt gives 2, and releasing Control gives 0 again.
    for (QWidget* w : {static_cast<QWidget*>(b.GrilleVisuaRep), static_cast<QWidget*>(b.CDateTransports)}) {
        QTest::keyPress(w, Qt::Key_Control, Qt::ControlModifier);
        EXPECT_EQ(listState().EtatClavier, 4);
        EXPECT_EQ(listState().NoDebarqueSaisi, -1);
        QTest::keyRelease(w, Qt::Key_Control, Qt::NoModifier);
        EXPECT_EQ(listState().EtatClavier, 0);
        QTest::keyPress(w, Qt::Key_Alt, Qt::AltModifier);
        EXPECT_EQ(listState().EtatClavier, 2);
        QTest::keyRelease(w, Qt::Key_Alt, Qt::NoModifier);
    }
}

} // namespace
} // namespace boardtest

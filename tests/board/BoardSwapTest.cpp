// The board's swap to the user of its current row, in the users list of the main window.
#include "BoardFixture.h"

#include "data/VelmoranData.h"
#include "platform/controls/MaskEdit.h"
#include "users/FenUsagers.h"

#include <QLineEdit>

using namespace boardtest;

namespace {

// Fixture with one regular reservation for each of 00001 and 00002, so the view of regular
// reservations has a row to swap from for both.
class BoardSwap : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // Must come before any swap, since SwapUsager brings this window forward.
        users::installFenUsagers();
        addUsers();
        world.addRegular(1, 4, "2002-12-11");
        world.addRegular(2, 4, "2002-12-11", {{"Matricule", "00002"}});
    }
    // The recordset behind the list itself, not a copy: a filter set on it in a test changes what
    // the next swap can find.
    static db::Recordset& usersList() { return data::VelmoranData::instance().Recordsets(QStringLiteral("QueryUsagersPlus")); }
    // The user the users list stands on, "" past its last row.
    static QString userShown()
    {
        // After a failed search there is no row to read, so this is asked before the value.
        db::Recordset& rs = usersList();
        return rs.hasCurrentRow() ? rs.value(QStringLiteral("Matricule")).toText() : QString();
    }
    // The users window must already exist, so call this only after a swap.
    QString detailShown() { return Forms::find<users::FenUsagers>()->CVoirMatricule->text(); }
    // The view shown must hold a row of this user, as the swap takes its user from the board's
    // current row.
    void swapTo(FenReservation& b, const char* matricule)
    {
        makeCurrent(b, QStringLiteral("Matricule"), QString::fromUtf8(matricule));
        b.SwapUsager();
    }
};

} // namespace

// The first swap opens the list; the second finds it open and must go back from 00002 to 00001,
// which a search onward from the current row would miss.
TEST_F(BoardSwap, TheUsersListOpensOnTheRowsUser)
{
    FenReservation& b = board("btnReguliers");
    ASSERT_FALSE(main().FenUsagersDejaOuvert);
    swapTo(b, "00002");
    EXPECT_TRUE(main().FenUsagersDejaOuvert) << "shown the first time";
    EXPECT_EQ(main().ModeAffichage, 1);
    EXPECT_EQ(main().activeListWindow(), "FenUsagers");
    EXPECT_EQ(userShown(), "00002");
    EXPECT_EQ(detailShown(), "00002");

    // The swap left the users list in front, so the board's view is called up again before the
    // next one.
    bars().click(QStringLiteral("btnReguliers"));
    swapTo(b, "00001");
    EXPECT_EQ(userShown(), "00001") << "searched from the first row";
    EXPECT_EQ(detailShown(), "00001");
}

// A failed search leaves the list without a current row; the next swap must still find its user
// from there.
TEST_F(BoardSwap, AfterAUserTheListLeftOutTheNextSwapSearchesAgain)
{
    FenReservation& b = board("btnReguliers");
    swapTo(b, "00001");
    // Leaves 00001 out of the list while the board still has that user's row.
    usersList().setFilter(QStringLiteral("Matricule <> '00001'"));
    bars().click(QStringLiteral("btnReguliers"));
    swapTo(b, "00001");
    EXPECT_EQ(userShown(), "") << "not found: the list has no current row";
    EXPECT_EQ(detailShown(), "") << "the detail tabs are cleared";

    bars().click(QStringLiteral("btnReguliers"));
    swapTo(b, "00002");
    EXPECT_EQ(userShown(), "00002");
    EXPECT_EQ(detailShown(), "00002");
}

// With no current row on the board there is no user to search for, whether the list is opened for
// the first time or already stands on someone.
TEST_F(BoardSwap, AnEmptyViewOnlyBringsTheUsersListForward)
{
    FenReservation& b = board("btnRetraitsReg");
    ASSERT_EQ(rows(b), 0);
    b.SwapUsager();
    EXPECT_TRUE(main().FenUsagersDejaOuvert) << "shown the first time";
    EXPECT_EQ(main().activeListWindow(), "FenUsagers");

    // Puts the list on 00002 first, so that the last check can tell a list left alone from one
    // that moved.
    swapTo(board("btnReguliers"), "00002");
    bars().click(QStringLiteral("btnRetraitsReg"));
    b.SwapUsager();
    EXPECT_EQ(main().activeListWindow(), "FenUsagers");
    EXPECT_EQ(userShown(), "00002") << "no search: the list stays where it was";
}

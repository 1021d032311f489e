/*
 * Checks writeGroupChange directly on a database, without the window. Each test fills a
 * GroupChange with a mode, column values and address numbers, passes it with a list of rows, and
 * reads the tables back. The result is 0 when the rows were written, or the number of the first
 * row not found; a refused update or a deleted code is thrown instead. In each of these failures
 * the checks expect no row and no address list to have changed.
 */
#include "support/FamilyWorld.h"
#include "services/StoredCodes.h"
#include "withdrawals/GroupChange.h"

using namespace withdrawals;

namespace {

class GroupChangeTest : public testsupport::Test {
protected:
    // Three reservations of one user, a motive code and an address that is not yet in that user's
    // list are the common starting point.
    GroupChangeTest()
    {
        for (int no : {1, 2, 3}) world.addRegular(no, 4, "2002-09-04");
        world.insert("Motifs", {{"CodeMotif", "TRAV"}, {"Motif", "Travail"}});
        world.insert("Adresses", {{"NoAdresse", 3}, {"TypeAdresse", "P"}, {"CodeAdresse", "CLSC"}, {"Rue", "Rue Est"}});
    }
    // The query must name its result v, the column read here.
    QVariantList column(const char* sql) { return world.select(QString::fromUtf8(sql)).column("v"); }
    families::World world;
};

// Each entry pairs a row's number with the user it belongs to.
const QList<GroupRow> kThree{{1, "00001"}, {2, "00001"}, {3, "00001"}};

} // namespace

TEST_F(GroupChangeTest, TheTickedFieldsGoOntoEveryRow)
{
    GroupChange c;
    // An empty Value is written as NULL, which is how a ticked field is cleared.
    c.fields = {{"Motif", db::Value("TRAV")}, {"DateFin", db::Value()}, {"Montant", db::Value(4.5)}};
    // Every row gets an end date first, so a NULL found later can only come from the change.
    world.exec(R"(UPDATE "ReservationsUsagersRéguliers" SET "DateFin" = '2003-01-01')");
    EXPECT_EQ(writeGroupChange(c, {{1, "00001"}, {3, "00001"}}), 0);
    // ORDER BY 1 sorts by the motive itself, and SQLite puts NULL first. The empty entry is
    // therefore row 2, which was left out of the list.
    EXPECT_EQ(column(R"(SELECT "Motif" AS v FROM "ReservationsUsagersRéguliers" ORDER BY 1)"), (QVariantList{{}, "TRAV", "TRAV"}));
    EXPECT_EQ(column(R"(SELECT "DateFin" AS v FROM "ReservationsUsagersRéguliers" WHERE "NoReservationReg" = 2)"),
              (QVariantList{"2003-01-01"}));
    EXPECT_EQ(column(R"(SELECT COUNT(*) AS v FROM "ReservationsUsagersRéguliers" WHERE "DateFin" IS NULL)"), (QVariantList{2}));
}

TEST_F(GroupChangeTest, AFailureAtTheThirdRowWritesNothing)
{
    // The trigger lets rows 1 and 2 be updated and aborts at row 3, so the counts of zero below
    // require the earlier updates to be undone.
    world.exec(R"(CREATE TRIGGER refuse BEFORE UPDATE ON "ReservationsUsagersRéguliers" WHEN OLD."NoReservationReg" = 3
                  BEGIN SELECT RAISE(ABORT, 'refused'); END)");
    GroupChange c;
    c.fields = {{"Motif", db::Value("TRAV")}};
    c.addresses = {3};
    EXPECT_ANY_THROW(writeGroupChange(c, kThree));
    EXPECT_EQ(column(R"(SELECT COUNT(*) AS v FROM "ReservationsUsagersRéguliers" WHERE "Motif" IS NOT NULL)"), (QVariantList{0}));
    // The one address present from the start remains, so address 3 was not kept either.
    EXPECT_EQ(column(R"(SELECT COUNT(*) AS v FROM "AdressesUsagers")"), (QVariantList{1}));
}

TEST_F(GroupChangeTest, AMissingRowIsNamedAndNothingIsWritten)
{
    GroupChange c;
    c.fields = {{"Motif", db::Value("TRAV")}};
    // Row 9 does not exist and stands between two that do, so row 1 must stay unwritten even
    // though it comes before the missing one.
    EXPECT_EQ(writeGroupChange(c, {{1, "00001"}, {9, "00001"}, {2, "00001"}}), 9);
    EXPECT_EQ(column(R"(SELECT COUNT(*) AS v FROM "ReservationsUsagersRéguliers" WHERE "Motif" IS NOT NULL)"), (QVariantList{0}));
}

// A code ticked in the window and deleted from another copy before OK: no row takes it.
TEST_F(GroupChangeTest, ACodeDeletedByAnotherCopyGoesOntoNoRow)
{
    world.insert("TransportsEffectués", {{"Notransport", 5}, {"DateTransport", "2002-12-02"}, {"Matricule", "00001"}});
    testsupport::OtherCopy other(world.path());
    other.execute(R"(DELETE FROM "Motifs" WHERE "CodeMotif" = 'TRAV')");
    // Modes 0 and 3 write to different tables, reservations and trips made, and the deleted code
    // must stop both.
    for (int mode : {0, 3}) {
        GroupChange c;
        c.mode = mode;
        // The date matches trip 5, so the row is found and the deleted code is what causes the
        // exception.
        c.tripsDate = QDate(2002, 12, 2);
        c.fields = {{"Motif", db::Value("TRAV")}};
        c.addresses = {3};
        EXPECT_THROW(writeGroupChange(c, mode == 0 ? kThree : QList<GroupRow>{{5, "00001"}}), services::CodeSupprime);
    }
    EXPECT_EQ(column(R"(SELECT (SELECT COUNT(*) FROM "ReservationsUsagersRéguliers" WHERE "Motif" IS NOT NULL)
                          + (SELECT COUNT(*) FROM "TransportsEffectués" WHERE "Motif" IS NOT NULL) AS v)"),
              (QVariantList{0}));
    EXPECT_EQ(column(R"(SELECT COUNT(*) AS v FROM "AdressesUsagers")"), (QVariantList{1}));
}

TEST_F(GroupChangeTest, OnlyTickedAddressesJoinTheListOnceBelowRankTen)
{
    GroupChange c;
    // Address 3 is given twice, for three rows of the same user, yet joins once, at rank 1, just
    // after the existing rank 0.
    c.addresses = {3, 3};
    writeGroupChange(c, kThree);
    EXPECT_EQ(column(R"(SELECT "NoAdresse" || ':' || "RangAdresse" AS v FROM "AdressesUsagers" ORDER BY "RangAdresse")"),
              (QVariantList{"1:0", "3:1"}));

    // With the highest rank moved to 8, address 2 takes 9. Address 3 would need rank 10 and is
    // left out.
    world.exec(R"(UPDATE "AdressesUsagers" SET "RangAdresse" = 8 WHERE "NoAdresse" = 1;
                  DELETE FROM "AdressesUsagers" WHERE "NoAdresse" = 3)");
    c.addresses = {2, 3};
    writeGroupChange(c, kThree);
    EXPECT_EQ(column(R"(SELECT "NoAdresse" || ':' || "RangAdresse" AS v FROM "AdressesUsagers" ORDER BY "RangAdresse")"),
              (QVariantList{"1:8", "2:9"}));

    world.exec(R"(DELETE FROM "AdressesUsagers")");
    writeGroupChange(c, {{1, "ARRET"}, {2, "00001"}});
    EXPECT_EQ(column(R"(SELECT COUNT(*) AS v FROM "AdressesUsagers")"), (QVariantList{0})) << "no rank: nothing added";
}

TEST_F(GroupChangeTest, TripsMadeOfTheBoardsDateTakeTheEscortsPaymentMode)
{
    world.insert("TransportsEffectués", {{"Notransport", 5}, {"DateTransport", "2002-12-02"}, {"Matricule", "00001"}});
    world.insert("TransportsEffectués", {{"Notransport", 6}, {"DateTransport", "2002-12-03"}, {"Matricule", "00001"}});
    GroupChange c;
    c.mode = 3;
    c.tripsDate = QDate(2002, 12, 2);
    c.fields = {{"ModePaieAcc", db::Value("CO")}};
    EXPECT_EQ(writeGroupChange(c, {{5, "00001"}}), 0);
    // Trip 6 exists, but on 2002-12-03, so its number comes back as missing and its payment mode
    // stays NULL, shown as a dash below.
    EXPECT_EQ(writeGroupChange(c, {{6, "00001"}}), 6) << "another day's trip is not found";
    EXPECT_EQ(column(R"(SELECT IFNULL("ModePaieAcc", '-') AS v FROM "TransportsEffectués" ORDER BY "Notransport")"),
              (QVariantList{"CO", "-"}));
}

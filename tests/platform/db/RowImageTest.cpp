// What a window loaded of one row, checked before its save writes over the row.
#include "DbTestSupport.h"

#include "platform/db/RowImage.h"

using namespace db;

namespace {

class RowImageTest : public dbtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec(R"(CREATE TABLE "R" ("No" INTEGER PRIMARY KEY, "Nom" TEXT(30) COLLATE NOCASE, "D" DATE, "Ok" BOOLEAN,
                "Montant" CURRENCY, "Route" TEXT(2)))");
        exec(R"(CREATE TABLE "U" ("Code" TEXT(5), "No" INTEGER, "Nom" TEXT(30), PRIMARY KEY ("Code", "No")))");
        exec(R"(INSERT INTO "R" VALUES (7, 'tremblay', '2026-12-28', 1, 3.25, '01'))");
    }
    RowImage loaded() { return RowImage::read(conn, QStringLiteral("R"), QStringLiteral("No"), Value(7)); }
};

} // namespace

TEST_F(RowImageTest, AChangeToAWrittenColumnIsSeenEvenOfLetterCaseOnly)
{
    const struct {
        const char* change;      // what another copy writes meanwhile
        bool holds;              // for the columns Nom, D, Ok and Montant
    } cases[] = {
        {"", true},
        {R"(UPDATE "R" SET "Nom" = 'Tremblay')", false},                   // the case alone counts
        {R"(UPDATE "R" SET "D" = '2026-12-28 00:00:00')", true},           // the same day, written with its time
        {R"(UPDATE "R" SET "D" = NULL)", false},
        {R"(UPDATE "R" SET "Ok" = -1)", true},                             // Jet's true is true
        {R"(UPDATE "R" SET "Ok" = 0)", false},
        {R"(UPDATE "R" SET "Montant" = 3.2500)", true},
        {R"(UPDATE "R" SET "Montant" = 3.26)", false},
        {R"(UPDATE "R" SET "Route" = '02')", true},                       // not a written column
        {R"(DELETE FROM "R")", false},
    };
    const QStringList written{"Nom", "D", "Ok", "Montant"};
    for (const auto& c : cases) {
        exec(R"(DELETE FROM "R")");
        exec(R"(INSERT INTO "R" VALUES (7, 'tremblay', '2026-12-28', 1, 3.25, '01'))");
        const RowImage image = loaded();
        if (*c.change) exec(QString::fromUtf8(c.change));
        EXPECT_EQ(image.stillHolds(conn, written), c.holds) << c.change;
    }
    EXPECT_TRUE(RowImage().stillHolds(conn)) << "an empty image checks nothing";
}

TEST_F(RowImageTest, TheListTheWindowLoadedFromHoldsWhatItLoadedAndAKeyMayHaveSeveralColumns)
{
    // The list was read before another copy changed the name: the window shows the list's old value.
    auto list = conn.query(QStringLiteral(R"(SELECT r."No", r."Nom", upper(r."Nom") AS "Grand" FROM "R" AS r)"));
    exec(R"(UPDATE "R" SET "Nom" = 'Gagnon')");
    const RowImage image = RowImage::read(conn, QStringLiteral("R"), QStringLiteral("No"), Value(7), list.get());
    EXPECT_EQ(image.value(QStringLiteral("Nom")), Value("tremblay"));
    EXPECT_EQ(image.value(QStringLiteral("Route")), Value("01")) << "a column the list lacks comes from the table";
    EXPECT_FALSE(image.stillHolds(conn, {QStringLiteral("Nom")}));

    exec(R"(INSERT INTO "U" VALUES ('A', 1, 'Un'), ('A', 2, 'Deux'))");
    const RowImage two = RowImage::read(conn, QStringLiteral("U"), {QStringLiteral("Code"), QStringLiteral("No")},
                                        {Value("A"), Value(2)});
    EXPECT_EQ(two.value(QStringLiteral("Nom")), Value("Deux"));
    exec(R"(UPDATE "U" SET "Nom" = 'Autre' WHERE "No" = 1)");
    EXPECT_TRUE(two.stillHolds(conn));
    exec(R"(UPDATE "U" SET "Nom" = 'Autre' WHERE "No" = 2)");
    EXPECT_FALSE(two.stillHolds(conn));
}

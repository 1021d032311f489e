/*
 * Checks the rules for withdrawals at two levels. The date rules run on plain values: dateRefusal
 * returns an empty string for acceptable dates and a message otherwise. The other tests use a
 * database world, which they prepare with SQL, then call the boundary check or the writers and
 * read the rows back with SQL, so stored values are compared rather than only return values.
 */
#include "support/FamilyWorld.h"
#include "withdrawals/WithdrawalWriter.h"

#include "platform/db/DbError.h"

using namespace withdrawals;

namespace {

// Expects yyyy-MM-dd; a malformed literal gives an invalid QDate instead of an error.
QDate day(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

class WithdrawalWriterTest : public testsupport::Test {
protected:
    // GoogleTest builds a new fixture for each TEST_F, so rows and option changes do not carry
    // over between tests.
    families::World world;
};

} // namespace

// Friday 6 to Monday 9 December 2002 covers Fri, Sat, Sun, Mon.
TEST(WithdrawalDates, TheWeekdayWindowOfATemporaryWithdrawal)
{
    struct Case {
        const char* debut;
        const char* fin;
        // Counts from Sunday = 1 to Saturday = 7, unlike QDate::dayOfWeek(), where Monday is 1.
        // Wednesday 4 December 2002 is therefore 4.
        int weekday;
        bool accepted;
    } cases[] = {
        {"2002-12-06", "2002-12-09", 1, true},    // Sunday inside Fri → Mon
        {"2002-12-06", "2002-12-09", 4, false},   // Wednesday outside
        {"2002-12-06", "2002-12-09", 6, true},    // Friday, the first day
        {"2002-12-06", "2002-12-09", 2, true},    // Monday, the last day
        {"2002-12-02", "2002-12-05", 4, true},    // Mon → Thu, Wednesday inside
        {"2002-12-02", "2002-12-05", 7, false},   // Saturday outside
        {"2002-12-04", "2002-12-10", 5, true},    // six days apart: every weekday
        {"2002-12-04", "2002-12-04", 4, true},    // equal dates: that weekday only
        {"2002-12-04", "2002-12-04", 5, false},
    };
    for (const Case& c : cases) {
        const Withdrawal w{Kind::Temporaire, day(c.debut), day(c.fin)};
        EXPECT_EQ(dateRefusal(w, c.weekday).isEmpty(), c.accepted) << c.debut << " " << c.fin << " " << c.weekday;
    }
}

TEST(WithdrawalDates, EndBeforeStartIsRefusedBeforeTheWeekday)
{
    // Comparing the message, not just its presence, shows which rule answered: the reversed dates
    // are reported whatever the weekday.
    const Withdrawal w{Kind::Temporaire, day("2002-12-10"), day("2002-12-04")};
    EXPECT_EQ(dateRefusal(w, 4), QString::fromUtf8(kEndBeforeStartMessage));
}

TEST(WithdrawalDates, DailyAndCancellationNeedTheRowsWeekdayPermanentAnyDate)
{
    const QDate wednesday = day("2002-12-04");
    // The empty braces leave the end date null, which these kinds accept.
    EXPECT_TRUE(dateRefusal({Kind::Journalier, wednesday, {}}, 4).isEmpty());
    EXPECT_EQ(dateRefusal({Kind::Journalier, wednesday, {}}, 5), QString::fromUtf8(kWeekdayMessage));
    EXPECT_EQ(dateRefusal({Kind::Annulation, wednesday, {}}, 2), QString::fromUtf8(kWeekdayMessage));
    EXPECT_TRUE(dateRefusal({Kind::Permanent, wednesday, {}}, 2).isEmpty());
}

TEST_F(WithdrawalWriterTest, DatesOnOrBeforeTheLastTripsUpdateAreRefused)
{
    world.exec(R"(UPDATE "Options" SET "DateDerniereMAJ" = '2002-12-02')");
    // The boundary day itself is refused; with 2 December stored, 3 December is the first date
    // accepted.
    EXPECT_FALSE(boundaryRefusal(day("2002-12-02")).isEmpty());
    EXPECT_FALSE(boundaryRefusal(day("2002-11-30")).isEmpty());
    EXPECT_TRUE(boundaryRefusal(day("2002-12-03")).isEmpty());
    // A NULL date means no boundary, so 30 November, refused just above, now passes.
    world.exec(R"(UPDATE "Options" SET "DateDerniereMAJ" = NULL)");
    EXPECT_TRUE(boundaryRefusal(day("2002-11-30")).isEmpty());
}

TEST_F(WithdrawalWriterTest, OneRowPerReservationWithTheKindAndDates)
{
    const QList<qint64> keys = addWithdrawals({Kind::Temporaire, day("2002-12-06"), day("2002-12-09")}, {11, 12});
    ASSERT_EQ(keys.size(), 2);
    const auto rows = world.select(R"(SELECT "NoRetrait","NoReservation","TypeRetrait","DateDebut","DateFin"
                                      FROM "RetraitsReg" ORDER BY "NoRetrait")");
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.column("NoReservation"), (QVariantList{11, 12}));
    EXPECT_EQ(rows.column("TypeRetrait"), (QVariantList{"RT", "RT"}));
    EXPECT_EQ(rows.column("DateFin"), (QVariantList{"2002-12-09", "2002-12-09"}));
    // The returned keys follow the order of the reservations passed in: the first key belongs to
    // reservation 11.
    EXPECT_EQ(rows.at(0, "NoRetrait").toLongLong(), keys[0]);

    // An end date is supplied on purpose here: for this kind it must be dropped and stored as
    // NULL.
    addWithdrawals({Kind::Annulation, day("2002-12-11"), day("2002-12-12")}, {13});
    EXPECT_EQ(world.scalar(R"(SELECT "DateFin" IS NULL FROM "RetraitsReg" WHERE "NoReservation" = 13)").toLong(), 1);
}

TEST_F(WithdrawalWriterTest, AFailureInTheSelectionWritesNothing)
{
    // A type code longer than its column fails the second row's store only when
    // the table refuses it: make the second reservation number refuse instead.
    world.exec(R"(CREATE TRIGGER refuse BEFORE INSERT ON "RetraitsReg" WHEN NEW."NoReservation" = 99
                  BEGIN SELECT RAISE(ABORT, 'refused'); END)");
    // Reservation 11 comes first and would be accepted alone, so a count of zero shows that the
    // whole selection is undone when 99 fails.
    EXPECT_ANY_THROW(addWithdrawals({Kind::Permanent, day("2002-12-06"), {}}, {11, 99}));
    EXPECT_EQ(world.scalar(R"(SELECT COUNT(*) FROM "RetraitsReg")").toLong(), 0);
}

TEST_F(WithdrawalWriterTest, ATemporaryMadeDailyKeepsItsEndDate)
{
    world.addWithdrawal(11, "RT", "2002-12-06", "2002-12-09");
    const qint64 no = world.scalar(R"(SELECT "NoRetrait" FROM "RetraitsReg")").toLong();
    // The start moves to 13 December, but the end passed in, 20 December, is ignored: the row
    // keeps its stored 9 December, neither replaced nor cleared.
    EXPECT_TRUE(changeWithdrawal(no, {Kind::Journalier, day("2002-12-13"), day("2002-12-20")}));
    const auto rows = world.select(R"(SELECT * FROM "RetraitsReg")");
    EXPECT_EQ(rows.at(0, "TypeRetrait"), "RJ");
    EXPECT_EQ(rows.at(0, "DateDebut"), "2002-12-13");
    EXPECT_EQ(rows.at(0, "DateFin"), "2002-12-09");
    EXPECT_EQ(rows.at(0, "NoReservation"), 11);
}

TEST_F(WithdrawalWriterTest, AChangedWithdrawalThatIsGoneWritesNothing)
{
    world.addWithdrawal(11, "RJ", "2002-12-06");
    // No row has key 999, so the call reports false instead of throwing, and the existing row
    // keeps its type.
    EXPECT_FALSE(changeWithdrawal(999, {Kind::Permanent, day("2002-12-13"), {}}));
    EXPECT_EQ(world.scalar(R"(SELECT "TypeRetrait" FROM "RetraitsReg")").toText(), "RJ");
}

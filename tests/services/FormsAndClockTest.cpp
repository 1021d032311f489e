/*
 * Checks two process-wide services: the registry that keeps one window per type, and the clock
 * that can be fixed and released. The last test ties the clock to the database, whose SQL must see
 * the same day as the program.
 */
#include "support/TestSupport.h"

#include "platform/db/Clock.h"
#include "services/Forms.h"

#include <QWidget>

using db::Clock;
using services::Forms;

namespace {

struct SomeWindow : QWidget {};

TEST(Forms, LoadsOnceChecksAndUnloads)
{
    EXPECT_FALSE(Forms::isLoaded<SomeWindow>());
    SomeWindow& first = Forms::load<SomeWindow>();
    EXPECT_EQ(&Forms::load<SomeWindow>(), &first) << "one window per type";
    EXPECT_TRUE(Forms::isLoaded<SomeWindow>());
    Forms::unload<SomeWindow>();
    EXPECT_FALSE(Forms::isLoaded<SomeWindow>());
    EXPECT_EQ(Forms::find<SomeWindow>(), nullptr);

    // A window destroyed by someone else is no longer loaded.
    delete &Forms::load<SomeWindow>();
    EXPECT_FALSE(Forms::isLoaded<SomeWindow>());
}

TEST(Clock, FixedInTestsThenBackToTheSystem)
{
    Clock::set(QDateTime(QDate(2003, 1, 5), QTime(8, 30)));
    EXPECT_EQ(Clock::today(), QDate(2003, 1, 5));
    EXPECT_EQ(Clock::now().time(), QTime(8, 30));
    // The clock is set through static calls, so without this the later tests would still be in
    // January 2003.
    Clock::reset();
    EXPECT_EQ(Clock::today(), QDate::currentDate());
}

} // namespace

#include "support/TestDatabase.h"

namespace {

TEST(Clock, TheStatementsTodayIsTheProgramsToday)
{
    testsupport::TestDatabase t;
    db::Clock::set(QDateTime(QDate(2003, 1, 5), QTime(8, 30)));
    // The SQL asks for the current day itself; only a connection that follows the fixed clock
    // answers 2003-01-05.
    EXPECT_EQ(t.scalar("SELECT date('now', 'localtime')").toText(), QStringLiteral("2003-01-05"));
    db::Clock::reset();
    EXPECT_EQ(t.scalar("SELECT date('now', 'localtime')").toText(), QDate::currentDate().toString(Qt::ISODate));
}

} // namespace

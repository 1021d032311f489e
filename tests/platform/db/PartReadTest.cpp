// A long list read in ranges of its first table's row id on connections of their own:
// the same rows, cells and order as the whole statement, or no parts at all.

#include "DbTestSupport.h"

#include "platform/db/PartRead.h"
#include "platform/db/RowStore.h"
#include "platform/db/Transaction.h"

#include <atomic>
#include <functional>
#include <sched.h>
#include <sqlite3.h>
#include <chrono>
#include <thread>

using namespace db;

namespace {

// Trips of files whose codes differ from the trips' own in case only ("É01" / "é01"): the
// connection's own NOCASE matches them, the engine's built-in one would not.
const QString kTrips = QStringLiteral(
    R"(SELECT t."No", t."Jour", t."Montant", t."Note", d."Nom", lower(t."Code") AS "CodeMin"
       FROM "Trajets" AS t LEFT JOIN "Dossiers" AS d ON d."Code" = t."Code" COLLATE FRANCAIS;)");

class PartReadTest : public dbtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec(R"(CREATE TABLE "Dossiers" ("Code" TEXT(5) COLLATE NOCASE PRIMARY KEY, "Nom" TEXT(30)))");
        exec(R"(CREATE TABLE "Trajets" ("No" INTEGER PRIMARY KEY, "Code" TEXT(5) COLLATE NOCASE, "Jour" DATE,
                "Montant" CURRENCY, "Note" MEMO))");
        exec(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)
                INSERT INTO "Dossiers" SELECT printf('é%02d', i), printf('Dossier %d', i) FROM n)");
        // Ids with gaps, a text long enough for a block of its own, Nulls and files that do not exist.
        exec(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9000)
                INSERT INTO "Trajets" SELECT i * 3 + (i > 4000) * 1000, printf('É%02d', i % 45),
                    CASE WHEN i % 7 THEN date('2024-01-01', '+' || (i % 400) || ' days') END,
                    CASE WHEN i % 5 THEN (i % 300) / 4.0 END,
                    CASE WHEN i = 4500 THEN replace(hex(zeroblob(150000)), '0', 'é')
                         WHEN i % 3 THEN printf('note %d ', i) || hex(randomblob(i % 40)) END FROM n)");
    }

    Command& trips(const QString& parts = QStringLiteral("No"))
    {
        Command& c = command(QStringLiteral("QueryTrajets"), Command::Kind::Text, kTrips);
        c.setPartsColumn(parts);
        return c;
    }

    // The command read whole on the test's connection.
    std::unique_ptr<RowStore> whole(Command& c)
    {
        Statement s(conn, c.sql());
        c.bind(s);
        auto rows = std::make_unique<RowStore>(statementFields(s.handle()));
        rows->load(s.handle(), s.step());
        return rows;
    }

    std::shared_ptr<RowStore> parts(Command& c, int count = 3, int minimumRows = 500)
    {
        Statement s(conn, c.sql());
        return readInParts(c, statementFields(s.handle()), count, minimumRows);
    }

    static void expectSameRows(const RowStore& a, const RowStore& b)
    {
        ASSERT_EQ(a.rowCount(), b.rowCount());
        ASSERT_EQ(a.columnCount(), b.columnCount());
        for (size_t r = 0; r < a.rowCount(); ++r) {
            ASSERT_EQ(a.rowId(r), b.rowId(r)) << "row " << r;
            for (int c = 0; c < a.columnCount(); ++c) {
                const Value x = a.value(r, c), y = b.value(r, c);
                ASSERT_TRUE(x.type() == y.type() && x == y && x.toText() == y.toText())
                    << "row " << r << " column " << a.field(c).name.toStdString() << ": "
                    << x.toText().left(40).toStdString() << " / " << y.toText().left(40).toStdString();
            }
        }
    }
};

TEST_F(PartReadTest, ThePartsHoldTheWholeStatementsRowsCellsAndOrder)
{
    Command& c = trips();
    const auto all = whole(c);
    ASSERT_EQ(all->rowCount(), 9000u);
    for (int count : {2, 3, 4}) {
        SCOPED_TRACE(count);
        const auto read = parts(c, count);
        ASSERT_TRUE(read) << "read in parts";
        expectSameRows(*read, *all);
    }
    const auto read = parts(c);
    int matched = 0, longText = 0;
    for (size_t r = 0; r < read->rowCount(); ++r) {
        if (!read->value(r, 4).isNull()) ++matched;
        if (read->value(r, 3).toText().size() == 300000) ++longText;
    }
    EXPECT_EQ(matched, 9000 / 45 * 40) << "each part compares codes as the program's connection does";
    EXPECT_EQ(longText, 1);
    EXPECT_EQ(read->value(0, 5).toText(), QStringLiteral("é01")) << "the program's functions on every part";
}

// A text long enough for a block of its own as the first text of a part, and a text written
// into the rows once they are put together: each keeps its own length.
TEST_F(PartReadTest, LongTextsThatOpenAPartStayWhole)
{
    exec(R"(CREATE TABLE "Notes" ("No" INTEGER PRIMARY KEY, "Texte" MEMO))");
    exec(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
            INSERT INTO "Notes" SELECT i, CASE WHEN i IN (1, 1001) THEN replace(hex(zeroblob(150000)), '0', 'é')
                                               ELSE printf('court %d', i) END FROM n)");
    Command& c = command(QStringLiteral("QueryNotes"), Command::Kind::Text, QStringLiteral(R"(SELECT * FROM "Notes")"));
    c.setPartsColumn(QStringLiteral("No"));
    const auto all = whole(c);
    EXPECT_EQ(all->value(0, 1).toText().size(), 300000);
    EXPECT_EQ(all->value(1, 1).toText(), QStringLiteral("court 2"));
    const auto read = parts(c, 2, 500);
    ASSERT_TRUE(read);
    expectSameRows(*read, *all);
    read->setValue(5, 1, Value(QStringLiteral("écrit après")));
    EXPECT_EQ(read->value(5, 1).toText(), QStringLiteral("écrit après"));
    EXPECT_EQ(read->value(0, 1).toText().size(), 300000);
    EXPECT_EQ(read->value(1000, 1).toText().size(), 300000);
    EXPECT_EQ(read->value(1999, 1).toText(), QStringLiteral("court 2000"));
}

TEST_F(PartReadTest, ARecordsetReadInPartsKeepsItsBookmarksAndSeesAnotherCopysWrites)
{
    Command& c = trips();
    Recordset rs(c, LockType::Optimistic, {QStringLiteral("Trajets"), {QStringLiteral("No")}, {}, {}});
    rs.open();
    ASSERT_EQ(rs.recordCount(), 9000);
    ASSERT_TRUE(rs.find(QStringLiteral("No = 6000")));
    const Bookmark b = rs.bookmark();

    Connection other;   // another workstation on the same file
    other.setDataSource(conn.dataSource());
    other.open();
    other.execute(QStringLiteral(R"(UPDATE "Trajets" SET "Note" = 'changée' WHERE "No" = 6000)"));
    other.execute(QStringLiteral(R"(INSERT INTO "Trajets" ("No", "Code") VALUES (50000, 'é03'))"));
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 9001);
    rs.setBookmark(b);
    EXPECT_EQ(rs.value(QStringLiteral("No")).toLong(), 6000);
    EXPECT_EQ(rs.value(QStringLiteral("Note")).toText(), QStringLiteral("changée"));
    rs.moveLast();
    EXPECT_EQ(rs.value(QStringLiteral("Nom")).toText(), QStringLiteral("Dossier 3"));
}

TEST_F(PartReadTest, TheListIsReadWholeWhereItsPartsCouldDifferFromIt)
{
    {   // Rows this connection wrote in a transaction not yet committed: only it sees them.
        Command& c = trips();
        Transaction t(conn);
        exec(R"(INSERT INTO "Trajets" ("No", "Code") VALUES (50000, 'é01'))");
        EXPECT_FALSE(parts(c));
        Recordset rs(c);
        rs.open();
        EXPECT_EQ(rs.recordCount(), 9001);
        t.rollback();
    }
    {   // Another order than the row ids'.
        Command& c = trips();
        c.setText(QString(kTrips).chopped(1) + QStringLiteral(R"( ORDER BY t."No" DESC)"));
        EXPECT_FALSE(parts(c));
        Recordset rs(c);
        rs.open();
        EXPECT_EQ(rs.value(QStringLiteral("No")).toLong(), 9000 * 3 + 1000);
        c.restoreText();
        EXPECT_TRUE(parts(c));
    }
    // A column that is not the first table's row id, or not there; too few rows for two parts.
    EXPECT_FALSE(parts(trips(QStringLiteral("Jour"))));
    EXPECT_FALSE(parts(trips(QStringLiteral("Absent"))));
    EXPECT_FALSE(parts(trips(), 3, 20000));
    EXPECT_FALSE(parts(trips(), 1));

    {   // A statement of this connection still stepping: it holds the file as it was when it started.
        Statement reading(conn, QStringLiteral(R"(SELECT "No" FROM "Dossiers")"));
        ASSERT_TRUE(reading.step());
        EXPECT_FALSE(parts(trips()));
    }
    EXPECT_TRUE(parts(trips()));
    {   // A temporary table of this connection that stands for the file's table of the same name.
        exec(R"(CREATE TEMP TABLE "Trajets" AS SELECT * FROM main."Trajets" WHERE "No" < 3000)");
        EXPECT_FALSE(parts(trips()));
        Recordset rs(trips());
        rs.open();
        EXPECT_EQ(rs.recordCount(), 999);
        exec(R"(DROP TABLE temp."Trajets")");
    }

    // A table only this connection has: the parts fail, quietly, and the whole read gives it.
    const int errorsBefore = conn.errors().count();
    exec(R"(CREATE TEMP TABLE "Choisis" ("Code" TEXT COLLATE NOCASE))");
    exec(R"(INSERT INTO "Choisis" VALUES ('é02'))");
    Command& mine = command(QStringLiteral("QueryChoisis"), Command::Kind::Text,
                            QStringLiteral(R"(SELECT t."No", c."Code" FROM "Trajets" AS t
                                              LEFT JOIN "Choisis" AS c ON c."Code" = t."Code")"));
    mine.setPartsColumn(QStringLiteral("No"));
    EXPECT_FALSE(parts(mine));
    EXPECT_EQ(conn.errors().count(), errorsBefore) << "nothing to report: the list is read whole";
    Recordset rs(mine);
    rs.open();
    EXPECT_EQ(rs.recordCount(), 9000);
}

// Another workstation writes all the time: a list read in parts shows one state of the file or
// is read whole, never parts of two states.
TEST_F(PartReadTest, PartsNeverShowTwoStatesOfTheFile)
{
    exec(R"(CREATE TABLE "Compteurs" ("No" INTEGER PRIMARY KEY, "Valeur" INTEGER))");
    exec(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000)
            INSERT INTO "Compteurs" SELECT i, 0 FROM n)");
    Command& c = command(QStringLiteral("QueryCompteurs"), Command::Kind::Text,
                         QStringLiteral(R"(SELECT "No", "Valeur" FROM "Compteurs")"));
    c.setPartsColumn(QStringLiteral("No"));

    std::atomic<bool> stop = false;
    std::atomic<int> writes = 0;
    std::thread other([&] {
        Connection writer;
        writer.setDataSource(conn.dataSource());
        writer.open();
        while (!stop) {
            writer.execute(QStringLiteral(R"(UPDATE "Compteurs" SET "Valeur" = "Valeur" + 1)"));   // every row at once
            ++writes;
            std::this_thread::sleep_for(std::chrono::microseconds(500 * (writes % 4)));   // now and then a pause
        }
    });
    int inParts = 0, torn = 0;
    for (int i = 0; i < 150; ++i) {
        const auto rows = parts(c, 4, 500);
        if (!rows) continue;
        ++inParts;
        for (size_t r = 1; r < rows->rowCount(); ++r)
            if (rows->value(r, 1) != rows->value(0, 1)) { ++torn; break; }
    }
    stop = true;
    other.join();
    EXPECT_GT(writes, 0);
    EXPECT_GT(inParts, 0) << "some lists were read in parts between two writes";
    EXPECT_EQ(torn, 0) << inParts << " lists read in parts";
}

} // namespace

namespace {

// Every connection opened while it lives gets marque(x), which returns x and, the first time
// it runs, calls `onFirstRow` (on whichever part's thread reads first); it also notes
// whether each connection was opened read-only.
struct PartHook {
    static inline std::function<void()> onFirstRow;
    static inline std::atomic<bool> fired = false;
    static inline std::atomic<int> writable = 0, readOnly = 0;

    static void marque(sqlite3_context* ctx, int, sqlite3_value** argv)
    {
        if (!fired.exchange(true) && onFirstRow) onFirstRow();
        sqlite3_result_value(ctx, argv[0]);
    }
    static int install(sqlite3* db, const char**, const sqlite3_api_routines*)
    {
        (sqlite3_db_readonly(db, "main") == 1 ? readOnly : writable)++;
        return sqlite3_create_function_v2(db, "marque", 1, SQLITE_UTF8, nullptr, marque, nullptr, nullptr, nullptr);
    }
    explicit PartHook(sqlite3* own, std::function<void()> first)
    {
        onFirstRow = std::move(first);
        fired = false;
        writable = readOnly = 0;
        sqlite3_create_function_v2(own, "marque", 1, SQLITE_UTF8, nullptr, marque, nullptr, nullptr, nullptr);
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(install));
    }
    ~PartHook()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(install));
        onFirstRow = nullptr;
    }
};

} // namespace

// The program's own connection commits while the parts are read (the trips-made update writes
// through it from its worker): the file's version does not count such a commit, yet the parts
// may hold both states. Such a list is read whole; the parts' readers never write.
TEST_F(PartReadTest, ACommitThroughTheProgramsOwnConnectionSendsTheListToTheWholeRead)
{
    exec(R"(CREATE TABLE "Compteurs" ("No" INTEGER PRIMARY KEY, "Valeur" INTEGER))");
    exec(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000)
            INSERT INTO "Compteurs" SELECT i, 0 FROM n)");
    Command& c = command(QStringLiteral("QueryCompteurs"), Command::Kind::Text,
                         QStringLiteral(R"(SELECT "No", marque("Valeur") AS "Valeur" FROM "Compteurs")"));
    c.setPartsColumn(QStringLiteral("No"));
    {
        PartHook hook(conn.handle(), [] {});
        EXPECT_TRUE(parts(c, 4, 500)) << "nothing written: read in parts";
        EXPECT_EQ(hook.readOnly, 4);
        EXPECT_EQ(hook.writable, 0) << "the parts' readers open the file read-only";
    }
    PartHook hook(conn.handle(), [&] { conn.execute(QStringLiteral(R"(UPDATE "Compteurs" SET "Valeur" = 1)")); });
    EXPECT_FALSE(parts(c, 4, 500));
    EXPECT_TRUE(hook.fired);
    EXPECT_EQ(column(QStringLiteral(R"(SELECT DISTINCT "Valeur" FROM "Compteurs")")), QStringList{QStringLiteral("1")});
}

TEST(PartReadOrder, OnlyAStatementThatReadsInRowIdOrderIsReadInParts)
{
    struct Case { const char* sql; bool inParts; };
    const Case cases[] = {
        {R"(SELECT t."No", (SELECT w."Type" FROM "W" AS w WHERE w."No" = t."No" ORDER BY w."Id" LIMIT 1) AS "Premier",
                   (SELECT count(DISTINCT "Code") FROM "X" GROUP BY "Code") FROM "T" AS t)", true},
        {R"(SELECT 'ORDER BY', "LIMIT", [DISTINCT], `UNION` FROM "T" -- ORDER BY "No"
            /* GROUP BY x */ WHERE "Note" <> 'it''s ORDER BY')", true},
        {R"(SELECT "No", "OrderBy", "GroupBy" FROM "T" WHERE "No" IN (SELECT "No" FROM "U" UNION SELECT 1))", true},
        {R"(SELECT "No" FROM "T" ORDER BY "No")", false},
        {R"(SELECT "No" FROM "T" order
            by "No" DESC)", false},
        {R"(SELECT "Code", max("No") FROM "T" GROUP BY "Code")", false},
        {R"(SELECT DISTINCT "No", "Code" FROM "T")", false},
        {R"(SELECT "No" FROM "T" LIMIT 10)", false},
        {R"(SELECT "No" FROM "T" UNION ALL SELECT "No" FROM "U")", false},
        {R"(SELECT "No" FROM "T" EXCEPT SELECT "No" FROM "U")", false},
        {R"(SELECT "No" FROM "T" INTERSECT SELECT "No" FROM "U")", false},
        {R"(SELECT "No", row_number() OVER (ORDER BY "Jour") FROM "T")", false},
    };
    for (const Case& c : cases) EXPECT_EQ(readsInRowIdOrder(QString::fromUtf8(c.sql)), c.inParts) << c.sql;
}

// The cores this process may use, not the machine's: on one or two (taskset -c 0) the list is
// read whole; on three, in three parts.
TEST(PartReadOrder, TheCoresTheProcessMayUseSetTheParts)
{
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    const auto allow = [](int cores) {
        cpu_set_t s;
        CPU_ZERO(&s);
        for (int i = 0; i < cores; ++i) CPU_SET(i, &s);
        return sched_setaffinity(0, sizeof s, &s) == 0;
    };
    const int available = int(std::thread::hardware_concurrency());
    for (int cores : {1, 2, 3}) {
        if (cores > available) break;
        ASSERT_TRUE(allow(cores));
        EXPECT_EQ(partsThisMachineReads(), cores <= 2 ? 1 : 3) << cores << " cores";
    }
    sched_setaffinity(0, sizeof before, &before);
}

#include "support/TestDatabase.h"

#include "platform/db/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/settings/Registry.h"
#include "shell/Compaction.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace shell;
using testsupport::prompts;
using settings::Registry;

namespace {

TEST(CompactionSchedule, DueByScheduleAndLastDate)
{
    struct Case { const char* ecart; const char* last; QDate today; bool due; };
    const QDate june9(2004, 6, 9);              // week 24 of 2004
    const Case cases[] = {
        {"0", "2004-06-09", june9, true},
        {"1", "2003-06-11", june9, false},      // week 24 of 2003: the year is not compared
        {"1", "2004-06-02", june9, true},       // week 23
        {"1", "pas une date", june9, true},
        {"10", "2001-06-30", june9, false},     // same month, any year
        {"10", "2004-05-31", june9, true},
        {"-1", "2001-01-01", june9, false},
        {"", "2001-01-01", june9, false},
        {"7", "2001-01-01", june9, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compactionDue(c.ecart, c.last, c.today), c.due) << c.ecart << " " << c.last;

    EXPECT_EQ(weekOfYear(QDate(2004, 1, 1)), 1);     // a Thursday
    EXPECT_EQ(weekOfYear(QDate(2004, 1, 4)), 1);     // Sunday of the same week
    EXPECT_EQ(weekOfYear(QDate(2004, 1, 5)), 2);     // Monday starts week 2
}

class CompactionRun : public testsupport::Test {
protected:
    void SetUp() override
    {
        Registry::useFile(dir.file("registry.ini"));
        db::Clock::set(QDateTime(QDate(2004, 6, 9), QTime(8, 0)));
        db = dir.file("Velmoran.mdb");
        testsupport::TestDatabase::createFile(db);
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &h), SQLITE_OK);
        sqlite3_exec(h, "PRAGMA journal_mode=WAL; CREATE TABLE t(x TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) INSERT INTO t SELECT printf('%0200d', i) FROM n; DELETE FROM t WHERE rowid > 10;", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    void TearDown() override
    {
        setRoomProbe({});
        Registry::useFile({});
        testsupport::Test::TearDown();
    }

    long long rows()
    {
        sqlite3* h = nullptr;
        if (sqlite3_open_v2(db.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
        sqlite3_stmt* st = nullptr;
        long long n = -1;
        if (sqlite3_prepare_v2(h, "SELECT count(*) FROM t", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(h);
        return n;
    }

    testsupport::TempDir dir;
    QString db;
};

TEST_F(CompactionRun, NoValuesCompactsAndMakesTheScheduleWeekly)
{
    const qint64 before = QFileInfo(db).size();
    EXPECT_TRUE(CompacteBaseDonnees(db, false));
    EXPECT_LT(QFileInfo(db).size(), before);
    EXPECT_EQ(rows(), 10);
    EXPECT_FALSE(QFile::exists(dir.file("Velmoran2.mdb")));
    EXPECT_EQ(Registry::read("DateDernierCompactage").text, QStringLiteral("2004-06-09"));
    EXPECT_EQ(Registry::read("EcartCompactage").text, QStringLiteral("1"));

    // The same week: not again.
    const qint64 after = QFileInfo(db).size();
    EXPECT_FALSE(CompacteBaseDonnees(db, false));
    EXPECT_EQ(QFileInfo(db).size(), after);
}

TEST_F(CompactionRun, OnlyTheDateMissingCompactsAndResetsTheSchedule)
{
    Registry::write("EcartCompactage", "-1");
    EXPECT_TRUE(CompacteBaseDonnees(db, false));
    EXPECT_EQ(Registry::read("EcartCompactage").text, QStringLiteral("1"));
}

TEST_F(CompactionRun, NeverMeansNothingWritten)
{
    Registry::write("EcartCompactage", "-1");
    Registry::write("DateDernierCompactage", "2001-01-01");
    EXPECT_FALSE(CompacteBaseDonnees(db, false));
    EXPECT_EQ(Registry::read("DateDernierCompactage").text, QStringLiteral("2001-01-01"));
}

TEST_F(CompactionRun, OpenConnectionRecordsTheDayWithoutTouchingTheFile)
{
    Registry::write("EcartCompactage", "0");
    Registry::write("DateDernierCompactage", "2001-01-01");
    const qint64 before = QFileInfo(db).size();
    EXPECT_TRUE(CompacteBaseDonnees(db, true));
    EXPECT_EQ(QFileInfo(db).size(), before);
    EXPECT_EQ(Registry::read("DateDernierCompactage").text, QStringLiteral("2004-06-09"));
}

TEST_F(CompactionRun, AFileTheEngineCannotWriteIsLeftAsItIsAndTheDateUnwritten)
{
    Registry::write("EcartCompactage", "0");
    Registry::write("DateDernierCompactage", "2001-01-01");
    // A write version above 2 in the header makes the engine treat the file as
    // read-only, whatever the rights of the user running the test.
    {
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(18));
        f.write("\x03", 1);
    }
    const qint64 before = QFileInfo(db).size();
    EXPECT_FALSE(CompacteBaseDonnees(db, false));
    EXPECT_EQ(QFileInfo(db).size(), before);
    EXPECT_EQ(rows(), 10);
    EXPECT_EQ(Registry::read("DateDernierCompactage").text, QStringLiteral("2001-01-01"));

    // A missing database is a failure too, and nothing is recorded.
    EXPECT_FALSE(CompacteBaseDonnees(dir.file("absent.mdb"), false));
}

// A first copy of the program waiting at its login keeps the file open; a second
// copy started with compaction due must leave the file alone, or the first one
// goes on writing into a file that is no longer the database.
TEST_F(CompactionRun, AnotherOpenConnectionPutsItOffWithTheDateUnwritten)
{
    Registry::write("EcartCompactage", "0");
    Registry::write("DateDernierCompactage", "2001-01-01");
    db::Connection first;
    first.setDataSource(db);
    first.open();
    EXPECT_EQ(first.query("SELECT count(*) FROM t")->value(0).toLong(), 10);

    const qint64 before = QFileInfo(db).size();
    EXPECT_FALSE(CompacteBaseDonnees(db, false));
    EXPECT_EQ(QFileInfo(db).size(), before);
    EXPECT_EQ(Registry::read("DateDernierCompactage").text, QStringLiteral("2001-01-01"));

    first.execute("INSERT INTO t VALUES ('écrit après')");
    first.close();
    EXPECT_EQ(rows(), 11) << "the first copy's row is in the database";

    // Alone on the file, the next due start compacts it.
    EXPECT_TRUE(CompacteBaseDonnees(db, false));
    EXPECT_LT(QFileInfo(db).size(), before);
    EXPECT_EQ(rows(), 11);
}

// The compaction runs before the opening's check: it must not be the one that
// writes to a file the opening then refuses.
TEST_F(CompactionRun, AFileThatIsNotASoundDatabaseOfTheProgramIsLeftAsItIs)
{
    using Kind = testsupport::TestDatabase::FileKind;
    for (Kind kind : {Kind::Empty, Kind::Foreign, Kind::Newer, Kind::DamagedUsagers}) {
        testsupport::TempDir folder;
        const QString path = folder.file("Velmoran.mdb");
        testsupport::TestDatabase::createFile(path, kind);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        EXPECT_FALSE(CompacteBaseDonnees(path, false)) << int(kind);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << int(kind);
        EXPECT_EQ(Registry::read("DateDernierCompactage").status, Registry::Status::Missing);
    }
}

// The one failure said: a disk without room for the compaction's copy and journal.
// Said once, the file left as it was, and tried again at the next start.
TEST_F(CompactionRun, NoRoomOnTheDiskIsSaidOnceAndTheFileLeftAsItIs)
{
    QStringList folders;
    setRoomProbe([&](const QString& folder) {
        folders << folder;
        return qint64(0);
    });
    QFile f(db);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    prompts().answer(ui::Answer::Ok, "Le compactage de la base de données « " + QFileInfo(db).absoluteFilePath() +
                                         " » n'a pas été fait : il faut environ ");
    EXPECT_FALSE(CompacteBaseDonnees(db, false));
    ASSERT_EQ(prompts().asked().size(), 1);
    EXPECT_TRUE(prompts().asked().first().text.contains(" » et il n'y en a que 0 Mo. Il sera tenté de nouveau au "
                                                         "prochain démarrage."));
    EXPECT_TRUE(folders.contains(QFileInfo(db).absolutePath()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(Registry::read("DateDernierCompactage").status, Registry::Status::Missing);

    // With room again it runs.
    setRoomProbe({});
    EXPECT_TRUE(CompacteBaseDonnees(db, false));
}

// A large file takes seconds: the start-up shows how far the compaction has gone.
TEST_F(CompactionRun, ItsProgressRisesToTheEnd)
{
    {
        db::Connection c;
        c.setDataSource(db);
        c.open();
        c.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                  "INSERT INTO t SELECT printf('%050d', i) FROM n");
    }
    QList<double> told;
    EXPECT_TRUE(CompacteBaseDonnees(db, false, [&](double done) { told << done; }));
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](double d) { return d > 0 && d < 1; }))
        << "told as it goes, not only at the end";
    EXPECT_GT(told.at(told.size() - 2), 0.5) << "the estimate of the work is not far out";
    EXPECT_EQ(told.last(), 1.0);
    EXPECT_EQ(rows(), 100010);
}

TEST_F(CompactionRun, TheFileKeepsItsInodeAndMode)
{
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(db, perms));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(db).constData(), &before), 0);

    ASSERT_TRUE(compactFile(db));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(db).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_LT(after.st_size, before.st_size);
    EXPECT_EQ(rows(), 10);
    EXPECT_FALSE(QFile::exists(db + "-journal"));
}

} // namespace

namespace {

// The compacted file's text indexes are in the engine's own NOCASE order: the
// standard shell finds the file sound, and a lookup through an index finds the
// rows the engine's comparison gives, the program's comparison finding its own.
TEST(CompactionOfText, TheCompactedIndexesAreSoundForTheStandardShell)
{
    testsupport::TempDir dir;
    settings::Registry::useFile(dir.file("registry.ini"));
    const QString path = dir.file("Velmoran.mdb");
    testsupport::TestDatabase::createFile(path);
    {
        db::Connection c;
        c.setDataSource(path);
        c.open();
        c.execute(R"(CREATE TABLE t (x TEXT(20) COLLATE NOCASE); CREATE INDEX tx ON t (x))");
        const QStringList words = {"école", "Ecole", "ÉCOLE", "Zoé", "zoe", "Émile", "emile", "Ça", "ca", "Öl", "ol"};
        for (int i = 0; i < 40; ++i)
            for (const QString& w : words) c.execute("INSERT INTO t VALUES (?)", {db::Value(w + QString::number(i % 3))});
        c.close();
    }
    ASSERT_TRUE(compactFile(path));
    const auto check = testsupport::sqliteShell(path, QStringLiteral("PRAGMA integrity_check;"));
    if (check) {
        EXPECT_EQ(check->output.trimmed(), QStringLiteral("ok")) << check->errors.toStdString();
    }
    db::Connection c;
    c.setDataSource(path);
    c.open();
    auto found = c.query("SELECT count(*) FROM t INDEXED BY tx WHERE x = 'ÉCOLE1'");
    EXPECT_EQ(found->value(0).toLong(), 13) << "ÉCOLE1 of 13 rounds, found through the index";
    auto french = c.query("SELECT count(*) FROM t WHERE x = 'ÉCOLE1' COLLATE FRANCAIS");
    EXPECT_EQ(french->value(0).toLong(), 2 * 13) << "école1 and ÉCOLE1";
    settings::Registry::useFile({});
}

} // namespace

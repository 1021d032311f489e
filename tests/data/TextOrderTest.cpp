// The file's text indexes are in the engine's own NOCASE order, so that SQLite's
// tools find the file sound and place the rows they write where the program's
// lookups look; the program's French comparison has a name of its own (FRANCAIS).
#include "support/TestDatabase.h"

#include "data/DatabaseFile.h"
#include "platform/db/Collation.h"

#include <algorithm>
#include <sqlite3.h>

using testsupport::TestDatabase;

namespace {

const char* kUsers = R"(INSERT INTO "Usagers" ("Matricule", "Nom", "Prenom") VALUES
    ('1', 'Zoé', 'Alain'), ('2', 'École', 'Émile'), ('3', 'ecole', 'Anne'), ('4', 'Émond', 'Chloé'),
    ('5', 'Eaton', 'Éric'), ('6', 'ÉMOND', 'Ève'), ('7', 'Fortin', 'Çédric'), ('8', 'Œuvre', 'Noël'))";

// What the standard shell's integrity check says of the file (its errors when it fails).
QString shellCheck(const QString& file)
{
    const auto run = testsupport::sqliteShell(file, QStringLiteral("PRAGMA integrity_check;"));
    if (!run) return QStringLiteral("ok");   // no shell here: the tests below skip
    return (run->output + run->errors).trimmed();
}

bool shellInstalled() { return testsupport::sqliteShell(QStringLiteral(":memory:"), QString()).has_value(); }

// A file as the earlier versions left it: the program's comparison registered under
// the engine's name NOCASE ordered its text indexes, and its version was 1.
void makeEarlierFile(const QString& path, int users)
{
    TestDatabase::createFile(path);
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_create_collation(h, "NOCASE", SQLITE_UTF8, nullptr, db::collation::compareSql), SQLITE_OK);
    const QByteArray sql = QStringLiteral(
        "BEGIN; %1;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2)"
        " INSERT INTO \"Usagers\" (\"Matricule\", \"Nom\", \"Prenom\")"
        " SELECT 'U' || i, char(0xC9 + i % 3) || 'tienne' || (i % 7), char(0x61 + i % 5) || 'é' FROM n;"
        "REINDEX NOCASE; PRAGMA user_version = 1; COMMIT;").arg(QString::fromUtf8(kUsers)).arg(users).toUtf8();
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(h, sql.constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(h);
}

} // namespace

TEST(TextOrder, TheStandardShellFindsTheProgramsFileSoundAndItsRowsAreFound)
{
    if (!shellInstalled()) GTEST_SKIP() << "sqlite3 shell not installed";
    TestDatabase db;
    db.exec(QString::fromUtf8(kUsers));
    EXPECT_EQ(shellCheck(db.path()), QStringLiteral("ok"));

    // A row the shell writes is placed by the same order as the program's: its
    // lookups through the index find it.
    const auto shell = testsupport::sqliteShell(db.path(), QString::fromUtf8(
        R"(INSERT INTO "Usagers" ("Matricule", "Nom", "Prenom") VALUES ('9', 'Éthier', 'Zoé');)"));
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->exitCode, 0) << shell->errors.toStdString();
    EXPECT_EQ(db.scalar(QString::fromUtf8(R"(SELECT group_concat("Matricule") FROM "Usagers" INDEXED BY "Usagers_Nom"
                                               WHERE "Nom" = 'Éthier')")).toText(), QStringLiteral("9"));
    EXPECT_EQ(db.scalar(QString::fromUtf8(R"(SELECT group_concat("Matricule") FROM "Usagers" INDEXED BY "Usagers_Nom"
                                               WHERE "Nom" = 'émond' COLLATE FRANCAIS)")).toText(), QStringLiteral("4,6"));
    EXPECT_EQ(shellCheck(db.path()), QStringLiteral("ok"));

    // A statement that needs the program's comparison is refused there, loudly.
    const auto sorted = testsupport::sqliteShell(db.path(), QStringLiteral(
        "SELECT \"Nom\" FROM \"Usagers\" ORDER BY \"Nom\" COLLATE FRANCAIS;"));
    ASSERT_TRUE(sorted);
    EXPECT_NE(sorted->exitCode, 0);
    EXPECT_TRUE(sorted->errors.contains(QStringLiteral("no such collation sequence: FRANCAIS"))) << sorted->errors.toStdString();
}

TEST(TextOrder, TheUsersReportSortsNamesInFrench)
{
    TestDatabase db;
    db.exec(QString::fromUtf8(kUsers));
    const auto rows = db.query(QStringLiteral("QueryStatUsagers"));
    QStringList order;
    for (const QVariant& v : rows.column(QStringLiteral("Nom"))) order << v.toString();
    EXPECT_EQ(order, (QStringList{"Eaton", "ecole", "École", "Émond", "ÉMOND", "Fortin", "Œuvre", "Zoé"}));
}

TEST(TextOrder, TheUpgradeReordersAnEarlierFilesTextIndexesAndKeepsEveryRow)
{
    if (!shellInstalled()) GTEST_SKIP() << "sqlite3 shell not installed";
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("Velmoran.mdb"));
    makeEarlierFile(path, 3000);
    ASSERT_TRUE(shellCheck(path).contains(QStringLiteral("missing from index Usagers_Nom"))) << "the fault the upgrade mends";
    const QString rows = QStringLiteral(
        "SELECT count(*) || ' ' || sum(length(\"Nom\") + length(\"Prenom\")) FROM \"Usagers\"");

    TestDatabase db(path);
    const QString before = db.scalar(rows).toText();
    QList<double> seen;
    db.data().upgradeSchema([&](double done) { seen << done; });
    EXPECT_EQ(db.scalar(rows).toText(), before);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA user_version")).toLong(), data::schemaVersion());
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "the progress never goes back";
    EXPECT_EQ(db.scalar(QString::fromUtf8(R"(SELECT count(*) FROM "Usagers" INDEXED BY "Usagers_Nom"
                                               WHERE "Nom" = 'ÉMOND')")).toLong(), 2);
    EXPECT_EQ(shellCheck(path), QStringLiteral("ok"));

    seen.clear();
    db.data().upgradeSchema([&](double done) { seen << done; });   // nothing left to do
    EXPECT_TRUE(seen.isEmpty());
}

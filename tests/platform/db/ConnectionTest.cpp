// The connection: its life, its error list, the French comparison it registers.

#include "DbTestSupport.h"

#include "platform/db/Collation.h"
#include "platform/db/RecordsetModel.h"

#include <QSignalSpy>
#include <algorithm>

using namespace db;

namespace {

// Adds nothing to DbTest; it only gives these tests their own suite name.
class ConnectionTest : public dbtest::DbTest {};

TEST_F(ConnectionTest, LifeAndErrorNumbers)
{
    // The fixture has already opened conn, so a second open is refused.
    EXPECT_EQ(errorOf([&] { conn.open(); }), errc::ObjectOpen);
    EXPECT_EQ(column(QStringLiteral("PRAGMA journal_mode")), QStringList{"wal"});
    conn.setProperty(QStringLiteral("Prompt"), 4);                        // accepted, ignored
    EXPECT_EQ(errorOf([&] { conn.execute(QStringLiteral("SELECT * FROM nulle_part")); }), errc::EngineError);
    EXPECT_TRUE(lastError.description.contains(QStringLiteral("nulle_part")));
    EXPECT_EQ(lastError.source, QStringLiteral("SQLite"));
    conn.errors().clear();

    conn.close();
    conn.close();                                                          // closing twice is harmless
    EXPECT_EQ(errorOf([&] { conn.execute(QStringLiteral("SELECT 1")); }), errc::ConnectionClosed);

    Connection other;
    other.setProperty(QStringLiteral("Data Source"), dir.file(QStringLiteral("absent.db")));
    // A plain try is used here because the failure must also be found in the error list of this
    // second connection, which stays closed afterwards.
    try {
        other.open();
        ADD_FAILURE() << "opened a file that does not exist";
    } catch (const DbException& e) {
        EXPECT_EQ(e.number(), errc::EngineError);
        EXPECT_EQ(other.errors().count(), 1);
    }
    EXPECT_FALSE(other.isOpen());
}

TEST_F(ConnectionTest, ForeignKeyRefusalsAreRecognisable)
{
    exec(R"(CREATE TABLE "Routes" ("NuméroRoute" TEXT(2) PRIMARY KEY))");
    // SQLite enforces REFERENCES only where foreign keys are switched on for the connection, so
    // the refusal below also shows that they are on here.
    exec(R"(CREATE TABLE "Courses" ("CodeRoute" TEXT(2) REFERENCES "Routes"("NuméroRoute"), "CodeCourse" TEXT(2)))");
    exec(R"(INSERT INTO "Routes" VALUES ('07'))");
    exec(R"(INSERT INTO "Courses" VALUES ('07', 'A'))");
    try {
        conn.execute(R"(DELETE FROM "Routes")");
        ADD_FAILURE() << "a referenced row was deleted";
    } catch (const DbException& e) {
        // The number is the same as for other engine errors, such as the missing table above;
        // isForeignKeyRefusal is what tells this case apart.
        EXPECT_EQ(e.number(), errc::EngineError);
        EXPECT_TRUE(e.isForeignKeyRefusal());
    }
}

TEST_F(ConnectionTest, FrenchCaseAndOrderInSqlAndInMemory)
{
    using collation::compare;
    EXPECT_EQ(compare(QStringLiteral("école"), QStringLiteral("ÉCOLE")), 0);
    EXPECT_NE(compare(QStringLiteral("école"), QStringLiteral("ecole")), 0);
    // Accents decide only between words with the same base letters: Ecole comes before École, yet
    // École comes before Ecoles because the shorter base word goes first.
    EXPECT_LT(compare(QStringLiteral("Ecole"), QStringLiteral("École")), 0);
    EXPECT_LT(compare(QStringLiteral("École"), QStringLiteral("Ecoles")), 0);   // sorts with its base letter
    EXPECT_LT(compare(QStringLiteral("École"), QStringLiteral("Zoé")), 0);
    EXPECT_LT(compare(QStringLiteral("cœur"), QStringLiteral("coffre")), 0);    // œ sorts as oe
    EXPECT_EQ(compare(QStringLiteral("ŒUF"), QStringLiteral("œuf")), 0);

    // The program's comparison is FRANCAIS in SQL; NOCASE stays the engine's own
    // (case of ASCII letters only), the order of the file's indexes for every tool.
    exec(R"(CREATE TABLE "M" ("Nom" TEXT COLLATE NOCASE))");
    exec(R"(INSERT INTO "M" VALUES ('Zoé'), ('école'), ('Ecole'), ('Ecoles'), ('ÉCOLE'), ('abc'))");
    // école and ÉCOLE are equal under FRANCAIS, so rowid settles their order: they are rows 2 and
    // 5.
    EXPECT_EQ(column(R"(SELECT "Nom" FROM "M" ORDER BY "Nom" COLLATE FRANCAIS, rowid)"),
              (QStringList{"abc", "Ecole", "école", "ÉCOLE", "Ecoles", "Zoé"}));
    // NOCASE compares bytes once ASCII case is folded, so the accented capitals and small letters
    // both fall after Z, É before é.
    EXPECT_EQ(column(R"(SELECT "Nom" FROM "M" ORDER BY "Nom", rowid)"), (QStringList{"abc", "Ecole", "Ecoles", "Zoé", "ÉCOLE", "école"}));
    EXPECT_EQ(column(R"(SELECT count(*) FROM "M" WHERE "Nom" = 'ÉCOLE' COLLATE FRANCAIS)"), QStringList{"2"});
    EXPECT_EQ(column(R"(SELECT count(*) FROM "M" WHERE "Nom" = 'ÉCOLE')"), QStringList{"1"});
    EXPECT_EQ(column(R"(SELECT count(*) FROM "M" WHERE "Nom" = 'ecoles')"), QStringList{"1"});
    // SQLite's built-in LIKE folds ASCII letters only and would find just école. A count of 2
    // shows that ÉCOLE matches too, while Ecole stays out for want of its accent. The same goes
    // for upper and lower below.
    EXPECT_EQ(column(R"(SELECT count(*) FROM "M" WHERE "Nom" LIKE 'éc%')"), QStringList{"2"});
    EXPECT_EQ(column(R"(SELECT upper('école') || lower('ÉCOLE'))"), QStringList{"ÉCOLEécole"});
    EXPECT_EQ(column(R"(SELECT count(DISTINCT "Nom" COLLATE FRANCAIS) FROM "M")"), QStringList{"5"});   // école = ÉCOLE

    // The recordset's sort agrees with the database's.
    auto rs = table(QStringLiteral("M"), LockType::ReadOnly);
    rs->setSort(QStringLiteral("Nom"));
    // The equal pair must come out in table order here too, or this list would differ from the one
    // given by SQL.
    QStringList sorted;
    for (const auto& r : rs->getRows()) sorted << r[0].toText();
    EXPECT_EQ(sorted, (QStringList{"abc", "Ecole", "école", "ÉCOLE", "Ecoles", "Zoé"}));
}

TEST_F(ConnectionTest, TheModelFollowsTheRecordset)
{
    exec(R"(CREATE TABLE "R" ("Id" INTEGER PRIMARY KEY, "Nom" TEXT))");
    exec(R"(INSERT INTO "R" VALUES (1, 'a'), (2, 'b'), (3, 'c'))");
    auto rs = table(QStringLiteral("R"));
    RecordsetModel model(rs.get());
    // The spies start after the model is bound, so the counts below hold only what the recordset
    // and the model do from here on.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy current(&model, &RecordsetModel::currentRowChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nom"));

    rs->setFilter(QStringLiteral("Id > 1"));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("b"));
    rs->setSort(QStringLiteral("Nom DESC"));
    rs->requery();
    // One reset each for the filter, the sort and the requery.
    EXPECT_EQ(resets.count(), 3);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("c"));

    rs->moveNext();
    // With the filter and the descending sort the rows are c (Id 3) and b (Id 2), so moveNext goes
    // from row 0 to row 1.
    EXPECT_EQ(current.last().at(0).toInt(), 1);
    // The link works the other way too: choosing a row in the model moves the recordset, here back
    // to Id 3.
    model.setCurrentRow(0);
    EXPECT_EQ(rs->value(QStringLiteral("Id")).toLong(), 3);
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("z")));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(column(R"(SELECT "Nom" FROM "R" WHERE "Id" = 2)"), QStringList{"z"});
    // The recordset stood on row 0 before the edit. Its bookmark now equals that of row 1, so
    // setData leaves it on the row it wrote.
    EXPECT_EQ(model.data(model.index(1, 0), RecordsetModel::BookmarkRole), QVariant::fromValue(qulonglong(rs->bookmark().id())));
    rs->close();
    EXPECT_EQ(model.rowCount(), 0);
}

// A recordset knows how many models show it: the windows sharing it can tell whether another one does.
TEST_F(ConnectionTest, RecordsetCountsTheModelsBoundToIt)
{
    exec(R"(CREATE TABLE "R" ("Id" INTEGER PRIMARY KEY))");
    auto a = table(QStringLiteral("R"));
    auto b = table(QStringLiteral("R"));
    RecordsetModel first(a.get());
    EXPECT_EQ(a->viewCount(), 1);
    {
        RecordsetModel second(a.get());
        EXPECT_EQ(a->viewCount(), 2);
        // Binding to another recordset must take the model off the first count as well as add it
        // to the second.
        second.setRecordset(b.get());
        EXPECT_EQ(a->viewCount(), 1);
        EXPECT_EQ(b->viewCount(), 1);
    }
    EXPECT_EQ(b->viewCount(), 0) << "a model destroyed no longer counts";
    first.setRecordset(nullptr);
    EXPECT_EQ(a->viewCount(), 0);
    first.setRecordset(b.get());
    // Destroying the recordset must clear the pointer held by the model, which outlives it here.
    b.reset();   // the recordset goes first: the model lets it go
    EXPECT_EQ(first.recordset(), nullptr);
}

} // namespace

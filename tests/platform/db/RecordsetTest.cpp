// Reading through recordsets: positions, bookmarks, find, filter, sort, clones,
// fields and their typed values.

#include "DbTestSupport.h"

using namespace db;

namespace {

// Six known rows in a database file made anew for each test, since GoogleTest builds a new fixture
// object, with its own folder and connection, every time. A test may therefore delete, insert and
// rename rows without upsetting the others, but a changed row here shifts the positions and lists
// that many tests spell out.
class RecordsetTest : public dbtest::DbTest {
protected:
    void SetUp() override
    {
        // The base opens the connection that exec() runs on, so it has to come before the tables
        // are created.
        DbTest::SetUp();
        // The declared column types matter: the typed-value test expects Date, Boolean, Currency,
        // Time and Long back from them. NOCASE on the names is what makes 'ECOLE' match 'ecole' in
        // the parameter queries.
        exec(R"(CREATE TABLE "Usagers" ("Matricule" TEXT(6) PRIMARY KEY COLLATE NOCASE, "Nom" TEXT(30) COLLATE NOCASE,
                "Prenom" TEXT(20) COLLATE NOCASE, "DateNaissance" DATE, "Actif" BOOLEAN, "Montant" CURRENCY,
                "HeureAppel" TIME, "DateMAJ" DATETIME, "Annulations" INTEGER))");
        // The rows are built around edge cases. 00001 has every column filled; 00002 is mostly
        // Null; 00003 and 00004 have names that differ in case alone, and 00002 differs from them
        // by an accent; 00005 has no name. Actif is true for 00001, 00003 and 00005, false for
        // 00002 and 00006, and Null for 00004, which therefore passes neither an "Actif = true"
        // nor an "Actif = false" filter.
        exec(R"(INSERT INTO "Usagers" VALUES
                ('00001', 'Zoé', 'Anne', '1950-02-03', 1, 12.5, '08:15:00', '2003-01-05 10:20:30', 2),
                ('00002', 'École', 'Luc', NULL, 0, NULL, NULL, NULL, NULL),
                ('00003', 'ecole', 'Marc', '1960-12-31', 1, 3, '12:00:00', '2003-01-05 00:00:00', 0),
                ('00004', 'Ecole', 'Jean', '1970-06-15', NULL, 4, '23:59:59', NULL, 5),
                ('00005', NULL, 'Paul', '1980-01-01', 1, 0, '00:00:00', NULL, 1),
                ('00006', 'Bédard', 'Éric', '1990-07-07', 0, 1.25, '07:00:00', NULL, 3))");
    }

    // Gives the keys of the visible rows in the current sort order. It goes through getRows, which
    // leaves the current row where it is, so a test can call it between two moves.
    static QStringList matricules(Recordset& rs)
    {
        QStringList out;
        for (const auto& row : rs.getRows({QStringLiteral("Matricule")})) out << row[0].toText();
        return out;
    }
};

TEST_F(RecordsetTest, PositionsAndMovesOverTheRows)
{
    auto rs = table(QStringLiteral("Usagers"), LockType::ReadOnly);
    EXPECT_EQ(rs->recordCount(), 6);
    EXPECT_EQ(rs->absolutePosition(), 1);
    EXPECT_FALSE(rs->bof());
    // One step before the first row is allowed and lands on bof, with a negative position; a
    // second step from there is the error. The end of the rows behaves the same way below.
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_LT(rs->absolutePosition(), 0);
    EXPECT_EQ(errorOf([&] { rs->movePrevious(); }), errc::NoCurrentRow);
    EXPECT_EQ(errorOf([&] { rs->value(0); }), errc::NoCurrentRow);
    rs->moveLast();
    EXPECT_EQ(rs->absolutePosition(), 6);
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_LT(rs->absolutePosition(), 0);
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), errc::NoCurrentRow);
    rs->setAbsolutePosition(3);
    EXPECT_EQ(rs->value(QStringLiteral("Matricule")).toText(), QStringLiteral("00003"));
    // Positions count from 1, so with six rows 7 is the first value out of range.
    EXPECT_EQ(errorOf([&] { rs->setAbsolutePosition(7); }), errc::BadArgument);

    // With no visible row, bof and eof are both true at once, which is how an empty recordset
    // differs from one that was moved past an end.
    rs->setFilter(QStringLiteral("Nom = 'personne'"));
    EXPECT_TRUE(rs->bof());
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_LT(rs->absolutePosition(), 0);

    // The state checks run both ways: opening an open recordset fails, and so do moving in or
    // requerying a closed one.
    EXPECT_EQ(errorOf([&] { rs->open(); }), errc::ObjectOpen);
    rs->close();
    EXPECT_EQ(errorOf([&] { rs->moveFirst(); }), errc::ObjectClosed);
    EXPECT_EQ(errorOf([&] { rs->requery(); }), errc::ObjectClosed);
}

TEST_F(RecordsetTest, FieldsByNameAndTypedValues)
{
    auto rs = table(QStringLiteral("Usagers"), LockType::ReadOnly);
    EXPECT_EQ(rs->fieldIndex(QStringLiteral("nom")), 1);                 // case ignored
    // Square brackets around a name are dropped before the lookup, and in the next line so is a
    // table name in front of it.
    EXPECT_EQ(rs->fieldIndex(QStringLiteral("[PRENOM]")), 2);
    EXPECT_EQ(rs->fieldIndex(QStringLiteral("Usagers.Nom")), 1);
    EXPECT_EQ(errorOf([&] { rs->field(QStringLiteral("Inexistant")); }), errc::NoSuchItem);

    EXPECT_EQ(rs->value(QStringLiteral("Nom")).toText(), QStringLiteral("Zoé"));
    const Value born = rs->value(QStringLiteral("DateNaissance"));
    EXPECT_EQ(born.type(), Value::Type::Date);
    EXPECT_EQ(born.toDate(), QDate(1950, 2, 3));
    EXPECT_EQ(rs->value(QStringLiteral("Actif")).type(), Value::Type::Boolean);
    EXPECT_EQ(rs->value(QStringLiteral("Actif")).toLong(), -1);            // Jet's True is -1
    EXPECT_EQ(rs->value(QStringLiteral("Montant")).type(), Value::Type::Currency);
    EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("Montant")).toDouble(), 12.5);
    const Value call = rs->value(QStringLiteral("HeureAppel"));
    EXPECT_EQ(call.type(), Value::Type::Time);
    EXPECT_EQ(call.toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(8, 15)));   // a time is a date on 30-12-1899
    EXPECT_EQ(rs->value(QStringLiteral("DateMAJ")).toDateTime(), QDateTime(QDate(2003, 1, 5), QTime(10, 20, 30)));
    EXPECT_EQ(rs->value(QStringLiteral("Annulations")).type(), Value::Type::Long);
    rs->moveNext();
    EXPECT_TRUE(rs->field(QStringLiteral("DateNaissance")).isNull());
    EXPECT_TRUE(rs->value(QStringLiteral("Nom")) != Value(QString()));   // Null is not the empty text

    // Expression columns take their type from the stored value.
    auto q = conn.query(QStringLiteral("SELECT MIN(\"DateNaissance\") AS D, COUNT(*) AS N, '12:30:00' AS H, 'x' || 1 AS T, 2.5 AS R FROM \"Usagers\""));
    // MIN() has no declared column type, so the stored text '1950-02-03' has to be recognised as a
    // date by its form; '12:30:00' is recognised as a time in the same way.
    EXPECT_EQ(q->value(QStringLiteral("D")).toDate(), QDate(1950, 2, 3));
    EXPECT_EQ(q->value(QStringLiteral("N")).toLong(), 6);
    EXPECT_EQ(q->value(QStringLiteral("H")).type(), Value::Type::Time);
    EXPECT_EQ(q->value(QStringLiteral("T")).toText(), QStringLiteral("x1"));
    EXPECT_EQ(q->value(QStringLiteral("R")).type(), Value::Type::Double);

    const auto rows = rs->getRows({QStringLiteral("Matricule"), QStringLiteral("Annulations")});
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[3][1].toLong(), 5);
    // Position 2 comes from the single moveNext further up.
    EXPECT_EQ(rs->absolutePosition(), 2);    // reading all rows does not move
}

TEST_F(RecordsetTest, SortIgnoresCaseSortsAccentsWithTheirLetterNullsFirstAndIsStable)
{
    auto rs = table(QStringLiteral("Usagers"), LockType::ReadOnly);
    rs->setSort(QStringLiteral("Nom"));
    // ecole and Ecole are equal (case only) and keep their read order; École sorts right after them.
    EXPECT_EQ(matricules(*rs), (QStringList{"00005", "00006", "00003", "00004", "00002", "00001"}));
    // A second key settles ties left by the first: ecole (Marc) and Ecole (Jean) are equal on Nom,
    // so Prenom ascending puts 00004 before 00003, the reverse of their read order. Descending
    // also moves the Null name of 00005 to the end.
    rs->setSort(QStringLiteral("[Nom] DESC, Prenom"));
    EXPECT_EQ(matricules(*rs), (QStringList{"00001", "00002", "00004", "00003", "00006", "00005"}));
    // Null Actif comes first (00004), then false, then true, even though true reads back as -1.
    // Within false, Montant descending gives 1.25 then Null (00006, 00002); within true it gives
    // 12.5, 3, 0 (00001, 00003, 00005).
    rs->setSort(QStringLiteral("Actif,Montant DESC"));
    EXPECT_EQ(matricules(*rs), (QStringList{"00004", "00006", "00002", "00001", "00003", "00005"}));
    rs->setSort(QStringLiteral(""));
    EXPECT_EQ(matricules(*rs), (QStringList{"00001", "00002", "00003", "00004", "00005", "00006"}));
    // A sort key must be a column; an expression is looked up as a column name and not found. An
    // empty key between two commas is a different error, a malformed argument.
    EXPECT_EQ(errorOf([&] { rs->setSort(QStringLiteral("Format(DateNaissance,'w')")); }), errc::NoSuchItem);
    EXPECT_EQ(errorOf([&] { rs->setSort(QStringLiteral("Nom,,Prenom")); }), errc::BadArgument);

    // Stable: rows with equal keys keep their read order.
    exec(R"(CREATE TABLE "S" ("K" TEXT COLLATE NOCASE, "I" INTEGER))");
    // The keys alternate in case, so the expected 2, 3, 5, 1, 4 holds only if 'A' equals 'a' and
    // 'B' equals 'b', and each group stays in insertion order.
    exec(R"(INSERT INTO "S" VALUES ('b',1),('A',2),('a',3),('B',4),('a',5))");
    auto s = table(QStringLiteral("S"), LockType::ReadOnly);
    s->setSort(QStringLiteral("K"));
    QStringList order;
    for (const auto& r : s->getRows({QStringLiteral("I")})) order << r[0].toText();
    EXPECT_EQ(order, (QStringList{"2", "3", "5", "1", "4"}));
}

TEST_F(RecordsetTest, BookmarksSurviveFilterSortRequeryAndClonesButNotADeletedRow)
{
    auto rs = table(QStringLiteral("Usagers"));
    rs->setAbsolutePosition(4);
    const Bookmark b4 = rs->bookmark();
    rs->moveFirst();
    const Bookmark b1 = rs->bookmark();
    EXPECT_NE(b1, b4);

    rs->setSort(QStringLiteral("Nom DESC"));
    rs->setBookmark(b4);
    EXPECT_EQ(rs->value(QStringLiteral("Matricule")).toText(), QStringLiteral("00004"));
    // 00004 has a Null Actif, so this filter hides the row b4 points to while the row of b1 stays
    // visible.
    rs->setFilter(QStringLiteral("Actif = true"));
    const int before = rs->absolutePosition();
    EXPECT_EQ(errorOf([&] { rs->setBookmark(b4); }), errc::BadArgument);   // filtered out: fails
    EXPECT_EQ(rs->absolutePosition(), before);                            // and the position stays
    rs->setBookmark(b1);
    EXPECT_EQ(rs->value(QStringLiteral("Matricule")).toText(), QStringLiteral("00001"));

    // Clones share rows and bookmarks, with their own position, filter and sort.
    auto c = rs->clone();
    // The clone is taken while rs is filtered, yet it starts unfiltered and sees all six rows, so
    // b4, which just failed on rs, works on it.
    EXPECT_FALSE(c->isFiltered());
    EXPECT_EQ(c->recordCount(), 6);
    c->setBookmark(b4);
    EXPECT_EQ(c->value(QStringLiteral("Matricule")).toText(), QStringLiteral("00004"));
    EXPECT_EQ(rs->value(QStringLiteral("Matricule")).toText(), QStringLiteral("00001"));

    // A row deleted through one is gone for both.
    rs->clearFilter();
    // The filter had to be cleared first, because b4's row is hidden under "Actif = true" and the
    // bookmark would be refused.
    rs->setBookmark(b4);
    rs->deleteCurrent();
    EXPECT_FALSE(rs->hasCurrentRow());
    EXPECT_EQ(errorOf([&] { rs->bookmark(); }), errc::NoCurrentRow);
    EXPECT_EQ(errorOf([&] { rs->setBookmark(b4); }), errc::BadArgument);
    EXPECT_EQ(errorOf([&] { c->setBookmark(b4); }), errc::BadArgument);
    // The clone's count falls from 6 to 5 without a requery, because both read the same rows.
    EXPECT_EQ(c->recordCount(), 5);

    // Requery keeps filter and sort and finds the same rows again; a row gone fails.
    rs->moveFirst();
    ASSERT_TRUE(rs->find(QStringLiteral("Matricule = '00006'")));
    const Bookmark b6 = rs->bookmark();
    // These three writes go straight through the connection, behind the recordset's back, so they
    // show up in it only after the requery below.
    exec(R"(DELETE FROM "Usagers" WHERE "Matricule" = '00001')");
    exec(R"(INSERT INTO "Usagers" ("Matricule", "Nom", "Actif") VALUES ('00007', 'Roy', 1))");
    exec(R"(UPDATE "Usagers" SET "Nom" = 'Bédard-Roy' WHERE "Matricule" = '00006')");
    rs->setFilter(QStringLiteral("Matricule <> '00002'"));
    rs->requery();
    EXPECT_EQ(rs->filter().value_or(QString()), QStringLiteral("Matricule <> '00002'"));
    EXPECT_EQ(rs->sort(), QStringLiteral("Nom DESC"));
    EXPECT_EQ(rs->absolutePosition(), 1);
    // The table now holds 00002, 00003, 00005, 00006 and 00007, and the filter removes 00002,
    // which leaves four.
    EXPECT_EQ(rs->recordCount(), 4);
    EXPECT_EQ(errorOf([&] { rs->setBookmark(b1); }), errc::BadArgument);
    rs->setBookmark(b6);                                                   // its key still exists
    EXPECT_EQ(rs->value(QStringLiteral("Nom")).toText(), QStringLiteral("Bédard-Roy"));
    // The search needs an explicit start. Under "Nom DESC" the new row 'Roy' sorts first, ahead of
    // the current 'Bédard-Roy', so a forward search from the current row would miss it.
    ASSERT_TRUE(rs->find(QStringLiteral("Matricule = '00007'"), 0, true, rs->bookmarkAt(0)));
    EXPECT_NE(rs->bookmark(), b1);                                         // a new row never takes an old bookmark
    EXPECT_NE(rs->bookmark(), b4);
}

TEST_F(RecordsetTest, DeleteThenMoveNextReachesTheFollowingRow)
{
    auto rs = table(QStringLiteral("Usagers"));
    rs->setFilter(QStringLiteral("Actif = true"));
    QStringList deleted;
    while (!rs->eof()) {
        deleted << rs->value(QStringLiteral("Matricule")).toText();
        rs->deleteCurrent();
        // After deleteCurrent there is no current row, and moveNext goes to the row that followed
        // the deleted one. If it stepped one further, the loop would skip 00003 and delete only
        // 00001 and 00005.
        rs->moveNext();
    }
    EXPECT_EQ(deleted, (QStringList{"00001", "00003", "00005"}));
    EXPECT_EQ(column(QStringLiteral("SELECT \"Matricule\" FROM \"Usagers\" ORDER BY 1")), (QStringList{"00002", "00004", "00006"}));
}

TEST_F(RecordsetTest, ARowDeletedThroughACloneLeavesTheOtherOnNoRowUntilItMoves)
{
    auto rs = table(QStringLiteral("Usagers"));
    rs->setAbsolutePosition(3);
    rs->setValue(QStringLiteral("Nom"), Value("Pending"));   // an edit of the row about to go
    auto c = rs->clone();
    c->setAbsolutePosition(3);
    c->deleteCurrent();

    EXPECT_FALSE(rs->hasCurrentRow());
    // Deleting the row through the clone also drops the edit that rs had pending on it, so there
    // is nothing left for a later move to save.
    EXPECT_FALSE(rs->isEditing());
    EXPECT_EQ(rs->absolutePosition(), -1);
    // With its row gone, a write must fail instead of falling on a neighbour; the column check
    // below confirms that 00004 kept its name.
    EXPECT_EQ(errorOf([&] { rs->setValue(QStringLiteral("Nom"), Value("Autre")); }), errc::NoCurrentRow);
    rs->moveNext();                                           // the row that followed the deleted one
    EXPECT_EQ(rs->value(QStringLiteral("Matricule")).toText(), QStringLiteral("00004"));
    EXPECT_EQ(column(R"(SELECT "Nom" FROM "Usagers" WHERE "Matricule" = '00004')"), QStringList{"Ecole"});

    c->setAbsolutePosition(3);                                // 00004 again, now from the clone's side
    c->deleteCurrent();
    // Going backward from a deleted row reaches the row before it. 00003 is already gone, so from
    // 00004 that is 00002.
    rs->movePrevious();
    EXPECT_EQ(rs->value(QStringLiteral("Matricule")).toText(), QStringLiteral("00002"));
}

TEST_F(RecordsetTest, AnEngineErrorWhileReadingTheRowsIsReportedAndLeavesItClosed)
{
    // json('1') succeeds and json('{') is malformed, so the engine fails after a row has already
    // been read. The error still has to come out of open(), with no half-read recordset left
    // behind.
    Recordset rs(conn, QStringLiteral("SELECT json(v) FROM (SELECT '1' AS v UNION ALL SELECT '{')"));   // the second row fails
    EXPECT_EQ(errorOf([&] { rs.open(); }), errc::EngineError);
    EXPECT_TRUE(lastError.description.contains(QStringLiteral("JSON"), Qt::CaseInsensitive)) << lastError.description.toStdString();
    EXPECT_FALSE(rs.isOpen());
}

// Rows are kept in chunks of 4096 and texts in blocks of 1 MiB, a long text in a block of its own.
TEST_F(RecordsetTest, ManyRowsAndLongTextsReadBackExactlyAcrossChunks)
{
    exec(R"(CREATE TABLE "Big" ("Id" INTEGER PRIMARY KEY, "Texte" MEMO, "N" INTEGER))");
    // 9000 rows fill two chunks and part of a third, and the short texts, a little over 200
    // characters each, add up to more than one 1 MiB block. The long text falls on rows 4096 and
    // 8192, the last row of each full chunk: 150000 zero bytes give 300000 hex digits, each
    // replaced by a two-byte 'é'.
    exec(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9000)
            INSERT INTO "Big" SELECT i, CASE WHEN i % 4096 = 0 THEN replace(hex(zeroblob(150000)), '0', 'é')
                                             ELSE printf('%d-%0200d', i, i) END, i * 3 FROM n)");
    auto rs = table(QStringLiteral("Big"));
    EXPECT_EQ(rs->recordCount(), 9000);
    QStringList texts;
    for (const auto& row : rs->getRows({QStringLiteral("Texte")})) texts << row[0].toText();
    EXPECT_EQ(texts, column(R"(SELECT "Texte" FROM "Big" ORDER BY "Id")"));
    EXPECT_EQ(texts[4095].size(), 300000);
    // Row 4097 is the first of the second chunk, where an index error at the boundary would show.
    rs->setAbsolutePosition(4097);
    EXPECT_EQ(rs->value(QStringLiteral("N")).toLong(), 4097 * 3);

    rs->addNew();                                     // one more row after the last chunk
    rs->setValue(QStringLiteral("Texte"), Value("nouvelle"));
    rs->update();
    EXPECT_EQ(rs->value(QStringLiteral("Texte")).toText(), QStringLiteral("nouvelle"));
    // Id was not set before update(). SQLite assigns the next row id to an INTEGER PRIMARY KEY,
    // 9001 here, and the recordset reads it back into the new row.
    EXPECT_EQ(rs->value(QStringLiteral("Id")).toLong(), 9001);
    // Looks again at a long text from before the addition, to check that adding a row did not
    // disturb it.
    rs->setAbsolutePosition(4096);
    EXPECT_EQ(rs->value(QStringLiteral("Texte")).toText().size(), 300000);

    // A long text read first: the short texts after it go to a block of their own.
    Recordset first(conn, QStringLiteral("SELECT replace(hex(zeroblob(150000)), '0', 'é') AS t UNION ALL SELECT 'court'"));
    first.open();
    EXPECT_EQ(first.value(0).toText().size(), 300000);
    first.moveNext();
    EXPECT_EQ(first.value(0).toText(), QStringLiteral("court"));
}

TEST_F(RecordsetTest, FindStartsAtTheCurrentRowSkipsGoesBothWaysAndSeesOnlyFilteredRows)
{
    auto rs = table(QStringLiteral("Usagers"), LockType::ReadOnly);
    rs->setAbsolutePosition(3);
    EXPECT_TRUE(rs->find(QStringLiteral("Nom = 'ECOLE'")));                // the current row is included
    EXPECT_EQ(rs->absolutePosition(), 3);
    EXPECT_TRUE(rs->find(QStringLiteral("Nom = 'ECOLE'"), 1));             // skip it: the next match
    EXPECT_EQ(rs->absolutePosition(), 4);
    // The current row, 00004, matches as well (5), so one row is skipped. Going back, 00003 has 0
    // and 00002 has Null, which does not satisfy the comparison, so the search stops at 00001 with
    // 2.
    EXPECT_TRUE(rs->find(QStringLiteral("Annulations > 1"), 1, false));    // backward
    EXPECT_EQ(rs->absolutePosition(), 1);
    EXPECT_FALSE(rs->find(QStringLiteral("Annulations > 100")));
    // A failed search leaves no current row: eof when going forward, bof when going backward. The
    // next search without a start bookmark then fails, so callers have to move first.
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(errorOf([&] { rs->find(QStringLiteral("Annulations > 1")); }), errc::NoCurrentRow);
    rs->moveLast();
    EXPECT_FALSE(rs->find(QStringLiteral("Annulations > 100"), 0, false));
    EXPECT_TRUE(rs->bof());

    rs->setFilter(QStringLiteral("Actif = false"));
    rs->moveFirst();
    // bookmarkAt counts from 0 over the visible rows, here 00002 and 00006, so this is the
    // bookmark of 00006.
    const Bookmark second = rs->bookmarkAt(1);
    EXPECT_FALSE(rs->find(QStringLiteral("Matricule = '00001'")));         // filtered out
    // The failed search above left no current row, so the start has to be given. 'Luc' in 00002
    // would match too; landing on 00006 shows that the search began at the bookmark.
    EXPECT_TRUE(rs->find(QStringLiteral("Prenom >= 'A'"), 0, true, second));
    EXPECT_EQ(rs->value(QStringLiteral("Matricule")).toText(), QStringLiteral("00006"));
    EXPECT_EQ(errorOf([&] { rs->find(QStringLiteral("Nom = ")); }), errc::BadArgument);
}

TEST_F(RecordsetTest, FilterByBookmarksAndRemovingAFilter)
{
    auto rs = table(QStringLiteral("Usagers"), LockType::ReadOnly);
    const QList<Bookmark> all = rs->bookmarks();
    rs->setSort(QStringLiteral("Matricule DESC"));
    rs->setFilter(QList<Bookmark>{all[4], all[1]});
    EXPECT_EQ(matricules(*rs), (QStringList{"00005", "00002"}));           // in the recordset's order
    // filter() returns the text of a filter, and a filter made of bookmarks has none; isFiltered()
    // is the call that covers both kinds.
    EXPECT_FALSE(rs->filter().has_value());
    EXPECT_TRUE(rs->isFiltered());
    // Leaves the first row, so the last check can tell that removing the filter resets the
    // position.
    rs->moveLast();
    rs->setFilter(QString());
    EXPECT_FALSE(rs->isFiltered());
    EXPECT_FALSE(rs->filter().has_value());                                // no filter equals no text
    EXPECT_EQ(rs->recordCount(), 6);
    EXPECT_EQ(rs->absolutePosition(), 1);                                  // the first row is current
}

TEST_F(RecordsetTest, CommandParametersTextAndTableNames)
{
    // Both parameters start as Null. "DateNaissance >= NULL" is true for no row, hence the empty
    // first read, while the IS NULL test lets an unset TmpNom mean any name.
    Command& q = command(QStringLiteral("QueryUsagerNes"), Command::Kind::Text,
                         QStringLiteral("SELECT \"Matricule\" FROM \"Usagers\" WHERE \"DateNaissance\" >= :TmpDate "
                                        "AND (:TmpNom IS NULL OR \"Nom\" = :TmpNom) ORDER BY 1"),
                         {{QStringLiteral("TmpDate"), ParamType::Date, {}}, {QStringLiteral("TmpNom"), ParamType::Text, {}}});
    Recordset rs(q);
    rs.open();
    EXPECT_EQ(rs.recordCount(), 0);                                        // an unset parameter is Null
    q.setParameter(0, Value(QDate(1965, 1, 1)));
    rs.requery();
    EXPECT_EQ(matricules(rs), (QStringList{"00004", "00005", "00006"}));
    // 00003 matches the name too but was born in 1960, before the 1965 limit, so 00004 remains
    // alone.
    q.setParameter(QStringLiteral("tmpnom"), Value("ECOLE"));              // by name, used twice in the text
    rs.requery();
    EXPECT_EQ(matricules(rs), (QStringList{"00004"}));
    EXPECT_EQ(q.parameter(QStringLiteral("TmpDate")).value.toDate(), QDate(1965, 1, 1));   // read back
    // Text given to a Date parameter is read day first: "05-01-1950" becomes 5 January, not 1 May.
    q.setParameter(0, Value("05-01-1950"));                                // a typed date from the program's text
    EXPECT_EQ(q.parameterValue(0).toDate(), QDate(1950, 1, 5));
    EXPECT_EQ(errorOf([&] { q.setParameter(0, Value("demain")); }), errc::WrongType);
    EXPECT_EQ(errorOf([&] { q.setParameter(2, Value(1)); }), errc::NoSuchItem);

    q.setText(QStringLiteral("SELECT \"Matricule\" FROM \"Usagers\" WHERE \"Nom\" = :TmpNom"));
    EXPECT_EQ(rs.recordCount(), 1);                                        // applies at the next open
    // The new text no longer mentions TmpDate, and a parameter the statement does not use is no
    // obstacle. Without the date limit, both rows matching 'ECOLE' come back.
    rs.requery();
    EXPECT_EQ(matricules(rs), (QStringList{"00003", "00004"}));
    q.restoreText();
    EXPECT_EQ(q.text(), q.storedText());

    Command& t = command(QStringLiteral("QueryStatsComplementaires"), Command::Kind::Table, QStringLiteral("`usagers`"));
    Recordset tr(t, LockType::Optimistic);
    tr.open();                                                             // table names match without regard to case
    EXPECT_EQ(tr.recordCount(), 6);
    EXPECT_TRUE(tr.isWritable());

    Command& run = command(QStringLiteral("MAJAnnulations"), Command::Kind::Text,
                           QStringLiteral("UPDATE \"Usagers\" SET \"Annulations\" = \"Annulations\" + 1 WHERE \"Actif\" = :Actif"),
                           {{QStringLiteral("Actif"), ParamType::Long, {}}});
    // The engine compares with the stored 1, not with the -1 that a true Boolean reads as, so
    // passing 1 updates 00001, 00003 and 00005.
    EXPECT_EQ(run.execute({Value(1)}), 3);                                 // rows changed
    // "Actif = NULL" is true for no row, not even 00004 whose Actif is Null, so nothing changes.
    EXPECT_EQ(run.execute({Value()}), 0);
}

} // namespace

namespace {

// Rows from a table the schema does not describe open read-only instead of failing.
TEST_F(RecordsetTest, RowsOfATemporaryTableOrOfTheSchemaOpenUnwritable)
{
    exec(R"(CREATE TEMP TABLE tt (a TEXT))");
    exec(R"(INSERT INTO tt VALUES ('x'))");
    for (const char* sql : {"SELECT a FROM tt", "SELECT name FROM sqlite_master WHERE name = 'Usagers'",
                            "SELECT name FROM pragma_table_info('Usagers')"}) {
        SCOPED_TRACE(sql);
        std::unique_ptr<Recordset> rs;
        ASSERT_NO_THROW(rs = conn.query(QString::fromLatin1(sql)));
        // Makes sure rows were really read, since an empty result could pass the next check
        // without proving much.
        EXPECT_GT(rs->recordCount(), 0);
        EXPECT_FALSE(rs->isWritable());
    }
}

} // namespace

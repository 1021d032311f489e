// Writes through recordsets and transactions: counters read back, updates and
// deletes by key, joins written to their base table, optimistic conflicts,
// text lengths, all-or-nothing writes and the batch mode.

#include "DbTestSupport.h"

#include "platform/db/Transaction.h"

using namespace db;

namespace {

// The tests share two users and two trips created in SetUp, and the expected values below count on
// those exact rows. Most checks read the table back with SQL through column(), not through the
// recordset under test, so they show what was really stored and not what the recordset believes.
class WriteTest : public dbtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The declared widths matter to the length tests: seven characters are too many for a
        // Matricule of TEXT(6), and Nom takes ten.
        exec(R"(CREATE TABLE "Usagers" ("Matricule" TEXT(6) PRIMARY KEY COLLATE NOCASE, "Nom" TEXT(10) COLLATE NOCASE,
                "Prenom" TEXT(20) COLLATE NOCASE, "EtatDossier" TEXT(1) COLLATE NOCASE DEFAULT 'A', "Montant" CURRENCY))");
        exec(R"(CREATE TABLE "TransportsEffectués" ("Notransport" INTEGER PRIMARY KEY AUTOINCREMENT,
                "Matricule" TEXT(6) COLLATE NOCASE, "DateTransport" DATE, "HeureDepart" TIME, "Route" TEXT(2) COLLATE NOCASE,
                "Embarquement" INTEGER, "Transfert" BOOLEAN DEFAULT 0))");
        exec(R"(INSERT INTO "Usagers" VALUES ('00001', 'Roy', 'Anne', 'A', 10), ('00002', 'Côté', 'Luc', 'A', NULL))");
        // Trip 1 has a route and a boarding number, trip 2 has NULL in both. Tests use the NULLs
        // to tell a written value from one that was already there, so filling them in would weaken
        // those tests.
        exec(R"(INSERT INTO "TransportsEffectués" VALUES (1, '00001', '2003-01-05', '08:30:00', '07', 1, 0),
                (2, '00002', '2003-01-05', '09:00:00', NULL, NULL, 1))");
    }

    // A view of trips made joined to the user, written to the trips table.
    std::unique_ptr<Recordset> tripsView(LockType lock = LockType::Optimistic)
    {
        // Three kinds of columns are mixed on purpose: trip columns under their own name, one
        // under an alias, and two that come from the user, NomPrenom being an expression. The
        // ORDER BY makes trip 1 the first row and trip 2 the last, which the tests rely on when
        // they move.
        Command& q = command(QStringLiteral("QueryTranspEff"), Command::Kind::Text, QStringLiteral(R"(
            SELECT t."Notransport", t."DateTransport", t."Route", t."Embarquement" AS "Embarque", t."HeureDepart",
                   u."Nom" || ', ' || u."Prenom" AS "NomPrenom", u."Nom"
            FROM "TransportsEffectués" t LEFT JOIN "Usagers" u ON u."Matricule" = t."Matricule" ORDER BY t."Notransport")"));
        WriteTarget target;
        target.table = QStringLiteral("TransportsEffectués");
        target.key = QStringList{QStringLiteral("Notransport")};
        // A renamed column needs an entry here. Route has the same name in the view and in the
        // table, and is written without one.
        target.map = {{QStringLiteral("Embarque"), QStringLiteral("Embarquement")}};
        auto rs = std::make_unique<Recordset>(q, lock, target);
        rs->open();
        return rs;
    }
};

// The steps build on one another: trip 3 is inserted, trip 1 edited, an edit of trip 2 dropped,
// then trip 2 deleted, so changing one step shifts the rows expected by the later ones.
TEST_F(WriteTest, InsertReadsBackTheCounterAndDefaultsUpdateAndDeleteWrite)
{
    auto rs = table(QStringLiteral("TransportsEffectués"));
    rs->addNew();
    EXPECT_EQ(rs->value(QStringLiteral("Transfert")).toBool(), false);    // the table's default shows
    rs->setValue(QStringLiteral("Matricule"), Value("00002"));
    rs->setValue(QStringLiteral("DateTransport"), Value(QDate(2003, 2, 1)));
    rs->setValue(QStringLiteral("HeureDepart"), Value(QTime(7, 45)));
    rs->update();
    // SetUp used the numbers 1 and 2, so the next counter value is 3. The test never sets it,
    // hence the value can come from nowhere but the insert.
    EXPECT_EQ(rs->value(QStringLiteral("Notransport")).toLong(), 3);      // the counter, read back
    EXPECT_EQ(rs->absolutePosition(), 3);
    // The text shows the stored form: an ISO date, a time with its seconds, and 0 for the default
    // false.
    EXPECT_EQ(column(R"(SELECT "DateTransport" || ' ' || "HeureDepart" || ' ' || "Transfert" FROM "TransportsEffectués" WHERE "Notransport" = 3)"),
              QStringList{"2003-02-01 07:45:00 0"});

    rs->moveFirst();
    rs->field(QStringLiteral("Route")) = Value("12");
    EXPECT_EQ(rs->value(QStringLiteral("Route")).toText(), QStringLiteral("12"));   // the pending value shows
    EXPECT_EQ(rs->originalValue(rs->fieldIndex(QStringLiteral("Route"))).toText(), QStringLiteral("07"));
    // No update() comes before this move, so the '12' found in the table just below was written by
    // moveNext() itself.
    rs->moveNext();                                                        // moving saves the edit
    EXPECT_EQ(column(R"(SELECT "Route" FROM "TransportsEffectués" WHERE "Notransport" = 1)"), QStringList{"12"});
    // The move left the cursor on trip 2, whose route is NULL. Cancelling must bring back that
    // NULL, neither '99' nor an empty text.
    rs->setValue(QStringLiteral("Route"), Value("99"));
    rs->cancelUpdate();
    EXPECT_EQ(rs->value(QStringLiteral("Route")).isNull(), true);

    // cancelUpdate() did not move the cursor, so the row deleted is still trip 2, leaving 1 and 3.
    rs->deleteCurrent();
    EXPECT_EQ(column(R"(SELECT "Notransport" FROM "TransportsEffectués" ORDER BY 1)"), (QStringList{"1", "3"}));

    // An explicit value may go into a counter column.
    rs->addNew();
    rs->setValue(QStringLiteral("Notransport"), Value(10));
    rs->update();
    EXPECT_EQ(column(R"(SELECT max("Notransport") FROM "TransportsEffectués")"), QStringList{"10"});
    // The conversion to the column's type happens in setValue(), so a bad date is refused at once
    // without waiting for update().
    EXPECT_EQ(errorOf([&] { rs->setValue(QStringLiteral("DateTransport"), Value("pas une date")); }), errc::WrongType);
}

TEST_F(WriteTest, AJoinWritesItsMappedColumnsToTheBaseTable)
{
    auto rs = tripsView();
    ASSERT_TRUE(rs->isWritable());
    // Trip 2 starts with NULL in both columns written here. In SQL a NULL operand makes the whole
    // || expression NULL, so '03/4' can appear only if both values reached the table.
    rs->moveLast();
    rs->setValue(QStringLiteral("Route"), Value("03"));
    rs->setValue(QStringLiteral("Embarque"), Value(4));                   // alias of Embarquement
    rs->update();
    EXPECT_EQ(column(R"(SELECT "Route" || '/' || "Embarquement" FROM "TransportsEffectués" WHERE "Notransport" = 2)"), QStringList{"03/4"});
    EXPECT_EQ(rs->value(QStringLiteral("Embarque")).toLong(), 4);          // the row shows what was written
    // NomPrenom is computed by the query and has no column behind it. The refusal comes from
    // setValue(), before anything is pending, so no cancelUpdate() is needed afterwards.
    EXPECT_EQ(errorOf([&] { rs->setValue(QStringLiteral("NomPrenom"), Value("x")); }), errc::NotSupported);
    EXPECT_EQ(errorOf([&] { rs->setValue(QStringLiteral("Nom"), Value("x")); }), errc::NotSupported);   // another table's column
    EXPECT_EQ(column(R"(SELECT "Nom" FROM "Usagers" WHERE "Matricule" = '00002')"), QStringList{"Côté"});

    // This recordset gets neither a lock type nor a write target. It refuses both edits and new
    // rows even though its command names a plain table that has a primary key.
    Command& ro = command(QStringLiteral("QueryOptions"), Command::Kind::Table, QStringLiteral("Usagers"));
    Recordset readOnly(ro);
    readOnly.open();
    EXPECT_EQ(errorOf([&] { readOnly.setValue(QStringLiteral("Nom"), Value("x")); }), errc::NotSupported);
    EXPECT_EQ(errorOf([&] { readOnly.addNew(); }), errc::NotSupported);
}

TEST_F(WriteTest, ARowChangedOrGoneSinceItWasReadIsNeverWrittenSilently)
{
    auto rs = tripsView();
    // The recordset was opened before this statement and still holds '07' for trip 1. Its update
    // must notice that the table now says '05', and leave that value in place.
    exec(R"(UPDATE "TransportsEffectués" SET "Route" = '05' WHERE "Notransport" = 1)");
    rs->setValue(QStringLiteral("Route"), Value("03"));
    EXPECT_EQ(errorOf([&] { rs->update(); }), errc::RowConflict);
    EXPECT_EQ(column(R"(SELECT "Route" FROM "TransportsEffectués" WHERE "Notransport" = 1)"), QStringList{"05"});
    // The refused edit is still pending. Since a move saves a pending edit, the moveLast() below
    // would run into the same conflict if it were not dropped first.
    rs->cancelUpdate();

    rs->moveLast();
    // A row that has disappeared is reported with the same error as a changed one, for an update
    // and for a delete alike.
    exec(R"(DELETE FROM "TransportsEffectués" WHERE "Notransport" = 2)");
    rs->setValue(QStringLiteral("Route"), Value("03"));
    EXPECT_EQ(errorOf([&] { rs->update(); }), errc::RowConflict);
    rs->cancelUpdate();
    EXPECT_EQ(errorOf([&] { rs->deleteCurrent(); }), errc::RowConflict);

    // A change to another column of the row does not block a write of this one.
    auto users = table(QStringLiteral("Usagers"));
    // The recordset still holds 'Anne' when the table gets 'Annie'. Writing Nom succeeds and keeps
    // 'Annie', but the delete further down compares Prenom as well and fails on the old value.
    exec(R"(UPDATE "Usagers" SET "Prenom" = 'Annie' WHERE "Matricule" = '00001')");
    users->setValue(QStringLiteral("Nom"), Value("Roy-Côté"));
    users->update();
    EXPECT_EQ(column(R"(SELECT "Nom" || ' ' || "Prenom" FROM "Usagers" WHERE "Matricule" = '00001')"), QStringList{"Roy-Côté Annie"});
    // A delete compares the whole row.
    EXPECT_EQ(errorOf([&] { users->deleteCurrent(); }), errc::RowConflict);
}

// Lengths are checked at two levels, in setValue() before anything is sent and on the connection
// for plain SQL. Both give the same error number and name the column in the description.
TEST_F(WriteTest, ATextLongerThanItsColumnIsAClearErrorNamingTheColumn)
{
    auto users = table(QStringLiteral("Usagers"));
    EXPECT_EQ(errorOf([&] { users->setValue(QStringLiteral("Nom"), Value("Beaucoup trop long")); }), errc::ValueTooLong);
    EXPECT_TRUE(lastError.description.contains(QStringLiteral("«Nom»"))) << lastError.description.toStdString();
    // Each of these letters takes two bytes in UTF-8, so the text is 20 bytes long. It is accepted
    // because the limit counts characters.
    users->setValue(QStringLiteral("Nom"), Value("Éèàùçôîêâë"));          // ten letters fit TEXT(10)
    users->update();

    // Statements on the connection are checked too.
    EXPECT_EQ(errorOf([&] { conn.execute(R"(INSERT INTO "Usagers" ("Matricule") VALUES ('1234567'))"); }), errc::ValueTooLong);
    EXPECT_TRUE(lastError.description.contains(QStringLiteral("«Matricule»")));
    // The text of twelve characters is bound as a parameter and does not appear in the SQL, so the
    // check has to work on the value itself.
    EXPECT_EQ(errorOf([&] { conn.execute(R"(UPDATE "Usagers" SET "Nom" = ?)", {Value("onze lettres")}); }), errc::ValueTooLong);
    // The refused INSERT left no row behind: the two users of SetUp are still the only ones.
    EXPECT_EQ(column(R"(SELECT count(*) FROM "Usagers")"), QStringList{"2"});
}

TEST_F(WriteTest, TheConnectionFollowsATableDroppedAndMadeAgainOrAltered)
{
    exec(R"(CREATE TABLE "Codes" ("Code" TEXT(5) PRIMARY KEY, "Nom" TEXT(10)))");
    exec(R"(INSERT INTO "Codes" VALUES ('ABCDE', 'x'))");           // the checks of TEXT(5) are in place
    // The recordset itself is thrown away. Opening it makes the connection learn the table's
    // description, which the DROP and CREATE below must then make it forget.
    table(QStringLiteral("Codes"));                                  // and its description is known
    exec(R"(DROP TABLE "Codes")");
    exec(R"(CREATE TABLE "Codes" ("Code" TEXT(3) PRIMARY KEY, "Nom" TEXT(10)))");
    // Four characters fit the old TEXT(5) but not the new TEXT(3), so this statement would pass if
    // the checks of the dropped table were still in force.
    EXPECT_EQ(errorOf([&] { conn.execute(R"(INSERT INTO "Codes" ("Code") VALUES ('ABCD'))"); }), errc::ValueTooLong);
    EXPECT_EQ(conn.tableInfo(QStringLiteral("Codes")).columns[0].maxLength, 3);

    exec(R"(ALTER TABLE "Codes" ADD COLUMN "Groupe" TEXT(2))");
    auto rs = table(QStringLiteral("Codes"));
    rs->addNew();
    rs->setValue(QStringLiteral("Code"), Value("B"));
    rs->setValue(QStringLiteral("Groupe"), Value("zz"));             // the new column is writable
    rs->update();
    EXPECT_EQ(column(R"(SELECT "Code" || '/' || "Groupe" FROM "Codes")"), QStringList{"B/zz"});
    // The row B inserted above gives this UPDATE something to change. Its three characters exceed
    // the TEXT(2) of a column added after the table was made.
    EXPECT_EQ(errorOf([&] { conn.execute(R"(UPDATE "Codes" SET "Groupe" = 'abc')"); }), errc::ValueTooLong);

    // A change of the schema undone by a rollback is forgotten too.
    {
        // The block ends without commit(), so the destructor of t rolls the ALTER back. Inside the
        // block the new column must be known, and after it columnIndex() must be negative again.
        Transaction t(conn);
        exec(R"(ALTER TABLE "Codes" ADD COLUMN "Temp" INTEGER)");
        EXPECT_GE(conn.tableInfo(QStringLiteral("Codes")).columnIndex(QStringLiteral("Temp")), 0);
    }
    EXPECT_LT(conn.tableInfo(QStringLiteral("Codes")).columnIndex(QStringLiteral("Temp")), 0);
    // Forgetting the undone column must not lose the length check of Groupe, which was added
    // before the transaction.
    EXPECT_EQ(errorOf([&] { conn.execute(R"(UPDATE "Codes" SET "Groupe" = 'abc')"); }), errc::ValueTooLong);
}

TEST_F(WriteTest, ATransactionIsAllOrNothingAndNestsAsSavepoints)
{
    try {
        // The transaction is declared inside the try so that its destructor has already rolled
        // back when the catch block runs. The checks after it then see the restored table and a
        // depth of 0.
        Transaction t(conn);
        conn.execute(R"(UPDATE "Usagers" SET "Nom" = 'Premier' WHERE "Matricule" = '00001')");
        conn.execute(R"(INSERT INTO "Usagers" ("Matricule") VALUES ('00001'))");   // duplicate key
        t.commit();
        ADD_FAILURE() << "the duplicate was accepted";
    } catch (const DbException& e) {
        EXPECT_EQ(e.number(), errc::EngineError);
        // The error number says only that the engine refused. Which constraint failed has to be
        // read from sqlState.
        EXPECT_EQ(e.error().sqlState, QStringLiteral("SQLITE_CONSTRAINT_PRIMARYKEY"));
    }
    EXPECT_EQ(column(R"(SELECT "Nom" FROM "Usagers" WHERE "Matricule" = '00001')"), QStringList{"Roy"});
    EXPECT_EQ(conn.transactionDepth(), 0);

    {
        Transaction outer(conn);
        conn.execute(R"(UPDATE "Usagers" SET "Nom" = 'Dehors' WHERE "Matricule" = '00001')");
        {
            // Destroying inner without a commit undoes 'Dedans' alone, while 'Dehors', written
            // before it by outer, stays and is committed.
            Transaction inner(conn);
            EXPECT_TRUE(inner.isNested());
            conn.execute(R"(UPDATE "Usagers" SET "Nom" = 'Dedans' WHERE "Matricule" = '00002')");
        }                                                                  // rolled back
        // The refused close() must leave the outer transaction usable, since it is committed on
        // the next line.
        EXPECT_EQ(errorOf([&] { conn.close(); }), errc::InTransaction);
        outer.commit();
    }
    EXPECT_EQ(column(R"(SELECT "Nom" FROM "Usagers" ORDER BY 1)"), (QStringList{"Côté", "Dehors"}));

    // After a rollback the length checks still hold.
    EXPECT_EQ(errorOf([&] { conn.execute(R"(UPDATE "Usagers" SET "Nom" = 'beaucoup trop long')"); }), errc::ValueTooLong);
}

// Three open recordsets cover the ways of writing: an update, a delete followed by an insert, and
// a batch flush. Two of them work on the trips table, and each must go back to the database's
// state after the rollback.
TEST_F(WriteTest, AfterARollbackTheRecordsetsTheWriteTouchedShowWhatTheDatabaseHolds)
{
    auto users = table(QStringLiteral("Usagers"));
    auto trips = table(QStringLiteral("TransportsEffectués"));
    auto batch = tripsView(LockType::BatchOptimistic);
    users->setAbsolutePosition(2);
    trips->moveLast();
    // One write of several rows; its last step fails the first time.
    auto write = [&](bool failAtTheEnd) {
        // A lambda lets the same steps run twice, failing and then succeeding. The second run
        // works only if the rollback put every cursor back on its row, because the steps do not
        // position the recordsets themselves.
        Transaction t(conn);
        users->setValue(QStringLiteral("Nom"), Value("Nouveau"));
        users->update();
        trips->deleteCurrent();
        trips->addNew();
        trips->setValue(QStringLiteral("Matricule"), Value("00002"));
        trips->update();
        // The batch recordset has not moved since it was opened, so this edits trip 1. Trip 2 is
        // the one deleted through trips.
        batch->setValue(QStringLiteral("Route"), Value("08"));
        batch->updateBatch();
        if (failAtTheEnd) conn.execute(R"(INSERT INTO "Usagers" ("Matricule") VALUES ('00001'))");   // duplicate key
        t.commit();
    };
    EXPECT_EQ(errorOf([&] { write(true); }), errc::EngineError);

    EXPECT_EQ(users->value(QStringLiteral("Nom")).toText(), QStringLiteral("Côté"));   // nothing unsaved shows
    EXPECT_EQ(users->value(QStringLiteral("Matricule")).toText(), QStringLiteral("00002"));   // on the same row
    EXPECT_EQ(trips->recordCount(), 2);                                    // the delete and the insert undone
    EXPECT_EQ(trips->value(QStringLiteral("Notransport")).toLong(), 2);    // back on the row it stood on
    EXPECT_EQ(batch->value(QStringLiteral("Route")).toText(), QStringLiteral("07"));
    // The flushed edit does not return to the queue after the rollback. A caller that tries again
    // must set its values again, as write() does.
    EXPECT_EQ(batch->pendingBatchCount(), 0);

    write(false);                                                          // "Réessayer" writes again
    EXPECT_EQ(column(R"(SELECT "Nom" FROM "Usagers" ORDER BY "Matricule")"), (QStringList{"Roy", "Nouveau"}));
    // The new trip gets number 3 although the first attempt had also inserted one, because the
    // rollback undid the counter as well. No route was given to it, hence the dash.
    EXPECT_EQ(column(R"(SELECT "Notransport" || ' ' || ifnull("Route", '-') FROM "TransportsEffectués" ORDER BY 1)"),
              (QStringList{"1 08", "3 -"}));
    EXPECT_EQ(trips->value(QStringLiteral("Notransport")).toLong(), 3);

    // A savepoint rolled back inside a write that then commits undoes only its own part.
    {
        Transaction outer(conn);
        users->setValue(QStringLiteral("Prenom"), Value("Lucie"));
        users->update();
        {
            Transaction inner(conn);
            // The cursor moves to user 00001 inside the savepoint, so the inner and outer edits
            // concern different rows of the same recordset.
            users->moveFirst();
            users->setValue(QStringLiteral("Prenom"), Value("Annie"));
            users->update();
        }
        outer.commit();
    }
    // The cursor is still on user 00001, where 'Annie' was undone with the savepoint. 'Lucie',
    // saved before the savepoint began, must survive on the other row.
    EXPECT_EQ(users->value(QStringLiteral("Prenom")).toText(), QStringLiteral("Anne"));
    users->moveLast();
    EXPECT_EQ(users->value(QStringLiteral("Prenom")).toText(), QStringLiteral("Lucie"));
    EXPECT_EQ(column(R"(SELECT "Prenom" FROM "Usagers" ORDER BY "Matricule")"), (QStringList{"Anne", "Lucie"}));
}

TEST_F(WriteTest, BatchModeKeepsEditsUntilOneFlush)
{
    auto rs = tripsView(LockType::BatchOptimistic);
    rs->setValue(QStringLiteral("Route"), Value("03"));
    // In this mode leaving the row does not write the edit. It is kept pending, and counts as one
    // of the two below.
    rs->moveNext();
    rs->setValue(QStringLiteral("Embarque"), Value(2));
    rs->update();
    EXPECT_EQ(rs->pendingBatchCount(), 2);
    // The sort is on the displayed text, where '-' comes before '0', so trip 2 is listed first
    // here.
    EXPECT_EQ(column(R"(SELECT ifnull("Route", '-') FROM "TransportsEffectués" ORDER BY 1)"), (QStringList{"-", "07"}));   // nothing written yet
    rs->updateBatch();
    EXPECT_EQ(rs->pendingBatchCount(), 0);
    EXPECT_EQ(column(R"(SELECT ifnull("Route", '-') || '/' || ifnull("Embarquement", '-') FROM "TransportsEffectués" ORDER BY "Notransport")"),
              (QStringList{"03/1", "-/2"}));

    // One failing row: nothing of the batch is written, and the edits are still there.
    rs->moveFirst();
    rs->setValue(QStringLiteral("Route"), Value("04"));
    rs->moveNext();
    rs->setValue(QStringLiteral("Route"), Value("05"));
    rs->update();
    // This happens behind the recordset, which last saw NULL in trip 2. Trip 1 has no conflict of
    // its own, so finding '03' there afterwards shows that the whole flush was undone.
    exec(R"(UPDATE "TransportsEffectués" SET "Route" = '09' WHERE "Notransport" = 2)");
    EXPECT_EQ(errorOf([&] { rs->updateBatch(); }), errc::RowConflict);
    EXPECT_EQ(column(R"(SELECT "Route" FROM "TransportsEffectués" ORDER BY "Notransport")"), (QStringList{"03", "09"}));
    // Both edits stay pending after the failure, including the one for trip 1 that had no
    // conflict, so the caller can choose between another flush and cancelBatch().
    EXPECT_EQ(rs->pendingBatchCount(), 2);
    rs->cancelBatch();
    // The last move had made trip 2 current, but '03' is the route of trip 1: once the failed
    // batch is cancelled, the cursor is on the first row.
    EXPECT_EQ(rs->value(QStringLiteral("Route")).toText(), QStringLiteral("03"));
}

TEST_F(WriteTest, BatchModeInsertsEveryValueANewRowWasGivenBeforeTheFlush)
{
    auto rs = table(QStringLiteral("TransportsEffectués"), LockType::BatchOptimistic);
    rs->addNew();
    rs->setValue(QStringLiteral("Matricule"), Value("00002"));
    // In batch mode this does not insert yet. The row stays current, so the next two values go
    // into the same pending row.
    rs->update();
    rs->setValue(QStringLiteral("Route"), Value("11"));          // more values for the row not yet inserted
    rs->setValue(QStringLiteral("Embarquement"), Value(3));
    rs->update();
    // A second update() of the same new row adds to its pending insert. Counting 2 would mean an
    // extra insert or an update of a row that does not exist yet.
    EXPECT_EQ(rs->pendingBatchCount(), 1);
    rs->updateBatch();
    EXPECT_EQ(column(R"(SELECT "Matricule" || '/' || ifnull("Route", '-') || '/' || ifnull("Embarquement", '-')
                        FROM "TransportsEffectués" WHERE "Notransport" = 3)"),
              QStringList{"00002/11/3"});
}

TEST_F(WriteTest, ATableWithoutKeyUpdatesExactlyOneRow)
{
    exec(R"(CREATE TABLE "Options" ("DateDerniereMAJ" DATE, "LayoutGrid" BOOLEAN))");
    // The two rows are identical, so no comparison of their values can tell them apart. A write
    // that selected its row by its old values alone would change both.
    exec(R"(INSERT INTO "Options" VALUES ('2003-01-05', 1), ('2003-01-05', 1))");
    auto rs = table(QStringLiteral("Options"));
    rs->setValue(QStringLiteral("DateDerniereMAJ"), Value(QDate(2003, 1, 6)));
    rs->update();
    EXPECT_EQ(column(R"(SELECT "DateDerniereMAJ" FROM "Options" ORDER BY 1)"), (QStringList{"2003-01-05", "2003-01-06"}));
}

} // namespace

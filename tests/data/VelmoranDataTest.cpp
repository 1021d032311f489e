/*
 * Exercises VelmoranData, which hands out the catalogue's commands and recordsets by name, on a
 * TestDatabase made for each test or case. The first tests follow shared recordsets through
 * opening, requerying, closing and reopening, then writing and deleting through them or beside
 * them. The later ones turn a new database into one with an earlier layout by dropping or
 * replacing indexes or rows, call upgradeSchema(), and compare the result with what is expected of
 * an up-to-date file. Most of these call the upgrade again, since it must change nothing once its
 * work is done.
 */
#include "data/Catalogue.h"
#include "data/DorvikStaging.h"
#include "support/TestDatabase.h"

#include "platform/db/DbError.h"

using data::VelmoranData;
using db::Value;
using testsupport::TestDatabase;

namespace {

// Turns a thrown DbException into its number so that failures can be compared with EXPECT macros;
// 0 means that f ran through. The text is written on failure alone and otherwise keeps its old
// content. Exceptions of another type pass through and fail the test.
long errorNumber(const std::function<void()>& f, QString* text = nullptr)
{
    try {
        f();
    } catch (const db::DbException& e) {
        if (text) *text = e.error().description;
        return e.number();
    }
    return 0;
}

// Runs C1 and C2 on route R1, C9 on route R2.
void addRuns(TestDatabase& t)
{
    // The routes have different numbers of runs, two against one, so a row count is enough to tell
    // which route a query was given.
    t.exec(R"(INSERT INTO "Routes" ("NuméroRoute", "DescriptionRoute") VALUES ('R1', 'Nord'), ('R2', 'Sud'))");
    t.exec(R"(INSERT INTO "Courses" ("CodeRoute", "CodeCourse", "DescriptionCourse") VALUES ('R1', 'C1', 'a'), ('R1', 'C2', 'b'), ('R2', 'C9', 'c'))");
}

TEST(VelmoranData, EveryNameIsReachableAsSpeltAndUnknownNamesAreClearErrors)
{
    TestDatabase t;
    VelmoranData& d = t.data();
    // Counts the commands that return rows, and so doubles as the index expected of the next
    // recordset. Statements without rows take no index: if the first command returned none, the
    // second would be recordset 0.
    int returning = 0;
    for (const data::CommandDef& def : d.catalogue().commands()) {
        EXPECT_EQ(d.Commands(def.name).name(), def.name);
        EXPECT_EQ(d.isRecordset(def.name), def.returnsRows) << def.name.toStdString();
        if (def.returnsRows) {
            EXPECT_EQ(d.recordsetName(returning), def.name) << "recordsets in catalogue order";
            ++returning;
        }
    }
    // Both counts are pinned: the first is taken from the catalogue and the second from the
    // recordsets built on it. A new query that returns rows changes both.
    EXPECT_EQ(returning, 126);
    EXPECT_EQ(d.recordsetCount(), 126);
    // The three s's and the accented capital are the names as the catalogue has them. The lookup
    // makes no attempt at a near match, so the spelling with two s's fails below.
    EXPECT_NO_THROW(d.Commands(QStringLiteral("QueryCodesModiAdmisssion")));
    EXPECT_NO_THROW(d.Commands(QStringLiteral("AjoutÉtablissement")));

    QString text;
    EXPECT_EQ(errorNumber([&] { d.Commands("QueryCodesModiAdmission"); }, &text), db::errc::NoSuchItem);
    // The message has to repeat the name asked for, otherwise a misspelling would be hard to trace
    // to its caller.
    EXPECT_TRUE(text.contains("QueryCodesModiAdmission"));
    EXPECT_EQ(errorNumber([&] { d.Recordsets("MAJModiReg"); }), db::errc::NoSuchItem) << "a statement has no recordset";
    EXPECT_FALSE(t.connection().errors().isEmpty()) << "failures are listed on the connection";
}

TEST(VelmoranData, EveryWrittenQueryOpensAndAnUnwrittenOneFailsNamingItself)
{
    TestDatabase t;
    VelmoranData& d = t.data();
    data::prepareImportConnection(t.connection());   // QueryOptionsDorvik reads the staged tables
    for (const data::CommandDef& def : d.catalogue().commands()) {
        if (!def.returnsRows) continue;
        SCOPED_TRACE(def.name.toStdString());
        QString text;
        // Opened without parameters: this shows that the statement runs, not which rows it finds.
        const long n = errorNumber([&] { d.openQuery(def.name); }, &text);
        if (def.written) {
            EXPECT_EQ(n, 0) << text.toStdString();
            EXPECT_TRUE(d.Recordsets(def.name).isOpen());
        } else {
            // An unwritten query must fail when it is opened and name itself, instead of passing
            // for an empty result.
            EXPECT_NE(n, 0);
            EXPECT_TRUE(text.contains(def.name)) << text.toStdString();
        }
    }
}

TEST(VelmoranData, AnOpenQueryIsRequeriedWithItsNewParameters)
{
    TestDatabase t;
    addRuns(t);
    VelmoranData& d = t.data();
    EXPECT_EQ(d.run("QueryCoursesCombo", {Value("R1")}), 2);
    // Held as a reference across the next run, to compare addresses afterwards. Callers may keep
    // such a reference, which a new object for each run would break.
    db::Recordset& rs = d.Recordsets("QueryCoursesCombo");
    EXPECT_EQ(d.run("QueryCoursesCombo", {Value("R2")}), 1);
    EXPECT_EQ(&d.Recordsets("QueryCoursesCombo"), &rs) << "the same shared recordset, requeried";
    // With the text pasted into the SQL, the OR would match all three runs. Bound as a value, it
    // is merely a route that does not exist.
    EXPECT_EQ(d.run("QueryCoursesCombo", {Value("R1' OR '1'='1")}), 0) << "the route is a value, never text";
}

TEST(VelmoranData, ReadingRowsOfOnesOwnLeavesTheSharedRecordsetAlone)
{
    TestDatabase t;
    addRuns(t);
    VelmoranData& d = t.data();
    EXPECT_EQ(d.run("QueryCoursesCombo", {Value("R1")}), 2);
    // read() gives the caller a recordset of its own, here on R2, while the shared one stays on
    // R1.
    const auto own = d.read("QueryCoursesCombo", {Value("R2")});
    EXPECT_EQ(own->recordCount(), 1);
    EXPECT_EQ(d.Recordsets("QueryCoursesCombo").recordCount(), 2);
    // Opening again without parameters must still use R1. Had read() left its R2 behind in the
    // shared command, this would count 1.
    EXPECT_EQ(d.openQuery("QueryCoursesCombo").recordCount(), 2) << "a requery keeps the shared parameters";
    EXPECT_EQ(errorNumber([&] { d.read("MAJModiReg"); }), db::errc::NoSuchItem) << "a statement has no rows";

    // The program's own statements are run by name too, without a shared recordset.
    EXPECT_FALSE(d.isRecordset("LastTripsUpdate"));
    // Comes back with one row even though no trip has been inserted.
    EXPECT_EQ(d.read("LastTripsUpdate")->recordCount(), 1);
}

TEST(VelmoranData, ClosingTellsWhichWereOpenAndReopeningKeepsTheirParameters)
{
    TestDatabase t;
    t.exec(R"(INSERT INTO "Routes" ("NuméroRoute", "DescriptionRoute") VALUES ('R1', 'Nord'))");
    t.exec(R"(INSERT INTO "Courses" ("CodeRoute", "CodeCourse") VALUES ('R1', 'C1'))");
    VelmoranData& d = t.data();
    d.run("QueryCoursesCombo", {Value("R1")});
    d.openQuery("QueryOptions");
    // The answer holds one flag per recordset, by the same index as recordsetAt(). It has to be
    // kept before the connection closes, since afterwards all of them are closed and nothing tells
    // them apart.
    const auto wereOpen = d.closeRecordsets();
    EXPECT_FALSE(d.Recordsets("QueryOptions").isOpen());
    t.connection().close();
    t.connection().open();
    // Only those that were open are opened again, and without passing parameters: each must
    // remember its own.
    for (int i = 0; i < d.recordsetCount(); ++i)
        if (wereOpen[size_t(i)]) d.recordsetAt(i).open();
    EXPECT_TRUE(d.Recordsets("QueryOptions").isOpen());
    // One row means that R1 survived the closing; without it the query would find no run.
    EXPECT_EQ(d.Recordsets("QueryCoursesCombo").recordCount(), 1);
    EXPECT_FALSE(d.Recordsets("DataUsagers").isOpen()) << "a recordset closed before stays closed";
}

TEST(VelmoranData, CreationRecordsetWritesTheTableOfTheDefinitionItIsOpenedOn)
{
    TestDatabase t;
    VelmoranData& d = t.data();
    // The name passed here decides which table the new row goes to, so the test counts rows in
    // both reservation tables afterwards.
    db::Recordset& rs = d.openCreationRes("DataReservationOcc");
    // The values are gathered on a new row and reach the table at update(). The count below is
    // taken once the recordset is closed.
    rs.addNew();
    rs.setValue("NoReservationOcc", Value(qint64(7)));
    rs.setValue("Matricule", Value("VISIT"));
    rs.setValue("DateTransport", Value(QDate(2004, 6, 9)));
    rs.update();
    rs.close();
    EXPECT_EQ(t.scalar(R"(SELECT count(*) FROM "ReservationsUsagersOccasionnels" WHERE "NoReservationOcc" = 7)").toLong(), 1);
    // Shows that the row did not land in the table of regular reservations.
    EXPECT_EQ(t.scalar(R"(SELECT count(*) FROM "ReservationsUsagersRéguliers")").toLong(), 0);
}

TEST(VelmoranData, SeveralTripsMadeAreDeletedTogetherOrNotAtAll)
{
    TestDatabase t;
    for (int n : {1, 2, 3})
        t.exec(R"(INSERT INTO "TransportsEffectués" ("NoTransport", "Matricule", "DateTransport") VALUES (?, 'VISIT', '2004-06-09'))", {Value(n)});
    VelmoranData& d = t.data();
    // The result is the number of trips removed, and trip 2, which was not named, must remain.
    EXPECT_EQ(d.deleteTripsMade({1, 3}), 2);
    EXPECT_EQ(t.scalar(R"(SELECT group_concat("NoTransport") FROM "TransportsEffectués")").toText(), QStringLiteral("2"));

    // Makes the deletion of trip 5 fail while trip 2 could go. ABORT undoes just the statement
    // that raised it, so trips deleted one by one need a transaction around them to come back. The
    // trigger is temporary and belongs to this connection, not to the file.
    t.exec(R"(CREATE TEMP TRIGGER refuse BEFORE DELETE ON "TransportsEffectués" WHEN old."NoTransport" = 5 BEGIN SELECT RAISE(ABORT, 'refusé'); END)");
    t.exec(R"(INSERT INTO "TransportsEffectués" ("NoTransport", "Matricule", "DateTransport") VALUES (5, 'VISIT', '2004-06-09'))");
    EXPECT_NE(errorNumber([&] { d.deleteTripsMade({2, 5}); }), 0);
    // Trip 2 comes first in the list, so finding both rows shows that an earlier deletion is
    // undone too.
    EXPECT_EQ(t.scalar(R"(SELECT count(*) FROM "TransportsEffectués")").toLong(), 2) << "nothing deleted";
}

} // namespace

#include "platform/db/Clock.h"

namespace {

TEST(VelmoranData, ClosedFilesAreListedByTheProgramsToday)
{
    TestDatabase t;
    t.exec(R"(INSERT INTO "Usagers" ("Matricule", "Nom", "CodeFermeture", "DateFermeture") VALUES
              ('00001', 'Ancien', 'DEC', '2003-01-01'), ('00002', 'Récent', 'DEC', '2003-12-01'), ('00003', 'Ouvert', NULL, NULL))");
    // The program's clock is set, not the system's, so the result does not depend on the day the
    // test runs. On this day 00001 has been closed for more than a year and 00002 for about six
    // months.
    db::Clock::set(QDateTime(QDate(2004, 6, 9), QTime(9, 0)));
    EXPECT_EQ(t.data().run("QueryDossiersFermes", {Value(QDate(2004, 6, 10))}), 1) << "closed at least a year before today";
    EXPECT_EQ(t.data().Recordsets("QueryDossiersFermes").value("Matricule").toText(), QStringLiteral("00001"));
    db::Clock::set(QDateTime(QDate(2005, 1, 9), QTime(9, 0)));
    // The parameter is the same as before; only today has moved. By 2005-01-09 the closure of
    // 2003-12-01 is over a year old, so 00002 joins the list. The open file 00003 never counts.
    EXPECT_EQ(t.data().run("QueryDossiersFermes", {Value(QDate(2004, 6, 10))}), 2);
}

} // namespace

TEST(VelmoranData, AFileWithTheEarlierTripsIndexesGetsTheDateIndexesOnce)
{
    testsupport::TestDatabase db;
    // Gathers the CREATE INDEX texts in name order, so that two states of the file can be compared
    // as one string. Indexes that SQLite makes for a key have a NULL sql and are left out.
    const QString indexes = R"(SELECT group_concat("sql", char(10)) FROM (SELECT "sql" FROM "sqlite_master"
                               WHERE "type" = 'index' AND "tbl_name" = 'TransportsEffectués'
                               AND "sql" IS NOT NULL ORDER BY "name"))";
    const QString made = db.scalar(indexes).toText();
    // From here the file gets the earlier layout: the two date-led indexes go and three
    // single-column ones take their place. The upgrade has to undo both halves, as a leftover
    // index would also change the string.
    db.exec(R"(DROP INDEX "TransportsEffectués_DateMatricule")");
    db.exec(R"(DROP INDEX "TransportsEffectués_DateRoute")");
    db.exec(R"(CREATE INDEX "TransportsEffectués_Matricule" ON "TransportsEffectués" ("Matricule"))");
    db.exec(R"(CREATE INDEX "TransportsEffectués_Reservation" ON "TransportsEffectués" ("NoReservationReg"))");
    db.exec(R"(CREATE INDEX "TransportsEffectués_Date" ON "TransportsEffectués" ("DateTransport"))");
    db.data().upgradeSchema();
    EXPECT_EQ(db.scalar(indexes).toText(), made) << "the date-led indexes of a new file, and only them";
    db.data().upgradeSchema();   // nothing left to do
    EXPECT_EQ(db.scalar(indexes).toText(), made);
}

TEST(VelmoranData, AFileWithoutTheLookupIndexesGetsThemAsANewFileHasThem)
{
    testsupport::TestDatabase db;
    // Covers the indexes of all tables, so it also shows that the upgrade adds nothing beyond
    // those dropped here.
    const QString indexes = R"(SELECT group_concat("sql", char(10)) FROM (SELECT "sql" FROM "sqlite_master"
                               WHERE "type" = 'index' AND "sql" IS NOT NULL ORDER BY "name"))";
    const QString made = db.scalar(indexes).toText();
    for (const char* name : {"Demenagements_NoAdresse", "ReservationsUsagersRéguliers_AdresseDepart",
                             "ReservationsUsagersRéguliers_AdresseArrivee", "ReservationsUsagersRéguliers_AdresseTransfert",
                             "ReservationsUsagersOccasionnels_AdresseDepart", "ReservationsUsagersOccasionnels_AdresseArrivee",
                             "ReservationsUsagersOccasionnels_AdresseTransfert", "ModificationsReg_ReservationNo",
                             "ModificationsReg_Matricule", "ModificationsReg_AdresseDepart", "ModificationsReg_AdresseArrivee",
                             "ModificationsReg_AdresseTransfert", "RetraitsReg_ReservationNo"})
        db.exec(QStringLiteral("DROP INDEX \"%1\"").arg(QString::fromUtf8(name)));
    // Makes sure that the drops took effect; otherwise the comparison after the upgrade would
    // prove nothing.
    ASSERT_NE(db.scalar(indexes).toText(), made);
    db.data().upgradeSchema();
    EXPECT_EQ(db.scalar(indexes).toText(), made);
    db.data().upgradeSchema();   // nothing left to do
    EXPECT_EQ(db.scalar(indexes).toText(), made);
}

TEST(VelmoranData, AFileAnalyzedBeforeTheLookupIndexesReadsTheRegularListThroughThem)
{
    // Figures for the older indexes only would have the engine sort each leg's
    // withdrawals and changes instead of reading them in order.
    testsupport::TestDatabase db;
    // These two indexes must be missing when ANALYZE runs, so that its figures describe the other
    // indexes alone. The order of drop, fill, analyze and upgrade is what makes the case.
    db.exec(R"(DROP INDEX "RetraitsReg_ReservationNo")");
    db.exec(R"(DROP INDEX "ModificationsReg_ReservationNo")");
    db.exec(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
               INSERT INTO "RetraitsReg" ("NoReservation", "DateDebut") SELECT i, '2024-01-01' FROM n)");
    db.exec(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
               INSERT INTO "ModificationsReg" ("NoReservationReg", "DateModification") SELECT i, '2024-01-01' FROM n)");
    db.exec(QStringLiteral("ANALYZE"));
    db.data().upgradeSchema();
    QStringList plan;
    const QString sql = data::Catalogue::builtIn().command(QStringLiteral("QueryReservationReg")).text;
    // The last column of EXPLAIN QUERY PLAN holds the readable step, such as "SEARCH ... USING
    // INDEX ...".
    for (const auto& row : db.select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql).rows) plan << row.last().toString();
    const std::string shown = plan.join('\n').toStdString();
    // SQLite reports a sort that no index could supply as a "TEMP B-TREE", so its absence means
    // that the rows are read in order.
    EXPECT_FALSE(plan.join('\n').contains(QLatin1String("TEMP B-TREE"))) << shown;
    // Compares a whole step, so a change in how SQLite words its plans would fail here as well as
    // a change of index.
    EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH w USING INDEX RetraitsReg_ReservationNo (NoReservation=?)"))) << shown;
    EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH g USING INDEX ModificationsReg_ReservationNo (NoReservationReg=?)")))
        << shown;
}

// A file made with the earlier purpose types ("S" "Santé", no "M") gets the
// medical type at opening; its health motives move to it unless a motive is
// typed "M" already (motives that came with the five types keep theirs).
TEST(VelmoranData, AFileWithTheEarlierPurposeTypesGetsTheMedicalTypeOnce)
{
    struct Case {
        const char* name;
        const char* motives;
        const char* after;
    } cases[] = {
        {"made by the program", "('MED', 'Rendez-vous médical', 'S'), ('TRAV', 'Travail', 'T')", "MED M, TRAV T"},
        {"with imported motives", "('SAN', 'Santé', 'M'), ('SER', 'Service', 'S')", "SAN M, SER S"},
    };
    // The inner ORDER BY fixes the order in which the rows are joined, so the expected texts can
    // be written in order of code.
    const QString types = QString::fromUtf8("SELECT group_concat(\"Type\" || ' ' || \"Description\", ', ') FROM "
                                            "(SELECT * FROM \"TypeMotifs\" ORDER BY \"Type\")");
    const QString motives = QString::fromUtf8("SELECT group_concat(\"CodeMotif\" || ' ' || \"TypeMotif\", ', ') FROM "
                                              "(SELECT * FROM \"Motifs\" ORDER BY \"CodeMotif\")");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TestDatabase db;
        // Motives are deleted before the types they refer to, and inserted after them, so that no
        // motive is left pointing at a missing type.
        db.exec(QString::fromUtf8("DELETE FROM \"Motifs\"; DELETE FROM \"TypeMotifs\";"
                                  "INSERT INTO \"TypeMotifs\" VALUES ('T', 'Travail'), ('E', 'Études'), ('S', 'Santé'),"
                                  " ('L', 'Loisirs'), ('A', 'Autre');"
                                  "INSERT INTO \"Motifs\" (\"CodeMotif\", \"Motif\", \"TypeMotif\") VALUES ")
                + QString::fromUtf8(c.motives));
        db.data().upgradeSchema();
        // The same in both cases: M is added and the description of S changes from "Santé" to
        // "Service", whatever the motives.
        EXPECT_EQ(db.scalar(types).toText(), QString::fromUtf8("A Autre, E Études, L Loisirs, M Médical, S Service, T Travail"));
        EXPECT_EQ(db.scalar(motives).toText(), QString::fromUtf8(c.after));
        db.data().upgradeSchema();   // nothing left to do
        EXPECT_EQ(db.scalar(motives).toText(), QString::fromUtf8(c.after));
    }
}

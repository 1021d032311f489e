// The dispatch write of one row, without a window: the argument codes over the
// views that write through their own recordset, and the day dispatch rows of
// the dispatch view of one day.

#include "dispatch/RcsWriter.h"
#include "platform/db/Recordset.h"
#include "services/StoredCodes.h"
#include "support/FamilyWorld.h"

#include <gtest/gtest.h>

using namespace dispatch;
using testsupport::Rows;

namespace {

// Checks what RcsWriter::UpdateRCS does to the current row of an open view, given a mode number
// and an RcsChange of routes, runs, orders, time and codes. Each test fills the database through
// world, opens a view with its parameters, places it on a row, writes, then reads the tables back
// with separate queries. In modes 4, 7 and 9 the row behind the view changes. In mode 8, the view
// of one date, an occasional row changes itself, while a regular or modification row sends the
// change to a day row in RépartitionRéguliers. The view must stand on the wanted row before each
// write.
class RcsWriterTest : public testsupport::Test {
protected:
    // Runs A01 and A02 belong to route 01 and B01 to route 02 alone, so a move from 01 to 02 with
    // A01 kept meets a run the new route lacks.
    void SetUp() override
    {
        world.insert("Routes", {{"NuméroRoute", "02"}, {"Véhicule", "MB"}});
        for (auto [route, run] : {std::pair{"01", "A01"}, {"01", "A02"}, {"02", "B01"}})
            world.insert("Courses", {{"CodeRoute", route}, {"CodeCourse", run}});
    }
    // Parameters are set before the recordset is opened or requeried, as the query reads them at
    // that moment. Rows a test inserts after this call need another call or a requery to show.
    db::Recordset& view(const char* command, const QVariantMap& params = {})
    {
        db::Command& c = world.data().Commands(QString::fromUtf8(command));
        for (auto it = params.begin(); it != params.end(); ++it)
            c.setParameter(it.key(), db::Value::fromVariant(it.value()));
        db::Recordset& rs = world.data().Recordsets(QString::fromUtf8(command));
        // The recordset is fetched by its command name and may still be open from an earlier call,
        // so it is requeried to pick up new parameters and rows.
        if (rs.isOpen()) rs.requery();
        else rs.open();
        return rs;
    }
    // Makes a new writer for each call, so nothing of written() can be read afterwards; a test
    // that needs it keeps a writer of its own.
    bool write(db::Recordset& rs, int mode, const RcsChange& c)
    {
        RcsWriter w(world.connection());
        return w.UpdateRCS(rs, mode, c);
    }
    families::World world;
};

// Builds a change in which an empty route or run and an order of -1 mean "not given", and the
// default time leaves the stored time alone. refusAcc is not set here, which leaves the recorded
// refusal as it is.
RcsChange change(QString route, QString course, int emb, int deb, HeureRep h = {}, QString code = {})
{
    RcsChange c;
    c.strRoute = route;
    c.strCourse = course;
    c.intEmbarque = emb;
    c.intDebarque = deb;
    c.heureRep = h;
    c.codeImposs = code;
    return c;
}

struct CodeCase {
    const char* what;
    // Laid over a common base row, so a case names only the columns that matter to it.
    QVariantMap stored;   // the row's dispatch columns before
    RcsChange change;
    // Only the columns named here are compared; a column left out may change without failing the
    // case.
    QVariantMap expected;   // columns after (table names)
};

} // namespace

// One table of the codes, run over the regular, occasional and trips-made views.
TEST_F(RcsWriterTest, EveryCodeOverViewsFourSevenAndNine)
{
    const QVariant null;
    // The cases about the time alone pass -2 for both orders instead of -1: with no route, run or
    // order given, UpdateRCS writes nothing, not even the time.
    const QList<CodeCase> cases = {
        {"route Null, run kept", {{"Route", "01"}, {"Course", "A01"}}, change("-3", "", -1, -1),
         {{"Route", null}, {"Course", "A01"}}},
        {"-2 keeps 5, Null becomes 0", {{"Embarquement", 5}, {"Debarquement", null}}, change("", "", -2, -2),
         {{"Embarquement", 5}, {"Debarquement", 0}}},
        {"-10 on Null stays Null, on 3 gives 4", {{"Embarquement", null}, {"Debarquement", 3}}, change("", "", -10, -10),
         {{"Embarquement", null}, {"Debarquement", 4}}},
        {"-11: 0 stays 0, 1 becomes 0", {{"Embarquement", 0}, {"Debarquement", 1}}, change("", "", -11, -11),
         {{"Embarquement", 0}, {"Debarquement", 0}}},
        {"-3 empties the orders", {{"Embarquement", 4}, {"Debarquement", 6}}, change("", "", -3, -3),
         {{"Embarquement", null}, {"Debarquement", null}}},
        {"a set order", {{"Embarquement", 4}}, change("", "", 12, -1), {{"Embarquement", 12}}},
        {"time -2 keeps a set time", {{"HeureRepartition", "08:00:00"}, {"HeureDepart", "07:45:00"}},
         change("", "", -2, -2, HeureRep::departSiVide()), {{"HeureRepartition", "08:00:00"}}},
        {"time -2 copies the departure", {{"HeureRepartition", null}, {"HeureDepart", "07:45:00"}},
         change("", "", -2, -2, HeureRep::departSiVide()), {{"HeureRepartition", "07:45:00"}}},
        {"time -3", {{"HeureRepartition", "08:00:00"}}, change("", "", -2, -2, HeureRep::nulle()),
         {{"HeureRepartition", null}}},
        {"no time value leaves it", {{"HeureRepartition", "08:00:00"}}, change("02", "B01", -1, -1),
         {{"HeureRepartition", "08:00:00"}, {"Route", "02"}, {"Course", "B01"}}},
        {"a new route drops a run it lacks", {{"Route", "01"}, {"Course", "A01"}}, change("02", "", -1, -1),
         {{"Route", "02"}, {"Course", null}}},
        {"an empty route is stored as Null", {{"Route", ""}, {"Course", "A01"}}, change("", "", 7, -1),
         {{"Route", null}, {"Embarquement", 7}}},
    };
    struct View {
        // Passed to UpdateRCS, and must match the command beside it: 4 for regular reservations, 7
        // for occasional ones, 9 for trips made.
        int mode;
        const char* command;
        const char* table;
        const char* key;
        QVariantMap params;
    };
    const QList<View> views = {
        {4, "QueryReservationReg", "ReservationsUsagersRéguliers", "NoReservationReg", {}},
        {7, "QueryReservationOcc", "ReservationsUsagersOccasionnels", "NoReservationOcc", {}},
        {9, "QueryTranspEff", "TransportsEffectués", "NoTransport", {{"TmpDateTransport", "2002-11-25"}}},
    };
    // Each of the twelve cases runs on each of the three views, 36 writes in all, because the
    // codes must mean the same in all three tables.
    for (const View& v : views) {
        for (const CodeCase& c : cases) {
            SCOPED_TRACE(QString("view %1: %2").arg(v.mode).arg(c.what).toStdString());
            // Emptied for each case, so that the row read back at index 0 can only be the one
            // inserted below.
            world.exec(QString("DELETE FROM \"%1\"").arg(v.table));
            QVariantMap row{{"Matricule", "00001"}, {"Route", "01"}, {"Course", "A01"}, {"Embarquement", 1},
                            {"Debarquement", 2}, {"HeureRepartition", "08:00:00"}, {"HeureDepart", "07:45:00"}};
            row.insert(v.key, 1);
            // The trips view is opened for 2002-11-25, so its row must bear that date or the view
            // would have no current row.
            if (v.mode == 4) row.insert({{"JourneeDeLaSemaine", 2}, {"DateDebut", "2002-01-01"}, {"Intervalle", 1}});
            else row.insert("DateTransport", v.mode == 9 ? "2002-11-25" : "2002-12-04");
            // Inserted last because a later insert replaces equal keys: a stored Embarquement of 5
            // takes the place of the base row's 1.
            row.insert(c.stored);
            world.insert(v.table, row);
            // Opened or requeried only after the insert, otherwise the view would still show the
            // previous case's row.
            db::Recordset& rs = view(v.command, v.params);
            ASSERT_TRUE(rs.hasCurrentRow());
            EXPECT_TRUE(write(rs, v.mode, c.change));
            const Rows after = world.select(QString("SELECT * FROM \"%1\"").arg(v.table));
            for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
                EXPECT_EQ(after.at(0, it.key()), it.value()) << it.key().toStdString();
            // The view shows the write at once.
            if (c.expected.contains("Route")) { EXPECT_EQ(rs.value("Route").toVariant(), c.expected["Route"]); }
        }
    }
}

TEST_F(RcsWriterTest, NothingIsWrittenWithoutRouteRunOrOrder)
{
    world.addRegular(1, 4, "2002-01-01");
    db::Recordset& rs = view("QueryReservationReg");
    // A time and an impossibility code do not make a write by themselves: the call returns false
    // and the 08:00:00 set by addRegular stays.
    EXPECT_FALSE(write(rs, 4, change("", "", -1, -1, HeureRep::nulle(), "ABS")));
    EXPECT_EQ(world.scalar(R"(SELECT "HeureRepartition" FROM "ReservationsUsagersRéguliers")").toText(), "08:00:00");
}

TEST_F(RcsWriterTest, ImpossibilityCodeOnlyInTheOccasionalView)
{
    world.addRegular(1, 4, "2002-01-01");
    world.addOccasional(5, "2002-12-04", {{"CodeImpossibilite", "ABS"}});
    // The order 3 is what lets both writes go ahead, since a code alone is not enough. The regular
    // view accepts a change that carries a code, and -3 in the occasional view empties the stored
    // ABS.
    EXPECT_TRUE(write(view("QueryReservationReg"), 4, change("", "", 3, -1, {}, "ABS")));
    EXPECT_TRUE(write(view("QueryReservationOcc"), 7, change("", "", 3, -1, {}, "-3")));
    EXPECT_TRUE(world.scalar(R"(SELECT "CodeImpossibilite" FROM "ReservationsUsagersOccasionnels")").isNull());
}

// A route, run or impossibility code deleted from another copy after the dialog
// offered it: the write stops before the row changes, naming the field.
TEST_F(RcsWriterTest, ACodeDeletedByAnotherCopyIsNotWritten)
{
    world.addOccasional(5, "2002-12-04");
    // A second connection to the same database file, standing for another running copy of the
    // program.
    testsupport::OtherCopy other(world.path());
    world.insert("Routes", {{"NuméroRoute", "09"}, {"Véhicule", "MB"}});
    world.insert("Courses", {{"CodeRoute", "02"}, {"CodeCourse", "B09"}});
    world.insert("CodesImpossibilite", {{"Code", "REF"}, {"Description", "Refus"}});
    other.execute(R"(DELETE FROM "Routes" WHERE "NuméroRoute" = '09'; DELETE FROM "Courses" WHERE "CodeCourse" = 'B09';
                     DELETE FROM "CodesImpossibilite" WHERE "Code" = 'REF')");
    // Each change has one deleted code and is otherwise valid: B09 comes with route 02, which
    // still exists, so the field named by the exception can only be Course.
    struct Case { RcsChange change; const char* field; };
    const Case cases[] = {
        {change("09", "", 3, -1), "Route"},
        {change("02", "B09", 3, -1), "Course"},
        {change("", "", 3, -1, {}, "REF"), "CodeImpossibilite"},
    };
    const QString stored = R"(SELECT "Route", "Course", "Embarque", "CodeImpossibilite" FROM "ReservationsUsagersOccasionnels")";
    const Rows before = world.select(stored);
    for (const Case& c : cases) {
        try {
            // The failure line after this call is reached only if nothing was thrown; the catch
            // then checks which field the exception names.
            write(view("QueryReservationOcc"), 7, c.change);
            ADD_FAILURE() << "wrote a deleted code: " << c.field;
        } catch (const services::CodeSupprime& e) {
            EXPECT_EQ(e.field(), c.field);
        }
        EXPECT_EQ(world.select(stored).rows, before.rows) << c.field;
    }
}

// The dispatch view of one day: the reservation stays, the day row takes the change.
TEST_F(RcsWriterTest, DayRowsAddedUpdatedAndKeptPerDate)
{
    world.addRegular(1, 4, "2002-01-01", {{"Embarquement", QVariant()}});   // Wednesdays
    db::Recordset& rs = view("QueryReservationDate", {{"TmpDateTransport", "2002-12-04"}});
    // The day view mixes several kinds of row, told apart by TypeUsager, and the write acts on the
    // current one, so the search starts from the first row and must succeed.
    ASSERT_TRUE(rs.find("TypeUsager = 'Rég.'", 0, true, rs.bookmarkAt(0)));
    // No day row exists yet for this date, so one is added: route and run come from the change,
    // while the landing order 2 and the time 08:00:00 are copied from the view.
    EXPECT_TRUE(write(rs, 8, change("02", "B01", -1, -1)));
    Rows day = world.select(R"(SELECT * FROM "RépartitionRéguliers")");
    ASSERT_EQ(day.count(), 1);
    EXPECT_EQ(day.at(0, "NoReservationReg"), 1);
    EXPECT_EQ(day.at(0, "DateTransport"), "2002-12-04");
    EXPECT_EQ(day.at(0, "Route"), "02");
    EXPECT_EQ(day.at(0, "Course"), "B01");
    EXPECT_EQ(day.at(0, "Embarquement"), QVariant());   // a Null of the view is not copied
    EXPECT_EQ(day.at(0, "Debarquement"), 2);
    EXPECT_EQ(day.at(0, "HeureRepartition"), "08:00:00");
    EXPECT_EQ(day.at(0, "CodeImpossibilite"), QVariant());
    EXPECT_EQ(world.scalar(R"(SELECT "Route" FROM "ReservationsUsagersRéguliers")").toText(), "01");

    // Again on that date: the same day row; -2 works on the day row's value.
    rs.requery();
    ASSERT_TRUE(rs.find("TypeUsager = 'Rég.'", 0, true, rs.bookmarkAt(0)));
    // The day row holds Null and 2 at this point: -2 turns the Null into 0, and -10 adds one to 2,
    // giving 3.
    EXPECT_TRUE(write(rs, 8, change("", "", -2, -10)));
    day = world.select(R"(SELECT * FROM "RépartitionRéguliers")");
    ASSERT_EQ(day.count(), 1);
    EXPECT_EQ(day.at(0, "Embarquement"), 0);
    EXPECT_EQ(day.at(0, "Debarquement"), 3);

    // Another date: a day row of its own.
    db::Recordset& next = view("QueryReservationDate", {{"TmpDateTransport", "2002-12-11"}});
    ASSERT_TRUE(next.find("TypeUsager = 'Rég.'", 0, true, next.bookmarkAt(0)));
    EXPECT_TRUE(write(next, 8, change("", "", 9, -1)));
    // In date order, 0 is the row of 4 December, untouched by the second date's write, and 9 the
    // new row of 11 December.
    EXPECT_EQ(world.select(R"(SELECT * FROM "RépartitionRéguliers" ORDER BY "DateTransport")").column("Embarquement"),
              (QVariantList{0, 9}));
}

TEST_F(RcsWriterTest, ModificationRowsShareTheRegularReservationsDayRow)
{
    world.addRegular(7, 4, "2002-01-01");
    world.addChange(7, "MT", "2002-12-04");
    db::Recordset& rs = view("QueryReservationDate", {{"TmpDateTransport", "2002-12-04"}});
    // Reg-M marks the row that comes from the modification, not from the reservation. Its day row
    // is still filed under reservation 7, and the modification's own route stays 01.
    ASSERT_TRUE(rs.find("TypeUsager = 'Reg-M'", 0, true, rs.bookmarkAt(0)));
    EXPECT_TRUE(write(rs, 8, change("02", "B01", 4, 5)));
    const Rows day = world.select(R"(SELECT "NoReservationReg", "Route" FROM "RépartitionRéguliers")");
    ASSERT_EQ(day.count(), 1);
    EXPECT_EQ(day.at(0, "NoReservationReg"), 7);
    EXPECT_EQ(world.scalar(R"(SELECT "Route" FROM "ModificationsReg")").toText(), "01");
}

TEST_F(RcsWriterTest, OccasionalRowsOfTheDayAreWrittenThemselvesAndTheRefusalOnlyWhenGiven)
{
    world.addOccasional(5, "2002-12-04", {{"RefusAcc", 1}});
    db::Recordset& rs = view("QueryReservationDate", {{"TmpDateTransport", "2002-12-04"}});
    ASSERT_TRUE(rs.find("TypeUsager = 'Occ'", 0, true, rs.bookmarkAt(0)));
    // Kept for both writes because written() is asked on the same object after UpdateRCS; it tells
    // which kind of table the write touched.
    RcsWriter w(world.connection());
    // A drop or a key step: the recorded escort refusal stays.
    EXPECT_TRUE(w.UpdateRCS(rs, 8, change("02", "B01", -2, -2)));
    EXPECT_TRUE(w.written().occasional);
    EXPECT_FALSE(w.written().dayRows);
    EXPECT_TRUE(world.scalar(R"(SELECT "RefusAcc" FROM "ReservationsUsagersOccasionnels")").toBool());
    // The dialog's own box writes it, with a code.
    RcsChange fromDialog = change("-3", "-3", -3, -3, HeureRep::nulle(), "ABS");
    // False is a value given, unlike the unset state left by change(), so the stored refusal goes
    // from 1 to 0.
    fromDialog.refusAcc = false;
    EXPECT_TRUE(w.UpdateRCS(rs, 8, fromDialog));
    const Rows occ = world.select(R"(SELECT * FROM "ReservationsUsagersOccasionnels")");
    EXPECT_EQ(occ.at(0, "RefusAcc"), 0);
    EXPECT_EQ(occ.at(0, "CodeImpossibilite"), "ABS");
    EXPECT_EQ(occ.at(0, "Route"), QVariant());
    EXPECT_EQ(world.scalar(R"(SELECT COUNT(*) FROM "RépartitionRéguliers")").toLong(), 0);
}

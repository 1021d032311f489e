// The trips-made update run day by day, on small fixtures.
#include "trips/MiseAJourTransports.h"

#include "support/FamilyWorld.h"
#include "data/VelmoranData.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Clock.h"

#include <QMap>
#include <gtest/gtest.h>
#include <stdexcept>

using families::World;
using trips::MiseAJourTransports;

namespace {

// Expects yyyy-MM-dd; any other form gives an invalid QDate, not an error.
QDate day(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), "yyyy-MM-dd"); }

// Sets both dates on the Options row. Leaving generation out writes Null, and so does passing an
// empty QVariant as last, which stands for a database never updated.
void setLastUpdate(World& w, const QVariant& last, const QVariant& generation = QVariant())
{
    w.exec("UPDATE \"Options\" SET \"DateDerniereMAJ\" = ?, \"DateDerniereGeneration\" = ?",
           {db::Value::fromVariant(last), db::Value::fromVariant(generation)});
}

QVariant option(World& w, const char* column)
{
    // The column is put into the text because SQL parameters can bind values but not names.
    // Options must hold a row, since row 0 is read.
    return w.select(QString("SELECT \"%1\" FROM \"Options\"").arg(column)).at(0, column);
}

// One entry for each trip, in the order the trips were made and not by date, so a day done twice
// or out of turn shows in the list.
QVariantList tripDays(World& w)
{
    return w.select("SELECT \"DateTransport\" FROM \"TransportsEffectués\" ORDER BY \"Notransport\"")
        .column("DateTransport");
}

// From the 6th to the 9th the run does the 7th, 8th and 9th. The 7th has no leg, the 8th the
// occasional one and Monday the 9th the regular one, so three days give two trips.
TEST(TripsUpdate, EachDayAfterTheLastUpdateWithItsCancellationRow)
{
    World w;
    setLastUpdate(w, "2002-12-06", "2002-12-07");
    w.addRegular(1, 2, "2002-12-02");                 // Mondays
    w.addOccasional(5, "2002-12-08");                 // the Sunday
    // A row that is there before the run, with a count other than 0, to show that the day neither
    // adds a second one nor resets it.
    w.insert("StatAnnulations", {{"DateAnnulation", "2002-12-08"}, {"NombreAnnulations", 7}});

    QList<trips::Progress> seen;
    MiseAJourTransports maj(w.data());
    const auto summary = maj.execute(day("2002-12-09"), [&](const trips::Progress& p) { seen << p; });

    EXPECT_EQ(summary.days, 3);
    EXPECT_EQ(tripDays(w), (QVariantList{"2002-12-08", "2002-12-09"}));
    const auto stats = w.select("SELECT * FROM \"StatAnnulations\" ORDER BY \"DateAnnulation\"");
    EXPECT_EQ(stats.column("DateAnnulation"), (QVariantList{"2002-12-07", "2002-12-08", "2002-12-09"}))
        << "a day without legs still gets its row; a day with one gets no second";
    EXPECT_EQ(stats.column("NombreAnnulations"), (QVariantList{0, 7, 0}));
    EXPECT_EQ(option(w, "DateDerniereMAJ"), "2002-12-09");
    // The dispatch date was behind, on the 7th, and is moved to the day after the last one
    // updated. The next test shows that a later date is not pulled back.
    EXPECT_EQ(option(w, "DateDerniereGeneration"), "2002-12-10");
    // One report for each of the three days, then one for the purges, which carries an invalid
    // date.
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0].day, day("2002-12-07"));
    EXPECT_EQ(seen[0].done, 1);
    EXPECT_EQ(seen[2].total, 3);
    EXPECT_FALSE(seen[3].day.isValid()) << "the purges are reported last";
    EXPECT_EQ(w.select("SELECT * FROM \"ReservationsUsagersOccasionnels\"").count(), 0) << "past occasional legs purged";
}

// What the update to the 9th applies and purges: a permanent withdrawal and a
// permanent change in force that day, a cancellation of that day, a move.
void addWhatTheNinthApplies(World& w)
{
    // Reservations 1 and 2 both run on Mondays, and the 9th is one. The first is withdrawn for
    // good from that day; the second is changed for good, with a new interval of 2.
    w.addRegular(1, 2, "2002-12-02");
    w.addWithdrawal(1, "RP", "2002-12-09");
    w.addRegular(2, 2, "2002-12-02");
    w.addChange(2, "MP", "2002-12-09", {{"DateDebut", "2002-12-09"}, {"JourneeDeLaSemaine", 2}, {"Intervalle", 2}});
    w.addRegular(3, 3, "2002-12-02");
    // Reservation 3 runs on Tuesdays, so it makes no trip on the 9th anyway. Its cancellation
    // dated that day must still be counted.
    w.addWithdrawal(3, "A", "2002-12-09");
    w.insert("Demenagements", {{"Matricule", "00001"}, {"NoAdresse", 99}, {"NoRue", "7"}, {"Rue", "Rue Neuve"},
                               {"DateEntreeVigueur", "2002-12-09"}});
}

TEST(TripsUpdate, FoldsAndPurgesWhatTheLastDayMadeObsolete)
{
    World w;
    // The last update is the 8th, so the run does the 9th alone.
    setLastUpdate(w, "2002-12-08", "2002-12-20");
    addWhatTheNinthApplies(w);

    const auto summary = MiseAJourTransports(w.data()).execute(day("2002-12-09"));
    EXPECT_EQ(summary.moves, 1);

    const auto trips = w.select("SELECT * FROM \"TransportsEffectués\"");
    ASSERT_EQ(trips.count(), 1) << "the withdrawn leg makes no trip, the changed one does";
    // The trip takes run B01 from the change, while the reservation itself keeps A01 below:
    // folding the change in carries over the interval but not the run.
    EXPECT_EQ(trips.at(0, "Course"), "B01");
    // The move gives only NoRue and Rue; the separators of the other parts stay in the text.
    EXPECT_EQ(trips.at(0, "AdresseDepart"), "7 Rue Neuve , ") << "the move in force on the day";

    const auto regs = w.select("SELECT * FROM \"ReservationsUsagersRéguliers\" ORDER BY 1");
    // Only the reservation withdrawn for good is deleted. The one with a single cancellation
    // remains.
    EXPECT_EQ(regs.column("NoReservationReg"), (QVariantList{2, 3}));
    EXPECT_EQ(regs.at(0, "Intervalle"), 2) << "the permanent change is folded in";
    EXPECT_EQ(regs.at(0, "Course"), "A01") << "and the reservation keeps its run";
    EXPECT_EQ(w.select("SELECT * FROM \"ModificationsReg\"").count(), 0);
    EXPECT_EQ(w.select("SELECT * FROM \"RetraitsReg\"").count(), 0) << "the RP and the counted A are gone";
    EXPECT_EQ(w.select("SELECT \"Annulations\" FROM \"Usagers\" WHERE \"Matricule\" = '00001'").at(0, "Annulations"), 1)
        << "a cancellation counts on its date";
    EXPECT_EQ(w.select("SELECT * FROM \"Demenagements\"").count(), 0);
    EXPECT_EQ(option(w, "DateDerniereGeneration"), "2002-12-20") << "a later dispatch date stays";
}

TEST(TripsUpdate, ClosedFilesLoseTheirRegularReservationsOnEveryUpdate)
{
    World w;
    setLastUpdate(w, "2002-12-08");
    // The end date is years ahead, so an expired reservation cannot be the reason for the
    // deletion.
    w.addRegular(1, 3, "2002-12-02", {{"DateFin", "2009-01-01"}});
    // The file was closed on the 1st, before the last update on the 8th, so the purge cannot be
    // limited to files closed on the days being done.
    w.setUser({{"EtatDossier", "F"}, {"DateFermeture", "2002-12-01"}});
    MiseAJourTransports(w.data()).execute(day("2002-12-09"));
    EXPECT_EQ(w.select("SELECT * FROM \"ReservationsUsagersRéguliers\"").count(), 0);
}

TEST(TripsUpdate, AFailureOnTheThirdDayKeepsTheFirstTwoAndNothingOfTheThird)
{
    World w;
    setLastUpdate(w, "2002-12-08");
    // One leg for each day from Monday the 9th to Friday the 13th, so each day of the run should
    // make exactly one trip.
    for (int weekday = 2; weekday <= 6; ++weekday) w.addRegular(weekday, weekday, "2002-12-02");
    // Dated on the day that fails. The user's count must stay 0 after the failure and reach 1, not
    // 2, once the day is done again.
    w.insert("AnnulationsOcc", {{"DateAnnulation", "2002-12-11"}, {"Matricule", "00001"}});
    // Makes the insert of the 11th fail inside SQLite. What the day had written before that has to
    // be undone by the update itself.
    w.exec("CREATE TRIGGER panne BEFORE INSERT ON \"TransportsEffectués\" "
           "WHEN NEW.\"DateTransport\" = '2002-12-11' BEGIN SELECT RAISE(ABORT, 'disque plein'); END");

    MiseAJourTransports maj(w.data());
    int progressed = 0;
    try {
        maj.execute(day("2002-12-13"), [&](const trips::Progress&) { ++progressed; });
        FAIL() << "the failure must reach the caller";
    } catch (const db::DbException& e) {
        EXPECT_EQ(e.number(), -2147467259);
        EXPECT_TRUE(e.error().description.contains("disque plein"));
        EXPECT_FALSE(w.connection().errors().isEmpty()) << "the error routine finds it on the connection";
    }
    // The callback ran for the 9th and the 10th only: a day that fails is not reported.
    EXPECT_EQ(progressed, 2);
    EXPECT_EQ(tripDays(w), (QVariantList{"2002-12-09", "2002-12-10"}));
    EXPECT_EQ(option(w, "DateDerniereMAJ"), "2002-12-10");
    EXPECT_EQ(w.select("SELECT * FROM \"StatAnnulations\"").count(), 2);
    EXPECT_EQ(w.select("SELECT \"Annulations\" FROM \"Usagers\" WHERE \"Matricule\" = '00001'").at(0, "Annulations"), 0);
    EXPECT_EQ(w.select("SELECT * FROM \"AnnulationsOcc\"").count(), 1) << "no purge ran";

    // Once the fault is gone the update picks up at the failed day.
    w.exec("DROP TRIGGER panne");
    // The last update stands at the 10th, so the second run starts at the 11th and does three
    // days, for five trips in all.
    EXPECT_EQ(maj.execute(day("2002-12-13")).days, 3);
    EXPECT_EQ(tripDays(w).size(), 5);
    EXPECT_EQ(w.select("SELECT \"Annulations\" FROM \"Usagers\" WHERE \"Matricule\" = '00001'").at(0, "Annulations"), 1);
}

TEST(TripsUpdate, TwoUpdatesAtOnceNeverDoubleADay)
{
    World w;
    setLastUpdate(w, "2002-12-08");
    w.addRegular(1, 2, "2002-12-02");                 // Mondays
    w.addRegular(2, 3, "2002-12-02");                 // Tuesdays
    // A cancellation on the 10th, the day both copies want to do: counted by each of them it would
    // give 2.
    w.insert("AnnulationsOcc", {{"DateAnnulation", "2002-12-10"}, {"Matricule", "00001"}});

    // Another copy of the program on the same file, with its own connection.
    data::VelmoranData other;
    // The path has to be set before the connection is opened.
    other.VelmoranJet4().setDataSource(w.path());
    other.VelmoranJet4().open();

    // This update planned the 9th and the 10th; once its 9th is committed the
    // other copy does the 10th, with its moves and purges.
    QList<QDate> theirDays;
    // The other update runs inside this one's progress callback, which puts it exactly between the
    // two days. It can write to the same file because the 9th is already committed when the
    // callback is called.
    const auto summary = MiseAJourTransports(w.data()).execute(day("2002-12-10"), [&](const trips::Progress& p) {
        // Only the report of the 9th starts the other copy; later reports, such as the final one
        // with its invalid date, must not start it again.
        if (p.day != day("2002-12-09")) return;
        MiseAJourTransports(other).execute(day("2002-12-10"), [&](const trips::Progress& q) { theirDays << q.day; });
    });

    EXPECT_EQ(theirDays, (QList<QDate>{day("2002-12-10"), QDate()}));
    // Two days were planned and one was done, so a day is compared with the stored last update
    // again when its turn comes, not only when the run is planned.
    EXPECT_EQ(summary.days, 1) << "the 10th was found done";
    EXPECT_EQ(tripDays(w), (QVariantList{"2002-12-09", "2002-12-10"}));
    EXPECT_EQ(w.select("SELECT \"Annulations\" FROM \"Usagers\" WHERE \"Matricule\" = '00001'").at(0, "Annulations"), 1);
    EXPECT_EQ(w.select("SELECT * FROM \"StatAnnulations\"").count(), 2);
    EXPECT_EQ(option(w, "DateDerniereMAJ"), "2002-12-10");
    EXPECT_EQ(w.select("SELECT * FROM \"AnnulationsOcc\"").count(), 0);
}

// Every row of every table of the file, in a stable order.
QMap<QString, QStringList> everyRow(World& w, const QString& schema)
{
    QMap<QString, QStringList> tables;
    // The schema picks the file: main for the open database, or the name under which another one
    // was attached.
    const auto names = w.select(QString("SELECT name FROM %1.sqlite_master WHERE type = 'table'").arg(schema));
    for (const QVariant& name : names.column("name")) {
        QStringList rows;
        for (const QVariantList& row : w.select(QString("SELECT * FROM %1.\"%2\"").arg(schema, name.toString())).rows) {
            QStringList values;
            // Null gets a mark of its own, otherwise it would read the same as an empty text and a
            // difference between the two would be missed.
            for (const QVariant& v : row) values << (v.isNull() ? QStringLiteral("<Null>") : v.toString());
            rows << values.join(u'|');
        }
        // Sorting makes the comparison independent of the order in which each file happens to
        // store its rows.
        rows.sort();
        tables.insert(name.toString(), rows);
    }
    return tables;
}

// The last day commits with the moves and purges that follow it: a failure (or a
// crash) among them leaves that day to do again, and doing it gives the rows of
// one run.
TEST(TripsUpdate, AFailureBetweenTheLastDayAndItsPurgesIsRedoneToTheRowsOfOneRun)
{
    World w;
    // The clock is set past the 9th so that check, called further down, does not refuse the day as
    // a future one.
    db::Clock::set(QDateTime(day("2002-12-20"), QTime(9, 0)));
    setLastUpdate(w, "2002-12-06", "2002-12-07");
    addWhatTheNinthApplies(w);
    w.addOccasional(5, "2002-12-08");
    // The trigger below fires for a deleted row, so the purge needs a cancellation to delete, or
    // nothing would fail.
    w.insert("AnnulationsOcc", {{"DateAnnulation", "2002-12-08"}, {"Matricule", "00001"}});
    const QString once = w.folder() + "/once.mdb";
    // Copies the database as it is before any update and before the trigger exists. The copy then
    // gets one undisturbed run and serves as the result to match.
    w.exec("VACUUM INTO ?", {db::Value(once)});
    {
        data::VelmoranData copy;
        copy.VelmoranJet4().setDataSource(once);
        copy.VelmoranJet4().open();
        MiseAJourTransports(copy).execute(day("2002-12-09"));
    }

    // The purge of the cancellations fails, after the moves and the withdrawals are applied.
    w.exec("CREATE TRIGGER panne BEFORE DELETE ON \"AnnulationsOcc\" BEGIN SELECT RAISE(ABORT, 'panne'); END");
    MiseAJourTransports maj(w.data());
    EXPECT_THROW(maj.execute(day("2002-12-09")), db::DbException);
    // The 8th was committed on its own and stays. The 9th was rolled back together with its moves
    // and purges, so the last update did not reach it.
    EXPECT_EQ(option(w, "DateDerniereMAJ"), "2002-12-08") << "the last day went with its purges";
    EXPECT_EQ(tripDays(w), (QVariantList{"2002-12-08"}));
    w.exec("DROP TRIGGER panne");

    // Run again as the window runs it: the day is not refused.
    EXPECT_EQ(maj.check(day("2002-12-09")), MiseAJourTransports::Refusal::None);
    if (maj.check(day("2002-12-09")) == MiseAJourTransports::Refusal::None) {
        // The move is applied again and counted once more, since its first application was undone
        // with the day.
        EXPECT_EQ(maj.execute(day("2002-12-09")).moves, 1);
    }
    w.exec("ATTACH ? AS once", {db::Value(once)});
    const auto got = everyRow(w, "main");
    const auto want = everyRow(w, "once");
    w.exec("DETACH once");
    // The table names are compared first; the loop after it goes through the expected tables only
    // and would not see an extra one.
    EXPECT_EQ(got.keys(), want.keys());
    for (const QString& table : want.keys())
        EXPECT_EQ(got.value(table).join('\n').toStdString(), want.value(table).join('\n').toStdString()) << table.toStdString();
}

// A full disk is said in French, with the folder where room is needed; the
// failure stays the engine's, in the connection's errors, for the details.
TEST(TripsUpdate, AFullDiskIsNamedWithTheFolderOfTheDatabase)
{
    World w;
    setLastUpdate(w, "2002-12-08");
    // Enough legs on one day for its trips to need new pages in the file.
    for (int no = 1; no <= 300; ++no) w.addOccasional(no, "2002-12-09");
    // VACUUM gives back the unused pages, so the count read next has no free ones that the trips
    // could fill. With that count as the limit, the first page the file has to grow by fails as on
    // a full disk.
    w.exec("VACUUM");
    const qint64 pages = w.scalar("PRAGMA page_count").toVariant().toLongLong();
    w.exec(QString("PRAGMA max_page_count = %1").arg(pages));
    std::exception_ptr failure;
    try {
        MiseAJourTransports(w.data()).execute(day("2002-12-09"));
    } catch (const db::DbException&) {
        // Kept as a pointer because failureDescription is called after the handler has ended, and
        // current_exception gives the failure only inside it.
        failure = std::current_exception();
    }
    ASSERT_TRUE(failure) << "the day needs more pages than the file may take";
    EXPECT_EQ(option(w, "DateDerniereMAJ"), "2002-12-08");
    // The function receives the path of the database but names its folder, and writes the day as
    // 09-12-2002.
    const QString said = trips::failureDescription(day("2002-12-09"), w.path(), failure);
    EXPECT_TRUE(said.startsWith("La mise à jour du 09-12-2002 a échoué et ce jour est annulé")) << said.toStdString();
    EXPECT_TRUE(said.contains("Le disque est plein : il n'y a plus de place dans le dossier « " + w.folder() + " »"))
        << said.toStdString();

    // A failure of another type, with no valid day either, must not be taken for a full disk.
    const auto other = std::make_exception_ptr(std::runtime_error("autre"));
    EXPECT_FALSE(trips::failureDescription(QDate(), w.path(), other).contains("disque")) << "only a full disk says so";
}

TEST(TripsUpdate, RefusalsOfTheChosenDay)
{
    World w;
    // Today is the 10th: the 11th is refused as future, the 8th as done since it equals the last
    // update, and today itself is accepted.
    db::Clock::set(QDateTime(day("2002-12-10"), QTime(9, 0)));
    setLastUpdate(w, "2002-12-08");
    MiseAJourTransports maj(w.data());
    EXPECT_EQ(maj.check(day("2002-12-11")), MiseAJourTransports::Refusal::FutureDate);
    EXPECT_EQ(maj.check(day("2002-12-08")), MiseAJourTransports::Refusal::AlreadyDone);
    EXPECT_EQ(maj.check(day("2002-12-10")), MiseAJourTransports::Refusal::None);
    EXPECT_EQ(maj.dateDerniereMAJ(), day("2002-12-08"));

    // With Null as the last update there is no day to start from, so the run does not go back in
    // time; it does the 9th and nothing before it.
    setLastUpdate(w, QVariant());
    EXPECT_EQ(maj.check(day("2002-12-10")), MiseAJourTransports::Refusal::None);
    EXPECT_EQ(maj.execute(day("2002-12-09")).days, 1) << "without a last update, the chosen day alone";

    // An absent row is not the same as a Null date in it: check refuses, and execute called all
    // the same throws.
    w.exec("DELETE FROM \"Options\"");
    EXPECT_EQ(maj.check(day("2002-12-10")), MiseAJourTransports::Refusal::NoOptions);
    EXPECT_THROW(maj.execute(day("2002-12-10")), db::DbException);
    EXPECT_EQ(tripDays(w).size(), 0);
}

} // namespace

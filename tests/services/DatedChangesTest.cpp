// The admission changes and address moves taking effect on a date: the count
// message, and each write all or nothing.
#include "support/TestDatabase.h"

#include "services/DatedChanges.h"
#include "services/FenErreur.h"

#include <QLabel>
#include <QPushButton>

using testsupport::prompts;

namespace {

// Gives each test one user, '00001', whose home is held in three places: the user file, address
// row 1 and a regular reservation leaving from address 1. A move has to keep all three in step, so
// the tests read each of them back.
class DatedChanges : public testsupport::Test {
protected:
    void SetUp() override
    {
        db.exec(R"(INSERT INTO "Municipalités" ("CodeMunicipal", "Municipalité") VALUES ('MTL', 'Montréal'), ('LAV', 'Laval'))");
        db.exec(R"(INSERT INTO "Adresses" ("NoAdresse", "TypeAdresse", "NoRue", "Rue", "Municipalite")
                   VALUES (1, 'D', '12', 'Rue des Pins', 'MTL'), (2, 'P', '500', 'Boul. Nord', 'LAV'))");
        db.exec(R"(INSERT INTO "Usagers" ("Matricule", "Nom", "Prenom", "EtatDossier", "TypeAdmission",
                   "DateEntreeEnVigueur", "NoRue", "Rue", "Municipalite")
                   VALUES ('00001', 'Tremblay', 'Marie', 'A', 'AA', '2002-01-01', '12', 'Rue des Pins', 'MTL'))");
        db.exec(R"(INSERT INTO "AdressesUsagers" ("Matricule", "NoAdresse", "RangAdresse") VALUES ('00001', 1, 0))");
        // The reservation starts with a route and a run, so a Route found null later can only have
        // been cleared by the move.
        db.exec(R"(INSERT INTO "ReservationsUsagersRéguliers" ("NoReservationReg", "Matricule", "JourneeDeLaSemaine",
                   "NoAdresseDepart", "NoAdresseArrivee", "Route", "Course") VALUES (1, '00001', 2, 1, 2, '01', 'A01'))");
    }
    // Queues a move that rewrites address 1 in place. The date is bound as ISO text, which sorts
    // in date order.
    void addMove(const QString& date)
    {
        db.exec(R"(INSERT INTO "Demenagements" ("Matricule", "NoAdresse", "NoRue", "Rue", "Municipalite",
                   "DateEntreeVigueur") VALUES ('00001', 1, '7', 'Rue Neuve', 'LAV', ?))", {db::Value(date)});
    }
    // The column is spliced into the SQL because an identifier cannot be bound, so pass only fixed
    // column names.
    QString user(const QString& column)
    {
        return db.scalar(QString("SELECT \"%1\" FROM \"Usagers\" WHERE \"Matricule\" = '00001'").arg(column)).toText();
    }
    testsupport::TestDatabase db;
};

// Prepares the answer to one error dialog, so call it once for each dialog expected. The lambda
// copies its captures because it runs after this function has returned.
void answerError(const QString& title, bool retry)
{
    prompts().dialog("FenErreur", [=](QDialog& d) {
        auto& f = static_cast<services::FenErreur&>(d);
        EXPECT_EQ(f.txtNomErreur->text(), title);
        (retry ? f.btnRetry : f.btnOK)->click();
    });
}

} // namespace

TEST_F(DatedChanges, NothingInForceShowsNoMessage)
{
    // Both changes are dated one day after the day of the run, 31 against 30 December, which
    // checks the near edge of "not yet due".
    db.exec(R"(INSERT INTO "ModificationsAdmissions" ("Matricule", "DateEntreeEnVigueur", "TypeDécision", "TypeAdmission")
               VALUES ('00001', '2002-12-31', 'A', 'AD'))");
    addMove("2002-12-31");
    services::AppliqueModiAdmissions(QDate(2002, 12, 30));
    services::AppliqueDemenagements(QDate(2002, 12, 30));
    EXPECT_TRUE(prompts().asked().isEmpty());
    EXPECT_EQ(db.scalar(R"(SELECT COUNT(*) FROM "Demenagements")").toLong(), 1) << "a move in the future stays";
}

TEST_F(DatedChanges, AnAdmissionChangeDueTodayIsCountedOnceApplied)
{
    db.exec(R"(INSERT INTO "ModificationsAdmissions" ("Matricule", "DateEntreeEnVigueur", "TypeDécision", "TypeAdmission")
               VALUES ('00001', '2002-12-09', 'A', 'AS'))");
    prompts().answer(ui::Answer::Ok,
                     "1 modification(s) d'admissions sont entrées en vigueur aujourd'hui.  "
                     "Les dossiers des usagers furent modifiés en conséquence.");
    services::AppliqueModiAdmissions(QDate(2002, 12, 9));
    EXPECT_EQ(user("TypeAdmission"), "AS");
    EXPECT_EQ(prompts().asked().value(0).title, "Velmoran");
    // The same date is run again with no second answer prepared: a change already applied must not
    // be counted twice.
    services::AppliqueModiAdmissions(QDate(2002, 12, 9));   // not again: no message
}

TEST_F(DatedChanges, AMoveWritesFileAddressAndDispatchThenIsGone)
{
    // The move is dated eight days before the run, so overdue moves must be taken too, not only
    // those of the day itself.
    addMove("2002-12-01");
    prompts().answer(ui::Answer::Ok,
                     "1 changement(s) d'adresses sont entrées en vigueur aujourd'hui.  "
                     "La répartition des réservations utilisant cette adresse est à réviser.");
    services::AppliqueDemenagements(QDate(2002, 12, 9));
    EXPECT_EQ(user("Rue"), "Rue Neuve");
    // The row keeps its number 1, so the reservation that refers to it now leaves from the new
    // address.
    EXPECT_EQ(db.scalar(R"(SELECT "Rue" FROM "Adresses" WHERE "NoAdresse" = 1)").toText(), "Rue Neuve");
    EXPECT_TRUE(db.scalar(R"(SELECT "Route" FROM "ReservationsUsagersRéguliers")").isNull());
    // The applied move is deleted, otherwise the next run would clear the dispatch again.
    EXPECT_EQ(db.scalar(R"(SELECT COUNT(*) FROM "Demenagements")").toLong(), 0);
}

// In SQLite, RAISE(ABORT) undoes only the statement that fired the trigger. Writes made earlier in
// the same transaction stay until it is rolled back, so the unchanged values below depend on a
// rollback of the whole move.
TEST_F(DatedChanges, AMoveThatFailsHalfWayWritesNothingAndRetryRunsItWhole)
{
    addMove("2002-12-01");
    // The home address refuses the change: the user file and the dispatch must stay as they were.
    db.exec(R"(CREATE TEMP TRIGGER refus BEFORE UPDATE ON "Adresses" BEGIN SELECT RAISE(ABORT, 'refusé'); END)");
    const QString title = "Erreur lors de la mise à jour de la base de données.";
    // The answers are used in order. The trigger stays in place, so the retry fails too and opens
    // the second dialog.
    answerError(title, true);    // Réessayer: the whole write again, still refused
    answerError(title, false);   // Continuer: nothing written, no count message
    services::AppliqueDemenagements(QDate(2002, 12, 9));
    EXPECT_EQ(user("Rue"), "Rue des Pins");
    EXPECT_EQ(db.scalar(R"(SELECT "Route" FROM "ReservationsUsagersRéguliers")").toText(), "01");
    // The move is still waiting, so a later run can apply it.
    EXPECT_EQ(db.scalar(R"(SELECT COUNT(*) FROM "Demenagements")").toLong(), 1);
    // Both failed attempts must have closed their transaction, or later writes would be left
    // inside it.
    EXPECT_EQ(db.connection().transactionDepth(), 0);
}

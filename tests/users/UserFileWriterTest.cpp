/*
 * Saves user files through UserFileWriter::write and reads the tables back with SQL, so the checks
 * rest on stored rows and not on the writer's own state. A test takes the complete file built by
 * nouveau, changes the few fields it is about and saves it. A new file touches Usagers, Adresses,
 * AdressesUsagers and ModificationsAdmissions, and then the user's NoModiActive; these writes
 * stand or fall together. Refusals come back as a Resultat, while a failed write or a deleted code
 * comes back as an exception. Several checks count whole tables, so they need the address and
 * admission tables empty at the start.
 */
#include "UserFileFixture.h"

#include "platform/db/Connection.h"
#include "services/StoredCodes.h"
#include "users/UserFileWriter.h"

#include <thread>

using namespace userstest;
using users::DossierUsager;
using Resultat = users::UserFileWriter::Resultat;
using db::Value;

namespace {

// A file complete enough to be created. AdmissionModeModification is left at its default, which
// makes the save a creation; a test of a change sets it to true first.
DossierUsager nouveau(const QString& matricule)
{
    DossierUsager d;
    d.Matricule = matricule;
    d.Operateur = "OP1";
    // The save takes its date from the file and not from the clock, so DateMAJ can be checked
    // against a fixed 2026-03-10.
    d.Aujourdhui = kToday;
    // The admission type is given three times: here, among the user's columns and among the
    // admission's columns. A test that changes this member alone leaves "AG" in the two lists.
    d.TypeAdmission = "AG";
    d.DateEntreeEnVigueur = QDate(2026, 3, 1);
    // Column and value pairs for the Usagers row. The apartment is here and in the address too,
    // because both tables store it; a test that empties it has to empty both.
    d.usager = {{"Nom", Value("Tremblay")}, {"TypeAdmission", Value("AG")}, {"Appartement", Value("3")}};
    d.adresse.NoRue = "12";
    d.adresse.Rue = "rue des Pins";
    d.adresse.Municipalite = Value("M1");
    d.adresse.Appartement = Value("3");
    // The postal code can also be absent, which differs from an empty Value: on a change, absent
    // keeps the stored code and an empty Value writes NULL.
    d.adresse.CodePostal = Value("H2X1Y4");
    d.admission = {{"TypeAdmission", Value("AG")}, {"DateEntreeEnVigueur", Value(QDate(2026, 3, 1))}};
    return d;
}

} // namespace

class Save : public UserFile {
protected:
    // Each save gets its own writer, so nothing a writer might remember from a failed or refused
    // save can help the next one.
    Resultat save(const DossierUsager& d) { return users::UserFileWriter(db.connection()).write(d); }
};

TEST_F(Save, NewFileWritesTheUserItsHomeAddressItsLinkAndItsAdmission)
{
    ASSERT_EQ(save(nouveau("00007")), Resultat::Enregistre);
    const auto u = db.select(R"(SELECT "Nom", "EtatDossier", "TypeAdmission", "DateAdmission", "TypeDécision",
                                       "RaisonModification", "NoModiActive" FROM "Usagers" WHERE "Matricule" = '00007')");
    ASSERT_EQ(u.count(), 1);
    EXPECT_EQ(u.at(0, "Nom"), "Tremblay");
    EXPECT_EQ(u.at(0, "EtatDossier"), "A");
    // The date the admission takes effect, 1 March, and not the day of the save, 10 March, which
    // goes to DateMAJ.
    EXPECT_EQ(u.at(0, "DateAdmission"), "2026-03-01");
    EXPECT_EQ(u.at(0, "TypeDécision"), "A");
    EXPECT_EQ(u.at(0, "RaisonModification"), "DA");
    // The first home address of an empty table is number 2.
    const auto a = db.select(R"(SELECT * FROM "Adresses")");
    ASSERT_EQ(a.count(), 1);
    EXPECT_EQ(a.at(0, "NoAdresse"), 2);
    EXPECT_EQ(a.at(0, "TypeAdresse"), "D");
    EXPECT_EQ(a.at(0, "Rue"), "rue des Pins");
    EXPECT_EQ(a.at(0, "Municipalite"), "M1");
    EXPECT_EQ(a.at(0, "CodePostal"), "H2X1Y4");
    EXPECT_EQ(a.at(0, "DateMAJ"), "2026-03-10");
    // The link row ties the matricule to address 2; rank 0 is the home address, and other ranks
    // are other addresses of the same user.
    const auto l = db.select(R"(SELECT "NoAdresse", "RangAdresse" FROM "AdressesUsagers" WHERE "Matricule" = '00007')");
    ASSERT_EQ(l.count(), 1);
    EXPECT_EQ(l.at(0, "NoAdresse"), 2);
    EXPECT_EQ(l.at(0, "RangAdresse"), 0);
    const auto m = db.select(R"(SELECT * FROM "ModificationsAdmissions")");
    ASSERT_EQ(m.count(), 1);
    // The user points at its admission row by number. That number is written to the user by an
    // update after the inserts, so it has to be compared with the row really stored.
    EXPECT_EQ(m.at(0, "NoModi"), u.at(0, "NoModiActive"));
    EXPECT_EQ(m.at(0, "Matricule"), "00007");
    EXPECT_EQ(m.at(0, "Operateur"), "OP1");
    EXPECT_EQ(m.at(0, "DateMAJ"), "2026-03-10");
    EXPECT_EQ(m.at(0, "TypeAdmission"), "AG");
}

TEST_F(Save, DecisionAndFirstAdmissionDateFollowTheType)
{
    // What each type must store; an empty QVariant stands for a NULL column. "PA" is the type with
    // no admission date, "NA" the one with decision "E", and "DA" stores a date but neither a
    // decision nor a reason.
    const struct {
        const char* type;
        QVariant decision, raison, dateAdmission;
    } cases[] = {
        {"PA", "A", "PA", QVariant()},
        {"NA", "E", "DA", "2026-03-01"},
        {"DA", QVariant(), QVariant(), "2026-03-01"},
        {"AS", "A", "DA", "2026-03-01"},
    };
    // The cases take matricules 10 to 13 in order, so file 10 is the "PA" one, used again after
    // the loop.
    int n = 10;
    for (const auto& c : cases) {
        DossierUsager d = nouveau(QString::number(n++));
        // The column lists still say "AG", so the expected values can come from this member alone.
        d.TypeAdmission = c.type;
        ASSERT_EQ(save(d), Resultat::Enregistre);
        const auto u = db.select(R"(SELECT "TypeDécision", "RaisonModification", "DateAdmission" FROM "Usagers" WHERE "Matricule" = ?)",
                                 {Value(d.Matricule)});
        EXPECT_EQ(u.at(0, "TypeDécision"), c.decision) << c.type;
        EXPECT_EQ(u.at(0, "RaisonModification"), c.raison) << c.type;
        EXPECT_EQ(u.at(0, "DateAdmission"), c.dateAdmission) << c.type;
    }
    // The first admission date, once written, stays.
    DossierUsager later = nouveau("10");
    // File 10 was saved as "PA" with no admission date. Changed to "AG", it gets 2026-03-01 from
    // DateEntreeEnVigueur.
    later.AdmissionModeModification = true;
    later.TypeAdmission = "AG";
    ASSERT_EQ(save(later), Resultat::Enregistre);
    EXPECT_EQ(db.scalar(R"(SELECT "DateAdmission" FROM "Usagers" WHERE "Matricule" = '10')").toText(), "2026-03-01");
}

// The triggers follow the order of the writes. The later the refused write, the more rows are
// already in place when it fails: the last one refuses the NoModiActive update, when the user, the
// address, the link and the admission have been inserted.
TEST_F(Save, AFailureAtAnyStepThrowsWritesNothingAndTheNextSaveWritesOnce)
{
    // Each write of the save, made to fail by the database itself.
    const char* const steps[] = {
        R"(CREATE TRIGGER f BEFORE INSERT ON "Usagers" BEGIN SELECT RAISE(ABORT, 'refus'); END)",
        R"(CREATE TRIGGER f BEFORE INSERT ON "Adresses" BEGIN SELECT RAISE(ABORT, 'refus'); END)",
        R"(CREATE TRIGGER f BEFORE INSERT ON "AdressesUsagers" BEGIN SELECT RAISE(ABORT, 'refus'); END)",
        R"(CREATE TRIGGER f BEFORE INSERT ON "ModificationsAdmissions" BEGIN SELECT RAISE(ABORT, 'refus'); END)",
        R"(CREATE TRIGGER f BEFORE UPDATE OF "NoModiActive" ON "Usagers" BEGIN SELECT RAISE(ABORT, 'refus'); END)",
    };
    for (const char* trigger : steps) {
        db.exec(trigger);
        // In SQLite, RAISE(ABORT) undoes the refused statement and leaves the earlier ones of the
        // transaction in place. The rows written before it disappear because the save as a whole
        // is rolled back.
        EXPECT_ANY_THROW(save(nouveau("00007"))) << trigger;
        EXPECT_EQ(prompts().pending(), 0) << "the writer reports nothing itself";
        // The user is looked up by matricule since Usagers may hold other rows; the three other
        // tables must be completely empty.
        EXPECT_EQ(db.scalar(R"(SELECT COUNT(*) FROM "Usagers" WHERE "Matricule" = '00007')").toLong(), 0) << trigger;
        EXPECT_EQ(count("Adresses") + count("AdressesUsagers") + count("ModificationsAdmissions"), 0) << trigger;
        // Written again once the cause is gone: everything, once.
        db.exec("DROP TRIGGER f");
        // A user row left by the failed save would turn this creation into MatriculeExiste, and a
        // transaction left open would get in its way.
        EXPECT_EQ(save(nouveau("00007")), Resultat::Enregistre) << trigger;
        EXPECT_EQ(count("ModificationsAdmissions"), 1) << trigger;
        // Puts the tables back as they were, so the next trigger meets a free matricule and the
        // counts start from 0 again.
        db.exec(R"(DELETE FROM "Usagers" WHERE "Matricule" = '00007'; DELETE FROM "Adresses";
                   DELETE FROM "AdressesUsagers"; DELETE FROM "ModificationsAdmissions";)");
    }
}

// A creation on a taken matricule and a change to a missing one are answered with a Resultat,
// without an exception, and the counts stay at the single row of the first save.
TEST_F(Save, RefusalsWriteNothing)
{
    ASSERT_EQ(save(nouveau("00007")), Resultat::Enregistre);
    EXPECT_EQ(save(nouveau("00007")), Resultat::MatriculeExiste);
    DossierUsager gone = nouveau("00099");
    gone.AdmissionModeModification = true;
    EXPECT_EQ(save(gone), Resultat::MatriculeIntrouvable);
    EXPECT_EQ(count("Adresses"), 1);
    EXPECT_EQ(count("ModificationsAdmissions"), 1);
}

TEST_F(Save, ModifyRewritesTheLinkedHomeInPlaceAndClearsAnEmptiedApartment)
{
    ASSERT_EQ(save(nouveau("00007")), Resultat::Enregistre);
    // Columns the file does not carry. They survive if the address row is updated in place, and
    // would be lost if it were deleted and inserted again.
    db.exec(R"(UPDATE "Adresses" SET "Secteur" = 'S1', "CodeAdresse" = 'X')");
    // A second address at rank 1. The change has to find the home by its rank 0 and leave number 9
    // alone.
    db.exec(R"(INSERT INTO "Adresses" ("NoAdresse", "TypeAdresse") VALUES (9, 'P');
               INSERT INTO "AdressesUsagers" ("Matricule", "NoAdresse", "RangAdresse") VALUES ('00007', 9, 1))");
    DossierUsager d = nouveau("00007");
    d.AdmissionModeModification = true;
    d.adresse.Rue = "boulevard Est";
    d.adresse.Appartement = Value();   // emptied
    d.adresse.CodePostal.reset();      // never typed: kept
    d.usager = {{"Appartement", Value()}};
    ASSERT_EQ(save(d), Resultat::Enregistre);
    const auto a = db.select(R"(SELECT * FROM "Adresses" WHERE "NoAdresse" = 2)");
    EXPECT_EQ(a.at(0, "Rue"), "boulevard Est");
    EXPECT_EQ(a.at(0, "Appartement"), QVariant());
    EXPECT_EQ(a.at(0, "CodePostal"), "H2X1Y4");
    EXPECT_EQ(a.at(0, "Secteur"), "S1");
    EXPECT_EQ(a.at(0, "CodeAdresse"), "X");
    // The home, number 2, and the other address, number 9: the new street did not create a third
    // row.
    EXPECT_EQ(count("Adresses"), 2);
    EXPECT_EQ(count("AdressesUsagers"), 2);
    // A change reuses the admission row of the creation instead of adding one.
    EXPECT_EQ(count("ModificationsAdmissions"), 1);
    EXPECT_EQ(db.scalar(R"(SELECT "Appartement" FROM "Usagers" WHERE "Matricule" = '00007')"), Value());
}

TEST_F(Save, ModifyWithoutAnAdmissionRowOrHomeLinkAddsAHomeOnly)
{
    // A file inserted directly: closed, with no admission row and no NoModiActive, and linked to
    // address 40 at rank 2 but to none at rank 0.
    db.exec(R"(INSERT INTO "Usagers" ("Matricule", "Nom", "EtatDossier") VALUES ('00003', 'Gagnon', 'F');
               INSERT INTO "Adresses" ("NoAdresse", "TypeAdresse") VALUES (40, 'P');
               INSERT INTO "AdressesUsagers" ("Matricule", "NoAdresse", "RangAdresse") VALUES ('00003', 40, 2))");
    DossierUsager d = nouveau("00003");
    d.AdmissionModeModification = true;
    ASSERT_EQ(save(d), Resultat::Enregistre);
    // The file handed to the save does carry admission values, yet a change creates no admission
    // row where the user has none.
    EXPECT_EQ(count("ModificationsAdmissions"), 0);
    // A creation stores "A"; a change leaves a closed file closed.
    EXPECT_EQ(db.scalar(R"(SELECT "EtatDossier" FROM "Usagers" WHERE "Matricule" = '00003')").toText(), "F");
    // The new home takes the number after the highest one in use: 40 gives 41.
    EXPECT_EQ(db.scalar(R"(SELECT "NoAdresse" FROM "AdressesUsagers" WHERE "Matricule" = '00003' AND "RangAdresse" = 0)").toLong(), 41);
}

// A code chosen in the window and deleted from another copy before the save: the
// user, the home address or the admission that stores it stops the whole save.
TEST_F(Save, ACodeDeletedByAnotherCopyBeforeTheSaveWritesNothing)
{
    // A second connection on the same database file, so the deletion happens outside the
    // connection the writer uses.
    testsupport::OtherCopy other(db.path());
    struct Case { const char* field; std::function<void(DossierUsager&)> choose; };
    // One case for each place a code can be stored. Etablissement comes twice because the user and
    // the admission each have that column, and each has to be checked.
    const Case cases[] = {
        {"Etablissement", [](DossierUsager& d) { d.usager.append({"Etablissement", Value("E9")}); }},
        {"Municipalite", [](DossierUsager& d) { d.adresse.Municipalite = Value("M9"); }},
        {"Etablissement", [](DossierUsager& d) { d.admission.append({"Etablissement", Value("E9")}); }},
    };
    // Taken before the loop, because Usagers may already hold rows; a save that writes nothing
    // leaves both numbers unchanged.
    const QList<int> rows{count("Usagers"), count("Adresses") + count("AdressesUsagers") + count("ModificationsAdmissions")};
    for (const Case& c : cases) {
        // Both codes are created again in each round, since both are deleted in each round
        // whichever one the case uses.
        db.exec(R"(INSERT INTO "Etablissements" ("CodeEtablissement", "Etablissement") VALUES ('E9', 'Clinique'))");
        db.exec(R"(INSERT INTO "Municipalités" ("CodeMunicipal", "Municipalité") VALUES ('M9', 'Laval'))");
        DossierUsager d = nouveau("00008");
        c.choose(d);
        other.execute(R"(DELETE FROM "Etablissements" WHERE "CodeEtablissement" = 'E9')");
        other.execute(R"(DELETE FROM "Municipalités" WHERE "CodeMunicipal" = 'M9')");
        try {
            users::UserFileWriter(db.connection()).write(d);
            ADD_FAILURE() << "saved with a deleted code: " << c.field;
        } catch (const services::CodeSupprime& e) {
            // The exception names the column whose code is gone. Any other exception type escapes
            // this catch and fails the test.
            EXPECT_EQ(e.field(), c.field);
        }
        EXPECT_EQ(count("Usagers"), rows.at(0)) << c.field;
        EXPECT_EQ(count("Adresses") + count("AdressesUsagers") + count("ModificationsAdmissions"), rows.at(1))
            << "nothing written: " << c.field;
    }
}

TEST_F(Save, TwoCopiesSavingAtOnceNeverTakeOneAddressNumberTwice)
{
    // Two connections on the one file, each saving its own files at the same time.
    const auto saveMany = [this](int first) {
        // Opened inside the lambda, so each thread works on its own connection and shares none
        // with the fixture.
        testsupport::OtherCopy c(db.path());
        users::UserFileWriter save(c);
        // The threads use matricules 100 to 114 and 200 to 214, which never meet; what they
        // compete for is the next address number. A failed ASSERT leaves the lambda and ends that
        // thread's saves, not the test.
        for (int i = 0; i < 15; ++i) ASSERT_EQ(save.write(nouveau(QString::number(first + i))), Resultat::Enregistre);
    };
    std::thread a(saveMany, 100), b(saveMany, 200);
    // Both threads must have finished before the fixture's connection counts their rows.
    a.join();
    b.join();
    EXPECT_EQ(count("Adresses"), 30);
    // Two threads of 15 saves give 30 links; a number taken twice would bring the distinct count
    // below 30.
    EXPECT_EQ(db.scalar(R"(SELECT COUNT(DISTINCT "NoAdresse") FROM "AdressesUsagers")").toLong(), 30);
}

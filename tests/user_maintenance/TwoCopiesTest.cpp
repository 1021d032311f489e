// Two copies of the program save one row of the file's satellite tables: the
// second save writes nothing over a column the first one changed since its
// window loaded the row, and saves when the first one changed only columns it
// does not write.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowImage.h"
#include "services/StoredCodes.h"
#include "support/TestDatabase.h"
#include "support/TestSupport.h"
#include "user_maintenance/AddressWriter.h"
#include "user_maintenance/MoveWriter.h"
#include "user_maintenance/AdmissionChangeWriter.h"

#include <functional>

namespace {

using namespace user_maintenance;

// The three writers have their own result types; the cases translate them into this one so that a
// single loop can check them all.
enum class Outcome { Saved, ChangedElsewhere, Other };

TEST(TwoCopies, ASaveWritesNothingOverWhatTheOtherCopyChangedInTheColumnsItWrites)
{
    testsupport::TestDatabase db;
    // One row for each table, with keys 40, 41 and 42 fixed here because the cases below name
    // them.
    db.exec(R"(INSERT INTO "Adresses" ("NoAdresse", "TypeAdresse", "NoRue", "Rue", "Municipalite", "CodePostal", "Description")
               VALUES (40, 'C', '1', 'rue Haute', 'MTL', 'H1H 1H1', 'Porte arrière');
               INSERT INTO "ModificationsAdmissions" ("NoModi", "Matricule", "TypeAdmission", "Autre")
               VALUES (41, '00001', 'NA', 'garde');
               INSERT INTO "Demenagements" ("NoDemenagement", "Matricule", "Rue", "Residence")
               VALUES (42, '00001', 'rue Basse', 'Les Pins');)");
    db::Connection& c = db.connection();
    // A second access to the same database file, playing the other copy of the program.
    testsupport::OtherCopy other(db.path());

    struct Case {
        const char* table;
        const char* key;
        qint64 no;
        const char* written;      // a column this save writes, changed by the other copy
        const char* notWritten;   // one it leaves alone
        // Saves the row through its writer, given the row as it was when the window loaded it.
        std::function<Outcome(const db::RowImage&)> save;
    };
    // The lambdas keep `c` by reference and use it on each call, so the connection has to outlive
    // the array.
    const Case cases[] = {
        {"Adresses", "NoAdresse", 40, "Rue", "Description",
         [&](const db::RowImage& loaded) {
             Adresse a;
             a.modification = true;
             a.NoAdresse = 40;
             a.TypeAdresse = "C";
             a.Rue = "rue Haute-Ouest";
             qint64 n = 0;
             const auto r = AddressWriter(c).write(a, n, loaded);
             return r == AddressWriter::Resultat::Enregistre ? Outcome::Saved
                    : r == AddressWriter::Resultat::ModifieAilleurs ? Outcome::ChangedElsewhere : Outcome::Other;
         }},
        {"ModificationsAdmissions", "NoModi", 41, "TypeAdmission", "Autre",
         [&](const db::RowImage& loaded) {
             const ModiAdmission m{true, 41, "00001", "OP1", QDate(2010, 3, 15)};
             const auto r = AdmissionChangeWriter(c).write(
                 m, [](db::Recordset& rs) { rs.setValue("TypeAdmission", db::Value("AD")); }, loaded);
             return r == AdmissionChangeWriter::Resultat::Enregistre ? Outcome::Saved
                    : r == AdmissionChangeWriter::Resultat::ModifieAilleurs ? Outcome::ChangedElsewhere : Outcome::Other;
         }},
        {"Demenagements", "NoDemenagement", 42, "Rue", "Residence",
         [&](const db::RowImage& loaded) {
             const Demenagement d{true, 42, "OP1", QDate(2010, 3, 15)};
             const auto r = MoveWriter(c).write(
                 d, [](db::Recordset& rs) { rs.setValue("Rue", db::Value("rue Neuve")); }, loaded);
             return r == MoveWriter::Resultat::Enregistre ? Outcome::Saved
                    : r == MoveWriter::Resultat::ModifieAilleurs ? Outcome::ChangedElsewhere : Outcome::Other;
         }},
    };
    // Two rounds per table: first a conflict on a column that the save writes, then a change on a
    // column that it leaves alone.
    for (const Case& k : cases) {
        const QString table = QString::fromUtf8(k.table), key = QString::fromUtf8(k.key);
        // Table and column names cannot be bound as SQL parameters, so they are put into the text;
        // the key is bound.
        auto change = [&](const char* column) {
            other.execute(QStringLiteral("UPDATE \"%1\" SET \"%2\" = 'AUTRE' WHERE \"%3\" = ?").arg(table, column, key), {k.no});
        };
        auto stored = [&](const char* column) {
            return db.scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?").arg(column, table, key), {db::Value(k.no)});
        };
        const db::Value before = stored(k.written);

        // The order makes the conflict: the image is read first and the other copy changes the row
        // afterwards, so the image is out of date when the save compares it.
        db::RowImage loaded = db::RowImage::read(c, table, key, db::Value(k.no));
        change(k.written);
        EXPECT_EQ(k.save(loaded), Outcome::ChangedElsewhere) << k.table;
        EXPECT_EQ(stored(k.written), db::Value("AUTRE")) << k.table << ": nothing written";
        // Makes sure the column did not hold "AUTRE" from the start, in which case the other
        // copy's update would have changed nothing.
        EXPECT_NE(before, db::Value("AUTRE"));

        // Read again so that the first round's "AUTRE" is part of the image and no longer counts
        // as a change; what differs now is the column that the save does not write.
        loaded = db::RowImage::read(c, table, key, db::Value(k.no));
        change(k.notWritten);
        EXPECT_EQ(k.save(loaded), Outcome::Saved) << k.table;
        EXPECT_EQ(stored(k.notWritten), db::Value("AUTRE")) << k.table;
        // For the address, Rue goes from "AUTRE" to "rue Haute-Ouest": the save went through, and
        // the other copy's value in the second column is still there.
        EXPECT_NE(stored(k.written), db::Value("AUTRE")) << k.table << ": written";
    }
}


// A code chosen in the window, deleted from the other copy before the save: the
// save stops before it writes, naming the field; the row keeps what it held.
TEST(TwoCopies, ACodeTheOtherCopyDeletedSinceItWasChosenIsNotStored)
{
    testsupport::TestDatabase db;
    // The codes M9, E9 and S9 exist at first and are deleted just below through the other copy.
    // The three rows to be saved do not refer to them yet.
    db.exec(R"(INSERT INTO "Adresses" ("NoAdresse", "TypeAdresse", "NoRue", "Rue", "Municipalite")
               VALUES (40, 'C', '1', 'rue Haute', 'MTL');
               INSERT INTO "ModificationsAdmissions" ("NoModi", "Matricule", "TypeAdmission") VALUES (41, '00001', 'NA');
               INSERT INTO "Demenagements" ("NoDemenagement", "Matricule", "Rue") VALUES (42, '00001', 'rue Basse');
               INSERT INTO "Municipalités" ("CodeMunicipal", "Municipalité") VALUES ('M9', 'Laval');
               INSERT INTO "Etablissements" ("CodeEtablissement", "Etablissement") VALUES ('E9', 'Clinique');
               INSERT INTO "Secteurs" ("CodeSecteur", "NomSecteur") VALUES ('S9', 'Nord');)");
    db::Connection& c = db.connection();
    testsupport::OtherCopy other(db.path());
    other.execute(R"(DELETE FROM "Municipalités" WHERE "CodeMunicipal" = 'M9';
                     DELETE FROM "Etablissements" WHERE "CodeEtablissement" = 'E9';
                     DELETE FROM "Secteurs" WHERE "CodeSecteur" = 'S9')");
    struct Case {
        const char* table;
        const char* key;
        qint64 no;
        const char* field;
        // Returns nothing: the expected outcome is the exception CodeSupprime, not a result value.
        std::function<void()> save;
    };
    const Case cases[] = {
        {"Adresses", "NoAdresse", 40, "Municipalite",
         [&] {
             Adresse a;
             a.modification = true;
             a.NoAdresse = 40;
             a.TypeAdresse = "C";
             a.Rue = "rue Haute";
             a.Municipalite = "M9";
             qint64 n = 0;
             // No row image is given here, unlike in the test above: the case is about the deleted
             // code and not about a change to the row.
             AddressWriter(c).write(a, n);
         }},
        {"ModificationsAdmissions", "NoModi", 41, "Etablissement",
         [&] {
             const ModiAdmission m{true, 41, "00001", "OP1", QDate(2010, 3, 15)};
             AdmissionChangeWriter(c).write(
                 m, [](db::Recordset& rs) { rs.setValue("Etablissement", db::Value("E9")); });
         }},
        {"Demenagements", "NoDemenagement", 42, "Secteur",
         [&] {
             const Demenagement d{true, 42, "OP1", QDate(2010, 3, 15)};
             MoveWriter(c).write(d, [](db::Recordset& rs) { rs.setValue("Secteur", db::Value("S9")); });
         }},
    };
    for (const Case& k : cases) {
        const QString row = QStringLiteral("SELECT * FROM \"%1\" WHERE \"%2\" = %3").arg(k.table, k.key).arg(k.no);
        // The whole row is kept, so the last comparison also notices a write to a column other
        // than the refused one.
        const testsupport::Rows before = db.select(row);
        try {
            k.save();
            // Reached when the save returned normally, meaning that the code was accepted. The
            // loop still goes on to the next table.
            ADD_FAILURE() << "stored a deleted code in " << k.table;
        } catch (const services::CodeSupprime& e) {
            // The exception names the column that holds the missing code, for example
            // "Municipalite" for M9.
            EXPECT_EQ(e.field(), k.field) << k.table;
        }
        // Runs whether or not the exception came: the save must have stopped before changing
        // anything in the row.
        EXPECT_EQ(db.select(row).rows, before.rows) << k.table;
    }
}

} // namespace

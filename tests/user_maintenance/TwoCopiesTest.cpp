// Two copies of the program save one row of the file's satellite tables: the
// second save writes nothing over a column the first one changed since its
// window loaded the row, and saves when the first one changed only columns it
// does not write.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowImage.h"
#include "support/TestDatabase.h"
#include "support/TestSupport.h"
#include "user_maintenance/EcritAdresse.h"
#include "user_maintenance/EcritDemenagement.h"
#include "user_maintenance/EcritModiAdmission.h"

#include <functional>

namespace {

using namespace user_maintenance;

enum class Outcome { Saved, ChangedElsewhere, Other };

TEST(TwoCopies, ASaveWritesNothingOverWhatTheOtherCopyChangedInTheColumnsItWrites)
{
    testsupport::TestDatabase db;
    db.exec(R"(INSERT INTO "Adresses" ("NoAdresse", "TypeAdresse", "NoRue", "Rue", "Municipalite", "CodePostal", "Description")
               VALUES (40, 'C', '1', 'rue Haute', 'MTL', 'H1H 1H1', 'Porte arrière');
               INSERT INTO "ModificationsAdmissions" ("NoModi", "Matricule", "TypeAdmission", "Autre")
               VALUES (41, '00001', 'NA', 'garde');
               INSERT INTO "Demenagements" ("NoDemenagement", "Matricule", "Rue", "Residence")
               VALUES (42, '00001', 'rue Basse', 'Les Pins');)");
    db::Connection& c = db.connection();
    testsupport::OtherCopy other(db.path());

    struct Case {
        const char* table;
        const char* key;
        qint64 no;
        const char* written;      // a column this save writes, changed by the other copy
        const char* notWritten;   // one it leaves alone
        std::function<Outcome(const db::RowImage&)> save;
    };
    const Case cases[] = {
        {"Adresses", "NoAdresse", 40, "Rue", "Description",
         [&](const db::RowImage& loaded) {
             Adresse a;
             a.modification = true;
             a.NoAdresse = 40;
             a.TypeAdresse = "C";
             a.Rue = "rue Haute-Ouest";
             qint64 n = 0;
             const auto r = EcritAdresse(c).enregistre(a, n, loaded);
             return r == EcritAdresse::Resultat::Enregistre ? Outcome::Saved
                    : r == EcritAdresse::Resultat::ModifieAilleurs ? Outcome::ChangedElsewhere : Outcome::Other;
         }},
        {"ModificationsAdmissions", "NoModi", 41, "TypeAdmission", "Autre",
         [&](const db::RowImage& loaded) {
             const ModiAdmission m{true, 41, "00001", "OP1", QDate(2010, 3, 15)};
             const auto r = EcritModiAdmission(c).enregistre(
                 m, [](db::Recordset& rs) { rs.setValue("TypeAdmission", db::Value("AD")); }, loaded);
             return r == EcritModiAdmission::Resultat::Enregistre ? Outcome::Saved
                    : r == EcritModiAdmission::Resultat::ModifieAilleurs ? Outcome::ChangedElsewhere : Outcome::Other;
         }},
        {"Demenagements", "NoDemenagement", 42, "Rue", "Residence",
         [&](const db::RowImage& loaded) {
             const Demenagement d{true, 42, "OP1", QDate(2010, 3, 15)};
             const auto r = EcritDemenagement(c).enregistre(
                 d, [](db::Recordset& rs) { rs.setValue("Rue", db::Value("rue Neuve")); }, loaded);
             return r == EcritDemenagement::Resultat::Enregistre ? Outcome::Saved
                    : r == EcritDemenagement::Resultat::ModifieAilleurs ? Outcome::ChangedElsewhere : Outcome::Other;
         }},
    };
    for (const Case& k : cases) {
        const QString table = QString::fromUtf8(k.table), key = QString::fromUtf8(k.key);
        auto change = [&](const char* column) {
            other.execute(QStringLiteral("UPDATE \"%1\" SET \"%2\" = 'AUTRE' WHERE \"%3\" = ?").arg(table, column, key), {k.no});
        };
        auto stored = [&](const char* column) {
            return db.scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?").arg(column, table, key), {db::Value(k.no)});
        };
        const db::Value before = stored(k.written);

        db::RowImage loaded = db::RowImage::read(c, table, key, db::Value(k.no));
        change(k.written);
        EXPECT_EQ(k.save(loaded), Outcome::ChangedElsewhere) << k.table;
        EXPECT_EQ(stored(k.written), db::Value("AUTRE")) << k.table << ": nothing written";
        EXPECT_NE(before, db::Value("AUTRE"));

        loaded = db::RowImage::read(c, table, key, db::Value(k.no));
        change(k.notWritten);
        EXPECT_EQ(k.save(loaded), Outcome::Saved) << k.table;
        EXPECT_EQ(stored(k.notWritten), db::Value("AUTRE")) << k.table;
        EXPECT_NE(stored(k.written), db::Value("AUTRE")) << k.table << ": written";
    }
}

} // namespace

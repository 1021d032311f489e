#include "users/EcritListeUsagers.h"

#include "data/VelmoranData.h"
#include "platform/db/Criterion.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace users {

namespace {

// The table's writable recordset, with what the table holds now; closed unless the
// write that uses it ends well.
class Table {
public:
    Table(data::VelmoranData& data, const char* command) : rs(data.openQuery(QString::fromUtf8(command))) {}
    ~Table()
    {
        if (!fini) rs.close();
    }
    // Puts the recordset on the row `column` holds `key` in; false when none does.
    bool trouve(const QString& column, const db::Value& key)
    {
        if (rs.recordCount() == 0) return false;
        rs.moveFirst();
        const QString critere = column + QStringLiteral(" = ") +
                                (key.type() == db::Value::Type::Text ? db::quoteCriterionText(key.toText()) : key.toText());
        return rs.find(critere) && rs.hasCurrentRow();
    }
    db::Recordset& rs;
    bool fini = false;
};

} // namespace

EcritListeUsagers::Effacement EcritListeUsagers::effaceModiAdmissions(const QList<db::Value>& noModis,
                                                                      const QDate& aujourdhui)
{
    Effacement e;
    db::Transaction t(data_.VelmoranJet4());
    Table table(data_, "DataModiAdmission");
    // Kept once it has taken effect, and while a file names it as its admission in force.
    const auto enVigueur = [&](db::Recordset& rs) {
        const db::Value matricule = rs.value(QStringLiteral("Matricule"));
        const QDate effet = rs.value(QStringLiteral("DateEntreeEnVigueur")).toDate();
        if (!matricule.isNull() && !(effet.isValid() && effet > aujourdhui)) return true;
        return !data_.read(QStringLiteral("FileWithAdmissionInForce"), {rs.value(QStringLiteral("NoModi"))})->eof();
    };
    for (const db::Value& no : noModis) {
        if (!table.trouve(QStringLiteral("NoModi"), no)) continue;
        if (enVigueur(table.rs)) {
            e.refusee = true;
            break;   // the rows after it stay
        }
        table.rs.deleteCurrent();
        ++e.effacees;
    }
    t.commit();
    return e;   // the table recordset is closed: the list is read again
}

int EcritListeUsagers::effaceDemenagements(const QList<db::Value>& noDemenagements)
{
    int effaces = 0;
    db::Transaction t(data_.VelmoranJet4());
    Table table(data_, "DataDemenagement");
    for (const db::Value& no : noDemenagements) {
        if (!table.trouve(QStringLiteral("NoDemenagement"), no)) continue;
        table.rs.deleteCurrent();
        ++effaces;
    }
    t.commit();
    return effaces;
}

int EcritListeUsagers::reactiveDossiers(const QList<db::Value>& matricules)
{
    int reactives = 0;
    db::Transaction t(data_.VelmoranJet4());
    Table table(data_, "DataUsagers");
    for (const db::Value& matricule : matricules) {
        if (!table.trouve(QStringLiteral("Matricule"), matricule)) continue;
        table.rs.setValue(QStringLiteral("CodeFermeture"), db::Value());
        table.rs.setValue(QStringLiteral("DateFermeture"), db::Value());
        table.rs.setValue(QStringLiteral("EtatDossier"), db::Value(QStringLiteral("A")));
        table.rs.update();
        ++reactives;
    }
    t.commit();
    table.fini = true;   // the files' recordset stays open as the list left it
    return reactives;
}

} // namespace users

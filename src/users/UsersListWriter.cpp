#include "users/UsersListWriter.h"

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

int UsersListWriter::surLesLignes(const char* command, const QString& column, const QList<db::Value>& keys,
                                    bool resteOuverte, const std::function<bool(db::Recordset&)>& action)
{
    int faites = 0;
    db::Transaction t(data_.VelmoranJet4());
    Table table(data_, command);
    for (const db::Value& key : keys) {
        if (!table.trouve(column, key)) continue;
        if (!action(table.rs)) break;
        ++faites;
    }
    t.commit();
    table.fini = resteOuverte;
    return faites;
}

UsersListWriter::Effacement UsersListWriter::effaceModiAdmissions(const QList<db::Value>& noModis,
                                                                      const QDate& aujourdhui)
{
    Effacement e;
    // Kept once it has taken effect, and while a file names it as its admission in force.
    const auto enVigueur = [&](db::Recordset& rs) {
        const db::Value matricule = rs.value(QStringLiteral("Matricule"));
        const QDate effet = rs.value(QStringLiteral("DateEntreeEnVigueur")).toDate();
        if (!matricule.isNull() && !(effet.isValid() && effet > aujourdhui)) return true;
        return !data_.read(QStringLiteral("FileWithAdmissionInForce"), {rs.value(QStringLiteral("NoModi"))})->eof();
    };
    // The table recordset is closed afterwards: the list is read again.
    e.effacees = surLesLignes("DataModiAdmission", QStringLiteral("NoModi"), noModis, false, [&](db::Recordset& rs) {
        if (enVigueur(rs)) {
            e.refusee = true;
            return false;   // the rows after it stay
        }
        rs.deleteCurrent();
        return true;
    });
    return e;
}

int UsersListWriter::effaceDemenagements(const QList<db::Value>& noDemenagements)
{
    return surLesLignes("DataDemenagement", QStringLiteral("NoDemenagement"), noDemenagements, false,
                        [](db::Recordset& rs) {
                            rs.deleteCurrent();
                            return true;
                        });
}

int UsersListWriter::reactiveDossiers(const QList<db::Value>& matricules)
{
    // The files' recordset stays open as the list left it.
    return surLesLignes("DataUsagers", QStringLiteral("Matricule"), matricules, true, [](db::Recordset& rs) {
        rs.setValue(QStringLiteral("CodeFermeture"), db::Value());
        rs.setValue(QStringLiteral("DateFermeture"), db::Value());
        rs.setValue(QStringLiteral("EtatDossier"), db::Value(QStringLiteral("A")));
        rs.update();
        return true;
    });
}

} // namespace users

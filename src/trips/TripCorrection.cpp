/*
 * Writes a correction to one trip as a single named command inside a transaction. The values are
 * first brought to the form the columns hold, so a count that is not a whole number throws before
 * the transaction opens. One list of column and value pairs then feeds the command's parameters,
 * the comparison with the loaded row and the check of codes, and the commit comes last.
 */
#include "trips/TripCorrection.h"

#include "data/VelmoranData.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "services/RuntimeError.h"
#include "services/StoredCodes.h"

namespace trips {

namespace {

// A count as the column holds it: Null stays Null, else a whole number or error 13.
db::Value count(const db::Value& v)
{
    // Text is trimmed first: " 3 " gives 3, while "3.5" or an empty text raises error 13.
    if (v.isNull()) return v;
    bool ok = false;
    const qint64 n = v.type() == db::Value::Type::Text ? v.toText().trimmed().toLongLong(&ok) : v.toLong(&ok);
    if (!ok) throw services::AppError(13, QStringLiteral("Type incompatible"));
    return n;
}

// A flag as 1 or 0, never Jet's -1.
db::Value flag(const db::Value& v) { return v.isNull() ? v : db::Value(qint64(v.toBool() ? 1 : 0)); }

db::Value time(const db::Value& v) { return v.isNull() ? v : db::Value(v.toTime().toString(QStringLiteral("HH:mm:ss"))); }

// Four decimals with a point, whatever the locale: 12.5 becomes "12.5000".
db::Value amount(const db::Value& v) { return v.isNull() ? v : db::Value(QString::number(v.toDouble(), 'f', 4)); }

} // namespace

bool TripCorrection::apply(data::VelmoranData& data) const
{
    // The command's parameters in order, each with the column it corrects.
    const QList<QPair<const char*, db::Value>> columns{
        {"Route", route}, {"Course", course}, {"Embarquement", count(embarquement)},
        {"Debarquement", count(debarquement)}, {"Transfert", flag(transfert)}, {"VoyageBlanc", flag(voyageBlanc)},
        {"Appareil", appareil}, {"Etablissement", etablissement}, {"Motif", motif}, {"ModePaiement", modePaiement},
        {"ModePaieAcc", modePaieAcc}, {"TypeTransport", typeTransport}, {"Montant", amount(montant)},
        {"MontantAcc", amount(montantAcc)}, {"CodeImpossibilite", codeImpossibilite},
        {"MunicipaliteDepart", municipaliteDepart}, {"MunicipaliteArrivee", municipaliteArrivee},
        {"HeureDebarque", time(heureDebarque)}, {"HeureRepartition", time(heureRepartition)},
        {"NombreAcc", count(nombreAcc)}, {"NombreUsager", count(nombreUsager)}};
    // The trip number is bound first, then the columns in list order. A Null is bound too, to keep
    // its place, but stays out of `written`, so another copy's change to a column left alone does
    // not block this correction.
    QList<db::Value> values{notransport};
    QStringList written;
    for (const auto& [column, value] : columns) {
        values << value;
        if (!value.isNull()) written << QString::fromUtf8(column);
    }
    db::Transaction t(data.VelmoranJet4());
    if (!loaded.stillHolds(data.VelmoranJet4(), written)) {
        // Gone since it was loaded: the missing row is told as before.
        if (data.VelmoranJet4().query(QStringLiteral("SELECT 1 FROM \"TransportsEffectués\" WHERE \"Notransport\" = ?"),
                                      {db::Value(notransport)})->hasCurrentRow())
            return false;
        throw services::AppError(3021, QStringLiteral("Aucun enregistrement en cours."));
    }
    QList<QPair<QString, db::Value>> codes;
    for (const auto& [column, value] : columns) codes.append({QString::fromUtf8(column), value});
    services::verifieCodes(data.VelmoranJet4(), QStringLiteral("TransportsEffectués"), codes, loaded);
    // An empty `loaded` checks nothing, so a missing trip can get this far; zero rows updated
    // reveals it.
    if (data.run(QStringLiteral("CorrigeTransportEffectue"), values) == 0)
        throw services::AppError(3021, QStringLiteral("Aucun enregistrement en cours."));
    t.commit();
    return true;
}

} // namespace trips

#include "trips/TripCorrection.h"

#include "data/VelmoranData.h"
#include "platform/db/Transaction.h"
#include "services/RuntimeError.h"

namespace trips {

namespace {

// A count as the column holds it: Null stays Null, else a whole number or error 13.
db::Value count(const db::Value& v)
{
    if (v.isNull()) return v;
    bool ok = false;
    const qint64 n = v.type() == db::Value::Type::Text ? v.toText().trimmed().toLongLong(&ok) : v.toLong(&ok);
    if (!ok) throw services::AppError(13, QStringLiteral("Type incompatible"));
    return n;
}

// A flag as 1 or 0, never Jet's -1.
db::Value flag(const db::Value& v) { return v.isNull() ? v : db::Value(qint64(v.toBool() ? 1 : 0)); }

db::Value time(const db::Value& v) { return v.isNull() ? v : db::Value(v.toTime().toString(QStringLiteral("HH:mm:ss"))); }

db::Value amount(const db::Value& v) { return v.isNull() ? v : db::Value(QString::number(v.toDouble(), 'f', 4)); }

} // namespace

void TripCorrection::apply(data::VelmoranData& data) const
{
    const QList<db::Value> values{notransport, route, course, count(embarquement), count(debarquement),
                                  flag(transfert), flag(voyageBlanc), appareil, etablissement, motif,
                                  modePaiement, modePaieAcc, typeTransport, amount(montant), amount(montantAcc),
                                  codeImpossibilite, municipaliteDepart, municipaliteArrivee, time(heureDebarque),
                                  time(heureRepartition), count(nombreAcc), count(nombreUsager)};
    db::Transaction t(data.VelmoranJet4());
    if (data.run(QStringLiteral("CorrigeTransportEffectue"), values) == 0)
        throw services::AppError(3021, QStringLiteral("Aucun enregistrement en cours."));
    t.commit();
}

} // namespace trips

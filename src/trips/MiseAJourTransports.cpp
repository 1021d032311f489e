#include "MiseAJourTransports.h"

#include "data/Catalogue.h"
#include "platform/db/Clock.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace trips {

namespace {

db::ParamType typeOf(data::ParamType t)
{
    switch (t) {
    case data::ParamType::Long: return db::ParamType::Long;
    case data::ParamType::Date: return db::ParamType::Date;
    case data::ParamType::Text: break;
    }
    return db::ParamType::Text;
}

// Runs a catalogue statement by name with its parameters in catalogue order;
// returns the rows it changed.
qint64 commande(db::Connection& conn, const QString& nom, const QList<db::Value>& values = {})
{
    const data::CommandDef& def = data::Catalogue::builtIn().command(nom);
    QList<db::Parameter> params;
    for (const data::ParamDef& p : def.params) params.append({p.name, typeOf(p.type), {}});
    db::Command c(conn, def.name, db::Command::Kind::Text, def.text, params);
    return c.execute(values);
}

bool optionsPresentes(db::Connection& conn)
{
    return !conn.query(QStringLiteral("SELECT 1 FROM \"Options\" LIMIT 1"))->eof();
}

} // namespace

MiseAJourTransports::MiseAJourTransports(db::Connection& connection) : conn_(connection) {}

std::optional<QDate> MiseAJourTransports::dateDerniereMAJ() const
{
    const auto rs = conn_.query(QStringLiteral("SELECT \"DateDerniereMAJ\" FROM \"Options\" LIMIT 1"));
    if (rs->eof()) return std::nullopt;
    const QDate d = QDate::fromString(rs->value(0).toText().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

MiseAJourTransports::Refus MiseAJourTransports::verifie(QDate jour) const
{
    if (!optionsPresentes(conn_)) return Refus::SansOptions;
    if (jour > db::Clock::today()) return Refus::DateFuture;
    const auto derniere = dateDerniereMAJ();
    if (derniere && jour <= *derniere) return Refus::DejaFaite;
    return Refus::Aucun;
}

Bilan MiseAJourTransports::execute(QDate jour, const std::function<void(const Progression&)>& progres)
{
    // Without the settings row the last updated day could not be recorded.
    if (!optionsPresentes(conn_)) conn_.raise(3021, QStringLiteral("Options: aucun enregistrement"), QStringLiteral("Velmoran"));
    const auto derniere = dateDerniereMAJ();
    const QDate premier = derniere ? derniere->addDays(1) : jour;
    const int total = premier <= jour ? int(premier.daysTo(jour)) + 1 : 0;

    Bilan bilan;
    for (QDate d = premier; d <= jour; d = d.addDays(1)) {
        uneJournee(d);
        ++bilan.jours;
        if (progres) progres({d, bilan.jours, total});
    }
    bilan.demenagements = epurations(jour);
    if (progres) progres({QDate(), total, total});
    return bilan;
}

void MiseAJourTransports::uneJournee(QDate jour)
{
    const db::Value d(jour);
    db::Transaction t(conn_);
    commande(conn_, QStringLiteral("AjoutTransportsEffectues_Reg"), {d});
    commande(conn_, QStringLiteral("AjoutTransportsEffectues_ModiReg"), {d});
    commande(conn_, QStringLiteral("AjoutTransportsEffectues_Occ"), {d});
    commande(conn_, QStringLiteral("MAJMoyenTransport"), {d});
    const bool aSaLigne =
        !conn_.query(data::Catalogue::builtIn().command(QStringLiteral("QueryAnnulations")).text, {d, d})->eof();
    if (!aSaLigne) commande(conn_, QStringLiteral("MAJAnnulations"), {d});
    commande(conn_, QStringLiteral("MAJAnnulationsUsagersOcc"), {d});
    commande(conn_, QStringLiteral("MAJAnnulationsUsagersReg"), {d});
    // The day is recorded with its trips; the dispatch view's default date
    // moves to the next day unless it is already later.
    conn_.execute(QStringLiteral("UPDATE \"Options\" SET \"DateDerniereMAJ\" = :Jour, "
                                 "\"DateDerniereGeneration\" = CASE WHEN \"DateDerniereGeneration\" IS NULL "
                                 "OR \"DateDerniereGeneration\" <= :Jour THEN :Lendemain "
                                 "ELSE \"DateDerniereGeneration\" END"),
                  {d, db::Value(jour.addDays(1))});
    t.commit();
}

int MiseAJourTransports::epurations(QDate jour)
{
    const db::Value d(jour);
    const db::Value lendemain(jour.addDays(1));
    db::Transaction t(conn_);
    const int demenagements = int(commande(conn_, QStringLiteral("MAJDemenagements"), {d}));
    commande(conn_, QStringLiteral("MAJRCSDemenagements"), {d});
    commande(conn_, QStringLiteral("MAJAdressesDemenagements"), {d});
    commande(conn_, QStringLiteral("SupprOldDemenagements"), {d});
    commande(conn_, QStringLiteral("MAJRetraitsReg"), {d});
    commande(conn_, QStringLiteral("SupprOldRetraitsReg"), {lendemain});
    commande(conn_, QStringLiteral("MAJModiReg"), {d});
    for (const char* nom : {"SupprOldModificationsReg", "SupprOldOccasionnel", "SupprOldRepartition",
                            "SupprOldAnnulationsOcc", "SupprOldAnnulationsReg"})
        commande(conn_, QString::fromLatin1(nom), {lendemain});
    commande(conn_, QStringLiteral("SupprRegFermés"));
    t.commit();
    return demenagements;
}

} // namespace trips

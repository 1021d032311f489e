#include "MiseAJourTransports.h"

#include "data/Catalogue.h"
#include "platform/db/DbError.h"
#include "services/Clock.h"

#include <QList>
#include <QPair>
#include <sqlite3.h>

namespace trips {

namespace {

constexpr long kEngineError = -2147467259;   // the provider's number for every engine failure

using Values = QList<QPair<QString, QString>>;   // parameter name, bound text

QString texte(QDate d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

[[noreturn]] void echec(sqlite3* db, const QString& contexte)
{
    db::DbError e;
    e.number = kEngineError;
    e.description = QString::fromUtf8(sqlite3_errmsg(db));
    if (!contexte.isEmpty()) e.description += QStringLiteral(" (%1)").arg(contexte);
    e.source = QStringLiteral("Velmoran");
    e.sqlState = QString::number(sqlite3_extended_errcode(db));
    throw db::DbException(e);
}

// One statement with its values bound by name; finalized on every path.
class Instruction {
public:
    Instruction(sqlite3* db, const QString& sql, const Values& values, const QString& contexte)
        : db_(db), contexte_(contexte)
    {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt_, nullptr) != SQLITE_OK) echec(db, contexte);
        for (const auto& [name, value] : values) {
            const int i = sqlite3_bind_parameter_index(stmt_, (QLatin1Char(':') + name).toUtf8().constData());
            if (i > 0 && sqlite3_bind_text(stmt_, i, value.toUtf8().constData(), -1, SQLITE_TRANSIENT) != SQLITE_OK)
                echec(db, contexte);
        }
    }
    ~Instruction() { sqlite3_finalize(stmt_); }
    Instruction(const Instruction&) = delete;
    Instruction& operator=(const Instruction&) = delete;

    bool ligne()   // true on a row
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) echec(db_, contexte_);
        return false;
    }
    void jusquAuBout() { while (ligne()) {} }
    QString colonne(int i) const
    {
        const auto* t = sqlite3_column_text(stmt_, i);
        return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
    }

private:
    sqlite3* db_;
    QString contexte_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs a catalogue command by name; returns the rows it changed.
int commande(sqlite3* db, const QString& nom, const Values& values = {})
{
    Instruction(db, data::Catalogue::builtIn().command(nom).text, values, nom).jusquAuBout();
    return sqlite3_changes(db);
}

// BEGIN IMMEDIATE … COMMIT; rolled back when left without commit().
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) { Instruction(db, QStringLiteral("BEGIN IMMEDIATE"), {}, {}).jusquAuBout(); }
    ~Transaction()
    {
        if (!fini_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit()
    {
        Instruction(db_, QStringLiteral("COMMIT"), {}, {}).jusquAuBout();
        fini_ = true;
    }

private:
    sqlite3* db_;
    bool fini_ = false;
};

} // namespace

MiseAJourTransports::MiseAJourTransports(sqlite3* db) : db_(db) {}

std::optional<QDate> MiseAJourTransports::dateDerniereMAJ() const
{
    Instruction q(db_, QStringLiteral("SELECT \"DateDerniereMAJ\" FROM \"Options\" LIMIT 1"), {}, QStringLiteral("Options"));
    if (!q.ligne()) return std::nullopt;
    const QDate d = QDate::fromString(q.colonne(0).left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

MiseAJourTransports::Refus MiseAJourTransports::verifie(QDate jour) const
{
    if (!Instruction(db_, QStringLiteral("SELECT 1 FROM \"Options\" LIMIT 1"), {}, QStringLiteral("Options")).ligne())
        return Refus::SansOptions;
    if (jour > services::Clock::today()) return Refus::DateFuture;
    const auto derniere = dateDerniereMAJ();
    if (derniere && jour <= *derniere) return Refus::DejaFaite;
    return Refus::Aucun;
}

Bilan MiseAJourTransports::execute(QDate jour, const std::function<void(const Progression&)>& progres)
{
    if (!Instruction(db_, QStringLiteral("SELECT 1 FROM \"Options\" LIMIT 1"), {}, QStringLiteral("Options")).ligne()) {
        // Without the settings row the last updated day could not be recorded.
        db::DbError e{3021, QStringLiteral("Options: aucun enregistrement"), QStringLiteral("Velmoran"), {}};
        throw db::DbException(e);
    }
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
    const QString d = texte(jour);
    Transaction t(db_);
    commande(db_, QStringLiteral("AjoutTransportsEffectues_Reg"), {{"TmpDateTransport", d}});
    commande(db_, QStringLiteral("AjoutTransportsEffectues_ModiReg"), {{"TmpDateTransport", d}});
    commande(db_, QStringLiteral("AjoutTransportsEffectues_Occ"), {{"TmpDateTransport", d}});
    commande(db_, QStringLiteral("MAJMoyenTransport"), {{"TmpDateTransport", d}});
    const bool aSaLigne = Instruction(db_, data::Catalogue::builtIn().command(QStringLiteral("QueryAnnulations")).text,
                                      {{"TmpDateDebut", d}, {"TmpDateFin", d}}, QStringLiteral("QueryAnnulations"))
                              .ligne();
    if (!aSaLigne) commande(db_, QStringLiteral("MAJAnnulations"), {{"DateTransport", d}});
    commande(db_, QStringLiteral("MAJAnnulationsUsagersOcc"), {{"DateTransport", d}});
    commande(db_, QStringLiteral("MAJAnnulationsUsagersReg"), {{"DateTransport", d}});
    // The day is recorded with its trips; the dispatch view's default date
    // moves to the next day unless it is already later.
    Instruction(db_,
                QStringLiteral("UPDATE \"Options\" SET \"DateDerniereMAJ\" = :Jour, "
                               "\"DateDerniereGeneration\" = CASE WHEN \"DateDerniereGeneration\" IS NULL "
                               "OR \"DateDerniereGeneration\" <= :Jour THEN :Lendemain "
                               "ELSE \"DateDerniereGeneration\" END"),
                {{"Jour", d}, {"Lendemain", texte(jour.addDays(1))}}, QStringLiteral("Options"))
        .jusquAuBout();
    t.commit();
}

int MiseAJourTransports::epurations(QDate jour)
{
    const QString d = texte(jour);
    const QString lendemain = texte(jour.addDays(1));
    Transaction t(db_);
    const int demenagements = commande(db_, QStringLiteral("MAJDemenagements"), {{"TmpDate", d}});
    commande(db_, QStringLiteral("MAJRCSDemenagements"), {{"TmpDate", d}});
    commande(db_, QStringLiteral("MAJAdressesDemenagements"), {{"TmpDate", d}});
    commande(db_, QStringLiteral("SupprOldDemenagements"), {{"TmpDate", d}});
    commande(db_, QStringLiteral("MAJRetraitsReg"), {{"TmpDate", d}});
    commande(db_, QStringLiteral("SupprOldRetraitsReg"), {{"TmpDate", lendemain}});
    commande(db_, QStringLiteral("MAJModiReg"), {{"TmpDate", d}});
    for (const char* nom : {"SupprOldModificationsReg", "SupprOldOccasionnel", "SupprOldRepartition",
                            "SupprOldAnnulationsOcc", "SupprOldAnnulationsReg"})
        commande(db_, QString::fromLatin1(nom), {{"TmpDate", lendemain}});
    commande(db_, QStringLiteral("SupprRegFermés"));
    t.commit();
    return demenagements;
}

} // namespace trips

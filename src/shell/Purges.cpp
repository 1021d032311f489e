#include "shell/Purges.h"

#include "data/VelmoranData.h"
#include "platform/db/Clock.h"
#include "platform/db/Transaction.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Prompt.h"
#include "services/FenSelectDate.h"
#include "services/RefreshFonctions.h"

namespace shell {

namespace {

bool confirmed(const QString& question)
{
    return ui::Prompt::message(QStringLiteral("Velmoran"), question, ui::Buttons::YesNo) == ui::Answer::Yes;
}

} // namespace

QDate statisticsPurgeLimit(const QDate& today) { return QDate(today.addDays(-730).year(), 12, 31); }

void EpureStatistiques()
{
    const QDate today = db::Clock::today();
    QDate limite = statisticsPurgeLimit(today);
    if (!services::DemandeDate(QStringLiteral("Jusqu'à quelle date voulez-vous épurer les statisques?"), limite, limite))
        return;
    if (!confirmed(QStringLiteral("Avez-vous fait l'impression des statistiques?"))) return;
    if (!confirmed(QStringLiteral("Voulez-vous confirmer l'épuration des statistiques?"))) return;

    auto& data = data::VelmoranData::instance();
    {
        // The statistics of the period go together: a failure leaves them all.
        ui::BusyCursor busy;
        db::Transaction tx(data.VelmoranJet4());
        for (const char* name : {"QueryEpurationAnnulation", "QueryEpurationStats", "QueryEpurationStatsCompl"})
            data.run(QString::fromLatin1(name), {db::Value(limite)});
        tx.commit();
    }
    db::Recordset& options = data.rsDataOptions();
    if (!options.isOpen()) options.open();
    options.setValue(QStringLiteral("DateDerniereEpurationStat"), db::Value(today));
    options.update();
    options.close();
    services::RafraichirOptions();
}

void EpureDossiersUsagers(const std::function<void()>& showPurgeWindow)
{
    const QDate today = db::Clock::today();
    QDate limite = today;
    if (!services::DemandeDate(QStringLiteral("Jusqu'à quelle date voulez-vous épurer les dossiers d'usagers?"), limite,
                               today.addDays(1)))
        return;
    if (!confirmed(QStringLiteral("Voulez-vous confirmer l'épuration des dossiers d'usagers?"))) return;
    auto& data = data::VelmoranData::instance();
    data.Commands(QStringLiteral("QueryDossiersFermes")).setParameter(0, db::Value(limite));
    data.openQuery(QStringLiteral("QueryDossiersFermes"));
    if (showPurgeWindow) showPurgeWindow();
}

} // namespace shell

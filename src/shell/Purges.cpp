#include "shell/Purges.h"

#include "data/VelmoranData.h"
#include "platform/db/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogFlags.h"
#include "platform/ui/Prompt.h"
#include "services/FenSelectDate.h"
#include "services/RefreshFonctions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

namespace shell {

namespace {

bool confirmed(const QString& question)
{
    return ui::Prompt::message(QStringLiteral("Velmoran"), question, ui::Buttons::YesNo) == ui::Answer::Yes;
}

// How far the statistics purge has gone, over the main window, which keeps
// repainting meanwhile; it blocks the other windows and cannot be closed until
// the purge ends.
class PurgeProgress : public QDialog {
public:
    PurgeProgress() : QDialog(QApplication::activeWindow(), ui::fixedDialogFlags() & ~Qt::WindowCloseButtonHint)
    {
        setObjectName(QStringLiteral("EpurationStatistiques"));
        setWindowTitle(QStringLiteral("Velmoran"));
        setModal(true);
        auto* caption = new QLabel(QStringLiteral("Épuration des statistiques..."), this);
        bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("barProgression"));
        bar->setRange(0, 1000);
        bar->setValue(0);
        bar->setMinimumWidth(320);
        auto* l = new QVBoxLayout(this);
        l->addWidget(caption);
        l->addWidget(bar);
        l->setSizeConstraint(QLayout::SetFixedSize);
        show();
        QCoreApplication::processEvents();
    }
    void step(double done)
    {
        bar->setValue(int(done * bar->maximum()));
        QCoreApplication::processEvents();
    }
    void reject() override {}
    QProgressBar* bar;

protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

// The purge's statements, up to a date, in their order. The trips made's runs one
// month after another, from their earliest day to the limit: the same rows go, read
// from the date's index, with a word between months; the days done tell how far it
// has gone, a service carrying about as many on each. The other two hold a row or
// a few a day and go at once.
constexpr const char* kAnnulations = "QueryEpurationAnnulation";
constexpr const char* kTrips = "QueryEpurationStats";
constexpr const char* kComplements = "QueryEpurationStatsCompl";

} // namespace

void purgeStatistics(data::VelmoranData& data, const QDate& limite, const std::function<void(double)>& progress)
{
    // The statistics of the period go together: a failure leaves them all.
    db::Transaction tx(data.VelmoranJet4());
    data.run(QString::fromLatin1(kAnnulations), {db::Value(limite)});
    const QDate first = data.VelmoranJet4()
                            .query(QStringLiteral(R"(SELECT min("DateTransport") FROM "TransportsEffectués")"))
                            ->value(0)
                            .toDate();
    const double days = first.isValid() ? double(std::max<qint64>(1, first.daysTo(limite))) : 1;
    QDate upTo = first.isValid() ? std::min(limite, first.addMonths(1)) : limite;
    while (true) {
        data.run(QString::fromLatin1(kTrips), {db::Value(upTo)});
        if (progress) progress(upTo >= limite ? 1.0 : double(first.daysTo(upTo)) / days);
        if (upTo >= limite) break;
        upTo = std::min(limite, upTo.addMonths(1));
    }
    data.run(QString::fromLatin1(kComplements), {db::Value(limite)});
    tx.commit();
}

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
        ui::BusyCursor busy;
        PurgeProgress window;
        purgeStatistics(data, limite, [&](double done) { window.step(done); });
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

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

// One table's statistics and the date column they are dated by.
struct Statistics {
    const char* statement;           // the purge's own, up to a date
    const char* table;
    const char* date;
};
constexpr Statistics kStatistics[] = {
    {"QueryEpurationAnnulation", "StatAnnulations", "DateAnnulation"},
    {"QueryEpurationStats", "TransportsEffectués", "DateTransport"},
    {"QueryEpurationStatsCompl", "StatsComplementaires", "DateStats"},
};

} // namespace

void purgeStatistics(data::VelmoranData& data, const QDate& limite, const std::function<void(double)>& progress)
{
    db::Connection& c = data.VelmoranJet4();
    // Each table's statement runs up to one month after another, from its earliest
    // day to the limit: the same rows go, read from the date's index, with a word
    // between months. The rows to delete are counted first, from the index alone.
    struct Run {
        const Statistics* statistics;
        QDate first;
        qint64 rows;
    };
    QList<Run> runs;
    qint64 total = 0;
    for (const Statistics& s : kStatistics) {
        const auto r = c.query(QStringLiteral("SELECT count(*), min(%2) FROM %1 WHERE %2 <= ?")
                                   .arg(db::quoteIdentifier(QString::fromUtf8(s.table)),
                                        db::quoteIdentifier(QString::fromUtf8(s.date))),
                               {db::Value(limite)});
        const qint64 rows = r->value(0).toLong();
        runs << Run{&s, r->value(1).toDate(), rows};
        total += rows;
    }
    // The statistics of the period go together: a failure leaves them all.
    db::Transaction tx(c);
    qint64 done = 0;
    for (const Run& run : runs) {
        const QString name = QString::fromLatin1(run.statistics->statement);
        QDate upTo = run.first.isValid() ? std::min(limite, run.first.addMonths(1)) : limite;
        while (true) {
            done += data.run(name, {db::Value(upTo)});
            if (progress && total > 0) progress(double(std::min(done, total)) / double(total));
            if (upTo >= limite) break;
            upTo = std::min(limite, upTo.addMonths(1));
        }
    }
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

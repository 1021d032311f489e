/*
 * Converts the transports of a range of days into trips made, from the day after the last update
 * to the day chosen. BOK_Click checks the day, asks for confirmation and runs MiseAJourTransports,
 * which reports back through callbacks. During the run an application-wide event filter keeps
 * input to this window, and cancelling asks for a stop. Whether the run finishes, stops or fails
 * for good, apresMiseAJour then brings the rest of the program up to date, using the dates noted
 * before the run to see whether the boundary moved.
 */
#include "trips/FenMAJStat.h"

#include "trips/MiseAJourTransports.h"

#include "data/VelmoranData.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MaskEdit.h"
#include "platform/db/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogFlags.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/TitleWidth.h"
#include "services/BoardLink.h"
#include "services/CallOuts.h"
#include "services/DataFonctions.h"
#include "services/DateEntry.h"
#include "services/ErrorRoutine.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/ListViews.h"
#include "services/RefreshFonctions.h"
#include "services/RequiredMark.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace trips {

namespace {

const QString kTitre = QStringLiteral("Velmoran");
const QString kTitreErreur = QStringLiteral("Mise à jour refusée.");   // string 13410

QString court(QDate d) { return d.toString(QString::fromLatin1(controls::DatePicker::kDayMonthYear)); }

// The events withheld from the other windows during a run. Close is among them, so none of those
// windows can be closed meanwhile; painting and timers are not, so they go on being drawn.
bool isInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::ShortcutOverride: case QEvent::Wheel:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

FenMAJStat::FenMAJStat(QWidget* parent) : QDialog(parent, ui::fixedDialogFlags(Qt::Tool))
{
    setObjectName(QStringLiteral("FenMAJStat"));
    setWindowTitle(QStringLiteral("Mise à jour des transports effectués"));

    auto* cadre = new QGroupBox(QStringLiteral("Dernière mise à jour"), this);
    txtDateDerniereMAJ = new controls::MaskEdit(cadre);
    txtDateDerniereMAJ->setObjectName(QStringLiteral("txtDateDerniereMAJ"));
    txtDateDerniereMAJ->setMask(QStringLiteral("##-##-####"));
    txtDateDerniereMAJ->setReadOnly(true);   // shown only: nothing typed there is read
    auto* lc = new QHBoxLayout(cadre);
    lc->addWidget(txtDateDerniereMAJ);

    auto* lblDate = new QLabel(QStringLiteral("Date de la mise à jour"), this);
    QFont gras = lblDate->font();
    gras.setBold(true);
    lblDate->setFont(gras);
    CDateMAJ = new controls::DatePicker(this);
    CDateMAJ->setObjectName(QStringLiteral("CDateMAJ"));
    CDateMAJ->setFormat(controls::DatePicker::Format::Custom);
    lblDate->setBuddy(CDateMAJ);
    services::wireDateEntry(*CDateMAJ);

    lblJour = new QLabel(this);
    lblJour->setObjectName(QStringLiteral("lblJour"));
    barProgression = new QProgressBar(this);
    barProgression->setObjectName(QStringLiteral("barProgression"));
    barProgression->setValue(0);

    BOK = new QPushButton(QStringLiteral("OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    BAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    BAnnuler->setObjectName(QStringLiteral("BAnnuler"));

    auto* ld = new QHBoxLayout;
    ld->addWidget(lblDate);
    ld->addWidget(CDateMAJ);
    auto* lb = new QHBoxLayout;
    lb->addStretch();
    lb->addWidget(BOK);
    lb->addWidget(BAnnuler);
    auto* l = new QVBoxLayout(this);
    l->addWidget(cadre);
    l->addLayout(ld);
    l->addWidget(lblJour);
    l->addWidget(barProgression);
    l->addLayout(lb);
    // A spacer with no height, as wide as the title needs, so that the fixed-size layout does not
    // become narrower than the caption.
    l->addSpacerItem(new QSpacerItem(ui::titleWidth(*this), 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    l->setSizeConstraint(QLayout::SetFixedSize);

    connect(BOK, &QPushButton::clicked, this, &FenMAJStat::BOK_Click);
    connect(BAnnuler, &QPushButton::clicked, this, &FenMAJStat::reject);

    afficheDerniereMAJ();
    // Today is the fallback, set first so that it remains if no update was ever made or if reading
    // the date fails. Otherwise the day after the last one replaces it: last update on the 14th,
    // proposed day the 15th.
    CDateMAJ->setValue(db::Clock::today());
    services::ErrorTrap trap(kTitreErreur);
    trap.step([&] {
        if (const auto last = MiseAJourTransports(data::VelmoranData::instance()).dateDerniereMAJ())
            CDateMAJ->setValue(last->addDays(1));
    });
}

void FenMAJStat::afficheDerniereMAJ()
{
    services::ErrorTrap trap(kTitreErreur);
    trap.step([&] {
        db::Recordset& rs = data::VelmoranData::instance().rsQueryOptions();
        // An open recordset is queried again, because the date it holds may be older than the last
        // run.
        if (!rs.isOpen()) rs.open();
        else rs.requery();
        if (!rs.hasCurrentRow()) {
            // The mask goes first: it takes digits only, and the word would not fit it.
            txtDateDerniereMAJ->setMask(QString());
            txtDateDerniereMAJ->setText(QStringLiteral("Aucune!"));
        } else {
            // Put back each time, since an earlier call may have removed it when there was no row.
            txtDateDerniereMAJ->setMask(QStringLiteral("##-##-####"));
            services::TransfertDateMaskEdBox(*txtDateDerniereMAJ, rs.field(QStringLiteral("DateDerniereMAJ")));
        }
    });
}

void FenMAJStat::montreProgression(QDate day, int done, int total)
{
    // Set before the value, because a progress bar ignores a value outside its range. At least 1,
    // because a range of 0 to 0 would show the moving busy bar instead. An invalid day stands for
    // the work that belongs to no single day and gets its own text.
    barProgression->setMaximum(std::max(total, 1));
    barProgression->setValue(done);
    lblJour->setText(day.isValid() ? QStringLiteral("Jour mis à jour : ") + court(day)
                                   : QStringLiteral("Application des retraits, modifications et déménagements"));
}

void FenMAJStat::BOK_Click()
{
    // A second call during a run would start another update on top of the first.
    if (running_) return;
    data::VelmoranData& data = data::VelmoranData::instance();
    MiseAJourTransports maj(data);
    const QDate fin = CDateMAJ->date();

    // The boundary is read again now: another update may have moved it.
    MiseAJourTransports::Refusal refus = MiseAJourTransports::Refusal::None;
    std::optional<QDate> derniere;
    services::ErrorTrap trap(kTitreErreur);
    // The three reads share one step, so a failure in any of them leaves before anything is
    // changed. The generation date is kept for apresMiseAJour, which needs it as it was before the
    // run.
    if (!trap.step([&] {
            refus = maj.check(fin);
            derniere = maj.dateDerniereMAJ();
            generationAvant_ = maj.dateDerniereGeneration();
        }))
        return;
    // A refused day: the keyboard stays on the date, for the correction.
    if (refus == MiseAJourTransports::Refusal::FutureDate) {
        services::refuseField(CDateMAJ, kTitre,
                              QStringLiteral("Il n'est pas possible de mettre à jour pour une date plus loin qu'aujourd'hui."));
        return;
    }
    if (refus != MiseAJourTransports::Refusal::None) {
        services::refuseField(CDateMAJ, kTitre,
                              QStringLiteral("Il n'est pas possible de mettre à jour pour une date inférieure ou égale "
                                             "à la date de la dernière mise-à-jour."));
        return;
    }
    // With a last update on the 10th and the 14th chosen, the question names the 11th to the 14th.
    // Without an earlier update only the chosen day is named.
    const QDate premier = derniere ? derniere->addDays(1) : fin;
    if (ui::Prompt::message(kTitre,
                            QStringLiteral("Voulez-vous mettre à jour tous les transports du ") + court(premier)
                                + QStringLiteral(" au ") + court(fin) + u'?',
                            ui::Buttons::YesNo, ui::Icon::Question)
        != ui::Answer::Yes)
        return;

    // Noted only after the yes, and compared later with the new boundary to tell whether any day
    // was converted.
    derniereAvant_ = derniere;
    // A stop asked for in an earlier run would otherwise end this one.
    stop_ = false;
    // Moved before OK is disabled, so the keyboard is already on the button that stays usable
    // during the run.
    BAnnuler->setFocus();
    // The days run on a connection of their own; only while they run does this
    // window alone take input, so that nothing is entered in another window for a
    // day being turned into trips made. Every box that follows (the moves' message,
    // an error report) is another window, and would not take its own keys and
    // clicks under the guard.
    struct PendantLesJours {
        FenMAJStat* w;
        explicit PendantLesJours(FenMAJStat* f) : w(f)
        {
            w->running_ = true;
            w->BOK->setEnabled(false);
            w->CDateMAJ->setEnabled(false);
            qApp->installEventFilter(w);
        }
        // Undoes the constructor's work on each way out of the block, exceptions included. The
        // filter, the flag and the two controls have to change together: a filter left without the
        // flag blocks nothing, and a flag left set would make the window refuse to close.
        ~PendantLesJours()
        {
            qApp->removeEventFilter(w);
            w->running_ = false;
            w->BOK->setEnabled(true);
            w->CDateMAJ->setEnabled(true);
        }
    };

    // Moved on as each day is reported: with the 14th as last day, a report for the 12th gives the
    // 13th, and a report for the 14th gives an invalid date. An error description can thus name
    // the day that failed, not the last one that succeeded.
    QDate enCours = premier;   // the day the loop is on; invalid during the purges
    // Goes round again only when the operator chooses to retry after an error; the other outcomes
    // return.
    for (;;) {
        Summary summary;
        // The exception is kept here and handled after the block below, once the guard and the
        // busy cursor are gone. Reporting it inside the catch would open the error box while its
        // clicks and keys are still being swallowed.
        std::exception_ptr erreur;
        {
            PendantLesJours pendant(this);
            ui::BusyCursor busy;
            try {
                summary = maj.executeAside(
                    fin,
                    [&](const Progress& p) {
                        // Shown, and the listeners told, before the next day starts.
                        enCours = p.day.isValid() && p.day < fin ? p.day.addDays(1) : QDate();
                        montreProgression(p.day, p.done, p.total);
                        emit jourTermine(p.day, p.done, p.total);
                    },
                    [this] { return stop_; });
            } catch (...) {
                erreur = std::current_exception();
            }
        }
        if (!erreur) {
            // The days done before the stop stay done, so the boundary is read and shown again,
            // and the window remains open for another run.
            if (summary.stopped) {
                lblJour->setText(QStringLiteral("Mise à jour arrêtée après le ") + court(*maj.dateDerniereMAJ()));
                afficheDerniereMAJ();
                apresMiseAJour();
                return;
            }
            if (summary.moves > 0)
                ui::Prompt::message(kTitre, QString::number(summary.moves)
                                                + QStringLiteral(" changement(s) d'adresses sont entrées en vigueur aujourd'hui.  "
                                                                 "La répartition des réservations utilisant cette adresse est à réviser."));
            // apresMiseAJour still runs on this object after close(), so the unloading that
            // closeEvent asks for has to stay deferred.
            close();
            apresMiseAJour();
            return;
        }
        // Thrown again so that notePendingException and the report run while the exception is
        // being handled.
        int resultat = 0;
        try {
            std::rethrow_exception(erreur);
        } catch (...) {
            services::notePendingException();
            services::ErrorTrap rapport(kTitreErreur, 0,
                                        failureDescription(enCours, data.VelmoranJet4().dataSource(), erreur));
            resultat = rapport.report();
        }
        if (resultat != services::ResultRetry) {
            // Days finished before the failure may have moved the boundary, so giving up refreshes
            // the same things as a normal end.
            afficheDerniereMAJ();
            apresMiseAJour();
            return;
        }
    }
}

void FenMAJStat::apresMiseAJour()
{
    namespace m = services::members;
    namespace views = services::views;
    services::ErrorTrap trap(kTitreErreur);
    // The board's dated views follow the boundary where the run left it: the trips-made
    // view on the last day converted, the dispatch view on the day after it when the
    // dispatch's default day had to move past it.
    trap.step([&] {
        const auto fin = MiseAJourTransports(data::VelmoranData::instance()).dateDerniereMAJ();
        // No boundary, or one that did not pass the earlier one, means that no day was converted
        // and the board keeps its dates. The return leaves only this step; the refreshes below
        // still run.
        if (!fin || (derniereAvant_ && *fin <= *derniereAvant_)) return;
        services::BoardLink* board = services::boardLink();
        if (!board) return;
        board->SetViewDate(views::TranspEff, *fin);
        // Take a run ending on the 14th. If the last generation was the 12th, or there was none,
        // the dispatch view goes to the 15th; if it was the 20th, the view stays where the
        // operator left it.
        if (!generationAvant_ || *generationAvant_ <= *fin) board->SetViewDate(views::ReservationDate, fin->addDays(1));
    });
    trap.step([] { services::RafraichirOptions(); });
    trap.step([] { services::CallOuts::call(m::FenReservation::AjusteDateTransport); });
    trap.step([] { services::MarqueTransportsModifies(); });
    trap.step([] { services::MarqueRetraitsModifies(); });
    trap.step([] { services::MarqueReservationsOccModifiees(); });
    trap.step([] { services::MarqueModiRegModifiees(); });
}

// Annuler and Esc arrive here. During a run they ask for a stop and leave the window open, because
// the run's callbacks still use it.
void FenMAJStat::reject()
{
    if (running_) {
        arrete();
        return;
    }
    close();
}

void FenMAJStat::closeEvent(QCloseEvent* e)
{
    // The close box gets the same answer as Annuler: the stop is asked for and the event refused,
    // so the window outlives the run. Outside a run, only the instance registered in Forms is
    // unloaded.
    if (running_) {
        arrete();
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
    // Closed, it is gone: the next showing proposes the day after the boundary again.
    if (services::Forms::find<FenMAJStat>() == this) services::Forms::unloadLater<FenMAJStat>();
}

bool FenMAJStat::eventFilter(QObject* watched, QEvent* e)
{
    // While the days run only this window takes input.
    if (running_ && isInput(e->type()) && watched->isWidgetType()) {
        // The cast relies on the isWidgetType test above. Controls inside this window have it as
        // their window() and keep their input, which is how Annuler can still be pressed;
        // returning true drops the event for the others.
        QWidget* w = static_cast<QWidget*>(watched);
        if (w->window() != this) return true;
    }
    return QDialog::eventFilter(watched, e);
}

void afficheFenMAJStat()
{
    FenMAJStat& f = services::Forms::load<FenMAJStat>();
    // Raising and activating also bring forward a window that is already showing, perhaps behind
    // others.
    f.show();
    f.raise();
    f.activateWindow();
}

} // namespace trips

// FenAddReserv: the OK of step 3. It checks the step-2 dates and every leg,
// asks before a stored one-date change is replaced, then hands the window's
// values to the ReservationWriter, which writes it all in one transaction. A
// failure is reported once and the window stays open with what was typed; the
// board is refreshed and put on the saved row only after the commit.
#include "reservation_entry/FenAddReserv.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/TextBox.h"
#include "platform/db/Clock.h"
#include "platform/db/Criterion.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "reservation_entry/ReservationWriter.h"
#include "reservation_entry/VerifieChampsReservation.h"
#include "services/BoardLink.h"
#include "services/ChangedElsewhere.h"
#include "services/CurrentOperator.h"
#include "services/ErrorTrap.h"
#include "services/ListViews.h"
#include "services/RefreshFonctions.h"
#include "services/RequiredMark.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTabBar>

namespace reservation_entry {

namespace views = services::views;

namespace {

data::VelmoranData& catalogue() { return data::VelmoranData::instance(); }

QDate dateOf(const controls::DatePicker* picker) { return picker->value().toDate(); }

void say(const QString& text, const QString& title = QStringLiteral("Velmoran"), ui::Icon icon = ui::Icon::None)
{
    ui::Prompt::message(title, text, ui::Buttons::Ok, icon);
}

// The last day turned into trips made; invalid without one.
QDate lastTripsUpdate()
{
    auto rs = catalogue().read(QStringLiteral("LastTripsUpdate"));
    return rs->hasCurrentRow() ? rs->value(0).toDate() : QDate();
}

} // namespace

bool FenAddReserv::VerifieDatesAdmission()
{
    if (modes_.ModeVisiteur || modes_.ModeModification) return true;
    db::Recordset& users = catalogue().Recordsets(QStringLiteral("QueryUsagers"));
    if (!users.isOpen() || !users.hasCurrentRow()) return true;
    // An admission without an end is not compared: the last update alone bounds the dates.
    const QDate fin = users.value(QStringLiteral("DateFinAdmission")).toDate();
    if (!fin.isValid()) return true;
    const QDate effet = users.value(QStringLiteral("DateEntreeEnVigueur")).toDate();
    const QString title = QStringLiteral("Impossible de creer la reservation");
    auto before = [&](const QDate& d) {
        say(QStringLiteral("La date de fin d'entree en vigueur (%1) de cet usager a lieu apres l'une des dates de reservation.")
                .arg(writtenDate(effet)), title);
    };
    if (modes_.ModeOperation == 1) {
        bool ok = true;
        for (auto* picker : CCreer2DateReservation) {
            const QDate d = dateOf(picker);
            if (!d.isValid()) continue;
            if (d > fin) {
                say(QStringLiteral("La date de fin d'admission (%1) de cet usager a lieu avant l'une des dates de reservation.")
                        .arg(writtenDate(fin)), title);
                ok = false;
            } else if (effet.isValid() && d < effet) {
                before(d);
                ok = false;
            }
        }
        return ok;
    }
    if (modes_.ModeOperation == 0) {
        const QDate d = dateOf(CCreer2DateDebut[0]);
        if (!d.isValid()) return true;
        if (d > fin) {
            say(QStringLiteral("La date de fin d'admission (%1) de cet usager a lieu avant la date de debut de la reservation.")
                    .arg(writtenDate(fin)), title);
            return false;
        }
        if (effet.isValid() && d < effet) {
            before(d);
            return false;
        }
    }
    return true;
}

void FenAddReserv::ColoreChampsReservation(const ReservationSnapshot& s, int index)
{
    for (const RequiredField& f : requiredFields(s, index)) services::markRequired(control(f.control, 0), f.missing);
}

QWidget* FenAddReserv::control(ReservationControl c, int element) const
{
    using C = ReservationControl;
    switch (c) {
    case C::CCreer2DateModi: return CCreer2DateModi;
    case C::CCreer2DateDebut: return CCreer2DateDebut[0];
    case C::CCreer2DateFin: return CCreer2DateFin[0];
    case C::CCreer2DateReservation: return CCreer2DateReservation[size_t(element)];
    case C::CCreer2ChoixJour: return CCreer2ChoixJour;
    case C::CCreer3AdrDepart: return CCreer3AdrDepart;
    case C::CCreer3AdrDestination: return CCreer3AdrDestination;
    case C::CCreer3Etablissement: return CCreer3Etablissement;
    case C::CCreer3Appareil: return CCreer3Appareil;
    case C::CCreer3Motif: return CCreer3Motif;
    case C::cmbAccompagnement: return cmbAccompagnement;
    case C::cmbAdmission: return cmbAdmission;
    case C::CCreer3PaiementUsager: return CCreer3PaiementUsager;
    case C::CCreer3PaiementAcc: return CCreer3PaiementAcc;
    case C::CCreer3AdrTransfert: return CCreer3AdrTransfert;
    }
    return nullptr;
}

bool FenAddReserv::VerifieModificationExistante(bool& replace)
{
    replace = false;
    // Only a change that writes a dated change row replaces a stored one; the edit of a stored change never looks.
    if (OCreer2Duree[2]->isChecked() || modes_.ModeOperation != 0) return true;
    db::Recordset* row = services::BoardAccess().currentRow();
    const QDate d = dateOf(CCreer2DateModi);
    if (!row || !d.isValid()) return true;
    if (!oneDateChangeExists(catalogue().VelmoranJet4(), row->value(QStringLiteral("NoReservationReg")).toLong(), d))
        return true;
    if (!EcraserModificationExistante()) return false;
    replace = true;
    return true;
}

bool FenAddReserv::EcraserModificationExistante()
{
    return ui::Prompt::message(QStringLiteral("Avertissement"),
                               QStringLiteral("Une modification existe déjà pour cette journée.  "
                                              "Voulez-vous écraser la modification déjà existante?"),
                               ui::Buttons::YesNo, ui::Icon::None, ui::Answer::Yes)
           == ui::Answer::Yes;
}

ReservationSnapshot FenAddReserv::snapshot(bool replace) const
{
    using K = ReservationSnapshot::Kind;
    ReservationSnapshot s;
    s.legs = &legs_;
    s.operatorCode = services::currentOperator().CodeOp;
    s.today = db::Clock::today();
    s.replaceStoredOneDateChange = replace;
    s.loaded = loaded_;
    const int frame = modes_.ModeModification ? 1 : 0;
    s.dateDebut = dateOf(CCreer2DateDebut[size_t(frame)]);
    s.dateFin = dateOf(CCreer2DateFin[size_t(frame)]);
    bool ok = false;
    const int interval = txtIntervalle[size_t(frame)]->text().toInt(&ok);
    if (ok) s.intervalle = interval;
    for (int i = 0; i < 7; ++i) s.weekdays[size_t(i)] = OCreer2Jour[size_t(i)]->isChecked();
    for (size_t j = 0; j < s.dates.size(); ++j) s.dates[j] = dateOf(CCreer2DateReservation[j]);
    s.dateModification = dateOf(CCreer2DateModi);
    s.oneDate = OCreer2Duree[0]->isChecked();
    s.visitor = modes_.ModeVisiteur;
    if (modes_.ModeModification) {
        if (db::Recordset* row = services::BoardAccess().currentRow()) {
            auto number = [&](const char* column) {
                return row->fieldIndex(QString::fromUtf8(column)) < 0 ? 0 : row->value(QString::fromUtf8(column)).toLong();
            };
            s.boardNoReservationReg = number("NoReservationReg");
            // On the dispatch view an occasional number stands in the regular column.
            s.boardNoReservationOcc = services::BoardAccess().mode() == services::views::ReservationOcc ? number("NoReservationOcc") : number("NoReservationReg");
            s.boardNoModificationReg = number("NoModificationReg");
            s.boardJourneeDeLaSemaine = int(number("JourneeDeLaSemaine"));
            s.boardMatricule = row->value(QStringLiteral("Matricule")).toText();
            s.boardNomPrenom = row->value(QStringLiteral("NomPrenom")).toText();
        }
        s.addressOwner = s.boardMatricule;
        s.kind = modes_.ModeOperation == 2   ? K::EditStoredChange
                 : modes_.ModeOperation == 1 ? K::ChangeOccasional
                 : OCreer2Duree[2]->isChecked() ? K::ChangeImmediate
                                                : K::ChangeDated;
    } else {
        s.kind = modes_.ModeOperation == 0 ? K::NewRegular : modes_.ModeStats ? K::NewTrip : K::NewOccasional;
        s.matricule = CCreer2Matricule->text();
        if (modes_.ModeVisiteur) s.nomVisiteur = CCreer2Nom->text();
        else s.addressOwner = s.matricule;
    }
    return s;
}

bool FenAddReserv::placeBoard(const ReservationSaved& saved)
{
    const bool occasional = saved.occasional;
    const qint64 key = saved.lastKey;
    const services::BoardAccess board;
    db::Recordset* rs = board.recordset();
    if (!rs || !rs->isOpen() || key == 0) return false;
    const int view = board.mode();
    QString criterion;
    if (saved.trip) {
        if (view != views::TranspEff) return false;
        criterion = QStringLiteral("Notransport = %1").arg(key);
    } else if (view == views::ReservationDate) {
        criterion = QStringLiteral("NoReservationReg = %1 AND TypeUsager = %2")
                        .arg(key).arg(db::quoteCriterionText(occasional ? QStringLiteral("Occ.") : QStringLiteral("Rég.")));
    } else if (view == views::ReservationOcc && occasional) {
        criterion = QStringLiteral("NoReservationOcc = %1").arg(key);
    } else if (view == views::ReservationReg && !occasional) {
        criterion = QStringLiteral("NoReservationReg = %1").arg(key);
    } else {
        return false;
    }
    bool found = false;
    services::ignoringFailure([&] {
        if (rs->recordCount() > 0) rs->moveFirst();
        found = rs->find(criterion);
        if (!found && rs->recordCount() > 0) rs->moveFirst();
    });
    return found;
}

void FenAddReserv::backToBoard(const ReservationSaved& saved, db::Bookmark shown)
{
    const services::BoardAccess board;
    if (modes_.ModeModification || !placeBoard(saved)) {
        // A change, or a new row the view does not list: the row the board showed before the save.
        db::Recordset* rs = board.recordset();
        services::ignoringFailure([&] {
            if (rs && rs->isOpen() && !shown.isNull() && rs->contains(shown)) board.moveTo(shown);
        });
    }
    // The keyboard goes back to the board's grid, on that row, whichever control of the
    // board its refresh left it in.
    if (grid::DataGrid* g = board.grid()) g->setFocus(Qt::OtherFocusReason);
}

void FenAddReserv::Enregistrer()
{
    if (!VerifieDatesAdmission()) return;
    // The shown leg first, so the save finds every leg up to date.
    LitControlesReservation(legs_.current());
    const ReservationSnapshot values = snapshot(false);
    const QDate maj = lastTripsUpdate();
    for (int i = 0; i < legs_.count(); ++i) {
        ColoreChampsReservation(values, i);
        if (const auto refusal = VerifieChampsReservation(values, i, maj)) {
            QWidget* focus = control(refusal->control, refusal->element);
            // A refused date is told at once; an empty required field is shown with its leg.
            if (!refusal->text.isEmpty()) {
                say(refusal->text, refusal->title, refusal->icon);
                focus->setFocus();
            }
            selectTab(i);
            if (refusal->text.isEmpty()) focus->setFocus();
            return;
        }
    }
    auto refuseExisting = [&] {
        say(QStringLiteral("Une modification existe déjà pour cette date de modification."));
        CCreer2DateModi->setFocus();
    };
    bool replace = false;
    if (modes_.ModeOperation == 0 && modes_.ModeModification && !VerifieModificationExistante(replace)) {
        refuseExisting();
        return;
    }
    ReservationSaved saved;
    for (;;) {
        const ReservationSnapshot s = snapshot(replace);
        bool written = false;
        services::ErrorTrap trap(QStringLiteral("Erreur lors de la création de l'aller-retour."));
        // "Réessayer" writes the whole reservation again; anything else leaves the window as it was.
        trap.step([&] {
            saved = ReservationWriter(catalogue()).write(s);
            written = true;
        });
        if (!written) return;
        // Another copy stored that day's change while this window was open: the operator chooses again.
        if (!saved.changeExists) break;
        if (!EcraserModificationExistante()) {
            refuseExisting();
            return;
        }
        replace = true;
    }
    if (!saved.found) {
        say(QStringLiteral("Modification impossible: Réservation non trouvée..."));
        return;
    }
    if (saved.changedElsewhere) {
        // The board shows the row again as stored once this window closes; the input stays until then.
        services::MarqueReservationsRegModifiees();
        services::MarqueReservationsOccModifiees();
        services::MarqueModiRegModifiees();
        services::ditModifieAilleurs(QStringLiteral("Velmoran"), QStringLiteral("cette réservation"), QStringLiteral("la"));
        return;
    }
    const db::Bookmark shown = services::BoardAccess().current();
    if (modes_.ModeOperation == 2 || (modes_.ModeOperation == 0 && modes_.ModeModification)) services::MarqueModiRegModifiees();
    else if (saved.trip) services::MarqueTransportsModifies();
    else if (modes_.ModeOperation == 1) services::MarqueReservationsOccModifiees();
    else services::MarqueReservationsRegModifiees();
    backToBoard(saved, shown);
    accept();
}

} // namespace reservation_entry

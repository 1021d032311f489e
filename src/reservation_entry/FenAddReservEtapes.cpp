// FenAddReserv: entry points, first activation, step 1, the set-up of steps 2
// and 3, the consultation, the address lists, the window's keys and its cancels.
#include "services/MainWindowLink.h"
#include "reservation_entry/FenAddReserv.h"

#include "data/VelmoranData.h"
#include "platform/controls/AmountBox.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/TimePicker.h"
#include "platform/controls/UpDown.h"
#include "platform/db/Clock.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/VirtualKey.h"
#include "reservation_entry/ReservationWriter.h"
#include "services/BoardLink.h"
#include "services/CallOuts.h"
#include "services/DataFonctions.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/ListViews.h"
#include "services/RequiredMark.h"
#include "services/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>

namespace reservation_entry {

using services::ErrorTrap;
using services::Forms;
using services::LoadResString;
namespace views = services::views;

namespace {

// One instance serves the whole program, so moving, sorting or filtering one of its recordsets
// here shows wherever that recordset is used.
data::VelmoranData& catalogue() { return data::VelmoranData::instance(); }
db::Recordset& users() { return catalogue().Recordsets(QStringLiteral("QueryUsagers")); }
void openWhenClosed(db::Recordset& rs)
{
    // An open list is left as it is. This matters for the users: reopening it in PrepareEtapes2et3
    // could lose the row picked in step 1.
    if (!rs.isOpen()) rs.open();
}

void message(const QString& text, const QString& title = QStringLiteral("Velmoran"))
{
    ui::Prompt::message(title, text, ui::Buttons::Ok);
}

// Shows the window modally, owned by the main window, then unloads it.
void showModal(FenAddReserv& w)
{
    // Returns once the window has closed. The unload then ends the window's life, so callers must
    // not touch it after showModal.
    services::mainwindow::runModalOver(w);
    Forms::unload<FenAddReserv>();
}

// Locked, out of the tab order, still showing its value.
void lockCombo(controls::DataCombo* c, bool locked)
{
    c->setLocked(locked);
    // ClickFocus drops the combo from the tab order but still lets a mouse click reach it.
    c->setFocusPolicy(locked ? Qt::ClickFocus : Qt::StrongFocus);
}

// Binds a combo's list to a command whose one text parameter is `value`.
void bindWithParameter(controls::DataCombo* c, const QString& command, const QString& value)
{
    auto& d = catalogue();
    // A null string becomes a database null, whereas an empty one is passed on as text. The
    // parameter has to be set before the query opens, and the combo is attached last, to rows that
    // are already the right ones.
    d.Commands(command).setParameter(0, value.isNull() ? db::Value() : db::Value(value));
    d.openQuery(command);
    c->setRowMember(command);
}

} // namespace

// ---------------------------------------------------------------- entry points

void FenAddReserv::CreerReservation(int SelModeOperation)
{
    // The board's view decides what is created. The modes are worked out before the window is
    // loaded, so a view without creation returns before any window exists.
    ErrorTrap trap(LoadResString(str::ErrorCreatingReservation));
    int view = 0;
    trap.step([&] { view = services::BoardAccess().mode(); });
    int operation = 0;
    bool stats = false, visitor = false;
    switch (view) {
    case views::ReservationReg: break;
    case views::ReservationOcc: operation = 1; visitor = true; break;
    case views::ReservationDate:
        // In the dated view the caller chooses: 1 creates an occasional reservation, open to
        // visitors, and other values leave it regular, for users alone.
        if (SelModeOperation == 1) operation = 1, visitor = true;
        break;
    case views::TranspEff: operation = 1; stats = true; visitor = true; break;
    default: return;   // no creation in the other views
    }
    FenAddReserv* w = nullptr;
    trap.step([&] { w = &Forms::load<FenAddReserv>(); });
    // The pointer stays null when loading failed, and the steps below would dereference it.
    if (!w || trap.leaving()) return;
    trap.step([&] {
        // The modes not named here go back to false. They must be in place before the window is
        // shown, because Form_Activate chooses its set-up from them.
        w->modes_ = {.ModeOperation = operation, .ModeStats = stats};
        // The visitor part is closed for a regular reservation.
        w->FrameVisiteur->setEnabled(visitor);
        w->optVisiteur->setEnabled(visitor);
    });
    trap.step([&] { showModal(*w); });
}

void FenAddReserv::ConsulterReservation()
{
    ErrorTrap trap(LoadResString(str::ErrorShowingReservationChange));
    db::Recordset* row = nullptr;
    int view = 0;
    trap.step([&] {
        const services::BoardAccess board;
        row = board.currentRow();
        view = board.mode();
    });
    if (!row || trap.leaving()) return;
    // -1 means that no kind has been found. It remains for other views, and in the dated view for
    // a row whose TypeUsager is neither of the two texts.
    int operation = -1;
    trap.step([&] {
        if (view == views::ReservationReg) operation = 0;
        else if (view == views::ReservationOcc) operation = 1;
        else if (view == views::ReservationDate) {
            // The dated view mixes regular and occasional rows, so the row itself has to tell its
            // kind.
            const QString type = row->value(QStringLiteral("TypeUsager")).toText();
            if (type == QLatin1String("Occ")) operation = 1;
            else if (type == QString::fromUtf8("Rég.")) operation = 0;
        }
    });
    if (operation < 0) return;   // a row that cannot be consulted here: nothing is shown
    FenAddReserv* w = nullptr;
    trap.step([&] { w = &Forms::load<FenAddReserv>(); });
    if (!w || trap.leaving()) return;
    trap.step([&] {
        w->modes_ = {.ModeOperation = operation, .ModeConsultation = true};
        // With its OK disabled, the window cannot start a save by that button. Disabling the add
        // button also stops Ctrl+F2 and Ctrl+A, since eventFilter tests it.
        w->BCreer4Ok->setEnabled(false);
        w->cmdAddReservation->setEnabled(false);
    });
    trap.step([&] { showModal(*w); });
}

void FenAddReserv::ModifierReservation(int SelModeOperation)
{
    ErrorTrap trap(LoadResString(str::ErrorShowingReservationChange));
    bool row = false;
    // Only the presence of a row is checked here. PrepareEtapes2et3 fetches the row again when it
    // fills the window.
    trap.step([&] { row = services::BoardAccess().currentRow() != nullptr; });
    if (!row || trap.leaving()) return;
    FenAddReserv* w = nullptr;
    trap.step([&] { w = &Forms::load<FenAddReserv>(); });
    if (!w || trap.leaving()) return;
    // The caller's value is taken as it is and steers the step-2 set-up: 0 proposes a change date,
    // 1 shows the stored transport date, 2 shows the date of an existing change.
    w->modes_ = {.ModeOperation = SelModeOperation, .ModeModification = true};
    trap.step([&] { showModal(*w); });
}

// ---------------------------------------------------------------- activation

void FenAddReserv::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // After the window paints; later activations change nothing.
    if (PremiereActivation) QTimer::singleShot(0, this, &FenAddReserv::Form_Activate);
}

void FenAddReserv::Form_Activate()
{
    // Two shows before the timer runs would queue two calls. The flag lets the first through and
    // stops the second, which would otherwise set the window up again over the user's entries.
    if (!PremiereActivation) return;
    PremiereActivation = false;
    // The third kind of change is closed first and opened again below in one case, the
    // modification of a regular reservation.
    OCreer2Duree[2]->setEnabled(false);
    if (modes_.ModeConsultation) {
        PrepareConsultation();
    } else if (modes_.ModeModification) {
        if (modes_.ModeOperation == 0) OCreer2Duree[2]->setEnabled(true);
        PrepareEtapes2et3();
        // closing_ tells that the set-up has already rejected the window, so no roles or frames
        // are set on it.
        if (closing_) return;
        // The person of an existing reservation is not chosen again, so step 1 is closed.
        FrameCreer1->setEnabled(false);
        setRoles(BCreer4Ok, BCreer4Annuler);
    } else {
        PrepareEtape1();
    }
}

// ---------------------------------------------------------------- step 1

void FenAddReserv::PrepareEtape1()
{
    // The user list is opened before the grid is bound to it, so that the grid has rows to show.
    openWhenClosed(users());
    GrilleCreer->setDataMember(QStringLiteral("QueryUsagers"));
    GrilleCreer->ReBind();
    GrilleCreer->Refresh();
    pages_->setCurrentWidget(FrameCreer1);
    FrameCreer1->setEnabled(true);
    // Enter and Esc act on the step-1 buttons until BCreer1OK_Click hands these roles to the
    // step-3 ones.
    setRoles(BCreer1OK, BCreer1Annuler);
    CCreer1Matricule->setFocus();
    // The name and number belong to the later steps and stay hidden until showStep3 shows them.
    CCreer2Nom->hide();
    CCreer2Matricule->hide();
    FrameCreer2Reg->setEnabled(false);
    FrameCreer2Occ->setEnabled(false);
    frmEtape3->setEnabled(false);
    // Nobody has been chosen yet. BCreer1OK_Click sets these two again from the option that is
    // ticked.
    modes_.ModeVisiteur = false;
    modes_.ModeArret = false;
}

void FenAddReserv::Recherche(QLineEdit* box, const QString& column)
{
    // Typing in a search box chooses the user option, even when the box has just been emptied.
    optUsager->setChecked(true);
    const QString text = box->text();
    if (text.isEmpty()) return;
    // Errors are ignored: the list stays where they leave it.
    services::ignoringFailure([&] {
        db::Recordset& rs = users();
        if (!rs.isOpen()) return;
        // Sorting on the searched column makes the first row at or above the typed text the
        // nearest match. With numbers "120", "135" and "150", typing "13" lands on "135".
        // BCreer1OK_Click then takes the row where the search stopped.
        rs.setSort(column);
        if (rs.recordCount() == 0) return;
        rs.moveFirst();
        // The typed text is a value, apostrophes included.
        rs.find(column + QStringLiteral(" >= ") + db::quoteCriterionText(text));
    });
}

void FenAddReserv::BCreer1OK_Click()
{
    // A visitor or a stop needs a name.
    auto named = [&](QLineEdit* name, int refusal, bool stop) {
        // On a refusal the modes stay as they were and the user remains in step 1, because the
        // caller returns at once.
        if (name->text().isEmpty()) {
            services::refuseField(name, QStringLiteral("Velmoran"), LoadResString(refusal));
            return false;
        }
        modes_.ModeVisiteur = true;
        modes_.ModeArret = stop;
        return true;
    };
    // The ticked option decides, not the boxes that are filled: a visitor's name left behind is
    // ignored when the user option is ticked.
    if (optVisiteur->isChecked()) {
        if (!named(CCreer1NomVisiteur, str::VisitorNameRequired, false)) return;
    } else if (optArret->isChecked()) {
        if (!named(txtNomArret, str::StopNameRequired, true)) return;
    } else {
        modes_.ModeVisiteur = false;
        modes_.ModeArret = false;
        db::Recordset& rs = users();
        // The search can leave the list without a current row, and the fields below are read from
        // that row.
        if (!rs.isOpen() || !rs.hasCurrentRow()) {
            services::refuseField(CCreer1Matricule, QStringLiteral("Velmoran"),
                                  QStringLiteral("Vous devez choisir un usager dans la liste."));
            return;
        }
        // "VISIT" is the number given to visitors further down. Taking it from the list would make
        // a reservation without the visitor's name.
        if (rs.value(QStringLiteral("Matricule")).toText() == QLatin1String("VISIT")) {
            message(QStringLiteral("Pour une réservation occasionnelle, vous devez entrez le nom du visiteur et "
                                   "cliquer sur le bouton Visiteur."));
            return;
        }
    }
    // The legs are emptied only once the choice is accepted, so a refusal above costs nothing. The
    // reference to leg 0 is taken after the reset.
    legs_.reset();
    cReservation& leg = legs_.leg(0);
    // A stop sets ModeVisiteur too, so ModeArret has to be tested along with it before the plain
    // visitor case.
    if (modes_.ModeVisiteur && modes_.ModeArret) {
        CCreer2Nom->setText(txtNomArret->text());
        CCreer2Matricule->setText(QStringLiteral("ARRET"));
    } else if (modes_.ModeVisiteur) {
        CCreer2Nom->setText(CCreer1NomVisiteur->text());
        CCreer2Matricule->setText(QStringLiteral("VISIT"));
    } else {
        db::Recordset& rs = users();
        auto text = [&](const char* name) { return services::LitChampTexte(rs.field(QString::fromUtf8(name))); };
        CCreer2Nom->setText(text("Nom") + QStringLiteral(", ") + text("Prenom"));
        CCreer2Matricule->setText(text("Matricule"));
        auto code = [&](const char* name) {
            const QString t = text(name);
            // An empty field becomes a null code, so the leg does not hold an empty text as if it
            // were a code.
            return t.isEmpty() ? db::Value() : db::Value(t);
        };
        leg.Etablissement = code("Etablissement");
        leg.ModePaiement = code("ModePaiement");
        leg.Appareil = code("Appareil");
        // A user with a comment choice brings it along with the text: 2 gives type 2 and the
        // stored comment. At 0 or below the leg gets type 1 and an empty comment.
        const int choix = int(rs.value(QStringLiteral("ChoixComm")).toLong());
        if (choix > 0) {
            leg.TypeCommentaire = choix;
            leg.Commentaire = text("Commentaires");
        } else {
            leg.TypeCommentaire = 1;
            leg.Commentaire.clear();
        }
    }
    leg.AllerRetour = QStringLiteral("AS");
    // Completes leg 0 with the admission and escort types and the default departure.
    // ChargeControlesReservation must therefore come after it, or the controls would show a leg
    // that is not finished.
    PrepareEtapes2et3();
    // The set-up rejects the window when the user lacks an admission or escort type, and nothing
    // more is then prepared.
    if (closing_) return;
    FrameCreer1->setEnabled(false);
    setRoles(BCreer4Ok, BCreer4Annuler);
    ChargeControlesReservation(0);
}

// ---------------------------------------------------------------- steps 2 and 3

void FenAddReserv::showStep3()
{
    // The focus leaves step 1 for the control the set-up chooses, never for
    // whatever control Qt would pass it to (a code combo would open its list).
    if (QWidget* f = focusWidget()) f->clearFocus();
    // The frame is enabled here because controls inside a disabled frame cannot take the focus
    // that the set-up gives later on.
    frmEtape3->setEnabled(true);
    CCreer2Matricule->show();
    CCreer2Nom->show();
    pages_->setCurrentIndex(1);
}

void FenAddReserv::PrepareEtapes2et3()
{
    // Serves creation and modification alike: shared lists first, then the types, leg 0, and last
    // the step-2 frame that fits the mode. The steps are trapped one by one, under a single error
    // title.
    ErrorTrap trap(LoadResString(str::ErrorShowingReservationForm));
    trap.step([&] { showStep3(); });
    // The validation reads the user list: it is open whatever the entry.
    trap.step([&] { openWhenClosed(users()); });
    // Must precede the search for a default departure, which reads the address list opened here.
    trap.step([&] { RefreshAdressesUsager(); });

    db::Recordset* row = nullptr;
    QString admission, escort, matricule;
    bool noAdmission = false, noEscort = false;
    trap.step([&] {
        // A visitor or a stop has no stored types, so the three texts stay empty and the combos
        // are emptied further down.
        if (modes_.ModeVisiteur) return;
        if (modes_.ModeModification) {
            row = services::BoardAccess().currentRow();
            // The exception leaves the step before the null row is read, and the test of the trap
            // after this step decides whether to go on.
            if (!row) throw std::runtime_error("La réservation n'a pas de ligne courante.");
            admission = row->value(QStringLiteral("TypeAdmission")).toText();
            escort = row->value(QStringLiteral("TypeAcc")).toText();
            matricule = row->value(QStringLiteral("Matricule")).toText();
        } else {
            db::Recordset& u = users();
            // Whether the types are null is kept apart from their text, because the refusal below
            // rests on null alone.
            noAdmission = u.value(QStringLiteral("TypeAdmission")).isNull();
            noEscort = u.value(QStringLiteral("Accompagnement")).isNull();
            admission = u.value(QStringLiteral("TypeAdmission")).toText();
            escort = u.value(QStringLiteral("Accompagnement")).toText();
            matricule = u.value(QStringLiteral("Matricule")).toText();
        }
    });
    if (trap.leaving()) return;

    cReservation& leg0 = legs_.leg(0);
    // The admission type, then the escort type; a user without one cannot travel.
    if (!modes_.ModeVisiteur && !modes_.ModeModification && (noAdmission || noEscort)) {
        // When both types are missing, the message speaks of the admission type.
        message(noAdmission ? QStringLiteral("L'usager sélectionné n'a pas de type d'admission.  Retournez dans la "
                                             "section Usagers pour en assiger un.")
                            : QStringLiteral("L'usager sélectionné n'a pas de type d'accompagnement.  Retournez dans "
                                             "la section Usagers pour en assiger un."),
                QStringLiteral("Usagers sans type d'admission"));
        // Set before the window is rejected: it is how Form_Activate and BCreer1OK_Click learn
        // that they must stop.
        closing_ = true;
        reject();
        return;
    }
    trap.step([&] {
        if (modes_.ModeVisiteur) {
            leg0.TypeAdmission.clear();
            leg0.TypeAcc.clear();
            for (controls::DataCombo* c : {cmbAdmission, cmbAccompagnement, cmbEnfantAdmission, cmbEnfantAcc}) {
                // The lists are detached as well as blanked, so no choice for a user can remain
                // under a visitor.
                c->setRowMember(QString());
                c->setText(QString());
                c->setEnabled(false);
            }
            return;
        }
        // The person's type is the parameter of each query, so the combo offers the choices that
        // go with that type.
        bindWithParameter(cmbAdmission, QStringLiteral("QueryChoixTypeAdmission"), admission);
        bindWithParameter(cmbAccompagnement, QStringLiteral("QueryChoixAccompagnement"), escort);
        if (modes_.ModeModification) {
            // A modification shows the types of the stored row but does not let them be changed.
            lockCombo(cmbAdmission, true);
            lockCombo(cmbAccompagnement, true);
        } else {
            // A leg holds a single code: a combined one is chosen in step 3.
            leg0.TypeAdmission = legAdmission(admission);
            leg0.TypeAcc = legEscort(escort);
            // A single code leaves nothing to choose, so its combo is locked. It stays open for a
            // combined type, from which the user picks one.
            lockCombo(cmbAdmission, !isCombinedAdmission(admission));
            lockCombo(cmbAccompagnement, !isCombinedEscort(escort));
        }
        bindWithParameter(cmbEnfantAdmission, QStringLiteral("QueryEnfants"), matricule);
        // Both child combos share QueryEnfants. It has just been opened with the person's number
        // for the first one, so the second is merely attached.
        cmbEnfantAcc->setRowMember(QStringLiteral("QueryEnfants"));
        cmbEnfantAdmission->setEnabled(admission == QLatin1String("AE"));
        // In a creation the escort's child list starts open whatever the type. EnfantSuitType
        // closes it when the escort combo changes to a code other than "RP".
        cmbEnfantAcc->setEnabled(!modes_.ModeModification || escort == QLatin1String("RP"));
    });

    if (!modes_.ModeModification) {
        // The default departure: the home address (rank 0), else the first entry after "A".
        trap.step([&] {
            db::Recordset& a = catalogue().Recordsets(QStringLiteral("QueryAdresseUsager"));
            if (a.recordCount() > 0) {
                a.moveFirst();
                // With codes "0", "A" and "B" the address "0" is taken. Without "0" the second
                // search passes over "A" and takes "B". When neither search succeeds, the
                // departure stays unset.
                bool found = a.find(QStringLiteral("CodeAdresse = '0'"));
                if (!found) {
                    a.moveFirst();
                    found = a.find(QStringLiteral("CodeAdresse > 'A'"));
                }
                if (found) leg0.NoAdresseDepart = a.value(QStringLiteral("NoAdresse"));
            }
            // The departure and destination combos list this same recordset, so a filter left on
            // it would shorten their choices.
            a.clearFilter();
        });
    } else {
        trap.step([&] {
            CCreer2Nom->setText(row->value(QStringLiteral("NomPrenom")).toText());
            CCreer2Matricule->setText(row->value(QStringLiteral("Matricule")).toText());
            // The row replaces whatever leg 0 held, so leg 0 is asked for again below instead of
            // going through the earlier reference.
            legs_.reset();
        });
        trap.step([&] {
            // Loading the row has a trap of its own, and so an error title of its own, inside the
            // step of the outer one.
            ErrorTrap load(LoadResString(str::ErrorSavingReservation));
            load.step([&] { ChargeReservationGrille(*row, legs_.leg(0)); });
        });
        trap.step([&] { ChargeControlesReservation(0); });
        // What the save must still find in the row, so that it never puts back what another copy changed.
        trap.step([&] { loaded_ = loadedRow(catalogue().VelmoranJet4(), snapshot(false), row); });
    }

    // Step 2.
    const QDate today = db::Clock::today();
    if (modes_.ModeModification) {
        trap.step([&] {
            // A modification concerns one stored reservation, so no leg can be added to it.
            cmdAddReservation->setEnabled(false);
            FrameCreer2Reg->setEnabled(false);
        });
        trap.step([&] { services::TransfertHeureDTPicker(*CCreer3HeureDepart, row->field(QStringLiteral("HeureDepart"))); });
        trap.step([&] {
            services::TransfertHeureDTPicker(*CCreer3HeureRendezVous, row->field(QStringLiteral("HeureRendezVous")));
        });
        // The interval shown is the reservation's own, and the save writes what it shows.
        trap.step([&] {
            // Not every board view carries this column. Without it, or with a null value, the
            // up-down keeps its present setting.
            if (row->fieldIndex(QStringLiteral("Intervalle")) < 0) return;
            const db::Value v = row->value(QStringLiteral("Intervalle"));
            if (!v.isNull()) UpdIntervalle[1]->setValue(int(v.toLong()));
        });
        if (modes_.ModeOperation == 0) {
            trap.step([&] {
                // When the board shows a single day, that day is proposed, otherwise tomorrow.
                // proposedChangeDate also takes the weekday of the reservation into account.
                const QDate proposed = services::BoardAccess().mode() == services::views::ReservationDate ? services::boardDate() : today.addDays(1);
                CCreer2DateModi->setValue(proposedChangeDate(proposed, row->value(QStringLiteral("JourneeDeLaSemaine"))));
            });
            // In the paired step-2 controls, element 1 serves the modification, and element 0 the
            // creation and the consultation of a regular reservation.
            trap.step([&] { services::TransfertDateDTPicker(*CCreer2DateDebut[1], row->field(QStringLiteral("DateDebut"))); });
            trap.step([&] { services::TransfertDateDTPicker(*CCreer2DateFin[1], row->field(QStringLiteral("DateFin"))); });
            // Called outright, so the weekday name is filled whether or not setting the picker
            // signals a change.
            trap.step([&] { CCreer2DateModi_Change(); });
        } else if (modes_.ModeOperation == 2) {
            trap.step([&] {
                CCreer2DateModi->setValue(row->value(QStringLiteral("DateModification")).toDate());
                CCreer2DateModi_Change();
            });
            trap.step([&] {
                const bool once = row->value(QStringLiteral("Indicateur")).toText() == QLatin1String("MT");
                // "MT" marks a change for one date, the first kind, and other values tick the
                // second. Ticking by code does not run OCreer2Duree_Click, so the date controls
                // keep their state.
                OCreer2Duree[once ? 0 : 1]->setChecked(true);
            });
        }
        trap.step([&] {
            if (modes_.ModeOperation == 1) {
                // The frame is enabled and brought to the front before its control takes the
                // focus, since Qt gives no focus to a disabled control.
                FrameCreer2Modi->setEnabled(false);
                FrameCreer2Occ->setEnabled(true);
                showStoredDate(*row);
                CCreer2DateReservation[0]->setFocus();
            } else {
                FrameCreer2Occ->setEnabled(false);
                FrameCreer2Modi->setEnabled(true);
                step2_->setCurrentWidget(FrameCreer2Modi);
                CCreer2DateModi->setFocus();
            }
        });
    } else {
        trap.step([&] { cmdAddReservation->setEnabled(true); });
        if (modes_.ModeOperation == 0) {
            trap.step([&] {
                for (QCheckBox* b : OCreer2Jour) b->setChecked(false);
                // A new regular reservation starts today with a blank end date, and no weekday is
                // ticked until a set or a box is chosen.
                CCreer2DateDebut[0]->setValue(today);
                services::EffaceDateDTPicker(*CCreer2DateFin[0]);
                FrameCreer2Reg->setEnabled(true);
                FrameCreer2Modi->setEnabled(false);
                FrameCreer2Occ->setEnabled(false);
                step2_->setCurrentWidget(FrameCreer2Reg);
                CCreer2ChoixJour->setFocus();
            });
        } else {
            trap.step([&] {
                step2_->setCurrentWidget(FrameCreer2Occ);
                FrameCreer2Reg->setEnabled(false);
                FrameCreer2Modi->setEnabled(false);
                FrameCreer2Occ->setEnabled(true);
                // A trip made takes the board's day, other reservations take tomorrow: on 10
                // March, 11 March is proposed.
                CCreer2DateReservation[0]->setValue(modes_.ModeStats ? services::boardDate() : today.addDays(1));
                for (int i = 1; i < 8; ++i) {
                    services::EffaceDateDTPicker(*CCreer2DateReservation[size_t(i)]);
                    // One more date is open for a planned reservation and none for a trip made.
                    // The loop comes after the first date is set, because that change may open the
                    // second picker, which a trip made must keep closed.
                    CCreer2DateReservation[size_t(i)]->setEnabled(!modes_.ModeStats && i == 1);
                }
                CCreer2DateReservation[0]->setFocus();
            });
        }
    }
}

void FenAddReserv::showStoredDate(db::Recordset& row)
{
    step2_->setCurrentWidget(FrameCreer2Occ);
    // Filling the first date may open the second one through its change handler, so the closing
    // loop has to come afterwards.
    services::TransfertDateDTPicker(*CCreer2DateReservation[0], row.field(QStringLiteral("DateTransport")));
    for (int i = 1; i < 8; ++i) {
        services::EffaceDateDTPicker(*CCreer2DateReservation[size_t(i)]);
        CCreer2DateReservation[size_t(i)]->setEnabled(false);
    }
}

void FenAddReserv::PrepareConsultation()
{
    // Fills the window much as a modification does, but keeps no copy of the row, since nothing
    // will be saved.
    ErrorTrap trap(LoadResString(str::ErrorShowingReservationForm));
    db::Recordset* row = nullptr;
    trap.step([&] {
        row = services::BoardAccess().currentRow();
        if (!row) throw std::runtime_error("La réservation n'a pas de ligne courante.");
    });
    if (trap.leaving() || !row) return;
    trap.step([&] { showStep3(); });
    // Disabling the enclosing frame closes the leg controls inside it in one go, while their
    // values stay in view.
    trap.step([&] { frmReservation->setEnabled(false); });
    trap.step([&] { openWhenClosed(users()); });
    trap.step([&] { RefreshAdressesUsager(); });
    trap.step([&] {
        CCreer2Nom->setText(row->value(QStringLiteral("NomPrenom")).toText());
        CCreer2Matricule->setText(row->value(QStringLiteral("Matricule")).toText());
    });
    trap.step([&] {
        // Leg 0 is filled from the row and then shown by ChargeControlesReservation, so this order
        // must hold.
        legs_.reset();
        ErrorTrap load(LoadResString(str::ErrorSavingReservation));
        load.step([&] { ChargeReservationGrille(*row, legs_.leg(0)); });
    });
    trap.step([&] { ChargeControlesReservation(0); });
    trap.step([&] { cmdAddReservation->setEnabled(false); });
    trap.step([&] {
        // ConsulterReservation gives 0 for a regular row and 1 for an occasional one, which has a
        // single date in place of a period.
        if (modes_.ModeOperation != 0) {
            FrameCreer2Modi->setEnabled(false);
            FrameCreer2Occ->setEnabled(false);
            showStoredDate(*row);
        } else {
            services::TransfertDateDTPicker(*CCreer2DateDebut[0], row->field(QStringLiteral("DateDebut")));
            services::TransfertDateDTPicker(*CCreer2DateFin[0], row->field(QStringLiteral("DateFin")));
            // The column may be missing from the view or null in the row, and the interval is then
            // left as it stands.
            if (row->fieldIndex(QStringLiteral("Intervalle")) >= 0 && !row->value(QStringLiteral("Intervalle")).isNull())
                UpdIntervalle[0]->setValue(int(row->value(QStringLiteral("Intervalle")).toLong()));
            FrameCreer2Occ->setEnabled(false);
            FrameCreer2Reg->setEnabled(false);
            step2_->setCurrentWidget(FrameCreer2Reg);
        }
    });
    // Esc closes a consultation as its "Annuler" does; Enter does nothing.
    setRoles(nullptr, BCreer4Annuler);
}

void FenAddReserv::RefreshAdressesUsager()
{
    ErrorTrap trap(LoadResString(str::ErrorRefreshingUserAddresses));
    QString matricule;
    // Becomes false when the user list is closed: the person is then unknown and the address lists
    // are not touched.
    bool known = true;
    trap.step([&] {
        if (modes_.ModeVisiteur) {
            // Visitors and stops share the addresses of a common number, the same one that
            // BCreer1OK_Click shows in step 2.
            matricule = modes_.ModeArret ? QStringLiteral("ARRET") : QStringLiteral("VISIT");
        } else if (modes_.ModeModification || modes_.ModeConsultation) {
            // The board row gives the person here, because the user list need not be on the person
            // whose reservation is shown.
            db::Recordset* row = services::BoardAccess().currentRow();
            matricule = row ? row->value(QStringLiteral("Matricule")).toText() : QString();
        } else {
            // The user list is read only for a new reservation of a user.
            db::Recordset& u = users();
            if (!u.isOpen()) known = false;
            else if (u.hasCurrentRow()) matricule = u.value(QStringLiteral("Matricule")).toText();
        }
    });
    if (!known || trap.leaving()) return;
    trap.step([&] {
        // A single query serves both address combos. Its parameter must be set before it opens, or
        // it would list the addresses of the previous person.
        catalogue().Commands(QStringLiteral("QueryAdresseUsager")).setParameter(0, matricule);
        catalogue().openQuery(QStringLiteral("QueryAdresseUsager"));
    });
    for (controls::DataCombo* c : {CCreer3AdrDepart, CCreer3AdrDestination}) {
        trap.step([&] {
            // The choice is read before the list is attached again and restored afterwards, so a
            // refresh after an edit keeps the address already chosen. A combo without a choice
            // stays without one.
            const db::Value chosen = services::LitValeurCombo(*c);
            c->setRowMember(QStringLiteral("QueryAdresseUsager"));
            if (!chosen.isNull()) c->setBoundText(chosen.toText());
        });
    }
}

// ---------------------------------------------------------------- keys and cancels

bool FenAddReserv::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !isVisible()) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Each key once, as the focused control (or the window) receives it.
    if (!w || (w != QApplication::focusWidget() && !(w == this && !QApplication::focusWidget()))) return false;
    // Keys meant for another window, such as an editor opened over this one, are not taken.
    if (w != this && !isAncestorOf(w)) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    if (!(k->modifiers() & Qt::ControlModifier)) return false;
    // Ctrl+A adds a leg but is passed on, so the focused box still gets its own Ctrl+A. Ctrl+F2
    // stops here even when no leg can be added.
    if (k->key() == Qt::Key_F2 || k->key() == Qt::Key_A) {
        // The button's state is the common test for both ways of adding a leg. It is off in
        // consultation and modification, where the keys then add nothing.
        if (frmEtape3->isEnabled() && cmdAddReservation->isEnabled()) cmdAddReservation_Click();
        // Ctrl+F2 only adds a leg: it never also opens the editor of the focused combo.
        return k->key() == Qt::Key_F2;
    }
    return false;
}

void FenAddReserv::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Esc clicks the current cancel button so that its whole action runs, including the
        // redisplay of the board in step 3. Left to QDialog, Esc would merely reject the window.
        if (cancelButton_ && cancelButton_->isEnabled()) cancelButton_->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FenAddReserv::BCreer4Annuler_Click()
{
    // The rejected window still exists at this point, since showModal unloads it once the modal
    // loop has returned. Using it here is therefore allowed.
    reject();
    services::BoardAccess().redisplay();
}

} // namespace reservation_entry

namespace reservation_entry {

void FenAddReserv::wireStep1()
{
    connect(CCreer1Matricule, &QLineEdit::textChanged, this,
            [this] { Recherche(CCreer1Matricule, QStringLiteral("Matricule")); });
    connect(CCreer1Nom, &QLineEdit::textChanged, this, [this] { Recherche(CCreer1Nom, QStringLiteral("Nom")); });
    connect(CCreer1Prenom, &QLineEdit::textChanged, this, [this] { Recherche(CCreer1Prenom, QStringLiteral("Prenom")); });
    // Typing a visitor's or a stop's name ticks the matching option, as the search boxes do for a
    // user, so the last box typed in decides what OK does.
    connect(CCreer1NomVisiteur, &QLineEdit::textChanged, this, [this] { optVisiteur->setChecked(true); });
    connect(txtNomArret, &QLineEdit::textChanged, this, [this] { optArret->setChecked(true); });
    connect(BCreer1OK, &QPushButton::clicked, this, [this] { BCreer1OK_Click(); });
    // A double click on a user counts as OK and goes through the same checks.
    connect(GrilleCreer, &grid::DataGrid::dblClick, this, [this] { BCreer1OK_Click(); });
    // Cancelling in step 1 just closes the window, without redisplaying the board as the step-3
    // cancel does.
    connect(BCreer1Annuler, &QPushButton::clicked, this, [this] { reject(); });
    connect(BCreer4Annuler, &QPushButton::clicked, this, [this] { BCreer4Annuler_Click(); });
    connect(BCreer4Ok, &QPushButton::clicked, this, [this] { Enregistrer(); });
    connect(cmdAddReservation, &QPushButton::clicked, this, [this] { cmdAddReservation_Click(); });
}

} // namespace reservation_entry

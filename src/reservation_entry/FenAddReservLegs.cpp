// FenAddReserv: a leg between its record and the step-3 controls, and the leg tabs.
#include "reservation_entry/FenAddReserv.h"

#include "platform/controls/AmountBox.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/Tag.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/TimePicker.h"
#include "services/DataFonctions.h"
#include "services/ErrorTrap.h"
#include "services/StringTable.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>

namespace reservation_entry {

using services::ErrorTrap;

namespace {

// A leg without a time reaches its picker as the zero date, so the three time pickers are set on
// every load and none keeps the previous leg's time.
db::Value timeOrZero(const db::Value& t) { return isNoTime(t) ? services::zeroDate() : t; }

// Zero is shown as an empty box, so a stored 0 and a missing amount look alike here; readAmount
// tells them apart again from the record.
void showAmount(controls::AmountBox* box, double amount)
{
    box->setRawText(amount == 0 ? QString() : services::valueText(db::Value::currency(amount)));
}

std::optional<double> readAmount(const controls::AmountBox* box, const std::optional<double>& before)
{
    // An empty box means 0 if the leg already had an amount, and no amount otherwise. With 12.50
    // stored and the box cleared, 0 is kept and the next load does not bring back the payment
    // mode's amount; a leg that had none stays without one.
    if (box->rawText().trimmed().isEmpty()) return before ? std::optional<double>(0.0) : std::nullopt;
    // Text that yields no amount counts as 0.
    return box->amount().value_or(0.0);
}

} // namespace

// Fills the controls from the leg's record without changing the record. The order matters, because
// some controls set the state of others, and the amounts come after the payment modes they may
// depend on.
void FenAddReserv::ChargeControlesReservation(int index)
{
    ErrorTrap trap(services::LoadResString(str::ErrorRefreshingUserAddresses));
    const cReservation& leg = legs_.leg(index);
    loading_ = true;
    auto combo = [&](controls::DataCombo* c, const db::Value& v) {
        trap.step([&] { services::AfficheValeurCombo(*c, v); });
    };
    // A 0 in the record stands for no choice, so the combo is given a null value rather than the
    // code 0.
    auto number = [](int n) { return n == 0 ? db::Value() : db::Value(n); };
    auto text = [](const QString& t) { return t.isEmpty() ? db::Value() : db::Value(t); };
    // The children first: the admission and escort types then set their states.
    combo(CCreer3Etablissement, leg.Etablissement);
    combo(cmbEnfantAcc, number(leg.EnfantAcc));
    combo(cmbEnfantAdmission, number(leg.EnfantAdmission));
    combo(cmbAdmission, text(leg.TypeAdmission));
    combo(cmbAccompagnement, text(leg.TypeAcc));
    combo(CCreer3AdrDepart, leg.NoAdresseDepart);
    combo(CCreer3AdrDestination, leg.NoAdresseArrivee);
    combo(CCreer3Motif, leg.Motif);
    combo(CCreer3Appareil, leg.Appareil);
    combo(CCreer3PaiementUsager, leg.ModePaiement);
    combo(CCreer3PaiementAcc, leg.ModePaiementAcc);
    trap.step([&] { services::AfficheHeureDTPicker(*CCreer3HeureDepart, timeOrZero(leg.HeureDepart)); });
    trap.step([&] { services::AfficheHeureDTPicker(*CCreer3HeureRendezVous, timeOrZero(leg.HeureRendezVous)); });
    trap.step([&] { services::AfficheHeureDTPicker(*CCreer3HeureTransfert, timeOrZero(leg.HeureTransfert)); });
    trap.step([&] { CCreer3Commentaire->setPlainText(leg.Commentaire); });
    trap.step([&] { services::AfficheTexteTextBox(*CCreer3NombreAcc, leg.NombreAcc); });
    // The click handler is called by hand because setting a check box from code does not emit Qt's
    // clicked signal. It runs before the transfer address is filled in.
    trap.step([&] {
        services::AfficheBooleenCheckBox(*CCreer3Transfert, leg.Transfert);
        CCreer3Transfert_Click();
    });
    combo(CCreer3AdrTransfert, leg.NoAdresseTransfert);
    loading_ = false;
    // An amount is the leg's own: a stored one (0 included) is shown as it is; a
    // leg without one shows its payment mode's. Nothing stays from another leg.
    trap.step([&] {
        // The box is emptied first when the leg has no amount, so the previous leg's figure is
        // gone even if the payment mode supplies nothing.
        showAmount(CCreer3Montant, leg.MontantPaiement.value_or(0));
        if (!leg.MontantPaiement) PaiementApporteMontant(CCreer3PaiementUsager, CCreer3Montant);
    });
    trap.step([&] {
        showAmount(CCreer3MontantAcc, leg.MontantPaiementAcc.value_or(0));
        if (!leg.MontantPaiementAcc) PaiementApporteMontant(CCreer3PaiementAcc, CCreer3MontantAcc);
    });
    // Any type other than 2 selects the first button, so a leg holding 0 is read back as 1.
    trap.step([&] { OCreer3Commentaire[leg.TypeCommentaire == 2 ? 2 : 1]->setChecked(true); });
    trap.step([&] {
        const bool retour = leg.AllerRetour == QLatin1String("R") || leg.AllerRetour == QLatin1String("RS");
        optAllerRetour[retour ? 1 : 0]->setChecked(true);
        // The direction can be chosen by hand only while there is a single leg.
        for (QRadioButton* o : optAllerRetour) o->setEnabled(legs_.count() <= 1);
    });
    loading_ = false;
}

// The reverse of ChargeControlesReservation. The index must be that of the leg the controls show,
// or one leg's input overwrites another's. A field whose read fails keeps its earlier value, since
// the assignment comes last in its step.
void FenAddReserv::LitControlesReservation(int index)
{
    ErrorTrap trap(services::LoadResString(str::ErrorRefreshingUserAddresses));
    cReservation& leg = legs_.leg(index);
    auto code = [&](controls::DataCombo* c, db::Value& field) {
        trap.step([&] { field = services::LitValeurCombo(*c); });
    };
    code(CCreer3Etablissement, leg.Etablissement);
    code(CCreer3AdrDepart, leg.NoAdresseDepart);
    code(CCreer3AdrDestination, leg.NoAdresseArrivee);
    code(CCreer3Motif, leg.Motif);
    code(CCreer3Appareil, leg.Appareil);
    code(CCreer3PaiementUsager, leg.ModePaiement);
    code(CCreer3PaiementAcc, leg.ModePaiementAcc);
    code(CCreer3AdrTransfert, leg.NoAdresseTransfert);
    // The code goes through text, and text that is not a number gives 0, the record's value for no
    // choice.
    trap.step([&] { leg.EnfantAcc = services::LitValeurCombo(*cmbEnfantAcc).toText().toInt(); });
    trap.step([&] { leg.EnfantAdmission = services::LitValeurCombo(*cmbEnfantAdmission).toText().toInt(); });
    trap.step([&] { leg.TypeAdmission = services::LitValeurCombo(*cmbAdmission).toText(); });
    trap.step([&] { leg.TypeAcc = services::LitValeurCombo(*cmbAccompagnement).toText(); });
    trap.step([&] { leg.HeureDepart = services::LitDateDTPicker(*CCreer3HeureDepart); });
    trap.step([&] { leg.HeureRendezVous = services::LitDateDTPicker(*CCreer3HeureRendezVous); });
    trap.step([&] { leg.HeureTransfert = services::LitDateDTPicker(*CCreer3HeureTransfert); });
    trap.step([&] { leg.Commentaire = CCreer3Commentaire->toPlainText(); });
    trap.step([&] { leg.NombreAcc = services::LitTextBox(*CCreer3NombreAcc); });
    trap.step([&] { leg.Transfert = services::LitCheckBox(*CCreer3Transfert); });
    // The old amount is passed in to settle what an empty box means. An amount supplied by the
    // payment mode becomes the leg's own here, so later loads show it as stored.
    trap.step([&] { leg.MontantPaiement = readAmount(CCreer3Montant, leg.MontantPaiement); });
    trap.step([&] { leg.MontantPaiementAcc = readAmount(CCreer3MontantAcc, leg.MontantPaiementAcc); });
    trap.step([&] {
        leg.TypeCommentaire = OCreer3Commentaire[1]->isChecked() ? 1 : OCreer3Commentaire[2]->isChecked() ? 2 : 0;
    });
    trap.step([&] {
        // With several legs the direction already in the record is left alone. With one, a leg
        // loaded as "R" checks the second button and comes back as "RS".
        if (legs_.count() == 1) leg.AllerRetour = optAllerRetour[1]->isChecked() ? QStringLiteral("RS") : QStringLiteral("AS");
    });
}

void FenAddReserv::cmdAddReservation_Click()
{
    if (!legs_.canAdd()) return;   // an eighth leg is refused without a word
    // What was typed for the shown leg goes into its record before the set of legs grows.
    LitControlesReservation(legs_.current());
    legs_.add();
    const int n = legs_.count() - 1;   // the new leg
    // The preceding tab's caption is asked for again now that the set has one more leg.
    tabListeReservations->setTabText(n - 1, legs_.caption(n - 1));
    const int tab = tabListeReservations->addTab(legs_.caption(n));
    tabListeReservations->setTabData(tab, LegSet::key(n));
    selectTab(n);
    controls::setTag(*CCreer3HeureRendezVous, QStringLiteral("-1"));
    CCreer3AdrDepart->setFocus();
}

// Selects a tab from code and runs the click handler exactly once. With signals blocked, the tab
// bar cannot trigger it a second time, and the direct call also covers a tab that is already
// current, for which Qt would emit no change.
void FenAddReserv::selectTab(int index)
{
    {
        const QSignalBlocker block(tabListeReservations);
        tabListeReservations->setCurrentIndex(index);
    }
    tabListeReservations_Click(index);
}

// Stores the shown leg, loads the requested one, then moves the current index. Going from leg 0 to
// leg 1, the controls still hold leg 0 at the start; setting the current index first would write
// leg 0's values into leg 1.
void FenAddReserv::tabListeReservations_Click(int index)
{
    // Qt reports -1 when no tab is current; that and an index beyond the legs leave everything as
    // it is.
    if (index < 0 || index >= legs_.count()) return;
    LitControlesReservation(legs_.current());
    ChargeControlesReservation(index);
    legs_.setCurrent(index);
}

} // namespace reservation_entry

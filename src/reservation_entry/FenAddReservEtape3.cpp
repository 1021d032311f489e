// FenAddReserv: the entry controls of step 3 (the twelve code combos and their
// editors, times, amounts, escorts, transfer, the child rule, focus captions).
#include "reservation_entry/FenAddReserv.h"

#include "data/VelmoranData.h"
#include "platform/controls/AmountBox.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/TimePicker.h"
#include "platform/controls/UpDown.h"
#include "platform/ui/KeySender.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/VirtualKey.h"
#include "reservation_entry/ComboEditors.h"
#include "services/DataFonctions.h"
#include "services/EditorRegistry.h"
#include "services/EditorMode.h"
#include "services/FocusCaptions.h"
#include "services/StringTable.h"
#include "services/TimeEntry.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace reservation_entry {

void FenAddReserv::wireStep3()
{
    // These two combos get their columns here but no list yet: RefreshAdressesUsager attaches
    // QueryAdresseUsager once the person is known. Combos wired with bind have a list that does
    // not depend on the person.
    CCreer3AdrDepart->setListField(QStringLiteral("ListeAdresses"));
    CCreer3AdrDepart->setBoundColumn(QStringLiteral("NoAdresse"));
    CCreer3AdrDestination->setListField(QStringLiteral("ListeAdresses"));
    CCreer3AdrDestination->setBoundColumn(QStringLiteral("NoAdresse"));
    CCreer3AdrTransfert->bind(QStringLiteral("QueryAdrTransfert"), QStringLiteral("ListeAdresses"), QStringLiteral("NoAdresse"));
    CCreer3Appareil->bind(QStringLiteral("QueryAppareils"), QStringLiteral("ListeAppareils"), QStringLiteral("CodesAppareils"));
    CCreer3Motif->bind(QStringLiteral("QueryMotifs"), QStringLiteral("ListeMotifs"), QStringLiteral("CodeMotif"));
    CCreer3Etablissement->bind(QStringLiteral("QueryEtablissements"), QStringLiteral("ListeEtablissement"),
                               QStringLiteral("CodeEtablissement"));
    // Both payment combos read the same list, the one in which PaiementApporteMontant looks up the
    // amount.
    for (controls::DataCombo* c : {CCreer3PaiementUsager, CCreer3PaiementAcc})
        c->bind(QStringLiteral("QueryModesPaiement"), QStringLiteral("ListeModesPaiement"), QStringLiteral("CodeModePaiement"));
    // The admission, escort and child combos also wait for their lists, which PrepareEtapes2et3
    // opens with the person's own types and number as parameters.
    cmbAdmission->setListField(QStringLiteral("ListeAdmission"));
    cmbAdmission->setBoundColumn(QStringLiteral("CodeAdmission"));
    cmbAccompagnement->setListField(QStringLiteral("ListeAccompagnement"));
    cmbAccompagnement->setBoundColumn(QStringLiteral("CodesAccompagnements"));
    cmbEnfantAdmission->setListField(QStringLiteral("ListeEnfantAdmission"));
    cmbEnfantAdmission->setBoundColumn(QStringLiteral("NoEnfant"));
    cmbEnfantAcc->setListField(QStringLiteral("ListeEnfantAcc"));
    cmbEnfantAcc->setBoundColumn(QStringLiteral("NoEnfant"));

    // The twelve combos: editor, address presets on F2 and "?", caption.
    struct Wiring {
        controls::DataCombo* combo;
        const QString* table;    // nullptr: no editor
        const char* onF2;        // TypeAdresseAjout presets; nullptr: none
        // Read only when onF2 is set, so a row of the table must give both presets or neither.
        const char* onQuestion;
        QWidget* caption;
    };
    using services::EditorTable;
    const Wiring combos[] = {
        {CCreer3AdrDepart, &EditorTable::Adresses, "P", "A", lblAdresseDepart},
        {CCreer3AdrDestination, &EditorTable::Adresses, "P", "A", lblAdresseArrivee},
        {CCreer3AdrTransfert, &EditorTable::Adresses, "T", "T", nullptr},
        {CCreer3Appareil, &EditorTable::Appareils, nullptr, nullptr, lblAppareil},
        {CCreer3Motif, &EditorTable::Motifs, nullptr, nullptr, lblMotif},
        {CCreer3Etablissement, &EditorTable::Etablissements, nullptr, nullptr, lblEtablissement},
        {CCreer3PaiementUsager, &EditorTable::ModesPaiement, nullptr, nullptr, lblPaiementUsager},
        {CCreer3PaiementAcc, &EditorTable::ModesPaiement, nullptr, nullptr, lblPaiementAcc},
        {cmbAdmission, nullptr, nullptr, nullptr, frmAdmission},
        {cmbEnfantAdmission, nullptr, nullptr, nullptr, lblEnfantAdmission},
        {cmbAccompagnement, nullptr, nullptr, nullptr, frmAccompagnement},
        {cmbEnfantAcc, nullptr, nullptr, nullptr, lblEnfantAcc},
    };
    for (const Wiring& w : combos) {
        // Stays empty for a combo that does not edit addresses, and wireComboEntry is then given
        // an empty function.
        std::function<void(bool)> preset;
        if (w.onF2) {
            const QString f2 = QString::fromLatin1(w.onF2), question = QString::fromLatin1(w.onQuestion);
            // The preset is left in a variable shared with other code. For the departure, F2
            // leaves "P" and the question mark leaves "A"; for the transfer both leave "T". The
            // strings are captured by value because the loop's own copies are gone when a key is
            // pressed.
            preset = [f2, question](bool keyDown) { services::TypeAdresseAjout = keyDown ? f2 : question; };
        }
        // A combo without a table gets an empty editor. The callback given here cancels the window
        // through the same method as the step-3 cancel button.
        services::wireComboEntry(*w.combo, w.table ? comboEditor(*w.table) : services::EditorWindow(),
                                 -1, [this] { BCreer4Annuler_Click(); }, preset);
        if (w.caption) captions_->paint(w.combo, w.caption);
    }

    for (controls::TimePicker* t : {CCreer3HeureDepart, CCreer3HeureRendezVous, CCreer3HeureTransfert})
        services::wireTimeEntry(*t);
    captions_->paint(CCreer3HeureDepart, lblHeureDepart);
    captions_->paint(CCreer3HeureRendezVous, lblHeureRendezVous);

    // An amount lights the caption of its payment mode, having none of its own. The pointer is
    // copied into the slot because the pair does not outlive the loop.
    for (auto [box, caption] : {std::pair{CCreer3Montant, lblPaiementUsager}, std::pair{CCreer3MontantAcc, lblPaiementAcc}}) {
        connect(box, &controls::AmountBox::change, this, [this, box = box] { VerifieMontant(box); });
        captions_->paint(box, caption);
    }
    // Without the loading_ test, showing a leg would count as a choice of payment mode, and the
    // mode's standard amount would replace the one stored in the leg.
    connect(CCreer3PaiementUsager, &controls::CodeComboBox::change, this,
            [this] { if (!loading_) PaiementApporteMontant(CCreer3PaiementUsager, CCreer3Montant); });
    connect(CCreer3PaiementAcc, &controls::CodeComboBox::change, this,
            [this] { if (!loading_) PaiementApporteMontant(CCreer3PaiementAcc, CCreer3MontantAcc); });

    connect(CCreer3NombreAcc, &controls::TextBox::gotFocus, this, [this] { CCreer3NombreAcc->selectAll(); });
    connect(CCreer3NombreAcc, &controls::TextBox::keyDown, this, [this](int& key, int shift) {
        // A key read as a number of escorts sets the up-down and moves on with Tab. Zeroing it
        // keeps the box from handling it too.
        if (const auto count = escortCountKey(key, shift)) {
            UpdNbAcc->setValue(*count);
            ui::KeySender::send(ui::vk::Tab);
            key = 0;
        }
    });
    captions_->paint(CCreer3NombreAcc, lblNombreAcc);

    // Qt emits toggled for changes made by code as well as by the user, so the transfer address
    // and time also follow when a tick is set without a click.
    connect(CCreer3Transfert, &QCheckBox::toggled, this, [this] { CCreer3Transfert_Click(); });
    captions_->paint(CCreer3Transfert, CCreer3Transfert);

    // The admission's child list opens for code "AE" and the escort's for "RP". Both go through
    // EnfantSuitType.
    connect(cmbAdmission, &controls::CodeComboBox::change, this,
            [this] { EnfantSuitType(cmbAdmission, cmbEnfantAdmission, "AE"); });
    connect(cmbAccompagnement, &controls::CodeComboBox::change, this,
            [this] { EnfantSuitType(cmbAccompagnement, cmbEnfantAcc, "RP"); });

    captions_->paint(CCreer3Commentaire, frmCommentaire);
    // Element 0 of OCreer3Commentaire holds no button and must stay out of this list.
    for (QRadioButton* o : {OCreer3Commentaire[1], OCreer3Commentaire[2], optAllerRetour[0], optAllerRetour[1]})
        captions_->paint(o, o);

    // tabBarClicked comes from the mouse and not from a change of the current tab by code, so
    // selecting a tab in the program does not call this handler. Qt passes -1 when the click lands
    // on no tab.
    connect(tabListeReservations, &QTabBar::tabBarClicked, this, [this](int i) { tabListeReservations_Click(i); });
}

void FenAddReserv::PaiementApporteMontant(controls::DataCombo* mode, controls::AmountBox* amount)
{
    // Copies the amount of the chosen payment mode into its box, over whatever the box held. With
    // no mode chosen, or a code missing from the list, the box is left alone.
    const db::Value code = services::LitValeurCombo(*mode);
    if (code.isNull() || code.toText().isEmpty()) return;
    db::Recordset& rs = data::VelmoranData::instance().Recordsets(QStringLiteral("QueryModesPaiement"));
    // The list is opened on demand here, because a choice can arrive before anything else has read
    // it.
    if (!rs.isOpen()) rs.open();
    if (rs.recordCount() == 0) return;
    // The search starts from the first row, wherever an earlier lookup left this shared list.
    rs.moveFirst();
    if (!rs.find(QStringLiteral("CodeModePaiement = ") + db::quoteCriterionText(code.toText()))) return;
    const db::Value montant = rs.value(QStringLiteral("Montant"));
    // A mode without an amount leaves the box as it is.
    if (montant.isNull()) return;
    amount->setRawText(services::valueText(db::Value::currency(montant.toDouble())));
}

void FenAddReserv::VerifieMontant(controls::AmountBox* box)
{
    // Runs at each change of an amount, so a refusal comes while the user types and not at the
    // save.
    if (amountAccepted(box->rawText())) return;
    ui::Prompt::message(QStringLiteral("Velmoran"), services::LoadResString(str::BadAmount));
    // The reset follows the message, so the refused text is still in view while the user reads it.
    // The focus is given back last because the message box took it.
    box->setRawText(QStringLiteral("0"));
    box->setFocus();
}

void FenAddReserv::CCreer3Transfert_Click()
{
    // Unticking the transfer closes its address and time without erasing them, so ticking it again
    // brings back what was entered.
    const bool on = CCreer3Transfert->isChecked();
    CCreer3AdrTransfert->setEnabled(on);
    CCreer3HeureTransfert->setEnabled(on);
}

void FenAddReserv::EnfantSuitType(controls::DataCombo* type, controls::DataCombo* child, const char* code)
{
    // A child belongs to one code of the type alone. With "AE" passed for the admission, choosing
    // "AE" opens the child list and keeps its choice.
    if (services::LitValeurCombo(*type).toText() == QLatin1String(code)) {
        child->setEnabled(true);
        return;
    }
    // The choice is erased before the list closes, so a child picked under the former type does
    // not stay behind in a disabled combo.
    services::EffaceCombo(*child);
    child->setEnabled(false);
}

} // namespace reservation_entry

/*
 * Edits one dated admission change of a user: a new one started from the user's present values, an
 * existing one, or one shown for reading only. Each opening method fills the fields from a shared
 * recordset, sets which of them are enabled and runs the window modally. OK colours the missing
 * values, checks them, lets AdmissionChangeWriter write the row through a callback, then applies
 * the changes that are due. The same rules on the admission type and accompaniment codes drive
 * enabling, colouring, checking and writing, so a change to one of these four must be carried to
 * the others.
 */
#include "user_maintenance/FenModiUsager.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/FormControls.h"
#include "platform/controls/MaskEdit.h"
#include "platform/db/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DialogFlags.h"
#include "platform/ui/Prompt.h"
#include "services/CallOuts.h"
#include "services/ChangedElsewhere.h"
#include "services/ComboEntry.h"
#include "services/CurrentOperator.h"
#include "services/DataFonctions.h"
#include "services/DateEntry.h"
#include "services/DatedChanges.h"
#include "services/EditorMode.h"
#include "services/EditorRegistry.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/MainWindowLink.h"
#include "services/RefreshFonctions.h"
#include "services/RequiredMark.h"
#include "services/SeasonMonths.h"
#include "services/StringTable.h"
#include "user_maintenance/ModalWindows.h"
#include "user_maintenance/AdmissionChangeWriter.h"
#include "user_maintenance/ReglesModiAdmission.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace user_maintenance {

using namespace services;
using services::Forms;
using ui::Answer;
using ui::Buttons;
using ui::Prompt;

namespace {

constexpr int kComboWidth = 170;

// A required value missing: the highlight colour; else the window's background.
void colore(QWidget& w, bool manquant) { services::markRequired(&w, manquant, QPalette::Highlight); }

} // namespace

FenModiUsager::FenModiUsager(QWidget* parent) : QDialog(parent, ui::fixedDialogFlags())
{
    setObjectName(QStringLiteral("FenModiUsager"));
    setWindowTitle(QStringLiteral("Modification du dossier d'usager"));
    build();
    connectEvents();
}

// Creates the fields, lays them out, then sets the tab order. Nearly everything is a child of
// FrameModifications, because Qt disables the children of a disabled widget: one call on the frame
// locks or frees the whole entry.
void FenModiUsager::build()
{
    FrameModifications = named(new QWidget(this), "FrameModifications");
    QWidget* f = FrameModifications;
    UsagersModiChampMatricule = controls::textBox(f, "UsagersModiChampMatricule", 8);
    UsagersModiChampNom = controls::textBox(f, "UsagersModiChampNom", 255);
    UsagersModiChampPrenom = controls::textBox(f, "UsagersModiChampPrenom", 255);
    // These three identify the user and are not for editing. The file number is still used:
    // BUsagerModiOK_Click reads it back from its box to tell the writer whose change this is.
    for (QLineEdit* e : {UsagersModiChampMatricule, UsagersModiChampNom, UsagersModiChampPrenom}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    UsagersModiChampDecision = controls::boundCombo(f, "UsagersModiChampDecision", "QueryCodesDecision", "ListeCodesDecision", "Code", kComboWidth);
    UsagersModiChampRaison = controls::boundCombo(f, "UsagersModiChampRaison", "QueryCodesModiAdmisssion", "ListeCodeModiAdm", "Code", kComboWidth);
    UsagersModiChampEtablissement = controls::boundCombo(f, "UsagersModiChampEtablissement", "QueryEtablissements",
                                                         "ListeEtablissement", "CodeEtablissement", kComboWidth);
    UsagersModiChampTypeAdmission = controls::boundCombo(f, "UsagersModiChampTypeAdmission", "QueryCodesAdmission",
                                                         "ListeCodesAdmission", "CodeAdmission", kComboWidth);
    UsagersModiChampSaison = controls::boundCombo(f, "UsagersModiChampSaison", "QuerySaisons", "ListeSaisons", "Code", kComboWidth);
    // The mask has twelve positions, and '*' stands in those not filled in. The colouring and the
    // check both search the masked text for '*', so this character cannot change here alone.
    UsagersModiChampSaisonMois = controls::maskBox(f, "UsagersModiChampSaisonMois", QStringLiteral(">????????????"), u'*');
    UsagersModiChampAccompagnement = controls::boundCombo(f, "UsagersModiChampAccompagnement", "QueryAccompagnements",
                                                          "ListeAccompagnements", "CodesAccompagnements", kComboWidth);
    UsagersModiChampDefiscience = controls::boundCombo(f, "UsagersModiChampDefiscience", "QueryDeficiences", "ListeDefisciences",
                                                       "CodesDefisciences", kComboWidth);
    UsagersModiChampAppareils = controls::boundCombo(f, "UsagersModiChampAppareils", "QueryAppareils", "ListeAppareils", "CodesAppareils", kComboWidth);
    UsagersModiChampMoyenTransport = controls::boundCombo(f, "UsagersModiChampMoyenTransport", "QueryMoyenTransport",
                                                          "ListeMoyenTransport", "CodesMoyenTransport", kComboWidth);
    UsagersModiChampAutre = controls::textBox(f, "UsagersModiChampAutre", 25);
    UsagersModiChampProblemeElocution = controls::textBox(f, "UsagersModiChampProblemeElocution", 25);
    UsagersModiChampProtheseAuditive = controls::textBox(f, "UsagersModiChampProtheseAuditive", 25);
    // The two end dates are created with true, unlike the reception, effective and decision dates
    // below. They are also the only dates whose value is tested for null when OK is pressed.
    UsagersModiChampDateFinAcc = controls::datePicker(f, "UsagersModiChampDateFinAcc", true);
    UsagersModiChampFinAdmission = controls::datePicker(f, "UsagersModiChampFinAdmission", true);
    UsagersModiChampDateREception = controls::datePicker(f, "UsagersModiChampDateREception", false);
    UsagersModiChampDateEntreeVigueur = controls::datePicker(f, "UsagersModiChampDateEntreeVigueur", false);
    UsagersModiChampDateDecision = controls::datePicker(f, "UsagersModiChampDateDecision", false);
    UsagersModiChampDeplacementsNonAutorises = controls::textBox(f, "UsagersModiChampDeplacementsNonAutorises", 255);
    UsagersModiChampAideChauffeur = named(new QCheckBox(QStringLiteral("Aide du chauffeur?"), f), "UsagersModiChampAideChauffeur");
    UsagersModiChampRestreintTransport =
        named(new QCheckBox(QStringLiteral("Restreint transport?"), f), "UsagersModiChampRestreintTransport");

    FrameModiEnfants = named(new QGroupBox(QStringLiteral("Enfants"), f), "FrameModiEnfants");
    UsagersModiChampNomEnfant1 = controls::textBox(FrameModiEnfants, "UsagersModiChampNomEnfant1", 30);
    UsagersModiChampNomEnfant2 = controls::textBox(FrameModiEnfants, "UsagersModiChampNomEnfant2", 30);
    UsagersModiChampNomEnfant3 = controls::textBox(FrameModiEnfants, "UsagersModiChampNomEnfant3", 30);
    UsagersModiChampDateNaissEnfant1 = controls::datePicker(FrameModiEnfants, "UsagersModiChampDateNaissEnfant1", false);
    UsagersModiChampDateNaissEnfant2 = controls::datePicker(FrameModiEnfants, "UsagersModiChampDateNaissEnfant2", true);
    UsagersModiChampDateNaissEnfant3 = controls::datePicker(FrameModiEnfants, "UsagersModiChampDateNaissEnfant3", true);
    auto* enfants = new QGridLayout(FrameModiEnfants);
    enfants->addWidget(new QLabel(QStringLiteral("Noms"), FrameModiEnfants), 0, 0);
    enfants->addWidget(new QLabel(QStringLiteral("Date de naiss."), FrameModiEnfants), 0, 1);
    // Pairs each child's name with its birth date; row 0 of the grid holds the headings, so the
    // pair at index 0 goes to row 1 and the last one to row 3.
    const QList<QPair<QLineEdit*, controls::DatePicker*>> lignes = {
        {UsagersModiChampNomEnfant1, UsagersModiChampDateNaissEnfant1},
        {UsagersModiChampNomEnfant2, UsagersModiChampDateNaissEnfant2},
        {UsagersModiChampNomEnfant3, UsagersModiChampDateNaissEnfant3}};
    for (int i = 0; i < lignes.size(); ++i) {
        enfants->addWidget(lignes[i].first, i + 1, 0);
        enfants->addWidget(lignes[i].second, i + 1, 1);
    }

    auto* g = new QGridLayout(f);
    int rang = 0;
    // Adds one screen row of one or two label and field pairs, in columns 0-1 and 2-3, and moves
    // rang on. rang is captured by reference, so the calls must stay in screen order; without a
    // second widget the right half stays empty.
    auto ligne = [&](const QString& a, QWidget* wa, const QString& b = {}, QWidget* wb = nullptr) {
        g->addWidget(new QLabel(a, f), rang, 0);
        g->addWidget(wa, rang, 1);
        if (wb) {
            g->addWidget(new QLabel(b, f), rang, 2);
            g->addWidget(wb, rang, 3);
        }
        ++rang;
    };
    ligne(QStringLiteral("Matricule"), UsagersModiChampMatricule, QStringLiteral("Date d'entrée en vigueur"),
          UsagersModiChampDateEntreeVigueur);
    ligne(QStringLiteral("Nom"), UsagersModiChampNom, QStringLiteral("Prénom"), UsagersModiChampPrenom);
    ligne(QStringLiteral("Raison de la modification"), UsagersModiChampRaison, QStringLiteral("Décision"),
          UsagersModiChampDecision);
    ligne(QStringLiteral("Date de réception"), UsagersModiChampDateREception, QStringLiteral("Date de la décision"),
          UsagersModiChampDateDecision);
    ligne(QStringLiteral("Type d'admission"), UsagersModiChampTypeAdmission, QStringLiteral("Établissement"),
          UsagersModiChampEtablissement);
    ligne(QStringLiteral("Saison"), UsagersModiChampSaison, QStringLiteral("Mois"), UsagersModiChampSaisonMois);
    ligne(QStringLiteral("Date fin admisssion:"), UsagersModiChampFinAdmission, QStringLiteral("Accompagnement"),
          UsagersModiChampAccompagnement);
    ligne(QStringLiteral("Date fin Acc."), UsagersModiChampDateFinAcc, QStringLiteral("Déficience"),
          UsagersModiChampDefiscience);
    ligne(QStringLiteral("Appareils"), UsagersModiChampAppareils, QStringLiteral("Moyen de transport"),
          UsagersModiChampMoyenTransport);
    ligne(QStringLiteral("Autre"), UsagersModiChampAutre, QStringLiteral("Problème d'élocution"),
          UsagersModiChampProblemeElocution);
    ligne(QStringLiteral("Prothèse auditive"), UsagersModiChampProtheseAuditive);
    g->addWidget(new QLabel(QStringLiteral("Déplacements non-autorisés"), f), rang, 0);
    // The label above used the same rang, so the increment belongs here, after both are placed.
    // The field spans columns 1 to 3.
    g->addWidget(UsagersModiChampDeplacementsNonAutorises, rang++, 1, 1, 3);
    g->addWidget(FrameModiEnfants, rang, 0, 1, 2);
    auto* cases = new QVBoxLayout;
    cases->addWidget(UsagersModiChampAideChauffeur);
    cases->addWidget(UsagersModiChampRestreintTransport);
    cases->addStretch();
    // Shares its row with the children's frame, which fills columns 0 and 1. rang moves on only
    // now, so that the OK button lands on the row below both.
    g->addLayout(cases, rang++, 2, 1, 2);

    BUsagerModiOK = named(new QPushButton(QStringLiteral("OK"), f), "BUsagerModiOK");
    BUsagerModiOK->setDefault(true);
    BUsagerModiAnnuler = named(new QPushButton(QStringLiteral("Annuler"), this), "BUsagerModiAnnuler");
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BUsagerModiOK);
    g->addLayout(boutons, rang, 0, 1, 4);

    auto* tout = new QVBoxLayout(this);
    tout->addWidget(FrameModifications);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Annuler acts in every mode, also while the frame is disabled for consultation.
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BUsagerModiAnnuler);
    tout->addLayout(bas);
    // The window starts locked; the opening methods that allow entry enable the frame themselves.
    FrameModifications->setEnabled(false);

    // Tab follows the screen from the first field: row by row, left then right; below, the
    // children's frame down its rows, then the check boxes beside it; then the buttons.
    controls::tabOrder({UsagersModiChampDateEntreeVigueur, UsagersModiChampRaison, UsagersModiChampDecision,
                        UsagersModiChampDateREception, UsagersModiChampDateDecision, UsagersModiChampTypeAdmission,
                        UsagersModiChampEtablissement, UsagersModiChampSaison, UsagersModiChampSaisonMois,
                        UsagersModiChampFinAdmission, UsagersModiChampAccompagnement, UsagersModiChampDateFinAcc,
                        UsagersModiChampDefiscience, UsagersModiChampAppareils, UsagersModiChampMoyenTransport,
                        UsagersModiChampAutre, UsagersModiChampProblemeElocution, UsagersModiChampProtheseAuditive,
                        UsagersModiChampDeplacementsNonAutorises, UsagersModiChampNomEnfant1,
                        UsagersModiChampDateNaissEnfant1, UsagersModiChampNomEnfant2, UsagersModiChampDateNaissEnfant2,
                        UsagersModiChampNomEnfant3, UsagersModiChampDateNaissEnfant3, UsagersModiChampAideChauffeur,
                        UsagersModiChampRestreintTransport, BUsagerModiOK, BUsagerModiAnnuler});
}

// Wires the keys of the combos and dates, and the changes that enable or disable other fields. The
// opening methods also call the Ajuste methods directly after loading, so the first state of the
// fields does not depend on these signals.
void FenModiUsager::connectEvents()
{
    connect(BUsagerModiOK, &QPushButton::clicked, this, [this] { BUsagerModiOK_Click(); });
    connect(BUsagerModiAnnuler, &QPushButton::clicked, this, [this] { dismiss(); });
    const auto annule = [this] { dismiss(); };
    const struct {
        controls::DataCombo* combo;
        const QString* editeur;   // none: F2 does nothing and "?" is a character
    } combos[] = {
        {UsagersModiChampRaison, nullptr},
        {UsagersModiChampDecision, nullptr},
        {UsagersModiChampTypeAdmission, nullptr},
        {UsagersModiChampAccompagnement, nullptr},
        {UsagersModiChampSaison, nullptr},
        {UsagersModiChampDefiscience, &EditorTable::Deficiences},
        {UsagersModiChampEtablissement, &EditorTable::Etablissements},
        {UsagersModiChampMoyenTransport, &EditorTable::MoyensTransport},
    };
    // A combo without an editor gets an empty EditorWindow. annule is handed to each of them so
    // that cancelling from a combo closes the window the same way as the Annuler button.
    for (const auto& c : combos)
        wireComboEntry(*c.combo, c.editeur ? comboEditorOf(*c.editeur) : EditorWindow{}, -1, annule);
    // The mobility aid opens its editor on F2 or "?" and leaves every other key, Esc included, to the combo.
    connect(UsagersModiChampAppareils, &controls::CodeComboBox::keyDown, this, [this](int& keyCode, int) {
        // 113 is the key code of F2.
        if (keyCode == 113) ToucheAppareils();
    });
    connect(UsagersModiChampAppareils, &controls::CodeComboBox::keyPress, this, [this](int& character) {
        if (character != '?') return;
        ToucheAppareils();
        character = 0;   // typed after the editor, it would replace the code just chosen
    });
    for (controls::DatePicker* d :
         {UsagersModiChampDateEntreeVigueur, UsagersModiChampDateFinAcc, UsagersModiChampFinAdmission,
          UsagersModiChampDateNaissEnfant1, UsagersModiChampDateNaissEnfant2, UsagersModiChampDateNaissEnfant3,
          UsagersModiChampDateREception, UsagersModiChampDateDecision})
        wireDateEntry(*d);
    connect(UsagersModiChampTypeAdmission, &controls::CodeComboBox::change, this, [this] { AjusteModiTypeAdmission(); });
    connect(UsagersModiChampAccompagnement, &controls::CodeComboBox::change, this, [this] { AjusteModiAccompagnement(); });
    connect(UsagersModiChampSaison, &controls::CodeComboBox::change, this, [this] { AjusteSaison(); });
    // This signal also comes while a record is being loaded, not just when the user types;
    // SaisonMoisNePasChanger tells the two apart.
    connect(UsagersModiChampSaisonMois, &controls::MaskEdit::change, this, [this] { VerifieSaisonMois(); });
}

// Gives the code behind the combo, where text() gives what is displayed. The rules on types and
// accompaniments need the code; the tests for a missing value mostly look at the text.
QString FenModiUsager::code(const controls::DataCombo* c) const { return LitValeurCombo(*c).toText(); }

// Depends on two combos at once, so both AjusteModiTypeAdmission and AjusteModiAccompagnement must
// evaluate it again.
bool FenModiUsager::enfants() const
{
    return regleEnfants(code(UsagersModiChampTypeAdmission), code(UsagersModiChampAccompagnement));
}

// ---- opening

void FenModiUsager::dismiss()
{
    Forms::dismiss(*this);
}

// Esc and the close box arrive here in Qt, and so leave by the same path as Annuler.
void FenModiUsager::reject() { dismiss(); }

// Starts a change from the current row of the users list. A closed file, state "F", is opened only
// on an explicit Yes. The window is not shown when the user declines, leaves the error dialog or
// has no current row.
void FenModiUsager::AjouterModiUsagers()
{
    ErrorTrap trap(LoadResString(str::ErrorChangingUserFile));
    db::Recordset& usagers = sharedRecordset("QueryUsagersPlus");
    bool refuse = false;
    trap.step([&] {
        if (!usagers.isOpen()) return;
        if (usagers.value(QStringLiteral("EtatDossier")).toText() == QLatin1String("F")
            && Prompt::message(QStringLiteral("Dossier fermé"), QStringLiteral("Voulez-vous modifier ce dossier déjà fermé?"),
                               Buttons::YesNo, ui::Icon::Question)
                   != Answer::Yes)
            refuse = true;
    });
    // The form already exists at this point although it was never shown, so it is dismissed rather
    // than simply left.
    if (refuse || trap.leaving() || !usagers.hasCurrentRow()) {
        dismiss();
        return;
    }
    RevisionModeModification = false;
    FrameModifications->setEnabled(true);
    // The fields must be filled before the two adjustments below, which read the type and
    // accompaniment codes out of the combos.
    TransfertModiAdmissionCreer(usagers);
    AjusteModiTypeAdmission();
    AjusteModiAccompagnement();
    // The transfer does not set this date for a new change. Today is the proposal, and since
    // BUsagerModiOK_Click applies whatever is dated today or earlier, accepting it makes the
    // change take effect at once.
    UsagersModiChampDateEntreeVigueur->setValue(db::Clock::today());
    BUsagerModiOK->setEnabled(true);
    services::mainwindow::runModalOver(*this);
}

// Opens the current row of the changes list for editing. RevisionModeModification and charge_ are
// both set here, before the window runs, because OK uses them to tell the writer which row to
// update and what it should still contain.
void FenModiUsager::ModifierModiUsagers()
{
    db::Recordset& modis = sharedRecordset("QueryModiAdmission");
    if (!modis.hasCurrentRow()) {
        dismiss();
        return;
    }
    FrameModifications->setEnabled(true);
    RevisionModeModification = true;
    BUsagerModiOK->setEnabled(true);
    // What the save must still find, so that it never puts back what another copy changed.
    ErrorTrap trap(LoadResString(str::ErrorUpdatingAdmissionChange));
    trap.step([&] {
        charge_ = db::RowImage::read(catalogue().VelmoranJet4(), QStringLiteral("ModificationsAdmissions"),
                                     QStringLiteral("NoModi"), modis.value(QStringLiteral("NoModi")), &modis);
    });
    TransfertModiAdmissionModi(modis);
    AjusteModiTypeAdmission();
    AjusteModiAccompagnement();
    services::mainwindow::runModalOver(*this);
}

// Shows the current change without allowing entry. The Ajuste methods are not needed: with the
// frame disabled its fields are all disabled, whatever their own state.
void FenModiUsager::ConsulterModiAdmission()
{
    db::Recordset& modis = sharedRecordset("QueryModiAdmission");
    if (!modis.hasCurrentRow()) {
        dismiss();
        return;
    }
    TransfertModiAdmissionModi(modis);
    BUsagerModiOK->setEnabled(false);
    FrameModifications->setEnabled(false);
    services::mainwindow::runModalOver(*this);
}

// ---- transfers

void FenModiUsager::TransfertModiAdmissionModi(db::Recordset& rs)
{
    // Loads first the four values that belong to the change itself, then the ones it shares with a
    // user's file. Each field has its own step, so that an error on one can be passed over and the
    // others still load.
    ErrorTrap trap(LoadResString(str::ErrorTransferringData));
    trap.step([&] { TransfertChampCombo(*UsagersModiChampDecision, rs.field(QStringLiteral("TypeDécision"))); });
    trap.step([&] { TransfertChampCombo(*UsagersModiChampRaison, rs.field(QStringLiteral("RaisonModification"))); });
    trap.step([&] {
        TransfertChampCheckBox(*UsagersModiChampRestreintTransport, rs.field(QStringLiteral("RestreintTransport?")));
    });
    trap.step([&] {
        TransfertDateDTPicker(*UsagersModiChampDateEntreeVigueur, rs.field(QStringLiteral("DateEntreeEnVigueur")));
    });
    if (!trap.leaving()) TransfertModiAdmission(rs);
}

// For a new change, the decision, the reason and the transport restriction start blank instead of
// being taken from the user. The effective date is left to AjouterModiUsagers, which sets it after
// this call.
void FenModiUsager::TransfertModiAdmissionCreer(db::Recordset& rs)
{
    ErrorTrap trap(LoadResString(str::ErrorTransferringData));
    trap.step([&] { EffaceCombo(*UsagersModiChampDecision); });
    trap.step([&] { EffaceCombo(*UsagersModiChampRaison); });
    trap.step([&] { UsagersModiChampRestreintTransport->setChecked(false); });
    if (!trap.leaving()) TransfertModiAdmission(rs);
}

// Fills the fields common to both openings. It is called with the users list as well as with the
// changes list, so both recordsets must supply every field named here.
void FenModiUsager::TransfertModiAdmission(db::Recordset& rs)
{
    ErrorTrap trap(LoadResString(str::ErrorTransferringData));
    // Some field names carry accents, such as ProblèmeElocution, so the literals are read as
    // UTF-8.
    auto f = [&](const char* c) { return rs.field(QString::fromUtf8(c)); };
    auto texteDe = [&](QLineEdit* e, const char* c) { trap.step([&] { TransfertChampTextBox(*e, f(c)); }); };
    auto comboDe = [&](controls::DataCombo* e, const char* c) { trap.step([&] { TransfertChampCombo(*e, f(c)); }); };
    auto dateDe = [&](controls::DatePicker* e, const char* c) { trap.step([&] { TransfertDateDTPicker(*e, f(c)); }); };
    texteDe(UsagersModiChampMatricule, "Matricule");
    texteDe(UsagersModiChampNom, "Nom");
    texteDe(UsagersModiChampPrenom, "Prenom");
    comboDe(UsagersModiChampEtablissement, "Etablissement");
    comboDe(UsagersModiChampTypeAdmission, "TypeAdmission");
    comboDe(UsagersModiChampSaison, "Saison");
    trap.step([&] {
        // Filling the mask raises its change signal, which runs VerifieSaisonMois. The flag is up
        // during the transfer so that checkSeasonMonths can tell loaded text from typed text.
        SaisonMoisNePasChanger = true;
        TransfertChampMaskEdBox(*UsagersModiChampSaisonMois, f("MoisSaison"));
        SaisonMoisNePasChanger = false;
    });
    comboDe(UsagersModiChampAccompagnement, "Accompagnement");
    comboDe(UsagersModiChampDefiscience, "Defiscience");
    comboDe(UsagersModiChampAppareils, "Appareil");
    comboDe(UsagersModiChampMoyenTransport, "TypeTransport");
    texteDe(UsagersModiChampAutre, "Autre");
    texteDe(UsagersModiChampProblemeElocution, "ProblèmeElocution");
    texteDe(UsagersModiChampProtheseAuditive, "ProthèseAuditive");
    dateDe(UsagersModiChampDateFinAcc, "DateFinAcc");
    dateDe(UsagersModiChampFinAdmission, "DateFinAdmission");
    dateDe(UsagersModiChampDateREception, "DateReception");
    dateDe(UsagersModiChampDateDecision, "DateDécision");
    dateDe(UsagersModiChampDateNaissEnfant1, "DateNaissEnfant1");
    texteDe(UsagersModiChampNomEnfant1, "NomEnfant1");
    dateDe(UsagersModiChampDateNaissEnfant2, "DateNaissEnfant2");
    texteDe(UsagersModiChampNomEnfant2, "NomEnfant2");
    dateDe(UsagersModiChampDateNaissEnfant3, "DateNaissEnfant3");
    texteDe(UsagersModiChampNomEnfant3, "NomEnfant3");
    texteDe(UsagersModiChampDeplacementsNonAutorises, "DeplacementsNonAutorises");
    trap.step([&] { TransfertChampCheckBox(*UsagersModiChampAideChauffeur, f("AideChauffeur?")); });
}

// ---- entry behaviour

void FenModiUsager::AjusteModiTypeAdmission()
{
    // Enables what the admission type calls for: the season, the children's frame and the end of
    // admission. A field that gets disabled keeps its content; EnregistreModiAdmission applies the
    // same rules and does not write it.
    const QString type = code(UsagersModiChampTypeAdmission);
    if (typeSaisonnier(type)) {
        UsagersModiChampSaison->setEnabled(true);
        // A seasonal type alone does not open the months: the season code has its own say, so it
        // is looked at again here.
        AjusteSaison();
    } else {
        UsagersModiChampSaison->setEnabled(false);
    }
    FrameModiEnfants->setEnabled(enfants());
    UsagersModiChampFinAdmission->setEnabled(typeFinAdmission(type));
}

// Opens the end date for a temporary accompaniment. The children's frame is evaluated again too,
// because its rule takes the accompaniment as well as the type.
void FenModiUsager::AjusteModiAccompagnement()
{
    UsagersModiChampDateFinAcc->setEnabled(accompagnementTemporaire(code(UsagersModiChampAccompagnement)));
    FrameModiEnfants->setEnabled(enfants());
}

// The months are typed by hand only for season code "X"; with another code, or none, the box is
// disabled.
void FenModiUsager::AjusteSaison()
{
    UsagersModiChampSaisonMois->setEnabled(code(UsagersModiChampSaison) == QLatin1String("X"));
}

void FenModiUsager::VerifieSaisonMois()
{
    services::checkSeasonMonths(*UsagersModiChampSaisonMois, SaisonMoisNePasChanger);
}

// Opens the mobility aids editor and selects in the combo what was saved there. The two windows
// communicate through the shared ModeCreation and ValeurAjoutCombo, which must be set before the
// editor opens. With no editor available, or nothing saved, the combo keeps its value.
void FenModiUsager::ToucheAppareils()
{
    ErrorTrap trap(LoadResString(str::ErrorAdding));
    trap.step([] { ModeCreation = true; });
    // Emptied beforehand so that a code left over from another editor is not taken for the result
    // of this one.
    trap.step([] { ValeurAjoutCombo = QString(); });
    trap.step([] {
        const EditorWindow editeur = comboEditorOf(services::EditorTable::Appareils);
        // A QPointer becomes null by itself if the dialog is destroyed, so d never points at a
        // deleted window.
        QPointer<QDialog> d = editeur ? editeur() : nullptr;
        if (d) Prompt::runModal(*d);
    });
    // The list is read again before the selection, as a code just created has to be in the list to
    // be chosen.
    trap.step([] { RafraichirAppareils(); });
    trap.step([this] {
        const QString saved = ValeurAjoutCombo.toString();
        if (!saved.isEmpty()) UsagersModiChampAppareils->setBoundText(saved);
        // The value is consumed here; left in place, it could be picked up by the next combo that
        // opens an editor.
        ValeurAjoutCombo = QString();
    });
    trap.step([this] { UsagersModiChampAppareils->update(); });
}

// ---- highlighting and validation

void FenModiUsager::ColoreChampsErronesModi()
{
    ErrorTrap trap(LoadResString(str::ErrorColouringWrongFields));
    const QString type = code(UsagersModiChampTypeAdmission);
    const bool sansDetail = typeSansDetail(type);
    trap.step([&] { colore(*UsagersModiChampTypeAdmission, UsagersModiChampTypeAdmission->text().isEmpty()); });
    trap.step([&] { colore(*UsagersModiChampEtablissement, UsagersModiChampEtablissement->text().isEmpty()); });
    // A type without detail exempts these six; for the other types each must be filled.
    for (controls::DataCombo* c : {UsagersModiChampRaison, UsagersModiChampDecision, UsagersModiChampAccompagnement,
                                   UsagersModiChampDefiscience, UsagersModiChampAppareils, UsagersModiChampMoyenTransport})
        trap.step([&] { colore(*c, !sansDetail && c->text().isEmpty()); });
    trap.step([&] {
        const bool saison = typeSaisonnier(type);
        colore(*UsagersModiChampSaison, saison && code(UsagersModiChampSaison).isEmpty());
        // One '*' left among the twelve positions is enough to colour the box, but only when the
        // type is seasonal and the season code is "X".
        colore(*UsagersModiChampSaisonMois, saison && code(UsagersModiChampSaison) == QLatin1String("X")
                                                && UsagersModiChampSaisonMois->maskedText().contains(u'*'));
    });
    trap.step([&] {
        colore(*UsagersModiChampDeplacementsNonAutorises,
               typeDeplacements(type) && UsagersModiChampDeplacementsNonAutorises->text().isEmpty());
    });
    // Only the first child's name is required when the children's rule applies; the second and
    // third lines may stay empty.
    trap.step([&] { colore(*UsagersModiChampNomEnfant1, enfants() && UsagersModiChampNomEnfant1->text().isEmpty()); });
    trap.step([&] {
        colore(*UsagersModiChampFinAdmission, typeFinAdmission(type) && UsagersModiChampFinAdmission->value().isNull());
    });
    trap.step([&] {
        colore(*UsagersModiChampDateFinAcc, accompagnementTemporaire(code(UsagersModiChampAccompagnement))
                                                && UsagersModiChampDateFinAcc->value().isNull());
    });
}

// Returns true when the entry can be written. The required values are checked first, then the
// pairing of reason and decision. A missing value only moves the focus, since the colours set
// beforehand already show it; a refused decision gets a message.
bool FenModiUsager::VerifieValeursModi()
{
    ErrorTrap trap(LoadResString(str::ErrorCheckingValues));
    QWidget* manque = nullptr;
    // Keeps the first missing field and ignores the calls that follow, so the order of the calls
    // below decides where the focus goes. If both the type and the establishment are empty, the
    // type gets it.
    auto exige = [&](bool present, QWidget* w) {
        if (manque) return;
        // A test that fails and is continued counts as a missing value.
        bool ok = false;
        trap.step([&] { ok = present; });
        if (!ok) manque = w;
    };
    const QString type = code(UsagersModiChampTypeAdmission);
    exige(!UsagersModiChampTypeAdmission->text().isEmpty(), UsagersModiChampTypeAdmission);
    exige(!UsagersModiChampEtablissement->text().isEmpty(), UsagersModiChampEtablissement);
    if (!typeSansDetail(type))
        for (controls::DataCombo* c : {UsagersModiChampRaison, UsagersModiChampDecision, UsagersModiChampAccompagnement,
                                       UsagersModiChampDefiscience, UsagersModiChampAppareils,
                                       UsagersModiChampMoyenTransport})
            exige(!c->text().isEmpty(), c);
    if (typeSaisonnier(type)) {
        exige(!code(UsagersModiChampSaison).isEmpty(), UsagersModiChampSaison);
        // Other season codes need no typed months, which matches the box being disabled by
        // AjusteSaison.
        if (code(UsagersModiChampSaison) == QLatin1String("X"))
            exige(!UsagersModiChampSaisonMois->maskedText().contains(u'*'), UsagersModiChampSaisonMois);
    }
    if (typeDeplacements(type))
        exige(!UsagersModiChampDeplacementsNonAutorises->text().isEmpty(), UsagersModiChampDeplacementsNonAutorises);
    if (enfants()) exige(!UsagersModiChampNomEnfant1->text().isEmpty(), UsagersModiChampNomEnfant1);
    if (typeFinAdmission(type)) exige(!UsagersModiChampFinAdmission->value().isNull(), UsagersModiChampFinAdmission);
    if (accompagnementTemporaire(code(UsagersModiChampAccompagnement)))
        exige(!UsagersModiChampDateFinAcc->value().isNull(), UsagersModiChampDateFinAcc);
    if (trap.leaving()) return false;
    if (manque) {
        manque->setFocus();
        return false;
    }
    // An empty display counts as no code, whatever value the combo may still hold behind it. Both
    // can be empty here, since a type without detail does not require them.
    const QString raison = UsagersModiChampRaison->text().isEmpty() ? QString() : code(UsagersModiChampRaison);
    const QString decision = UsagersModiChampDecision->text().isEmpty() ? QString() : code(UsagersModiChampDecision);
    // An empty answer means that the pair is accepted; otherwise the answer is the sentence to
    // show.
    const QString refus = refusDecision(raison, decision);
    if (refus.isEmpty()) return true;
    Prompt::message(QApplication::applicationName(), refus);
    return false;
}

// ---- write

void FenModiUsager::EnregistreModiAdmission(db::Recordset& rs)
{
    // Runs as the callback of AdmissionChangeWriter, on the row that the writer supplies. The file
    // number and the name are not written here: the number travels in ModiAdmission. Each field
    // has its own step, as in the loading.
    ErrorTrap trap(LoadResString(str::ErrorSavingUser));
    auto f = [&](const char* c) { return rs.field(QString::fromUtf8(c)); };
    auto combo = [&](controls::DataCombo* e, const char* c) { trap.step([&] { EnregistreComboChamp(*e, f(c)); }); };
    auto texte = [&](QLineEdit* e, const char* c) { trap.step([&] { EnregistreTextBoxChamp(*e, f(c)); }); };
    auto date = [&](controls::DatePicker* e, const char* c) { trap.step([&] { EnregistreDTPickerChamp(*e, f(c)); }); };
    // Both codes are read once, so that all the conditions below judge the same type and
    // accompaniment.
    const QString type = code(UsagersModiChampTypeAdmission);
    const QString acc = code(UsagersModiChampAccompagnement);
    combo(UsagersModiChampDecision, "TypeDécision");
    combo(UsagersModiChampRaison, "RaisonModification");
    combo(UsagersModiChampEtablissement, "Etablissement");
    combo(UsagersModiChampTypeAdmission, "TypeAdmission");
    // The season goes in only for a seasonal type, and the months only with code "X". In the other
    // cases this method leaves those columns alone, even if the disabled boxes still show
    // something.
    if (typeSaisonnier(type)) {
        combo(UsagersModiChampSaison, "Saison");
        if (code(UsagersModiChampSaison) == QLatin1String("X"))
            trap.step([&] { EnregistreMaskEdBoxChamp(*UsagersModiChampSaisonMois, f("MoisSaison")); });
    }
    combo(UsagersModiChampAccompagnement, "Accompagnement");
    combo(UsagersModiChampDefiscience, "Defiscience");
    combo(UsagersModiChampAppareils, "Appareils");
    combo(UsagersModiChampMoyenTransport, "TypeTransport");
    texte(UsagersModiChampAutre, "Autre");
    texte(UsagersModiChampProblemeElocution, "ProblèmeElocution");
    texte(UsagersModiChampProtheseAuditive, "ProthèseAuditive");
    // An end date typed before the accompaniment or the type was changed may remain in its
    // disabled picker; these conditions keep it out of the row.
    if (accompagnementTemporaire(acc)) date(UsagersModiChampDateFinAcc, "DateFinAcc");
    if (typeFinAdmission(type)) date(UsagersModiChampFinAdmission, "DateFinAdmission");
    date(UsagersModiChampDateREception, "DateReception");
    date(UsagersModiChampDateEntreeVigueur, "DateEntreeEnVigueur");
    date(UsagersModiChampDateDecision, "DateDécision");
    // The same rule as enfants(). When it does not hold, none of the six children's columns is
    // touched.
    if (regleEnfants(type, acc)) {
        date(UsagersModiChampDateNaissEnfant1, "DateNaissEnfant1");
        texte(UsagersModiChampNomEnfant1, "NomEnfant1");
        date(UsagersModiChampDateNaissEnfant2, "DateNaissEnfant2");
        texte(UsagersModiChampNomEnfant2, "NomEnfant2");
        date(UsagersModiChampDateNaissEnfant3, "DateNaissEnfant3");
        texte(UsagersModiChampNomEnfant3, "NomEnfant3");
    }
    if (typeDeplacements(type)) texte(UsagersModiChampDeplacementsNonAutorises, "DeplacementsNonAutorises");
    trap.step([&] { EnregistreCheckBoxChamp(*UsagersModiChampAideChauffeur, f("AideChauffeur?")); });
    trap.step([&] { EnregistreCheckBoxChamp(*UsagersModiChampRestreintTransport, f("RestreintTransport?")); });
}

// Checks, writes, then refreshes. The window closes only at the end of a successful write; a
// missing value, a failure, a row not found or one changed elsewhere leaves it open with the
// entries intact.
void FenModiUsager::BUsagerModiOK_Click()
{
    // Colours before checking, because the check returns at the first gap and the user should see
    // them all.
    ColoreChampsErronesModi();
    if (!VerifieValeursModi()) return;
    ModiAdmission m;
    m.RevisionModeModification = RevisionModeModification;
    m.Matricule = UsagersModiChampMatricule->text();
    m.Operateur = currentOperator().CodeOp;
    m.Aujourdhui = db::Clock::today();
    if (RevisionModeModification) {
        db::Recordset& modis = sharedRecordset("QueryModiAdmission");
        // The number comes from the current row of the changes list, the row that
        // ModifierModiUsagers loaded. It is needed again below to find that row after a refresh.
        if (modis.hasCurrentRow()) m.NoModi = modis.value(QStringLiteral("NoModi")).toLong();
    }
    using Resultat = AdmissionChangeWriter::Resultat;
    // A failure writes nothing: "Réessayer" writes the whole again, any other answer keeps the entries.
    ErrorTrap trap(LoadResString(str::ErrorUpdatingAdmissionChange));
    // Stays empty when the write threw and was not retried with success, which sets a failure
    // apart from the results the writer returns itself.
    std::optional<Resultat> r;
    trap.step([&] {
        r = AdmissionChangeWriter(catalogue().VelmoranJet4())
                .write(m, [this](db::Recordset& rs) { EnregistreModiAdmission(rs); }, charge_);
    });
    if (!r) return;
    if (r == Resultat::Introuvable) {
        Prompt::message(QApplication::applicationName(),
                        QStringLiteral("Impossible de retrouver la modification d'admission."));
        return;
    }
    if (r == Resultat::ModifieAilleurs) {
        // The list is read again and put back on the same change, so that the user finds the other
        // copy's values there. charge_ is not replaced: pressing OK again is still compared with
        // the row as first loaded.
        RafraichirModiAdmission();
        retrouveLigne(sharedRecordset("QueryModiAdmission"), QStringLiteral("NoModi"), db::Value(m.NoModi));
        ditModifieAilleurs(QApplication::applicationName(), QStringLiteral("cette modification d'admission"),
                           QStringLiteral("la"));
        return;
    }
    const QDate aujourdhui = db::Clock::today();
    // Dated today or earlier, the change is due: on 10 June, one dated 10 June is applied now and
    // one dated 11 June is only stored. The users list is read again only in the first case, since
    // storing alone does not alter the user's file.
    if (UsagersModiChampDateEntreeVigueur->date() <= aujourdhui) {
        trap.step([&] { AppliqueModiAdmissions(aujourdhui); });
        trap.step([] { RafraichirUsagers(); });
    }
    trap.step([] { RafraichirModiAdmission(); });
    // If the user left an error dialog during the steps above, the window stays open, although the
    // change itself is already written.
    if (!trap.leaving()) dismiss();
}

} // namespace user_maintenance

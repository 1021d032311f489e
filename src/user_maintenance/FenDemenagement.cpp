/*
 * Shows a user's old address beside the new one, to add, modify or only consult a move. The caller
 * builds the window, then calls one of three entry methods, which fill the boxes from the current
 * row of a shared recordset, set what may be edited and run the window modally. OK checks the
 * required fields and passes a function to the writer, which uses it to copy the boxes into the
 * row. A move already in effect is applied to the user files at once, then the lists are refreshed
 * and the window closes.
 */
#include "user_maintenance/FenDemenagement.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MaskEdit.h"
#include "platform/db/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DialogFlags.h"
#include "platform/ui/Prompt.h"
#include "services/ChangedElsewhere.h"
#include "services/ColumnLength.h"
#include "services/ComboEntry.h"
#include "services/CurrentOperator.h"
#include "services/DataFonctions.h"
#include "services/DateEntry.h"
#include "services/DatedChanges.h"
#include "services/EditorRegistry.h"
#include "services/ErrorRoutine.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/MainWindowLink.h"
#include "services/RefreshFonctions.h"
#include "services/StringTable.h"
#include "user_maintenance/ModalWindows.h"
#include "user_maintenance/MoveWriter.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace user_maintenance {

using namespace services;
using ui::Prompt;

// Only builds the controls. The boxes hold no data until an entry method fills them and shows the
// window.
FenDemenagement::FenDemenagement(QWidget* parent) : QDialog(parent, ui::fixedDialogFlags())
{
    setObjectName(QStringLiteral("FenDemenagement"));
    setWindowTitle(QStringLiteral("Déménagement"));
    build();
}

void FenDemenagement::build()
{
    FrameNouvelleAdresse = named(new QGroupBox(QStringLiteral("Nouvelle adresse"), this), "FrameNouvelleAdresse");
    QWidget* n = FrameNouvelleAdresse;
    ChampNouvAdrNoRue = controls::textBox(n, "ChampNouvAdrNoRue");
    ChampNouvAdrRue = controls::textBox(n, "ChampNouvAdrRue");
    ChampNouvAdrApp = controls::textBox(n, "ChampNouvAdrApp");
    ChampNouvAdrMun = controls::boundCombo(n, "ChampNouvAdrMun", "QueryMunicipalité", "ListeMunicipalité", "CodeMunicipal", 200);
    ChampNouvAdrCP = controls::maskBox(n, "ChampNouvAdrCP", QStringLiteral(">?#? #?#"));
    chkSecteur = named(new QCheckBox(QStringLiteral("&Secteur"), n), "chkSecteur");
    ChampNouvAdrSecteur = controls::boundCombo(n, "ChampNouvAdrSecteur", "QuerySecteurs", "ListeSecteur", "CodeSecteur", 200);
    // Matches the unticked box. The toggled signal connected below fires only on a change, so it
    // would not set this first state.
    ChampNouvAdrSecteur->setEnabled(false);
    ChampNouvAdrCasier = controls::textBox(n, "ChampNouvAdrCasier");
    ChampNouvAdrRes = controls::textBox(n, "ChampNouvAdrRes");
    ChampNouvAdrDateVigueur = controls::datePicker(n, "ChampNouvAdrDateVigueur", false);
    ChampNouvAdrTel1 = controls::maskBox(n, "ChampNouvAdrTel1", QStringLiteral("(###) ###-####"));
    ChampNouvAdrPoste1 = controls::textBox(n, "ChampNouvAdrPoste1");
    ChampNouvAdrRespTel1 = controls::textBox(n, "ChampNouvAdrRespTel1");
    // Each free text is held to the length of its own column in Demenagements. The municipality,
    // sector, postal code and telephone are not listed: they are combos or masked boxes.
    for (const auto& [box, column] : {std::pair{ChampNouvAdrNoRue, "NoRue"}, {ChampNouvAdrRue, "Rue"},
                                      {ChampNouvAdrApp, "Appartement"}, {ChampNouvAdrCasier, "CasierPostal"},
                                      {ChampNouvAdrRes, "Residence"}, {ChampNouvAdrPoste1, "PosteTel1"},
                                      {ChampNouvAdrRespTel1, "ResponsableTel1"}})
        services::holdToColumn(*box, QStringLiteral("Demenagements"), QString::fromUtf8(column));

    // Puts a label in column c and its field in column c + 1, over `span` columns. The
    // municipality, at column 0 with a span of 3, has its label in 0 and its combo in 1 to 3,
    // which leaves column 4 for the next label. The buddy makes the label's & shortcut move the
    // focus to the field.
    auto ligne = [](QGridLayout* g, int r, int c, QWidget* parent, const QString& label, QWidget* w, int span = 1) {
        auto* l = new QLabel(label, parent);
        l->setBuddy(w);
        g->addWidget(l, r, c);
        g->addWidget(w, r, c + 1, 1, span);
    };
    auto* gn = new QGridLayout(n);
    ligne(gn, 0, 0, n, QStringLiteral("No &civil"), ChampNouvAdrNoRue);
    ligne(gn, 0, 2, n, QStringLiteral("&Rue"), ChampNouvAdrRue);
    ligne(gn, 0, 4, n, QStringLiteral("&App."), ChampNouvAdrApp);
    ligne(gn, 1, 0, n, QStringLiteral("&Municipalité"), ChampNouvAdrMun, 3);
    ligne(gn, 1, 4, n, QStringLiteral("Code &postal"), ChampNouvAdrCP);
    // The tick box stands where the label would be, so this row is laid out without the helper.
    gn->addWidget(chkSecteur, 2, 0);
    gn->addWidget(ChampNouvAdrSecteur, 2, 1, 1, 3);
    ligne(gn, 2, 4, n, QStringLiteral("&Casier postal"), ChampNouvAdrCasier);
    ligne(gn, 3, 0, n, QStringLiteral("&Résidence"), ChampNouvAdrRes, 3);
    ligne(gn, 3, 4, n, QStringLiteral("&Date d'entrée en vigueur"), ChampNouvAdrDateVigueur);
    ligne(gn, 4, 0, n, QStringLiteral("Téléphone"), ChampNouvAdrTel1);
    ligne(gn, 4, 2, n, QStringLiteral(" ,"), ChampNouvAdrPoste1);
    ligne(gn, 4, 4, n, QStringLiteral("Resp."), ChampNouvAdrRespTel1);

    // The old address is read only: its frame sits in a disabled container.
    auto* conteneur = new QWidget(this);
    FrameAncienneAdresse = named(new QGroupBox(QStringLiteral("Ancienne adresse"), conteneur), "FrameAncienneAdresse");
    QWidget* a = FrameAncienneAdresse;
    DemenagementChampNom = controls::textBox(a, "DemenagementChampNom");
    DemenagementChampPrenom = controls::textBox(a, "DemenagementChampPrenom");
    DemenagementChampMatricule = controls::textBox(a, "DemenagementChampMatricule");
    ChampAncAdrNoRue = controls::textBox(a, "ChampAncAdrNoRue");
    ChampAncAdrRue = controls::textBox(a, "ChampAncAdrRue");
    ChampAncAdrApp = controls::textBox(a, "ChampAncAdrApp");
    ChampAncAdrMuni = controls::textBox(a, "ChampAncAdrMuni");
    ChampAncAdrCP = controls::textBox(a, "ChampAncAdrCP");
    ChampAncAdrSecteur = controls::textBox(a, "ChampAncAdrSecteur");
    ChampAncAdrCasier = controls::textBox(a, "ChampAncAdrCasier");
    ChampAncAdrRes = controls::textBox(a, "ChampAncAdrRes");
    ChampAncAdrNoTel1 = controls::maskBox(a, "ChampAncAdrNoTel1", QStringLiteral("(###) ###-####"));
    ChampAncAdrPosteTel1 = controls::textBox(a, "ChampAncAdrPosteTel1");
    ChampAncAdrRespTel1 = controls::textBox(a, "ChampAncAdrRespTel1");
    ChampAncAdrDescrTel1 = controls::textBox(a, "ChampAncAdrDescrTel1");
    auto* ga = new QGridLayout(a);
    ligne(ga, 0, 0, a, QStringLiteral("Nom"), DemenagementChampNom);
    ligne(ga, 0, 2, a, QStringLiteral("Prénom"), DemenagementChampPrenom);
    ligne(ga, 0, 4, a, QStringLiteral("Matricule"), DemenagementChampMatricule);
    ligne(ga, 1, 0, a, QStringLiteral("No civil"), ChampAncAdrNoRue);
    ligne(ga, 1, 2, a, QStringLiteral("Rue"), ChampAncAdrRue);
    ligne(ga, 1, 4, a, QStringLiteral("App."), ChampAncAdrApp);
    ligne(ga, 2, 0, a, QStringLiteral("Municipalité"), ChampAncAdrMuni, 3);
    ligne(ga, 2, 4, a, QStringLiteral("Code postal"), ChampAncAdrCP);
    ligne(ga, 3, 0, a, QStringLiteral("Secteur"), ChampAncAdrSecteur, 3);
    ligne(ga, 3, 4, a, QStringLiteral("Casier postal"), ChampAncAdrCasier);
    ligne(ga, 4, 0, a, QStringLiteral("Résidence"), ChampAncAdrRes, 3);
    ligne(ga, 5, 0, a, QStringLiteral("Téléphone"), ChampAncAdrNoTel1);
    ligne(ga, 5, 2, a, QStringLiteral(" ,"), ChampAncAdrPosteTel1);
    ligne(ga, 5, 4, a, QStringLiteral("Resp."), ChampAncAdrRespTel1);
    ligne(ga, 6, 0, a, QStringLiteral("Descr."), ChampAncAdrDescrTel1, 3);
    auto* ca = new QVBoxLayout(conteneur);
    ca->setContentsMargins(0, 0, 0, 0);
    ca->addWidget(FrameAncienneAdresse);
    // In Qt a child cannot be enabled while its parent is disabled, so filling these boxes, or
    // enabling one by itself, never opens them to typing.
    conteneur->setEnabled(false);

    BDemenagementOK = named(new QPushButton(QStringLiteral("OK"), this), "BDemenagementOK");
    // Enter triggers OK unless another button has the focus.
    BDemenagementOK->setDefault(true);
    BDemenagementAnnuler = named(new QPushButton(QStringLiteral("Annuler"), this), "BDemenagementAnnuler");
    auto* cadres = new QVBoxLayout;
    cadres->addWidget(FrameNouvelleAdresse);
    cadres->addWidget(conteneur);
    auto* boutons = new QVBoxLayout;
    boutons->addWidget(BDemenagementOK);
    boutons->addWidget(BDemenagementAnnuler);
    boutons->addStretch();
    auto* tout = new QHBoxLayout(this);
    tout->addLayout(cadres);
    tout->addLayout(boutons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(BDemenagementOK, &QPushButton::clicked, this, [this] { BDemenagementOK_Click(); });
    connect(BDemenagementAnnuler, &QPushButton::clicked, this, [this] { dismiss(); });
    // The combo follows the tick box, whether the operator toggles it or the loading code does
    // through setChecked().
    connect(chkSecteur, &QCheckBox::toggled, this, [this](bool on) { ChampNouvAdrSecteur->setEnabled(on); });
    // Handed to both combos' entry handling, so that giving up from there closes the window the
    // same way as Annuler.
    const auto annule = [this] { dismiss(); };
    using services::EditorTable;
    wireComboEntry(*ChampNouvAdrMun, comboEditorOf(EditorTable::Municipalites), -1, annule);
    wireComboEntry(*ChampNouvAdrSecteur, comboEditorOf(EditorTable::Secteurs), -1, annule);
    wireDateEntry(*ChampNouvAdrDateVigueur);
}

void FenDemenagement::dismiss()
{
    Forms::dismiss(*this);
}

// Qt calls reject() for Escape and for the title bar's close button; overriding it sends both
// through the same dismissal as Annuler.
void FenDemenagement::reject() { dismiss(); }

// Starts a new move for the current user of QueryUsagersPlus. Without a current row, or with a
// closed file, the window is dismissed before anything is shown.
void FenDemenagement::AjouterDemenagement()
{
    db::Recordset& usagers = sharedRecordset("QueryUsagersPlus");
    if (!usagers.hasCurrentRow()) {
        dismiss();
        return;
    }
    // A file whose state is F is refused here, before a box is filled, so the operator never types
    // a move that cannot be made.
    if (usagers.value(QStringLiteral("EtatDossier")).toText() == QLatin1String("F")) {
        QString titre = QStringLiteral("Dossier fermé");
        QString description = QStringLiteral("Il n'est pas possible de faire un changement d'adresse sur un dossier fermé.");
        TraiteErreur(titre, description, 4);
        dismiss();
        return;
    }
    ErrorTrap trap(LoadResString(str::ErrorAddingMove));
    trap.step([&] { TransfertDemenagementAncien(usagers); });
    // Clears the new address but not its telephone boxes, which the next steps fill with the
    // user's present number, extension and contact. It also clears the effective date, so today's
    // date has to be set after it.
    trap.step([&] { EffaceDemenagementNouveau(); });
    trap.step([&] { TransfertChampMaskEdBox(*ChampNouvAdrTel1, usagers.field(QStringLiteral("NoTel1"))); });
    trap.step([&] { TransfertChampTextBox(*ChampNouvAdrPoste1, usagers.field(QStringLiteral("PosteTel1"))); });
    trap.step([&] { TransfertChampTextBox(*ChampNouvAdrRespTel1, usagers.field(QStringLiteral("ResponsableTel1"))); });
    trap.step([&] { ChampNouvAdrDateVigueur->setValue(db::Clock::today()); });
    if (trap.leaving()) {
        dismiss();
        return;
    }
    // Enabled explicitly because consulting a move disables both, and the same window object may
    // be used again.
    FrameNouvelleAdresse->setEnabled(true);
    BDemenagementOK->setEnabled(true);
    // Set before the modal run, because OK is handled during that run and reads the mode to choose
    // between a new row and an update.
    DemenagementModeModification = false;
    services::mainwindow::runModalOver(*this);
}

// Opens the current move of QueryDemenagements for editing. The row image, the old address and the
// new one all come from that same row, so it must not change between these steps.
void FenDemenagement::ModifierDemenagement()
{
    db::Recordset& moves = sharedRecordset("QueryDemenagements");
    if (!moves.hasCurrentRow()) {
        dismiss();
        return;
    }
    ErrorTrap trap(LoadResString(str::ErrorChangingMove));
    // What the save must still find, so that it never puts back what another copy changed.
    trap.step([&] {
        charge_ = db::RowImage::read(catalogue().VelmoranJet4(), QStringLiteral("Demenagements"),
                                     QStringLiteral("NoDemenagement"), moves.value(QStringLiteral("NoDemenagement")), &moves);
    });
    trap.step([&] { TransfertDemenagementAncien(moves); });
    trap.step([&] { TransfertDemenagementNouveau(moves); });
    if (trap.leaving()) {
        dismiss();
        return;
    }
    FrameNouvelleAdresse->setEnabled(true);
    BDemenagementOK->setEnabled(true);
    // With this mode, OK takes the number of the move from the list's current row.
    DemenagementModeModification = true;
    services::mainwindow::runModalOver(*this);
}

// Shows the current move without letting it be edited. No row image is read, since nothing can be
// saved, and the two transfers trap their own errors, so no trap is needed here.
void FenDemenagement::ConsulterDemenagement()
{
    db::Recordset& moves = sharedRecordset("QueryDemenagements");
    if (!moves.hasCurrentRow()) {
        dismiss();
        return;
    }
    TransfertDemenagementAncien(moves);
    TransfertDemenagementNouveau(moves);
    FrameNouvelleAdresse->setEnabled(false);
    // OK is disabled along with the frame, so neither a click nor Enter can start a save; closing
    // is all that is left.
    BDemenagementOK->setEnabled(false);
    services::mainwindow::runModalOver(*this);
}

// Serves both the user list, when adding, and the move list, when modifying or consulting. Both
// recordsets must therefore offer these column names for the present address. In the move list,
// the new address has its own names, starting with "Nouveau".
void FenDemenagement::TransfertDemenagementAncien(db::Recordset& rs)
{
    ErrorTrap trap(LoadResString(str::ErrorTransferringData));
    const QList<QPair<QLineEdit*, const char*>> boites = {
        {DemenagementChampNom, "Nom"},         {DemenagementChampPrenom, "Prenom"},
        {DemenagementChampMatricule, "Matricule"}, {ChampAncAdrNoRue, "NoRue"},
        {ChampAncAdrRue, "Rue"},               {ChampAncAdrApp, "Appartement"},
        {ChampAncAdrMuni, "NomMunicipalité"},  {ChampAncAdrCP, "CodePostal"},
        {ChampAncAdrCasier, "CasierPostal"},   {ChampAncAdrSecteur, "NomSecteur"},
        {ChampAncAdrRes, "NomResidence"},      {ChampAncAdrPosteTel1, "PosteTel1"},
        {ChampAncAdrRespTel1, "ResponsableTel1"}, {ChampAncAdrDescrTel1, "DescriptionTel1"},
    };
    // One step per box, so a column that cannot be transferred is reported by itself and does not
    // share its fate with the others.
    for (const auto& [boite, colonne] : boites)
        trap.step([&] { TransfertChampTextBox(*boite, rs.field(QString::fromUtf8(colonne))); });
    trap.step([&] { TransfertChampMaskEdBox(*ChampAncAdrNoTel1, rs.field(QStringLiteral("NoTel1"))); });
}

// Fills the new address from the move list's "Nouveau" columns. The save uses the table's own
// names instead: NouveauPoste1 is read here, but PosteTel1 is written.
void FenDemenagement::TransfertDemenagementNouveau(db::Recordset& rs)
{
    ErrorTrap trap(LoadResString(str::ErrorTransferringData));
    auto f = [&](const char* c) { return rs.field(QString::fromUtf8(c)); };
    trap.step([&] { TransfertChampCombo(*ChampNouvAdrMun, f("NouveauMunicipalite")); });
    trap.step([&] {
        // The list's Secteur is the user's: the sector shown is the move's own.
        auto secteur = catalogue().VelmoranJet4().query(
            QStringLiteral(R"(SELECT "Secteur" FROM "Demenagements" WHERE "NoDemenagement" = ?)"),
            {rs.value(QStringLiteral("NoDemenagement"))});
        // A missing row and a Null sector are treated alike: the combo is emptied and the box
        // unticked. Otherwise ticking the box also enables the combo, through the toggled signal.
        if (secteur->hasCurrentRow() && !secteur->value(QStringLiteral("Secteur")).isNull()) {
            TransfertChampCombo(*ChampNouvAdrSecteur, secteur->field(QStringLiteral("Secteur")));
            chkSecteur->setChecked(true);
        } else {
            EffaceCombo(*ChampNouvAdrSecteur);
            chkSecteur->setChecked(false);
        }
    });
    trap.step([&] { TransfertChampTextBox(*ChampNouvAdrNoRue, f("NouveauNoRue")); });
    trap.step([&] { TransfertChampTextBox(*ChampNouvAdrRue, f("NouveauRue")); });
    trap.step([&] { TransfertDateDTPicker(*ChampNouvAdrDateVigueur, f("NouveauDateEntreeVigueur")); });
    trap.step([&] { TransfertChampTextBox(*ChampNouvAdrApp, f("NouveauAppartement")); });
    trap.step([&] { TransfertChampTextBox(*ChampNouvAdrRes, f("NouveauResidence")); });
    trap.step([&] { TransfertChampMaskEdBox(*ChampNouvAdrCP, f("NouveauCodePostal")); });
    trap.step([&] { TransfertChampTextBox(*ChampNouvAdrCasier, f("NouveauCasierPostal")); });
    trap.step([&] { TransfertChampMaskEdBox(*ChampNouvAdrTel1, f("NouveauTel1")); });
    trap.step([&] { TransfertChampTextBox(*ChampNouvAdrPoste1, f("NouveauPoste1")); });
    trap.step([&] { TransfertChampTextBox(*ChampNouvAdrRespTel1, f("NouveauRespTel1")); });
}

// Empties the new address before a move is added. The telephone, extension and contact are left
// out because the caller fills them straight afterwards.
void FenDemenagement::EffaceDemenagementNouveau()
{
    ErrorTrap trap(LoadResString(str::ErrorInitialisingNewMove));
    trap.step([&] { EffaceCombo(*ChampNouvAdrMun); });
    trap.step([&] { EffaceCombo(*ChampNouvAdrSecteur); });
    for (QLineEdit* e : {ChampNouvAdrNoRue, ChampNouvAdrRue}) trap.step([&] { EffaceTextBox(*e); });
    trap.step([&] { EffaceDateDTPicker(*ChampNouvAdrDateVigueur); });
    for (QLineEdit* e : {ChampNouvAdrApp, ChampNouvAdrRes}) trap.step([&] { EffaceTextBox(*e); });
    trap.step([&] { EffaceMaskEdBox(*ChampNouvAdrCP); });
    trap.step([&] { EffaceTextBox(*ChampNouvAdrCasier); });
}

// Called by the writer during its write, with the recordset already on the row to fill. It only
// assigns fields; opening the row and saving it belong to the writer.
void FenDemenagement::EnregistreDemenagementNouveau(db::Recordset& rs)
{
    ErrorTrap trap(LoadResString(str::ErrorSavingNewMove));
    auto f = [&](const char* c) { return rs.field(QString::fromUtf8(c)); };
    auto texte = [&](QLineEdit* e, const char* c) { trap.step([&] { EnregistreTextBoxChamp(*e, f(c)); }); };
    // The file number comes from the old address frame. That frame is disabled, so the value is
    // still the one loaded from the user or from the move.
    texte(DemenagementChampMatricule, "Matricule");
    trap.step([&] { EnregistreComboChamp(*ChampNouvAdrMun, f("Municipalite")); });
    if (chkSecteur->isChecked()) trap.step([&] { EnregistreComboChamp(*ChampNouvAdrSecteur, f("Secteur")); });
    texte(ChampNouvAdrNoRue, "NoRue");
    texte(ChampNouvAdrRue, "Rue");
    trap.step([&] { EnregistreDTPickerChamp(*ChampNouvAdrDateVigueur, f("DateEntreeVigueur")); });
    texte(ChampNouvAdrApp, "Appartement");
    texte(ChampNouvAdrRes, "Residence");
    trap.step([&] { EnregistreMaskEdBoxChamp(*ChampNouvAdrCP, f("CodePostal")); });
    texte(ChampNouvAdrCasier, "CasierPostal");
    trap.step([&] { EnregistreMaskEdBoxChamp(*ChampNouvAdrTel1, f("NoTel1")); });
    texte(ChampNouvAdrPoste1, "PosteTel1");
    texte(ChampNouvAdrRespTel1, "ResponsableTel1");
}

// Checks, writes, then applies and refreshes. The window stays open, with its entries, on a
// missing field, a failure, a move that is gone or one changed by another copy.
void FenDemenagement::BDemenagementOK_Click()
{
    // The order decides where the focus goes when several fields are empty: number, street, postal
    // code, then municipality. The postal code is tested on its clip text, because the mask's own
    // characters are not an entry.
    const QList<QPair<QWidget*, bool>> requis = {
        {ChampNouvAdrNoRue, ChampNouvAdrNoRue->text().isEmpty()},
        {ChampNouvAdrRue, ChampNouvAdrRue->text().isEmpty()},
        {ChampNouvAdrCP, ChampNouvAdrCP->clipText().isEmpty()},
        {ChampNouvAdrMun, ChampNouvAdrMun->text().isEmpty()},
    };
    // Only the first missing field is handled: it takes the focus, with no message, and nothing is
    // written.
    for (const auto& [w, manque] : requis)
        if (manque) {
            w->setFocus();
            return;
        }
    Demenagement d;
    d.DemenagementModeModification = DemenagementModeModification;
    d.Operateur = currentOperator().CodeOp;
    // Read once and used for both the write and the comparison with the effective date, so passing
    // midnight between the two cannot make them disagree.
    d.Aujourdhui = db::Clock::today();
    if (DemenagementModeModification) {
        db::Recordset& moves = sharedRecordset("QueryDemenagements");
        // The move is identified by the list's current row at the time of OK, which is why the row
        // is found again after a refresh further down.
        if (moves.hasCurrentRow()) d.NoDemenagement = moves.value(QStringLiteral("NoDemenagement")).toLong();
    }
    using Resultat = MoveWriter::Resultat;
    // A failure writes nothing: "Réessayer" writes the whole again, any other answer keeps the entries.
    ErrorTrap trap(LoadResString(str::ErrorUpdatingMove));
    // Stays empty when the step ends without an answer from the writer, which tells a failure from
    // each of the writer's results.
    std::optional<Resultat> r;
    trap.step([&] {
        // The writer receives the copying of the boxes as a function and calls it on the row it
        // has opened. `charge_` lets it see whether that row has changed since the window loaded
        // it.
        r = MoveWriter(catalogue().VelmoranJet4())
                .write(d, [this](db::Recordset& rs) { EnregistreDemenagementNouveau(rs); }, charge_);
    });
    if (!r) return;
    if (r == Resultat::Introuvable) {
        Prompt::message(QApplication::applicationName(), QStringLiteral("Impossible de retrouver le déménagement."));
        return;
    }
    if (r == Resultat::ModifieAilleurs) {
        // Refreshing shows the other copy's values but may lose the position. Finding the move
        // again keeps another OK on the same row, and the message comes once the list is up to
        // date.
        RafraichirDemenagements();
        retrouveLigne(sharedRecordset("QueryDemenagements"), QStringLiteral("NoDemenagement"), db::Value(d.NoDemenagement));
        ditModifieAilleurs(QApplication::applicationName(), QStringLiteral("ce déménagement"), QStringLiteral("le"));
        return;
    }
    // If today is the 10th, a move dated the 10th or earlier is applied now, while one dated the
    // 11th is only stored. The call receives the date, not this move's number, so it is not
    // limited to the move just saved.
    if (ChampNouvAdrDateVigueur->date() <= d.Aujourdhui) {
        trap.step([&] { AppliqueDemenagements(d.Aujourdhui); });
        // The user list is refreshed only in this case, because a move still to come has not
        // changed the user's present address.
        trap.step([] { RafraichirUsagers(); });
    }
    // Done whether or not the move was applied, and after the applying, so that the list reflects
    // its effect too.
    trap.step([] { RafraichirDemenagements(); });
    // By now the move is already written. If the operator leaves one of these later steps after an
    // error, the window stays open instead of closing as after a full success.
    if (!trap.leaving()) dismiss();
}

} // namespace user_maintenance

/*
 * Builds a modal form that creates or edits one address, and hands the result to AddressWriter.
 * The constructor creates and wires the controls, then calls charge(), so the shared mode, the
 * preset type and, for an edit, the current row of QueryAdresses must be in place before the
 * window is constructed. charge() also keeps the key, the stored type and an image of the row,
 * which the OK handler later uses for its checks and its write. A successful save publishes the
 * address number in services::ValeurAjoutCombo, refreshes the address lists and closes; a refused
 * or failed one leaves the window open with its entries.
 */
#include "user_maintenance/FenReservationAddAdresse.h"

#include "data/VelmoranData.h"
#include "platform/controls/Caption.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/FormControls.h"
#include "platform/controls/MaskEdit.h"
#include "platform/controls/TextBox.h"
#include "platform/db/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/DialogFlags.h"
#include "platform/ui/Prompt.h"
#include "services/ChangedElsewhere.h"
#include "services/ColumnLength.h"
#include "services/ComboEntry.h"
#include "services/DataFonctions.h"
#include "services/EditorMode.h"
#include "services/EditorRegistry.h"
#include "services/ErrorRoutine.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/MainWindowLink.h"
#include "services/RefreshFonctions.h"
#include "services/RequiredMark.h"
#include "services/StringTable.h"
#include "user_maintenance/AddressWriter.h"
#include "user_maintenance/ModalWindows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace user_maintenance {

using services::Forms;

namespace {

// The user of the options window's per-user address list, when that list is shown.
QString matriculeDeLaListeParUsager()
{
    QObject* options = Forms::findByName(QStringLiteral("FenOptions"));
    if (!options) return {};
    auto* grille = options->findChild<grid::DataGrid*>(QStringLiteral("GrilleAdresses"));
    // The same grid can show other lists, so its data member is checked before the recordset is
    // read. Without this test, the row current in a list that is not on screen could supply the
    // user. An absent window, another list or no current row all give an empty string.
    if (!grille || grille->dataMember() != u"QueryAdressesParUsagers") return {};
    db::Recordset& rs = sharedRecordset("QueryAdressesParUsagers");
    return rs.hasCurrentRow() ? rs.value(QStringLiteral("Matricule")).toText() : QString();
}

} // namespace

FenReservationAddAdresse::FenReservationAddAdresse(QWidget* parent) : QDialog(parent, ui::fixedDialogFlags(Qt::Tool))
{
    setObjectName(QStringLiteral("FenReservationAddAdresse"));
    setWindowTitle(QStringLiteral("Définition des adresses"));
    // Copied once: charge() and the OK handler then agree on the mode even if the shared value
    // changes while this window is open.
    creation_ = services::ModeCreation;

    AddAdresseChampType = named(new controls::DataCombo(this), "AddAdresseChampType");
    AddAdresseChampType->bind(QStringLiteral("QueryTypeAdresses"), QStringLiteral("Description"), QStringLiteral("Type"));
    AddAdresseChampCode = named(new controls::TextBox(this), "AddAdresseChampCode");
    AddAdresseChampCode->setMaxLength(5);
    AddAdresseChampNoRue = named(new controls::TextBox(this), "AddAdresseChampNoRue");
    AddAdresseChampRue = named(new controls::TextBox(this), "AddAdresseChampRue");
    AddAdresseChampApp = named(new controls::TextBox(this), "AddAdresseChampApp");
    AddAdresseChampCasier = named(new controls::TextBox(this), "AddAdresseChampCasier");
    // Each pair ties a text box to its column in Adresses. The names differ for two of them: App
    // goes with Appartement and Casier with CasierPostal.
    for (const auto& [box, column] : {std::pair{AddAdresseChampNoRue, "NoRue"}, {AddAdresseChampRue, "Rue"},
                                      {AddAdresseChampApp, "Appartement"}, {AddAdresseChampCasier, "CasierPostal"}})
        services::holdToColumn(*box, QStringLiteral("Adresses"), QString::fromUtf8(column));
    AddAdresseChampCodePostal = named(new controls::MaskEdit(this), "AddAdresseChampCodePostal");
    AddAdresseChampCodePostal->setMask(QStringLiteral(">?#? #?#"));
    AddAdresseChampMuni = named(new controls::DataCombo(this), "AddAdresseChampMuni");
    AddAdresseChampMuni->bind(QStringLiteral("QueryMunicipalité"), QStringLiteral("ListeMunicipalité"),
                              QStringLiteral("CodeMunicipal"));
    chkSecteur = named(new QCheckBox(QStringLiteral("Secteur"), this), "chkSecteur");
    AddAdresseChampSecteur = named(new controls::DataCombo(this), "AddAdresseChampSecteur");
    AddAdresseChampSecteur->bind(QStringLiteral("QuerySecteurs"), QStringLiteral("ListeSecteur"), QStringLiteral("CodeSecteur"));
    BAddAdresseOK = named(new QPushButton(QStringLiteral("OK"), this), "BAddAdresseOK");
    BAddAdresseOK->setDefault(true);
    BAddAdresseAnnuler = named(new QPushButton(QStringLiteral("Annuler"), this), "BAddAdresseAnnuler");

    auto* g = new QGridLayout(this);
    const auto etiquette = [this](const char* texte) { return new QLabel(QString::fromUtf8(texte), this); };
    g->addWidget(controls::caption(QStringLiteral("Type d'adresse"), nullptr, true), 0, 0);
    g->addWidget(AddAdresseChampType, 0, 1, 1, 3);
    g->addWidget(controls::caption(QStringLiteral("Code de l'adresse"), nullptr, true), 1, 0);
    g->addWidget(AddAdresseChampCode, 1, 1);
    g->addWidget(controls::caption(QStringLiteral("Adresse"), nullptr, true), 2, 0);
    g->addWidget(etiquette("No Civil"), 3, 0);
    g->addWidget(AddAdresseChampNoRue, 3, 1);
    g->addWidget(etiquette("App."), 3, 2);
    g->addWidget(AddAdresseChampApp, 3, 3);
    g->addWidget(etiquette("Rue"), 4, 0);
    g->addWidget(AddAdresseChampRue, 4, 1, 1, 3);
    g->addWidget(etiquette("Municipalité"), 5, 0);
    g->addWidget(AddAdresseChampMuni, 5, 1, 1, 3);
    g->addWidget(etiquette("Code postal"), 6, 0);
    g->addWidget(AddAdresseChampCodePostal, 6, 1);
    g->addWidget(etiquette("Casier postal"), 6, 2);
    g->addWidget(AddAdresseChampCasier, 6, 3);
    g->addWidget(chkSecteur, 7, 0);
    g->addWidget(AddAdresseChampSecteur, 7, 1, 1, 3);
    g->addWidget(BAddAdresseOK, 0, 4);
    g->addWidget(BAddAdresseAnnuler, 1, 4);
    g->setColumnMinimumWidth(1, 110);
    g->setColumnMinimumWidth(3, 150);
    // The layout keeps the dialog at its size hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Tab follows the screen: the apartment beside the civic number, then the street under them.
    controls::tabOrder({AddAdresseChampCode, AddAdresseChampNoRue, AddAdresseChampApp, AddAdresseChampRue,
                        AddAdresseChampMuni, AddAdresseChampCodePostal, AddAdresseChampCasier, chkSecteur});

    // Shared by the three combos and the Cancel button, so leaving from any of them goes through
    // dismiss().
    const auto annule = [this] { dismiss(); };
    services::wireComboEntry(*AddAdresseChampType, services::EditorWindow{}, -1, annule);
    using services::EditorTable;
    services::wireComboEntry(*AddAdresseChampMuni, services::comboEditorOf(EditorTable::Municipalites), -1, annule);
    services::wireComboEntry(*AddAdresseChampSecteur, services::comboEditorOf(EditorTable::Secteurs), -1, annule);
    // Both signals are connected, and one selection may raise both; typeChange() just recomputes
    // an enabled state, so running it twice does no harm.
    connect(AddAdresseChampType, &controls::CodeComboBox::change, this, [this] { typeChange(); });
    connect(AddAdresseChampType, &controls::CodeComboBox::click, this, [this] { typeChange(); });
    // clicked fires for a user action but not for setChecked(), which is why charge() sets the
    // sector combo's enabled state itself each time it sets the box.
    connect(chkSecteur, &QCheckBox::clicked, this, [this](bool coche) { AddAdresseChampSecteur->setEnabled(coche); });
    connect(BAddAdresseOK, &QPushButton::clicked, this, [this] { BAddAdresseOK_Click(); });
    connect(BAddAdresseAnnuler, &QPushButton::clicked, this, annule);
    // Must stay last, since it writes into the controls created above.
    charge();
}

void FenReservationAddAdresse::Show() { services::mainwindow::runModalOver(*this); }

// Escape and the title bar's close button arrive here through QDialog, so they leave by the same
// path as Cancel.
void FenReservationAddAdresse::reject() { dismiss(); }

void FenReservationAddAdresse::dismiss()
{
    Forms::dismiss(*this);
}

// Opens the code box for the types that typeAvecCode() accepts and disables it for the others.
// Text already in the box is left there.
void FenReservationAddAdresse::typeChange()
{
    AddAdresseChampCode->setEnabled(typeAvecCode(AddAdresseChampType->boundText()));
}

// Fills the window according to creation_. Creation blanks the fields and leaves the step early;
// editing copies the current row of QueryAdresses, which must therefore already be the address to
// change. Both run inside the trap, so a load error is reported under the WindowLoadFailed text.
void FenReservationAddAdresse::charge()
{
    services::ErrorTrap trap(services::LoadResString(str::WindowLoadFailed));
    trap.step([&] {
        if (creation_) {
            services::EffaceTextBox(*AddAdresseChampCode);
            // The type of a new address is chosen before the window opens; it is preset here and
            // the combo is locked.
            AddAdresseChampType->setBoundText(services::TypeAdresseAjout);
            AddAdresseChampType->setEnabled(false);
            for (controls::TextBox* b : {AddAdresseChampNoRue, AddAdresseChampRue, AddAdresseChampApp, AddAdresseChampCasier})
                services::EffaceTextBox(*b);
            services::EffaceMaskEdBox(*AddAdresseChampCodePostal);
            services::EffaceCombo(*AddAdresseChampMuni);
            services::EffaceCombo(*AddAdresseChampSecteur);
            chkSecteur->setChecked(false);
            AddAdresseChampSecteur->setEnabled(false);
            // Called directly so that the code box matches the preset type without relying on a
            // signal from setBoundText(). It also has to come before the focus is set, because a
            // disabled box cannot take the keyboard: a preset "P" or "p" starts in the code box,
            // "C" starts in the civic number.
            typeChange();
            if (services::TypeAdresseAjout.compare(u"P", Qt::CaseInsensitive) == 0) AddAdresseChampCode->setFocus();
            else AddAdresseChampNoRue->setFocus();
            return;
        }
        db::Recordset& rs = sharedRecordset("QueryAdresses");
        // This key identifies the row three times: for the image below, for the write, and for
        // finding the row again after a conflict.
        NoAdresse_ = rs.value(QStringLiteral("NoAdresse")).toLong();
        // What the save must still find, so that it never puts back what another copy changed.
        charge_ = db::RowImage::read(catalogue().VelmoranJet4(), QStringLiteral("Adresses"), QStringLiteral("NoAdresse"),
                                     db::Value(NoAdresse_), &rs);
        // Kept apart from the combo, which the user may change, so that OK can compare the old
        // type with the new one.
        typeStocke_ = rs.value(QStringLiteral("TypeAdresse")).toText();
        services::TransfertChampCombo(*AddAdresseChampType, rs.field(QStringLiteral("TypeAdresse")));
        // A stored type that carries a code is locked and its code stays editable. For another
        // stored type, the combo is left enabled and the code box starts blank and disabled;
        // picking a type with a code then enables it through typeChange().
        if (typeAvecCode(typeStocke_)) {
            AddAdresseChampType->setEnabled(false);
            services::TransfertChampTextBox(*AddAdresseChampCode, rs.field(QStringLiteral("CodeAdresse")));
            AddAdresseChampCode->setEnabled(true);
            AddAdresseChampCode->setFocus();
        } else {
            services::EffaceTextBox(*AddAdresseChampCode);
            AddAdresseChampCode->setEnabled(false);
        }
        services::TransfertChampTextBox(*AddAdresseChampNoRue, rs.field(QStringLiteral("NoRue")));
        services::TransfertChampTextBox(*AddAdresseChampRue, rs.field(QStringLiteral("Rue")));
        services::TransfertChampTextBox(*AddAdresseChampApp, rs.field(QStringLiteral("Appartement")));
        services::TransfertChampTextBox(*AddAdresseChampCasier, rs.field(QStringLiteral("CasierPostal")));
        services::TransfertChampCombo(*AddAdresseChampMuni, rs.field(QStringLiteral("Municipalite")));
        services::TransfertChampMaskEdBox(*AddAdresseChampCodePostal, rs.field(QStringLiteral("CodePostal")));
        // The box is ticked from whether the column is null, not from its text, and the combo is
        // filled just when there is a sector to show.
        const bool secteur = !rs.value(QStringLiteral("Secteur")).isNull();
        chkSecteur->setChecked(secteur);
        AddAdresseChampSecteur->setEnabled(secteur);
        if (secteur) services::TransfertChampCombo(*AddAdresseChampSecteur, rs.field(QStringLiteral("Secteur")));
    });
}

// The result is always false. Callers cast it to void so that a handler returning nothing can
// report and leave in one statement.
bool FenReservationAddAdresse::refuse(QWidget* champ, const char* message, const char* titre)
{
    services::refuseField(champ, QString::fromUtf8(titre), QString::fromUtf8(message));
    return false;
}

// Checks run from top to bottom and stop at the first refusal, so one message appears at a time
// and nothing is written before they have all passed. The home address rule applies to edits alone
// and ignores case: a stored "D" may be saved as "D" or "C", while "D" changed to "P" is refused.
void FenReservationAddAdresse::BAddAdresseOK_Click()
{
    const QString type = AddAdresseChampType->boundText();
    if (typeAvecCode(type) && AddAdresseChampCode->text().isEmpty())
        return (void)refuse(AddAdresseChampCode, "Le champ 'Code' ne peut être vide pour une adresse publique!");
    // The street is required, but the civic number, apartment and postal box are not checked and
    // may be empty.
    if (AddAdresseChampRue->text().isEmpty()) return (void)refuse(AddAdresseChampRue, "Le champ 'Rue' ne peut être vide!");
    if (AddAdresseChampMuni->text().isEmpty())
        return (void)refuse(AddAdresseChampMuni, "Le champ 'Municipalité' ne peut être vide!");
    if (chkSecteur->isChecked() && AddAdresseChampSecteur->text().isEmpty())
        return (void)refuse(AddAdresseChampSecteur, "'Secteur' a été sélectionné mais le champ est vide!");
    if (AddAdresseChampCodePostal->isEmptyEntry())
        return (void)refuse(AddAdresseChampCodePostal, "Le champ 'Code Postal' ne peut être vide!");
    // A home address stays a user's own: it never joins the lists every user sees.
    if (!creation_ && typeStocke_.compare(u"D", Qt::CaseInsensitive) == 0 && type.compare(u"D", Qt::CaseInsensitive) != 0
        && type.compare(u"C", Qt::CaseInsensitive) != 0)
        return (void)refuse(AddAdresseChampType, "Une adresse de domicile ne peut devenir publique, de transfert ou temporaire.",
                            "Mauvaise Entrée");

    Adresse a;
    // This flag tells the writer which case it has; charge() loads NoAdresse_ just for an edit.
    a.modification = !creation_;
    a.NoAdresse = NoAdresse_;
    a.TypeAdresse = type;
    a.CodeAdresse = AddAdresseChampCode->text();
    a.NoRue = AddAdresseChampNoRue->text();
    a.Rue = AddAdresseChampRue->text();
    a.Appartement = AddAdresseChampApp->text();
    a.CasierPostal = AddAdresseChampCasier->text();
    a.CodePostal = AddAdresseChampCodePostal->maskedText();
    a.Municipalite = AddAdresseChampMuni->boundText();
    // Unticking the box disables the combo without clearing it, so the tick decides: a choice
    // still shown in a disabled combo is not saved.
    a.Secteur = chkSecteur->isChecked() ? AddAdresseChampSecteur->boundText() : QString();
    a.DateMAJ = db::Clock::today();
    // Just a new address of type "C" is tied to the user shown in the options window. An edit or
    // another type leaves lienMatricule as it was constructed.
    if (creation_ && type.compare(u"C", Qt::CaseInsensitive) == 0) a.lienMatricule = matriculeDeLaListeParUsager();

    AddressWriter::Resultat r = AddressWriter::Resultat::Enregistre;
    qint64 numero = 0;
    services::ErrorTrap trap(services::LoadResString(str::UpdateFailed));
    trap.step([&] { r = AddressWriter(catalogue().VelmoranJet4()).write(a, numero, charge_); });
    // Has to come before r is read: r starts as Enregistre, so a write that threw would otherwise
    // pass for a success and close the window.
    if (trap.leaving() || trap.failed()) return;
    // The window stays open with the focus on the code, so the user can type another one and press
    // OK again.
    if (r == AddressWriter::Resultat::CodeExistant) {
        ui::Prompt::message(QStringLiteral("Mauvaise Entrée"), QStringLiteral("Ce code d'adresse publique existe déjà!"));
        AddAdresseChampCode->setFocus();
        return;
    }
    if (r == AddressWriter::Resultat::Introuvable) {
        QString t = QStringLiteral("Recherche impossible");
        QString d = QStringLiteral("Impossible de retrouver l'ancien numéro d'adresse.");
        services::TraiteErreur(t, d, 4);
        return;
    }
    // The lists are refreshed first, then the same address is sought in the fresh rows. The fields
    // and charge_ keep what was loaded at opening, so pressing OK again still compares against
    // that first image and does not overwrite the other change.
    if (r == AddressWriter::Resultat::ModifieAilleurs) {
        services::RafraichirAdresses();
        services::retrouveLigne(sharedRecordset("QueryAdresses"), QStringLiteral("NoAdresse"), db::Value(NoAdresse_));
        services::ditModifieAilleurs(QStringLiteral("Velmoran"), QStringLiteral("cette adresse"), QStringLiteral("la"));
        return;
    }
    // Set before the refresh and the dismissal, so code that runs during or after them finds the
    // new number. The earlier returns leave the previous value untouched.
    services::ValeurAjoutCombo = numero;
    services::RafraichirAdresses();
    dismiss();
}

} // namespace user_maintenance

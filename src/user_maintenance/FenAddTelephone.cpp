/*
 * Edits one complementary telephone in a modal window, working on the current row of the recordset
 * behind the telephone list. The constructor fixes the mode, builds the controls and fills them;
 * OK gathers the entries and hands them to the writer with the row image taken at loading. A save
 * refreshes the list and closes the window. A refusal or a failure leaves it open with what was
 * typed.
 */
#include "user_maintenance/FenAddTelephone.h"

#include "data/VelmoranData.h"
#include "platform/controls/Caption.h"
#include "platform/controls/MaskEdit.h"
#include "platform/controls/TextBox.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DialogFlags.h"
#include "services/ChangedElsewhere.h"
#include "services/ColumnLength.h"
#include "services/DataFonctions.h"
#include "services/EditorMode.h"
#include "services/ErrorRoutine.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/RefreshFonctions.h"
#include "services/RequiredMark.h"
#include "services/StringTable.h"
#include "user_maintenance/TelephoneWriter.h"
#include "user_maintenance/ModalWindows.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace user_maintenance {

using services::Forms;

namespace {

// The recordset is shared by name, so its current row decides which user and which number this
// window works on. Refreshing it can move that row.
db::Recordset& telephones() { return sharedRecordset("QueryTelephones"); }

// Shown, never typed into.
controls::TextBox* verrouille(controls::TextBox* box)
{
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    QPalette p = box->palette();
    // The base colour is taken from the window background, so a locked box does not look like one
    // waiting for input.
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Inactive, QPalette::Window));
    box->setPalette(p);
    return box;
}

} // namespace

FenAddTelephone::FenAddTelephone(QWidget* parent) : QDialog(parent, ui::fixedDialogFlags(Qt::Tool))
{
    setObjectName(QStringLiteral("FenAddTelephone"));
    setWindowTitle(QStringLiteral("Définition des téléphones complémentaires"));
    // The shared mode is copied once, so a later change to it cannot turn this window from
    // creating to modifying before OK.
    creation_ = services::ModeCreation;

    txtMatricule = verrouille(named(new controls::TextBox(this), "txtMatricule"));
    txtNom = verrouille(named(new controls::TextBox(this), "txtNom"));
    txtTelephone = named(new controls::MaskEdit(this), "txtTelephone");
    txtTelephone->setPromptChar(u' ');
    txtTelephone->setMask(QStringLiteral("(###) ###-####"));
    // 14 is the full length of the mask, its parentheses, space and dash included.
    txtTelephone->setMaxLength(14);
    txtPoste = named(new controls::TextBox(this), "txtPoste");
    txtPoste->setMaxLength(5);
    txtResponsable = named(new controls::TextBox(this), "txtResponsable");
    txtDescription = named(new controls::TextBox(this), "txtDescription");
    // These two free texts take their limit from the column they are saved to, in the NoTelephone
    // table.
    services::holdToColumn(*txtResponsable, QStringLiteral("NoTelephone"), QStringLiteral("Responsable"));
    services::holdToColumn(*txtDescription, QStringLiteral("NoTelephone"), QStringLiteral("Description"));
    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    cmdOK->setDefault(true);
    cmdAnnuler = named(new QPushButton(QStringLiteral("Annuler"), this), "cmdAnnuler");

    auto* g = new QGridLayout(this);
    auto etiquette = [](const char* texte, QWidget* pour) { return controls::caption(QString::fromUtf8(texte), pour); };
    g->addWidget(etiquette("Matricule", txtMatricule), 0, 0);
    g->addWidget(txtMatricule, 0, 1);
    g->addWidget(etiquette("Nom", txtNom), 1, 0);
    g->addWidget(txtNom, 1, 1, 1, 3);
    g->addWidget(controls::caption(QStringLiteral("&Téléphone"), txtTelephone, true), 2, 0);
    g->addWidget(txtTelephone, 2, 1);
    g->addWidget(controls::caption(QStringLiteral(" ,"), nullptr, true), 2, 2);
    g->addWidget(txtPoste, 2, 3);
    g->addWidget(etiquette("&Responsable", txtResponsable), 3, 0);
    g->addWidget(txtResponsable, 3, 1, 1, 3);
    g->addWidget(etiquette("&Description", txtDescription), 4, 0);
    g->addWidget(txtDescription, 4, 1, 1, 3);
    g->addWidget(cmdOK, 0, 4);
    g->addWidget(cmdAnnuler, 1, 4);
    g->setColumnMinimumWidth(1, 130);
    g->setColumnMinimumWidth(3, 150);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdAnnuler, &QPushButton::clicked, this, [this] { dismiss(); });
    // Called last, since it fills the controls created above.
    charge();
}

// Both modes need a current row in the list: even a new number takes its file number and name from
// it. Only the number's own fields differ, emptied to create or copied from the row to modify.
void FenAddTelephone::charge()
{
    services::ErrorTrap trap(services::LoadResString(str::WindowLoadFailed));
    trap.step([&] {
        db::Recordset& rs = telephones();
        // Creating leaves `charge_` empty, as there is no stored row to compare with.
        if (creation_) {
            services::EffaceMaskEdBox(*txtTelephone);
            services::EffaceTextBox(*txtPoste);
            services::EffaceTextBox(*txtResponsable);
            services::EffaceTextBox(*txtDescription);
        } else {
            // What the save must still find, so that it never puts back what another copy changed.
            charge_ = db::RowImage::read(catalogue().VelmoranJet4(), QStringLiteral("NoTelephone"), QStringLiteral("NoTel"),
                                         rs.value(QStringLiteral("NoTel")), &rs);
            services::TransfertChampMaskEdBox(*txtTelephone, rs.field(QStringLiteral("Numero")));
            services::TransfertChampTextBoxBis(*txtPoste, rs.field(QStringLiteral("Poste")));
            services::TransfertChampTextBoxBis(*txtResponsable, rs.field(QStringLiteral("Responsable")));
            services::TransfertChampTextBoxBis(*txtDescription, rs.field(QStringLiteral("Description")));
        }
        // Outside the branch because the owner is the same in both modes. The name is shown as
        // "Nom, Prenom".
        services::TransfertChampTextBoxBis(*txtMatricule, rs.field(QStringLiteral("Matricule")));
        txtNom->setText(rs.value(QStringLiteral("Nom")).toText() + QStringLiteral(", ")
                        + rs.value(QStringLiteral("Prenom")).toText());
    });
}

void FenAddTelephone::dismiss()
{
    Forms::dismiss(*this);
}

// Checks the entry, writes it in a trapped step, then acts on the writer's answer. Only the last
// path, a plain save, closes the window.
void FenAddTelephone::cmdOK_Click()
{
    if (txtTelephone->isEmptyEntry()) {
        services::refuseField(txtTelephone, QStringLiteral("Petit oubli..."), QStringLiteral("Le champ 'Téléphone' ne peut être vide!"));
        return;
    }
    Telephone t;
    t.modification = !creation_;
    t.Numero = txtTelephone->maskedText();
    t.Poste = txtPoste->text();
    t.Responsable = txtResponsable->text();
    t.Description = txtDescription->text();
    // The file number comes from the locked box filled at loading, so the operator cannot alter
    // it.
    t.Matricule = txtMatricule->text();
    TelephoneWriter::Resultat r = TelephoneWriter::Resultat::Enregistre;
    services::ErrorTrap trap(services::LoadResString(str::UpdateFailed));
    trap.step([&] {
        // Read inside the step, so that a failure to read the current row goes to the trap like a
        // failed write.
        if (t.modification) t.NoTel = telephones().value(QStringLiteral("NoTel")).toLong();
        r = TelephoneWriter(catalogue().VelmoranJet4()).write(t, charge_);
    });
    // `r` starts as Enregistre, so a failed step must return here; otherwise it would pass for a
    // save and close the window.
    if (trap.leaving() || trap.failed()) return;
    if (r == TelephoneWriter::Resultat::Introuvable) {
        QString titre = QStringLiteral("Recherche impossible");
        QString description = QStringLiteral("Impossible de retrouver l'ancien enregistrement.");
        services::TraiteErreur(titre, description, 4);
        return;
    }
    if (r == TelephoneWriter::Resultat::ModifieAilleurs) {
        // The refresh brings in the other copy's values and may lose the position. The row is
        // found again by its number because another OK reads NoTel from the current row.
        services::RafraichirTelephones();
        services::retrouveLigne(telephones(), QStringLiteral("NoTel"), db::Value(t.NoTel));
        services::ditModifieAilleurs(QStringLiteral("Velmoran"), QStringLiteral("ce téléphone"), QStringLiteral("le"));
        return;
    }
    services::ValeurAjoutCombo = QString();
    // The list is refreshed before closing, so it already shows the saved number when the operator
    // returns to it.
    services::RafraichirTelephones();
    dismiss();
}

} // namespace user_maintenance

/*
 * Shows telephone numbers in a grid and lets the user search them and create, modify or delete
 * those of type C. Grid, search boxes and commands share one recordset, whose current row is what
 * the commands act on, so a search also changes what Modifier or Effacer will touch. Tool bar
 * clicks pass through ActiveBar_ToolClick, while a double click in the grid goes straight to
 * ModifierTelephones. Creation and modification both end in montreEditeur, which hands the mode
 * over through a global. Show prepares the shared list at each opening, before the window runs.
 */
#include "user_maintenance/FenTelephones.h"

#include "platform/commandbars/CommandBars.h"
#include "platform/controls/TextBox.h"
#include "platform/db/Criterion.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "services/EditorMode.h"
#include "services/EffacerEnregistrement.h"
#include "services/Forms.h"
#include "services/MainWindowLink.h"
#include "services/RefreshFonctions.h"
#include "user_maintenance/FenAddTelephone.h"
#include "user_maintenance/ModalWindows.h"
#include "services/ErrorTrap.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace user_maintenance {

using services::Forms;

namespace {

// The grid and the delete call use this constant, while telephones() spells the same name out
// again: change them together.
const QString kListe = QStringLiteral("QueryTelephones");

// Tools are declared by name, then placed on the band under the same name. ActiveBar_ToolClick
// compares against these strings, so a tool renamed only here would do nothing when clicked.
commandbars::Definition design()
{
    using namespace commandbars;
    Definition d;
    d.texts.objectName = QStringLiteral("ActiveBar");
    d.texts.layoutFormat = QStringLiteral("Velmoran telephones bars");
    const auto b = [](const char* name, const char* caption) {
        return PlaceDef{QString::fromUtf8(name), QString::fromUtf8(caption), ToolKind::Button, {}};
    };
    for (const char* name : {"btnCreer", "btnModifier", "btnEffacer", "btnQuitter"}) {
        ToolDef t;
        t.name = QString::fromUtf8(name);
        d.tools << t;
    }
    BandDef outils;
    outils.name = QStringLiteral("barOutils");
    outils.caption = QStringLiteral("Outils");
    outils.places << b("btnCreer", "Créer") << b("btnModifier", "Modifier") << b("btnEffacer", "Effacer")
                  << PlaceDef{{}, {}, ToolKind::Separator, {}} << b("btnQuitter", "Fermer");
    d.bands << outils;
    return d;
}

db::Recordset& telephones() { return sharedRecordset("QueryTelephones"); }

// Only the complementary numbers are this list's; the others are the user file's.
bool complementaire() { return telephones().value(QStringLiteral("Type")).toText().compare(u"C", Qt::CaseInsensitive) == 0; }

void montreEditeur(bool creation)
{
    // Set before the load, so that an editor built by that call already finds the right mode.
    services::ModeCreation = creation;
    auto& editeur = Forms::load<FenAddTelephone>();
    // Makes the editor a window owned by the list. The flags are passed again because setParent
    // with a parent alone resets them, which would turn the dialog into a plain child drawn inside
    // the list. When the lookup gives no widget, the editor keeps the parent it has.
    if (auto* liste = qobject_cast<QWidget*>(Forms::findByName(QStringLiteral("FenTelephones"))))
        editeur.setParent(liste, editeur.windowFlags());
    ui::Prompt::runModal(editeur);
}

} // namespace

FenTelephones::FenTelephones(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FenTelephones"));
    setWindowTitle(QStringLiteral("Numéros de téléphones"));
    setSizeGripEnabled(true);
    resize(780, ui::twipsToPixels(6600));   // every column in view

    // The command bars need a main window: one fills the dialog, above the close button.
    host_ = new QMainWindow(this);
    // A QMainWindow is a top-level window by default; this flag makes it an ordinary child that
    // the dialog's layout can place.
    host_->setWindowFlags(Qt::Widget);
    ActiveBar = new commandbars::CommandBars(host_, design());
    connect(ActiveBar, &commandbars::CommandBars::toolClick, this, &FenTelephones::ActiveBar_ToolClick);

    box = named(new QWidget, "box");
    dbgTelephones = named(new grid::DataGrid(box), "dbgTelephones");
    dbgTelephones->addColumn(QStringLiteral("Nom"), QStringLiteral("Nom")).setWidth(1800);
    dbgTelephones->addColumn(QStringLiteral("Prénom"), QStringLiteral("Prenom")).setWidth(1500);
    grid::GridColumn& type = dbgTelephones->addColumn(QStringLiteral("Type"), QStringLiteral("Type"));
    type.setWidth(1500);
    // Only the display changes: a row holding B reads "Bureau", but its value stays B, and
    // complementaire compares that stored code.
    type.setValueItems({{QStringLiteral("A"), QStringLiteral("Domicile")},
                        {QStringLiteral("B"), QStringLiteral("Bureau")},
                        {QStringLiteral("C"), QStringLiteral("Complémentaire")}});
    type.fitValueItems();
    dbgTelephones->addColumn(QStringLiteral("Téléphone"), QStringLiteral("Numero")).setWidth(1800);
    dbgTelephones->addColumn(QStringLiteral("Poste"), QStringLiteral("Poste")).setWidth(700);
    dbgTelephones->addColumn(QStringLiteral("Responsable"), QStringLiteral("Responsable")).setWidth(1600);
    dbgTelephones->addColumn(QStringLiteral("Description"), QStringLiteral("Description")).setWidth(2000);
    dbgTelephones->setDataMember(kListe);
    connect(dbgTelephones, &grid::DataGrid::dblClick, this, [this] { ModifierTelephones(); });

    frmRecherche = named(new QGroupBox(QStringLiteral("Rechercher"), box), "frmRecherche");
    txtNom = named(new controls::TextBox(frmRecherche), "txtNom");
    txtPrenom = named(new controls::TextBox(frmRecherche), "txtPrenom");
    frmRecherche->setMaximumWidth(ui::twipsToPixels(5000));
    auto* recherche = new QFormLayout(frmRecherche);
    recherche->addRow(QStringLiteral("&Nom"), txtNom);
    recherche->addRow(QStringLiteral("&Prénom"), txtPrenom);
    // The two boxes do not combine. Each one sorts and searches its own column at every change of
    // text, so the box typed in last decides the order of the list.
    connect(txtNom, &QLineEdit::textChanged, this, [this](const QString& t) { cherche(QStringLiteral("Nom"), t); });
    connect(txtPrenom, &QLineEdit::textChanged, this, [this](const QString& t) { cherche(QStringLiteral("Prenom"), t); });

    auto* dansBox = new QVBoxLayout(box);
    dansBox->addWidget(dbgTelephones, 1);
    dansBox->addWidget(frmRecherche);
    ActiveBar->setClientArea(box);

    btnFermer = named(new QPushButton(QStringLiteral("Fermer")), "btnFermer");
    btnFermer->setDefault(true);
    btnFermer->setAutoDefault(true);
    connect(btnFermer, &QPushButton::clicked, this, [this] { dismiss(); });
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(btnFermer);
    auto* tout = new QVBoxLayout(this);
    tout->setContentsMargins(0, 0, 0, 6);
    tout->addWidget(host_, 1);
    tout->addLayout(bas);
    bas->setContentsMargins(6, 0, 6, 0);
}

void FenTelephones::Show()
{
    db::Recordset& rs = telephones();
    // The recordset is shared, so the sort left by an earlier search would still order the rows.
    // It is cleared before the rows are read again, and the grid is rebound last, once the rows
    // are in place.
    rs.setSort(QString());
    if (rs.isOpen()) rs.requery();
    dbgTelephones->ReBind();
    services::mainwindow::runModalOver(*this);
}

void FenTelephones::dismiss()
{
    Forms::dismiss(*this);
}

void FenTelephones::ActiveBar_ToolClick(const QString& tool)
{
    // Handled before the row test, so the window can be closed on an empty list. Modifier is
    // passed on just as early because ModifierTelephones makes its own test.
    if (tool == u"btnQuitter") return dismiss();
    if (tool == u"btnModifier") return ModifierTelephones();
    if (!telephones().hasCurrentRow()) return;
    if (tool == u"btnCreer") {
        montreEditeur(true);
    } else if (tool == u"btnEffacer") {
        // Rows of type A or B stop here with a message and never reach the delete call.
        if (!complementaire()) {
            ui::Prompt::message(QStringLiteral("Retrait impossible"),
                                QStringLiteral("Pour effacer ce téléphone, utiliser le dossier de cet usager."));
            return;
        }
        // The list is refreshed only when the call returns true; otherwise the grid stays as it
        // is.
        if (services::EffacerEnregistrement(*dbgTelephones, kListe, QStringLiteral("NoTelephone"), QStringLiteral("NoTel"),
                                            services::ClefNombre))
            services::RafraichirTelephones();
    }
}

void FenTelephones::ModifierTelephones()
{
    // Both guards live here because the grid's double click arrives without passing through the
    // tool bar: no row does nothing, and a type other than C gets the message.
    if (!telephones().hasCurrentRow()) return;
    if (!complementaire()) {
        ui::Prompt::message(QStringLiteral("Modification impossible"),
                            QStringLiteral("Pour modifier ce téléphone, utiliser le dossier de cet usager."));
        return;
    }
    montreEditeur(false);
}

// Sorts the rows read by the box's column and goes to the first at or after the text;
// none: past the last row. A failure leaves the list as it was.
void FenTelephones::cherche(const QString& colonne, const QString& texte)
{
    // Emptying a box neither moves the current row nor undoes the sort of the last search.
    if (texte.isEmpty()) return;
    // Typed text that finds nothing, or a list not open yet, leaves the list where it is.
    services::ignoringFailure([&] {
        db::Recordset& rs = telephones();
        if (!rs.isOpen() || rs.recordCount() == 0) return;
        // The sort must come first: only in sorted order is the first value >= the text also the
        // nearest one. With Caron, Dubois and Fortin, typing "Du" stops on Dubois and "E" on
        // Fortin. Each search starts again from row 0, so a shortened text can move back up the
        // list.
        rs.setSort(colonne);
        rs.find(colonne + QStringLiteral(" >= ") + db::quoteCriterionText(texte), 0, true, rs.bookmarkAt(0));
    });
}

} // namespace user_maintenance

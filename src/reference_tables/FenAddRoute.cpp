/*
 * Edits one row of the table Routes, with a form on top and seven multi-line title boxes below it.
 * CodeTableEditor gets the table's description from routes(); loadCreate and loadModify fill the
 * controls, checkFields refuses missing values, typedKey and writeRow read the controls back. The
 * title boxes keep their own length limit and centring through a handler on their text, so it also
 * acts on text that loadModify puts in.
 */
#include "reference_tables/FenAddRoute.h"

#include "platform/controls/DataCombo.h"
#include "platform/controls/TextBox.h"
#include "platform/db/Recordset.h"
#include "services/ColumnLength.h"
#include "services/DataFonctions.h"
#include "services/EditorRegistry.h"
#include "services/RefreshFonctions.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace reference_tables {

namespace {

CodeTableEditor::Table routes()
{
    CodeTableEditor::Table t;
    t.table = QStringLiteral("Routes");
    t.tableCommand = QStringLiteral("DataRoutes");
    t.queryCommand = QStringLiteral("QueryRoutes");
    // The accent belongs to the column name; loadModify and writeRow spell it the same way, and a
    // change here has to be made in both.
    t.keyColumns = {QStringLiteral("NuméroRoute")};
    t.duplicateMessage = QStringLiteral("Ce numéro de route existe déjà!");
    t.requiredTitle = QStringLiteral("Petit oublie...");
    t.notFoundMessage = QStringLiteral("Impossible de retrouver l'ancien numéro de route.");
    t.refresh = services::RafraichirRoutes;
    return t;
}

// Counts the characters of the whole title, line breaks included: two lines of 15 make 15 + 1 + 15
// = 31, so the last character is dropped.
constexpr int kTitleLength = 30;

// A title box: centred lines, at most 30 characters in all.
QTextEdit* titleBox(QWidget* parent, int index)
{
    auto* box = new QTextEdit(parent);
    box->setObjectName(QStringLiteral("AddRouteChampColonne(%1)").arg(index));
    box->setAcceptRichText(false);
    box->setTabChangesFocus(true);
    box->setFixedSize(110, 44);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Runs after a change of the text, whether typed, pasted or set by code. The cut comes before
    // the centring because setPlainText replaces the whole document, and a format applied earlier
    // could be lost.
    QObject::connect(box, &QTextEdit::textChanged, box, [box] {
        const QString text = box->toPlainText();
        if (text.size() > kTitleLength) {
            // Without the block, setPlainText would emit textChanged and enter this handler again.
            // It also puts the cursor at the start, hence the move to the end afterwards. The
            // characters lost are those at the end, even when the new ones were typed in the
            // middle.
            const QSignalBlocker block(box);
            box->setPlainText(text.left(kTitleLength));
            box->moveCursor(QTextCursor::End);
        }
        QTextCursor all(box->document());
        all.select(QTextCursor::Document);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        // A change of block format counts as a change of the document too: without this second
        // block the handler would keep calling itself.
        const QSignalBlocker block(box);
        all.mergeBlockFormat(centred);
    });
    return box;
}

} // namespace

FenAddRoute::FenAddRoute(QWidget* parent)
    : CodeTableEditor(QStringLiteral("FenAddRoute"), QStringLiteral("Définition des routes"), routes(), parent)
{
    AddRouteChampCode = textBox(QStringLiteral("AddRouteChampCode"), 2);
    AddRouteChampCode->setMaximumWidth(50);
    AddRouteChampNom = textBox(QStringLiteral("AddRouteChampNom"));
    services::holdToColumn(*AddRouteChampNom, QStringLiteral("Routes"), QStringLiteral("NomRoute"));
    AddRouteChampDescription = textBox(QStringLiteral("AddRouteChampDescription"), 30);
    for (controls::TextBox* box : {AddRouteChampCode, AddRouteChampNom, AddRouteChampDescription})
        connect(box, &controls::TextBox::gotFocus, box, [box] { services::SelectionneTexte(*box); });
    AddRouteChampType = new controls::DataCombo(this);
    AddRouteChampType->setObjectName(QStringLiteral("AddRouteChampType"));
    AddRouteChampType->bind(QStringLiteral("QueryMoyenTransport"), QStringLiteral("ListeMoyenTransport"),
                            QStringLiteral("CodesMoyenTransport"));
    wireCombo(*AddRouteChampType, services::comboEditorOf(services::EditorTable::MoyensTransport), -1);
    chkAfficher = new QCheckBox(QStringLiteral("&Afficher"), this);
    chkAfficher->setObjectName(QStringLiteral("chkAfficher"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("N&uméro"), AddRouteChampCode);
    form->addRow(QStringLiteral("&Nom"), AddRouteChampNom);
    form->addRow(QStringLiteral("&Description"), AddRouteChampDescription);
    form->addRow(QStringLiteral("&Véhicule"), AddRouteChampType);
    form->addRow(QString(), chkAfficher);

    auto* titles = new QGroupBox(QStringLiteral("Titres des colonnes de l'horaire"), this);
    auto* grid = new QGridLayout(titles);
    // Boxes count from 0 but labels and columns from 1: i = 0 gives the object name
    // AddRouteChampColonne(0), the label Colonne 1 with the digit as its shortcut, and the column
    // Colonne1. The order of the list is therefore what ties a box to its column.
    for (int i = 0; i < 7; ++i) {
        QTextEdit* box = titleBox(titles, i);
        auto* label = new QLabel(QStringLiteral("Colonne &%1").arg(i + 1), titles);
        label->setBuddy(box);
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(label, 0, i);
        grid->addWidget(box, 1, i);
        AddRouteChampColonne << box;
    }

    QVBoxLayout* buttons =
        buttonColumn(QStringLiteral("BAddRouteOK"), QStringLiteral("BAddRouteAnnuler"), BAddRouteOK, BAddRouteAnnuler);

    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addLayout(buttons);
    // The layout is built here and not with layOut, because the titles have to run below both the
    // form and the buttons. fixSize comes last, once all parts are in.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(titles);
    fixSize();
}

void FenAddRoute::loadCreate()
{
    services::EffaceTextBox(*AddRouteChampCode);
    services::EffaceTextBox(*AddRouteChampDescription);
    services::EffaceTextBox(*AddRouteChampNom);
    services::EffaceCombo(*AddRouteChampType);
    for (QTextEdit* box : AddRouteChampColonne) box->clear();
    chkAfficher->setChecked(false);
}

void FenAddRoute::loadModify(db::Recordset& query)
{
    services::TransfertChampTextBox(*AddRouteChampCode, query.field(QStringLiteral("NuméroRoute")));
    services::TransfertChampTextBox(*AddRouteChampNom, query.field(QStringLiteral("NomRoute")));
    services::TransfertChampTextBox(*AddRouteChampDescription, query.field(QStringLiteral("DescriptionRoute")));
    services::TransfertChampCombo(*AddRouteChampType, query.field(QStringLiteral("Véhicule")));
    for (int i = 0; i < 7; ++i)
        AddRouteChampColonne[i]->setPlainText(query.value(QStringLiteral("Colonne%1").arg(i + 1)).toText());
    services::TransfertChampCheckBox(*chkAfficher, query.field(QStringLiteral("Affiche")));
}

// Stops at the first missing field, so the user gets one message at a time. The description and
// the titles may stay empty.
bool FenAddRoute::checkFields()
{
    if (missing(AddRouteChampCode, isEmpty(AddRouteChampCode), QStringLiteral("Le champ 'Numéro' ne peut être vide!")))
        return false;
    if (missing(AddRouteChampNom, isEmpty(AddRouteChampNom), QStringLiteral("Le champ 'Nom' ne peut être vide!")))
        return false;
    // A typed text that is no row of the list chooses no vehicle.
    if (missing(AddRouteChampType, AddRouteChampType->text().isEmpty() || AddRouteChampType->boundText().isEmpty(),
                QStringLiteral("Le champ 'Véhicule' ne peut être vide!")))
        return false;
    return true;
}

QList<db::Value> FenAddRoute::typedKey() const { return {db::Value(AddRouteChampCode->text())}; }

QWidget* FenAddRoute::keyControl() const { return AddRouteChampCode; }

// Number, name and vehicle go straight into the row, since checkFields refuses them empty; the
// description may be empty and goes through EnregistreTexteChamp instead.
void FenAddRoute::writeRow(db::Recordset& table, bool)
{
    table.setValue(QStringLiteral("NuméroRoute"), db::Value(AddRouteChampCode->text()));
    table.setValue(QStringLiteral("NomRoute"), db::Value(AddRouteChampNom->text()));
    services::EnregistreTexteChamp(AddRouteChampDescription->text(), table.field(QStringLiteral("DescriptionRoute")));
    table.setValue(QStringLiteral("Véhicule"), db::Value(AddRouteChampType->boundText()));
    for (int i = 0; i < 7; ++i)
        table.setValue(QStringLiteral("Colonne%1").arg(i + 1), db::Value(AddRouteChampColonne[i]->toPlainText()));
    table.setValue(QStringLiteral("Affiche"), db::Value(chkAfficher->isChecked()));
}

} // namespace reference_tables

/*
 * Edits one row of the table Secteurs: code, name and an optional route. The route part is left to
 * the member autoRoute, which takes part in each step: build in the constructor, clear or show on
 * loading, routeMissing in the check and stored on writing. This class itself deals with the two
 * text boxes and passes the rest on.
 */
#include "reference_tables/FenAddSecteur.h"

#include "platform/controls/DataCombo.h"
#include "platform/controls/TextBox.h"
#include "platform/db/Recordset.h"
#include "services/DataFonctions.h"
#include "services/RefreshFonctions.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace reference_tables {

namespace {

// Called while the base class is being constructed, so it must not need anything from the editor
// itself.
CodeTableEditor::Table secteurs()
{
    CodeTableEditor::Table t;
    t.table = QStringLiteral("Secteurs");
    t.tableCommand = QStringLiteral("DataSecteurs");
    t.queryCommand = QStringLiteral("QuerySecteurs");
    t.keyColumns = {QStringLiteral("CodeSecteur")};
    t.duplicateMessage = QStringLiteral("Ce code de secteur existe déjà!");
    t.requiredTitle = QStringLiteral("Petit oubli...");
    t.refresh = services::RafraichirSecteurs;
    return t;
}

} // namespace

FenAddSecteur::FenAddSecteur(QWidget* parent)
    : CodeTableEditor(QStringLiteral("FenAddSecteur"), QStringLiteral("Définition des secteurs"), secteurs(), parent)
{
    txtCode = textBox(QStringLiteral("txtCode"), 3);
    txtCode->setMaximumWidth(60);
    txtDescription = textBox(QStringLiteral("txtDescription"), 30);
    txtDescription->setMinimumWidth(220);
    // build creates the frame and its controls. The three pointers copied below and the form row
    // made from autoRoute.frame depend on it, so it has to come first. The copies point to the
    // same controls, not to new ones.
    autoRoute.build(this);
    chkAutoRep = autoRoute.chkAutoRep;
    lblRoute = autoRoute.lblRoute;
    cmbRoute = autoRoute.cmbRoute;

    auto* form = new QFormLayout;
    form->addRow(boldLabel(QStringLiteral("&Code"), txtCode), txtCode);
    form->addRow(boldLabel(QStringLiteral("&Description"), txtDescription), txtDescription);
    form->addRow(autoRoute.frame);

    QVBoxLayout* buttons = buttonColumn(QStringLiteral("cmdOK"), QStringLiteral("cmdAnnuler"), cmdOK, cmdAnnuler);
    layOut(form, buttons);
}

void FenAddSecteur::loadCreate()
{
    services::EffaceTextBox(*txtCode);
    services::EffaceTextBox(*txtDescription);
    autoRoute.clear();
}

void FenAddSecteur::loadModify(db::Recordset& query)
{
    services::TransfertChampTextBox(*txtCode, query.field(QStringLiteral("CodeSecteur")));
    services::TransfertChampTextBox(*txtDescription, query.field(QStringLiteral("NomSecteur")));
    autoRoute.show(query.field(QStringLiteral("NoRoute")));
}

// Code and name are required in any case; whether a route is missing is left to routeMissing,
// since that depends on the tick box as well as on the combo.
bool FenAddSecteur::checkFields()
{
    if (missing(txtCode, isEmpty(txtCode), QStringLiteral("Le champ 'Code' ne peut être vide!"))) return false;
    if (missing(txtDescription, isEmpty(txtDescription), QStringLiteral("Le champ 'Description' ne peut être vide!")))
        return false;
    if (missing(cmbRoute, autoRoute.routeMissing(), QStringLiteral("Le champ 'Route' ne peut être vide!"))) return false;
    return true;
}

QList<db::Value> FenAddSecteur::typedKey() const { return {db::Value(txtCode->text())}; }

QWidget* FenAddSecteur::keyControl() const { return txtCode; }

void FenAddSecteur::writeRow(db::Recordset& table, bool)
{
    table.setValue(QStringLiteral("CodeSecteur"), db::Value(txtCode->text()));
    table.setValue(QStringLiteral("NomSecteur"), db::Value(txtDescription->text()));
    // stored gives the finished value for the column, so the tick box is not looked at here.
    table.setValue(QStringLiteral("NoRoute"), autoRoute.stored());
}

} // namespace reference_tables

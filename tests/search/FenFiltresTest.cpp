// The filter dialog over a stand-in print window: captions, joins, prefixes, "<>" and refusals.
#include "SearchFixture.h"

#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/TextBox.h"
#include "search/ClauseEditor.h"
#include "search/FenFiltres.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace searchtest;
using search::ClauseEditor;
using search::FenFiltres;

namespace {

// The print window as the dialog reads it: shown, naming a catalogue.
class PrintStandIn : public QWidget {
public:
    PrintStandIn() { setObjectName(QStringLiteral("FenImprimer")); }
};

// The change handler is called directly after the field is set, and the operator is chosen last,
// so that whatever the handler does to the clause is done before the test makes its own choice.
void choose(ClauseEditor& c, int field, const char* op)
{
    c.CChampFiltre->setBoundText(QString::number(field));
    c.CChampFiltre_Change();
    c.cmbOpFiltre->setBoundText(QString::fromUtf8(op));
}

class FilterDialog : public SearchTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first; the print window is then adopted and shown, since Show
        // opens no dialog while that window is hidden.
        SearchTest::SetUp();
        print = new PrintStandIn;
        services::Forms::adopt(print);
        print->show();
    }
    // Opens the dialog for a catalogue and lets `drive` work it.
    void open(const char* catalogue, std::function<void(FenFiltres&)> drive)
    {
        // The catalogue has to be named before Show is called, because it decides the dialog's
        // title, its fields and which stored filter it works on.
        print->setProperty("SourceDataFiltre", QString::fromUtf8(catalogue));
        // The handler is registered before the call that opens the dialog, as the dialog is worked
        // while that call is still running.
        prompts().dialog("FenFiltres", [drive](QDialog& d) { drive(static_cast<FenFiltres&>(d)); });
        services::CallOuts::call(services::members::FenFiltres::Show);
    }
    PrintStandIn* print;
};

} // namespace

TEST_F(FilterDialog, OneDateClause)
{
    open("QueryChampFiltreUsager", [](FenFiltres& f) {
        EXPECT_EQ(f.windowTitle(), "Filtres des Usagers");
        EXPECT_FALSE(f.chkAncienFiltre->isEnabled());
        // The second clause starts disabled; the tests open further clauses by clicking a
        // chkClefFiltre.
        EXPECT_FALSE(f.clause[1]->CChampFiltre->isEnabled());
        EXPECT_TRUE(f.optFiltreET[0]->isChecked());
        choose(*f.clause[0], 7, ">=");
        f.clause[0]->dteFiltre->setValue(QDate(2003, 1, 5));
        f.BOK->click();
    });
    EXPECT_EQ(listState().strFiltreUsagers, "( DateNaissance >= #05-01-2003# )");
}

TEST_F(FilterDialog, JoinsWithTheChosenWordsAndTheOldFilter)
{
    // Stored before the dialog opens, which is what enables the old filter's box there; in the
    // previous test it is disabled.
    listState().strFiltreUsagers = "( Nom = 'Roy' )";
    open("QueryChampFiltreUsager", [](FenFiltres& f) {
        EXPECT_TRUE(f.chkAncienFiltre->isEnabled());
        EXPECT_EQ(f.txtAncienFiltre->text(), "( Nom = 'Roy' )");
        choose(*f.clause[0], 2, "=");
        f.clause[0]->txtFiltre->setText("Tremblay");
        // Link 1 opens clause 2, one index further. Clause 1 stays closed and must leave no trace
        // in the joined text.
        f.chkClefFiltre[1]->click();            // clause 2 without clause 1, with ET
        choose(*f.clause[2], 33, "<>");         // a yes/no field with "<>", toggle pressed
        f.clause[2]->chkFiltre->click();
        EXPECT_EQ(f.clause[2]->chkFiltre->text(), "OUI");
        f.chkAncienFiltre->click();
        f.optAncienFiltreOU->click();
        f.BOK->click();
    });
    // The pressed toggle with "<>" turns into "= False" plus the empty rows. The old filter comes
    // last, after the Or chosen for it, and keeps its own brackets inside a new pair.
    EXPECT_EQ(listState().strFiltreUsagers,
              "( Nom = 'Tremblay' ) And ( [AideChauffeur?] = False Or [AideChauffeur?] Is Null ) Or ( ( Nom = 'Roy' ) )");
}

TEST_F(FilterDialog, AdmissionColumnsTakeTheirTable)
{
    // The establishment is stored before the dialog opens, so that the value list has a code X to
    // bind.
    database->insert("Etablissements", {{"CodeEtablissement", "X"}, {"Etablissement", "École X"}});
    open("QueryChampFiltreAdmission", [](FenFiltres& f) {
        EXPECT_EQ(f.windowTitle(), "Filtres des Modifications d'admission");
        choose(*f.clause[0], 18, "<>");
        f.clause[0]->cmbFiltre->setBoundText("X");
        f.BOK->click();
    });
    EXPECT_EQ(listState().strFiltreModiAdmission,
              "( ModificationsAdmissions.Etablissement <> 'X' Or ModificationsAdmissions.Etablissement Is Null )");
}

TEST_F(FilterDialog, EachListFieldBindsTheValueListAgain)
{
    database->insert("Municipalités", {{"CodeMunicipal", "M1"}, {"Municipalité", "Ville un"}});
    database->insert("Municipalités", {{"CodeMunicipal", "M2"}, {"Municipalité", "Ville deux"}});
    open("QueryChampFiltreReservationReg", [this](FenFiltres& f) {
        db::Recordset& towns = database->data().Recordsets("QueryMunicipalité");
        choose(*f.clause[0], 119, "=");   // MunicipaliteDepart
        ASSERT_TRUE(towns.hasCurrentRow());
        // The expected code is read from the recordset instead of being written down, so the test
        // does not depend on which town comes first.
        const QString current = towns.value("CodeMunicipal").toText();
        EXPECT_EQ(f.clause[0]->cmbFiltre->boundText(), current);
        // Moves the list to the other town. Without this the next check would pass even if the
        // second field left the value untouched.
        f.clause[0]->cmbFiltre->setBoundText(current == "M2" ? "M1" : "M2");
        choose(*f.clause[0], 120, "=");   // MunicipaliteArrivee, the same command: set again from its current row
        EXPECT_EQ(f.clause[0]->cmbFiltre->boundText(), current);
        f.BAnnuler->click();
    });
}

TEST_F(FilterDialog, ARefusedClauseKeepsTheDialogOpenAndAnnulerStoresNothing)
{
    listState().strFiltreUsagers = "( Nom = 'Roy' )";
    open("QueryChampFiltreUsager", [](FenFiltres& f) {
        choose(*f.clause[0], 2, "=");
        f.clause[0]->txtFiltre->setText("Tremblay");
        // Links 0 and 1 open clauses 1 and 2. No field was chosen in clause 1, so it is the one
        // that must cause the message.
        f.chkClefFiltre[0]->click();
        f.chkClefFiltre[1]->click();
        f.clause[2]->txtFiltre->setText("");   // clause 2 would be refused too, but is not examined
        // The answer is scripted before the click, because the message appears while the click is
        // being handled.
        prompts().answer(Answer::Ok, "Aucun Champ de recherche spécifié.");
        f.BOK->click();
        EXPECT_TRUE(f.isVisible());
        // Nothing left pending proves that the scripted message was really shown, and the dialog
        // is still open after it.
        EXPECT_EQ(prompts().pending(), 0);
        f.BAnnuler->click();
    });
    // Clause 0 was valid, yet neither the refused OK nor the cancel may write a part of the new
    // filter.
    EXPECT_EQ(listState().strFiltreUsagers, "( Nom = 'Roy' )");
}

TEST_F(FilterDialog, ACatalogueOutsideTheTableShowsNothing)
{
    print->setProperty("SourceDataFiltre", "QueryAutre");
    services::CallOuts::call(services::members::FenFiltres::Show);   // no dialog: the script would report it
    // From here the catalogue is a known one and the window is hidden, so visibility is the one
    // reason left for no dialog to open.
    print->hide();
    print->setProperty("SourceDataFiltre", "QueryChampFiltreUsager");
    services::CallOuts::call(services::members::FenFiltres::Show);   // the print window is not shown
}

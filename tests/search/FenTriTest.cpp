// The sort-key dialog over the active list's view: stored keys loaded and stored back, element 4 untouched.
#include "SearchFixture.h"

#include "platform/controls/DataCombo.h"
#include "search/FenTri.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace searchtest;
using search::FenTri;

namespace {
// The cast is unchecked, so use it only in handlers registered for the dialog named "FenTri".
FenTri& tri(QDialog& d) { return static_cast<FenTri&>(d); }
}

TEST_F(SearchTest, SortDialogOpensOnStoredKeysWithGapsAndStoresThemBack)
{
    showList(1);
    listState().ClefsTriUsagers = {"Nom", "", "Prenom", "", "Annulations"};
    // The expectations inside the handler count only if it runs, so this flag proves that the
    // dialog opened.
    bool checked = false;
    prompts().dialog("FenTri", [&](QDialog& d) {
        FenTri& f = tri(d);
        EXPECT_EQ(f.windowTitle(), "Clefs de tri des Usagers");
        EXPECT_EQ(f.cmbChampTri[0]->boundText(), "Nom");
        EXPECT_EQ(f.cmbChampTri[0]->text(), "Nom");
        EXPECT_FALSE(f.chkClefTri[0]->isChecked());
        // Box i governs combo i + 1. Key 1 is empty, so box 0 is off and combo 1 disabled; key 2
        // is "Prenom", so box 1 is on and combo 2 enabled.
        EXPECT_FALSE(f.cmbChampTri[1]->isEnabled());
        EXPECT_TRUE(f.chkClefTri[1]->isChecked());
        EXPECT_TRUE(f.cmbChampTri[2]->isEnabled());
        // The bound text is the stored field name, "Prenom"; the text is the accented label shown
        // to the user.
        EXPECT_EQ(f.cmbChampTri[2]->text(), "Prénom");
        EXPECT_FALSE(f.chkClefTri[2]->isChecked());
        checked = true;
        f.BOK->click();
    });
    tool("btnTrier").setEnabled(true);
    bars().click("btnTrier");
    EXPECT_TRUE(checked);
    EXPECT_EQ(listState().ClefsTriUsagers, (services::ClefsTri{"Nom", "", "Prenom", "", "Annulations"}));
    EXPECT_EQ(events, (QStringList{"FenUsagers.SelectAutreTri", "FenUsagers.SelectModeTri(4)"}));
}

TEST_F(SearchTest, SortDialogRefusesAMissingKeyAndAnnulerStoresNothing)
{
    showList(1);
    listState().ClefsTriUsagers = {"", "", "", "", "Annulations"};
    prompts().dialog("FenTri", [&](QDialog& d) {
        FenTri& f = tri(d);
        EXPECT_EQ(f.cmbChampTri[0]->lineEdit()->placeholderText(), "Sélectionnez le champ");
        prompts().answer(Answer::Ok, "Vous devez fournir une clef de tri.");
        f.BOK->click();                         // key 1 empty
        f.cmbChampTri[0]->setBoundText("Nom");
        // The gap left at key 2 is allowed, as the test above shows; the missing field of key 3 is
        // what must be refused.
        f.chkClefTri[1]->click();               // key 3 checked without a field, key 2 unchecked
        prompts().answer(Answer::Ok, "Vous devez fournir une clef de tri.");
        f.BOK->click();
        // A refusal keeps the dialog open, so the user can correct the keys or cancel.
        EXPECT_TRUE(f.isVisible());
        f.BAnnuler->click();
    });
    search::AfficheFenTri();
    // "Nom" was chosen in the first combo before the cancel and must not have been stored.
    EXPECT_EQ(listState().ClefsTriUsagers, (services::ClefsTri{"", "", "", "", "Annulations"}));
}

TEST_F(SearchTest, SortDialogOnTheBoardKeepsTheFifthDefaultKey)
{
    showList(4);
    listState().ClefsTriReservationReg = {"JourneeDeLaSemaine", "Route", "Course", "Embarque", "Debarque"};
    prompts().dialog("FenTri", [&](QDialog& d) {
        FenTri& f = tri(d);
        EXPECT_EQ(f.windowTitle(), "Clefs de tri des Réservations de réguliers");
        f.cmbChampTri[0]->setBoundText("Nom");
        // Keys 1 to 3 are all stored, so the boxes start checked and one click each turns them
        // off.
        for (QCheckBox* box : f.chkClefTri) box->click();   // all three unchecked
        f.BOK->click();
    });
    search::AfficheFenTri();
    // An unchecked key is stored empty even though its combo had a field. The dialog has no
    // control for element 4, so "Debarque" survives.
    EXPECT_EQ(listState().ClefsTriReservationReg, (services::ClefsTri{"Nom", "", "", "", "Debarque"}));
}

TEST_F(SearchTest, SortDialogWithoutAKnownViewClosesAtOnce)
{
    showList(1);
    static_cast<searchtest::StandInList*>(main().mdiArea()->activeSubWindow()->widget())->view = 5;
    search::AfficheFenTri();   // no dialog: the script would report it
    EXPECT_TRUE(listState().ClefsTriUsagers[0].isEmpty());
}

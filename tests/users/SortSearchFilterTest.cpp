// Sort keys, search, filters and saved layouts of the users list.
#include "UsersFixture.h"

#include "services/FenErreur.h"
#include "platform/grid/GroupingArea.h"

#include <QFile>
#include <QPushButton>
#include <QLabel>


namespace userstest {
namespace {

// Four files chosen so that each order differs: two share the name Roy, two have no municipality,
// and two are closed (type F). They are inserted out of matricule order, so a sorted result cannot
// come from the order of insertion.
class SortSearchFilter : public UsersList {
protected:
    void SetUp() override
    {
        UsersList::SetUp();
        db.insert("Municipalités", {{"CodeMunicipal", "LAV"}, {"Municipalité", "Laval"}});
        addUser("00003", "Roy", "Luc", "A", {{"Municipalite", "LAV"}});
        addUser("00001", "Tremblay", "Julie", "F");
        addUser("00002", "Gagnon", "Marc", "A", {{"Municipalite", "LAV"}});
        addUser("00004", "Roy", "Anne", "F");
    }
    // Reads by row index through the list's own recordset, so the result reflects the sort and
    // filter in force at the call.
    QStringList matricules()
    {
        QStringList out;
        for (int r = 0; r < rs().recordCount(); ++r) out << rs().valueAt(r, rs().fieldIndex("Matricule")).toText();
        return out;
    }
    // Gives data fields, not captions, and needs a column behind every key; tests with keys that
    // have no column read boxes() instead.
    QStringList keyColumns()
    {
        QStringList out;
        for (grid::GridColumn* c : grid().groupColumns().items()) out << c->dataField();
        return out;
    }
};

// Empty keys are skipped, except that an empty first key becomes Matricule: {"", "Nom", "",
// "Prenom", ""} gives "Matricule, Nom, Prenom". The text is built from the stored keys at each
// call, so no sort has to be applied first.
TEST_F(SortSearchFilter, SortTextOfTheStoredKeys)
{
    open(1);
    struct Case { services::ClefsTri keys; const char* text; };
    for (const Case& c :
         {Case{{}, "Matricule"}, Case{{"Nom", "Prenom", "", "", ""}, "Nom, Prenom"},
          Case{{"", "Nom", "", "Prenom", ""}, "Matricule, Nom, Prenom"},
          Case{{"NomMunicipalité", "Nom", "Prenom", "DateMAJ", "Age"}, "NomMunicipalité, Nom, Prenom, DateMAJ, Age"}}) {
        services::listState().ClefsTriUsagers = c.keys;
        EXPECT_EQ(list().GetTriUsager(), c.text);
    }
}

TEST_F(SortSearchFilter, SortModesShowTheirKeysAndStoreThem)
{
    open(1);
    EXPECT_EQ(keyColumns(), QStringList{"MatriculeAffiche"}) << "view 1 opens on the matricule";
    // A list just opened here holds the closed files 00001 and 00004 too; in the filter tests they
    // disappear once a filter is applied or cancelled.
    EXPECT_EQ(matricules(), (QStringList{"00001", "00002", "00003", "00004"}));
    EXPECT_EQ(rs().absolutePosition(), 1) << "a list read the first time starts on its first row";
    list().ActiveBar().click("btnTriNom");
    EXPECT_EQ(keyColumns(), (QStringList{"Nom", "Prenom"}));
    EXPECT_EQ(services::listState().ClefsTriUsagers, (services::ClefsTri{"Nom", "Prenom", "", "", ""}));
    // The second key settles the tie between the two Roys: Anne (00004) comes before Luc (00003).
    EXPECT_EQ(matricules(), (QStringList{"00002", "00004", "00003", "00001"}));
    list().ActiveBar().click("btnTriMunicipalite");
    EXPECT_EQ(keyColumns(), (QStringList{"NomMunicipalité", "Nom", "Prenom"}));
    // Within each municipality group the names decide: Roy, Tremblay without one, then Gagnon, Roy
    // in Laval.
    EXPECT_EQ(matricules(), (QStringList{"00004", "00001", "00002", "00003"})) << "no municipality first, then Laval";
    // View 2 shows its own keys; back in view 1 the keys come back with it.
    open(2);
    EXPECT_EQ(keyColumns(), QStringList{"Matricule"});
    open(1);
    EXPECT_EQ(keyColumns(), (QStringList{"NomMunicipalité", "Nom", "Prenom"}));
}

// Each sort key that a view's catalogue offers sorts the view by the stored keys when the
// sort-key dialog closes, also a code the grid shows by its name and so has no column of
// its own (an error prompt would fail the test).
TEST_F(SortSearchFilter, EverySortKeyOfEachViewsCatalogueSortsItWithoutError)
{
    // Indexed by view - 1, so the order must match the views 1 to 3 and the choice of stored keys
    // in the loop.
    const char* const catalogues[] = {"QueryChampFiltreUsager", "QueryChampFiltreAdmission",
                                      "QueryChampFiltreDemenagements"};
    for (int view = 1; view <= 3; ++view) {
        open(view);
        db::Recordset& catalogue = db.data().openQuery(QString::fromLatin1(catalogues[view - 1]));
        catalogue.requery();
        // The rows are copied out first, so the loop does not depend on the catalogue's current
        // row while views are sorted and reopened. key[0] is the sort code and key[1] its
        // displayed name.
        const auto keys = catalogue.getRows({QStringLiteral("CodeChampTri"), QStringLiteral("NomChampFiltre")});
        // An empty catalogue would let the loop pass without testing a key.
        ASSERT_FALSE(keys.isEmpty());
        for (const QList<db::Value>& key : keys) {
            SCOPED_TRACE(QStringLiteral("view %1, key %2").arg(view).arg(key[0].toText()).toStdString());
            services::ListState& state = services::listState();
            (view == 1 ? state.ClefsTriUsagers : view == 2 ? state.ClefsTriModiAdmission : state.ClefsTriDemenagements) =
                {key[0].toText(), {}, {}, {}, {}};
            // Mode 4 sorts by the keys already stored in the list state, where the name and
            // municipality buttons store keys of their own.
            list().SelectModeTri(4);
            EXPECT_EQ(rs().sort(), key[0].toText());
            // The key area shows it, by the catalogue's name where the grid has no column for it.
            const QList<grid::KeyBox> boxes = grid().groupColumns().boxes();
            ASSERT_EQ(boxes.size(), 1);
            if (!boxes[0].column) { EXPECT_EQ(boxes[0].caption, key[1].toText()); }
            // Back to the view, as after the dialog's Annuler: the same keys, no error either.
            open(view);
        }
    }
}

// The key area shows every key the list is sorted by: a code the grid shows by its name
// has no column to head, and shows its catalogue name at its rank; a key the operator
// then drops into the area leaves it there, and so does a trip to another view.
TEST_F(SortSearchFilter, TheKeyAreaShowsAKeyThatHasNoColumn)
{
    open(1);
    auto captions = [&] {
        QStringList out;
        for (const grid::KeyBox& b : grid().groupColumns().boxes()) out << b.caption;
        return out;
    };
    services::listState().ClefsTriUsagers = {"TypeAdmission", "", "Prenom", "", ""};   // "Autre", key 2 unticked
    list().SelectModeTri(4);
    EXPECT_EQ(rs().sort(), "TypeAdmission, Prenom");
    EXPECT_EQ(captions(), (QStringList{"Type d'admission", QString::fromUtf8("Prénom")}));
    // The drawn boxes are checked as well as the model: a key without a column must take its own
    // place, left of the next one, without overlapping it.
    const QList<QRect> boxes = grid().findChild<grid::GroupingArea*>()->boxRects();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_LT(boxes[0].right(), boxes[1].left());
    open(2);
    open(1);
    EXPECT_EQ(captions(), (QStringList{"Type d'admission", QString::fromUtf8("Prénom")}));
    // Adding to the area does not store the key; AfficheTri reads the area back into the list
    // state. The gap at key 2 closes on the way: TypeAdmission, empty, Prenom plus the dropped Nom
    // become TypeAdmission, Prenom, Nom.
    grid().groupColumns().add(QStringLiteral("Nom"));
    list().AfficheTri(5);   // as after the operator drops a header into the area
    EXPECT_EQ(services::listState().ClefsTriUsagers, (services::ClefsTri{"TypeAdmission", "Prenom", "Nom", "", ""}));
    EXPECT_EQ(captions(), (QStringList{"Type d'admission", QString::fromUtf8("Prénom"), "Nom"}));
    // A preset sort replaces the whole key set, including the key that has no column.
    list().ActiveBar().click("btnTriNom");
    EXPECT_EQ(captions(), (QStringList{"Nom", QString::fromUtf8("Prénom")}));
}

TEST_F(SortSearchFilter, GroupingAreaStoresFiveKeysAndTheBareMatricule)
{
    open(1);
    list().SelectModeTri(1);
    grid::GroupColumns& g = grid().groupColumns();
    g.clear();
    // View 1's matricule column has the data field MatriculeAffiche, but the key must be stored as
    // Matricule, the name the sort text uses.
    g.add(*grid().column("Matricule"));
    // With Matricule this puts seven columns in the area, two more than the list state can store.
    for (const char* field : {"Nom", "Prenom", "NomMunicipalité", "Age", "Sexe", "NAM"})
        g.add(QString::fromUtf8(field));
    services::listState().MergeColonnesTri = true;
    list().AfficheTri(5);
    EXPECT_EQ(services::listState().ClefsTriUsagers,
              (services::ClefsTri{"Matricule", "Nom", "Prenom", "NomMunicipalité", "Age"}));
    // Items count from 0: item 4 is Age, the fifth and last key, and item 5 is Sexe, which stays
    // in the area but is neither stored nor merged.
    EXPECT_TRUE(g.item(4).merge());
    EXPECT_FALSE(g.item(5).merge()) << "only the first five are keys";
}

TEST_F(SortSearchFilter, ClosedFilesStayHiddenUnderAnOrFilterAndAfterCancel)
{
    open(1);
    auto& s = services::listState();
    // The Or matters: And binds tighter, so a closed-file condition joined to this text without
    // brackets would apply to the Tremblay half alone and let Anne Roy through.
    s.strFiltreUsagers = "( Nom = 'Roy' ) Or ( Nom = 'Tremblay' )";
    list().FiltreUsager();
    EXPECT_EQ(matricules(), QStringList{"00003"}) << "Tremblay and Anne Roy are closed";
    EXPECT_TRUE(mainTool("btnAnnulerFiltre").enabledAsked());
    // Cancelling clears the operator's criterion but not the closed-file rule, which has its own
    // switch.
    list().AnnulerFiltreUsager();
    EXPECT_EQ(s.strFiltreUsagers, "");
    EXPECT_EQ(matricules(), (QStringList{"00002", "00003"})) << "the switch still hides closed files";
    EXPECT_FALSE(mainTool("btnAnnulerFiltre").enabledAsked());
    list().ActiveBar().click("btnAffFermes");
    EXPECT_TRUE(list().AfficherDossiersFermes);
    EXPECT_EQ(matricules().size(), 4);
}

TEST_F(SortSearchFilter, ARefusedFilterIsReportedAndDropped)
{
    open(1);
    services::listState().strFiltreUsagers = "Nom = = 'Roy'";
    QString title;
    // The answer is scripted before the call because the dialog runs inside FiltreUsager. The
    // title is copied out there, while the dialog still exists.
    prompts().dialog("FenErreur", [&](QDialog& d) {
        auto& f = static_cast<services::FenErreur&>(d);
        title = f.txtNomErreur->text();
        f.btnOK->click();   // Continuer
    });
    list().FiltreUsager();
    EXPECT_EQ(title, "Critère de filtre non valide.");
    EXPECT_EQ(services::listState().strFiltreUsagers, "");
    EXPECT_FALSE(mainTool("btnAnnulerFiltre").enabledAsked());
    // After the refusal the list is as with no filter at all: every open file, closed ones still
    // hidden.
    EXPECT_EQ(matricules(), (QStringList{"00002", "00003"}));
}

TEST_F(SortSearchFilter, SearchFromTheFirstOrTheCurrentRowAndItsMessages)
{
    open(1);
    auto& s = services::listState();
    s.CritereRecherche = "( Nom = 'Roy' )";
    goTo("00004");
    // 0 starts at the first row, so the search from 00004 goes back and finds the other Roy,
    // 00003.
    s.DepartRecherche = 0;
    list().RechercherUsager();
    EXPECT_EQ(rs().value("Matricule").toText(), "00003") << "from the first row";
    goTo("00004");
    // 1 starts at the current row and includes it, so 00004 matches itself; RechercherSuivant then
    // starts after it, finds no further Roy and returns to row 1 after the message.
    s.DepartRecherche = 1;
    list().RechercherUsager();
    EXPECT_EQ(rs().value("Matricule").toText(), "00004") << "the current row itself";
    prompts().answer(ui::Answer::Ok, "Aucun champ trouvé.");
    list().RechercherSuivant();
    EXPECT_EQ(rs().value("Matricule").toText(), "00001") << "back to the first row";
    s.CritereRecherche = "( Nom = 'Personne' )";
    prompts().answer(ui::Answer::Ok, "Aucun champ trouvé.");
    list().RechercherUsager();
    EXPECT_EQ(rs().absolutePosition(), 1);
    EXPECT_EQ(prompts().asked().last().title, "Recherche");
    // With no criterion both calls return silently; no answer is scripted for them.
    s.CritereRecherche.clear();
    list().RechercherUsager();
    list().RechercherSuivant();   // nothing, without a message
}

TEST_F(SortSearchFilter, TwoOperatorsKeepTwoLayoutsBesideTheDatabase)
{
    options = shell::MainWindowOptions{false, true};
    db.exec(R"(UPDATE "Options" SET "LayoutGrid" = 1)");
    open(1);
    grid().column("Nom")->setWidth(3000);
    // The layout is stored under the operator current at unload, so the window must be unloaded
    // before the operator changes.
    services::Forms::unload<users::FenUsagers>();   // OP1's layout saved at unload

    services::setCurrentOperator(operatorWith("OP2"));
    open(1);
    EXPECT_NE(grid().column("Nom")->width(), 3000) << "OP2 has no layout yet";
    grid().column("Nom")->setWidth(1500);
    services::Forms::unload<users::FenUsagers>();

    const QString file = db.folder() + "/Grille.grx";
    ASSERT_TRUE(QFile::exists(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Both operators share one file, under names made of "Usager" and the operator code.
    EXPECT_TRUE(text.contains("UsagerOP1") && text.contains("UsagerOP2"));

    services::setCurrentOperator(operatorWith("OP1"));
    main().FenUsagersDejaOuvert = false;
    open(1);
    // OP1's 3000 survives the later save of 1500 for OP2, so a save must keep the other operators'
    // entries.
    EXPECT_EQ(grid().column("Nom")->width(), 3000);
}

TEST_F(SortSearchFilter, NoLayoutIsSavedWithoutAnOptionsRow)
{
    db.exec(R"(DELETE FROM "Options")");
    open(1);
    // The width is changed so that there is a layout to save; without the Options row even the
    // file must not be created.
    grid().column("Nom")->setWidth(3000);
    services::Forms::unload<users::FenUsagers>();
    EXPECT_FALSE(QFile::exists(db.folder() + "/Grille.grx"));
}

} // namespace
} // namespace userstest

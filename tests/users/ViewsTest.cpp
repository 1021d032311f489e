// The three views: what the grid, the caption, the tabs and the main window's
// tools show in each, and the row each view keeps.
#include "UsersFixture.h"
#include "support/ReadsWhole.h"

#include "support/PaintCount.h"

#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

namespace userstest {
namespace {

// Three users placed so that each view has its own rows: view 1 lists all three, view 2 the
// admission modifications of 00042 and 00043, and view 3 the single move of 00042.
class Views : public UsersList {
protected:
    void SetUp() override
    {
        // The base comes first because it empties Usagers; users added before it would be deleted.
        UsersList::SetUp();
        addUser("00041", "Roy", "Luc");
        addUser("00042", "Tremblay", "Julie", "F", {{"CodeFermeture", "DEC"}, {"DateFermeture", "2009-05-01"}});
        addUser("00043", "Gagnon", "Marc");
        db.insert("ModificationsAdmissions", {{"Matricule", "00042"}, {"Justification", "Motif du changement"}});
        db.insert("ModificationsAdmissions", {{"Matricule", "00043"}});
        db.insert("Demenagements", {{"Matricule", "00042"}, {"Rue", "Rue Neuve"}});
    }
};

// 00042 is closed and appears in all three views, but its brackets belong to view 1. The stored
// matricule has none, which is why goTo can search for the plain number in any view.
TEST_F(Views, ClosedFileBracketedInViewOneOnly)
{
    open(1);
    EXPECT_EQ(list().windowTitle(), "Dossiers des usagers");
    EXPECT_EQ(shown("Matricule"), (QStringList{"00041", "[00042]", "00043"}));
    open(2);
    EXPECT_EQ(list().windowTitle(), "Modifications des admissions");
    EXPECT_EQ(shown("Matricule"), (QStringList{"00042", "00043"}));
    open(3);
    EXPECT_EQ(list().windowTitle(), "Changements d'adresses");
    EXPECT_EQ(shown("Matricule"), (QStringList{"00042"}));
}

// The first display shows each file's sex as a reload of the list shows it: the stop
// and the visitor, with neither a stored sex nor a health-insurance number, read "Femme".
TEST_F(Views, TheFirstDisplayShowsTheSexAReloadShows)
{
    // The fixture's SetUp removed the seed rows, so the stop and the visitor are added back here
    // before the list is first opened.
    addUser("ARRET", "Arrêt", "");
    addUser("VISIT", "Visiteur", "");
    // No stored sex here, so "Homme" has to come from the number. The next user has the same
    // digits in its number and a stored "F", and the stored value wins.
    addUser("00044", "Côté", "Paul", "A", {{"NAM", "COTP40010112"}});
    addUser("00045", "Roy", "Ève", "A", {{"Sexe", "F"}, {"NAM", "ROYE40010112"}});
    open(1);
    auto sexes = [&] {
        QMap<QString, QString> out;
        const int col = grid().column(QStringLiteral("Sexe"))->index();
        const int mat = grid().column(QStringLiteral("Matricule"))->index();
        // Reads the text the grid's model displays, not the stored fields, and keys it by
        // matricule so that the order of the rows does not matter.
        for (int r = 0; r < grid().model()->rowCount(); ++r)
            out.insert(grid().model()->index(r, mat).data().toString(), grid().model()->index(r, col).data().toString());
        return out;
    };
    const QMap<QString, QString> first = sexes();
    EXPECT_EQ(first.value("ARRET"), "Femme");
    EXPECT_EQ(first.value("VISIT"), "Femme");
    EXPECT_EQ(first.value("00044"), "Homme");
    EXPECT_EQ(first.value("00045"), "Femme");
    // Reads the rows again without reopening the view; the second reading must equal the first for
    // every file.
    rs().requery();
    QApplication::processEvents();
    EXPECT_EQ(sexes(), first);
}

// Every view shows each of its columns' headings whole at first display.
TEST_F(Views, EveryViewShowsItsHeadingsWhole)
{
    for (int view : {1, 2, 3}) {
        // Each view has its own visible columns and headings, so a width that suits one view says
        // nothing about the others.
        open(view);
        EXPECT_EQ(testsupport::cutShort(grid()), "") << "view " << view;
    }
}

TEST_F(Views, ViewTwoColumnsShownInViewTwoOnlyAndTheFirstJustificationHidden)
{
    open(1);
    // Holds the number of columns fixed before any are looked up; adding a column to the grid
    // means changing this number.
    ASSERT_EQ(grid().columnCount(), 71);
    QList<grid::GridColumn*> justifications;
    // Two columns share the caption "Justification", so a lookup by caption cannot tell them
    // apart. They are collected by position, and their order decides which one is the first.
    for (int i = 0; i < grid().columnCount(); ++i)
        if (grid().column(i).caption() == "Justification") justifications << &grid().column(i);
    ASSERT_EQ(justifications.size(), 2);
    // View 2 comes last, so its columns have to come back after two views that hide them, not
    // merely be visible from the start.
    for (int view : {1, 3, 2}) {
        open(view);
        for (const char* caption : {"Décision", "Raison Modi", "No Modi", "Restreint Transport?", "Recommandations",
                                    "Officier"})
            EXPECT_EQ(grid().column(caption)->isVisible(), view == 2) << caption << " in view " << view;
        EXPECT_EQ(justifications[0]->isVisible(), view == 2) << view;
        EXPECT_TRUE(justifications[1]->isVisible()) << "the second stays in every view";
    }
}

// The four tabs stay the same pages; the two in the middle change caption with the view, and the
// stacked widget brings the view's own frame to the front of the third.
TEST_F(Views, TabCaptionsAndTheFrameInFront)
{
    struct Case { int view; const char* tab1; const char* tab2; const char* front; };
    for (const Case& c : {Case{1, "Admission", "Dossier Usager", "FrameDossierUsager"},
                          Case{2, "Admission modifiée", "Détails de la modification", "FrameModiAdmission"},
                          Case{3, "Admission", "Nouvelle adresse", "FrameDemenagement"}}) {
        open(c.view);
        EXPECT_EQ(list().SignetsVoirDossier->tabText(0), "&Information personnelles ");
        EXPECT_EQ(list().SignetsVoirDossier->tabText(1), c.tab1);
        EXPECT_EQ(list().SignetsVoirDossier->tabText(2), c.tab2);
        EXPECT_EQ(list().SignetsVoirDossier->tabText(3), "Informations &complémentaires");
        EXPECT_EQ(list().pileDossier->currentWidget()->objectName(), c.front);
        EXPECT_TRUE(list().pileDossier->currentWidget()->isEnabled());
        // Outside view 1 the user's frame stays in the stack behind the front one, disabled.
        EXPECT_EQ(list().FrameDossierUsager->isEnabled(), c.view == 1);
    }
}

// The two views are left on different matricules, so a single remembered row shared between them
// would fail one of the two checks.
TEST_F(Views, EachViewComesBackToItsRow)
{
    open(1);
    goTo("00043");
    open(2);
    goTo("00042");
    open(1);
    EXPECT_EQ(rs().value("Matricule").toText(), "00043");
    open(2);
    EXPECT_EQ(rs().value("Matricule").toText(), "00042");
}

// Swap and Créer are enabled in view 1 and disabled in view 2, and the Modifier button has its
// drop-down menu in view 1 but not in view 2. The cancel-filter tool follows the filter of the
// view shown.
TEST_F(Views, MainWindowToolsFollowTheView)
{
    // The user file window stands in for its creating member: Créer follows the view, not the window.
    services::CallOuts::set(m::FenAddUsager::AjouterUsager, [](int) {});
    open(1);
    auto& bars = main().ActiveBar();
    EXPECT_TRUE(mainTool("btnSwap").enabledAsked());
    EXPECT_TRUE(mainTool("btnCreer").enabledAsked());
    EXPECT_EQ(bars.subBand("barPrincipale", "btnModifier"), "mnuModifier");
    EXPECT_EQ(bars.subBand("popUsagers", "btnModifier"), "mnuModifier");
    EXPECT_FALSE(mainTool("btnAnnulerFiltre").enabledAsked());
    EXPECT_FALSE(mainTool("btnAutoRep").enabledAsked());
    open(2);
    EXPECT_FALSE(mainTool("btnSwap").enabledAsked());
    EXPECT_FALSE(mainTool("btnCreer").enabledAsked());
    EXPECT_EQ(bars.subBand("mnuFichiers", "btnModifier"), "");
    // The filter text is kept in the shared list state for each view separately; setting it
    // changes nothing on screen until FiltreUsager applies it. One of the two modifications, that
    // of 00043, is left.
    services::listState().strFiltreModiAdmission = "Matricule = '00043'";
    list().FiltreUsager();
    EXPECT_TRUE(mainTool("btnAnnulerFiltre").enabledAsked());
    EXPECT_EQ(rs().recordCount(), 1);
}

TEST_F(Views, ARightClickOpensTheUsersPopupMenuOnTheRowUnderThePointer)
{
    QString consulted;   // whose file the menu's Consulter opens
    services::CallOuts::set(m::FenAddUsager::ConsulterDossierUsager,
                            [&](int) { consulted = rs().value("Matricule").toText(); });
    open(1);
    auto* menu = qobject_cast<QMenu*>(main().ActiveBar().bandWidget("popUsagers"));
    ASSERT_TRUE(menu);
    // The row has to be current to have its place measured, then 00041 is made current again. The
    // point returned is therefore on a row that is not the current one.
    auto rowPoint = [&](const char* matricule) {
        goTo(QString::fromUtf8(matricule));
        const QPoint p = grid().visualRect(grid().model()->index(grid().currentRowIndex(), 1)).center();
        goTo("00041");
        return p;
    };
    const QPoint gagnon = rowPoint("00043");
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, gagnon);
    EXPECT_FALSE(menu->isVisible());
    // The left click has just moved to the row of 00043. Going back to 00041 makes the right click
    // itself responsible for the move checked below.
    goTo("00041");
    QTest::mouseClick(grid().viewport(), Qt::RightButton, {}, gagnon);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(list().CVoirMatricule->text(), "00043") << "the detail band follows the row clicked";
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(main().ActiveBar().placeAction("popUsagers", "btnConsulter")).center());
    // The menu's command read the current row when it ran, so it opens the file under the pointer
    // and not the one that was current before the click.
    EXPECT_EQ(consulted, "00043");
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(Views, ActivationPutsTheMainWindowBackOnTheListsView)
{
    open(2);
    // Changes the main window's mode without touching the list, which still holds view 2; Activate
    // has to hand that view back.
    main().SetModeAffichage(5);   // a board view chosen meanwhile
    list().Activate();
    EXPECT_EQ(main().ModeAffichage, 2);
    EXPECT_TRUE(mainTool("btnAdmissions").isChecked());
}

TEST_F(Views, FirstRowOfEachGroupIsBoldFollowingTheFilter)
{
    addUser("00044", "Gagnon", "Anne");
    // A closed file, so that applying a filter below also takes it out of the list and changes
    // where the groups begin.
    addUser("00045", "Roy", "Paul", "F");
    open(1);
    list().SelectModeTri(1);   // Nom, Prenom
    auto bold = [&] {
        QStringList out;
        for (int r = 0; r < rs().recordCount(); ++r)
            if (grid().cellStyle(0, r, 1).bold) out << rs().valueAt(r, rs().fieldIndex("Matricule")).toText();
        return out;
    };
    // Gagnon Anne, Gagnon Marc, Roy Luc, Roy Paul, Tremblay Julie: the first row is never bold.
    EXPECT_EQ(bold(), (QStringList{"00041", "00042"}));
    services::listState().strFiltreUsagers = "Prenom <> 'Luc'";
    list().FiltreUsager();
    // Closed files and Luc hidden: Gagnon Anne, Gagnon Marc; no Roy left above Tremblay.
    EXPECT_EQ(bold(), QStringList{});
    list().AnnulerFiltreUsager();
    // With the filter cancelled the names change from row to row again, so the empty answer below
    // comes from the missing group column and not from hidden rows.
    grid().groupColumns().clear();
    EXPECT_EQ(bold(), QStringList{}) << "no key column, no bold row";
}

TEST_F(Views, DetailTabsPerViewKeepTheOtherViewsFrames)
{
    db.exec(
        R"(UPDATE "Usagers" SET "TotalTransport" = 12, "Operateur" = 'OP1', "DateMAJ" = '2009-04-30' WHERE "Matricule" = '00042')");
    open(1);
    goTo("00042");
    auto& w = list();
    EXPECT_EQ(w.CVoirMatricule->text(), "00042") << "the stored number, no brackets";
    EXPECT_EQ(w.CVoirNbTransport->text(), "12");
    // Stored as 2009-05-01 and shown day first in the detail band.
    EXPECT_EQ(w.CVoirDateFermeture->text(), "01-05-2009");
    EXPECT_EQ(w.CVoirEtatDossier->text(), "Fermé");
    open(3);
    EXPECT_EQ(w.CVoirNouveauRue->text(), "Rue Neuve");
    EXPECT_EQ(w.CVoirNbTransport->text(), "12") << "the view-1 frame keeps its values behind";
    // View 2 with no row: the view-1 controls empty too, the move's frame keeps its values.
    db.exec(R"(DELETE FROM "ModificationsAdmissions")");
    open(2);
    // The rows were deleted by direct SQL, so the query has to be opened again before the detail
    // band is filled from it; otherwise it would still hold the old modifications.
    data::VelmoranData::instance().openQuery("QueryModiAdmission");
    // Called on an empty recordset, the fill clears the user's controls instead of leaving the
    // last user's values on view.
    w.VoirUsager(rs());
    EXPECT_EQ(w.CVoirNom->text(), "");
    EXPECT_EQ(w.CVoirNbTransport->text(), "");
    EXPECT_TRUE(w.CVoirDateFermeture->isEmptyEntry()) << "an empty mask";
    EXPECT_EQ(w.CVoirNouveauRue->text(), "Rue Neuve");
}


// Views 1 and 3 in turn, both lists already read: each switch paints the list
// once (a paint forced before the last changes of the switch would come twice).
TEST_F(Views, SwitchingViewsOneAndThreePaintsTheListOnce)
{
    // A fixed size keeps the layout the same from one switch to the next.
    main().resize(1000, 700);
    // Both views are opened before the counter exists, so their first reading and layout are not
    // counted.
    open(3);
    open(1);
    testsupport::PaintCount paints(*grid().viewport());
    for (int view : {3, 1, 3, 1}) {
        SCOPED_TRACE(view);
        paints.count = 0;
        open(view);
        // open() processes the pending events before it returns, so any paint the switch has
        // queued is already in the count.
        EXPECT_EQ(paints.count, 1);
    }
}

} // namespace
} // namespace userstest

// The search bar in the main window's band, on the users' view with a stand-in list window.
#include "SearchFixture.h"

#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/TextBox.h"
#include "search/ClauseEditor.h"
#include "services/FenErreur.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace searchtest;
using search::ClauseEditor;

namespace {

// Field numbers of the users' catalogue (seed rows).
constexpr int kNom = 2, kPrenom = 3, kDateNaissance = 7, kMunicipalite = 11, kAnnulations = 38, kAide = 33;

// Picks a field by its catalogue number and calls the change handler explicitly. The operator is
// set last, after the handler has reacted to the field. With op left null the clause keeps
// whatever operator it then shows, which is how the filter test sees the preset "=".
void choose(ClauseEditor& c, int field, const char* op = nullptr)
{
    c.CChampFiltre->setBoundText(QString::number(field));
    c.CChampFiltre_Change();
    if (op) c.cmbOpFiltre->setBoundText(QString::fromUtf8(op));
}

// Fills the text control only, even when the chosen field shows a date, list or yes/no control
// instead.
void type(ClauseEditor& c, const char* text) { c.txtFiltre->setText(QString::fromUtf8(text)); }

} // namespace

TEST_F(SearchTest, TheMainWindowsCommandsShowTheBarInTheirMode)
{
    showList(1);
    // Rechercher(1) opens the bar to filter and Rechercher(2) to search. Sorting is mode 0, which
    // these tests set on the bar itself.
    main().Rechercher(1);
    QDockWidget* band = qobject_cast<QDockWidget*>(bars().bandWidget("barRecherche"));
    ASSERT_TRUE(band);
    EXPECT_TRUE(bars().isBandVisible("barRecherche"));
    EXPECT_TRUE(band->isAncestorOf(&bar()));
    EXPECT_EQ(bar().ModeOperation, 1);
    EXPECT_EQ(band->windowTitle(), "Filtrer");
    EXPECT_FALSE(bar().frmAncienFiltre->isHidden());
    EXPECT_EQ(bar().SourceDataFiltre, "QueryChampFiltreUsager");

    main().Rechercher(2);
    EXPECT_EQ(bar().ModeOperation, 2);
    EXPECT_EQ(band->windowTitle(), "Rechercher du début");
    EXPECT_TRUE(bar().frmClefFiltre[1]->isHidden());
    // Each click must reach three places at once: the band's title, the OK tool's tip and the
    // shared list state.
    bar().ActiveBar().click("btnTrierRecherche");
    bar().ActiveBar().click("optRechCourant");
    EXPECT_EQ(band->windowTitle(), "Rechercher de la position courante avec tri");
    EXPECT_EQ(bar().ActiveBar().tool("btnOK")->toolTip(), "Rechercher de la position courante avec tri (ENTER)");
    EXPECT_EQ(listState().DepartRecherche, 1);
    EXPECT_TRUE(listState().TrierRecherche);

    // Esc hides the band and stores nothing.
    QTest::keyClick(bar().clause[0]->txtFiltre, Qt::Key_Escape);
    EXPECT_FALSE(bars().isBandVisible("barRecherche"));
}

// Esc in the field combo, its list dropped as the keyboard's entry drops it,
// cancels the search as the bar's "Annuler" does.
TEST_F(SearchTest, EscInTheDroppedFieldListCancelsTheSearch)
{
    showList(1);
    main().Rechercher(2);
    controls::DataCombo* field = bar().clause[0]->CChampFiltre;
    // Activation and focus may take several turns of the event loop, so each poll asks again for
    // whichever is still lacking. Tab is given as the reason so that the combo sees a keyboard
    // entry, not a plain setFocus.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        if (!field->window()->isActiveWindow()) field->window()->activateWindow();
        if (!field->hasFocus()) field->setFocus(Qt::TabFocusReason);
        return field->hasFocus();
    }));
    // The keyboard's entry drops the list; a busy server may take its time.
    if (!QTest::qWaitFor([&] { return field->view()->isVisible(); }, 2000))
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Down, Qt::AltModifier);
    // Without a list really dropped, the Esc below would only test the closed combo, so the test
    // stops here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->view()->isVisible(); }));
    // Sent to the window that holds the keyboard rather than to the combo, because a dropped list
    // is a popup window of its own.
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bars().isBandVisible("barRecherche"); }));
    EXPECT_FALSE(field->view()->isVisible());
}

// A plain TEST, so no fixture is set up here. The string is the full gtest name, suite and test,
// of the case above; renaming that case means changing it here too.
TEST(SearchUnderX, EscInTheDroppedFieldListCancelsTheSearch)
{
    testsupport::expectPassesUnderX("SearchTest.EscInTheDroppedFieldListCancelsTheSearch");
}

TEST_F(SearchTest, FloatingBandTakesTheHeightOfTheMode)
{
    showList(1);
    main().Rechercher(1);
    QDockWidget* band = qobject_cast<QDockWidget*>(bars().bandWidget("barRecherche"));
    // The heights compared below say something about the mode only while the band floats; in a
    // dock area the main window's layout would have a say in them.
    ASSERT_TRUE(band->isFloating());
    // The height of what the mode shows (SearchBar.TheBarOpensBesideTheListAtTheHeightOfItsMode).
    const int filter = band->height();
    main().Rechercher(2);
    const int search = band->height();
    EXPECT_LT(search, filter);
    // Sort mode, set on the bar directly, must give the same height as search mode, not keep that
    // of the filter.
    bar().SetModeOperation(0);
    EXPECT_EQ(band->height(), search);
}

// Builds a filter twice. The first joins clauses 0 and 2 by Or, and the second joins a new clause
// 0 to that stored result by And. Both the stored text and the rows left in the list are checked.
TEST_F(SearchTest, FilterJoinsClausesAndTheOldFilter)
{
    showList(1);
    main().Rechercher(1);
    auto& b = bar();
    choose(*b.clause[0], kNom);
    EXPECT_EQ(b.clause[0]->cmbOpFiltre->boundText(), "=");   // the first operator by CodeLogique
    type(*b.clause[0], "Tremblay");
    // Clause 2 without clause 1, joined by its pressed toggle (OU).
    b.chkClefFiltre[1]->click();
    choose(*b.clause[2], kPrenom);
    type(*b.clause[2], "Marie");
    type(*b.clause[1], "ignored");   // clause 1 is not ticked: not examined
    b.ExecuteFiltrage();
    EXPECT_EQ(listState().strFiltreUsagers, "( Nom = 'Tremblay' ) Or ( Prenom = 'Marie' )");
    EXPECT_EQ(events, QStringList{"FenUsagers.FiltreUsager"});
    // 00001 is Marie Tremblay and meets both clauses, yet is listed once; 00003 is Marie Gagnon
    // and comes in by the second clause alone.
    EXPECT_EQ(shownUsers(), (QStringList{"00001", "00003"}));
    EXPECT_TRUE(b.chkAncienFiltre->isEnabled());
    EXPECT_EQ(b.txtAncienFiltre->toPlainText(), listState().strFiltreUsagers);

    // The old filter joined with its toggle released (ET).
    b.chkClefFiltre[1]->click();
    b.chkAncienFiltre->click();
    b.chkLienClefs[2]->click();
    EXPECT_EQ(b.chkLienClefs[2]->text(), "ET");
    choose(*b.clause[0], kAnnulations, ">=");
    // The decimal comma typed here must come out as a point in the stored criterion: "1,5" becomes
    // 1.5.
    type(*b.clause[0], "1,5");
    b.ExecuteFiltrage();
    // The old filter gets parentheses of its own, so the And applies to the whole of it. 00001 has
    // 0 cancellations and drops out; 00003 has 12 and stays.
    EXPECT_EQ(listState().strFiltreUsagers,
              "( Annulations >= 1.5 ) And ( ( Nom = 'Tremblay' ) Or ( Prenom = 'Marie' ) )");
    EXPECT_EQ(shownUsers(), QStringList{"00003"});

    // Cancelling the filter: the old filter can no longer be joined.
    bar().ActiveBar().click("btnAnnulerFiltre");
    EXPECT_TRUE(listState().strFiltreUsagers.isEmpty());
    EXPECT_FALSE(b.chkAncienFiltre->isEnabled());
    EXPECT_FALSE(b.ActiveBar().tool("btnAnnulerFiltre")->isEnabled());
}

// Runs four refusals in a row on the same bar. Each must show its own message, leave the stored
// filter as it was and never call the list.
TEST_F(SearchTest, ARefusedClauseLeavesTheFilterUnchanged)
{
    showList(1);
    main().Rechercher(1);
    auto& b = bar();
    listState().strFiltreUsagers = "( Nom = 'Roy' )";
    struct Refusal {
        std::function<void()> arrange;
        const char* message;
    };
    // The steps build on each other, so their order matters. The first ticks clause 1, which has
    // no field; the second unticks it and puts "12a" in a numeric field; the third empties that
    // text; the fourth changes to a list field with nothing chosen.
    const Refusal refusals[] = {
        {[&] { b.chkClefFiltre[0]->click(); }, "Aucun Champ de recherche spécifié."},
        {[&] {
             b.chkClefFiltre[0]->click();
             choose(*b.clause[0], kAnnulations);
             type(*b.clause[0], "12a");
         },
         "Nombre non valide."},
        {[&] { type(*b.clause[0], ""); }, "Aucun texte de recherche spécifié."},
        {[&] { choose(*b.clause[0], kMunicipalite); }, "Aucun choix de recherche sélectionné."},
    };
    choose(*b.clause[0], kNom);
    type(*b.clause[0], "Tremblay");
    for (const Refusal& r : refusals) {
        r.arrange();
        // The answer is prepared before the call that will ask for it, as ExecuteFiltrage shows
        // its message before it returns.
        prompts().answer(Answer::Ok, QString::fromUtf8(r.message));
        b.ExecuteFiltrage();
        EXPECT_EQ(listState().strFiltreUsagers, "( Nom = 'Roy' )") << r.message;
    }
    // Checked once for all four rounds: a single FiltreUsager call in any of them would have left
    // an entry.
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SearchTest, AnOldFilterThatDoesNotReadIsNotStored)
{
    showList(1);
    main().Rechercher(1);
    auto& b = bar();
    listState().strFiltreUsagers = "Nom = 'Roy";   // damaged: the string stays, nothing new is built on it
    // The string was put in the list state behind the bar's back, so the bar is adjusted first. A
    // click on a check box that is still disabled would do nothing.
    b.AjusteOperation();
    b.chkAncienFiltre->click();
    choose(*b.clause[0], kNom);
    type(*b.clause[0], "Tremblay");
    QString title;
    // The handler runs while the error dialog is open. It copies the title out, because the dialog
    // may be gone by the time the test checks it, and the button lets ExecuteFiltrage go on.
    prompts().dialog("FenErreur", [&](QDialog& d) {
        auto& f = static_cast<services::FenErreur&>(d);
        title = f.txtNomErreur->text();
        f.btnOK->click();   // Continuer
    });
    b.ExecuteFiltrage();
    // The title would still be empty had the dialog not opened, so this also proves that the
    // handler ran.
    EXPECT_EQ(title, "Erreur lors de la création des filtres.");
    EXPECT_EQ(listState().strFiltreUsagers, "Nom = 'Roy");
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SearchTest, SortWritesKeysZeroToTwoAndKeepsThreeAndFour)
{
    showList(1);
    main().Rechercher(1);
    auto& b = bar();
    b.SetModeOperation(0);
    // Every element starts filled, so the test can tell a key that was written, a key that was
    // emptied and a key that was left alone.
    listState().ClefsTriUsagers = {"Nom", "Nom", "Nom", "Annulations", "Matricule"};
    EXPECT_FALSE(b.clause[0]->cmbOpFiltre->isEnabled());
    EXPECT_TRUE(b.clause[0]->CChampFiltre->isEnabled());
    choose(*b.clause[0], kPrenom);
    // Ticks clause 1, which has no field yet, to provoke the refusal.
    b.chkClefFiltre[0]->click();
    prompts().answer(Answer::Ok, "Vous devez fournir une clef de tri.");
    b.ExecuteTri();
    // Clause 0 already held a valid field, but nothing is written until all the ticked clauses are
    // complete.
    EXPECT_EQ(listState().ClefsTriUsagers[0], "Nom");
    choose(*b.clause[1], kNom);
    b.ExecuteTri();
    // Clauses 0 to 2 give elements 0 to 2. Clause 2 is not ticked, so its old "Nom" becomes empty,
    // while "Annulations" and "Matricule" stay in elements 3 and 4.
    EXPECT_EQ(listState().ClefsTriUsagers, (services::ClefsTri{"Prenom", "Nom", "", "Annulations", "Matricule"}));
    // One entry for two ExecuteTri calls: the refused one did not reach the list.
    EXPECT_EQ(events, QStringList{"FenUsagers.SelectModeTri(4)"});
}

TEST_F(SearchTest, SearchWithSortStoresTheFieldFirstThenSearches)
{
    showList(1);
    main().Rechercher(2);
    auto& b = bar();
    listState().ClefsTriUsagers = {"", "Prenom", "", "", "Annulations"};
    b.ActiveBar().click("btnTrierRecherche");
    choose(*b.clause[0], kNom);
    type(*b.clause[0], "O'Neil");
    // Return in the value box runs the search, with no click on the OK tool.
    QTest::keyClick(b.clause[0]->txtFiltre, Qt::Key_Return);
    // The apostrophe is doubled inside the quoted value, otherwise it would end the string after
    // the O.
    EXPECT_EQ(listState().CritereRecherche, "( Nom = 'O''Neil' )");
    // Only element 0 is replaced by the searched field; the other four keep their places and are
    // not shifted down.
    EXPECT_EQ(listState().ClefsTriUsagers, (services::ClefsTri{"Nom", "Prenom", "", "", "Annulations"}));
    // The list is sorted before it is searched, so the search runs through the rows in their new
    // order.
    EXPECT_EQ(events, (QStringList{"FenUsagers.SelectModeTri(4)", "FenUsagers.RechercherUsager"}));
    EXPECT_EQ(users().value("Matricule").toText(), "00002");
    EXPECT_TRUE(b.ActiveBar().tool("btnRechercherSuivant")->isEnabled());

    // Nothing found: the list's message.
    type(*b.clause[0], "Personne");
    prompts().answer(Answer::Ok, "Aucun champ trouvé.");
    b.ExecuteRecherche();
}

TEST_F(SearchTest, AnIncompleteSearchStoresNoCriterionYetEnablesSearchNext)
{
    showList(1);
    main().Rechercher(2);
    listState().CritereRecherche = "( Nom = 'Roy' )";
    choose(*bar().clause[0], kNom);
    type(*bar().clause[0], "");
    // Switched off by hand, so that finding it enabled afterwards can only come from
    // ExecuteRecherche.
    bar().ActiveBar().tool("btnRechercherSuivant")->setEnabled(false);
    prompts().answer(Answer::Ok, "Aucun texte de recherche spécifié.");
    bar().ExecuteRecherche();
    EXPECT_EQ(listState().CritereRecherche, "( Nom = 'Roy' )");
    EXPECT_TRUE(bar().ActiveBar().tool("btnRechercherSuivant")->isEnabled());
    // The main window has a tool of the same name as the bar's own, and both must be enabled.
    EXPECT_TRUE(tool("btnRechercherSuivant").enabledAsked());
}

TEST_F(SearchTest, AChangeOfViewClearsTheFieldsAndTheCriterion)
{
    showList(1);
    main().Rechercher(2);
    auto& b = bar();
    choose(*b.clause[0], kNom, "<>");
    type(*b.clause[0], "Roy");
    // Other users than Roy exist, so this search finds a row and no message has to be answered.
    b.ExecuteRecherche();
    ASSERT_FALSE(listState().CritereRecherche.isEmpty());
    // Only the main window's view changes; no board list is shown, so the bar has to react to the
    // view value alone.
    main().SetModeAffichage(4);
    EXPECT_EQ(b.SourceDataFiltre, "QueryChampFiltreReservationReg");
    for (ClauseEditor* c : b.clause) EXPECT_TRUE(c->CChampFiltre->boundText().isEmpty());
    EXPECT_TRUE(listState().CritereRecherche.isEmpty());
    EXPECT_FALSE(b.ActiveBar().tool("btnRechercherSuivant")->isEnabled());
    EXPECT_EQ(b.clause[0]->cmbOpFiltre->boundText(), "<>");   // operators and values stay
    EXPECT_EQ(b.clause[0]->txtFiltre->text(), "Roy");
}

TEST_F(SearchTest, WithoutAListSearchAndSortStopWithTheirMessages)
{
    // No list was shown first, so the bar has no field query and none of its clauses can hold a
    // field.
    main().Rechercher(2);
    EXPECT_TRUE(bar().SourceDataFiltre.isEmpty());
    prompts().answer(Answer::Ok, "Aucun Champ de recherche spécifié.");
    bar().ExecuteRecherche();
    bar().SetModeOperation(0);
    prompts().answer(Answer::Ok, "Vous devez fournir une clef de tri.");
    bar().ExecuteTri();
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SearchTest, TheValueControlFollowsTheFieldAndKeepsHiddenValues)
{
    showList(4);
    main().Rechercher(1);
    ClauseEditor& c = *bar().clause[0];
    choose(c, 102, ">");   // Nom: text
    type(c, "abc");
    EXPECT_TRUE(c.txtFiltre->isVisibleTo(&c));
    choose(c, 106);        // DateDebut: date
    EXPECT_FALSE(c.txtFiltre->isVisibleTo(&c));
    EXPECT_TRUE(c.dteFiltre->isVisibleTo(&c));
    EXPECT_EQ(c.cmbOpFiltre->boundText(), ">");   // a later field change keeps the operator
    // Going back to the text field shows the "abc" typed earlier: changing the field hides the
    // value controls but does not empty them.
    choose(c, 102);
    EXPECT_EQ(c.txtFiltre->text(), "abc");
    choose(c, 132);        // Transfert: yes/no
    EXPECT_TRUE(c.chkFiltre->isVisibleTo(&c));
    EXPECT_EQ(c.chkFiltre->text(), "NON \\ Faux");
    c.chkFiltre->click();
    EXPECT_EQ(c.chkFiltre->text(), "OUI \\ Vrai");
    // The operator combo still holds ">", as the last criterion of this test shows, yet the bar
    // writes "=" for a yes/no field.
    EXPECT_EQ(c.CreeCritereRecherche(), "Transfert = true");

    // Two list fields over one command keep the choice; another command presets its current row.
    database->insert("Municipalités", {{"CodeMunicipal", "M1"}, {"Municipalité", "Ville un"}});
    database->insert("Municipalités", {{"CodeMunicipal", "M2"}, {"Municipalité", "Ville deux"}});
    choose(c, 119);        // MunicipaliteDepart: QueryMunicipalité
    // The second row is chosen on purpose: if the next field preset its own row, M1 could show up
    // and reveal the loss of the choice.
    c.cmbFiltre->setBoundText("M2");
    choose(c, 120);        // MunicipaliteArrivee: the same command
    EXPECT_EQ(c.cmbFiltre->boundText(), "M2");
    EXPECT_EQ(c.CreeCritereRecherche(), "MunicipaliteArrivee > 'M2'");
}

TEST_F(SearchTest, TheSearchAndFilterToolsRunOnceTheBarIsRegistered)
{
    // Registered by installSearch in the fixture; the list windows still enable the tools per view.
    for (const char* name : {"btnRechercher", "btnFiltrer"}) {
        EXPECT_TRUE(tool(name).isAvailable()) << name;
        EXPECT_TRUE(services::CallOuts::has(services::members::FenRech::SetModeOperation));
    }
    for (const services::Member& member :
         {services::members::FenRech::RefreshFenRech, services::members::FenRech::FocusCChampFiltre,
          services::members::FenRech::ExecuteRecherche, services::members::FenRech::ExecuteFiltrage,
          services::members::FenRech::ExecuteTri, services::members::FenRech::ExecuteAnnulerFiltre,
          services::members::FenTri::Show, services::members::FenFiltres::Show})
        EXPECT_TRUE(services::CallOuts::has(member)) << member.key().toStdString();
    services::CallOuts::clear();
    main().refreshAvailability();
    EXPECT_FALSE(tool("btnRechercher").isAvailable());
}

TEST_F(SearchTest, TheBoardFollowsModifierKeysTypedInTheBarAndTheOperatorShowsItsWords)
{
    // Registered before any key is typed, so that the bar's calls to the board end up in the event
    // log.
    fake(services::members::FenReservation::AjusteEtatClavier);
    showList(1);
    main().Rechercher(2);
    ClauseEditor& c = *bar().clause[0];
    choose(c, kNom, "<>");
    c.cmbOpFiltre_Change();
    EXPECT_EQ(c.cmbOpFiltre->toolTip(), "est différent de");
    // Drops what opening the bar and choosing the field may have logged, leaving only the two key
    // events to compare.
    events.clear();
    QTest::keyPress(c.txtFiltre, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyRelease(c.txtFiltre, Qt::Key_Shift, Qt::NoModifier);
    // Pressing Shift passes 1 to the board; releasing it gives an entry without an argument.
    EXPECT_EQ(events, (QStringList{"FenReservation.AjusteEtatClavier(1)", "FenReservation.AjusteEtatClavier"})) << events.join(" ").toStdString();
}

// Ctrl+R and Ctrl+F from the list put the keyboard in the bar's first field, the
// floating band being a window of its own; Esc gives it back to the list, and the
// keys work again, with the band hidden or still shown.
TEST_F(SearchTest, TheSearchAndFilterKeysGiveTheBarTheKeyboard)
{
    showList(1);
    QWidget* list = main().mdiArea()->activeSubWindow()->widget();
    // A plain QWidget has the policy NoFocus, so by default neither Tab nor a click would give it
    // the keyboard.
    list->setFocusPolicy(Qt::StrongFocus);
    list->setFocus();
    auto keyboardIn = [](QWidget* w) { return QTest::qWaitFor([w] { return w->hasFocus(); }); };
    // Returns nothing because ASSERT_TRUE needs a void function. A failed assertion leaves only
    // this lambda, not the test.
    auto press = [&](Qt::Key key, int mode) {
        SCOPED_TRACE(mode);
        // The shortcut must start from the list, so the main window is activated again until the
        // list really has the keyboard.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            if (!main().isActiveWindow()) main().activateWindow();
            return list->hasFocus();
        }));
        QTest::keyClick(list, key, Qt::ControlModifier);
        EXPECT_EQ(bar().ModeOperation, mode);
        EXPECT_TRUE(keyboardIn(bar().clause[0]->CChampFiltre))
            << "the keyboard is in " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    };
    press(Qt::Key_R, 2);
    // A window manager gives the keyboard back to the list for the dispatcher's own keys and
    // clicks, not for the test's events: the rounds that need it run without one.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) return;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(keyboardIn(list));
    // Ctrl+F comes after an Esc, with the band hidden. Ctrl+R follows without one, so the band is
    // still shown in mode 1 and has to change to mode 2.
    press(Qt::Key_F, 1);
    press(Qt::Key_R, 2);
}

// On any platform but offscreen the named test returns after its first Ctrl+R, so under X that
// round is what gets checked.
TEST(SearchUnderX, TheSearchAndFilterKeysGiveTheBarTheKeyboard)
{
    testsupport::expectPassesUnderX("SearchTest.TheSearchAndFilterKeysGiveTheBarTheKeyboard");
}

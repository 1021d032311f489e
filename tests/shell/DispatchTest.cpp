// The tool-click dispatch: rights first, then the member of the window that
// owns the work.
#include "ShellFixture.h"

#include "services/ListState.h"

#include "services/ErrorRoutine.h"
#include "services/FenErreur.h"
#include "shell/CommandTable.h"
#include "shell/HelpWindow.h"
#include "shell/Startup.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace shelltest;

namespace {

// Clicks tools on a real main window and checks which member of which window runs, under which
// right. The members are fakes that leave their names in events, so a test reads that list to see
// what a click did. SetUp registers the fakes; a test then sets the operator, opens list windows
// with activate(), queues the prompt it expects and calls click(). That order matters: a list
// window opens only for an operator who may open it, and a prompt must be queued before the click
// that raises it.
const QString kRefusal = QStringLiteral("Accès refusé: Vous n'avez pas la permission!");

// The list window opened before the click: Users is the users window, Board the reservations
// window, None neither.
enum class Active { None, Users, Board };

// One tool may have several rows, since the active window decides both the right and the member:
// btnCreer needs AccesUsagersCreer on Users but AccesReservationCreer on Board.
struct RightCase {
    const char* tool;
    Active active;
    Right right;          // the right the command needs there
    // Empty when a granted click leaves no event, as for btnMAJStatistiques on the users window.
    const char* member;   // what then runs
};

// Every command that checks a right, on the window where it checks it.
const RightCase kRightCases[] = {
    {"btnCreer", Active::Users, Right::AccesUsagersCreer, "FenUsagers.CreerUsager"},
    {"btnCreer", Active::Board, Right::AccesReservationCreer, "FenAddReserv.CreerReservation"},
    {"btnCreerReservationReg", Active::Board, Right::AccesReservationCreer, "FenAddReserv.CreerReservation"},
    {"btnCreerReservationOcc", Active::Board, Right::AccesReservationCreer, "FenAddReserv.CreerReservation(1)"},
    {"btnCreerReservationOcc", Active::Users, Right::AccesUsagersCreer, "FenUsagers.CreerUsager"},
    {"btnModifier", Active::Users, Right::AccesUsagersModifier, "FenUsagers.ModifierUsager"},
    {"btnModifier", Active::Board, Right::AccesReservationModifier, "FenReservation.ModifierReservation"},
    {"btnModifierUsagers", Active::Users, Right::AccesUsagersModifier, "FenUsagers.ModifierUsager"},
    {"btnRetirer", Active::Users, Right::AccesUsagersRetirer, "FenUsagers.EffacerUsager"},
    {"btnRetirer", Active::Board, Right::AccesReservationRetirer, "FenReservation.RetraitReservation"},
    {"btnImprimer", Active::None, Right::AccesImprimer, "FenUsagers.ImprimerUsager"},
    {"btnImprimer", Active::Board, Right::AccesImprimer, "FenReservation.ImprimerReservation"},
    {"btnModifierAdmission", Active::Users, Right::AccesUsagersModifier, "FenModiUsager.AjouterModiUsagers"},
    {"btnModifierAdresse", Active::Users, Right::AccesUsagersModifier, "FenDemenagement.AjouterDemenagement"},
    {"btnMAJStatistiques", Active::Board, Right::AccesMAJ, "FenReservation.MAJStats"},
    {"btnMAJStatistiques", Active::Users, Right::AccesMAJ, ""},
    {"btnDorvik3", Active::None, Right::AccesImporter, "ImporteDossiersDorvik"},
    {"btnEpurationStats", Active::None, Right::AccesMAJ, "EpureStatistiques"},
    {"btnEpurationUsagers", Active::None, Right::AccesMAJ, "EpureDossiersUsagers"},
    {"btnEpurationAdressesUsagers", Active::None, Right::AccesMAJ, ""},
    {"btnEpurationArrets", Active::None, Right::AccesMAJ, ""},
    {"btnStatsComplementaires", Active::None, Right::AccesMAJ, "FenStatsCompl.Show"},
    {"btnOptions", Active::None, Right::AccesOptions, "FenOptions.Show"},
};

// A tool whose member is not registered cannot be enabled, so a new row of kRightCases that names
// another member needs that member here too. One entry serves calls with and without an argument:
// CreerReservation is recorded as "FenAddReserv.CreerReservation" or with "(1)" after it.
const services::Member kMembers[] = {
    m::FenUsagers::CreerUsager, m::FenAddReserv::CreerReservation, m::FenUsagers::ModifierUsager,
    m::FenReservation::ModifierReservation, m::FenUsagers::EffacerUsager, m::FenReservation::RetraitReservation,
    m::FenUsagers::ImprimerUsager, m::FenReservation::ImprimerReservation, m::FenModiUsager::AjouterModiUsagers,
    m::FenDemenagement::AjouterDemenagement, m::FenReservation::MAJStats, m::ImporteDossiersDorvik,
    m::EpureStatistiques, m::EpureDossiersUsagers, m::FenStatsCompl::Show, m::FenOptions::Show,
    m::FenUsagers::Consultation, m::FenAddReserv::ConsulterReservation,
    m::FenImprimer::Show,   // the print tools run once the print window is built
};

class Dispatch : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        for (const services::Member& member : kMembers) fake(member);
        main();
    }

    // The current operator must hold the right to open the window. ASSERT_TRUE leaves only this
    // helper on failure, so the calling test records the failure and still goes on to its next
    // line.
    void activate(Active a)
    {
        // None opens nothing but closes nothing either; a window left from earlier stays active
        // unless the caller unloads it.
        if (a == Active::None) return;
        ASSERT_TRUE(a == Active::Users ? main().AfficheFenetreUsagers() : main().AfficheFenetreReservations());
    }

    // Clicks a tool the way the bars do (enabled first: a list window would enable it).
    void click(const QString& name)
    {
        // This only takes effect for an available tool; one whose member is not registered stays
        // disabled whatever is asked.
        tool(name).setEnabled(true);
        bars().click(name);
    }
};

} // namespace

// Each row runs three times on freshly opened windows. For btnOptions, variants 0 and 1 must show
// the refusal and leave events empty, and variant 2 must leave exactly "FenOptions.Show". A Null
// right therefore counts as a refusal, just like False.
TEST_F(Dispatch, EveryRightRefusesWithoutItAndRunsWithIt)
{
    for (const RightCase& c : kRightCases) {
        const QString name = QString::fromUtf8(c.tool);
        SCOPED_TRACE(c.tool);
        for (int variant = 0; variant < 3; ++variant) {
            // 0: every right but this one False; 1: this one Null; 2: this one True.
            services::CurrentOperator op = operatorWithAll();
            op.setRight(c.right, variant == 0 ? std::optional<bool>(false)
                                 : variant == 1 ? std::nullopt : std::optional<bool>(true));
            // The window opens under an operator with every right, and the restricted one takes
            // over just before the click, so the refusal under test comes from the command and not
            // from opening the window.
            services::setCurrentOperator(operatorWithAll());
            // Without this, a row with Active::None would run with the window of an earlier row
            // still active.
            services::Forms::unloadAll();
            activate(c.active);
            services::setCurrentOperator(op);
            // Drops whatever the opening recorded, so the comparisons below see the click alone.
            events.clear();
            if (variant < 2) prompts().answer(ui::Answer::Ok, kRefusal);
            click(name);
            if (variant < 2) {
                EXPECT_TRUE(events.isEmpty()) << "variant " << variant << ": " << events.join(", ").toStdString();
            } else {
                // The whole list is compared, so a second member running beside the expected one
                // fails as well.
                EXPECT_EQ(events, c.member[0] ? QStringList{QString::fromUtf8(c.member)} : QStringList{});
            }
        }
    }
    // The refusal is the warning of the operator's access.
    ASSERT_FALSE(prompts().asked().isEmpty());
    // The loop gave only the text of the refusal; its title and icon are checked here, on the
    // first prompt recorded.
    EXPECT_EQ(prompts().asked().first().title, QStringLiteral("Accès de l'opérateur"));
    EXPECT_EQ(prompts().asked().first().icon, ui::Icon::Warning);
}

// With no list window active, btnImprimer normally runs FenUsagers.ImprimerUsager, as its row in
// kRightCases shows. Emptying that one call-out makes the same click fall through to
// FenImprimer.Show.
TEST_F(Dispatch, PrintOpensThePrintWindowWhenTheListWindowHasNoPrintMember)
{
    services::setCurrentOperator(operatorWithAll());
    CallOuts::set(m::FenUsagers::ImprimerUsager, {});
    events.clear();
    click("btnImprimer");
    EXPECT_EQ(events, QStringList{QStringLiteral("FenImprimer.Show")});
}

TEST_F(Dispatch, OneToolTwoRightsByTheActiveWindow)
{
    // Create is refused on the board but runs on the users window for the same operator.
    services::setCurrentOperator(operatorWithAll());
    activate(Active::Users);
    // Opened last, so the board is the active window for the first click.
    activate(Active::Board);
    services::CurrentOperator op = operatorWithAll();
    op.setRight(Right::AccesReservationCreer, false);
    services::setCurrentOperator(op);
    prompts().answer(ui::Answer::Ok, kRefusal);
    click("btnCreer");
    EXPECT_TRUE(events.isEmpty());
    // Brings the users window forward again; the operator stays the same, so only the active
    // window explains why the second click runs.
    ASSERT_TRUE(main().AfficheFenetreUsagers());
    EXPECT_EQ(main().activeListWindow(), QStringLiteral("FenUsagers"));
    click("btnCreer");
    EXPECT_EQ(events, QStringList{"FenUsagers.CreerUsager"});
}

TEST_F(Dispatch, CommandsWithoutRightRunForAnyOperator)
{
    // These two rights concern opening the list windows, none concerns consulting; the click must
    // run without raising a refusal.
    services::setCurrentOperator(operatorWith({Right::AccesUsagers, Right::AccesReservation}));
    activate(Active::Board);
    click("btnConsulter");
    EXPECT_EQ(events, QStringList{"FenAddReserv.ConsulterReservation"});
}

TEST_F(Dispatch, ToolsWhoseWindowIsMissingStayDisabled)
{
    // Removes the fakes that SetUp registered, which leaves these tools without a member to run.
    services::CallOuts::clear();
    for (const char* name : {"btnOptions", "btnTelephones", "btnApropos", "btnRefresh", "btnOuvrirDB", "btnDorvik3",
                             "btnStatsComplementaires", "btnRechercher", "btnAutoRep", "btnAssistant"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(tool(name).isAvailable());
        tool(name).setEnabled(true);
        EXPECT_FALSE(tool(name).isEnabled());
    }
    // These tools stay available with no call-out registered at all.
    for (const char* name : {"btnDossiers", "btnUsagers", "btnEpurationArrets", "btnMerge", "btnCascade", "btnQuitter"})
        EXPECT_TRUE(tool(name).isAvailable()) << name;
    // Once the window's module registers its member, the tool can be enabled.
    fake(m::FenOptions::Show);
    // No new setEnabled(true) is needed: the request made in the loop was remembered and takes
    // effect once the member exists.
    EXPECT_TRUE(tool("btnOptions").isEnabled());
}

TEST_F(Dispatch, UnknownNamesDoNothing)
{
    // The handler is called directly, so a disabled or absent tool cannot hide a wrong dispatch.
    for (const char* name : {"btnUnmerge", "btnSaveLayout", "btnListes", "mnuFichiers", "lblTitreSection", "btnwindowlist"})
        main().ActiveBar_ToolClick(QString::fromUtf8(name));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(Dispatch, ShortcutKeyRunsTheSameCommandAsTheTool)
{
    main().resize(1000, 700);
    main().show();
    // Key events need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main()));
    QTest::keyClick(&main(), Qt::Key_P, Qt::ControlModifier);   // btnRepartition: view 8
    EXPECT_EQ(main().ModeAffichage, 8);
    // Moving to view 1 in between keeps the F11 check from passing on the 8 left by Ctrl+P.
    QTest::keyClick(&main(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(main().ModeAffichage, 1);
    QTest::keyClick(&main(), Qt::Key_F11);
    EXPECT_EQ(main().ModeAffichage, 8);
}

// Each click flips MergeColonnesTri, sets the tool's check to match and calls AfficheTri(4) on
// both lists, even though neither window was opened here; two clicks therefore give four events.
TEST_F(Dispatch, MergeToggleTwiceComesBack)
{
    fake(m::FenUsagers::AfficheTri);
    fake(m::FenReservation::AfficheTri);
    click("btnMerge");
    EXPECT_TRUE(services::listState().MergeColonnesTri);
    EXPECT_TRUE(tool("btnMerge").isChecked());
    click("btnMerge");
    EXPECT_FALSE(services::listState().MergeColonnesTri);
    EXPECT_FALSE(tool("btnMerge").isChecked());
    EXPECT_EQ(events, QStringList({"FenUsagers.AfficheTri(4)", "FenReservation.AfficheTri(4)",
                                   "FenUsagers.AfficheTri(4)", "FenReservation.AfficheTri(4)"}));
}

// The tool's check follows the band's visibility both ways. The test relies on the band being
// visible at the start.
TEST_F(Dispatch, BandTogglesAndTheirTools)
{
    ASSERT_TRUE(bars().isBandVisible("barPrincipale"));
    click("btnBarrePrincipale");
    EXPECT_FALSE(bars().isBandVisible("barPrincipale"));
    EXPECT_FALSE(tool("btnBarrePrincipale").isChecked());
    click("btnBarrePrincipale");
    EXPECT_TRUE(bars().isBandVisible("barPrincipale"));
    EXPECT_TRUE(tool("btnBarrePrincipale").isChecked());
}

// Horizontal stacks the two windows (same width, different y) and vertical sets them side by side
// (same height, different x). Only these relations are checked, since exact sizes depend on the
// style.
TEST_F(Dispatch, ArrangesTheChildWindows)
{
    main().resize(1200, 900);
    main().show();
    activate(Active::Users);
    activate(Active::Board);
    const QList<QMdiSubWindow*> w = main().mdiArea()->subWindowList();
    ASSERT_EQ(w.size(), 2);
    click("btnHorizontal");
    EXPECT_EQ(w[0]->width(), w[1]->width());
    EXPECT_NE(w[0]->y(), w[1]->y());
    click("btnVertical");
    EXPECT_EQ(w[0]->height(), w[1]->height());
    EXPECT_NE(w[0]->x(), w[1]->x());
}

TEST_F(Dispatch, ClipboardWorksOnTheActiveControl)
{
    main().show();
    activate(Active::Users);
    QWidget* face = main().mdiArea()->activeSubWindow()->widget();
    // Made a child of the active window's face, so that it counts as a control of that window once
    // it has the focus.
    auto* edit = new QLineEdit(QStringLiteral("Tremblay"), face);
    edit->show();
    main().activateWindow();
    edit->setFocus();
    QApplication::setActiveWindow(&main());
    // Some platforms give a test window no keyboard focus; the cut and paste checks would then
    // fail for a reason unrelated to the dispatch.
    if (QApplication::focusWidget() != edit) GTEST_SKIP() << "no keyboard focus on this platform";
    edit->selectAll();
    click("btnCouper");
    EXPECT_EQ(edit->text(), QString());
    // Pasting restores the name only if the cut really put it on the clipboard.
    click("btnColler");
    EXPECT_EQ(edit->text(), QStringLiteral("Tremblay"));
    // Without an active control nothing happens and nothing is reported.
    edit->clearFocus();
    click("btnCopier");
}

TEST_F(Dispatch, MissingHelpIsANoticeThatGoesOn)
{
    // F1 without a help page: the notice offers "Continuer" alone, and closing it
    // (Esc) goes on, as does its button; the program never ends from it.
    main().resize(1000, 700);
    main().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main()));
    for (bool escape : {true, false}) {
        // Queued before the key or click, because the dialog is driven while that call is still
        // running.
        prompts().dialog(QStringLiteral("FenErreur"), [escape](QDialog& d) {
            auto& f = static_cast<services::FenErreur&>(d);
            EXPECT_EQ(f.txtNomErreur->text(), QStringLiteral("Le fichier d'aide est introuvable."));
            EXPECT_EQ(f.btnOK->text(), QStringLiteral("Continuer"));
            // isVisibleTo tells whether the button would show along with its dialog, whatever the
            // state of the dialog itself.
            EXPECT_FALSE(f.btnAnnuler->isVisibleTo(&f)) << "no Fermer";
            EXPECT_FALSE(f.btnRetry->isVisibleTo(&f));
            escape ? f.reject() : f.btnOK->click();
        });
        // The first pass comes in by F1 and the second by the tool, so both ways to the help meet
        // the same notice.
        if (escape) QTest::keyClick(&main(), Qt::Key_F1);
        else click("btnRechercheAide");
        EXPECT_FALSE(events.contains(QStringLiteral("program ended")));
        EXPECT_FALSE(services::programEnding());
        EXPECT_FALSE(services::Forms::isLoaded<shell::HelpWindow>());
    }
    EXPECT_TRUE(services::Forms::isLoaded<shell::FenetrePrincipale1>());
}

TEST_F(Dispatch, HelpOpensTheProgramsPage)
{
    QFile page(folder.file("Velmoran.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>Aide de Velmoran</h1></body></html>");
    // Closing flushes the page to disk before the click looks for it.
    page.close();
    click("btnRechercheAide");
    ASSERT_TRUE(services::Forms::isLoaded<shell::HelpWindow>());
    EXPECT_TRUE(services::Forms::find<shell::HelpWindow>()->isVisible());
}


// The nine views, the openers of the list windows, and the tools' state
// without a list.
#include "ShellFixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace shelltest;

namespace {

// Takes the main window through its nine views and its two list windows and checks what follows:
// the checked tool, the title, the navigator's child band, the window opened and the tools' state.
// View n belongs to kViewTools[n - 1], so the array must stay in view order; view 8, for example,
// is btnRepartition. View 0 means no view. SetModeAffichage changes the view alone, the
// AfficheFenetre openers show a window, and clicking a view tool does both, the view first.
const char* const kViewTools[] = {"btnDossiers", "btnAdmissions", "btnDéménagements", "btnReguliers", "btnModiReg",
                                  "btnRetraitsReg", "btnOccasionnels", "btnRepartition", "btnStatistiques"};

// The child is the band expected inside barNavigateur: barUsagers for views 1 to 3, barReservation
// for 4 to 9. Captions are compared exactly, padding spaces included.
struct ViewCase { int view; const char* caption; const char* child; };
const ViewCase kViewCases[] = {
    {1, "  Dossier des usagers  ", "barUsagers"},
    {2, "  Modifications des admissions  ", "barUsagers"},
    {3, "  Changements d'adresses  ", "barUsagers"},
    {4, "  Réservations régulières  ", "barReservation"},
    {5, "  Modifications des réguliers  ", "barReservation"},
    {6, "  Retraits des réguliers  ", "barReservation"},
    {7, "  Réservations occasionnelles  ", "barReservation"},
    {8, "  Répartition  ", "barReservation"},
    {9, "  Statistiques  ", "barReservation"},
};

class DisplayModes : public MainWindowTest {
protected:
    // Returns all checked view tools rather than the first, so a comparison with a one-item list
    // also proves that the previous view was unchecked.
    QStringList checkedViews()
    {
        QStringList list;
        for (const char* t : kViewTools)
            if (tool(QString::fromUtf8(t)).isChecked()) list << QString::fromUtf8(t);
        return list;
    }
    // Gives "?" when the label is missing, so that a failure does not look like an empty title.
    QString titleText()
    {
        auto* label = bars().bandWidget("barTitre")->findChild<QLabel*>("lblTitreSectionText");
        return label ? label->text() : QStringLiteral("?");
    }
};

} // namespace

TEST_F(DisplayModes, EachViewChecksItsToolTitleAndNavigatorHalf)
{
    // Registered so that the refresh each change of view asks for is recorded in events.
    fake(m::FenRech::RefreshFenRech);
    EXPECT_EQ(titleText(), QStringLiteral("  Aucune sélection  "));
    for (const ViewCase& c : kViewCases) {
        SCOPED_TRACE(c.view);
        events.clear();
        main().SetModeAffichage(c.view);
        EXPECT_EQ(main().ModeAffichage, c.view);
        // For view 4 this is kViewTools[3], btnReguliers, and no other.
        EXPECT_EQ(checkedViews(), QStringList{QString::fromUtf8(kViewTools[c.view - 1])});
        EXPECT_EQ(titleText(), QString::fromUtf8(c.caption));
        // Equal cache keys mean that both pictures share the same image data, so no pixels need
        // comparing.
        EXPECT_EQ(tool("lblTitreSection").picture().cacheKey(),
                  bars().placePicture("barRaccourcis", QString::fromUtf8(kViewTools[c.view - 1])).cacheKey());
        EXPECT_EQ(bars().childBand("barNavigateur"), QString::fromUtf8(c.child));
        EXPECT_EQ(events, QStringList{"FenRech.RefreshFenRech"});
    }
}

// Setting view 5 twice records nothing the second time. Going from 5 to 0 is a real change: it
// unchecks the tool and refreshes once, but the title and the navigator keep what view 5 gave
// them.
TEST_F(DisplayModes, SameViewChangesNothingAndZeroKeepsTheTitle)
{
    fake(m::FenRech::RefreshFenRech);
    main().SetModeAffichage(5);
    events.clear();
    main().SetModeAffichage(5);
    EXPECT_TRUE(events.isEmpty());
    main().SetModeAffichage(0);
    EXPECT_EQ(main().ModeAffichage, 0);
    EXPECT_TRUE(checkedViews().isEmpty());
    EXPECT_EQ(titleText(), QStringLiteral("  Modifications des réguliers  "));
    EXPECT_EQ(bars().childBand("barNavigateur"), QStringLiteral("barReservation"));
    EXPECT_EQ(events, QStringList{"FenRech.RefreshFenRech"});
}

// The view changes before the right is checked and is not rolled back: after the refusal the mode
// is 2 and btnAdmissions is checked, yet no window was opened.
TEST_F(DisplayModes, RefusedViewHasSwitchedWhenTheRefusalShows)
{
    services::setCurrentOperator(operatorWith({Right::AccesReservation}));
    prompts().answer(ui::Answer::Ok, QStringLiteral("Accès refusé"));
    main().ActiveBar_ToolClick("btnAdmissions");
    EXPECT_EQ(main().ModeAffichage, 2);
    EXPECT_EQ(checkedViews(), QStringList{"btnAdmissions"});
    EXPECT_FALSE(main().FenUsagersDejaOuvert);
    EXPECT_TRUE(main().mdiArea()->subWindowList().isEmpty());
}

TEST_F(DisplayModes, ViewAndWindowToolsOpenTheirWindowUnderItsRight)
{
    // A view of 0 marks a tool that opens its window without choosing a view.
    struct OpenerCase { const char* tool; int view; const char* window; Right right; };
    const OpenerCase cases[] = {
        {"btnUsagers", 0, "FenUsagers", Right::AccesUsagers},
        {"btnReservations", 0, "FenReservation", Right::AccesReservation},
        {"btnDossiers", 1, "FenUsagers", Right::AccesUsagers},
        {"btnAdmissions", 2, "FenUsagers", Right::AccesUsagers},
        {"btnDéménagements", 3, "FenUsagers", Right::AccesUsagers},
        {"btnReguliers", 4, "FenReservation", Right::AccesReservation},
        {"btnModiReg", 5, "FenReservation", Right::AccesReservation},
        {"btnRetraitsReg", 6, "FenReservation", Right::AccesReservation},
        {"btnOccasionnels", 7, "FenReservation", Right::AccesReservation},
        {"btnRepartition", 8, "FenReservation", Right::AccesReservation},
        {"btnStatistiques", 9, "FenReservation", Right::AccesReservation},
    };
    main().show();
    for (const OpenerCase& c : cases) {
        SCOPED_TRACE(c.tool);
        for (bool granted : {false, true}) {
            services::Forms::unloadAll();
            // Starting from 0 each time makes the view checked below the work of this click;
            // otherwise the refused pass would already leave the right value for the granted one.
            main().SetModeAffichage(0);
            services::CurrentOperator op = operatorWithAll();
            op.setRight(c.right, granted);
            services::setCurrentOperator(op);
            if (!granted) prompts().answer(ui::Answer::Ok, QStringLiteral("Accès refusé"));
            main().ActiveBar_ToolClick(QString::fromUtf8(c.tool));
            // The same view is expected whether or not the right is granted; only the window
            // depends on it.
            EXPECT_EQ(main().ModeAffichage, c.view);
            EXPECT_EQ(main().activeListWindow(), granted ? QString::fromUtf8(c.window) : QString());
        }
    }
}

TEST_F(DisplayModes, OpenersShowTheFrameOnceAndBringItForward)
{
    main().show();
    ASSERT_TRUE(main().AfficheFenetreReservations());
    ASSERT_TRUE(main().AfficheFenetreUsagers());
    EXPECT_TRUE(main().FenUsagersDejaOuvert);
    EXPECT_TRUE(main().FenReservationDejaOuvert);
    EXPECT_EQ(main().activeListWindow(), QStringLiteral("FenUsagers"));
    // Asks for view 9 while the users window is in front: the reservations window already open
    // comes forward, and the count stays at two because no second frame is made.
    main().ActiveBar_ToolClick("btnStatistiques");
    EXPECT_EQ(main().activeListWindow(), QStringLiteral("FenReservation"));
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 2);
}

TEST_F(DisplayModes, FirstDisplayLoadsTheGridLayoutOnlyUnderLayoutGrid)
{
    // Stands in for the users list window and records which of the two grid calls the opener
    // makes.
    struct Fake : shell::ListWindow {
        QWidget* w = new QWidget;   // the frame's child window owns it once shown
        QStringList* events;
        QWidget* face() override { return w; }
        void AfficheGrille() override { *events << "AfficheGrille"; }
        void LoadLayout() override { *events << "LoadLayout"; }
    };
    auto window = std::make_unique<Fake>();
    window->w->setObjectName("FenUsagers");
    window->events = &events;
    Fake* raw = window.get();
    // The lambdas hand out a raw pointer while the unique_ptr keeps ownership, so the fake must
    // outlive every use the main window makes of it.
    main().setListWindow(shell::ListKind::Usagers, {[raw] { return raw; }, [raw] { return raw; }, [] {}});

    // With no options the first display calls neither AfficheGrille nor LoadLayout.
    options = std::nullopt;                      // empty Options table
    ASSERT_TRUE(main().AfficheFenetreUsagers());
    EXPECT_TRUE(events.isEmpty());
    ASSERT_TRUE(main().AfficheFenetreUsagers());   // already shown: refreshed
    EXPECT_EQ(events, QStringList{"AfficheGrille"});

    // Clearing the flag by hand sends the next call down the first-display path again, without
    // really closing the window.
    main().FenUsagersDejaOuvert = false;           // closed in between
    // The second value, true, is what makes this first display load the layout; AfficheGrille is
    // still not called.
    options = shell::MainWindowOptions{std::nullopt, true};
    events.clear();
    ASSERT_TRUE(main().AfficheFenetreUsagers());
    EXPECT_EQ(events, QStringList{"LoadLayout"});
    services::Forms::unloadAll();                  // the window goes before the fake
}

TEST_F(DisplayModes, ClosingTheLastListWindowResetsTheTools)
{
    main().show();
    ASSERT_TRUE(main().AfficheFenetreUsagers());
    main().SetModeAffichage(1);
    // Turned on beforehand so that the reset has something to undo.
    tool("btnCreer").setEnabled(true);
    main().mdiArea()->activeSubWindow()->close();
    // No event loop runs in the test, so the deletion that closing the window posts has to be
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(main().FenUsagersDejaOuvert);
    EXPECT_EQ(main().ModeAffichage, 0);
    // enabledAsked gives the state last requested, whether or not the tool is available.
    EXPECT_FALSE(tool("btnCreer").enabledAsked());
    // Opening it again takes the first-display path.
    ASSERT_TRUE(main().AfficheFenetreUsagers());
    EXPECT_TRUE(main().FenUsagersDejaOuvert);
}

TEST_F(DisplayModes, ResetBarreBoutonsStateWithoutAList)
{
    const std::pair<const char*, bool> expected[] = {
        {"btnCreer", false}, {"btnModifier", false}, {"btnRetirer", false}, {"btnConsulter", false},
        {"btnImprimer", true}, {"btnOuvrirDB", true}, {"btnDorvik3", true}, {"btnQuitter", true},
        {"btnColler", true}, {"btnCouper", true}, {"btnCopier", true}, {"btnRechercher", false},
        {"btnTrier", false}, {"btnFiltrer", false}, {"btnAnnulerFiltre", false}, {"btnRefresh", true},
        {"btnSwap", false}, {"btnMAJStatistiques", false}, {"btnEpurationStats", true},
        {"btnEpurationUsagers", true}, {"btnEpurationAdressesUsagers", true}, {"btnEpurationArrets", true},
        {"btnStatsComplementaires", false}, {"btnContenuAide", true}, {"btnRechercheAide", true},
        {"btnApropos", true}, {"btnRépartition", false}, {"btnHeureRepartition", false},
    };
    // Each tool first gets the opposite of its expected state, so an entry that ResetBarreBoutons
    // leaves untouched fails.
    for (const auto& [name, on] : expected) tool(QString::fromUtf8(name)).setEnabled(!on);
    // The same tool gets a sub-band in two places, and the reset must clear both.
    bars().setSubBand("barPrincipale", "btnModifier", "mnuModifier");
    bars().setSubBand("mnuFichiers", "btnModifier", "mnuModifier");
    // A view must be active for the return to 0 and the unchecking of btnDéménagements to show.
    main().SetModeAffichage(3);
    main().ResetBarreBoutons();
    for (const auto& [name, on] : expected) EXPECT_EQ(tool(QString::fromUtf8(name)).enabledAsked(), on) << name;
    EXPECT_EQ(bars().subBand("barPrincipale", "btnModifier"), QString());
    EXPECT_EQ(bars().subBand("mnuFichiers", "btnModifier"), QString());
    EXPECT_EQ(main().ModeAffichage, 0);
    EXPECT_FALSE(tool("btnDéménagements").isChecked());
    // Tools not in the table keep their state; unavailable tools stay disabled.
    EXPECT_FALSE(tool("btnRefresh").isEnabled());
    // The reset asked for btnRefresh to be enabled, but it had no member to run; registering one
    // makes that earlier request take effect.
    fake(m::RafraichirTout);
    EXPECT_TRUE(tool("btnRefresh").isEnabled());
}

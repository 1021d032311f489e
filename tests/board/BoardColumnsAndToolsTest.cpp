/*
 * Checks what the board changes when it goes from one view to another: the columns shown, the
 * fields behind two of them, and the state of the list tools. Views are numbered 4 to 9, and the
 * tables of cases hold one row for each in that order, so view - 4 finds its row or its tool. Most
 * column tests set ModeAffichageReservations and then call AjusteColonnesGrille themselves, while
 * the tool tests click the view's tool as a clerk would. Some results depend on the view left
 * behind, so the order in which views are visited is part of the test.
 */
#include "BoardFixture.h"

#include "platform/grid/GridSplit.h"

namespace boardtest {
namespace {

using BoardColumns = BoardTest;
using BoardTools = BoardTest;

// The captions a view shows among the view-specific columns (design indexes of BoardTables).
struct ColumnsCase {
    int view;
    QStringList shown;
    const char* dateField;      // the field of "Date"
    const char* reservation;    // the field of "No Reserv."
};

// The full list is checked in each view: a caption missing from a case's `shown` must be hidden
// there. A new view-specific column is only watched once its caption is added here.
const QStringList kSpecific{"État", "Type", "Date Modi", "Date début", "Date fin", "Date", "Jour", "Intervalle",
                            "Type Transport", "Code Imposs.", "Hors Terr. Départ?", "Hors Terr. Arrivée?",
                            "Hr. Débarq.", "Muni. Usager", "Voyage Blanc", "#Usager", "No Transport", "No Retrait",
                            "No Modi"};

TEST_F(BoardColumns, EachViewShowsItsOwnColumns)
{
    const ColumnsCase cases[] = {
        {4, {"État", "Jour", "Intervalle", "Type Transport"}, "DateDebut", "NoReservationReg"},
        {5, {"État", "Date Modi", "Jour", "Intervalle", "Type Transport", "No Modi"}, "DateDebut", "NoReservationReg"},
        {6, {"État", "Date début", "Date fin", "Jour", "Type Transport", "No Retrait"}, "DateDebut", "NoReservationReg"},
        {7, {"Date", "Jour", "Type Transport", "Code Imposs."}, "DateTransport", "NoReservationOcc"},
        {8, {"Type", "Date", "Jour", "Type Transport", "Code Imposs."}, "DateTransport", "NoReservationReg"},
        {9, {"Type", "Date", "Code Imposs.", "Hors Terr. Départ?", "Hors Terr. Arrivée?", "Hr. Débarq.", "Muni. Usager",
             "Voyage Blanc", "#Usager", "No Transport"}, "DateTransport", "NoReservationReg"},
    };
    FenReservation& b = board();
    // From view 6 the hidden "Date" stays on DateDebut in view 4.
    for (int order : {6, 4, 5, 7, 8, 9}) {
        // The index holds only while the cases stay sorted by view without a gap: view 6 is
        // cases[2].
        const ColumnsCase& c = cases[order - 4];
        SCOPED_TRACE(c.view);
        b.ModeAffichageReservations = c.view;
        b.AjusteColonnesGrille();
        for (const QString& caption : kSpecific)
            EXPECT_EQ(b.GrilleVisuaRep->column(caption)->isVisible(), c.shown.contains(caption)) << caption.toStdString();
        EXPECT_EQ(b.GrilleVisuaRep->column(QStringLiteral("Date"))->dataField(), c.dateField);
        EXPECT_EQ(b.GrilleVisuaRep->column(QStringLiteral("No Reserv."))->dataField(), c.reservation);
    }
    // View 4 hides "Date" without giving it a field of its own. Reached from view 6 in the loop it
    // kept DateDebut; reached from view 9 here it keeps DateTransport.
    b.ModeAffichageReservations = 4;
    b.AjusteColonnesGrille();
    EXPECT_EQ(b.GrilleVisuaRep->column(QStringLiteral("Date"))->dataField(), "DateTransport") << "from view 9";
}

TEST_F(BoardColumns, WithTwoPanesOnlyTheRightOneFollowsTheView)
{
    FenReservation& b = board();
    grid::GridSplit& right = b.GrilleVisuaRep->addSplit();
    // Visibility in a pane is asked by column index, so the captions are turned into indexes
    // first.
    const int jour = b.GrilleVisuaRep->column(QStringLiteral("Jour"))->index();
    const int noTransport = b.GrilleVisuaRep->column(QStringLiteral("No Transport"))->index();
    b.ModeAffichageReservations = 9;
    b.AjusteColonnesGrille();
    // View 9 shows "No Transport" and not "Jour". The left pane keeps the opposite, as view 4 had
    // set it when the board opened.
    EXPECT_FALSE(right.isColumnVisible(jour));
    EXPECT_TRUE(right.isColumnVisible(noTransport));
    EXPECT_TRUE(b.GrilleVisuaRep->split(0).isColumnVisible(jour));
    EXPECT_FALSE(b.GrilleVisuaRep->split(0).isColumnVisible(noTransport));
}

TEST_F(BoardColumns, ViewFourGivesTheStateColumnItsCaptionBack)
{
    FenReservation& b = board();
    // The column is found by its field, since its caption is the very thing being changed. The
    // board then goes to view 7 and back, because the caption is put right on coming into view 4.
    b.GrilleVisuaRep->columnByField(QStringLiteral("Indicateur"))->setCaption(QStringLiteral("Etat perso"));
    board("btnOccasionnels");
    board("btnReguliers");
    EXPECT_EQ(b.GrilleVisuaRep->columnByField(QStringLiteral("Indicateur"))->caption(), "État");
}

struct ToolsCase {
    int view;
    QStringList enabled;
};

TEST_F(BoardTools, EachViewSetsTheListTools)
{
    const QStringList tools{"btnFiltrer", "btnAnnulerFiltre", "btnCreer", "btnModifier", "btnConsulter",
                            "btnStatsComplementaires"};
    // btnAnnulerFiltre stands in the row of view 4 alone because the test sets a filter on that
    // view and on no other.
    const ToolsCase cases[] = {
        {4, {"btnFiltrer", "btnAnnulerFiltre", "btnCreer", "btnModifier", "btnConsulter"}},
        {5, {"btnFiltrer", "btnModifier"}},
        {6, {"btnFiltrer", "btnModifier"}},
        {7, {"btnFiltrer", "btnCreer", "btnModifier", "btnConsulter"}},
        {8, {"btnFiltrer", "btnCreer", "btnModifier", "btnConsulter"}},
        {9, {"btnFiltrer", "btnCreer", "btnModifier", "btnStatsComplementaires"}},
    };
    const char* const viewTools[] = {"btnReguliers", "btnModiReg", "btnRetraitsReg", "btnOccasionnels",
                                     "btnRepartition", "btnStatistiques"};
    listState().strFiltreReservationReg = QStringLiteral("Route = '01'");   // a filter on view 4 only
    FenReservation& b = board();
    listState().strFiltreReservationReg = QStringLiteral("Route = '01'");   // the load empties the filters
    for (const ToolsCase& c : cases) {
        SCOPED_TRACE(c.view);
        board(viewTools[c.view - 4]);
        // Stops the test if the click did not change the view, as the tools would then be compared
        // with another view's row.
        ASSERT_EQ(b.ModeAffichageReservations, c.view);
        // Asked states: a tool whose window is not built stays disabled whatever the board asks.
        for (const QString& t : tools)
            EXPECT_EQ(bars().tool(t)->enabledAsked(), c.enabled.contains(t)) << t.toStdString();
        EXPECT_EQ(tool("btnAutoRep").enabledAsked(), c.view != 6);
    }
}

// The create tool's drop-down outlives the view that set it: view 5 disables the tool but leaves
// the drop-down attached, and only view 4 takes it off, in the three bands alike.
TEST_F(BoardTools, TheCreateDropDownOfViewEightStaysThroughFiveAndGoesInFour)
{
    FenReservation& b = board("btnRepartition");
    (void)b;
    for (const char* band : {"mnuFichiers", "barPrincipale", "popReservations"})
        EXPECT_EQ(bars().subBand(QString::fromUtf8(band), "btnCreer"), "mnuCreerReservation") << band;
    board("btnModiReg");
    EXPECT_EQ(bars().subBand("barPrincipale", "btnCreer"), "mnuCreerReservation");
    EXPECT_FALSE(tool("btnCreer").enabledAsked());
    board("btnReguliers");
    for (const char* band : {"mnuFichiers", "barPrincipale", "popReservations"})
        EXPECT_EQ(bars().subBand(QString::fromUtf8(band), "btnCreer"), "") << band;
}

TEST_F(BoardTools, CommandsOfLaterWindowsStayDisabled)
{
    board("btnRepartition");
    // View 8 asks for btnCreer, btnConsulter and btnAutoRep to be enabled, as the test of the list
    // tools shows, yet isEnabled stays false: the asked state and the real one are two things.
    for (const char* t : {"btnCreer", "btnConsulter", "btnAutoRep", "btnRépartition"})
        EXPECT_FALSE(tool(t).isEnabled()) << t;
    EXPECT_TRUE(tool("btnStatistiques").isEnabled());
}

} // namespace
} // namespace boardtest

/*
 * Checks how the board's filters and sort keys, held in one list state, become criterion and sort
 * texts. Some tests compare the text itself; those on BoardFilters run it against six reservations
 * and compare the row numbers kept, which shows whether the brackets really hold. The state's
 * fields stay set between steps of a test, so each step changes or clears only what differs from
 * the one before. The last test checks that the numbered views give access to those same fields.
 */
#include "support/TestDatabase.h"

#include "data/Catalogue.h"
#include "platform/db/Criterion.h"
#include "platform/db/Recordset.h"
#include "services/FilterBuilders.h"
#include "services/ListState.h"

using namespace services;

namespace {

// Each test fills a list state of its own, from its start values.
class ListStateTest : public testsupport::Test {
protected:
    services::ListState state;
};

// Rows 1, 2, 5 and 6 belong to user 000123, rows 3 and 4 to 000999. Row 4 has no route, and the
// comment of row 6 is l'a) Or b, its apostrophe doubled for SQL.
class BoardFilters : public ListStateTest {
protected:
    void SetUp() override
    {
        ListStateTest::SetUp();
        db.exec(R"(INSERT INTO "ReservationsUsagersRéguliers" ("NoReservationReg", "Matricule", "Commentaire", "Route", "Course")
                   VALUES (1, '000123', 'A', '05', '01'), (2, '000123', 'B', '06', '01'), (3, '000999', 'A', '05', '01'),
                          (4, '000999', 'B', NULL, NULL), (5, '000123', 'C', '05', '02'), (6, '000123', 'l''a) Or b', '05', '01'))");
    }
    // The rows of the fixture that a filter keeps, evaluated by the criterion layer.
    QList<qint64> rows(const QString& filter)
    {
        // The fixed order lets the tests compare the result with a plain list of numbers.
        auto rs = db.connection().query(R"(SELECT * FROM "ReservationsUsagersRéguliers" ORDER BY "NoReservationReg")");
        rs->setFilter(filter);
        QList<qint64> out;
        for (const auto& r : rs->getRows({"NoReservationReg"})) out << r[0].toLong();
        return out;
    }
    testsupport::TestDatabase db;
};

// With no user or route added, this keeps rows 1 to 4.
const QString kTwoTerms = "( Commentaire = 'A' ) Or ( Commentaire = 'B' )";

} // namespace

// And binds tighter than Or, so the user and the route are added inside each bracketed term when
// the view filter is a chain of Or terms. Any other view filter is bracketed whole and joined to
// them with And. With no view filter the base stands alone, and with nothing set the result is
// empty.
TEST_F(ListStateTest, ReservationViewFilterTakesTheBoardsFilters)
{
    // The route counts only when inclureRoute is true; with false, "Route = '05'" leaves no trace
    // in the result.
    struct Case { const char* user; const char* route; bool inclureRoute; QString view; QString result; };
    const QList<Case> cases = {
        {"Matricule = '000123'", "", true, kTwoTerms,
         "( Commentaire = 'A'  And Matricule = '000123' ) Or ( Commentaire = 'B'  And Matricule = '000123' )"},
        {"Matricule = '000123'", "Route = '05'", true, kTwoTerms,
         "( Commentaire = 'A'  And (Route = '05') And (Matricule = '000123') ) Or "
         "( Commentaire = 'B'  And (Route = '05') And (Matricule = '000123') )"},
        {"Matricule = '000123'", "", true, "( Commentaire = 'A' ) And ( Route = '05' )",
         "(Matricule = '000123') And (( Commentaire = 'A' ) And ( Route = '05' ))"},
        {"", "", true, kTwoTerms, "(" + kTwoTerms + ")"},
        {"", "Route = '05'", false, "( Commentaire = 'A' )", "(( Commentaire = 'A' ))"},
        {"", "", false, "", ""},
        {"Matricule = '000123'", "Route = '05'", false, "", "Matricule = '000123'"},
        {"", "Route = '05'", true, "", "Route = '05'"},
        {"", "Route = Null", true, "( Commentaire = 'B' )", "(Route = Null) And (( Commentaire = 'B' ))"},
        // a term that is itself an Or (the filter dialog's "<>" clause) takes the base as a whole
        {"Matricule = '000123'", "", true, "( Commentaire <> 'A' Or Commentaire Is Null ) Or ( Commentaire = 'A' )",
         "(( Commentaire <> 'A' Or Commentaire Is Null ) And Matricule = '000123' ) Or ( Commentaire = 'A'  And Matricule = '000123' )"},
        // ") Or" inside a typed value does not separate terms
        {"Matricule = '000123'", "", true, "( Commentaire = 'l''a) Or b' )",
         "(Matricule = '000123') And (( Commentaire = 'l''a) Or b' ))"},
        // nor inside a [name]; a name may hold "#" without opening a #date#
        {"Matricule = '000123'", "", true, "( [a) Or b] = 1 ) Or ( B = 2 )",
         "( [a) Or b] = 1  And Matricule = '000123' ) Or ( B = 2  And Matricule = '000123' )"},
        {"Matricule = '000123'", "", true, "( A# = 1 ) Or ( B = 2 ) Or ( C# = 3 )",
         "( A# = 1  And Matricule = '000123' ) Or ( B = 2  And Matricule = '000123' ) Or "
         "( C# = 3  And Matricule = '000123' )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result.toStdString());
        state.FiltreUsagerCourant = c.user;
        state.FiltreRoutesAide = c.route;
        state.strFiltreReservationReg = c.view;
        EXPECT_EQ(FiltreReservationsReg(state, c.inclureRoute), c.result);
    }
}

TEST_F(BoardFilters, OrTermsStayInsideTheUserAndTheRoute)
{
    state.FiltreUsagerCourant = userFilter("000123");
    state.strFiltreReservationReg = kTwoTerms;
    // The user leaves rows 1, 2, 5 and 6, and of these only 1 and 2 have comment A or B.
    EXPECT_EQ(rows(FiltreReservationsReg(state, true)), QList<qint64>({1, 2}));

    state.FiltreRoutesAide = routeFilter("05");
    // Row 2 is on route 06 and drops out. Row 3 is an A on route 05 but belongs to the other user,
    // so a route or user tied to one term only would show here.
    EXPECT_EQ(rows(FiltreReservationsReg(state, true)), QList<qint64>({1}));
    EXPECT_EQ(rows(FiltreReservationsReg(state, false)), QList<qint64>({1, 2})) << "the assistant's copy ignores the route";

    state.FiltreRoutesAide = runFilter("05", "02");
    state.strFiltreReservationReg = "( Commentaire = 'A' ) Or ( Commentaire = 'C' )";
    EXPECT_EQ(rows(FiltreReservationsReg(state, true)), QList<qint64>({5}));

    state.FiltreUsagerCourant = userFilter("000999");
    state.FiltreRoutesAide = undispatchedFilter();
    state.strFiltreReservationReg = kTwoTerms;
    // Rows 3 and 4 are this user's, and only row 4 has neither route nor run.
    EXPECT_EQ(rows(FiltreReservationsReg(state, true)), QList<qint64>({4}));

    // The filter dialog's "<>" clauses are Or conditions of their own, first or last.
    state.FiltreUsagerCourant = userFilter("000123");
    state.FiltreRoutesAide.clear();
    state.strFiltreReservationReg = "( Commentaire <> 'A' Or Commentaire Is Null ) Or ( Commentaire = 'A' )";
    // The first term gives rows 2, 5 and 6, the second row 1. If the user were added after the
    // inner Or without brackets, row 4 of the other user would slip in through its comment B.
    EXPECT_EQ(rows(FiltreReservationsReg(state, true)), QList<qint64>({1, 2, 5, 6}));
    state.strFiltreReservationReg = "( Commentaire = 'C' ) Or ( Route <> '05' Or Route Is Null )";
    // Row 5 comes from comment C and row 2 from route 06; row 4 also meets the second term, by its
    // empty route, but is not this user's.
    EXPECT_EQ(rows(FiltreReservationsReg(state, true)), QList<qint64>({2, 5}));
}

TEST_F(BoardFilters, TypedApostrophesCannotChangeTheCriterion)
{
    // A user number typed to break out of its quotes stays one comparison.
    state.FiltreUsagerCourant = userFilter("000123' Or 'x' = 'x");
    // Had the typed quote ended the value, the root would be an Or instead of a single comparison.
    EXPECT_EQ(db::Criterion::parse(state.FiltreUsagerCourant).root()->kind, db::Criterion::Kind::Compare);
    state.strFiltreReservationReg = kTwoTerms;
    EXPECT_TRUE(rows(FiltreReservationsReg(state, true)).isEmpty());

    state.FiltreUsagerCourant = userFilter("000123");
    state.FiltreRoutesAide = runFilter("05') Or (Route = '06", "01");
    // Read as criterion text, the typed value would name routes 05 and 06 and let rows 1 and 2
    // through; as one value it equals no route.
    EXPECT_TRUE(rows(FiltreReservationsReg(state, true)).isEmpty());

    // A view filter holding a typed ") Or" keeps its value and its user.
    state.FiltreRoutesAide.clear();
    state.strFiltreReservationReg = "( Commentaire = " + db::quoteCriterionText("l'a) Or b") + " ) Or ( Commentaire = 'A' )";
    // Row 6 matches by its quoted comment and row 1 by A, while row 3, also an A, stays out
    // because of its user.
    EXPECT_EQ(rows(FiltreReservationsReg(state, true)), QList<qint64>({1, 6}));
}

TEST_F(ListStateTest, SortTextsFromTheKeys)
{
    // An empty first key becomes Matricule, and later empty keys are skipped: "Nom", "", "Prenom"
    // gives "Nom, Prenom".
    struct Case { ClefsTri keys; const char* text; };
    const QList<Case> cases = {
        {{"Nom", "", "Prenom", "", ""}, "Nom, Prenom"},
        {{"", "Nom", "", "", ""}, "Matricule, Nom"},
        {{"", "", "", "", ""}, "Matricule"},
        {{"Route", "Course", "HeureDepart", "Nom", "Prenom"}, "Route, Course, HeureDepart, Nom, Prenom"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConstruitOrdreTri(c.keys), c.text);

    CopieClefsTri({"Nom", "Prenom", "", "", ""}, state.ClefsTriUsagers);
    EXPECT_EQ(OrdreTriUsagers(state), "Nom, Prenom");
    // Erased keys are all empty, so the order falls back to Matricule.
    EffaceClefsTri(state.ClefsTriUsagers);
    EXPECT_EQ(OrdreTriUsagers(state), "Matricule");
}

TEST_F(ListStateTest, NineViewsOnTheirCatalogueCommands)
{
    for (int v = 1; v <= 9; ++v) {
        const ListView view = state.view(v);
        EXPECT_NE(data::Catalogue::builtIn().find(view.command), nullptr) << view.command;
        // Views 1 to 3 have no requery flag, so code that uses the pointer must allow for null.
        EXPECT_EQ(view.requery != nullptr, v >= 4) << v;
    }
    // The view is a temporary, yet its filter refers to the state's own field, so the assignment
    // outlives it.
    state.view(8).filter = "( Route = '05' )";
    EXPECT_EQ(state.strFiltreReservationDate, "( Route = '05' )");
    state.strFiltreReservationDate.clear();
    // Addresses are compared: the view must point to the shared flag itself, since a copy would
    // miss later changes.
    EXPECT_EQ(state.view(9).requery, &RequeryTranspEff);
    EXPECT_THROW(state.view(10), std::out_of_range);
}

#include "support/TestDatabase.h"

#include "data/Catalogue.h"
#include "platform/db/Criterion.h"
#include "platform/db/Recordset.h"
#include "services/FilterBuilders.h"
#include "services/ListState.h"

using namespace services;

namespace {

// Every test starts from the run's start values of the board's filters.
class ListState : public testsupport::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override
    {
        clear();
        testsupport::Test::TearDown();
    }
    static void clear()
    {
        FiltreUsagerCourant.clear();
        FiltreRoutesAide.clear();
        strFiltreReservationReg.clear();
        EffaceClefsTri(ClefsTriUsagers);
    }
};

class BoardFilters : public ListState {
protected:
    void SetUp() override
    {
        ListState::SetUp();
        db.exec(R"(INSERT INTO "ReservationsUsagersRéguliers" ("NoReservationReg", "Matricule", "Commentaire", "Route", "Course")
                   VALUES (1, '000123', 'A', '05', '01'), (2, '000123', 'B', '06', '01'), (3, '000999', 'A', '05', '01'),
                          (4, '000999', 'B', NULL, NULL), (5, '000123', 'C', '05', '02'), (6, '000123', 'l''a) Or b', '05', '01'))");
    }
    // The rows of the fixture that a filter keeps, evaluated by the criterion layer.
    QList<qint64> rows(const QString& filter)
    {
        auto rs = db.connection().query(R"(SELECT * FROM "ReservationsUsagersRéguliers" ORDER BY "NoReservationReg")");
        rs->setFilter(filter);
        QList<qint64> out;
        for (const auto& r : rs->getRows({"NoReservationReg"})) out << r[0].toLong();
        return out;
    }
    testsupport::TestDatabase db;
};

const QString kTwoTerms = "( Commentaire = 'A' ) Or ( Commentaire = 'B' )";

} // namespace

TEST_F(ListState, ReservationViewFilterTakesTheBoardsFilters)
{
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result.toStdString());
        FiltreUsagerCourant = c.user;
        FiltreRoutesAide = c.route;
        strFiltreReservationReg = c.view;
        EXPECT_EQ(FiltreReservationsReg(c.inclureRoute), c.result);
    }
}

TEST_F(BoardFilters, OrTermsStayInsideTheUserAndTheRoute)
{
    FiltreUsagerCourant = filtreUsager("000123");
    strFiltreReservationReg = kTwoTerms;
    EXPECT_EQ(rows(FiltreReservationsReg(true)), QList<qint64>({1, 2}));

    FiltreRoutesAide = filtreRoute("05");
    EXPECT_EQ(rows(FiltreReservationsReg(true)), QList<qint64>({1}));
    EXPECT_EQ(rows(FiltreReservationsReg(false)), QList<qint64>({1, 2})) << "the assistant's copy ignores the route";

    FiltreRoutesAide = filtreCourse("05", "02");
    strFiltreReservationReg = "( Commentaire = 'A' ) Or ( Commentaire = 'C' )";
    EXPECT_EQ(rows(FiltreReservationsReg(true)), QList<qint64>({5}));

    FiltreUsagerCourant = filtreUsager("000999");
    FiltreRoutesAide = filtreNonRepartis();
    strFiltreReservationReg = kTwoTerms;
    EXPECT_EQ(rows(FiltreReservationsReg(true)), QList<qint64>({4}));

    // The filter dialog's "<>" clauses are Or conditions of their own, first or last.
    FiltreUsagerCourant = filtreUsager("000123");
    FiltreRoutesAide.clear();
    strFiltreReservationReg = "( Commentaire <> 'A' Or Commentaire Is Null ) Or ( Commentaire = 'A' )";
    EXPECT_EQ(rows(FiltreReservationsReg(true)), QList<qint64>({1, 2, 5, 6}));
    strFiltreReservationReg = "( Commentaire = 'C' ) Or ( Route <> '05' Or Route Is Null )";
    EXPECT_EQ(rows(FiltreReservationsReg(true)), QList<qint64>({2, 5}));
}

TEST_F(BoardFilters, TypedApostrophesCannotChangeTheCriterion)
{
    // A user number typed to break out of its quotes stays one comparison.
    FiltreUsagerCourant = filtreUsager("000123' Or 'x' = 'x");
    EXPECT_EQ(db::Criterion::parse(FiltreUsagerCourant).root()->kind, db::Criterion::Kind::Compare);
    strFiltreReservationReg = kTwoTerms;
    EXPECT_TRUE(rows(FiltreReservationsReg(true)).isEmpty());

    FiltreUsagerCourant = filtreUsager("000123");
    FiltreRoutesAide = filtreCourse("05') Or (Route = '06", "01");
    EXPECT_TRUE(rows(FiltreReservationsReg(true)).isEmpty());

    // A view filter holding a typed ") Or" keeps its value and its user.
    FiltreRoutesAide.clear();
    strFiltreReservationReg = "( Commentaire = " + db::quoteCriterionText("l'a) Or b") + " ) Or ( Commentaire = 'A' )";
    EXPECT_EQ(rows(FiltreReservationsReg(true)), QList<qint64>({1, 6}));
}

TEST_F(ListState, SortTextsFromTheKeys)
{
    struct Case { ClefsTri keys; const char* text; };
    const QList<Case> cases = {
        {{"Nom", "", "Prenom", "", ""}, "Nom, Prenom"},
        {{"", "Nom", "", "", ""}, "Matricule, Nom"},
        {{"", "", "", "", ""}, "Matricule"},
        {{"Route", "Course", "HeureDepart", "Nom", "Prenom"}, "Route, Course, HeureDepart, Nom, Prenom"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConstruitOrdreTri(c.keys), c.text);

    CopieClefsTri({"Nom", "Prenom", "", "", ""}, ClefsTriUsagers);
    EXPECT_EQ(OrdreTriUsagers(), "Nom, Prenom");
    EffaceClefsTri(ClefsTriUsagers);
    EXPECT_EQ(OrdreTriUsagers(), "Matricule");
}

TEST_F(ListState, NineViewsOnTheirCatalogueCommands)
{
    for (int v = 1; v <= 9; ++v) {
        const ListView view = listView(v);
        EXPECT_NE(data::Catalogue::builtIn().find(view.command), nullptr) << view.command;
        EXPECT_EQ(view.requery != nullptr, v >= 4) << v;
    }
    listView(8).filtre = "( Route = '05' )";
    EXPECT_EQ(strFiltreReservationDate, "( Route = '05' )");
    strFiltreReservationDate.clear();
    EXPECT_EQ(listView(9).requery, &RequeryTranspEff);
    EXPECT_THROW(listView(10), std::out_of_range);
}

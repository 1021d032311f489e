// Sort keys, filters and search of the board (view 4, regular reservations).

#include "BoardFixture.h"

#include "data/VelmoranData.h"

#include "services/CallOuts.h"
#include "services/FilterBuilders.h"

#include <QLineEdit>

namespace boardtest {
namespace {

using services::CallOuts;
namespace m = services::members;

class BoardSort : public BoardTest {
protected:
    // Users 00001 (the world's), 00002 and 00003, each with one regular leg on its own route.
    void SetUp() override
    {
        BoardTest::SetUp();
        addUsers();
        world.addRegular(1, 2, "2002-01-07", {{"Route", "01"}});
        world.addRegular(2, 3, "2002-01-07", {{"Matricule", "00002"}, {"Route", "02"}});
        world.addRegular(3, 4, "2002-01-07", {{"Matricule", "00003"}, {"Route", "03"}});
        CallOuts::set(m::FenAideRepartition::HighlightRoutesCourses, [this](int) { ++highlights; });
    }
    QStringList matricules(FenReservation& b)
    {
        QStringList out;
        db::Recordset& rs = *b.GrilleVisuaRep->recordset();
        for (const QList<db::Value>& row : rs.getRows({QStringLiteral("Matricule")})) out << row[0].toText();
        return out;
    }
    int highlights = 0;
};

const char* const kTail4 = "JourneeDeLaSemaine, Route, Course,HeureRepartition, HeureDepart";

TEST_F(BoardSort, SortTextFromTheVisibleKeysThenTheViewsTail)
{
    FenReservation& b = board();
    grid::DataGrid& g = *b.GrilleVisuaRep;
    EXPECT_EQ(b.GetTriReserv(),
              QStringLiteral("[JourneeDeLaSemaine], [Route], [Course], [Embarque], [Debarque], ") + kTail4);
    // A hidden key column stays a key but leaves the sort text.
    g.column(QStringLiteral("Route"))->setVisible(false);
    EXPECT_EQ(g.groupColumns().count(), 5);
    EXPECT_EQ(b.GetTriReserv(), QStringLiteral("[JourneeDeLaSemaine], [Course], [Embarque], [Debarque], ") + kTail4);
    // A sixth key column enters the text; only five are stored.
    g.groupColumns().add(QStringLiteral("Matricule"));
    b.AfficheTri(5);
    EXPECT_TRUE(b.GetTriReserv().startsWith("[JourneeDeLaSemaine], [Course], [Embarque], [Debarque], [Matricule], "));
    EXPECT_EQ(listState().ClefsTriReservationReg,
              (services::ClefsTri{"JourneeDeLaSemaine", "Route", "Course", "Embarque", "Debarque"}));
    // No key column: the tail alone.
    b.ClearTri();
    EXPECT_EQ(b.GetTriReserv(), QString::fromUtf8(kTail4));
}

TEST_F(BoardSort, SortModesSetKeysAndStoreThemExceptModeFour)
{
    FenReservation& b = board();
    struct Case {
        const char* tool;
        services::ClefsTri keys;
    } cases[] = {
        {"btnTriMatricule", {"Matricule", "", "", "", ""}},
        {"btnTriNom", {"NomPrenom", "", "", "", ""}},
        {"btnTriJours", {"JourneeDeLaSemaine", "Route", "Course", "Embarque", "Debarque"}},
    };
    for (const Case& c : cases) {
        b.ActiveBar->click(QString::fromUtf8(c.tool));
        EXPECT_EQ(listState().ClefsTriReservationReg, c.keys) << c.tool;
        EXPECT_EQ(b.GrilleVisuaRep->groupColumns().item(0).dataField(), c.keys[0]) << c.tool;
    }
    b.ActiveBar->click(QStringLiteral("btnTriMatricule"));
    EXPECT_EQ(matricules(b), QStringList({"00001", "00002", "00003"}));
    // Mode 4 rebuilds from the stored keys; leaving and coming back to the view keeps them.
    listState().ClefsTriReservationReg = {"Route", "", "", "", ""};
    b.SelectModeTri(4);
    EXPECT_EQ(b.GrilleVisuaRep->groupColumns().count(), 1);
    board("btnOccasionnels");
    board("btnReguliers");
    EXPECT_EQ(b.GrilleVisuaRep->groupColumns().item(0).dataField(), "Route");
}

// Each sort key that a view's catalogue offers sorts the view by the stored keys, also a key
// the grid has no column of its own for (an error prompt would fail the test).
TEST_F(BoardSort, EverySortKeyOfEachViewsCatalogueSortsItWithoutError)
{
    const struct { const char* tool; int view; const char* catalogue; } views[] = {
        {"btnReguliers", 4, "QueryChampFiltreReservationReg"}, {"btnModiReg", 5, "QueryChampFiltreModiReg"},
        {"btnRetraitsReg", 6, "QueryChampFiltreRetraitReg"}, {"btnOccasionnels", 7, "QueryChampFiltreReservationOcc"},
        {"btnRepartition", 8, "QueryChampFiltreReservationDate"}, {"btnStatistiques", 9, "QueryChampFiltreStatistiques"},
    };
    for (const auto& v : views) {
        FenReservation& b = board(v.tool);
        ASSERT_EQ(b.ModeAffichageReservations, v.view);
        db::Recordset& catalogue = data::VelmoranData::instance().openQuery(QString::fromLatin1(v.catalogue));
        catalogue.requery();
        const auto keys = catalogue.getRows({QStringLiteral("CodeChampTri"), QStringLiteral("NomChampFiltre")});
        ASSERT_FALSE(keys.isEmpty());
        for (const QList<db::Value>& key : keys) {
            SCOPED_TRACE(QStringLiteral("view %1, key %2").arg(v.view).arg(key[0].toText()).toStdString());
            listState().view(v.view).sortKeys = {key[0].toText(), {}, {}, {}, {}};
            b.SelectModeTri(4);
            // The key area shows the key: its column's caption, or the catalogue's name for a code
            // the grid shows by its name; nothing for a key that cannot sort these rows.
            {
                const QString field = key[0].toText().remove(u'[').remove(u']');
                grid::GridColumn* column = b.GrilleVisuaRep->columnByField(field);
                const QList<grid::KeyBox> boxes = b.GrilleVisuaRep->groupColumns().boxes();
                const bool sorts = column || b.GrilleVisuaRep->recordset()->fieldIndex(field) >= 0;
                ASSERT_EQ(boxes.size(), sorts ? 1 : 0);
                if (sorts && !column) { EXPECT_EQ(boxes[0].caption, key[1].toText()); }
            }
            // In the sort text unless its column is hidden (a hidden key column leaves the text)
            // or the view's rows lack it (the weekday, an expression, in a list of one day).
            const QString field = key[0].toText().remove(u'[').remove(u']');
            grid::GridColumn* column = b.GrilleVisuaRep->columnByField(field);
            db::Recordset& rows = *b.GrilleVisuaRep->recordset();
            if ((!column || column->isVisible()) && rows.fieldIndex(field) >= 0) {
                EXPECT_TRUE(rows.sort().contains(key[0].toText())) << rows.sort().toStdString();
            }
        }
    }
}

TEST_F(BoardSort, AGroupingChangeOfAColumnWithoutCaptionIsCancelled)
{
    FenReservation& b = board();
    grid::GridColumn& c = *b.GrilleVisuaRep->column(QStringLiteral("Matricule"));
    int cancel = 0;
    b.GrilleVisuaRep->groupColumns().add(c);
    b.GrilleVisuaRep_GroupingChange(5, c.index(), cancel);
    EXPECT_EQ(cancel, 0);
    c.setCaption({});
    b.GrilleVisuaRep_GroupingChange(5, c.index(), cancel);
    EXPECT_EQ(cancel, 1);
}

TEST_F(BoardSort, EveryOrTermOfTheFilterCarriesTheFollowedUser)
{
    FenReservation& b = board();
    listState().strFiltreReservationReg = "( Route = '01' ) Or ( Route = '02' ) Or ( Route = '03' )";
    b.FiltrerReservation();
    EXPECT_EQ(rows(b), 3);
    b.SetMode1Usager(true);
    QString x = QStringLiteral("00002");
    b.AjusteMatricule(x, QStringLiteral("="));
    b.TrierReserv();
    EXPECT_EQ(matricules(b), QStringList({"00002"}));
    EXPECT_EQ(b.GrilleVisuaRep->recordset()->filter().value(), services::FiltreReservationsReg(listState(), true));
    // Typed text cannot widen the one-user filter.
    b.CMatricule->setText(QStringLiteral("0' Or Matricule <> '"));
    EXPECT_EQ(listState().FiltreUsagerCourant, QStringLiteral("Matricule = '0'' Or Matricule <> '''"));
    b.TrierReserv();
    EXPECT_EQ(rows(b), 0);
}

TEST_F(BoardSort, AViewWithoutFilterSetsItsEmptyFilterEveryTime)
{
    FenReservation& b = board();
    const int before = highlights;
    b.TrierReserv();
    b.TrierReserv();
    EXPECT_EQ(highlights, before + 2) << "no filter at all never equals the empty text";
    listState().strFiltreReservationReg = "Route = '01'";
    b.TrierReserv();
    const int filtered = highlights;
    b.TrierReserv();
    EXPECT_EQ(highlights, filtered) << "an unchanged filter is not set again";
    EXPECT_EQ(rows(b), 1);
    // Cancelling clears the view's filter only.
    listState().strFiltreReservationDate = "Route = '02'";
    b.AnnulerFiltreReservation();
    EXPECT_TRUE(listState().strFiltreReservationReg.isEmpty());
    EXPECT_EQ(listState().strFiltreReservationDate, "Route = '02'");
    EXPECT_EQ(rows(b), 3);
}

TEST_F(BoardSort, SearchFromTheFirstOrCurrentRowAndNext)
{
    FenReservation& b = board();
    b.ActiveBar->click(QStringLiteral("btnTriMatricule"));
    db::Recordset& rs = *b.GrilleVisuaRep->recordset();
    auto current = [&] { return rs.value(QStringLiteral("Matricule")).toText(); };

    b.RechercherReservation();   // no criterion: nothing
    EXPECT_EQ(current(), "00001");

    listState().CritereRecherche = "( Route <> '03' )";
    rs.moveLast();
    listState().DepartRecherche = 0;
    b.RechercherReservation();
    EXPECT_EQ(current(), "00001");
    EXPECT_EQ(b.panelControl("CInfoReservMatricule")->property("text").toString(), "00001");
    listState().DepartRecherche = 1;
    b.RechercherReservation();   // the current row itself matches
    EXPECT_EQ(current(), "00001");
    b.RechercherSuivant();
    EXPECT_EQ(current(), "00002");
    prompts().answer(ui::Answer::Ok, "Aucun champ trouvé.");
    b.RechercherSuivant();       // no later match: the message, then the first row
    EXPECT_EQ(current(), "00001");
}

TEST_F(BoardSort, TwoOperatorsKeepTwoLayouts)
{
    FenReservation& b = board();
    grid::GridColumn& route = *b.GrilleVisuaRep->column(QStringLiteral("Route"));
    auto as = [](const char* code) {
        services::CurrentOperator op = services::currentOperator();
        op.CodeOp = QString::fromUtf8(code);
        services::setCurrentOperator(op);
    };
    as("OP1");
    route.setWidth(3000);
    b.SaveLayout();
    as("OP2");
    route.setWidth(1500);
    b.SaveLayout();
    as("OP1");
    b.LoadLayout();
    EXPECT_EQ(route.width(), 3000);
    as("OP2");
    b.LoadLayout();
    EXPECT_EQ(route.width(), 1500);
    as("OP3");   // no layout of its own: the grid stays as it is
    b.LoadLayout();
    EXPECT_EQ(route.width(), 1500);
    b.ResetLayout();   // nothing saved under ResDefault
    EXPECT_EQ(route.width(), 1500);
}

TEST_F(BoardSort, PrintAndUpdateEntryPointsFollowTheirWindows)
{
    board();
    EXPECT_FALSE(CallOuts::has(m::FenReservation::ImprimerReservation));
    EXPECT_FALSE(CallOuts::has(m::FenReservation::MAJStats));
    int printed = 0;
    CallOuts::set(services::Member{"FenImprimer", "Show"}, [&](int) { ++printed; });
    ASSERT_TRUE(CallOuts::has(m::FenReservation::ImprimerReservation));
    CallOuts::call(m::FenReservation::ImprimerReservation);
    EXPECT_EQ(printed, 1);
    EXPECT_FALSE(CallOuts::has(m::FenReservation::MAJStats));
    CallOuts::set(services::Member{"FenImprimer", "Show"}, {});
    EXPECT_FALSE(CallOuts::has(m::FenReservation::ImprimerReservation));
}

} // namespace
} // namespace boardtest

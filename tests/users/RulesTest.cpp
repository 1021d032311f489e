// The rules of the users list that come down to figures: ages, the detail
// band's sizes, merged columns, and what closing the list does to the main window.
#include "UsersFixture.h"

#include "platform/db/Clock.h"
#include "users/UsagersViews.h"

#include <QMdiSubWindow>

namespace userstest {
namespace {

// Luc, born on 1950-03-01, is read through three views on dates around his birthday. On 2010-02-28
// the years differ by 60 but the birthday is a day away, so the age is 59; it is 60 the next day
// and still 60 on 2011-02-28.
TEST_F(UsersList, AgesAreWholeCalendarYearsInEveryView)
{
    addUser("00001", "Roy", "Luc", "A", {{"DateNaissance", "1950-03-01"}, {"NAM", "ROYL50030112"}});
    addUser("00002", "Roy", "Paul", "A");
    // These rows give the two other views a line for Luc, which the loop reads at row 0.
    db.insert("ModificationsAdmissions", {{"Matricule", "00001"}});
    db.insert("Demenagements", {{"Matricule", "00001"}});
    struct Case { QDate today; int age; };
    for (const Case& c : {Case{QDate(2010, 2, 28), 59}, Case{QDate(2010, 3, 1), 60}, Case{QDate(2011, 2, 28), 60}}) {
        db::Clock::set(QDateTime(c.today, QTime(12, 0)));
        for (const char* view : {"QueryUsagersPlus", "QueryModiAdmission", "QueryDemenagements"}) {
            const auto rows = db.query(view);
            EXPECT_EQ(rows.at(0, "Age"), c.age) << view << " on " << c.today.toString().toStdString();
        }
    }
    EXPECT_TRUE(db.query("QueryUsagersPlus").at(1, "Age").isNull()) << "no birth date, no age";
}

TEST(DetailBand, SizesFollowTheBandUpToTheirLimits)
{
    struct Case { int W, H; users::TaillesInfos sizes; };
    // At 9300 x 1880 the sizes are already the fixed ones. One unit less each way they come from
    // the band: tool 9299 - 100 = 9199 by 1879 - 60 = 1819, tabs 9299 - 150 = 9149, and a frame
    // 150 narrower and 450 lower than the tabs.
    for (const Case& c : {Case{10000, 2000, {9180, 1800, 9180, 1800, 9030, 1350}},
                          Case{9300, 1880, {9180, 1800, 9180, 1800, 9030, 1350}},
                          Case{9299, 1879, {9199, 1819, 9149, 1819, 8999, 1369}}}) {
        const users::TaillesInfos t = users::taillesBandeInfos(c.W, c.H);
        EXPECT_EQ((std::array{t.toolWidth, t.toolHeight, t.tabsWidth, t.tabsHeight, t.frameWidth, t.frameHeight}),
                  (std::array{c.sizes.toolWidth, c.sizes.toolHeight, c.sizes.tabsWidth, c.sizes.tabsHeight,
                              c.sizes.frameWidth, c.sizes.frameHeight}))
            << c.W << " x " << c.H;
    }
}

TEST_F(UsersList, MergeActsOnTheSelectedColumnRangeOnly)
{
    open(1);
    list().MergeCols();
    for (int i = 0; i < grid().columnCount(); ++i) ASSERT_FALSE(grid().column(i).merge()) << "no range, nothing";
    // Columns 1 and 2 are Nom and Prénom; Municipalité stays outside the range and must keep its
    // state.
    grid().setSelColumns(1, 2);
    list().MergeCols();
    EXPECT_TRUE(grid().column("Nom")->merge());
    EXPECT_TRUE(grid().column("Prénom")->merge());
    EXPECT_FALSE(grid().column("Municipalité")->merge());
    list().UnmergeCols();
    EXPECT_FALSE(grid().column("Nom")->merge());
    // The range is still selected here, so a merged DateMAJ shows that this call does not depend
    // on it.
    list().MergeAllCols();
    EXPECT_TRUE(grid().column("DateMAJ")->merge());
}

TEST_F(UsersList, ASearchFromTheBarSortsFirstWhenAsked)
{
    addUser("00001", "Roy", "Luc");
    addUser("00002", "Gagnon", "Marc");
    open(1);
    auto& s = services::listState();
    s.ClefsTriUsagers = {"Nom", "", "", "", ""};
    s.TrierRecherche = true;
    s.CritereRecherche = "( Prenom = 'Marc' )";
    // What the search bar runs on the list when sorting first is asked.
    services::CallOuts::call(m::FenUsagers::SelectModeTri, 4);
    services::CallOuts::call(m::FenUsagers::RechercherUsager);
    // The position tells whether the sort ran before the search: by Nom, Gagnon comes before Roy
    // and Marc is on row 1, while by matricule he would be on row 2.
    EXPECT_EQ(rs().sort(), "Nom");
    EXPECT_EQ(rs().absolutePosition(), 1);
    EXPECT_EQ(rs().value("Matricule").toText(), "00002");
}

TEST_F(UsersList, ClosingTheListPutsTheMainWindowBackWithoutIt)
{
    open(1);
    ASSERT_TRUE(main().FenUsagersDejaOuvert);
    ASSERT_EQ(main().activeListWindow(), "FenUsagers");
    auto* sub = qobject_cast<QMdiSubWindow*>(list().parentWidget());
    ASSERT_TRUE(sub);
    sub->close();
    QApplication::processEvents();
    // processEvents does not deliver deferred deletes, so they are sent explicitly; otherwise the
    // closed window could still exist when isLoaded is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(services::Forms::isLoaded<users::FenUsagers>());
    EXPECT_FALSE(main().FenUsagersDejaOuvert);
    EXPECT_EQ(main().ModeAffichage, 0) << "the tools reset, the board not being open";
    open(2);
    EXPECT_EQ(list().ModeAffichageUsager, 2) << "opened again on use";
    EXPECT_TRUE(list().isVisible());
}

} // namespace
} // namespace userstest

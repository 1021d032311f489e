// The search bar as the program puts it together: the main window's search and
// filter commands open it beside the users list, and it shows the filter in force.
#include "ProgramWindows.h"


#include "platform/commandbars/CommandBars.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/TextBox.h"
#include "search/ClauseEditor.h"
#include "search/FenRech.h"
#include "services/ListState.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>

namespace {

class SearchBar : public apptest::ProgramWindows {
protected:
    void SetUp() override
    {
        for (auto [matricule, nom] : {std::pair{"00001", "Tremblay"}, {"00002", "Roy"}})
            db.insert("Usagers", {{"Matricule", matricule}, {"Nom", nom}, {"EtatDossier", "A"}});
        showMain({services::Right::AccesUsagers}).ActiveBar_ToolClick(QStringLiteral("btnDossiers"));
        QCoreApplication::processEvents();
    }
    search::FenRech& bar() { return services::Forms::load<search::FenRech>(); }
    QDockWidget* band() { return qobject_cast<QDockWidget*>(main().ActiveBar().bandWidget("barRecherche")); }
    static QRect onScreen(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }
};

} // namespace

// Each command opens the floating bar over the list, inside the main window and clear
// of its title, menus and tools, as tall as what its mode shows.
TEST_F(SearchBar, TheBarOpensBesideTheListAtTheHeightOfItsMode)
{
    for (int mode : {1, 2, 1}) {
        SCOPED_TRACE(mode);
        main().Rechercher(mode);
        QDockWidget* dock = band();
        ASSERT_TRUE(dock && dock->isFloating() && dock->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(*main().mdiArea()).contains(dock->frameGeometry()); }))
            << "the bar's frame at " << dock->frameGeometry().x() << "," << dock->frameGeometry().y() << " "
            << dock->frameGeometry().width() << "x" << dock->frameGeometry().height();
        EXPECT_FALSE(dock->frameGeometry().intersects(onScreen(*main().menuBar())));
        for (QToolBar* tools : main().findChildren<QToolBar*>())
            if (tools->isVisible() && tools->window() == &main()) {
                EXPECT_FALSE(dock->frameGeometry().intersects(onScreen(*tools))) << tools->objectName().toStdString();
            }
        // No empty rows below the last thing the mode shows.
        QWidget* last = mode == 1 ? static_cast<QWidget*>(bar().frmAncienFiltre) : bar().frmClefFiltre[0];
        const int below = onScreen(*dock).bottom() - onScreen(*last).bottom();
        EXPECT_GE(below, 0);
        EXPECT_LE(below, 16);
    }
}

TEST(SearchBarUnderX, TheBarOpensBesideTheListAtTheHeightOfItsMode)
{
    testsupport::expectPassesUnderX("SearchBar.TheBarOpensBesideTheListAtTheHeightOfItsMode");
}

// The main window's "Annuler le filtre" leaves no cancelled filter in the bar's "Ancien filtre".
TEST_F(SearchBar, TheOldFilterIsTheOneInForce)
{
    main().Rechercher(1);
    search::ClauseEditor& c = *bar().clause[0];
    c.CChampFiltre->setBoundText(QStringLiteral("2"));   // Nom
    c.CChampFiltre_Change();
    c.txtFiltre->setText(QStringLiteral("Roy"));
    bar().ExecuteFiltrage();
    ASSERT_EQ(services::listState().strFiltreUsagers, "( Nom = 'Roy' )");
    EXPECT_EQ(bar().txtAncienFiltre->toPlainText(), "( Nom = 'Roy' )");
    EXPECT_TRUE(bar().chkAncienFiltre->isEnabled());
    main().ActiveBar_ToolClick(QStringLiteral("btnAnnulerFiltre"));
    EXPECT_TRUE(services::listState().strFiltreUsagers.isEmpty());
    EXPECT_EQ(bar().txtAncienFiltre->toPlainText(), "");
    EXPECT_FALSE(bar().chkAncienFiltre->isEnabled());
    EXPECT_FALSE(bar().ActiveBar().tool("btnAnnulerFiltre")->isEnabled());
}

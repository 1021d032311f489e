// The board's top bar as the program puts it together, with the dispatch assistant
// beside the board on a dispatcher's 1280×800 screen.
#include "ProgramWindows.h"
#include "support/ReadsWhole.h"

#include "board/FenReservation.h"
#include "platform/commandbars/CommandBars.h"

#include <QDockWidget>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>

namespace {
class BoardTopBar : public apptest::ProgramWindows {
protected:
    // The dispatch board opened with the assistant shown beside it; nullptr when either is missing.
    static board::FenReservation* boardBesideTheAssistant(shell::FenetrePrincipale1& main)
    {
        main.ActiveBar_ToolClick(QStringLiteral("btnRepartition"));
        main.ActiveBar_ToolClick(QStringLiteral("btnAssistant"));
        QCoreApplication::processEvents();
        if (!main.ActiveBar().isBandVisible(QStringLiteral("barAssistant"))) return nullptr;
        return services::Forms::find<board::FenReservation>();
    }
};
} // namespace

TEST_F(BoardTopBar, EveryToolReadsWholeWithTheAssistantShown)
{
    auto& main = showMain({services::Right::AccesReservation});
    board::FenReservation* board = boardBesideTheAssistant(main);
    ASSERT_NE(board, nullptr);
    auto bar = [&](const char* name) {
        return qobject_cast<QToolBar*>(board->ActiveBar->bandWidget(QString::fromUtf8(name)));
    };
    ASSERT_TRUE(bar("barTri") && bar("barUsager"));
    for (const char* name : {"barTri", "barUsager"}) EXPECT_EQ(testsupport::cutShort(*bar(name)), "") << name;
    EXPECT_TRUE(board->toolBarBreak(bar("barUsager"))) << "on a second row beside the assistant";
    // Without the assistant the board has room for both on one row.
    main.ActiveBar_ToolClick(QStringLiteral("btnAssistant"));
    QCoreApplication::processEvents();
    ASSERT_FALSE(main.ActiveBar().isBandVisible(QStringLiteral("barAssistant")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !board->toolBarBreak(bar("barUsager")); }));
    for (const char* name : {"barTri", "barUsager"}) EXPECT_EQ(testsupport::cutShort(*bar(name)), "") << name;
}

// The detail band beside the assistant: every caption and field of each tab reads whole,
// the band scrolling sideways to the part past its edge, and a field that takes the
// keyboard is scrolled into sight.
TEST_F(BoardTopBar, EveryFieldOfTheDetailBandReadsWholeWithTheAssistantShown)
{
    auto& main = showMain({services::Right::AccesReservation});
    board::FenReservation* board = boardBesideTheAssistant(main);
    ASSERT_NE(board, nullptr);
    auto* band = qobject_cast<QDockWidget*>(board->ActiveBar->bandWidget(QStringLiteral("barInfos")));
    ASSERT_TRUE(band && band->isVisible());
    auto* scroll = band->widget()->findChild<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(scroll, nullptr);
    const auto inSight = [&](QWidget& w) {
        const QRect shown(band->widget()->mapTo(board, QPoint()), band->widget()->size() - QSize(0, scroll->height()));
        return board->rect().contains(shown) && shown.contains(QRect(w.mapTo(board, QPoint()), w.size()));
    };
    QTabWidget& tabs = *board->TabInfoSupp;
    for (int tab = 0; tab < tabs.count(); ++tab) {
        tabs.setCurrentIndex(tab);
        QCoreApplication::processEvents();
        QWidget* page = tabs.widget(tab);
        EXPECT_EQ(testsupport::cutShort(*page), "") << "tab " << tab;
        QList<QWidget*> texts;
        for (QLabel* label : page->findChildren<QLabel*>()) texts << label;
        for (const board::PanelField& f : board::panelFields())
            if (f.tab == tab) texts << board->panelControl(QString::fromUtf8(f.control));
        for (QWidget* w : texts) {
            // In sight at one end of the bar or the other.
            bool seen = false;
            for (int at : {scroll->minimum(), scroll->maximum()}) {
                scroll->setValue(at);
                seen = seen || inSight(*w);
            }
            EXPECT_TRUE(seen) << "tab " << tab << ": " << w->objectName().toStdString() << " "
                              << w->property("text").toString().toStdString();
        }
    }
    // The last field of the last tab taken by the keyboard from the far left.
    scroll->setValue(scroll->minimum());
    QWidget* last = board->panelControl(QString::fromUtf8(board::panelFields().back().control));
    last->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(inSight(*last));
    // Without the assistant the band has room for the tabs and gives the bar's height back.
    main.ActiveBar_ToolClick(QStringLiteral("btnAssistant"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scroll->isVisible(); }));
}

// The board's top bar as the program puts it together, with the dispatch assistant
// beside the board on a dispatcher's 1280×800 screen.
#include "ProgramWindows.h"
#include "support/ReadsWhole.h"

#include "board/FenReservation.h"
#include "platform/commandbars/CommandBars.h"

#include <QToolBar>

namespace {
class BoardTopBar : public apptest::ProgramWindows {};
} // namespace

TEST_F(BoardTopBar, EveryToolReadsWholeWithTheAssistantShown)
{
    auto& main = showMain({services::Right::AccesReservation});
    main.ActiveBar_ToolClick(QStringLiteral("btnRepartition"));
    main.ActiveBar_ToolClick(QStringLiteral("btnAssistant"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(main.ActiveBar().isBandVisible(QStringLiteral("barAssistant")));
    auto* board = services::Forms::find<board::FenReservation>();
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

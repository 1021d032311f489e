/*
 * Asks the window manager which actions it allows on four kinds of dialog, and expects the fixed
 * ones and the tool windows to offer closing without minimising or maximising. The first test
 * needs a real X window manager and skips itself elsewhere; the second has it run under X by name,
 * so the two names must stay in step.
 */
#include "platform/ui/CloseOnlyWindows.h"
#include "platform/ui/DialogFlags.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

// Under X with openbox, which adds minimise and maximise buttons to utility
// windows and dialogs whatever their Motif hints say.
TEST(CloseOnlyWindowsOnX, FixedDialogsAndToolWindowsOfferOnlyToBeClosed)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "a window manager's offer: under X";
    // Installed before the first window is shown, so that it is in place for each dialog of the
    // loop.
    ui::installCloseOnlyWindows(*qApp);
    const struct {
        const char* what;
        Qt::WindowFlags flags;
        bool minimise;
    } cases[] = {
        {"fixed tool window", ui::fixedDialogFlags(Qt::Tool), false},
        {"fixed dialog", ui::fixedDialogFlags(), false},
        {"tool window with a title and a close button",
         Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint, false},
        // Qt's own dialogs (files, printers, message boxes) are left as the manager makes them.
        {"plain dialog", Qt::Dialog, true},
    };
    QWidget owner;
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    for (const auto& c : cases) {
        QDialog d(&owner, c.flags);
        d.resize(200, 100);
        d.show();
        // The actions are read once the dialog is exposed, since it is the window manager that
        // sets them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d)) << c.what;
        const QStringList actions = testsupport::allowedActions(d);
        EXPECT_TRUE(actions.contains(QLatin1String("_NET_WM_ACTION_CLOSE"))) << c.what;
        EXPECT_EQ(actions.contains(QLatin1String("_NET_WM_ACTION_MINIMIZE")), c.minimise)
            << c.what << ": " << actions.join(u' ').toStdString();
        if (!c.minimise) { EXPECT_FALSE(actions.contains(QLatin1String("_NET_WM_ACTION_MAXIMIZE_HORZ"))) << c.what; }
    }
}

TEST(CloseOnlyWindowsUnderX, FixedDialogsAndToolWindowsOfferOnlyToBeClosed)
{
    testsupport::expectPassesUnderX("CloseOnlyWindowsOnX.FixedDialogsAndToolWindowsOfferOnlyToBeClosed");
}

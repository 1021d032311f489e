// The message boxes themselves, shown for real (no script): the window the operator
// was in has the keyboard again once the box is answered.

#include "platform/ui/Prompt.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Runs a real box: the script is set aside while it is up, then put back.
class RealBox {
public:
    RealBox() : script_(ui::Prompt::script()) { ui::Prompt::setScript(nullptr); }
    ~RealBox() { ui::Prompt::setScript(script_); }

private:
    ui::PromptScript* script_;
};

// Presses the box's default button once the box has the keyboard, as the operator's Enter.
void answerWhenShown()
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || QGuiApplication::focusWindow() != box->windowHandle()) return;
        timer->deleteLater();
        box->defaultButton()->click();
    });
    timer->start(20);
}

} // namespace

TEST(Prompt, AfterABoxTheToolWindowItCameFromHasTheKeyboardAgain)
{
    QMainWindow main;
    main.setCentralWidget(new QLineEdit);
    main.resize(600, 400);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // A window of the kind that asks for the date of the trips-made update: a tool window, not modal.
    QDialog tool(&main, Qt::Tool);
    auto* date = new QLineEdit(&tool);
    auto* ok = new QPushButton(QStringLiteral("OK"), &tool);
    auto* layout = new QVBoxLayout(&tool);
    layout->addWidget(date);
    layout->addWidget(ok);
    tool.show();
    tool.activateWindow();
    date->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == tool.windowHandle(); }, 3000));

    RealBox real;
    answerWhenShown();
    EXPECT_EQ(ui::Prompt::message(QStringLiteral("Velmoran"), QStringLiteral("Refusé.")), ui::Answer::Ok);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == tool.windowHandle(); }, 3000))
        << "the keyboard went to " << (QGuiApplication::focusWindow() ? qPrintable(QGuiApplication::focusWindow()->title()) : "none");
    // And stays there once the window manager is done: it handles its work in order, so a
    // window shown after the box has gone is managed only after the box's end was. (Offscreen
    // there is no window manager, and a window shown takes the keyboard.)
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QWidget later(nullptr, Qt::Window | Qt::WindowDoesNotAcceptFocus);
        later.setAttribute(Qt::WA_ShowWithoutActivating);
        later.resize(40, 40);
        later.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&later));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(QGuiApplication::focusWindow(), tool.windowHandle());
    EXPECT_EQ(QApplication::focusWidget(), date);
}

TEST(PromptUnderX, AfterABoxTheToolWindowItCameFromHasTheKeyboardAgain)
{
    testsupport::expectPassesUnderX("Prompt.AfterABoxTheToolWindowItCameFromHasTheKeyboardAgain");
}

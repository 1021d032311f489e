/*
 * Starts the test program and holds the helpers its tests share. main picks the offscreen
 * platform, creates the application, registers PromptListener and runs the tests. The listener
 * installs a new prompt script before each test and removes it afterwards; in between, prompts()
 * hands it out and Test::TearDown checks that it was used up. The other helpers drive the keyboard
 * focus, ask the window manager about a window, run the sqlite3 shell, or start this same program
 * again under X.
 */
#include "support/TestSupport.h"

#include <QApplication>
#ifdef VELMORAN_PROGRAM_TESTS
#include "services/Application.h"
#endif
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace testsupport {

namespace {

std::unique_ptr<ui::PromptScript> g_script;

// Gives each test a fresh prompt script, and after it puts the shared hooks
// and settings back, so no test sees another's.
class PromptListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        // GoogleTest calls this before it constructs the fixture, so constructors and SetUp can
        // already script answers.
        g_script = std::make_unique<ui::PromptScript>();
        g_script->onUnexpected = [](const QString& what) { ADD_FAILURE() << what.toStdString(); };
        ui::Prompt::setScript(g_script.get());
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        resetSharedHooks();
        // The prompts must forget the script before it is destroyed, or they would keep a pointer
        // to freed memory.
        ui::Prompt::setScript(nullptr);
        g_script.reset();
    }
};

} // namespace

// Valid only while a test runs: outside one g_script is null.
ui::PromptScript& prompts() { return *g_script; }

void expectPassesUnderX(const char* gtestFilter)
{
    // scripts/test sets VELMORAN_TESTS_NEED_X once it has started an X server: a test that
    // cannot reach it then fails. By hand, without a display, it is skipped and says so.
    const bool needed = qEnvironmentVariableIntValue("VELMORAN_TESTS_NEED_X") == 1;
    // GTEST_SKIP returns from this lambda alone, so the callers leave the outer function
    // themselves with "return noServer(...)".
    const auto noServer = [&](const QString& why) {
        if (needed) {
            ADD_FAILURE() << why.toStdString() << ": the tests under X were asked for and cannot run";
        } else {
            GTEST_SKIP() << why.toStdString() << ": this test did not run (run it under X, or through scripts/test)";
        }
    };
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return noServer(QStringLiteral("no X server (DISPLAY is not set)"));
    // One such run at a time on a display: the window manager gives the keyboard to
    // one active window, and two test programs would take it from each other.
    QLockFile displayLock(QDir::temp().filePath(QStringLiteral("velmoran-x%1.lock")
                                                    .arg(qEnvironmentVariable("DISPLAY").remove(QLatin1Char(':')))));
    // With no age limit, a run longer than the default limit keeps its lock, and lock() waits for
    // its turn. DISPLAY ":1" gives the file velmoran-x1.lock.
    displayLock.setStaleLockTime(0);
    ASSERT_TRUE(displayLock.lock());
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The child's main also sets the offscreen platform in its environment, but the -platform
    // argument takes precedence over it.
    run.start(QCoreApplication::applicationFilePath(),
              {"-platform", "xcb", QStringLiteral("--gtest_filter=") + QString::fromUtf8(gtestFilter)});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(run.readAll());
    if (out.contains("could not connect to display"))
        return noServer(QStringLiteral("the X server at %1 does not answer").arg(qEnvironmentVariable("DISPLAY")));
    EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
    // A zero exit code is not enough: a filter that matches nothing, or a test that is skipped,
    // also exits with 0. This line asks for exactly one passed test.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

QStringList allowedActions(QWidget& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return {};
    xcb_connection_t* c = x11->connection();
    const char* const name = "_NET_WM_ALLOWED_ACTIONS";
    auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t property = atom->atom;
    // xcb replies are allocated with malloc and belong to the caller, hence free here and below.
    std::free(atom);
    QStringList names;
    // Left empty when the window manager never sets them.
    const bool set = QTest::qWaitFor([&] {
        auto* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()), property, XCB_ATOM_ATOM, 0, 64), nullptr);
        if (!reply) return false;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes and an atom takes four: 12 bytes are 3 atoms. The request above
        // reads at most 64 of them.
        for (int i = 0, n = xcb_get_property_value_length(reply) / 4; i < n; ++i) {
            auto* atomName = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atoms[i]), nullptr);
            names << QString::fromLatin1(xcb_get_atom_name_name(atomName), xcb_get_atom_name_name_length(atomName));
            std::free(atomName);
        }
        std::free(reply);
        // An empty list makes qWaitFor ask again, for up to ten seconds, as the window manager
        // sets the property some time after the window shows.
        return !names.isEmpty();
    }, 10000);
    return set ? names : QStringList();
}

std::string tabWalk(const QStringList& stops, Qt::Key key)
{
    QStringList seen;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        // Without a focused control the walk ends early, and the shorter text fails the caller's
        // comparison.
        if (!focus) break;
        QTest::keyClick(focus, key);
        QCoreApplication::processEvents();   // the keys an entry routine sends on
        // The climb through the parents makes an inner editor count as the stop that holds it.
        // focus keeps the control actually reached, whose class is named when no stop is found.
        QWidget* f = focus = QApplication::focusWidget();
        while (f && !stops.contains(f->objectName())) f = f->parentWidget();
        seen << (f ? f->objectName() : focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("none"));
    }
    return seen.join(u' ').toStdString();
}

std::string tabWalkFrom(QWidget& start, const QStringList& stops)
{
    // The window is activated first because QApplication reports a focus widget only in the active
    // window.
    QApplication::setActiveWindow(start.window());
    start.setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    return tabWalk(stops);
}

TempDir::TempDir() { EXPECT_TRUE(dir_.isValid()); }

std::optional<ShellRun> sqliteShell(const QString& file, const QString& sql)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) return std::nullopt;
    QProcess p;
    p.start(shell, {QStringLiteral("-bail"), file});
    EXPECT_TRUE(p.waitForStarted());
    p.write(sql.toUtf8());
    // The shell reads its input to the end. Left open, it would wait for more until the timeout.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    return ShellRun{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Runs before the listener drops the script. A fixture with its own TearDown must still call this
// one, or unused answers go unnoticed.
void Test::TearDown()
{
    EXPECT_EQ(prompts().pending(), 0) << "scripted prompt answers were never asked for";
}

} // namespace testsupport

int main(int argc, char** argv)
{
    // Must precede the application object, whose constructor loads the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef VELMORAN_PROGRAM_TESTS
    services::Application app(argc, argv);   // as the program: an escaped exception is reported, not fatal
#else
    QApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::PromptListener);
    return RUN_ALL_TESTS();
}

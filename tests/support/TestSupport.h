#pragma once
// Shared by every test: the prompt script of the running test (fresh per test;
// an unexpected prompt fails the test, and so do answers left unused) and a
// temporary folder that lives as long as the test.

#include "platform/ui/Prompt.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class QWidget;

namespace testsupport {

// The running test's prompt script.
ui::PromptScript& prompts();

// Puts back, after each test, the shared hooks and settings of the layers the
// test links: each support library defines it (PlatformHooks.cpp for the
// platform's tests, ProgramHooks.cpp for the program's).
void resetSharedHooks();

// Base fixture: fails a test that left scripted answers unused.
class Test : public ::testing::Test {
protected:
    void TearDown() override;
};

// Runs one test of this program again on a real X server (the xcb platform), where
// the window system delivers the keys and the X11 key bindings apply, and expects it
// to pass; skips the calling test when no X server is there (DISPLAY unset or silent).
void expectPassesUnderX(const char* gtestFilter);

// Presses Tab (or `key`, Qt::Key_Backtab) once per stop from the control that has the keyboard and names each control
// reached by the stop that is it or holds it (a picker's own edit), else by its class, the
// names joined by spaces: stops.join(' ') when the key goes through them in that order.
std::string tabWalk(const QStringList& stops, Qt::Key key = Qt::Key_Tab);
// Gives `start` the keyboard in its window, made the active one, and walks Tab from there.
std::string tabWalkFrom(QWidget& start, const QStringList& stops);

// The actions the window manager offers on a shown window ("_NET_WM_ACTION_CLOSE"…),
// once it has taken the window in; empty off X.
QStringList allowedActions(QWidget& window);

// The standard sqlite3 shell (not the program's connection: SQLite's own collations
// and functions only) run on `file` with `sql` as its input, stopping at the first
// error. Nothing when the shell is not installed.
struct ShellRun {
    int exitCode = 0;
    QString output;
    QString errors;
};
std::optional<ShellRun> sqliteShell(const QString& file, const QString& sql);

// A fresh folder removed at the end of the test.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace testsupport

/*
 * Holds four process-wide slots that the setters replace and the other functions consult. An unset
 * slot has a fallback: no options, no closing, the executable's folder, or quitting the event
 * loop.
 */
#include "shell/MainWindowSettings.h"

#include <QCoreApplication>

namespace shell {

namespace {
OptionsProvider g_options;
std::function<void()> g_closer;
QString g_folder;
std::function<void()> g_end;
} // namespace

void setMainWindowOptionsProvider(OptionsProvider provider) { g_options = std::move(provider); }
// Nothing is cached: the provider runs again at each call.
std::optional<MainWindowOptions> mainWindowOptions() { return g_options ? g_options() : std::nullopt; }

bool layoutToolbarOn()
{
    const auto o = mainWindowOptions();
    // A missing row and a Null column both give false.
    return o && o->LayoutToolbar.value_or(false);
}

bool layoutGridOn()
{
    const auto o = mainWindowOptions();
    return o && o->LayoutGrid.value_or(false);
}

void setConnectionCloser(std::function<void()> closer) { g_closer = std::move(closer); }
void closeConnection()
{
    if (g_closer) g_closer();
}

// Resolved at each call, since Qt needs the application object to exist first.
QString programFolder() { return g_folder.isEmpty() ? QCoreApplication::applicationDirPath() : g_folder; }
void setProgramFolder(const QString& folder) { g_folder = folder; }

void setProgramEnd(std::function<void()> end) { g_end = std::move(end); }
void endProgram()
{
    if (g_end) g_end();
    else QCoreApplication::quit();
}

} // namespace shell

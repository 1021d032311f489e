#pragma once
// What the main window needs from the rest of the program, wired by the
// start-up: the layout switches of the Options row, the closing of the
// connection, the program folder and the end of the run. Until wired, the
// Options table counts as empty (every switch False) and the program folder is
// the executable's folder. These are slots so that the main window runs without
// a database and without ending the run (its tests and tools set their own).

#include <QString>
#include <functional>
#include <optional>

namespace shell {

// The switches of the one Options row that the main window reads; a Null
// column stays unset and counts as False.
struct MainWindowOptions {
    std::optional<bool> LayoutToolbar;
    std::optional<bool> LayoutGrid;
};

// Gives the Options row, or nothing when the table holds no row.
using OptionsProvider = std::function<std::optional<MainWindowOptions>()>;
void setMainWindowOptionsProvider(OptionsProvider provider);
std::optional<MainWindowOptions> mainWindowOptions();
bool layoutToolbarOn();   // LayoutToolbar is True
bool layoutGridOn();      // LayoutGrid is True

// Closes the connection when it is open (the unloading of the main window).
void setConnectionCloser(std::function<void()> closer);
void closeConnection();

// The folder of the layout file and of the help page.
QString programFolder();
void setProgramFolder(const QString& folder);   // "" goes back to the executable's folder

// What ends the run once the main window is unloaded (the event loop's end);
// tools and tests set their own to keep running.
void setProgramEnd(std::function<void()> end);
void endProgram();

} // namespace shell

#pragma once
// The start-up of the program: the splash window and its steps (locate,
// compact and open the database, prepare the main window and the two list
// windows, apply the day's admission changes, identify the operator), and the
// wiring of the main window to the database.

#include <QString>
#include <functional>

namespace db { class Connection; }

namespace shell {

// The database's file name, and its place in the program folder.
QString nomBaseDonnees();             // "Velmoran.mdb"
QString baseDonneesProgramme();       // programFolder() + "/Velmoran.mdb"

// The folder picker for the database; the full path of the file in the chosen
// folder, or "" when the operator cancelled.
QString choisitBaseDonnees();

// Decides which file to open and gives it to the connection, closed. False when
// no file can be found: the program is then ending (the error routine ended it).
// A file passed over (the settings' missing, a folder, a link that leads nowhere)
// is told with why before the folder picker, or when the opening opens another.
bool LocaliseBaseDonnees();

// Opens the connection on `path` when it is a database file the program can
// write, once the look has passed it (a write left unfinished beside it is
// rolled back first, when the file it leaves passes the look on a copy).
// Otherwise the connection is left closed and the reason is returned in
// French, naming the file (the engine's own words stay in the connection's errors).
// `upgrade` is told how far the upgrade of an earlier version's file is (0 to 1).
QString openForWriting(db::Connection& c, const QString& path, const std::function<void(double)>& upgrade = {});

// Opens the connection, falling back once to the program folder's database (or
// to the folder picker when there is none). A file picked, here or by the
// location, is remembered in the settings once it has opened; a file opened in
// place of the one the settings name is said before the login, with why the
// named one was not used. When the last attempt fails, the
// error dialog of the start-up names each file tried and why: "Réessayer" tries
// them again, "Continuer" returns true without a database. False when the
// program is ending (the picker cancelled, or "Fermer"). `upgrade` as for openForWriting.
bool OuvreBaseDonnees(const std::function<void(double)>& upgrade = {});

// What "Fermer" of the error dialog runs: the main window's unloading (its saves,
// the connection's closing, the end of the run); the window itself is destroyed
// later, since the handler that showed the dialog may be one of its own.
void finDuProgramme();

// The start-up sequence. True when the main window is shown and the program
// runs on window events; false when the program ended during it.
bool Main();

} // namespace shell

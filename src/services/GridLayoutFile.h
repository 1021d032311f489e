#pragma once
// The grid layouts file, "Grille.grx", shared by the two list windows. It lives
// next to the database file (the folder of VelmoranJet4's data source), which
// the program can write, unlike its own folder on most systems; with no
// database open yet it falls back to the program folder.

#include <QString>

namespace services {

QString gridLayoutFile();

} // namespace services

#pragma once
// Where the list windows keep their saved grid layouts: the file "Grille.grx"
// in the folder of the open database (the program's folder is often not
// writable), one named layout per list window and operator.

#include <QString>

namespace services {

// "Grille.grx" beside the database file the program's connection names; "" when it names none.
QString gridLayoutFile();
// The same beside a given database file.
QString gridLayoutFileOf(const QString& databaseFile);

} // namespace services

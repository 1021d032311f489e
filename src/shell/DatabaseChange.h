#pragma once
// Moving the connection to another database file while the program runs,
// without closing any window: the recordsets that were open are open again
// afterwards, on the new file, and every open list is refreshed. The logged-in
// operator stays the current operator.

#include <vector>

namespace shell {

// Asks for the folder of the new file (remembered in the registry "Database"),
// then closes the recordsets, moves the connection and reopens the same ones.
void ChangeBaseDonnees();

// Closes every open recordset of the catalogue, noting in services::listState().EtatsRecordsets which were open.
void FermeRecordsets();
// Reopens those noted as open (with their commands' current texts and values).
// False when the operator closed the program from its error dialog.
bool RouvreRecordsets();

} // namespace shell

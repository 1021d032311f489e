#pragma once
// A long list read in parts: a command that names its parts column (Command::partsColumn)
// is read in ranges of that row id, each range on a connection of its own on a thread of
// its own, and the parts put end to end hold the rows in the order the whole statement
// reads them. The recordset tries it first; whatever stands in the way, it reads the
// statement whole on its own connection as before.

#include "platform/db/Field.h"

#include <memory>
#include <vector>

namespace db {

class Command;
class RowStore;

// How many parts this process reads side by side on the cores it may use now (1: never in parts).
int partsThisMachineReads();

// Whether the parts of `sql`, put end to end in row id order, read as the whole statement
// does: false when the statement itself (not a subquery of it) sorts, groups, removes
// duplicates, limits, is a compound or has window functions, since its rows then come in
// another order or depend on rows of other parts.
bool readsInRowIdOrder(const QString& sql);

// The rows of `command` with its current values, as a loaded store of `fields` (the
// whole statement's columns), read in at most `parts` parts; nullptr when they are to be
// read whole: no parts column, fewer than `minimumRowsPerPart` rows for two parts (the
// lists that declare parts cost several microseconds a row, so a thousand rows repay a
// connection), a transaction open or a statement still stepping on the command's
// connection (it sees another state of the file than the parts would), a temporary table
// or view on it, a database outside a file, a statement that does not read in row id order
// (readsInRowIdOrder), a part that failed, or a write by this connection or another while
// the parts were read (they could show two states of the file).
std::shared_ptr<RowStore> readInParts(Command& command, const std::vector<FieldInfo>& fields,
                                      int parts = partsThisMachineReads(), int minimumRowsPerPart = 1000);

} // namespace db

#pragma once
// The board module in the program: the board's form and public members
// (services/PublicMembers.h).

namespace board {

void installBoard();

} // namespace board

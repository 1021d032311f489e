#include "services/BoardLink.h"

namespace services {

namespace {
BoardLink* g_board = nullptr;
} // namespace

BoardLink* boardLink() { return g_board; }
void setBoardLink(BoardLink* link) { g_board = link; }

QDate boardDate() { return g_board ? g_board->CDateTransports() : QDate(); }

} // namespace services

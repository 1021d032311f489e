#pragma once
// The write of the "Affiche" flag of routes or runs, shared by the options
// window's lists and the dispatch assistant's tree. The rows are written through
// the list the window shows (the shared routes or runs list), so it shows the
// flag at once, all in one transaction: a selection is shown or hidden whole or
// not at all. A failure rolls back, leaves no edit pending on the list and
// throws, for the window's trap to report and retry. The caller refreshes.

#include "platform/db/Bookmark.h"

#include <QList>

namespace db {
class Connection;
class Recordset;
}

namespace services {

class RouteDisplayWriter {
public:
    explicit RouteDisplayWriter(db::Connection& connection) : c_(connection) {}

    // Sets Affiche to `shown` on the rows of `list` at `rows`; the list is left on the last one.
    void write(db::Recordset& list, const QList<db::Bookmark>& rows, bool shown);

private:
    db::Connection& c_;
};

} // namespace services

#include "services/RouteDisplayWriter.h"

#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace services {

void RouteDisplayWriter::write(db::Recordset& list, const QList<db::Bookmark>& rows, bool shown)
{
    try {
        db::Transaction tx(c_);
        for (const db::Bookmark& b : rows) {
            list.setBookmark(b);
            list.setValue(QStringLiteral("Affiche"), db::Value(shown));
            list.update();
        }
        tx.commit();
    } catch (...) {
        // A refused write is not left pending on the shared list.
        if (list.isEditing()) list.cancelUpdate();
        throw;
    }
}

} // namespace services

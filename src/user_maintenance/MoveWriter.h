#pragma once
// The write of one address move (a row of Demenagements), with no window: the
// caller's writer fills the row, then it is stamped with the operator and
// saved in one transaction. A new move records the user's home address
// (rank 0 of AdressesUsagers), so that applying it clears the dispatch of the
// regular reservations that use that address. A move dated on or before today
// moves the user's sector with it, in the same transaction, when it names one.
// The caller applies what is due (services::AppliqueDemenagements) and refreshes.

#include "platform/db/RowImage.h"
#include "user_maintenance/RowWriteResult.h"

#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Connection;
class Recordset;
}

namespace user_maintenance {

struct Demenagement {
    bool DemenagementModeModification = false;   // false: a new row
    qint64 NoDemenagement = 0;                   // modify: the row to update
    QString Operateur;
    QDate Aujourdhui;
};

class MoveWriter {
public:
    using Resultat = RowWriteResult;
    using Ecrit = std::function<void(db::Recordset&)>;

    explicit MoveWriter(db::Connection& connection) : c_(connection) {}

    // Writes the row; a failure rolls back and throws, for the window's trap to report and retry.
    // `charge` (modify): the row as the window loaded it; when another copy changed a
    // column this save writes since then, nothing is written: ModifieAilleurs.
    Resultat write(const Demenagement& d, const Ecrit& ecrit, const db::RowImage& charge = {});

private:
    db::Connection& c_;
};

} // namespace user_maintenance

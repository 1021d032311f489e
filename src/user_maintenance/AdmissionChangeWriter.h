#pragma once
// The write of one admission modification (a row of ModificationsAdmissions),
// with no window: the caller's writer fills the row by the rules of its
// controls, then the row is stamped (operator, today, file number) and saved
// in one transaction. A new row carries the user file's Communication, which
// no control shows, so that applying it does not empty the file's.
// The caller applies what is due and refreshes the lists.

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

struct ModiAdmission {
    bool RevisionModeModification = false;   // false: a new row
    qint64 NoModi = 0;                       // modify: the row to update
    QString Matricule;
    QString Operateur;                       // the logged-in operator
    QDate Aujourdhui;
};

class AdmissionChangeWriter {
public:
    using Resultat = RowWriteResult;
    using Ecrit = std::function<void(db::Recordset&)>;

    explicit AdmissionChangeWriter(db::Connection& connection) : c_(connection) {}

    // Writes the row; a failure rolls back and throws, for the window's trap to report and retry.
    // `charge` (modify): the row as the window loaded it; when another copy changed a
    // column this save writes since then, nothing is written: ModifieAilleurs.
    Resultat write(const ModiAdmission& m, const Ecrit& ecrit, const db::RowImage& charge = {});

    qint64 noModi() const { return noModi_; }   // after Enregistre: the row written

private:
    db::Connection& c_;
    qint64 noModi_ = 0;
};

} // namespace user_maintenance

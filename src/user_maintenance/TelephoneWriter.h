#pragma once
// The write of one complementary telephone (a row of NoTelephone, type "C"),
// with no window, in one transaction. A new row takes its NoTel from the
// database's counter. An empty text leaves the stored column as it was.

#include "platform/db/RowImage.h"
#include "user_maintenance/RowWriteResult.h"

#include <QString>

namespace db { class Connection; }

namespace user_maintenance {

struct Telephone {
    bool modification = false;   // false: a new row
    qint64 NoTel = 0;            // modify: the row to update
    QString Numero;              // as formatted by its mask
    QString Poste;
    QString Responsable;
    QString Description;
    QString Matricule;
};

class TelephoneWriter {
public:
    using Resultat = RowWriteResult;

    explicit TelephoneWriter(db::Connection& connection) : c_(connection) {}

    // A failure rolls back and throws.
    // `charge` (modify): the row as the window loaded it; when another copy changed a
    // column this save writes since then, nothing is written: ModifieAilleurs.
    Resultat write(const Telephone& t, const db::RowImage& charge = {});

private:
    db::Connection& c_;
};

} // namespace user_maintenance

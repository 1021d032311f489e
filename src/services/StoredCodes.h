#pragma once
// Whether the codes a save stores still name rows of their code tables. A code
// chosen in a window may have been deleted from another workstation since the
// window offered it (the delete's "in use" check passed, since nothing used it
// yet): checked inside the save's transaction, it stops the save before anything
// is written. The columns that hold codes are those the delete's check reads
// (references.tsv).

#include "platform/db/RowImage.h"
#include "platform/db/Value.h"
#include "services/RuntimeError.h"

#include <QList>
#include <QPair>
#include <QString>

namespace db { class Connection; class Recordset; }

namespace services {

// A save refused because a code it stores is gone; what() is the operator's message.
class CodeSupprime : public OperatorRefusal {
public:
    CodeSupprime(const QString& field, const QString& code);
    const QString& field() const { return field_; }
    const QString& code() const { return code_; }

private:
    QString field_, code_;
};

// Throws CodeSupprime for the first code of `stored` (column, value of a row of
// `table`) that names no row of its code table. Null and empty values store no
// code; a key of several columns is checked when the row stores all of them. A
// value the row the window loaded held in a column of that name (`loaded`: the
// row changed, or the one a change row copies) is not a choice made now: old
// rows keep the codes they were imported with.
void verifieCodes(db::Connection& c, const QString& table, const QList<QPair<QString, db::Value>>& stored,
                  const db::RowImage& loaded = {});

// The same for the row `rs` is about to write to `table`: the values its update()
// stores, those that differ from the ones read (all those set, for a new row).
void verifieCodes(db::Connection& c, const QString& table, const db::Recordset& rs);

} // namespace services

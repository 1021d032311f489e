#pragma once
// What a window does when its save found that another workstation changed the
// row since the window loaded it (db::RowImage): nothing was written, the
// window stays open with what was typed, and its list is read again so that
// the next opening loads the row as stored.

#include "platform/db/Value.h"

#include <QString>

namespace db { class Recordset; }

namespace services {

// Tells the operator, under `title`: `what` names the row ("cette réservation"),
// `it` its pronoun ("la", "le").
void ditModifieAilleurs(const QString& title, const QString& what, const QString& it);

// Puts `list` on its row whose `column` holds `key` (its first row when none does).
void retrouveLigne(db::Recordset& list, const QString& column, const db::Value& key);

} // namespace services

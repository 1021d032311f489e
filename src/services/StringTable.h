#pragma once
// The program's string table: message texts and error titles loaded by number.
// French is the table's language; an English variant of some entries is kept
// beside it. An id the table does not hold gives "". The ids by name: StringIds.h.

#include "services/StringIds.h"

#include <QString>

namespace services {

enum class StringVariant { French, English };

// The text of an id, exactly as stored.
QString LoadResString(int id, StringVariant variant = StringVariant::French);

} // namespace services

#pragma once
// The login's check without a window: an operator code and a typed password
// against the operators' rows. The login dialog gathers the two and shows the
// outcome; this decides it.
//
// Passwords are stored as hashes of their upper-cased text, so case is ignored.
// A Null password never logs in; one stored as empty text logs in with an
// empty password only.

#include "services/CurrentOperator.h"

#include <QString>

class QVariant;
namespace db { class Recordset; }

namespace shell {

struct LoginResult {
    enum class Issue { UnknownCode, WrongPassword, Accepted };
    Issue issue = Issue::UnknownCode;
    services::CurrentOperator op;   // the code and the 16 rights of the row, when Accepted
};

// Finds `code` in `operators` (opened when closed), compared as a value, and checks
// `password` against its row. Leaves the recordset on that row when the code is
// found. An empty code is unknown. Database failures are thrown.
LoginResult checkLogin(db::Recordset& operators, const QString& code, const QString& password);

// True when the typed password matches the stored one (Null never matches;
// empty text matches an empty entry only; a hash is checked without regard to case).
bool motDePasseValide(const QVariant& stored, const QString& typed);

} // namespace shell

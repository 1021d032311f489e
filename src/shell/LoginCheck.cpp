/*
 * Decides a login in two stages: a scan of the operator rows for the code, then a password test on
 * the row where the scan stopped. The result starts as an unknown code, so the returns before a
 * match leave it untouched. Rights are copied only after acceptance.
 */
#include "shell/LoginCheck.h"

#include "data/NewDatabase.h"
#include "platform/db/Recordset.h"

#include <QVariant>

namespace shell {

bool motDePasseValide(const QVariant& stored, const QString& typed)
{
    if (stored.isNull()) return false;
    const QString text = stored.toString();
    // Settled before the hash check: with empty stored text, typing nothing passes and typing "a"
    // fails.
    if (text.isEmpty()) return typed.isEmpty();
    return data::verifyPassword(text, typed);
}

LoginResult checkLogin(db::Recordset& operators, const QString& code, const QString& password)
{
    LoginResult result;
    if (!operators.isOpen()) operators.open();
    if (code.isEmpty() || operators.recordCount() == 0) return result;
    // The code is compared as a value: any character it holds matches exactly.
    bool found = false;
    for (operators.moveFirst(); !operators.eof(); operators.moveNext())
        if (operators.value(QStringLiteral("CodeOp")).toText() == code) {
            // Stopping here keeps the recordset on the matching row, which the reads below depend
            // on.
            found = true;
            break;
        }
    if (!found) return result;
    if (!motDePasseValide(operators.value(QStringLiteral("Password")).toVariant(), password)) {
        result.issue = LoginResult::Issue::WrongPassword;
        return result;
    }
    result.issue = LoginResult::Issue::Accepted;
    result.op.CodeOp = operators.value(QStringLiteral("CodeOp")).toText();
    for (int i = 0; i < services::kRightCount; ++i) {
        const auto right = static_cast<services::Right>(i);
        const db::Value v = operators.value(services::rightColumn(right));
        // A Null right stays unset, distinct from an explicit false.
        result.op.setRight(right, v.isNull() ? std::nullopt : std::optional<bool>(v.toBool()));
    }
    return result;
}

} // namespace shell

/*
 * Reads an operator's code and rights from the Operateurs table into a plain value, and keeps one
 * such value for the whole process. readOperator only returns what it read; the result becomes the
 * logged-in operator through setCurrentOperator, and later changes to the row do not reach that
 * copy. The last-manager checks query the table afresh and ignore the held operator.
 */
#include "services/CurrentOperator.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace services {

namespace {

// Indexed by the numeric value of Right, so the order must match the enum: Right::AccesOptions is
// 8 and finds "AccesOptions" here.
const char* const kColumns[kRightCount] = {
    "AccesUsagers", "AccesUsagersCreer", "AccesUsagersModifier", "AccesUsagersRetirer",
    "AccesReservation", "AccesReservationCreer", "AccesReservationModifier", "AccesReservationRetirer",
    "AccesOptions", "AccesOptionsCreer", "AccesOptionsModifier", "AccesOptionsRetirer",
    "AccesImprimer", "AccesMAJ", "AccesImporter", "AccesModifierOperateur",
};

CurrentOperator& current()
{
    static CurrentOperator op;
    return op;
}

} // namespace

QString rightColumn(Right right) { return QString::fromLatin1(kColumns[static_cast<int>(right)]); }

std::optional<CurrentOperator> readOperator(db::Connection& connection, const QString& code)
{
    const auto rs = connection.query(QStringLiteral("SELECT * FROM \"Operateurs\" WHERE \"CodeOp\" = ?"), {db::Value(code)});
    if (rs->eof()) return std::nullopt;
    CurrentOperator op;
    op.CodeOp = rs->value(QStringLiteral("CodeOp")).toText();
    for (int i = 0; i < kRightCount; ++i) {
        const db::Value v = rs->value(QString::fromLatin1(kColumns[i]));
        // Null is kept apart from False, though allows() refuses both.
        op.rights[i] = v.isNull() ? std::nullopt : std::optional<bool>(v.toBool());
    }
    return op;
}

bool isLastOperatorManager(db::Connection& connection, const QString& code)
{
    return holdLastOperatorManager(connection, {code});
}

bool holdLastOperatorManager(db::Connection& connection, const QStringList& codes)
{
    if (codes.isEmpty()) return false;
    QStringList marks;
    QList<db::Value> binds;
    for (const QString& code : codes) {
        marks << QStringLiteral("?");
        binds << db::Value(code);
    }
    const QString among = QStringLiteral("\"CodeOp\" IN (") + marks.join(QStringLiteral(", ")) + u')';
    // Each SUM counts holders of the right, first inside the list, then outside it, hence the
    // codes bound twice. For codes A and B, with A and C as holders, the sums are 1 and 1: false.
    // With A alone they are 1 and 0: true.
    const auto rs = connection.query(QStringLiteral("SELECT SUM(%1), SUM(NOT (%1)) FROM \"Operateurs\" "
                                                    "WHERE \"AccesModifierOperateur\" <> 0").arg(among),
                                     binds + binds);
    return rs->value(0).toLong() > 0 && rs->value(1).toLong() == 0;
}

const CurrentOperator& currentOperator() { return current(); }
void setCurrentOperator(const CurrentOperator& op) { current() = op; }
void clearCurrentOperator() { current() = CurrentOperator{}; }

} // namespace services

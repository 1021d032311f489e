/*
 * Checks that the codes a row is about to store still exist in the tables they refer to. The
 * catalogue's references say which columns to check; each complete, changed key is looked up with
 * a query, and the first one not found throws CodeSupprime. The recordset overload collects the
 * pending columns and hands them to the other.
 */
#include "services/StoredCodes.h"

#include "data/Catalogue.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QStringList>

namespace services {

CodeSupprime::CodeSupprime(const QString& field, const QString& code)
    : OperatorRefusal(3022,
               QStringLiteral("Enregistrement impossible: Le code « %1 » du champ « %2 » a été supprimé par un autre "
                              "poste depuis son choix.  Rien n'a été enregistré.  Choisissez un autre code.")
                   .arg(code, field)),
      field_(field), code_(code) {}

void verifieCodes(db::Connection& c, const QString& table, const QList<QPair<QString, db::Value>>& stored,
                  const db::RowImage& loaded)
{
    const auto valueOf = [&](const QString& column) -> const db::Value* {
        for (const auto& cell : stored)
            if (cell.first.compare(column, Qt::CaseInsensitive) == 0) return &cell.second;
        return nullptr;
    };
    const auto kept = [&](const QString& column, const db::Value& v) {
        // Values that give no comparison result count as changed through value_or(1), so they are
        // checked; with an empty loaded image nothing counts as kept.
        return !loaded.isEmpty() && loaded.value(column).compare(v).value_or(1) == 0;
    };
    // A trip made holds the codes of the reservation it was made from, under the same
    // names, and a transport type of its own: the rest is checked as a reservation's.
    const QString trips = QStringLiteral("TransportsEffectués");
    const bool trip = table.compare(trips, Qt::CaseInsensitive) == 0;
    const auto refersFrom = [&](const data::Reference& ref) {
        if (ref.table.compare(table, Qt::CaseInsensitive) == 0) return true;
        return trip && ref.table == QLatin1String("ReservationsUsagersOccasionnels") &&
               !ref.columns.contains(QStringLiteral("TypeTransport"));
    };
    for (const data::Reference& ref : data::Catalogue::builtIn().references()) {
        // Addresses are the file's own rows, written by the same saves, not codes chosen from a list.
        if (!refersFrom(ref) || ref.referencedTable == QLatin1String("Adresses")) continue;
        QList<db::Value> key;
        QStringList where;
        for (qsizetype i = 0; i < ref.columns.size(); ++i) {
            const db::Value* v = valueOf(ref.columns[i]);
            if (!v || v->isNull() || v->toText().isEmpty()) break;
            key << *v;
            where << db::quoteIdentifier(ref.referencedColumns[i]) + QStringLiteral(" = ?");
        }
        // A null, empty or absent part ended the loop early and left a short key: such a reference
        // is not checked.
        if (key.size() != ref.columns.size()) continue;
        bool chosen = false;
        // One changed part is enough: with two columns, one kept and one new, the whole pair is
        // looked up.
        for (qsizetype i = 0; i < key.size(); ++i) chosen = chosen || !kept(ref.columns[i], key[i]);
        if (!chosen) continue;
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                                .arg(db::quoteIdentifier(ref.referencedTable), where.join(QStringLiteral(" AND ")));
        // The error names only the reference's last column, even when the key has several.
        if (c.query(sql, key)->eof()) throw CodeSupprime(ref.columns.last(), key.last().toText());
    }
}

void verifieCodes(db::Connection& c, const QString& table, const db::Recordset& rs)
{
    QList<QPair<QString, db::Value>> stored;
    // Only pending columns are passed, so a two-column reference with one column pending is
    // skipped.
    for (const QString& column : db::RowImage::pendingColumns(rs)) stored.append({column, rs.value(column)});
    verifieCodes(c, table, stored);
}

} // namespace services

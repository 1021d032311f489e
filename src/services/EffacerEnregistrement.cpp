/*
 * Deletes the rows chosen in a grid by key, after a confirmation and a search for rows that still
 * refer to them. EffacerEnregistrement works in trap steps: find the current row, ask, read the
 * keys, check and delete in one transaction, then move the recordset off the deleted rows. The two
 * in-use searches walk the catalogue's references and share overKeys and keyTerms with the delete,
 * so that long key lists are split the same way everywhere. Results pass from step to step through
 * local variables, which keep their empty values when a step fails and the operator continues.
 */
#include "services/EffacerEnregistrement.h"

#include "data/VelmoranData.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "services/ErrorRoutine.h"
#include "services/ErrorTrap.h"
#include "services/StringTable.h"

#include <QSet>

namespace services {

namespace {

constexpr int kDeleteError = 14030;
// Terms per statement: SQLite nests Or terms one level each and limits the depth.
constexpr int kTermsPerStatement = 200;

// "((a = ? AND b = ?) OR (…))" for keys[from, to), values appended to `binds`; a key of one
// column gives "a IN (?, …)", which the engine looks up per row instead of trying each term.
QString keyTerms(const QStringList& columns, const QList<QList<db::Value>>& keys, qsizetype from, qsizetype to,
                 QList<db::Value>& binds)
{
    if (columns.size() == 1) {
        QStringList marks;
        for (qsizetype k = from; k < to; ++k) {
            marks << QStringLiteral("?");
            binds << keys[k][0];
        }
        return db::quoteIdentifier(columns[0]) + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + u')';
    }
    // The values are appended in the order of the marks: columns A and B with keys (1, x) and (2,
    // y) bind 1, x, 2, y. A null value matches no row, because SQL's = is not true for null.
    QStringList terms;
    for (qsizetype k = from; k < to; ++k) {
        QStringList parts;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            parts << db::quoteIdentifier(columns[c]) + QStringLiteral(" = ?");
            binds << keys[k][c];
        }
        terms << u'(' + parts.join(QStringLiteral(" AND ")) + u')';
    }
    return u'(' + terms.join(QStringLiteral(" OR ")) + u')';
}

// Runs `sql` + condition over the keys in chunks.
template <class Run>
void overKeys(const QStringList& columns, const QList<QList<db::Value>>& keys, Run run)
{
    // 450 keys give three statements, for keys 0 to 199, 200 to 399 and 400 to 449. An empty list
    // runs none, so no statement ever gets an empty condition.
    for (qsizetype from = 0; from < keys.size(); from += kTermsPerStatement) {
        QList<db::Value> binds;
        const QString condition = keyTerms(columns, keys, from, qMin(keys.size(), from + kTermsPerStatement), binds);
        // The callback returns false to skip the remaining chunks, once its answer is known.
        if (!run(condition, binds)) return;
    }
}

void noticeInUse()
{
    // Named variables, because this overload of TraiteErreur takes references it may write to.
    QString title = QStringLiteral("Retrait impossible.");
    QString description = QStringLiteral("Cet enregistrement est utilisé par une autre table.");
    TraiteErreur(title, description, 2);
}

// The key of the recordset's current row, by kind.
QList<db::Value> currentKey(db::Recordset& rs, const QString& NomClef, int TypeClef, const QString& NomClef2)
{
    // A value already of the wanted kind is kept as it is. One that cannot be converted to a date
    // or a number becomes null rather than raising an error.
    db::Value key = rs.value(NomClef);
    if (TypeClef == ClefDate) {
        if (!key.isDateOrTime()) key = key.convertedTo(db::Value::Type::Date).value_or(db::Value());
    } else if (TypeClef == ClefNombre) {
        if (!key.isNumeric()) key = key.convertedTo(db::Value::Type::Double).value_or(db::Value());
    } else if (!key.isNull()) {
        key = db::Value(key.toText());
    }
    QList<db::Value> out{key};
    if (!NomClef2.isEmpty()) {
        const db::Value second = rs.value(NomClef2);
        out << (second.isNull() ? db::Value() : db::Value(second.toText()));
    }
    return out;
}

} // namespace

bool recordInUse(db::Connection& connection, const QString& table, const QStringList& columns,
                           const QList<QList<db::Value>>& keys)
{
    if (keys.isEmpty()) return false;
    for (const data::Reference& ref : data::Catalogue::builtIn().references()) {
        if (ref.referencedTable.compare(table, Qt::CaseInsensitive) != 0) continue;
        // The referring columns, each with the place of its value in a key; a reference
        // to columns the key does not hold cannot be checked from it.
        QList<qsizetype> place;
        // Maps the reference's columns to places in the key: with key columns A, B, a reference to
        // B alone gives place {1}, and only the second value of each key is searched for. A column
        // missing from the key ends the loop early, which leaves `place` too short and the
        // reference is skipped below.
        for (const QString& referenced : ref.referencedColumns) {
            qsizetype at = -1;
            for (qsizetype c = 0; c < columns.size(); ++c)
                if (columns[c].compare(referenced, Qt::CaseInsensitive) == 0) at = c;
            if (at < 0) break;
            place << at;
        }
        if (place.size() != ref.referencedColumns.size()) continue;
        QList<QList<db::Value>> refKeys;
        for (const auto& key : keys) {
            QList<db::Value> v;
            for (qsizetype at : place) v << key[at];
            refKeys << v;
        }
        bool used = false;
        overKeys(ref.columns, refKeys, [&](const QString& condition, const QList<db::Value>& binds) {
            // One row is enough to answer, hence LIMIT 1 and the stop at the first chunk that
            // finds one.
            const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(db::quoteIdentifier(ref.table), condition);
            used = !connection.query(sql, binds)->eof();
            return !used;
        });
        if (used) return true;
    }
    return false;
}

QSet<QString> keysInUse(db::Connection& connection, const QString& table, const QString& column,
                        const QList<db::Value>& keys)
{
    QSet<QString> used;
    if (keys.isEmpty()) return used;
    QList<QList<db::Value>> asKeys;
    for (const db::Value& k : keys) asKeys << QList<db::Value>{k};
    // Only references made of this single column count; one that spans several columns cannot be
    // matched from one value.
    for (const data::Reference& ref : data::Catalogue::builtIn().references()) {
        if (ref.referencedTable.compare(table, Qt::CaseInsensitive) != 0 || ref.referencedColumns.size() != 1
            || ref.referencedColumns[0].compare(column, Qt::CaseInsensitive) != 0)
            continue;
        overKeys(ref.columns, asKeys, [&](const QString& condition, const QList<db::Value>& binds) {
            const QString sql = QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3")
                                    .arg(db::quoteIdentifier(ref.columns[0]), db::quoteIdentifier(ref.table), condition);
            // DISTINCT removes repeats within one statement; the set removes those across chunks
            // and referring tables.
            for (auto rs = connection.query(sql, binds); !rs->eof(); rs->moveNext()) used.insert(rs->value(0).toText());
            // Every chunk must run here, since all the used keys are collected and not just the
            // first.
            return true;
        });
    }
    return used;
}

bool EffacerEnregistrement(grid::DataGrid& Grille, const QString& NomRecordset, const QString& NomTable,
                           const QString& NomClef, int TypeClef, const QString& NomClef2, const DeleteCheck& check)
{
    ErrorTrap trap(LoadResString(kDeleteError));
    data::VelmoranData& data = data::VelmoranData::instance();
    db::Recordset* rs = nullptr;
    bool hasRow = false;
    trap.step([&] {
        rs = &data.Recordsets(NomRecordset);
        hasRow = rs->isOpen() && rs->absolutePosition() >= 1;
    });
    if (trap.leaving() || !hasRow) return false;

    // Taken before the recordset moves, since reading the keys below sets its current row to each
    // selected one in turn.
    const QList<db::Bookmark> selected = Grille.selBookmarks().items();
    bool confirmed = false;
    trap.step([&] {
        const QString question = selected.isEmpty()
            ? QStringLiteral("Êtes-vous certain de vouloir effacer cet enregistrement?")
            : QStringLiteral("Êtes-vous certain de vouloir effacer tous ces enregistrements?");
        confirmed = ui::Prompt::message(QStringLiteral("Confirmation"), question, ui::Buttons::YesNo, ui::Icon::Question,
                                        ui::Answer::No) == ui::Answer::Yes;
    });
    if (trap.leaving()) return false;
    // Declining counts as handled: the result is true although nothing was deleted.
    if (!confirmed) return true;

    // The keys of the rows, in the grid's order; none at all unless every one was read.
    QList<QList<db::Value>> keys;
    QSet<db::Bookmark> deleted;
    // Keys and bookmarks are collected in local lists and handed over together at the end. If the
    // third of five rows fails to read, "Continuer" leaves `keys` empty and nothing is deleted,
    // while a retry starts again from the first row.
    trap.step([&] {
        QList<QList<db::Value>> read;
        QSet<db::Bookmark> rows;
        if (selected.isEmpty()) {
            read << currentKey(*rs, NomClef, TypeClef, NomClef2);
            rows << rs->bookmark();
        } else {
            for (db::Bookmark b : selected) {
                // This leaves the recordset on the last row of the selection, where the final step
                // starts looking for a remaining row.
                rs->setBookmark(b);
                read << currentKey(*rs, NomClef, TypeClef, NomClef2);
                rows << b;
            }
        }
        keys = read;
        deleted = rows;
    });
    if (trap.leaving()) return false;

    QStringList columns{NomClef};
    if (!NomClef2.isEmpty()) columns << NomClef2;
    bool inUse = false;
    QString refusal;
    trap.step([&] {
        refusal.clear();
        if (keys.isEmpty()) return;
        db::Connection& c = data.VelmoranJet4();
        try {
            // The check, the search for references and the deletes share this transaction. Both
            // early returns come before the first DELETE and skip the commit.
            db::Transaction tx(c);
            if (check) refusal = check(c, keys);
            if (!refusal.isEmpty()) return;
            if (recordInUse(c, NomTable, columns, keys)) {
                inUse = true;
                return;
            }
            overKeys(columns, keys, [&](const QString& condition, const QList<db::Value>& binds) {
                c.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(db::quoteIdentifier(NomTable), condition), binds);
                return true;
            });
            tx.commit();
        } catch (const db::DbException& e) {
            // The database may refuse a row that the catalogue search let through. That refusal
            // becomes the in-use notice; other database errors go on to the trap, which offers a
            // retry.
            if (!e.isForeignKeyRefusal()) throw;
            // Otherwise a later error reported without a description would show the text of this
            // one, already dealt with.
            c.errors().clear();
            inUse = true;
        }
    });
    if (trap.leaving()) return false;
    if (!refusal.isEmpty()) {
        ui::Prompt::message(QStringLiteral("Retrait impossible."), refusal, ui::Buttons::Ok, ui::Icon::Warning);
        return true;
    }
    if (inUse) {
        noticeInUse();
        return true;
    }

    // The recordset keeps the deleted rows until the caller refreshes it: it goes to the
    // next row still there after the (last) deleted one, else to the last one still there.
    trap.step([&] {
        // With rows 1 to 5, deleting 2 and 3 starts on 3 and stops on 4. Deleting 4 and 5 runs
        // past the end, so it restarts from the last row and steps back to 3. When every row was
        // deleted, it ends before the first.
        if (deleted.isEmpty()) return;
        const auto gone = [&] { return deleted.contains(rs->bookmark()); };
        while (!rs->eof() && gone()) rs->moveNext();
        if (rs->eof() && rs->recordCount() > 0) {
            rs->moveLast();
            while (!rs->bof() && gone()) rs->movePrevious();
        }
    });
    return !trap.leaving();
}

} // namespace services

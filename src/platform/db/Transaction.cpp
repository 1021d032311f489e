#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"

#include <sqlite3.h>

namespace db {

namespace {
const QString kSource = QStringLiteral("Velmoran.Transaction");
QByteArray savepoint(int level) { return "velmoran_sp" + QByteArray::number(level); }
} // namespace

Transaction::Transaction(Connection& connection) : conn_(connection), level_(connection.transactionDepth_ + 1)
{
    conn_.requireOpen();
    run(level_ == 1 ? "BEGIN IMMEDIATE" : ("SAVEPOINT " + savepoint(level_)).constData());
    conn_.transactionDepth_ = level_;
    active_ = true;
}

Transaction::~Transaction()
{
    if (!active_) return;
    try {
        rollback();
    } catch (...) {
        // Rolling back in a destructor must not throw; the error stays in the connection's list.
        active_ = false;
        conn_.transactionDepth_ = level_ - 1;
    }
}

void Transaction::run(const char* sql)
{
    const int rc = sqlite3_exec(conn_.handle(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) conn_.raiseEngine(rc, QString::fromLatin1(sql));
}

void Transaction::commit()
{
    if (!active_) conn_.raise(errc::NotInContext, QStringLiteral("Aucune transaction en cours."), kSource);
    run(level_ == 1 ? "COMMIT" : ("RELEASE " + savepoint(level_)).constData());
    active_ = false;
    conn_.transactionDepth_ = level_ - 1;
}

void Transaction::rollback()
{
    if (!active_) conn_.raise(errc::NotInContext, QStringLiteral("Aucune transaction en cours."), kSource);
    active_ = false;
    conn_.transactionDepth_ = level_ - 1;
    conn_.forgetTemporarySchema();
    if (level_ == 1) {
        if (sqlite3_get_autocommit(conn_.handle())) return;   // the engine already rolled it back
        run("ROLLBACK");
    } else {
        const QByteArray sp = savepoint(level_);
        run(("ROLLBACK TO " + sp + "; RELEASE " + sp).constData());
    }
}

} // namespace db

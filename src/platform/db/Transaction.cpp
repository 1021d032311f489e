#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"

#include <sqlite3.h>

namespace db {

namespace {
const QString kSource = QStringLiteral("Velmoran.Transaction");
QByteArray savepoint(int level) { return "velmoran_sp" + QByteArray::number(level); }
} // namespace

Transaction::Transaction(Connection& connection)
    : conn_(connection), level_(connection.transactionDepth_ + 1), schemaChangesAtStart_(connection.schemaChanges_)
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
    // What was written is kept; its undos now belong to the enclosing transaction.
    if (level_ == 1) conn_.undos_.clear();
    else
        for (auto& u : conn_.undos_)
            if (u.level >= level_) u.level = level_ - 1;
}

void Transaction::runUndos()
{
    std::vector<Connection::Undo> mine;
    auto& all = conn_.undos_;
    while (!all.empty() && all.back().level >= level_) {
        mine.push_back(std::move(all.back()));
        all.pop_back();
    }
    for (auto& u : mine) {   // newest first
        try {
            u.run();
        } catch (...) {
            // An undo that fails leaves its recordset as it was; the rollback itself stands.
        }
    }
}

void Transaction::rollback()
{
    if (!active_) conn_.raise(errc::NotInContext, QStringLiteral("Aucune transaction en cours."), kSource);
    active_ = false;
    conn_.transactionDepth_ = level_ - 1;
    conn_.forgetTemporarySchema(schemaChangesAtStart_);
    struct Undos {   // run even when the rollback statement fails
        Transaction* t;
        ~Undos() { t->runUndos(); }
    } undos{this};
    if (level_ == 1) {
        if (sqlite3_get_autocommit(conn_.handle())) return;   // the engine already rolled it back
        run("ROLLBACK");
    } else {
        const QByteArray sp = savepoint(level_);
        run(("ROLLBACK TO " + sp + "; RELEASE " + sp).constData());
    }
}

} // namespace db

#pragma once
// Transaction: a scoped transaction for a write of several rows, all or
// nothing. The outermost one runs BEGIN IMMEDIATE (the write lock is taken at
// once, so keys taken as "highest plus one" inside it cannot collide with
// another running copy); one opened inside another is a savepoint. Rolled back
// when it goes out of scope without commit(); a rollback also runs what the
// writes inside it registered with Connection::onRollback (the recordsets they
// touched show again what the database holds).

#include <cstdint>

namespace db {

class Connection;

class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();                   // 3219 when already finished
    void rollback();                 // undoes every write since the start; 3219 when already finished
    bool isNested() const { return level_ > 1; }

private:
    void run(const char* sql);
    void runUndos();
    Connection& conn_;
    int level_;
    std::uint64_t schemaChangesAtStart_;
    bool active_ = false;
};

} // namespace db

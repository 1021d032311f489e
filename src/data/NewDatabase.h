#pragma once
// Making a new database file: the schema, the seed rows and a first operator
// with every right, whose password is kept as a libsodium hash of its
// upper-cased text (the login ignores letter case). An existing file is never
// overwritten.

#include "data/Catalogue.h"

#include <QString>

namespace data {

class NewDatabaseError : public DataError {
public:
    using DataError::DataError;
};

// The stored form of a password: crypto_pwhash_str of the upper-cased text.
QString hashPassword(const QString& password);
// True when the typed password matches the stored hash, without regard to case.
bool verifyPassword(const QString& storedHash, const QString& typed);

// Creates the file with schema, seed rows and the first operator, all in one
// transaction; throws NewDatabaseError (the file is then left as it was, or
// not created at all).
void createNewDatabase(const QString& path, const QString& code, const QString& name,
                       const QString& password);

// A new database plus a few municipalities, routes, users, addresses and
// reservations, so that the lists show something.
void createDemoDatabase(const QString& path, const QString& code, const QString& name,
                        const QString& password);

// "--new-database FILE" and "--demo-database FILE" from the command line.
// The operator comes from VELMORAN_OPERATOR (and VELMORAN_OPERATOR_NAME) and
// VELMORAN_PASSWORD, or is asked on the terminal. Returns the exit status:
// 0 done, 1 refused or failed (message on standard error).
bool isDatabaseCommand(int argc, char** argv);
int runNewDatabaseCommand(int argc, char** argv);

} // namespace data

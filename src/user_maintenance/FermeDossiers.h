#pragma once
// The closing of user files, with no window: each file named gets the state
// "F", the reason and today's date, all files in one transaction. With the
// reason "AUTRE" the closing comment is added after the comments the file
// already had (a new line between), so the file's history is kept. Files
// that no longer exist are passed over. The caller refreshes the users list.

#include <QDate>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace user_maintenance {

struct Fermeture {
    QStringList matricules;   // the files, in the order they are closed
    QString CodeFermeture;    // the reason's code
    QString Commentaire;      // written only with "AUTRE"
    QDate Aujourdhui;         // the clock's today
};

class FermeDossiers {
public:
    explicit FermeDossiers(db::Connection& connection) : c_(connection) {}

    // Closes the files; a failure rolls every file back and is reported once
    // under 12020 "Problème lors de la mise à jour." (style 0): "Réessayer"
    // runs it again. Returns the files closed, or -1 after a failure.
    int close(const Fermeture& f);

    // The same, once, without reporting: a failure rolls back and throws.
    int closeOnce(const Fermeture& f);

private:
    db::Connection& c_;
};

} // namespace user_maintenance

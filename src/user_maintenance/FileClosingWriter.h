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

class FileClosingWriter {
public:
    explicit FileClosingWriter(db::Connection& connection) : c_(connection) {}

    // Closes the files; a failure rolls every file back and throws, for the
    // window's trap to report and retry. Returns the files closed.
    int write(const Fermeture& f);

private:
    db::Connection& c_;
};

} // namespace user_maintenance

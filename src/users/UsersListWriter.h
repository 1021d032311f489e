#pragma once
// The writes of the users list's commands, without a window: the deletion of
// admission modifications and of moves, and the reactivation of closed files.
// Each takes the keys of the rows the operator chose and writes them through the
// table's recordset in one transaction; a failure rolls the whole back and is
// thrown for the caller's trap to report, the recordset closed so that it shows
// the file again at its next use. The caller refreshes the lists.

#include "platform/db/Value.h"

#include <QDate>
#include <QList>
#include <functional>

namespace data { class VelmoranData; }
namespace db { class Recordset; }

namespace users {

class UsersListWriter {
public:
    explicit UsersListWriter(data::VelmoranData& data) : data_(data) {}

    struct Effacement {
        int effacees = 0;      // rows deleted
        bool refusee = false;  // stopped at a modification in effect, kept with those after it
    };
    // Deletes the admission modifications numbered `noModis`, in turn, until one has
    // taken effect by `aujourdhui` or is a file's admission in force; a number no row
    // holds is passed over.
    Effacement effaceModiAdmissions(const QList<db::Value>& noModis, const QDate& aujourdhui);
    // Deletes the moves numbered `noDemenagements`; a number no row holds is passed over.
    int effaceDemenagements(const QList<db::Value>& noDemenagements);
    // Reopens the files `matricules`: no closing code or date, state "A". The files reopened.
    int reactiveDossiers(const QList<db::Value>& matricules);

private:
    // Runs `action` on the rows of the table `command` whose `column` holds one of
    // `keys`, in turn, in one transaction, until it returns false; the rows it ran on.
    // The recordset is closed afterwards unless `resteOuverte` (and after a failure).
    int surLesLignes(const char* command, const QString& column, const QList<db::Value>& keys, bool resteOuverte,
                     const std::function<bool(db::Recordset&)>& action);
    data::VelmoranData& data_;
};

} // namespace users

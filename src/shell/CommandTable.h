#pragma once
// The main window's commands as a table: for each tool name, the right the
// command checks first and what it then runs, either a member of the main
// window or a public member of another window reached through CallOuts.
// Commands on the active list window have one entry per list window. Every
// tool the main window handles is dispatched here, once.
//
// A later window plugs in by registering the members its rows name
// (services/PublicMembers.h); a row whose work is not registered leaves its
// tool disabled.

#include "services/CurrentOperator.h"
#include "services/PublicMembers.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace shell {

class FenetrePrincipale1;

struct Target {
    std::optional<services::Right> right;              // checked first; Null refuses
    std::optional<services::Member> member;            // a member of another window to call
    int argument = 0;
    std::function<void(FenetrePrincipale1&)> run;      // or a member of the main window
    std::optional<services::Member> needs;             // a member the run relies on
    bool nothing = false;                              // does nothing after its right

    // Whether the program can run it now.
    bool runnable() const;
};

struct Command {
    QString tool;
    Target target;                  // commands independent of the active list
    std::optional<Target> users;    // on the users window (also when no list is active)
    std::optional<Target> board;    // on the reservation board
    bool trapped = false;           // errors reported with 11040, style 3

    bool onListWindow() const { return users || board; }
    bool runnable() const;
};

const QList<Command>& commandTable();
const Command* findCommand(const QString& tool);

} // namespace shell

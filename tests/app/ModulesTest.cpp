#include "support/TestSupport.h"

#include "app/Modules.h"
#include "services/CallOuts.h"
#include "shell/CommandTable.h"

#include <string>
#include <set>

using services::CallOuts;

namespace {

// Every member the main window's command table names, by key.
std::set<std::string> membersTheTableNames()
{
    std::set<std::string> names;
    for (const shell::Command& c : shell::commandTable())
        for (const std::optional<shell::Target>& t : {std::optional(c.target), c.users, c.board}) {
            if (!t) continue;
            for (const std::optional<services::Member>& member : {t->member, t->needs})
                if (member) names.insert(member->key().toStdString());
        }
    return names;
}

} // namespace

// With every module installed, every member the command table names is registered:
// a window that forgets one of its members leaves a tool disabled for good.
TEST(Modules, EveryMemberTheCommandsNameIsRegistered)
{
    CallOuts::clear();
    modules::installModules();
    std::set<std::string> missing;
    for (const std::string& key : membersTheTableNames()) {
        bool registered = false;
        for (const shell::Command& c : shell::commandTable())
            for (const std::optional<shell::Target>& t : {std::optional(c.target), c.users, c.board})
                if (t)
                    for (const std::optional<services::Member>& m : {t->member, t->needs})
                        if (m && m->key().toStdString() == key && CallOuts::has(*m)) registered = true;
        if (!registered) missing.insert(key);
    }
    EXPECT_TRUE(missing.empty()) << "unregistered: " << [&] {
        std::string all;
        for (const std::string& k : missing) all += k + " ";
        return all;
    }();
}

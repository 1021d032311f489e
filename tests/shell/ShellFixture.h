#pragma once
// A main window on the offscreen platform, with a temporary program folder,
// an operator of chosen rights, an Options row of chosen switches, and the end
// of the run recorded instead of run.

#include "platform/commandbars/CommandBars.h"
#include "services/CurrentOperator.h"
#include "services/ErrorRoutine.h"
#include "services/Forms.h"
#include "services/CallOuts.h"
#include "shell/FenetrePrincipale1.h"
#include "shell/MainWindowSettings.h"
#include "support/TestSupport.h"

#include <QStringList>
#include <optional>

namespace shelltest {

using services::CallOuts;
using services::Right;
namespace m = services::members;
using testsupport::prompts;

// An operator holding the given rights (others False).
inline services::CurrentOperator operatorWith(std::initializer_list<Right> granted)
{
    services::CurrentOperator op;
    op.CodeOp = QStringLiteral("OP1");
    for (int i = 0; i < services::kRightCount; ++i) op.rights[i] = false;
    for (Right r : granted) op.setRight(r, true);
    return op;
}

inline services::CurrentOperator operatorWithAll()
{
    services::CurrentOperator op;
    op.CodeOp = QStringLiteral("OP1");
    for (auto& r : op.rights) r = true;
    return op;
}

class MainWindowTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        services::CallOuts::clear();
        shell::setProgramFolder(folder.path());
        shell::setMainWindowOptionsProvider([this] { return options; });
        shell::setConnectionCloser([this] { events << QStringLiteral("connection closed"); });
        shell::setProgramEnd([this] { events << QStringLiteral("program ended"); });
        services::setCurrentOperator(operatorWithAll());
    }
    void TearDown() override
    {
        // The hooks capture this fixture: its windows go now; every hook is reset after each test.
        services::Forms::unloadAll();
        testsupport::Test::TearDown();
    }

    shell::FenetrePrincipale1& main() { return services::Forms::load<shell::FenetrePrincipale1>(); }
    commandbars::CommandBars& bars() { return main().ActiveBar(); }
    commandbars::Tool& tool(const QString& name) { return *bars().tool(name); }

    // Registers a member of a later window that records its calls.
    void fake(const services::Member& member)
    {
        services::CallOuts::set(member, [this, key = member.key()](int arg) {
            events << (arg ? QStringLiteral("%1(%2)").arg(key).arg(arg) : key);
        });
    }

    testsupport::TempDir folder;
    std::optional<shell::MainWindowOptions> options;   // no Options row
    QStringList events;
};

} // namespace shelltest

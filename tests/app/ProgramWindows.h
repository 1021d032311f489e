#pragma once
// The program's windows as installModules puts them together, over a real database,
// with an operator holding the rights a test names.
#include "support/TestDatabase.h"

#include "app/Modules.h"
#include "services/CurrentOperator.h"
#include "services/Forms.h"
#include "shell/FenetrePrincipale1.h"

#include <QTest>
#include <initializer_list>

namespace apptest {

class ProgramWindows : public testsupport::Test {
protected:
    testsupport::TestDatabase db;

    // The main window on a dispatcher's 1280×800 screen, shown, its hosted forms in their bands.
    shell::FenetrePrincipale1& showMain(std::initializer_list<services::Right> rights)
    {
        modules::installModules();
        services::CurrentOperator op;
        op.CodeOp = QStringLiteral("OP1");
        for (services::Right r : rights) op.setRight(r, true);
        services::setCurrentOperator(op);
        auto& w = main();
        w.AddActiveForms();
        w.resize(1280, 800);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }
    shell::FenetrePrincipale1& main() { return services::Forms::load<shell::FenetrePrincipale1>(); }
    void TearDown() override
    {
        services::Forms::unloadAll();
        testsupport::Test::TearDown();
    }
};

} // namespace apptest

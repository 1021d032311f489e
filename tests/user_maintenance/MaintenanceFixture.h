#pragma once
// A fresh database, the clock on a fixed day, a logged-in operator "OP1" and
// this folder's members registered; windows are unloaded after each test.

#include "services/CallOuts.h"
#include "services/CurrentOperator.h"
#include "services/Forms.h"
#include "platform/db/Clock.h"
#include "support/TestDatabase.h"
#include "support/TestSupport.h"
#include "user_maintenance/Install.h"

#include <QCoreApplication>

namespace maintenancetest {

using testsupport::prompts;
namespace m = services::members;

inline const QDate kToday(2010, 3, 15);

class Maintenance : public testsupport::Test {
protected:
    void SetUp() override
    {
        db::Clock::set(QDateTime(kToday, QTime(9, 0)));
        services::CurrentOperator op;
        op.CodeOp = QStringLiteral("OP1");
        services::setCurrentOperator(op);
        user_maintenance::installUserMaintenance();
        db.exec(R"(DELETE FROM "Usagers")");
    }
    void TearDown() override
    {
        services::Forms::unloadAll();
        testsupport::Test::TearDown();
    }
    testsupport::TestDatabase db;
};

} // namespace maintenancetest

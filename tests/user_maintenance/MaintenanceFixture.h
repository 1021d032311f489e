#pragma once
// A fresh database, the clock on a fixed day, a logged-in operator "OP1" and
// this folder's members registered; windows are unloaded after each test.

#include "services/CallOuts.h"
#include "services/CurrentOperator.h"
#include "services/FenErreur.h"
#include "services/Forms.h"
#include "platform/db/Clock.h"
#include "support/TestDatabase.h"
#include "support/TestSupport.h"
#include "user_maintenance/Install.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <functional>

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
    // The next error report: its title checked, `atReport` run (what the tables hold,
    // then the cause taken away), then "Réessayer". `reports` counts the reports.
    void retryOnReport(const QString& title, const std::function<void()>& atReport)
    {
        prompts().dialog("FenErreur", [this, title, atReport](QDialog& d) {
            ++reports;
            auto& e = static_cast<services::FenErreur&>(d);
            EXPECT_EQ(e.txtNomErreur->text(), title);
            atReport();
            e.btnRetry->click();
        });
    }
    testsupport::TestDatabase db;
    int reports = 0;
};

} // namespace maintenancetest

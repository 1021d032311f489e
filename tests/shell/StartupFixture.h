#pragma once
// The start-up's world: a database file with operators, a registry kept in a
// temporary file, a program folder, a fixed clock, the end of the program
// recorded instead of run, and helpers that answer the start-up's dialogs.

#include "support/TestDatabase.h"

#include "data/NewDatabase.h"
#include "platform/db/Clock.h"
#include "platform/settings/Registry.h"
#include "services/CallOuts.h"
#include "services/CurrentOperator.h"
#include "services/ErrorRoutine.h"
#include "services/FenErreur.h"
#include "services/Forms.h"
#include "shell/FenRepertoire.h"
#include "shell/FenetrePrincipale1.h"
#include "shell/MainWindowSettings.h"
#include "shell/Install.h"
#include "shell/Startup.h"
#include "shell/fenLogin.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace startuptest {

using testsupport::prompts;

// The stored form of "SECRET", made once per test program (hashing is slow).
inline const QString& secretHash()
{
    static const QString hash = data::hashPassword(QStringLiteral("SECRET"));
    return hash;
}

class StartupTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        services::CallOuts::clear();
        settings::Registry::useFile(temp.file("registry.ini"));
        shell::setProgramFolder(db.folder());
        shell::setProgramEnd([this] { events << QStringLiteral("program ended"); });
        services::setProgramEndHook([this] {
            events << QStringLiteral("error routine ended the program");
            if (auto* main = services::Forms::find<shell::FenetrePrincipale1>()) main->Unload();
        });
        services::clearCurrentOperator();
        db::Clock::set(QDateTime(QDate(2002, 12, 9), QTime(8, 30, 0)));
        addOperator("B02", "Bernard", secretHash());
        addOperator("A01", "Alice", secretHash());
        shell::installShell();
    }
    void TearDown() override
    {
        // The hooks capture this fixture: its windows go now; every hook is reset after each test.
        services::Forms::unloadAll();
        testsupport::Test::TearDown();
    }

    void addOperator(const QString& code, const QString& name, const db::Value& password, bool reservations = true)
    {
        db.exec(R"(INSERT INTO "Operateurs" ("CodeOp", "NomOp", "Password", "AccesUsagers", "AccesReservation",
                   "AccesMAJ") VALUES (?, ?, ?, 1, ?, NULL))",
                {db::Value(code), db::Value(name), password, db::Value(reservations)});
    }
    // The start-up finds its connection closed.
    void closeConnection()
    {
        db.data().closeRecordsets();
        db.connection().close();
    }
    int logins() { return int(db.scalar(R"(SELECT COUNT(*) FROM "HistoryLogin")").toLong()); }
    // A write version above 2 in the header makes the engine treat the file as
    // read-only, whatever the rights of the user running the test (2 undoes it).
    static void setWriteVersion(const QString& path, char version)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(18));
        ASSERT_EQ(f.write(&version, 1), 1);
    }
    // The description of a database file refused at its opening.
    static QString refusal(const QString& path, const QString& reason)
    {
        return QStringLiteral("Impossible d'utiliser la base de données « %1 » : %2").arg(path, reason);
    }

    static QWidget* splash()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FenSplash")) return w;
        return nullptr;
    }

    // The folder picker: picks `folder` (or cancels when empty).
    void pick(const QString& folder, const std::function<void()>& meanwhile = {})
    {
        prompts().dialog("FenRepertoire", [=](QDialog& d) {
            if (meanwhile) meanwhile();
            auto& f = static_cast<shell::FenRepertoire&>(d);
            if (folder.isEmpty()) return f.btnAnnuler->click();
            EXPECT_TRUE(f.setCurrentFolder(folder));
            EXPECT_TRUE(f.BRepOK->isEnabled());
            f.BRepOK->click();
        });
    }
    // The error dialog with this title; presses its first button (Continuer, or Fermer
    // when it is the only one), "Fermer" of style 0, or Réessayer.
    enum class Press { First, Close, Retry };
    void answerError(const QString& title, Press press = Press::First, const QString& description = {})
    {
        prompts().dialog("FenErreur", [=](QDialog& d) {
            auto& f = static_cast<services::FenErreur&>(d);
            EXPECT_EQ(f.txtNomErreur->text(), title);
            if (!description.isEmpty()) { EXPECT_EQ(f.txtDescriptionErreur->text(), description); }
            (press == Press::First ? f.btnOK : press == Press::Close ? f.btnAnnuler : f.btnRetry)->click();
        });
    }
    // The login dialog: types the password and presses OK (a code chosen when given).
    void login(const QString& password, const std::function<void(shell::fenLogin&)>& before = {})
    {
        prompts().dialog("fenLogin", [=](QDialog& d) {
            auto& f = static_cast<shell::fenLogin&>(d);
            if (before) before(f);
            f.CPassword->setText(password);
            f.BOK->click();
        });
    }

    testsupport::TestDatabase db;
    testsupport::TempDir temp;
    QStringList events;
};

} // namespace startuptest

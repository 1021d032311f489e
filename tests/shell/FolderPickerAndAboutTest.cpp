/*
 * Drives the folder picker and the about box through scripted dialogs. A handler is queued with
 * prompts().dialog first, then the call that opens the dialog is made; the handler checks the
 * dialog's state and leaves it, and the call's result is checked afterwards. The picker tests
 * share a temporary folder with two subfolders, "avec" holding the sought file and "sans" empty.
 * The last test opens the error dialog from the about box instead.
 */
#include "support/TestSupport.h"

#include "services/ErrorRoutine.h"
#include "services/FenErreur.h"
#include "services/Forms.h"
#include "shell/FenRepertoire.h"
#include "shell/fenAbout.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace shell;
using services::Forms;
using testsupport::prompts;

namespace {

class FolderPicker : public testsupport::Test {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath("avec");
        QDir(dir.path()).mkpath("sans");
        QFile f(dir.file("avec/Velmoran.mdb"));
        // Opening for writing creates the file and leaves it empty: its presence alone must enable
        // OK.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Picks `folder` in the tree, checks OK's state there, then leaves as told.
    QString pick(const QString& folder, bool okEnabled, bool accept)
    {
        prompts().dialog("FenRepertoire", [=](QDialog& d) {
            auto& f = static_cast<FenRepertoire&>(d);
            EXPECT_TRUE(f.setCurrentFolder(folder));
            EXPECT_EQ(f.BRepOK->isEnabled(), okEnabled) << folder.toStdString();
            if (accept) f.BRepOK->click(); else QTest::keyClick(&f, Qt::Key_Escape);
        });
        return Forms::load<FenRepertoire>().Rechercher("Velmoran.mdb", "Base de données de Velmoran");
    }
    testsupport::TempDir dir;
};

TEST_F(FolderPicker, OkOnlyWhereTheFileIsAndTheAnswerIsRemembered)
{
    // A null and an empty QString compare equal, so this accepts either for a cancelled search.
    EXPECT_EQ(pick(dir.file("sans"), false, false), QString());
    const QString chosen = pick(dir.file("avec"), true, true);
    // Compared as QDir, so a different spelling of the same folder, such as a trailing separator,
    // does not fail the test.
    EXPECT_EQ(QDir(chosen), QDir(dir.file("avec")));

    // The next use opens on the folder chosen the first time; Esc still gives "".
    prompts().dialog("FenRepertoire", [&](QDialog& d) {
        auto& f = static_cast<FenRepertoire&>(d);
        EXPECT_EQ(QDir(f.currentFolder()), QDir(chosen));
        EXPECT_TRUE(f.BRepOK->isEnabled());
        EXPECT_EQ(f.txtRepertoire->text(), QStringLiteral("Base de données de Velmoran"));
        f.close();
    });
    EXPECT_EQ(Forms::load<FenRepertoire>().Rechercher("Velmoran.mdb", "Base de données de Velmoran"), QString());
}

TEST_F(FolderPicker, AnotherFileSoughtInTheSameFolderKeepsOkDisabled)
{
    // Leaves "avec" as the remembered folder, where DV_USAG.DBF is missing.
    pick(dir.file("avec"), true, true);
    prompts().dialog("FenRepertoire", [](QDialog& d) {
        EXPECT_FALSE(static_cast<FenRepertoire&>(d).BRepOK->isEnabled());
        d.close();
    });
    EXPECT_EQ(Forms::load<FenRepertoire>().Rechercher("DV_USAG.DBF", "Répertoire de Dorvik 3.0"), QString());
}

TEST(AboutBox, WithoutASystemInformationProgramSaysSoWithContinuer)
{
    // A name no machine should have, so the button takes the error path wherever the test runs.
    fenAbout::setSysInfoCandidates({"no-such-program-here"});
    fenAbout box;
    EXPECT_TRUE(box.lblVersion->text().startsWith("Version "));
    EXPECT_EQ(box.lblDescription->text(),
              QStringLiteral("Logiciel d'aide à la répartition pour les organismes de transports adaptés."));
    prompts().dialog("FenErreur", [](QDialog& d) {
        auto& e = static_cast<services::FenErreur&>(d);
        EXPECT_EQ(e.txtNomErreur->text(), QStringLiteral("Information sur le système non disponible."));
        EXPECT_EQ(e.btnOK->text(), QStringLiteral("Continuer"));
        EXPECT_FALSE(e.btnAnnuler->isVisible());
        e.btnOK->click();
    });
    box.cmdSysInfo->click();
    // Zero pending shows that the click really opened the error dialog.
    EXPECT_EQ(prompts().pending(), 0);
}

} // namespace

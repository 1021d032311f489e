// Closing user files from the users list: the current file or the selected
// ones, the reason required, the "AUTRE" comment added to the file's comments.
#include "../users/UsersFixture.h"

#include "platform/controls/DataCombo.h"
#include "platform/controls/TextBox.h"
#include "platform/db/Clock.h"
#include "platform/db/Criterion.h"
#include "services/FenErreur.h"
#include "user_maintenance/FenUsagersFermeture.h"
#include "user_maintenance/Install.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace userstest {
namespace {

using user_maintenance::FenUsagersFermeture;
using Drive = std::function<void(FenUsagersFermeture&)>;

// Runs the closing window from the users list over three open files, and compares the state,
// reason and date stored for them afterwards.
class Closing : public UsersList {
protected:
    void SetUp() override
    {
        UsersList::SetUp();
        // The closing date comes from this clock, which is why the tests can expect 2010-03-15.
        db::Clock::set(QDateTime(QDate(2010, 3, 15), QTime(9, 0)));
        user_maintenance::installUserMaintenance();
        // The window asks for the selected rows through this callback, which reads the grid at the
        // time of the call. It captures the fixture and must not be called once the test is over.
        FenUsagersFermeture::setSelectionUsagers([this] { return grid().selBookmarks().items(); });
        // Luc's existing comment lets a test see whether a closing adds to it or leaves it alone.
        addUser("00001", "Roy", "Luc", "A", {{"Commentaires", "Allergique"}});
        addUser("O'2", "Tremblay", "Julie");
        addUser("00003", "Gagnon", "Marc");
        // View 1 is where the list's delete command closes files; it is opened after the three
        // files are stored.
        open(1);
    }
    // Runs the list's delete command (closing in view 1) with the window driven by `drive`.
    void closeWith(const Drive& drive)
    {
        // Registered before the command is run, so that the window finds its handler when it
        // opens.
        prompts().dialog("FenUsagersFermeture", [drive](QDialog& d) { drive(static_cast<FenUsagersFermeture&>(d)); });
        main().ActiveBar_ToolClick(QStringLiteral("btnRetirer"));
        QApplication::processEvents();
    }
    // Makes a file's row current, whatever its number holds.
    void goTo(const QString& matricule)
    {
        // The matricule is quoted for the criterion because O'2 contains a quote. The search is
        // given the first row as its start, whatever row is current.
        ASSERT_TRUE(rs().find("Matricule = " + db::quoteCriterionText(matricule), 0, true, rs().bookmarkAt(0)));
    }
    // Sets the reason by its code, the value the combo is bound to, and not by its description.
    static void choose(FenUsagersFermeture& w, const char* code)
    {
        w.ChampFermetureRaison->setBoundText(QString::fromUtf8(code));
    }
    // State, reason and date joined by spaces. An open file has neither reason nor date and reads
    // "A  " with two trailing spaces; a closed one reads "F DECES 2010-03-15". The file must
    // exist, since row 0 is read without a check.
    QString stateOf(const QString& matricule)
    {
        const auto r = db.select(R"(SELECT "EtatDossier", "CodeFermeture", "DateFermeture" FROM "Usagers" WHERE "Matricule" = ?)",
                                 {db::Value(matricule)});
        return r.at(0, "EtatDossier").toString() + ' ' + r.at(0, "CodeFermeture").toString() + ' '
               + r.at(0, "DateFermeture").toString();
    }
};

TEST_F(Closing, TheCurrentFileIsClosedAfterTheSingularQuestion)
{
    // No row is selected in the grid, so the command applies to the current file.
    goTo("O'2");
    closeWith([](FenUsagersFermeture& w) {
        EXPECT_EQ(w.windowTitle(), "Fermeture de dossier");
        // The comment field is disabled until the reason "AUTRE" is chosen.
        EXPECT_FALSE(w.ChampFermetureCommentaire->isEnabled());
        choose(w, "DECES");
        prompts().answer(ui::Answer::Yes, "Êtes-vous certain de vouloir fermer ce dossier?");
        w.BFermetureOK->click();
    });
    EXPECT_EQ(stateOf("O'2"), "F DECES 2010-03-15");
    EXPECT_EQ(stateOf("00001"), "A  ");
    EXPECT_FALSE(services::Forms::isLoaded<FenUsagersFermeture>());
}

// The reason chosen is deleted from another copy before OK: no file is closed, and
// the window stays with the reason as chosen.
TEST_F(Closing, AReasonDeletedByAnotherCopyBeforeOkClosesNothing)
{
    // A reason made for this test, so that deleting it leaves the others in place.
    db.exec(R"(INSERT INTO "CodeFermeture" ("CodeFermeture", "Description") VALUES ('DEMENAGE', 'Déménagé'))");
    testsupport::OtherCopy other(db.path());
    goTo("O'2");
    // Noted inside the handler, while the window is still open; it is checked after the window has
    // been closed.
    bool open = false;
    closeWith([&](FenUsagersFermeture& w) {
        choose(w, "DEMENAGE");
        other.execute(R"(DELETE FROM "CodeFermeture" WHERE "CodeFermeture" = 'DEMENAGE')");
        // The question still comes first: the deleted code is found out once the operator has
        // answered Yes.
        prompts().answer(ui::Answer::Yes, "Êtes-vous certain de vouloir fermer ce dossier?");
        prompts().dialog("FenErreur", [](QDialog& d) {
            auto& f = static_cast<services::FenErreur&>(d);
            EXPECT_TRUE(f.txtDescriptionErreur->text().startsWith(
                "Enregistrement impossible: Le code « DEMENAGE » du champ « CodeFermeture » a été supprimé"));
            f.btnOK->click();   // Continuer
        });
        w.BFermetureOK->click();
        open = w.isVisible();
        EXPECT_EQ(w.ChampFermetureRaison->boundText(), "DEMENAGE");
        // The refused save leaves the window open, so the test closes it itself.
        w.reject();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(stateOf("O'2"), "A  ");
}

TEST_F(Closing, ExactlyTheSelectedFilesAreClosedAfterThePluralQuestion)
{
    goTo("00003");
    for (const char* m : {"O'2", "00001"}) {
        goTo(QString::fromUtf8(m));
        grid().selBookmarks().add(rs().bookmark());
    }
    // The current row moves to a file that is not selected. 00003 staying open at the end shows
    // that the selection, when there is one, replaces the current file and does not add to it.
    goTo("00003");
    closeWith([](FenUsagersFermeture& w) {
        choose(w, "DECES");
        // A part of the message is enough to match it; this sentence belongs to the question asked
        // for several files.
        prompts().answer(ui::Answer::Yes, "Leurs réservations régulières seront effacées par la prochaine mise à jour");
        w.BFermetureOK->click();
    });
    EXPECT_EQ(stateOf("O'2"), "F DECES 2010-03-15");
    EXPECT_EQ(stateOf("00001"), "F DECES 2010-03-15");
    EXPECT_EQ(stateOf("00003"), "A  ");
}

TEST_F(Closing, AutreAddsItsCommentToTheFileAndOtherReasonsWriteNone)
{
    struct Case { const char* code; const char* expected; };
    // The expected comments after each closing: "DECES" leaves the old text as it was, "AUTRE"
    // adds its own on a new line after a CR LF.
    for (const Case& c : {Case{"DECES", "Allergique"}, Case{"AUTRE", "Allergique\r\nParti en Floride"}}) {
        // Opens the files again and restores the comment, so the second case does not start from
        // what the first one wrote.
        db.exec(R"(UPDATE "Usagers" SET "Commentaires" = 'Allergique', "EtatDossier" = 'A')");
        goTo("00001");
        closeWith([&](FenUsagersFermeture& w) {
            // "AUTRE" comes first in both cases to enable the field and fill it. Switching to
            // "DECES" then disables the field but keeps its text, which must still not reach the
            // file.
            choose(w, "AUTRE");
            EXPECT_TRUE(w.ChampFermetureCommentaire->isEnabled());
            w.ChampFermetureCommentaire->setText("Parti en Floride");
            choose(w, c.code);
            EXPECT_EQ(w.ChampFermetureCommentaire->isEnabled(), QLatin1String(c.code) == "AUTRE");
            EXPECT_EQ(w.ChampFermetureCommentaire->text(), "Parti en Floride") << "the text is kept";
            prompts().answer(ui::Answer::Yes);
            w.BFermetureOK->click();
        });
        EXPECT_EQ(db.scalar(R"(SELECT "Commentaires" FROM "Usagers" WHERE "Matricule" = '00001')").toText(),
                  QString::fromUtf8(c.expected))
            << c.code;
        EXPECT_EQ(stateOf("00001"), QStringLiteral("F %1 2010-03-15").arg(QString::fromUtf8(c.code)));
    }
}

TEST_F(Closing, NoReasonOrNoLeavesTheWindowOpenAndWritesNothing)
{
    goTo("00001");
    closeWith([](FenUsagersFermeture& w) {
        // Without a reason the window stops at this message and does not ask for confirmation.
        prompts().answer(ui::Answer::Ok, "Vous devez entrer un motif de fermeture.");
        w.BFermetureOK->click();
        EXPECT_TRUE(w.isVisible());
        choose(w, "DECES");
        prompts().answer(ui::Answer::No, "fermer ce dossier?");
        w.BFermetureOK->click();
        EXPECT_TRUE(w.isVisible());
        // Answering No puts the focus on the cancel button, not back on OK.
        EXPECT_EQ(w.focusWidget(), w.BFermetureAnnuler);
        w.BFermetureAnnuler->click();
    });
    EXPECT_EQ(stateOf("00001"), "A  ");
}

// A failed write is reported once by the window with no file closed; "Réessayer",
// once the cause is gone, closes the file once and the window.
TEST_F(Closing, AFailedWriteIsReportedOnceAndRetryClosesTheFileOnce)
{
    // The trigger makes any update of "EtatDossier" fail, which stands for a write the database
    // refuses.
    db.exec(R"(CREATE TRIGGER f BEFORE UPDATE OF "EtatDossier" ON "Usagers" BEGIN SELECT RAISE(ABORT, 'refus'); END)");
    goTo("O'2");
    int reports = 0;
    closeWith([&](FenUsagersFermeture& w) {
        choose(w, "DECES");
        prompts().answer(ui::Answer::Yes, "Êtes-vous certain de vouloir fermer ce dossier?");
        prompts().dialog("FenErreur", [&](QDialog& d) {
            ++reports;
            auto& e = static_cast<services::FenErreur&>(d);
            EXPECT_EQ(e.txtNomErreur->text(), "Problème lors de la mise à jour.");
            // Checked while the report is on screen: the failed attempt has left the file open.
            EXPECT_EQ(stateOf("O'2"), "A  ");
            // The cause is removed before "Réessayer" is clicked, so the second attempt succeeds.
            // Were it left in place, the retry would fail again.
            db.exec("DROP TRIGGER f");
            e.btnRetry->click();
        });
        w.BFermetureOK->click();
    });
    // One report for one failure: neither the failed write nor the retry raises a second one.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(stateOf("O'2"), "F DECES 2010-03-15");
    EXPECT_FALSE(services::Forms::isLoaded<FenUsagersFermeture>());
}

TEST_F(Closing, EscInTheReasonClosesTheWindow)
{
    goTo("00001");
    closeWith([](FenUsagersFermeture& w) {
        choose(w, "DECES");
        w.ChampFermetureRaison->setFocus();
        // The key goes to the combo that has the focus, not to the window: the combo must not keep
        // Escape to itself. The reason already chosen is dropped and the file stays open.
        QTest::keyClick(w.ChampFermetureRaison, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(stateOf("00001"), "A  ");
}

} // namespace
} // namespace userstest

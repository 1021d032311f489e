// The login dialog: the first operator offered, case-insensitive passwords,
// Null and empty passwords, unlimited tries, the current operator captured.
#include "StartupFixture.h"

#include "platform/controls/DataCombo.h"
#include "platform/ui/Prompt.h"
#include "services/HistoryModule.h"
#include "services/RuntimeError.h"
#include "shell/LoginCheck.h"

#include <QTest>

using namespace startuptest;

namespace {

// Shows a real login dialog and keeps what it reported in `code` and `ended`, so a test can look
// at them after the dialog is gone.
class Login : public StartupTest {
protected:
    // Shows the dialog as the start-up does; `drive` answers it.
    bool run(const std::function<void(shell::fenLogin&)>& drive)
    {
        shell::fenLogin dialog;
        // Queued before runModal, which returns only when the handler has brought the dialog to
        // its end.
        prompts().dialog("fenLogin", [&](QDialog& d) { drive(static_cast<shell::fenLogin&>(d)); });
        ui::Prompt::runModal(dialog);
        EXPECT_FALSE(dialog.isVisible());
        // Copied out here because the dialog is destroyed when run returns.
        code = dialog.codeOperateur();
        ended = dialog.programmeTermine();
        return dialog.SuccesLogin;
    }
    static void choose(shell::fenLogin& f, const QString& code) { f.CNomUsager->setBoundText(code); }
    QString code;
    bool ended = false;
};

} // namespace

TEST(LoginPassword, CaseIsIgnoredNullNeverMatchesEmptyTextMatchesOnlyEmpty)
{
    const QString hash = secretHash();
    struct Case { QVariant stored; const char* typed; bool accepted; };
    // Null and empty text differ: Null refuses even an empty entry, while a stored "" accepts
    // exactly that and refuses "x".
    const Case cases[] = {
        {hash, "secret", true}, {hash, "SECRET", true}, {hash, "SeCrEt", true}, {hash, "secre", false},
        {hash, "", false},
        {QVariant(), "", false}, {QVariant(), "secret", false},
        {QString(""), "", true}, {QString(""), "x", false},
        {QString("SECRET"), "SECRET", false},   // a password kept in the clear is not a stored form
    };
    // The message shows the first 12 characters of the stored form. Null and "" both print as
    // nothing there, so the typed text has to tell such cases apart.
    for (const Case& c : cases)
        EXPECT_EQ(shell::motDePasseValide(c.stored, QString::fromUtf8(c.typed)), c.accepted)
            << c.stored.toString().left(12).toStdString() << " / " << c.typed;
}

// The check alone, on the operators' recordset: no dialog is shown.
using LoginCheck = StartupTest;
TEST_F(LoginCheck, CodeAndPasswordGiveTheOperatorOrARefusal)
{
    using Issue = shell::LoginResult::Issue;
    db::Recordset& operators = db.data().rsQueryOperateurs();
    struct Case { const char* code; const char* password; Issue issue; const char* row; };
    // Where `row` is null the position of the recordset is not checked. The last two codes hold a
    // quote and an SQL wildcard: a code is matched as plain text, so "A0_" does not find A01.
    const Case cases[] = {
        {"A01", "secret", Issue::Accepted, "A01"},
        {"B02", "SeCrEt", Issue::Accepted, "B02"},
        {"B02", "faux", Issue::WrongPassword, "B02"},   // left on the row that refused it
        {"", "secret", Issue::UnknownCode, nullptr},
        {"Z99", "secret", Issue::UnknownCode, nullptr},
        {"A01' OR '1'='1", "secret", Issue::UnknownCode, nullptr},
        {"A0_", "secret", Issue::UnknownCode, nullptr},
    };
    for (const Case& c : cases) {
        const shell::LoginResult r = shell::checkLogin(operators, c.code, c.password);
        EXPECT_EQ(r.issue, c.issue) << c.code << " / " << c.password;
        if (c.row) { EXPECT_EQ(operators.value("CodeOp").toText(), c.row) << c.code; }
        // A refusal carries no operator, even for B02 with a wrong password, where the row was
        // found.
        EXPECT_EQ(r.op.CodeOp, c.issue == Issue::Accepted ? QString(c.code) : QString()) << c.code;
    }
    const shell::LoginResult a = shell::checkLogin(operators, "A01", "secret");
    // A right has three states, so each is compared as an optional: true, Null and false.
    EXPECT_EQ(a.op.right(services::Right::AccesUsagers), std::optional<bool>(true));
    EXPECT_EQ(a.op.right(services::Right::AccesMAJ), std::nullopt) << "a Null right stays Null";
    EXPECT_EQ(a.op.right(services::Right::AccesOptions), std::optional<bool>(false));
    EXPECT_TRUE(services::currentOperator().CodeOp.isEmpty()) << "the check does not log in";

    closeConnection();
    // A failing database gives an exception, not a refusal: the caller must handle both.
    EXPECT_THROW(shell::checkLogin(operators, "A01", "secret"), db::DbException);
}

TEST_F(Login, FirstDisplayOffersTheFirstOperatorAndTheAcceptedOneBecomesCurrent)
{
    const bool ok = run([](shell::fenLogin& f) {
        EXPECT_EQ(f.windowTitle(), "Identification");
        EXPECT_EQ(f.codeOperateur(), "A01");
        EXPECT_EQ(f.CNomUsager->currentText(), "A01 - Alice");
        // Since an operator is already offered, the focus goes straight to the password.
        EXPECT_EQ(f.focusWidget(), f.CPassword);
        EXPECT_EQ(f.CPassword->echoMode(), QLineEdit::Password);
        f.CPassword->setText("secret");
        QTest::keyClick(f.CPassword, Qt::Key_Return);   // OK is the default button
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(code, "A01");
    // Read after the dialog is gone: the operator is kept outside it.
    const services::CurrentOperator& op = services::currentOperator();
    EXPECT_EQ(op.CodeOp, "A01");
    EXPECT_EQ(op.right(services::Right::AccesUsagers), std::optional<bool>(true));
    EXPECT_EQ(op.right(services::Right::AccesMAJ), std::nullopt) << "a Null right stays Null";
    EXPECT_EQ(op.right(services::Right::AccesOptions), std::optional<bool>(false));
    EXPECT_EQ(db.data().rsQueryOperateurs().value("CodeOp").toText(), "A01") << "left on the operator's row";
    EXPECT_EQ(logins(), 0) << "the start-up records the login, not the dialog";
}

TEST_F(Login, AWrongPasswordKeepsTheDialogWithItsTextSelectedThenTheRightOneIsAccepted)
{
    const bool ok = run([&](shell::fenLogin& f) {
        choose(f, "B02");
        f.CPassword->setText("faux");
        // The answer must be queued before the click, as the error dialog opens inside it, on top
        // of the login.
        answerError("Mot de passe invalide; recommencez");
        f.BOK->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.focusWidget(), f.CPassword);
        EXPECT_EQ(f.CPassword->selectedText(), "faux");
        // Typed key by key, because setText would replace the text whether selected or not.
        // Without the selection the box would read "fauxSecret".
        QTest::keyClicks(f.CPassword, "Secret");   // replaces the selection
        EXPECT_EQ(f.CPassword->text(), "Secret");
        f.BOK->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(services::currentOperator().CodeOp, "B02");
}

TEST_F(Login, NullPasswordNeverLogsInEmptyTextLogsInWithNothingTyped)
{
    // db::Value() is stored as Null, the next one as an empty text; the test turns on that
    // difference.
    addOperator("C03", "Null", db::Value());
    addOperator("D04", "Vide", db::Value(QString("")));
    // One showing of the dialog takes three refusals, two for C03 and one for D04, and then
    // accepts D04.
    EXPECT_TRUE(run([&](shell::fenLogin& f) {
        choose(f, "C03");
        for (const char* typed : {"", "secret"}) {
            f.CPassword->setText(QString::fromUtf8(typed));
            answerError("Mot de passe invalide; recommencez");
            f.BOK->click();
            EXPECT_TRUE(f.isVisible());
        }
        choose(f, "D04");
        f.CPassword->setText("x");
        answerError("Mot de passe invalide; recommencez");
        f.BOK->click();
        f.CPassword->clear();
        f.BOK->click();
    }));
    EXPECT_EQ(code, "D04");
}

TEST_F(Login, NoOperatorChosenIsAnUnknownUser)
{
    EXPECT_FALSE(run([&](shell::fenLogin& f) {
        choose(f, "");
        f.CPassword->setText("secret");
        answerError("Usager inconnu.");
        f.BOK->click();
        EXPECT_TRUE(f.isVisible());
        // An unknown user sends the focus to the list of operators, whereas a wrong password sends
        // it to the password.
        EXPECT_EQ(f.focusWidget(), f.CNomUsager);
        // The dialog stays open after the refusal, so it has to be cancelled for run to return.
        f.BAnnuler->click();
    }));
    EXPECT_TRUE(services::currentOperator().CodeOp.isEmpty());
}

TEST_F(Login, AFailureOfTheCheckEndsTheProgram)
{
    EXPECT_FALSE(run([&](shell::fenLogin& f) {
        // Closed once the dialog is on screen with its operators, so that the failure falls in the
        // check itself.
        closeConnection();
        f.CPassword->setText("secret");
        answerError("Problème lors de la vérification du mot de passe.");   // its only choice: Fermer
        f.BOK->click();
    }));
    EXPECT_TRUE(ended);
    // This test loads no main window; the next one does, and expects "program ended" as well.
    EXPECT_EQ(events, QStringList{"error routine ended the program"});
}

TEST_F(Login, AFailureShowingTheMainWindowAfterTheCheckEndsTheProgramToo)
{
    services::Forms::load<shell::FenetrePrincipale1>();
    // The password is right, so the check passes and the exception comes from the step after it,
    // when the main window asks for this form.
    services::CallOuts::setForm("FenAssistant", []() -> QWidget* {
        throw services::AppError(91, "Variable objet non définie");
    });
    EXPECT_FALSE(run([&](shell::fenLogin& f) {
        f.CPassword->setText("secret");
        answerError("Problème lors de la vérification du mot de passe.");   // its only choice: Fermer
        f.BOK->click();
    }));
    EXPECT_TRUE(ended);
    EXPECT_EQ(events, QStringList({"error routine ended the program", "program ended"}));
}

TEST_F(Login, EnregistreLoginStoresTheCodeAsAValue)
{
    services::EnregistreLogin("O'B");
    // The quote would end a literal if the code were pasted into the SQL text; coming back whole,
    // it was passed as a value.
    EXPECT_EQ(db.scalar(R"(SELECT "Operateur" FROM "HistoryLogin")").toText(), "O'B");
    // A failure is not reported: no dialog, and the next report does not describe it.
    db.connection().close();
    services::EnregistreLogin("A01");
    EXPECT_TRUE(db.connection().errors().isEmpty());
}

/*
 * Reports errors through TraiteErreur and ErrorTrap while prepared answers press the buttons of
 * the FenErreur dialog. A report draws on the connection's error list and the pending run-time
 * error, shows them, clears them and returns a result: 0 ends the program, 1 continues, 2 is OK, 3
 * Annuler and 4 retry. ErrorTrap turns that result into running the step again, going on or
 * skipping the remaining steps. The error source, the end-of-program hook and the pending error
 * are shared by the whole process, so the fixture installs or clears them around each test. An
 * answer must be prepared before the call that opens its dialog.
 */
#include "support/TestSupport.h"

#include "platform/db/DbError.h"
#include "services/ErrorRoutine.h"
#include "services/ErrorTrap.h"
#include "services/FenErreur.h"
#include "services/RuntimeError.h"
#include "services/StringTable.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace services;
using testsupport::prompts;

namespace {

// How the operator leaves the dialog.
enum class Leave { Ok, Annuler, Retry, CloseBox, Esc };

// Copied while the dialog is open, since a button no longer counts as visible once its window
// closes. The buttons are appended, so use a fresh Seen for each report or clear the list first.
struct Seen {
    QStringList buttons;          // visible choice buttons, top to bottom, with captions
    bool details = false;
    QString title, description, detailsText;
};

// Replaces the two outside ends of the error routine: where database errors come from and what
// ending the program does.
class ErrorDialog : public testsupport::Test {
protected:
    void SetUp() override
    {
        errors_.clear();
        // Hands out the address of the fixture's own list, so a test can fill it beforehand and
        // see afterwards that the routine emptied it.
        setConnectionErrorsProvider([this] { return &errors_; });
        // Counts the request instead of ending the process, so the test can go on and check it.
        setProgramEndHook([this] { ++ended_; });
    }
    void TearDown() override
    {
        // Both functions captured this fixture and would outlive it; a later report would then
        // call into a destroyed object.
        setConnectionErrorsProvider({});
        setProgramEndHook({});
        // The pending error is global and would otherwise show in the details of the next test's
        // report.
        clearPendingRuntimeError();
        testsupport::Test::TearDown();
    }

    // Reports through TraiteErreur and leaves the dialog as told; records what showed.
    int report(QString title, QString& description, int style, Leave leave, Seen* seen = nullptr)
    {
        // Capturing by reference works here because the dialog opens and closes inside the
        // TraiteErreur call below, before these locals go.
        prompts().dialog(QStringLiteral("FenErreur"), [&](QDialog& d) {
            auto& f = static_cast<FenErreur&>(d);
            if (seen) {
                for (QPushButton* b : {f.btnOK, f.btnAnnuler, f.btnRetry})
                    if (b->isVisible()) seen->buttons << b->text();
                seen->details = f.btnDetails->isVisible();
                seen->title = f.txtNomErreur->text();
                seen->description = f.txtDescriptionErreur->text();
                seen->detailsText = f.txtDetailsErreur->toPlainText();
            }
            switch (leave) {
            case Leave::Ok: f.btnOK->click(); break;
            case Leave::Annuler: f.btnAnnuler->click(); break;
            case Leave::Retry: f.btnRetry->click(); break;
            case Leave::CloseBox: f.close(); break;
            // Whether Esc closes the dialog depends on the dialog, so it is closed by hand only if
            // still open. Either way the modal loop ends and the test cannot hang.
            case Leave::Esc: QTest::keyClick(&f, Qt::Key_Escape); if (f.isVisible()) f.close(); break;
            }
        });
        // The description is passed by reference, so text the routine fills in reaches the caller
        // of report().
        return TraiteErreur(title, description, style);
    }

    db::DbErrorList errors_;
    int ended_ = 0;
};

// The fields are filled by position in the table below, so their order must match it. The close
// box and Esc exist in every style and therefore have a result in each row.
struct StyleCase {
    int style;
    QStringList buttons;
    bool details;
    int ok, annuler, retry, closeBox, esc;   // results; -1: that button is hidden
};

TEST_F(ErrorDialog, EveryStyleShowsItsButtonsAndGivesItsResults)
{
    // The close box and Esc give the result of btnAnnuler where it shows, otherwise that of btnOK.
    // Style 5 gives 3 for Annuler and 3 for the close box; style 1 has only btnOK, captioned
    // "Fermer", and gives 0 for all three.
    const QList<StyleCase> cases = {
        {0, {"Continuer", "Fermer", "Réessayer"}, true, 1, 0, 4, 0, 0},
        {1, {"Fermer"}, true, 0, -1, -1, 0, 0},
        {2, {"Continuer"}, false, 1, -1, -1, 1, 1},
        {3, {"Continuer", "Fermer"}, true, 1, 0, -1, 0, 0},
        {4, {"OK"}, true, 2, -1, -1, 2, 2},
        {5, {"OK", "Annuler"}, true, 2, 3, -1, 3, 3},
        {7, {"OK"}, false, 2, -1, -1, 2, 2},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        const QList<QPair<Leave, int>> ways = {{Leave::Ok, c.ok}, {Leave::Annuler, c.annuler},
            {Leave::Retry, c.retry}, {Leave::CloseBox, c.closeBox}, {Leave::Esc, c.esc}};
        for (const auto& [leave, expected] : ways) {
            // A hidden button is not a way out of this style.
            if (expected < 0) continue;
            SCOPED_TRACE("leave " + std::to_string(int(leave)));
            // Reset for each way out, because the check below expects exactly 0 or 1 for this
            // report alone.
            ended_ = 0;
            // The text is not empty, so the routine has no reason to replace it, and it is made
            // anew because the routine may write to it.
            QString description = QStringLiteral("x");
            Seen seen;
            const int result = report(QStringLiteral("Titre"), description, c.style, leave, &seen);
            EXPECT_EQ(result, expected);
            EXPECT_EQ(seen.buttons, c.buttons);
            EXPECT_EQ(seen.details, c.details);
            EXPECT_EQ(ended_, expected == 0 ? 1 : 0) << "only result 0 ends the program";
        }
    }
}

TEST_F(ErrorDialog, DetailsButtonFoldsAndUnfolds)
{
    prompts().dialog(QStringLiteral("FenErreur"), [](QDialog& d) {
        auto& f = static_cast<FenErreur&>(d);
        // Measured before the first click, as folding again must bring back exactly this height.
        const int folded = f.height();
        EXPECT_EQ(f.btnDetails->text(), QStringLiteral("Détails >>"));
        f.btnDetails->click();
        EXPECT_EQ(f.btnDetails->text(), QStringLiteral("<< Détails"));
        EXPECT_TRUE(f.detailsUnfolded());
        EXPECT_GT(f.height(), folded);
        f.btnDetails->click();
        EXPECT_EQ(f.btnDetails->text(), QStringLiteral("Détails >>"));
        EXPECT_EQ(f.height(), folded);
        f.btnOK->click();
    });
    // This overload takes no description; the style comes second. In style 4 the button gives
    // ResultOk.
    EXPECT_EQ(TraiteErreur(QStringLiteral("T"), 4), ResultOk);
}

TEST_F(ErrorDialog, ALongDescriptionMakesTheDialogTallerAndIsNotCut)
{
    // Set by the pass with one line and compared in the pass with nine, so the short text must
    // come first.
    int shortHeight = 0;
    for (int lines : {1, 9}) {
        QStringList text;
        for (int i = 0; i < lines; ++i) text << QStringLiteral("00%1 Tremblay, Julie: 2 réservations régulières.").arg(i);
        QString description = text.join(u'\n');
        prompts().dialog(QStringLiteral("FenErreur"), [&](QDialog& d) {
            auto& f = static_cast<FenErreur&>(d);
            QLabel& box = *f.txtDescriptionErreur;
            // For a wrapped label, heightForWidth gives the height the whole text needs at that
            // width; a smaller box would cut it.
            EXPECT_GE(box.height(), box.heightForWidth(box.width())) << lines << " lines";
            EXPECT_LE(box.geometry().bottom(), f.height());
            if (lines == 1) shortHeight = f.height();
            else EXPECT_GT(f.height(), shortHeight);
            // Unfolding must place the details under the taller description and not at the
            // position that suits a short one.
            f.btnDetails->click();
            EXPECT_GE(f.txtDetailsErreur->y(), box.geometry().bottom()) << "the details box stays below it";
            f.btnOK->click();
        });
        QString title = QStringLiteral("Retrait impossible.");
        TraiteErreur(title, description, 0);
    }
}

TEST_F(ErrorDialog, EmptyDescriptionTakesTheFirstDatabaseErrorsText)
{
    // The first error supplies the description and 3021 has a French text. The second appears in
    // the details only, so the order of adding matters.
    errors_.add({3021, QStringLiteral("No current record."), QStringLiteral("db"), QStringLiteral("HY000")});
    errors_.add({3704, QStringLiteral("Closed."), QStringLiteral("db2"), QStringLiteral("01000")});
    QString description;
    Seen seen;
    // The title is empty too, so the dialog falls back to its general title.
    report(QString(), description, 0, Leave::Ok, &seen);
    EXPECT_EQ(description, QStringLiteral("Aucun enregistrement pointé.")) << "written back to the caller";
    EXPECT_EQ(seen.description, description);
    EXPECT_EQ(seen.title, QStringLiteral("Une erreur est survenue"));
    const QString expected =
        "Erreur de la base de donnée:\n  * Numéro     : 3021\n  * Description: No current record.\n"
        "  * Source     : db\n  * SQL State  : HY000\n\n"
        "Erreur de la base de donnée:\n  * Numéro     : 3704\n  * Description: Closed.\n"
        "  * Source     : db2\n  * SQL State  : 01000\n\n";
    EXPECT_EQ(seen.detailsText, expected);
    EXPECT_TRUE(errors_.isEmpty()) << "the connection's errors are cleared after the report";

    // The next report shows only what happened since.
    QString again;
    // A second Seen, so that nothing from the first report can pass for the result of this one.
    Seen second;
    report(QStringLiteral("T"), again, 0, Leave::Ok, &second);
    EXPECT_EQ(second.detailsText, QString());
    // With no error left to describe, the dialog shows the hint instead of an empty label.
    EXPECT_EQ(second.description, QStringLiteral("Cliquez sur le bouton Détails pour plus de renseignements."));
}

TEST_F(ErrorDialog, UnknownNumberOrRuntimeErrorFallsBackToTheDetailsHint)
{
    // This number has no text of its own. Unlike 3021 above, nothing is written back: the hint
    // appears in the dialog while the caller's description stays empty.
    errors_.add({-2147467259, QStringLiteral("refused"), QStringLiteral("db"), QStringLiteral("23000")});
    QString description;
    Seen seen;
    report(QStringLiteral("T"), description, 0, Leave::Ok, &seen);
    EXPECT_EQ(description, QString()) << "an unknown number gives an empty text";
    EXPECT_EQ(seen.description, QStringLiteral("Cliquez sur le bouton Détails pour plus de renseignements."));

    // The first report emptied the database errors, so the details hold this block alone. It has
    // no SQL State line, which only database errors carry.
    setPendingRuntimeError({91, QStringLiteral("Object variable not set"), QStringLiteral("Velmoran")});
    QString d2;
    Seen rt;
    report(QStringLiteral("T"), d2, 0, Leave::Ok, &rt);
    EXPECT_EQ(rt.detailsText, QStringLiteral("Erreur interne:\n  * Numéro     : 91\n  * Description: Object variable not set\n"
                                             "  * Source     : Velmoran\n\n"));
    // Number 0 stands for no pending error.
    EXPECT_EQ(pendingRuntimeError().number, 0) << "the run-time error is cleared";
}

TEST(MessageErreurADO, KnownAndUnknownNumbers)
{
    EXPECT_EQ(MessageErreurADO(3021), QStringLiteral("Aucun enregistrement pointé."));
    EXPECT_EQ(MessageErreurADO(3705), QStringLiteral("Opération invalide si l'objet est ouvert"));
    // Compared with the string table entry itself, so this checks which entry the number leads to,
    // not its wording.
    EXPECT_EQ(MessageErreurADO(3709), LoadResString(17150));
    EXPECT_EQ(MessageErreurADO(1234), QString());
}

// Gives the trap tests their own suite name while keeping the fixture's hooks and error list.
class Trap : public ErrorDialog {};

TEST_F(Trap, RetryRerunsOnlyTheFailedStep)
{
    QStringList ran;
    int attempts = 0;
    prompts().dialog("FenErreur", [](QDialog& d) { static_cast<FenErreur&>(d).btnRetry->click(); });
    ErrorTrap trap(QStringLiteral("Titre"));
    trap.step([&] { ran << "a"; });
    // The step records itself before it throws, so both runs show in the list. Only the first
    // attempt fails, which is why one prepared answer is enough.
    trap.step([&] { ran << "b"; if (++attempts == 1) throw std::runtime_error("boom"); });
    trap.step([&] { ran << "c"; });
    EXPECT_EQ(ran, (QStringList{"a", "b", "b", "c"}));
    EXPECT_FALSE(trap.leaving());
    // failed() stays true although the second attempt succeeded: it tells that a failure happened,
    // not that one remains.
    EXPECT_TRUE(trap.failed());
}

TEST_F(Trap, ContinueGoesOnAndLeaveSkipsTheRest)
{
    QStringList ran;
    prompts().dialog("FenErreur", [](QDialog& d) { static_cast<FenErreur&>(d).btnOK->click(); });   // Continuer
    // The same button, btnOK, has two meanings in this test. In the default style it is
    // "Continuer" and the next step runs; in style 4 it is "OK" and the remaining steps are
    // skipped.
    ErrorTrap goOn(QStringLiteral("T"));
    goOn.step([&] { throw AppError(13, QStringLiteral("Type mismatch")); });
    goOn.step([&] { ran << "next"; });
    EXPECT_EQ(ran, QStringList{"next"});

    ran.clear();
    prompts().dialog("FenErreur", [](QDialog& d) { static_cast<FenErreur&>(d).btnOK->click(); });   // OK: leave
    ErrorTrap leave(QStringLiteral("T"), 4);
    leave.step([&] { throw std::runtime_error("x"); });
    leave.step([&] { ran << "never"; });
    // The trap does not throw or return for its caller: it only skips later steps, and code
    // outside a step has to ask leaving().
    EXPECT_TRUE(leave.leaving());
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(leave.lastResult(), ResultOk);

    // A failure caught elsewhere and reported through the trap leaves as a failed step does.
    prompts().dialog("FenErreur", [](QDialog& d) { static_cast<FenErreur&>(d).btnOK->click(); });   // Continuer
    ErrorTrap reported(QStringLiteral("T"));
    // No step has run and no exception is in flight, yet the result is handled as after a failed
    // step.
    reported.report();
    EXPECT_FALSE(reported.leaving());
    prompts().dialog("FenErreur", [](QDialog& d) { static_cast<FenErreur&>(d).btnOK->click(); });   // OK: leave
    ErrorTrap reportedOk(QStringLiteral("T"), 4);
    reportedOk.report();
    EXPECT_TRUE(reportedOk.leaving());

    // Fermer gives result 0. The hook only counts here, so control comes back to the test, and the
    // trap must still skip the following step.
    prompts().dialog("FenErreur", [](QDialog& d) { static_cast<FenErreur&>(d).btnAnnuler->click(); });  // Fermer
    ErrorTrap end(QStringLiteral("T"));
    end.step([&] { throw std::runtime_error("x"); });
    end.step([&] { ran << "never"; });
    EXPECT_TRUE(end.leaving());
    EXPECT_EQ(ended_, 1);
    EXPECT_TRUE(ran.isEmpty());
}

TEST(StringTable, TextsAsStoredAndUnknownIds)
{
    EXPECT_EQ(LoadResString(14030), QStringLiteral("Erreur lors du retrait d'un enregistrement"));
    EXPECT_EQ(LoadResString(16120), QStringLiteral("Erreur lors du rafraîchissement des motifs"));
    EXPECT_EQ(LoadResString(12050), QStringLiteral("Erreur lors de l'ajout."));
    EXPECT_EQ(LoadResString(17110), QStringLiteral("Opération invalide si l'objet est ouvert"));
    // Only the first 22 characters are compared, enough to tell the English text from the French
    // one.
    EXPECT_EQ(LoadResString(17020, StringVariant::English).left(22), QStringLiteral("Either BOF or EOF is T"));
    EXPECT_EQ(LoadResString(16060, StringVariant::English), LoadResString(16060)) << "French where no English text";
    EXPECT_EQ(LoadResString(4242), QString());
    EXPECT_EQ(LoadResString(11000), QString()) << "section markers are not loaded";
}

} // namespace

// A handler that throws, as a click or a key handler can.
class ThrowingHandler : public QObject {
public:
    bool event(QEvent* e) override
    {
        // Only the event the test sends throws; any other event that reaches the object is handled
        // as usual.
        if (e->type() == QEvent::User) throw AppError(91, QStringLiteral("Object variable not set"));
        return QObject::event(e);
    }
};

TEST_F(ErrorDialog, AnExceptionEscapingAHandlerIsReportedAndTheProgramGoesOnOrEnds)
{
    ThrowingHandler handler;
    Seen seen;
    // Prepares one dialog. The choice is copied because the parameter is gone when the dialog
    // opens, while seen is shared with the test and so has its buttons cleared first.
    auto answer = [&](bool close) {
        prompts().dialog(QStringLiteral("FenErreur"), [&seen, close](QDialog& d) {
            auto& f = static_cast<FenErreur&>(d);
            seen.buttons.clear();
            for (QPushButton* b : {f.btnOK, f.btnAnnuler, f.btnRetry})
                if (b->isVisible()) seen.buttons << b->text();
            seen.title = f.txtNomErreur->text();
            (close ? f.btnAnnuler : f.btnOK)->click();
        });
    };
    answer(false);
    QEvent first(QEvent::User);
    // sendEvent passes through the application's notify, where an exception from a handler can be
    // caught; calling handler.event() directly would bypass it. It is also synchronous, so the
    // dialog has been answered when it returns.
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&handler, &first));
    // There is no "Réessayer": the operator can go on or end, but the event is not delivered
    // again.
    EXPECT_EQ(seen.buttons, (QStringList{"Continuer", "Fermer"}));
    EXPECT_EQ(seen.title, QStringLiteral("Une erreur est survenue"));
    EXPECT_EQ(ended_, 0);
    answer(true);
    QEvent second(QEvent::User);
    QCoreApplication::sendEvent(&handler, &second);
    EXPECT_EQ(ended_, 1) << "Fermer ends the program as the error routine does";
}

TEST_F(ErrorDialog, AFailureIgnoredOnPurposeLeavesNoDetailsForTheNextReport)
{
    // Both sources are filled beforehand, so the checks below show that an ignored failure also
    // clears what was already waiting.
    setPendingRuntimeError({5, QStringLiteral("stale"), QStringLiteral("Velmoran")});
    errors_.add(db::DbError{});
    // The result is false when the function failed and true when it ran through.
    EXPECT_FALSE(ignoringFailure([] { throw std::runtime_error("row gone"); }));
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_EQ(pendingRuntimeError().number, 0);
    EXPECT_TRUE(ignoringFailure([] {}));
    // An int is not a std::exception, so it passes through to the caller instead of being dropped.
    EXPECT_THROW(ignoringFailure([] { throw 42; }), int) << "only the program's own failures are dropped";
}

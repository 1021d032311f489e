#pragma once
// The one door to message boxes and modal dialogs.
//
// In the program a message is a French QMessageBox and a modal dialog runs with
// exec(). In tests a PromptScript is installed: it answers each prompt in order,
// records what was asked, and reports any prompt it did not expect (which then
// gets a safe default answer instead of blocking).

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QDialog;

namespace ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Icon { None, Information, Question, Warning, Critical };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// What was asked, as the script saw it.
struct PromptRecord {
    enum class Kind { Message, Dialog };
    Kind kind = Kind::Message;
    QString title;
    QString text;              // message text; a dialog's objectName
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
};

class PromptScript;

class Prompt {
public:
    // Shows a message box and returns the button chosen. Closing the box gives
    // the escape answer of its buttons (Cancel, No, or Ok for a lone OK).
    static Answer message(const QString& title, const QString& text,
                          Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                          Answer defaultAnswer = Answer::Ok);

    // Runs a dialog modally and returns its result code.
    static int runModal(QDialog& dialog);

    // Installs a script (tests); nullptr returns to real dialogs.
    static void setScript(PromptScript* script);
    static PromptScript* script();

    // The answer a box gives when closed without a button.
    static Answer escapeAnswer(Buttons buttons);
};

// A test's answers, consumed in order.
class PromptScript {
public:
    using Drive = std::function<void(QDialog&)>;

    // Expects a message box; when textContains is not empty the text must contain it.
    PromptScript& answer(Answer a, const QString& textContains = {});
    // Expects a modal dialog with this objectName (empty: any). drive() receives it
    // shown and must close it (accept, reject, done, hide or a button click).
    PromptScript& dialog(const QString& objectName, Drive drive);

    const QList<PromptRecord>& asked() const { return asked_; }
    qsizetype pending() const { return steps_.size(); }
    void clear();

    // Called for every prompt that was not expected or did not match.
    std::function<void(const QString&)> onUnexpected;

private:
    friend class Prompt;
    struct Step {
        PromptRecord::Kind kind;
        Answer answer = Answer::Ok;
        QString match;
        Drive drive;
    };
    QList<Step> steps_;
    QList<PromptRecord> asked_;
    void fail(const QString& what);
};

} // namespace ui

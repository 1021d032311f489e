/*
 * Puts questions to the operator through message boxes and modal dialogs, or takes the replies
 * from a script while one is set. A scripted prompt is first recorded, then compared with the
 * front step of the queue, so steps must be added in the order in which the prompts will come. A
 * prompt that does not fit is reported through fail and gets the escape answer or a rejected
 * dialog, and the calling code goes on from there.
 */
#include "platform/ui/Prompt.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace ui {

namespace {
// Not owned: the script must outlive its use here, and setting null brings the real boxes back.
PromptScript* g_script = nullptr;

QString answerText(Answer a)
{
    switch (a) {
    case Answer::Ok: return QStringLiteral("OK");
    case Answer::Cancel: return QStringLiteral("Annuler");
    case Answer::Yes: return QStringLiteral("Oui");
    case Answer::No: return QStringLiteral("Non");
    case Answer::Retry: return QStringLiteral("Réessayer");
    case Answer::Abort: return QStringLiteral("Abandonner");
    case Answer::Ignore: return QStringLiteral("Ignorer");
    }
    return {};
}

// Serves both as the buttons of a real box and as the answers a script may give to it.
QList<Answer> answersOf(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    }
    return {Answer::Ok};
}

// The role affects how the box arranges the button; the answer returned comes from the button
// itself.
QMessageBox::ButtonRole roleOf(Answer a)
{
    switch (a) {
    case Answer::Ok: case Answer::Yes: return QMessageBox::AcceptRole;
    case Answer::No: return QMessageBox::NoRole;
    case Answer::Cancel: case Answer::Abort: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
    }
}
} // namespace

// For each button set named in answersOf the result is one of its buttons, so the box always finds
// its escape button. The default covers the three sets that have a Cancel.
Answer Prompt::escapeAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    default: return Answer::Cancel;
    }
}

void Prompt::setScript(PromptScript* script) { g_script = script; }
PromptScript* Prompt::script() { return g_script; }

Answer Prompt::message(const QString& title, const QString& text, Buttons buttons,
                       Icon icon, Answer defaultAnswer)
{
    const QList<Answer> allowed = answersOf(buttons);
    if (g_script) {
        // Recorded before any check, so the record also holds the prompts that did not fit.
        g_script->asked_.append({PromptRecord::Kind::Message, title, text, buttons, icon});
        const QString seen = QStringLiteral("message \"%1\": \"%2\"").arg(title, text);
        // A step of the other kind stays in the queue: a dialog step at the front survives an
        // unexpected message and can still meet its dialog.
        if (g_script->steps_.isEmpty() || g_script->steps_.front().kind != PromptRecord::Kind::Message) {
            g_script->fail(QStringLiteral("unexpected ") + seen);
            return escapeAnswer(buttons);
        }
        // From here the step is used up even if its text or answer turns out wrong, and the next
        // prompt meets the next step.
        const PromptScript::Step step = g_script->steps_.takeFirst();
        if (!step.match.isEmpty() && !text.contains(step.match)) {
            g_script->fail(QStringLiteral("expected a message containing \"%1\", got %2").arg(step.match, seen));
            return escapeAnswer(buttons);
        }
        if (!allowed.contains(step.answer)) {
            g_script->fail(QStringLiteral("answer %1 is not a button of %2").arg(answerText(step.answer), seen));
            return escapeAnswer(buttons);
        }
        return step.answer;
    }

    // The box stands over the window the operator is in, and that window gets the keyboard
    // back when it closes: a window manager would otherwise hand it to the main window.
    // Made on the heap: the owner may go while the box is up, taking the box with it.
    QPointer<QWidget> owner = QApplication::activeWindow();
    // Noted before the box opens, since the box takes the focus for itself.
    QPointer<QWidget> focus = QApplication::focusWidget();
    QPointer<QMessageBox> box = new QMessageBox(owner);
    box->setWindowTitle(title);
    box->setText(text);
    switch (icon) {
    case Icon::None: box->setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box->setIcon(QMessageBox::Information); break;
    case Icon::Question: box->setIcon(QMessageBox::Question); break;
    case Icon::Warning: box->setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box->setIcon(QMessageBox::Critical); break;
    }
    QList<QPair<QAbstractButton*, Answer>> made;
    for (Answer a : allowed) {
        QPushButton* b = box->addButton(answerText(a), roleOf(a));
        made.append({b, a});
        // A default answer that is not among the buttons sets none and leaves the choice to Qt.
        if (a == defaultAnswer) box->setDefaultButton(b);
        if (a == escapeAnswer(buttons)) box->setEscapeButton(b);
    }
    box->exec();
    // The pointer is null when the owner was destroyed during exec. The buttons in the list went
    // with the box, so nothing below may touch them.
    if (!box) return escapeAnswer(buttons);
    // Stays the result if the box closed without one of its buttons being clicked.
    Answer answer = escapeAnswer(buttons);
    for (const auto& [b, a] : made)
        if (box->clickedButton() == b) answer = a;
    delete box;
    if (owner && owner->isVisible()) {
        owner->activateWindow();
        // The widget may have been destroyed or moved to another window meanwhile; then only the
        // window is activated.
        if (focus && focus->window() == owner) focus->setFocus(Qt::OtherFocusReason);
    }
    return answer;
}

int Prompt::runModal(QDialog& dialog)
{
    if (!g_script) return dialog.exec();

    // For a dialog the object name takes the place of the text; the buttons and icon are mere
    // fillers.
    g_script->asked_.append({PromptRecord::Kind::Dialog, dialog.windowTitle(), dialog.objectName(),
                             Buttons::Ok, Icon::None});
    const QString seen = QStringLiteral("dialog %1 \"%2\"").arg(dialog.objectName(), dialog.windowTitle());
    if (g_script->steps_.isEmpty() || g_script->steps_.front().kind != PromptRecord::Kind::Dialog) {
        g_script->fail(QStringLiteral("unexpected ") + seen);
        return QDialog::Rejected;
    }
    const PromptScript::Step step = g_script->steps_.takeFirst();
    // A dialog must match by its whole object name, where a message need only contain the text; an
    // empty match accepts any dialog.
    if (!step.match.isEmpty() && step.match != dialog.objectName()) {
        g_script->fail(QStringLiteral("expected dialog %1, got %2").arg(step.match, seen));
        return QDialog::Rejected;
    }
    // Cleared first, so a dialog that is merely hidden, without accept or done, counts as
    // cancelled.
    dialog.setResult(QDialog::Rejected);
    // Shown without exec, so no event loop waits here: the step's drive function has to close the
    // dialog before it returns.
    dialog.show();
    // A window may unload itself as it closes, and the events the script lets run can take it: as exec does, that is a cancel.
    const QPointer<QDialog> guard(&dialog);
    if (step.drive) step.drive(dialog);
    if (!guard) return QDialog::Rejected;
    if (dialog.isVisible()) {
        g_script->fail(QStringLiteral("the script left %1 open").arg(seen));
        // Hidden so it does not stay on screen during the prompts that follow.
        dialog.hide();
    }
    return dialog.result();
}

PromptScript& PromptScript::answer(Answer a, const QString& textContains)
{
    steps_.append({PromptRecord::Kind::Message, a, textContains, {}});
    return *this;
}

PromptScript& PromptScript::dialog(const QString& objectName, Drive drive)
{
    // The answer only fills its place; runModal does not read it.
    steps_.append({PromptRecord::Kind::Dialog, Answer::Ok, objectName, std::move(drive)});
    return *this;
}

void PromptScript::clear()
{
    // Steps and records go, but the onUnexpected handler stays set.
    steps_.clear();
    asked_.clear();
}

void PromptScript::fail(const QString& what)
{
    // The handler is optional; without one, a prompt that did not fit shows only in the fallback
    // it returns.
    if (onUnexpected) onUnexpected(what);
}

} // namespace ui

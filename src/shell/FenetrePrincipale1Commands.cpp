// The one tool-click handler: the command table's rows, after the operator's
// right; and the main window's own display, window, clipboard and help commands.
#include "shell/FenetrePrincipale1.h"

#include "platform/commandbars/CommandBars.h"
#include "platform/ui/Prompt.h"
#include "services/ErrorRoutine.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/ListState.h"
#include "services/RuntimeError.h"
#include "services/StringTable.h"
#include "services/CallOuts.h"
#include "shell/CommandTable.h"
#include "shell/HelpWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace shell {

using services::CallOuts;

namespace {

constexpr int kMissingHelp = str::HelpFileMissing;

void showRefusal()
{
    ui::Prompt::message(QStringLiteral("Accès de l'opérateur"),
                        QStringLiteral("Accès refusé: Vous n'avez pas la permission!"), ui::Buttons::Ok,
                        ui::Icon::Warning);
}

} // namespace

// Traps nothing itself: an exception from the check passes to the caller, which is why trapped
// commands come through rightGranted instead.
bool FenetrePrincipale1::operatorAllows(services::Right right)
{
    if (services::currentOperator().allows(right)) return true;
    showRefusal();
    return false;
}

// Runs operatorAllows as a trapped step. read tells a completed check from one that threw: after
// an ordinary refusal it is true and the message has been shown; after an error it is still false,
// and granted keeps its initial false.
bool FenetrePrincipale1::rightGranted(services::ErrorTrap& trap, services::Right right)
{
    bool granted = false;
    bool read = false;
    trap.step([&] {
        granted = operatorAllows(right);
        read = true;
    });
    // Tested first, so an operator who chose to leave the command at the error gets no refusal
    // message on top.
    if (trap.leaving()) return false;
    if (!read) showRefusal();
    return granted;
}

// Identifies the window by the object name of the widget inside the MDI frame, so a list window
// must carry its form name there for ActiveBar_ToolClick to recognise it.
QString FenetrePrincipale1::activeListWindow() const
{
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    return (sub && sub->widget()) ? sub->widget()->objectName() : QString();
}

void FenetrePrincipale1::runTarget(const Target& target)
{
    if (target.run) target.run(*this);
    else if (target.member) CallOuts::call(*target.member, target.argument);
}

// Finds the command's row, picks its target and checks the right before running it. A row without
// list-window targets has a single target; for the others the active window chooses.
void FenetrePrincipale1::ActiveBar_ToolClick(const QString& tool)
{
    const Command* command = findCommand(tool);
    if (!command) return;   // openers, separators, labels, the window list...

    services::ErrorTrap trap(services::LoadResString(str::ErrorInCommand), 3);
    // Commands without a trap of their own let errors reach the trap of the
    // member they call; what escapes is still reported with the commands' pattern.
    auto step = [&](const std::function<void()>& body) {
        if (command->trapped) return trap.step(body);
        try {
            body();
        } catch (...) {
            services::notePendingException();
            trap.report();   // "Fermer" leaves the command, as a trapped step would
            return false;
        }
        return true;
    };
    auto allowed = [&](const std::optional<services::Right>& right) {
        if (!right) return true;
        if (command->trapped) return rightGranted(trap, *right);
        return operatorAllows(*right);
    };

    if (!command->onListWindow()) {
        if (!allowed(command->target.right)) return;
        if (!command->target.nothing) step([&] { runTarget(command->target); });
        return;
    }

    // On the active list window. A right shared by both windows is checked
    // before the window is looked at; otherwise the window decides the right.
    const bool sameRight = command->users && command->board && command->users->right == command->board->right;
    // If both sides need right A, this one check covers both. If the users side needs A and the
    // board B, nothing is asked yet, and only the active side's right is checked further down.
    if (sameRight && !allowed(command->users->right)) return;
    if (trap.leaving()) return;
    bool board = false;
    // Any other active window, or none, leaves board false and selects the users side. So does an
    // error here after which the command goes on.
    step([&] { board = activeListWindow() == QLatin1String("FenReservation"); });
    if (trap.leaving()) return;
    const std::optional<Target>& side = board ? command->board : command->users;
    // The command has no work on this window: it ends silently, before a right is asked for.
    if (!side) return;
    if (!sameRight && !allowed(side->right)) return;
    if (trap.leaving() || side->nothing) return;
    step([&] { runTarget(*side); });
}

void FenetrePrincipale1::RechercheProchain() { ActiveBar_ToolClick(QStringLiteral("btnRechercherSuivant")); }

void FenetrePrincipale1::ExecuteAutoRep(int TypeRep)
{
    CallOuts::call(services::members::FenReservation::AutoRepBookmarks, TypeRep);
}

void FenetrePrincipale1::ReactiverDossier() { CallOuts::call(services::members::FenUsagers::ReactiverDossier); }

void FenetrePrincipale1::AfficherTelephones()
{
    services::ErrorTrap trap(services::LoadResString(str::ErrorInCommand), 3);
    trap.step([] { CallOuts::call(services::members::FenTelephones::Show); });
}

void FenetrePrincipale1::Rechercher(int mode)
{
    const QString band = QStringLiteral("barRecherche");
    if (!bars_->isBandVisible(band)) {
        bars_->setBandVisible(band, true);
        bars_->recalcLayout();
    }
    CallOuts::call(services::members::FenRech::SetModeOperation, mode);
    // Lets the events pending from showing the band run before the focus is moved into it.
    QCoreApplication::processEvents();
    CallOuts::call(services::members::FenRech::FocusCChampFiltre);
}

void FenetrePrincipale1::toggleBand(const QString& toolName, const QString& band)
{
    // The tool's check mark decides, not the band's visibility: checked means hide and uncheck,
    // unchecked means show and check.
    commandbars::Tool* t = bars_->tool(toolName);
    const bool show = !t->isChecked();
    bars_->setBandVisible(band, show);
    t->setChecked(show);
    bars_->recalcLayout();
}

void FenetrePrincipale1::tile(Qt::Orientation orientation)
{
    // Hidden and minimized windows take no share, so n counts only the windows to be placed, and
    // the early return keeps the divisions below from seeing zero.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (w->isVisible() && !w->isMinimized()) windows << w;
    if (windows.isEmpty()) return;
    const QRect area = mdi_->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        // A maximized window has to return to normal before it can take a tile's geometry.
        windows[i]->showNormal();
        if (orientation == Qt::Horizontal) {
            // Horizontal stacks full-width rows: 3 windows in a height of 800 get 266 each, at 0,
            // 266 and 532, and the remainder of 2 pixels stays free at the bottom.
            const int h = area.height() / n;
            windows[i]->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            windows[i]->setGeometry(i * w, 0, w, area.height());
        }
    }
}

void FenetrePrincipale1::cascade() { mdi_->cascadeSubWindows(); }

void FenetrePrincipale1::clipboard(ClipboardAction action)
{
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    QWidget* control = QApplication::focusWidget();
    // The focus may be in a command bar or another window; the action must not reach a control
    // there.
    if (!sub || !control || !sub->isAncestorOf(control)) return;
    // A combo box that is not editable has no line edit: control becomes null, the casts below all
    // fail and nothing happens.
    if (auto* combo = qobject_cast<QComboBox*>(control)) control = combo->lineEdit();
    auto apply = [action](auto* edit) {
        switch (action) {
        case ClipboardAction::Copy: edit->copy(); break;
        case ClipboardAction::Cut: edit->cut(); break;
        case ClipboardAction::Paste: edit->paste(); break;
        }
    };
    if (auto* e = qobject_cast<QLineEdit*>(control)) apply(e);
    else if (auto* t = qobject_cast<QTextEdit*>(control)) apply(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(control)) apply(p);
}

void FenetrePrincipale1::openHelp()
{
    // Help is no part of the work: a missing page is a notice with "Continuer" alone.
    if (!QFile::exists(helpFile_)) {
        QString title = services::LoadResString(kMissingHelp);
        QString description = QDir::toNativeSeparators(helpFile_);
        services::TraiteErreur(title, description, 2);
        return;
    }
    services::Forms::load<HelpWindow>().showPage(helpFile_);
}

void FenetrePrincipale1::toggleMerge()
{
    commandbars::Tool* t = bars_->tool(QStringLiteral("btnMerge"));
    t->setChecked(!t->isChecked());
    // Stored before the two lists are called, so that both calls run with the new setting in
    // place.
    services::listState().MergeColonnesTri = t->isChecked();
    CallOuts::call(services::members::FenUsagers::AfficheTri, 4);
    CallOuts::call(services::members::FenReservation::AfficheTri, 4);
}

void FenetrePrincipale1::toggleColours()
{
    commandbars::Tool* t = bars_->tool(QStringLiteral("btnCouleurs"));
    t->setChecked(!t->isChecked());
    services::listState().CouleursTri = t->isChecked();
    CallOuts::call(services::members::FenReservation::AjusteCouleursTri, 1);
}

void FenetrePrincipale1::toggleAssistant()
{
    const QString tool = QStringLiteral("btnAssistant");
    // Must precede toggleBand, which flips the check mark: checked here means the band is about to
    // be hidden.
    if (bars_->tool(tool)->isChecked()) CallOuts::call(services::members::FenAideRepartition::AfficheTous);
    toggleBand(tool, QStringLiteral("barAssistant"));
}

} // namespace shell

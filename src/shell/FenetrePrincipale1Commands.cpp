// The one tool-click handler: the command table's rows, after the operator's
// right, and the display, window, clipboard, help and quit commands.
#include "shell/FenetrePrincipale1.h"

#include "platform/commandbars/CommandBars.h"
#include "platform/ui/Prompt.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/ListState.h"
#include "services/RuntimeError.h"
#include "services/StringTable.h"
#include "services/CallOuts.h"
#include "shell/CommandTable.h"
#include "shell/FenAide.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace shell {

using services::CallOuts;

namespace {

void refus()
{
    ui::Prompt::message(QStringLiteral("Accès de l'opérateur"),
                        QStringLiteral("Accès refusé: Vous n'avez pas la permission!"), ui::Buttons::Ok,
                        ui::Icon::Warning);
}

} // namespace

bool FenetrePrincipale1::accesAutorise(services::Right right)
{
    if (services::currentOperator().allows(right)) return true;
    refus();
    return false;
}

bool FenetrePrincipale1::droitAccorde(services::ErrorTrap& trap, services::Right right)
{
    bool granted = false;
    bool read = false;
    trap.step([&] {
        granted = accesAutorise(right);
        read = true;
    });
    if (trap.leaving()) return false;
    if (!read) refus();
    return granted;
}

QString FenetrePrincipale1::activeListWindow() const
{
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    return (sub && sub->widget()) ? sub->widget()->objectName() : QString();
}

void FenetrePrincipale1::runTarget(const Target& target)
{
    if (target.run) target.run(*this);
    else CallOuts::call(target.member, target.argument);
}

void FenetrePrincipale1::ActiveBar_ToolClick(const QString& tool)
{
    const Command* command = findCommand(tool);
    if (!command) return;   // openers, separators, labels, the window list...

    services::ErrorTrap trap(services::LoadResString(11040), 3);
    // Commands without a trap of their own let errors reach the trap of the
    // member they call; what escapes is still reported with the commands' pattern.
    auto step = [&](const std::function<void()>& body) {
        if (command->trapped) return trap.step(body);
        try {
            body();
        } catch (...) {
            services::notePendingException();
            trap.report();
            return false;
        }
        return true;
    };
    auto allowed = [&](const std::optional<services::Right>& right) {
        if (!right) return true;
        if (command->trapped) return droitAccorde(trap, *right);
        return accesAutorise(*right);
    };

    if (!command->onListWindow()) {
        if (!allowed(command->target.right)) return;
        if (!command->target.nothing) step([&] { runTarget(command->target); });
        return;
    }

    // On the active list window. A right shared by both windows is checked
    // before the window is looked at; otherwise the window decides the right.
    const bool sameRight = command->users && command->board && command->users->right == command->board->right;
    if (sameRight && !allowed(command->users->right)) return;
    if (trap.leaving()) return;
    bool board = false;
    step([&] { board = activeListWindow() == QLatin1String("FenReservation"); });
    if (trap.leaving()) return;
    const std::optional<Target>& side = board ? command->board : command->users;
    if (!side) return;
    if (!sameRight && !allowed(side->right)) return;
    if (trap.leaving() || side->nothing) return;
    step([&] { runTarget(*side); });
}

void FenetrePrincipale1::RechercheProchain() { ActiveBar_ToolClick(QStringLiteral("btnRechercherSuivant")); }

void FenetrePrincipale1::ExecuteAutoRep(int TypeRep)
{
    CallOuts::call(QStringLiteral("FenReservation.AutoRepBookmarks"), TypeRep);
}

void FenetrePrincipale1::ReactiverDossier() { CallOuts::call(QStringLiteral("FenUsagers.ReactiverDossier")); }

void FenetrePrincipale1::AfficherTelephones()
{
    services::ErrorTrap trap(services::LoadResString(11040), 3);
    trap.step([] { CallOuts::call(QStringLiteral("FenTelephones.Show")); });
}

void FenetrePrincipale1::Rechercher(int mode)
{
    const QString band = QStringLiteral("barRecherche");
    if (!bars_->isBandVisible(band)) {
        bars_->setBandVisible(band, true);
        bars_->recalcLayout();
    }
    CallOuts::call(QStringLiteral("FenRech.SetModeOperation"), mode);
    QCoreApplication::processEvents();
    CallOuts::call(QStringLiteral("FenRech.FocusCChampFiltre"));
}

void FenetrePrincipale1::toggleBand(const QString& toolName, const QString& band)
{
    commandbars::Tool* t = bars_->tool(toolName);
    const bool show = !t->isChecked();
    bars_->setBandVisible(band, show);
    t->setChecked(show);
    bars_->recalcLayout();
}

void FenetrePrincipale1::tile(Qt::Orientation orientation)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (w->isVisible() && !w->isMinimized()) windows << w;
    if (windows.isEmpty()) return;
    const QRect area = mdi_->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        windows[i]->showNormal();
        if (orientation == Qt::Horizontal) {
            const int h = area.height() / n;
            windows[i]->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            windows[i]->setGeometry(i * w, 0, w, area.height());
        }
    }
}

void FenetrePrincipale1::clipboard(const QString& tool)
{
    // On the active control of the active child window; every failure is ignored.
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    QWidget* control = QApplication::focusWidget();
    if (!sub || !control || !sub->isAncestorOf(control)) return;
    if (auto* combo = qobject_cast<QComboBox*>(control)) control = combo->lineEdit();
    const bool copy = tool == QLatin1String("btnCopier");
    const bool cut = tool == QLatin1String("btnCouper");
    if (auto* e = qobject_cast<QLineEdit*>(control)) copy ? e->copy() : cut ? e->cut() : e->paste();
    else if (auto* t = qobject_cast<QTextEdit*>(control)) copy ? t->copy() : cut ? t->cut() : t->paste();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(control)) copy ? p->copy() : cut ? p->cut() : p->paste();
}

void FenetrePrincipale1::ouvreAide()
{
    // The program's help page beside it; without one, the commands' error report.
    services::ErrorTrap trap(services::LoadResString(11040), 3);
    trap.step([this] {
        if (!QFile::exists(helpFile_))
            throw services::AppError(53, QStringLiteral("Fichier introuvable: ") + helpFile_);
        services::Forms::load<FenAide>().AfficheAide(helpFile_);
    });
}

void FenetrePrincipale1::commandeAffichage(const QString& tool)
{
    if (tool == QLatin1String("btnMerge")) {
        commandbars::Tool* t = bars_->tool(tool);
        t->setChecked(!t->isChecked());
        services::listState().MergeColonnesTri = t->isChecked();
        CallOuts::call(QStringLiteral("FenUsagers.AfficheTri"), 4);
        CallOuts::call(QStringLiteral("FenReservation.AfficheTri"), 4);
    } else if (tool == QLatin1String("btnCouleurs")) {
        commandbars::Tool* t = bars_->tool(tool);
        t->setChecked(!t->isChecked());
        services::listState().CouleursTri = t->isChecked();
        CallOuts::call(QStringLiteral("FenReservation.AjusteCouleursTri"), 1);
    } else if (tool == QLatin1String("btnAssistant")) {
        if (bars_->tool(tool)->isChecked()) CallOuts::call(QStringLiteral("FenAideRepartition.AfficheTous"));
        toggleBand(tool, QStringLiteral("barAssistant"));
    } else if (tool == QLatin1String("btnRaccourcis")) {
        toggleBand(tool, QStringLiteral("barRaccourcis"));
    } else if (tool == QLatin1String("btnNavigateur")) {
        toggleBand(tool, QStringLiteral("barNavigateur"));
    } else if (tool == QLatin1String("btnBarrePrincipale")) {
        toggleBand(tool, QStringLiteral("barPrincipale"));
    } else if (tool == QLatin1String("btnBarreRepartition")) {
        toggleBand(tool, QStringLiteral("barRepartition"));
    } else if (tool == QLatin1String("btnCascade")) {
        mdi_->cascadeSubWindows();
    } else if (tool == QLatin1String("btnHorizontal")) {
        tile(Qt::Horizontal);
    } else if (tool == QLatin1String("btnVertical")) {
        tile(Qt::Vertical);
    } else if (tool == QLatin1String("btnCopier") || tool == QLatin1String("btnCouper")
               || tool == QLatin1String("btnColler")) {
        clipboard(tool);
    } else if (tool == QLatin1String("btnContenuAide") || tool == QLatin1String("btnRechercheAide")) {
        ouvreAide();
    } else if (tool == QLatin1String("btnQuitter")) {
        close();
    }
}

} // namespace shell

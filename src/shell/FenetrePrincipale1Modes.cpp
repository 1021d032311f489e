// The nine list views: the view switch, the navigator's half, and the openers
// of the two list windows and of the options window.
#include "shell/FenetrePrincipale1.h"

#include "platform/commandbars/CommandBars.h"
#include "platform/ui/BusyCursor.h"
#include "services/ErrorTrap.h"
#include "services/ListViews.h"
#include "services/StringTable.h"
#include "services/CallOuts.h"
#include "shell/MainWindowSettings.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>

namespace shell {

using services::CallOuts;

namespace {

struct View { const char* tool; const char* caption; };
// Views 1 to 9: the shortcut tool and the caption of the title band.
constexpr View kViews[] = {
    {"btnDossiers", "  Dossier des usagers  "},
    {"btnAdmissions", "  Modifications des admissions  "},
    {"btnDéménagements", "  Changements d'adresses  "},
    {"btnReguliers", "  Réservations régulières  "},
    {"btnModiReg", "  Modifications des réguliers  "},
    {"btnRetraitsReg", "  Retraits des réguliers  "},
    {"btnOccasionnels", "  Réservations occasionnelles  "},
    {"btnRepartition", "  Répartition  "},
    {"btnStatistiques", "  Statistiques  "},
};

} // namespace

void FenetrePrincipale1::UncheckRaccourcis()
{
    for (const View& v : kViews) bars_->tool(QString::fromUtf8(v.tool))->setChecked(false);
}

void FenetrePrincipale1::AfficheBandeUsagers()
{
    if (bars_->childBand(QStringLiteral("barNavigateur")) != QLatin1String("barUsagers"))
        bars_->setChildBand(QStringLiteral("barNavigateur"), QStringLiteral("barUsagers"));
}

void FenetrePrincipale1::AfficheBandeReservation()
{
    if (bars_->childBand(QStringLiteral("barNavigateur")) != QLatin1String("barReservation"))
        bars_->setChildBand(QStringLiteral("barNavigateur"), QStringLiteral("barReservation"));
}

void FenetrePrincipale1::SetModeAffichage(int NewModeAffichage)
{
    if (NewModeAffichage == ModeAffichage) return;
    UncheckRaccourcis();
    if (services::isListView(NewModeAffichage)) {
        services::isUsersView(NewModeAffichage) ? AfficheBandeUsagers() : AfficheBandeReservation();
        const View& v = kViews[NewModeAffichage - services::views::Usagers];
        const QString tool = QString::fromUtf8(v.tool);
        bars_->tool(tool)->setChecked(true);
        commandbars::Tool* title = bars_->tool(QStringLiteral("lblTitreSection"));
        title->setPicture(bars_->placePicture(QStringLiteral("barRaccourcis"), tool));
        title->setCaption(QString::fromUtf8(v.caption));
        // Drawn with the rest of the switch: a repaint here would draw every paint the
        // window has pending, the rebound list's too, which the switch then draws again.
        if (QWidget* w = bars_->bandWidget(QStringLiteral("barTitre"))) w->update();
    }
    ModeAffichage = NewModeAffichage;
    CallOuts::call(services::members::FenRech::RefreshFenRech);
}

bool FenetrePrincipale1::AfficheFenetreUsagers() { return showListWindow(ListKind::Usagers); }
bool FenetrePrincipale1::AfficheFenetreReservations() { return showListWindow(ListKind::Reservations); }

bool FenetrePrincipale1::showListWindow(ListKind kind)
{
    const bool users = kind == ListKind::Usagers;
    ListWindowSlot& slot = users ? usagers_ : reservations_;
    bool& shownBefore = users ? FenUsagersDejaOuvert : FenReservationDejaOuvert;

    services::ErrorTrap trap(services::LoadResString(str::ErrorInCommand), 3);
    if (!rightGranted(trap, users ? services::Right::AccesUsagers : services::Right::AccesReservation))
        return false;

    ListWindow* window = nullptr;
    if (shownBefore) {
        trap.step([&] {
            window = slot.load();
            window->AfficheGrille();
        });
    } else {
        ui::BusyCursor busy;   // the hourglass while a list window is shown the first time
        trap.step([&] {
            window = slot.load();
            if (layoutGridOn()) window->LoadLayout();
        });
        trap.step([&] {
            if (!window) window = slot.load();
            QWidget* face = window->face();
            QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(face->parentWidget());
            if (!sub) {
                sub = mdi_->addSubWindow(face);
                giveToolKeys(*sub);
            }
            sub->show();
            shownBefore = true;
        });
    }
    if (trap.leaving()) return false;
    trap.step([&] {
        if (!window) window = slot.load();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->face()->parentWidget())) {
            mdi_->setActiveSubWindow(sub);
            sub->raise();
        }
    });
    return !trap.leaving();
}

void FenetrePrincipale1::giveToolKeys(QMdiSubWindow& sub)
{
    // The child window's own menu closes it with Ctrl+W too, the assistant's key: two
    // claims on one key run neither. Its menu keeps only the keys no tool holds (Ctrl+F4).
    for (QAction* a : sub.systemMenu()->actions()) {
        QList<QKeySequence> keys = a->shortcuts();
        keys.removeIf([this](const QKeySequence& k) { return bars_->toolOfKey(k); });
        a->setShortcuts(keys);
    }
}

void FenetrePrincipale1::AfficheOptions()
{
    services::ErrorTrap trap(services::LoadResString(str::ErrorInCommand), 3);
    if (!rightGranted(trap, services::Right::AccesOptions)) return;
    trap.step([] { CallOuts::call(services::members::FenOptions::Show); });
}

} // namespace shell

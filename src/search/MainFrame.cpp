/*
 * Answers questions about the main window and its active child by looking the widgets up again on
 * each call. Nothing is cached, so a window that closes or changes is noticed at the next call.
 * Each lookup passes a missing widget on as nullptr, which ends as 0 or an empty string for
 * callers.
 */
#include "search/MainFrame.h"

#include "platform/commandbars/CommandBars.h"
#include "services/Forms.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace search {

namespace {
QMainWindow* mainWindow()
{
    return qobject_cast<QMainWindow*>(services::Forms::findByName(QStringLiteral("FenetrePrincipale1")));
}
} // namespace

int ModeAffichage()
{
    QMainWindow* w = mainWindow();
    return w ? w->property("ModeAffichage").toInt() : 0;
}

commandbars::CommandBars* mainBars()
{
    QMainWindow* w = mainWindow();
    // The search stops at direct children, so command bars nested deeper in the window are not
    // picked up.
    return w ? w->findChild<commandbars::CommandBars*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QDockWidget* searchBand()
{
    commandbars::CommandBars* bars = mainBars();
    return bars ? qobject_cast<QDockWidget*>(bars->bandWidget(QStringLiteral("barRecherche"))) : nullptr;
}

int searchBandDockPosition()
{
    QDockWidget* dock = searchBand();
    QMainWindow* w = mainWindow();
    if (!dock || !w) return 0;
    // Tested before the area, so a floating band gives 4 whatever area the main window reports for
    // it.
    if (dock->isFloating()) return 4;
    switch (w->dockWidgetArea(dock)) {
    case Qt::LeftDockWidgetArea: return 2;
    case Qt::RightDockWidgetArea: return 3;
    default: return 0;
    }
}

QWidget* activeForm()
{
    QMainWindow* w = mainWindow();
    QMdiArea* mdi = w ? w->findChild<QMdiArea*>() : nullptr;
    QMdiSubWindow* sub = mdi ? mdi->activeSubWindow() : nullptr;
    return sub ? sub->widget() : nullptr;
}

QString activeFormName()
{
    QWidget* f = activeForm();
    return f ? f->objectName() : QString();
}

int activeListView()
{
    QWidget* f = activeForm();
    if (!f) return 0;
    bool ok = false;
    if (f->objectName() == QLatin1String("FenUsagers")) {
        const int v = f->property("ModeAffichageUsager").toInt(&ok);
        // A property that is missing or not a number clears ok and gives 0, as does a number
        // outside 1 to 3.
        return ok && v >= 1 && v <= 3 ? v : 0;
    }
    if (f->objectName() == QLatin1String("FenReservation")) {
        const int v = f->property("ModeAffichageReservations").toInt(&ok);
        // The order of the list does not matter: 4 to 9 are returned as they are, and 3 falls
        // through to 0.
        for (int known : {4, 7, 6, 5, 8, 9})
            if (ok && v == known) return v;
    }
    return 0;
}

} // namespace search

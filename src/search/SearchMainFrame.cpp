/*
 * Finds the search band through the main window link and turns its Qt dock area into a position
 * code, with 0 when a link in that chain is absent.
 */
#include "search/SearchMainFrame.h"

#include "platform/commandbars/CommandBars.h"
#include "services/MainWindowLink.h"

#include <QDockWidget>
#include <QMainWindow>

namespace search {

namespace {
// The cast gives nullptr when the linked widget is not a QMainWindow, which searchBandDockPosition
// tests.
QMainWindow* mainWindow() { return qobject_cast<QMainWindow*>(services::mainwindow::widget()); }
} // namespace

QDockWidget* searchBand()
{
    commandbars::CommandBars* bars = services::mainwindow::ActiveBar();
    return bars ? qobject_cast<QDockWidget*>(bars->bandWidget(QStringLiteral("barRecherche"))) : nullptr;
}

int searchBandDockPosition()
{
    QDockWidget* dock = searchBand();
    QMainWindow* w = mainWindow();
    if (!dock || !w) return 0;
    if (dock->isFloating()) return 4;
    switch (w->dockWidgetArea(dock)) {
    case Qt::LeftDockWidgetArea: return 2;
    case Qt::RightDockWidgetArea: return 3;
    default: return 0;
    }
}

} // namespace search

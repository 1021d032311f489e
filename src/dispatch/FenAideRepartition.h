#pragma once
// FenAideRepartition: the dispatch assistant ("Assistant à la répartition"),
// hosted in the main window's band barAssistant (tool FenAssistant) for the
// whole run. Its tree TreeRoutes lists "Tous", "Non-répartis", then the routes
// shown (Affiche) with their runs shown. A click on a node filters every board
// view to that route or run, or to the rows without a route (FiltreRoutesAide,
// the board's TrierReserv applies it); the routes and runs the board's current
// view uses are bold. Board rows dropped on a node take its route or run, or
// lose their dispatch; the pop-up menu hides a node's route or run or opens it
// in the options window.
//
// Node keys: "T", "N", "R" + route, "C" + run + "R" + route; a run's code and
// route are read back by the lengths of its key and its parent's, so an "R"
// inside a code never confuses them.

#include <QMainWindow>
#include <QTreeWidget>

namespace commandbars { class CommandBars; }

namespace dispatch {

class FenAideRepartition;

// The tree: a drop target for rows dragged from the board's grid.
class RoutesTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit RoutesTree(FenAideRepartition& owner);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    FenAideRepartition& owner_;
};

class FenAideRepartition : public QMainWindow {
    Q_OBJECT
public:
    FenAideRepartition();

    commandbars::CommandBars* ActiveBar = nullptr;
    RoutesTree* TreeRoutes = nullptr;

    // ---- public members
    void LoadRoutesCourses();
    void RefreshRoutesCourses();
    void AfficheTous();
    // Bold marks for the board's current view; an empty filter takes the view's own (without the route part).
    void HighlightRoutesCourses(QString strFiltre = {});

    // ---- nodes
    QTreeWidgetItem* node(const QString& key) const;   // nullptr when none
    static QString keyOf(const QTreeWidgetItem* item);
    static QString routeOf(const QTreeWidgetItem* item);   // route and run nodes
    static QString courseOf(const QTreeWidgetItem* item);  // run nodes; "" for others
    QTreeWidgetItem* dropTarget() const { return dropTarget_; }

    // ---- events (the Qt drag calls them; tests call them directly). Points are the tree viewport's.
    void TreeRoutes_NodeClick(QTreeWidgetItem* item);
    void TreeRoutes_DragOver(QPoint pos, int state);   // 0 entering, 1 leaving, 2 over
    void TreeRoutes_DragDrop();
    void TreeRoutes_MouseUp(int button);
    void ActiveBar_ToolClick(const QString& tool);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, const QString& picture);
    void setDropTarget(QTreeWidgetItem* item);
    void selectWithoutClick(QTreeWidgetItem* item);
    void Cacher();
    void Afficher();

    QHash<QString, QTreeWidgetItem*> nodes_;
    QTreeWidgetItem* dropTarget_ = nullptr;
    bool selecting_ = false;
};

// Registers the assistant's form (tool FenAssistant) and public members.
void installFenAideRepartition();

} // namespace dispatch

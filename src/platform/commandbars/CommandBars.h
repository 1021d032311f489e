#pragma once
// A window's command bars: menus, toolbars, a navigator with child bands, form
// hosts, a status band and pop-up menus, built from a Definition on a
// QMainWindow and reached by name.
//
// Tools and bands are addressed by the names of the design. Every click, from
// any band or by a shortcut key, reaches the window as toolClick(name). Code
// changes bars without events; what the operator does by hand (closing or
// opening a band, resizing it, keys on the bars, customization) raises them.
// The current arrangement is kept as a Definition too: saveLayout/loadLayout
// write and read it as the layout file.
//
// Not a dispatcher: the bars never know what a tool does.

#include "platform/commandbars/BarDefinition.h"
#include "platform/commandbars/Tool.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <map>

class QAction;
class QDockWidget;
class QMainWindow;
#include <QMdiArea>
class QMenu;
class QStackedWidget;
class QToolBar;
class QWidget;

namespace commandbars {

class CommandBars : public QObject {
    Q_OBJECT
public:
    using PictureProvider = std::function<QIcon(const QString& picture)>;

    // Builds the bars of `design` on `host`; pictures are looked up by name.
    CommandBars(QMainWindow* host, Definition design, PictureProvider pictures = {});
    ~CommandBars() override;

    QMainWindow* host() const { return host_; }

    // --- tools -----------------------------------------------------------
    Tool* tool(const QString& name) const;            // nullptr when unknown
    QStringList toolNames() const;                     // in design order

    // --- bands -----------------------------------------------------------
    const Definition& design() const { return design_; }     // as designed
    const Definition& current() const { return current_; }   // as arranged now
    const BandDef* band(const QString& name) const { return current_.band(name); }
    QStringList bandNames() const;
    bool isBandVisible(const QString& name) const;
    void setBandVisible(const QString& name, bool visible);   // by code: no event
    // The child band shown in a band with child bands.
    QString childBand(const QString& parent) const;
    void setChildBand(const QString& parent, const QString& child);
    // The pop-up band opened by the place of `tool` in `band` ("" for none).
    QString subBand(const QString& band, const QString& tool) const;
    void setSubBand(const QString& band, const QString& tool, const QString& subBand);
    QString placeCaption(const QString& band, const QString& tool) const;
    // The picture the tool shows in that band (null when the band lacks it).
    QIcon placePicture(const QString& band, const QString& tool) const;
    void recalcLayout();
    // Opens a pop-up band at a screen position (the pointer by default).
    void popupMenu(const QString& band, const QPoint& globalPos);
    void popupMenu(const QString& band);
    // The widget that shows a band: QMenuBar, QToolBar, QDockWidget, QMenu or QStatusBar.
    QWidget* bandWidget(const QString& name) const;
    // The action of one place (tests, hosts that lay out around a tool).
    QAction* placeAction(const QString& band, const QString& tool) const;

    // Form hosts: the window shown inside a tool; sized in twips when asked.
    void setHostedForm(const QString& tool, QWidget* form);
    QWidget* hostedForm(const QString& tool) const;
    void setToolSize(const QString& tool, int widthTwips, int heightTwips);

    // The child windows that the window list shows.
    void setWindowList(QMdiArea* area) { mdi_ = area; }
    // The widget filling what the bands leave of the window.
    void setClientArea(QWidget* widget);

    // --- what the operator does by hand (also used by tests) -------------
    // Runs a click on a tool: toolClick when enabled (or selects it while customizing).
    void click(const QString& tool);
    void operatorCloseBand(const QString& name);
    void operatorOpenBand(const QString& name);

    // --- customization ---------------------------------------------------
    void beginCustomize();
    void endCustomize();
    bool isCustomizing() const { return customizing_; }
    QString customizeTool() const { return customizeTool_; }
    void selectCustomizeTool(const QString& tool);   // "" deselects

    bool largeIcons() const { return largeIcons_; }
    void setLargeIcons(bool on);
    bool tooltipsOnToolbars() const { return tooltips_; }
    void setTooltipsOnToolbars(bool on);
    bool keysInTips() const { return keysInTips_; }
    void setKeysInTips(bool on);
    // Menu animation: 0 unfold, 1 slide, 2 none, 3 random.
    int menuAnimation() const { return menuAnimation_; }
    void setMenuAnimation(int value);

    // Kind of a band for customization: 0 menu bar, 1 designed toolbar,
    // 2 toolbar made by the operator, 3 pop-up menu, 4 status band, -1 none.
    int bandType(const QString& name) const;
    // Adds an empty floating toolbar made by the operator; returns its name.
    QString addBand(const QString& caption);
    bool renameBand(const QString& name, const QString& caption);
    // Puts a band back as designed (an operator's band loses its tools).
    void resetBand(const QString& name);
    void insertTool(const QString& band, int index, const QString& tool, const QString& caption = {});
    void removeTool(const QString& band, int index);
    QStringList categories() const;
    QStringList toolsOfCategory(const QString& category) const;

    // --- layout file -----------------------------------------------------
    // Writes the whole arrangement (bands, places, visibility, positions, settings).
    bool saveLayout(const QString& path) const;
    // Applies a saved arrangement; a missing, unreadable or damaged file changes
    // nothing and returns false.
    bool loadLayout(const QString& path);

signals:
    void toolClick(const QString& tool);
    void bandOpen(const QString& band);
    void bandClose(const QString& band);
    void bandResize(const QString& band, int widthTwips, int heightTwips);
    void keyDown(int shift);   // 1 Shift, 2 Ctrl, 4 Alt, summed
    void keyUp(int shift);
    void customizeBegin();
    void customizeToolSelected(const QString& tool);
    void customizeToolDeselected();
    void bandsChanged();       // bands added, renamed, reset or reloaded

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Place {
        QPointer<QAction> action;
        QString band;
        QString tool;
        PlaceDef def;
        bool inMenu = false;
    };
    struct BandWidgets {
        QPointer<QWidget> widget;          // what shows the band
        QPointer<QMenu> menu;              // pop-up bands
        QPointer<QToolBar> toolbar;        // toolbars and child bands
        QPointer<QDockWidget> dock;        // form-host bands
        QPointer<QStackedWidget> children; // bands with child bands
    };

    void ensureTools(const Definition& d);
    void build();
    void tearDown();
    void createBand(const BandDef& band);
    void populate(const QString& band);
    void populateMenu(const BandDef& band, QMenu* menu);
    void populateToolbar(const BandDef& band, QToolBar* bar);
    QAction* makePlace(const BandDef& band, const PlaceDef& place, QObject* parent, bool inMenu);
    void refreshTexts(const QString& tool);
    QString placeText(const Place& p) const;
    QString tipOf(const QString& tool) const;
    void applyToolbarLook();
    void fillWindowList(QMenu* menu);
    void showBandMenu(QWidget* on, const QPoint& localPos);
    void watch(QWidget* w, const QString& band);
    QString bandOfWidget(QObject* w) const;
    QIcon pictureOf(const QString& picture) const;
    bool dropOnToolbar(QToolBar* bar, const QString& band, const QPoint& pos, const QString& payload);
    QString placeBelow(QToolBar* bar, const QPoint& pos, int* index) const;

    QMainWindow* host_;
    Definition design_;
    Definition current_;
    PictureProvider pictures_;
    std::map<QString, Tool*> tools_;
    QStringList toolOrder_;
    QHash<QString, BandWidgets> widgets_;
    QList<Place> placesList_;
    QHash<QString, QPointer<QWidget>> hosted_;
    QHash<QString, QSize> toolSizes_;
    QHash<QString, QString> childShown_;
    QPointer<QMdiArea> mdi_;
    QList<QPointer<QAction>> windowListActions_;
    bool customizing_ = false;
    QString customizeTool_;
    bool largeIcons_ = false;
    bool tooltips_ = true;
    bool keysInTips_ = false;
    int menuAnimation_ = 2;
    int operatorBands_ = 0;
    QPoint dragStart_;
    QString dragPayload_;
};

} // namespace commandbars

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
// A facade: BandBuilder makes the widgets, CustomizeController runs the
// customization mode, LayoutFile reads and writes the file. The names and
// texts of the program (the design's texts) come with the design.
//
// Not a dispatcher: the bars never know what a tool does.

#include "platform/commandbars/BandOwner.h"
#include "platform/commandbars/BarDefinition.h"
#include "platform/commandbars/Tool.h"

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>

class QAction;
class QKeySequence;
class QMainWindow;
class QMdiArea;
class QWidget;

namespace commandbars {

class BandBuilder;
class CustomizeController;
struct BarsState;

class CommandBars : public QObject, private BandOwner {
    Q_OBJECT
public:
    using PictureProvider = std::function<QIcon(const QString& picture)>;

    // Builds the bars of `design` on `host`; pictures are looked up by name.
    CommandBars(QMainWindow* host, Definition design, PictureProvider pictures = {});
    ~CommandBars() override;

    QMainWindow* host() const;

    // --- tools -----------------------------------------------------------
    Tool* tool(const QString& name) const;            // nullptr when unknown
    QStringList toolNames() const;                     // in design order
    // The tool whose shortcut keys hold `key` (nullptr for none). An enabled tool's key
    // belongs to the bars: a control of the host's window that has its own use for it
    // (a text box's Ctrl+C or Ctrl+Z) gives it up, so the key runs the tool from anywhere.
    Tool* toolOfKey(const QKeySequence& key) const;

    // --- bands -----------------------------------------------------------
    const Definition& design() const;    // as designed
    const Definition& current() const;   // as arranged now
    const BandDef* band(const QString& name) const { return current().band(name); }
    bool isBandVisible(const QString& name) const;
    void setBandVisible(const QString& name, bool visible);   // by code: no event
    // A floating band opens at the top right of the host's central area, over the
    // window's work, clear of its menus and tools and of the tools along the top of
    // the windows in the area; this puts it there again
    // (after its size changed). Nothing for a band that does not float.
    void placeFloatingBand(const QString& name);
    // The child band shown in a band with child bands.
    QString childBand(const QString& parent) const;
    void setChildBand(const QString& parent, const QString& child);
    // The pop-up band opened by the place of `tool` in `band` ("" for none).
    QString subBand(const QString& band, const QString& tool) const;
    void setSubBand(const QString& band, const QString& tool, const QString& subBand);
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
    // A window of its own (the assistant) is handed back, parentless, when the
    // bars go; a part of the host window (its detail tabs) goes with the bars,
    // as nothing else destroys it once the host is gone.
    enum class Hosted { OwnWindow, HostPart };
    void setHostedForm(const QString& tool, QWidget* form, Hosted kind = Hosted::OwnWindow);
    QWidget* hostedForm(const QString& tool) const;
    void setToolSize(const QString& tool, int widthTwips, int heightTwips);

    // The child windows that the window list shows.
    void setWindowList(QMdiArea* area);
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
    bool isCustomizing() const;
    QString customizeTool() const;
    void selectCustomizeTool(const QString& tool);   // "" deselects

    bool largeIcons() const;
    void setLargeIcons(bool on);
    bool tooltipsOnToolbars() const;
    void setTooltipsOnToolbars(bool on);
    bool keysInTips() const;
    void setKeysInTips(bool on);
    MenuAnimation menuAnimation() const;
    void setMenuAnimation(MenuAnimation value);

    // Kind of a band for customization (None for an unknown name).
    BandType bandType(const QString& name) const;
    // Adds an empty toolbar made by the operator, named after the design's
    // texts.operatorBandName; returns its name. Until it holds a tool it keeps
    // room to drop one on.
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
    // What the builder reports of the operator's actions on the bands.
    QObject* bandEvents() override { return this; }
    void placeClicked(const QString& tool) override { click(tool); }
    void bandToggled(const QString& band, bool open) override;
    void customizeAsked() override { emit customizeBegin(); }
    bool customizing() const override { return isCustomizing(); }

    void ensureTools(const Definition& d);

    std::unique_ptr<BarsState> state_;
    std::unique_ptr<BandBuilder> builder_;
    std::unique_ptr<CustomizeController> customize_;
    PictureProvider pictures_;
};

} // namespace commandbars

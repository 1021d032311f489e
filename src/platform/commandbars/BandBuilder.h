#pragma once
// Makes and keeps the widgets that show the bands of one CommandBars: the menu
// bar, toolbars (with the stacked child bands of a navigator), docks of form
// hosts, pop-up menus and the status band, and one QAction per place. It
// builds from BarsState::current and rebuilds one band when its places change.
//
// Not an editor: it never changes the arrangement; CommandBars and the
// customization controller do, then ask it to show the result. What the
// operator does on the bands goes to its BandOwner.

#include "platform/commandbars/BandOwner.h"
#include "platform/commandbars/BarsState.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QSize>

class QAction;
class QDockWidget;
class QMdiArea;
class QMenu;
class QPoint;
class QStackedWidget;
class QToolBar;
class QWidget;

namespace commandbars {

class BandBuilder {
public:
    BandBuilder(BandOwner& owner, BarsState& state);

    // Removes every band's widgets and makes them again from the arrangement.
    void build();
    // Makes the widgets of one band (a band just added).
    void createBand(const BandDef& band);
    // Makes the places of one band again.
    void populate(const QString& band);
    // Captions, key texts and tips of every place of a tool.
    void refreshTexts(const QString& tool);
    void refreshAllTexts();
    // Icon sizes of the toolbars and the drop area of empty ones.
    void applyToolbarLook();
    // Toolbars take drops while the bars are customized.
    void setAcceptDrops(bool on);
    void setBandTitle(const QString& band, const QString& caption);
    void showBand(const QString& band, bool visible);
    void showChild(const QString& parent, const QString& child);
    void popup(const QString& band, const QPoint& globalPos);

    QWidget* bandWidget(const QString& band) const { return widgets_.value(band).widget; }
    QAction* placeAction(const QString& band, const QString& tool) const;
    // Index in the band's places of the place under `pos` of a toolbar; -1 for none.
    int placeIndexAt(QToolBar* bar, const QPoint& pos) const;

    // `hostPart`: the form is part of the host window and is destroyed with the bars.
    void setHostedForm(const QString& tool, QWidget* form, bool hostPart);
    QWidget* hostedForm(const QString& tool) const { return hosted_.value(tool); }
    // The bars are going: gives the windows of their own back, destroys the host's parts.
    void releaseHostedForms();
    void setToolSize(const QString& tool, const QSize& size);
    void setWindowList(QMdiArea* area);

private:
    struct Place {
        QPointer<QAction> action;
        QString band;
        QString tool;
        PlaceDef def;
        bool inMenu = false;   // menus show the key beside the caption
    };
    struct BandWidgets {
        QPointer<QWidget> widget;          // what shows the band
        QPointer<QMenu> menu;              // pop-up bands
        QPointer<QToolBar> toolbar;        // toolbars and child bands
        QPointer<QDockWidget> dock;        // form-host bands
        QPointer<QStackedWidget> children; // bands with child bands
    };

    void tearDown();
    void createToolbar(const BandDef& band, BandWidgets& w);
    void populateMenu(const BandDef& band, QMenu* menu);
    void populateToolbar(const BandDef& band, QToolBar* bar);
    QAction* makePlace(const BandDef& band, const PlaceDef& place, QObject* parent);
    QString placeText(const Place& p) const;
    QString tipOf(const QString& tool) const;
    void fillWindowList(QMenu* menu);
    void showBandMenu(QWidget* on, const QPoint& localPos);
    void watch(QWidget* w, const QString& band);

    BandOwner& owner_;
    BarsState& state_;
    QHash<QString, BandWidgets> widgets_;
    QList<Place> places_;
    QHash<QString, QPointer<QWidget>> hosted_;
    QSet<QString> hostParts_;                      // tools whose form is part of the host window
    QHash<QString, QSize> toolSizes_;
    QPointer<QMdiArea> mdi_;
    QList<QPointer<QAction>> windowListActions_;
};

// The property naming the band of a widget or action the bars made.
inline constexpr const char* kBandProperty = "commandbarsBand";

} // namespace commandbars

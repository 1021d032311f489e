#pragma once
// The design of a window's command bars, as plain data: the tools (one entry
// per command name) and the bands that place them. CommandBars builds its
// widgets from this and keeps the operator's rearrangements in the same shape,
// which is also what the layout file stores.

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

namespace commandbars {

enum class BandKind { MenuBar, Toolbar, Popup, StatusBand };
enum class BandPlace { Top, Bottom, Left, Right, Floating, None };

// A band's kind as customization tells it apart; the numbers are the ones a
// customization window receives.
enum class BandType { None = -1, MenuBar = 0, DesignedToolbar = 1, OperatorToolbar = 2, Popup = 3, StatusBand = 4 };

// How pop-up menus open; the numbers are the ones the layout file stores.
enum class MenuAnimation { Unfold = 0, Slide = 1, None = 2, Random = 3 };

enum class ToolKind {
    Button,           // runs its command
    DropDownButton,   // runs its command; its arrow opens the sub-band
    SubMenu,          // opens its sub-band, no command of its own
    Separator,        // caption, when not empty, is shown as the separator's title
    Label,            // text and picture, no command
    FormHost,         // its face is a whole window of the program
    WindowList,       // the open child windows of the frame
};

// A command: what every place of the tool shares.
struct ToolDef {
    QString name;
    QString description;     // longer text naming the command (tooltips, customization)
    QString category;        // group under which customization lists it
    QList<QKeySequence> keys;
    QString picture;         // picture name, resolved by the bars' picture provider
    bool checkable = false;  // shows a checked state (set by code)
    QString group;           // tools of one group are checked one at a time
};

// One tool placed in one band.
struct PlaceDef {
    QString tool;            // empty for a separator
    QString caption;         // may differ from one band to another
    ToolKind kind = ToolKind::Button;
    QString subBand;         // pop-up band opened by a sub-menu or drop-down
};

struct BandDef {
    QString name;
    QString caption;
    BandKind kind = BandKind::Toolbar;
    BandPlace place = BandPlace::Top;
    bool visible = true;
    QList<PlaceDef> places;
    QString parent;          // a child band: the band it is shown in
    QString picture;         // background picture of a navigator, icon of a child band
    bool operatorMade = false;
    bool breakBefore = false;  // starts a new row of toolbars
};

// The names and texts of the program that the bars use but do not make up:
// the program gives them with its design.
struct BarTexts {
    QString objectName;          // of the bars object itself
    QString operatorBandName;    // name of a band the operator makes; %1 is its number
    QString customizeEntry;      // entry of the bands' context menu that starts customization
    QString layoutFormat;        // tag that marks a layout file as this program's
};

struct Definition {
    QList<ToolDef> tools;
    QList<BandDef> bands;
    BarTexts texts;

    const ToolDef* tool(const QString& name) const;
    const BandDef* band(const QString& name) const;
    BandDef* band(const QString& name);
};

// Shorthands for writing designs as tables.
inline PlaceDef separator(const QString& title = {}) { return {QString(), title, ToolKind::Separator, {}}; }
inline PlaceDef subMenu(const QString& band, const QString& caption) { return {band, caption, ToolKind::SubMenu, band}; }

inline const ToolDef* Definition::tool(const QString& name) const
{
    for (const ToolDef& t : tools)
        if (t.name == name) return &t;
    return nullptr;
}
inline const BandDef* Definition::band(const QString& name) const
{
    for (const BandDef& b : bands)
        if (b.name == name) return &b;
    return nullptr;
}
inline BandDef* Definition::band(const QString& name)
{
    for (BandDef& b : bands)
        if (b.name == name) return &b;
    return nullptr;
}

} // namespace commandbars

#pragma once
// One command of the bars, reached by its name. Its enabled, checked, caption
// and picture states hold in every band that shows it: the bars give each
// place its own QAction (so a place can have its own caption) and the tool
// keeps them all in step. The tool's own action carries the shortcut keys.
//
// Not a command handler: a click only reports the tool's name to the bars.

#include "platform/commandbars/BarDefinition.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;

namespace commandbars {

class Tool : public QObject {
    Q_OBJECT
public:
    Tool(const ToolDef& def, QObject* parent);

    const QString& name() const { return def_.name; }
    const ToolDef& def() const { return def_; }

    // Effective state: enabled as asked and available (see setAvailable).
    bool isEnabled() const { return enabled_ && available_; }
    bool enabledAsked() const { return enabled_; }
    void setEnabled(bool on);
    // A tool whose command the program cannot run yet stays disabled whatever
    // code asks through setEnabled.
    bool isAvailable() const { return available_; }
    void setAvailable(bool on);

    bool isChecked() const { return checked_; }
    void setChecked(bool on);

    // Caption of every place (labels follow the program's state this way);
    // an empty caption gives each place back its designed caption.
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    QIcon picture() const { return picture_; }
    void setPicture(const QIcon& picture);

    QString toolTip() const { return toolTip_; }
    void setToolTip(const QString& tip);

    // Shown as the default (bold) entry of the menus that hold it.
    void setMarked(bool on);

    // The action that holds the shortcut keys (added to the bars' window).
    QAction* keyAction() const { return keyAction_; }

signals:
    void stateChanged();

private:
    friend class BandBuilder;
    friend class CommandBars;
    // A new place shows the tool's state from the start.
    void addPlace(QAction* action);
    void forgetPlaces() { places_.clear(); }
    void sync();
    void apply(QAction* place) const;

    ToolDef def_;
    bool enabled_ = true;
    bool available_ = true;
    bool checked_ = false;
    bool marked_ = false;
    QString caption_;
    QIcon picture_;
    QString toolTip_;
    QAction* keyAction_;
    QList<QPointer<QAction>> places_;
};

} // namespace commandbars

/*
 * Holds the state of one command and pushes it to the QActions that show it. Changes to enabled,
 * available, checked, picture or marked go through sync(), which updates the key action and the
 * places and then emits stateChanged(). Caption and tooltip changes only emit the signal and leave
 * the actions alone.
 */
#include "platform/commandbars/Tool.h"

#include <QAction>
#include <QFont>

namespace commandbars {

Tool::Tool(const ToolDef& def, QObject* parent) : QObject(parent), def_(def)
{
    setObjectName(def.name);
    keyAction_ = new QAction(def.name, this);
    keyAction_->setObjectName(def.name);
    keyAction_->setShortcuts(def.keys);
    keyAction_->setShortcutContext(Qt::WindowShortcut);
}

void Tool::setEnabled(bool on)
{
    if (enabled_ == on) return;
    enabled_ = on;
    sync();
}

void Tool::setAvailable(bool on)
{
    if (available_ == on) return;
    available_ = on;
    sync();
}

void Tool::setChecked(bool on)
{
    if (checked_ == on) return;
    checked_ = on;
    sync();
}

void Tool::setCaption(const QString& caption)
{
    caption_ = caption;
    emit stateChanged();
}

void Tool::setPicture(const QIcon& picture)
{
    picture_ = picture;
    sync();
}

void Tool::setToolTip(const QString& tip)
{
    toolTip_ = tip;
    emit stateChanged();
}

void Tool::setMarked(bool on)
{
    if (marked_ == on) return;
    marked_ = on;
    sync();
}

void Tool::addPlace(QAction* action)
{
    places_.append(action);
    apply(action);
}

void Tool::apply(QAction* a) const
{
    a->setEnabled(isEnabled());
    if (a->isCheckable()) a->setChecked(checked_);
    // A null picture leaves the action's present icon in place, so setting an empty icon does not
    // clear it.
    if (!picture_.isNull()) a->setIcon(picture_);
    QFont f = a->font();
    f.setBold(marked_);
    a->setFont(f);
}

void Tool::sync()
{
    keyAction_->setEnabled(isEnabled());
    // The QPointer turns null when an action is destroyed elsewhere, so such entries are skipped.
    for (const QPointer<QAction>& a : places_)
        if (a) apply(a);
    emit stateChanged();
}

} // namespace commandbars

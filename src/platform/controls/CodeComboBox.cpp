#include "platform/controls/CodeComboBox.h"

#include "platform/controls/KeyHooks.h"
#include "platform/ui/VirtualKey.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

namespace controls {

namespace {
// The click that gave the focus, delivered as a pending event.
const QEvent::Type kPendingClick = QEvent::Type(QEvent::registerEventType());

// Keys that the open list uses itself: moving in it and taking a row.
bool listKey(const QKeyEvent& e)
{
    switch (e.key()) {
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_F4:
        return true;
    default:
        return false;
    }
}
} // namespace

CodeComboBox::CodeComboBox(QWidget* parent, bool freeText) : QComboBox(parent)
{
    setEditable(freeText);
    setInsertPolicy(QComboBox::NoInsert);
    if (freeText) lineEdit()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, [this](int row) {
        bound_ = model()->index(row, boundColumn_).data().toString();
        emit click();
    });
    connect(this, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (codeDepth_ == 0 && !isEditable() && row >= 0)
            bound_ = model()->index(row, boundColumn_).data().toString();
        if (!isEditable()) emit change();
    });
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (codeDepth_ == 0) followText(t);
        emit change();
    });
}

void CodeComboBox::setList(QAbstractItemModel* model, int listColumn, int boundColumn)
{
    ++codeDepth_;
    disconnect(aboutToReset_);
    disconnect(reset_);
    setModel(model);
    setModelColumn(listColumn);
    boundColumn_ = boundColumn;
    // Connected after QComboBox's own handling, which picks the first row on a
    // reset: the guard keeps that pick from changing the bound value.
    aboutToReset_ = connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { ++codeDepth_; });
    reset_ = connect(model, &QAbstractItemModel::modelReset, this, [this] {
        refreshList();
        --codeDepth_;
    });
    --codeDepth_;
    matchBound();
}

QString CodeComboBox::boundText() const { return bound_; }

void CodeComboBox::setBoundText(const QString& code)
{
    bound_ = code;
    matchBound();
}

void CodeComboBox::refreshList()
{
    ++codeDepth_;
    reloadList();
    --codeDepth_;
    matchBound();
}

void CodeComboBox::matchBound()
{
    ++codeDepth_;
    int found = -1;
    if (!bound_.isEmpty())
        for (int row = 0; row < count(); ++row)
            if (model()->index(row, boundColumn_).data().toString().compare(bound_, Qt::CaseInsensitive) == 0) {
                found = row;
                break;
            }
    setCurrentIndex(found);
    if (found < 0 && isEditable()) setEditText(QString());
    --codeDepth_;
}

void CodeComboBox::followText(const QString& text)
{
    // Text that names no entry (stray letters after a chosen one) leaves the code
    // the combo holds: only an emptied combo gives up its code.
    if (text.isEmpty()) bound_.clear();
    else if (const int row = entryRow(text); row >= 0) bound_ = model()->index(row, boundColumn_).data().toString();
}

int CodeComboBox::entryRow(const QString& text) const
{
    return findText(text, Qt::MatchFixedString);   // case-insensitive, whole text
}

bool CodeComboBox::showsEntry() const
{
    return !text().isEmpty() && entryRow(text()) >= 0;
}

void CodeComboBox::setText(const QString& text)
{
    ++codeDepth_;
    const int row = text.isEmpty() ? -1 : findText(text, Qt::MatchFixedString);
    setCurrentIndex(row);
    if (isEditable()) setEditText(text);
    if (row >= 0) bound_ = model()->index(row, boundColumn_).data().toString();
    --codeDepth_;
}

void CodeComboBox::setLocked(bool locked)
{
    locked_ = locked;
    if (isEditable()) lineEdit()->setReadOnly(locked);
}

void CodeComboBox::showPopup()
{
    if (locked_) return;
    // The open list holds the keyboard: its keys come to the combo first.
    view()->installEventFilter(this);
    freshList_ = true;
    // A list dropped from a narrow combo shows its entries whole, not cut short.
    QAbstractItemView* list = view();
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setMinimumWidth(list->sizeHintForColumn(modelColumn()) + 2 * list->frameWidth() + scrollBar + 8);
    QComboBox::showPopup();
}

bool CodeComboBox::listKeyPress(QKeyEvent& e)
{
    // Keys of the list go through the hooks and then to the list. Any other key
    // closes the list and reaches the combo as when the list is closed: the box
    // (and its completion of a typed code) only works with the keyboard back.
    // Esc is such a key: a wired combo's entry routines cancel the window with it
    // as in the closed combo, and an unwired combo only closes its list.
    if (listKey(e)) return handleKey(e);
    // A modifier pressed alone (Shift of a capital letter) leaves the list open for the key it goes with.
    switch (e.key()) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
        return true;
    default:
        break;
    }
    hidePopup();
    // As in a Windows combo, a character typed first in the dropped list replaces the text.
    if (freshList_ && isEditable() && !e.text().isEmpty() && e.text().at(0).isPrint()) lineEdit()->selectAll();
    freshList_ = false;
    QCoreApplication::sendEvent(this, &e);
    return true;
}

bool CodeComboBox::handleKey(QKeyEvent& e)
{
    if (e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab) return false;
    const HookedKey k = runKeyHooks(e, [this](int& c, int s) { emit keyDown(c, s); },
                                    [this](int& c) { emit keyPress(c); });
    if (k.swallowed()) return true;
    if (k.keyCode == ui::vk::Escape) {
        // Esc puts back the chosen row's text; the window is not told.
        hidePopup();
        if (isEditable()) setEditText(currentIndex() >= 0 ? itemText(currentIndex()) : QString());
        return true;
    }
    if (locked_) return true;
    if (k.typedCharacter != 0 && k.typedCharacter >= 32 && k.character != k.typedCharacter) {
        if (k.character != 0 && isEditable()) lineEdit()->insert(QString(QChar(k.character)));
        return true;
    }
    if (k.changed()) {   // another key than the one typed
        QKeyEvent other(QEvent::KeyPress, ui::qtKey(k.keyCode), ui::qtModifiers(k.keyCode, k.shift));
        QComboBox::event(&other);
        return true;
    }
    return false;
}

bool CodeComboBox::event(QEvent* e)
{
    if (e->type() == kPendingClick) {
        emit click();
        return true;
    }
    if (e->type() == QEvent::KeyPress && handleKey(*static_cast<QKeyEvent*>(e))) return true;
    return QComboBox::event(e);
}

void CodeComboBox::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    // A dialog being shown tells its focus widget it has the focus before the window
    // manager has made the dialog active: the keyboard is still in the window below, so
    // the entry (and the keys it sends) waits for the real focus, on activation.
    if (!hasFocus()) return;
    if (e->reason() == Qt::MouseFocusReason) {
        clickPosted_ = true;
        QCoreApplication::postEvent(this, new QEvent(kPendingClick));
    }
    // The window coming back to the front gives back a focus the combo already had (as
    // after its list closed under a window manager): the text keeps its selection, so a
    // code being typed goes on. A window shown with the focus put here beforehand gives
    // it for the first time.
    const bool activation = e->reason() == Qt::ActiveWindowFocusReason;
    const bool returning = activation && focusKeptBehind_;
    focusKeptBehind_ = false;
    if (e->reason() == Qt::PopupFocusReason || returning) return;
    // As a Windows combo does, a focus that no click gave selects the whole text, so a code
    // typed next replaces what the combo showed.
    if (e->reason() != Qt::MouseFocusReason && lineEdit()) lineEdit()->selectAll();
    // That first entry runs once the activation is over: its routine lets events run.
    if (!activation) {
        emit gotFocus();
        return;
    }
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) emit gotFocus();
    });
}

void CodeComboBox::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason) return;
    focusKeptBehind_ = e->reason() == Qt::ActiveWindowFocusReason;
    // Leaving for another control, the combo shows again the entry it holds in place of
    // text that names none; its own list or another window in front leaves the typing be.
    if (!focusKeptBehind_ && isEditable() && !text().isEmpty() && !showsEntry()) matchBound();
}

void CodeComboBox::mouseClick()
{
    if (clickPosted_) clickPosted_ = false;   // that click was posted when the focus came
    else emit click();
}

void CodeComboBox::mousePressEvent(QMouseEvent* e)
{
    mouseClick();
    if (!locked_) QComboBox::mousePressEvent(e);
}

bool CodeComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && view()->isVisible()) {
        if (event->type() == QEvent::ShortcutOverride && !listKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();   // the key press comes to the combo (below), never as a shortcut
            return true;
        }
        if (event->type() == QEvent::KeyPress) return listKeyPress(*static_cast<QKeyEvent*>(event));
    }
    if (isEditable() && watched == lineEdit() && event->type() == QEvent::MouseButtonPress) mouseClick();
    return QComboBox::eventFilter(watched, event);
}

} // namespace controls

/*
 * Shows a date or time in a QDateTimeEdit, with an optional check box, as parts the operator moves
 * through and types one at a time. PickerEditor and the event filter bring keys, clicks and focus
 * here first; handleKey() turns them into moves of part_, steps or typed digits. updateLook()
 * carries part_, the tick and the shown value to the widgets, so it follows a change to any of
 * them. commitPending() is called before a key or click moves the caret, and notifyIfChanged()
 * emits change only when the value differs from lastNotified_.
 */
#include "platform/controls/PartPicker.h"

#include "platform/ui/Locale.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VirtualKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace controls {

namespace {

QDateTimeEdit::Section sectionOf(Part p)
{
    switch (p) {
    case Part::Day: return QDateTimeEdit::DaySection;
    case Part::Month: return QDateTimeEdit::MonthSection;
    case Part::Year: return QDateTimeEdit::YearSection;
    case Part::Hour: return QDateTimeEdit::HourSection;
    case Part::Minute: return QDateTimeEdit::MinuteSection;
    default: return QDateTimeEdit::NoSection;
    }
}

// The part a section of the format stands for; weekday, seconds and the like are none.
bool partOf(QChar letter, int length, Part* part)
{
    switch (letter.unicode()) {
    // d and dd give the day's number, ddd and dddd its name, so only the first two are a part.
    case 'd': if (length > 2) return false; *part = Part::Day; return true;
    case 'M': *part = Part::Month; return true;
    case 'y': *part = Part::Year; return true;
    case 'H': case 'h': *part = Part::Hour; return true;
    case 'm': *part = Part::Minute; return true;
    default: return false;
    }
}

struct Span {
    Part part;
    // end is one past the last character, so a part's length is end - start.
    int start, end;   // character positions in the shown text
};

// Where each part lies in the text that a format gives for a value.
QList<Span> spansOf(const QString& format, const QDateTime& value, const QLocale& locale)
{
    // i counts characters of the format and pos those of the shown text; they drift apart at
    // quotes and names. dd/MM/yyyy gives the day 0-2, the month 3-5 and the year 6-10, but in
    // "dddd d" on a French lundi the day starts at 6, not 5.
    QList<Span> spans;
    int pos = 0;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {   // quoted literal; '' is one apostrophe
            int j = i + 1;
            while (j < format.size()) {
                if (format[j] == u'\'') {
                    // A doubled quote inside a literal shows one apostrophe and does not close it:
                    // 'h''m' takes three places.
                    if (j + 1 < format.size() && format[j + 1] == u'\'') { ++pos; j += 2; continue; }
                    break;
                }
                ++pos;
                ++j;
            }
            if (j == i + 1) ++pos;   // '' alone
            i = j + 1;
            continue;
        }
        if (QStringLiteral("dMyHhmszaAt").contains(c)) {
            int j = i;
            while (j < format.size() && format[j] == c) ++j;
            const QString run = format.mid(i, j - i);
            // The run is formatted alone to learn its width, which the value decides: d takes one
            // character on the 5th and two on the 15th.
            const int len = locale.toString(value, run).size();
            Part p;
            if (partOf(c, run.size(), &p)) spans.append({p, pos, pos + len});
            // Runs that are no part still take up room, or the parts after them would be placed
            // too far left.
            pos += len;
            i = j;
            continue;
        }
        ++pos;
        ++i;
    }
    return spans;
}

} // namespace

// The box inside the picker: routes keys, clicks and focus to the picker first.
class PickerEditor : public QDateTimeEdit {
public:
    explicit PickerEditor(PartPicker* owner) : QDateTimeEdit(owner), owner_(owner) {}
    // The picker is being destroyed: the box outlives it for a moment and its
    // own events (the focus-out of a picker destroyed with the focus) stay its own.
    void detach() { owner_ = nullptr; }
    // Qt keeps lineEdit() and textFromDateTime() protected; these two open them to the picker.
    QLineEdit* line() const { return lineEdit(); }
    QString textOf(const QDateTime& dt) const { return textFromDateTime(dt); }

protected:
    bool event(QEvent* e) override
    {
        // Keys are caught here because QWidget::event() acts on Tab before keyPressEvent() is
        // reached. Returning true ends the key; Base lets the date box handle it as well.
        if (owner_ && e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            switch (owner_->handleKey(*k)) {
            case PartPicker::KeyRoute::Consumed: k->accept(); return true;
            case PartPicker::KeyRoute::FocusNext: QWidget::focusNextPrevChild(true); return true;
            case PartPicker::KeyRoute::FocusPrevious: QWidget::focusNextPrevChild(false); return true;
            case PartPicker::KeyRoute::Base: break;
            }
        }
        return QDateTimeEdit::event(e);
    }
    // Tab leaves the picker instead of stepping through its sections.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    void mousePressEvent(QMouseEvent* e) override
    {
        // The position is mapped to the picker's coordinates, which partAt() expects. A false
        // answer keeps the press from the date box, which would choose a section of its own.
        if (!owner_ || owner_->handleMousePress(*e, mapTo(owner_, e->position().toPoint())))
            QDateTimeEdit::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }   // no drag selection
    void focusInEvent(QFocusEvent* e) override
    {
        QDateTimeEdit::focusInEvent(e);
        if (owner_) owner_->handleFocusIn(e->reason());
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        // The picker goes first here, so that commitPending() runs before the box reacts to losing
        // the focus. On focus-in it goes last, so that its selection replaces the box's.
        if (owner_) owner_->handleFocusOut(e->reason());
        QDateTimeEdit::focusOutEvent(e);
    }

private:
    // Null after detach(), so each use tests it first.
    PartPicker* owner_;
};

PartPicker::PartPicker(bool withCheckBox, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    box_ = new QCheckBox(this);
    // The keyboard stays with the editor even when the caret is on the box; handleKey() ticks it
    // on Space.
    box_->setFocusPolicy(Qt::NoFocus);
    box_->setChecked(true);
    box_->installEventFilter(this);
    box_->setVisible(withCheckBox);
    layout->addWidget(box_);
    auto* editor = new PickerEditor(this);
    edit_ = editor;
    edit_->setLocale(ui::frenchLocale());
    edit_->setWrapping(true);
    edit_->setKeyboardTracking(true);
    layout->addWidget(edit_, 1);
    editor->line()->installEventFilter(this);
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);

    // Unticking sends the caret to the box, while ticking leaves part_ alone. Nothing is notified
    // while codeDepth_ is above 0.
    connect(box_, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) part_ = Part::CheckBox;
        updateLook();
        if (codeDepth_ == 0) notifyIfChanged();
    });
    connect(edit_, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (codeDepth_ > 0) return;
        // Ticking already notifies through toggled; the call below then finds the value equal to
        // lastNotified_ and emits nothing.
        if (isNull()) box_->setChecked(true);   // a date chosen in the calendar ticks the box
        notifyIfChanged();
    });
}

PartPicker::~PartPicker()
{
    // QWidget's destructor deletes the children after this class's own members are gone, so the
    // owner pointer, the connections and the event filters are cut first.
    editorImpl()->detach();
    edit_->disconnect(this);
    box_->disconnect(this);
    editorImpl()->line()->removeEventFilter(this);
    box_->removeEventFilter(this);
}

PickerEditor* PartPicker::editorImpl() const { return static_cast<PickerEditor*>(edit_); }
QDateTimeEdit* PartPicker::editor() const { return edit_; }

// isHidden() speaks of the box itself; isVisible() would also be false while the window is not yet
// shown.
bool PartPicker::hasCheckBox() const { return !box_->isHidden(); }

void PartPicker::setCheckBox(bool on)
{
    CodeChange guard(*this);
    box_->setVisible(on);
    // A hidden box is left ticked, so showing it again starts from a picker that is not null.
    if (!on) box_->setChecked(true);
    if (!on && part_ == Part::CheckBox) part_ = parts().value(0, Part::Day);
    updateLook();
    // The value as it now stands becomes the one later changes are compared with, so this call
    // causes no change signal.
    settle();
}

bool PartPicker::isNull() const { return hasCheckBox() && !box_->isChecked(); }

// Not guarded, unlike setCheckBox(): a real change of the tick notifies.
void PartPicker::setTicked(bool ticked) { box_->setChecked(ticked); }

// The box comes first, then the parts in the order of the format, each once however often it is
// repeated: dd/MM/yyyy with a box gives CheckBox, Day, Month, Year.
QList<Part> PartPicker::parts() const
{
    QList<Part> list;
    if (hasCheckBox()) list << Part::CheckBox;
    for (const Span& s : spansOf(edit_->displayFormat(), shownDateTime(), edit_->locale()))
        if (!list.contains(s.part)) list << s.part;
    return list;
}

void PartPicker::setCurrentPart(Part part)
{
    const QList<Part> all = parts();
    if (!all.contains(part)) return;
    // Naming the current part again does not commit what is being typed in it.
    if (part_ != part) commitPending();
    part_ = part;
    updateLook();
}

void PartPicker::moveCaret(int step)
{
    const QList<Part> all = parts();
    if (all.isEmpty()) return;
    const int at = std::max<qsizetype>(0, all.indexOf(part_));
    // Adding the size keeps a step back from going negative: with 4 parts, (0 - 1 + 4) % 4 is 3,
    // the last one. A part_ not in the list counts as the first.
    Part next = all[(at + step + all.size()) % all.size()];
    if (isNull()) next = Part::CheckBox;   // an unticked picker keeps its caret on the box
    commitPending();
    part_ = next;
    updateLook();
}

int PartPicker::spanStart(Part part) const
{
    for (const Span& s : spansOf(edit_->displayFormat(), shownDateTime(), edit_->locale()))
        if (s.part == part) return s.start;
    return -1;
}

Part PartPicker::partAt(int x) const
{
    if (hasCheckBox() && x < edit_->x()) return Part::CheckBox;
    QLineEdit* line = editorImpl()->line();
    const int ex = x - edit_->x();
    // The line edit ends where the calendar or spin buttons begin, and its geometry is relative to
    // the editor, as ex is.
    if (ex >= line->geometry().right()) return Part::Button;
    const int pos = line->cursorPositionAt(QPoint(ex - line->x(), line->height() / 2));
    const QList<Span> spans = spansOf(edit_->displayFormat(), shownDateTime(), edit_->locale());
    if (spans.isEmpty()) return Part::Button;
    // The part under the position, else the nearest one before it (a literal or
    // a weekday name belongs to the part it follows).
    Part found = spans.front().part;
    // Spans run from left to right, so the last one that starts at or before pos wins: in
    // dd/MM/yyyy position 2 gives the day and 3 the month.
    for (const Span& s : spans)
        if (pos >= s.start) found = s.part;
    return found;
}

int PartPicker::widthTwips() const { return ui::pixelsToTwips(width()); }

QString PartPicker::displayFormat() const { return edit_->displayFormat(); }

void PartPicker::setDisplayFormat(const QString& format)
{
    CodeChange guard(*this);
    commitPending();
    edit_->setDisplayFormat(format);
    // The index steps over the check box: HH:mm with a box lists CheckBox, Hour, Minute, and a
    // caret left on a vanished day goes to Hour.
    if (!parts().contains(part_)) part_ = parts().value(hasCheckBox() ? 1 : 0, Part::Day);
    updateLook();
}

// No value means the caret stays where it is on Home, End or a press on the button.
std::optional<Part> PartPicker::caretOn(CaretMove) const { return std::nullopt; }

QDateTime PartPicker::shownDateTime() const { return edit_->dateTime(); }

// Does not test the part against parts() as setCurrentPart() does; handleKey() and
// handleMousePress() pass what caretOn() gave.
void PartPicker::moveCaretTo(Part part)
{
    commitPending();
    part_ = part;
    updateLook();
}

QString PartPicker::text() const { return editorImpl()->line()->text(); }

void PartPicker::settle() { lastNotified_ = currentValue(); }

void PartPicker::notifyIfChanged()
{
    const QVariant now = currentValue();
    // Two QVariants can be equal while only one is null, so that is compared as well.
    if (now == lastNotified_ && now.isNull() == lastNotified_.isNull()) return;
    // Stored before the signal, so a handler that changes the value again is compared with this
    // one.
    lastNotified_ = now;
    emit change();
}

void PartPicker::refreshText()
{
    QLineEdit* line = editorImpl()->line();
    // QDateTimeEdit listens to its line edit and would read the new text back as a value.
    const QSignalBlocker block(line);
    line->setText(editorImpl()->textOf(shownDateTime()));
    updateLook();
}

// Overwrites one part of the shown text and leaves the value of edit_ as it was. The digits are
// padded with zeros to the part's width, so 5 in a four-digit year reads 0005. A format without
// the part leaves the text alone.
void PartPicker::showPartText(Part part, const QString& shown)
{
    for (const Span& s : spansOf(edit_->displayFormat(), shownDateTime(), edit_->locale())) {
        if (s.part != part) continue;
        QLineEdit* line = editorImpl()->line();
        const QSignalBlocker block(line);
        QString t = editorImpl()->textOf(shownDateTime());
        t.replace(s.start, s.end - s.start, shown.rightJustified(s.end - s.start, u'0'));
        line->setText(t);
        line->setSelection(s.start, s.end - s.start);
        return;
    }
}

namespace {
// The numbers a two-digit part holds; false for the year.
bool pairRange(Part part, int* low, int* high)
{
    switch (part) {
    case Part::Day: *low = 1; *high = 31; return true;
    case Part::Month: *low = 1; *high = 12; return true;
    case Part::Hour: *low = 0; *high = 23; return true;
    case Part::Minute: *low = 0; *high = 59; return true;
    default: return false;
    }
}
} // namespace

// Tells, without changing anything, whether a digit would complete an impossible pair: in the
// month, 1 then 3 makes 13 and is refused, 1 then 2 is not. A first digit is not refused.
bool PartPicker::refusesDigit(int digit) const
{
    int low = 0, high = 0;
    if (typedPart_ != part_ || typed_.size() != 1 || !pairRange(part_, &low, &high)) return false;
    const int n = typed_.toInt() * 10 + digit;
    return n < low || n > high;
}

// The first digit is taken at once and also waits in typed_ for a second, with the earlier value
// kept in pairBefore_. On day 15 of a 30-day month, 3 is tried as the 3rd; a following 1 makes 31,
// and if take() turns that down the 15th comes back with a beep. A digit waiting in another part
// is dropped.
void PartPicker::typePair(Part part, int digit, const std::function<bool(int)>& take)
{
    if (part != typedPart_) typed_.clear();
    typedPart_ = part;
    if (typed_.isEmpty()) {
        pairBefore_ = shownDateTime();
        typed_ = QString::number(digit);
        take(digit);
        return;
    }
    int low = 0, high = 0;
    pairRange(part, &low, &high);
    const int n = typed_.toInt() * 10 + digit;
    // Cleared before take() runs, so updateLook() and refusesDigit() see the pair as finished, and
    // a third digit starts a new one.
    typed_.clear();
    if (n >= low && n <= high && take(n)) return;
    restorePair(pairBefore_);
    QApplication::beep();
    refreshText();
}

void PartPicker::restorePair(const QDateTime& before) { edit_->setDateTime(before); }

void PartPicker::updateLook()
{
    QPalette pal = edit_->palette();
    const QPalette base = palette();
    // The colours come from the picker's palette because the editor's own may still hold the
    // dimmed text of an earlier call. The editor stays enabled, so Space can still tick the box.
    pal.setColor(QPalette::Text, isNull() ? base.color(QPalette::Disabled, QPalette::Text)
                                          : base.color(QPalette::Active, QPalette::Text));
    edit_->setPalette(pal);
    // The part under the caret shows only while the picker has the keyboard: a
    // part lit elsewhere would take the digits the focused control receives.
    if (part_ == Part::CheckBox || isNull() || !edit_->hasFocus()) {
        editorImpl()->line()->deselect();
        return;
    }
    const QDateTimeEdit::Section s = sectionOf(part_);
    // The box redraws its own value when its section changes: a date typed
    // beyond the limits keeps its text, the part under the caret selected.
    const QDateTime shown = shownDateTime();
    // Declared outside the if so that the block lasts through the section calls below. Text with a
    // digit waiting in typed_ is not rewritten.
    std::optional<QSignalBlocker> keepText;
    if (typed_.isEmpty() && shown != edit_->dateTime()) {
        keepText.emplace(editorImpl()->line());
        editorImpl()->line()->setText(editorImpl()->textOf(shown));
    }
    edit_->setCurrentSection(s);
    edit_->setSelectedSection(s);
}

PartPicker::KeyRoute PartPicker::handleKey(QKeyEvent& event)
{
    int key = ui::virtualKey(event);
    const int shift = ui::shiftState(event.modifiers());
    if (key == 0) return KeyRoute::Consumed;
    // The key before the handlers saw it; they may change key or set it to 0 to swallow it.
    const int typed = key;
    emit keyDown(key, shift);
    if (key == 0) return KeyRoute::Consumed;
    // Tested after keyDown, so a handler that turns Return into Tab moves the focus. Qt reports
    // Shift+Tab as Key_Backtab.
    if (key == ui::vk::Tab) {
        commitPending();
        return (shift & ui::ShiftBit) || event.key() == Qt::Key_Backtab ? KeyRoute::FocusPrevious
                                                                      : KeyRoute::FocusNext;
    }
    switch (key) {
    case ui::vk::Right: moveCaret(1); return KeyRoute::Consumed;
    case ui::vk::Left: moveCaret(-1); return KeyRoute::Consumed;
    case ui::vk::Home: case ui::vk::End:
        if (const auto to = caretOn(key == ui::vk::Home ? CaretMove::Home : CaretMove::End); to && !isNull())
            moveCaretTo(*to);
        return KeyRoute::Consumed;
    case ui::vk::Space:
        // Once the picker is ticked, Space does nothing on a date or time part.
        if (hasCheckBox() && (part_ == Part::CheckBox || isNull())) box_->toggle();
        return KeyRoute::Consumed;
    case ui::vk::Up: case ui::vk::Down: case ui::vk::PageUp: case ui::vk::PageDown:
        if (shift & ui::AltBit) return KeyRoute::Base;   // Alt+Down opens the calendar
        if (isNull() || part_ == Part::CheckBox) return KeyRoute::Consumed;
        commitPending();
        // stepBy() works on the editor's current section, which need not be the one part_ names.
        edit_->setCurrentSection(sectionOf(part_));
        // Days, months, hours and minutes cycle in their range; a year stops at the limits.
        edit_->setWrapping(part_ != Part::Year);
        // Page Up and Page Down step by one, as the arrows do, not by a spin box's ten.
        edit_->stepBy(key == ui::vk::Up || key == ui::vk::PageUp ? 1 : -1);
        edit_->setWrapping(true);
        updateLook();
        return KeyRoute::Consumed;
    case ui::vk::F4: case ui::vk::Return: case ui::vk::Escape:
        commitPending();
        if (key != ui::vk::F4) finishEntry();
        // The editor would get the original event, so a key that a handler turned into Return must
        // stop here instead of acting as the key first pressed.
        return key == typed ? KeyRoute::Base : KeyRoute::Consumed;
    default: break;
    }
    const int digit = ui::digitOf(key);
    // A digit counts only with no modifier held, the picker ticked and the caret on a part;
    // whatever else gets this far is dropped before the editor sees it.
    if (digit >= 0 && shift == 0 && !isNull() && part_ != Part::CheckBox) {
        typingDigits_ = true;
        typeDigit(part_, digit);
    }
    return KeyRoute::Consumed;
}

// Returns true when the editor should handle the press itself. mouseDown goes out first, in twips,
// before the caret moves.
bool PartPicker::handleMousePress(QMouseEvent& event, QPoint pos)
{
    emit mouseDown(ui::mouseButton(event.button()), ui::shiftState(event.modifiers()),
                   ui::pixelsToTwips(pos.x()), ui::pixelsToTwips(pos.y()));
    const Part at = partAt(pos.x());
    if (at == Part::Button) {   // the calendar or the spin buttons
        if (const auto to = caretOn(CaretMove::Button); to && !isNull()) moveCaretTo(*to);
        return true;
    }
    commitPending();
    // Pressing on the text of an unticked picker puts the caret on the box but does not tick it.
    if (isNull()) {
        part_ = Part::CheckBox;
        updateLook();
        return false;
    }
    if (at != Part::CheckBox) part_ = at;
    updateLook();
    return false;
}

bool PartPicker::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed on box_ before the editor exists, so events can arrive in between.
    if (!edit_) return QWidget::eventFilter(watched, event);
    if (watched == editorImpl()->line()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(event);
            handleMousePress(*m, editorImpl()->line()->mapTo(this, m->position().toPoint()));
            // Consumed whatever the answer, since the line edit would place its own caret and
            // selection.
            return true;
        }
        case QEvent::MouseMove: case QEvent::MouseButtonRelease: return true;
        default: return QWidget::eventFilter(watched, event);
        }
    }
    if (watched == box_) {
        switch (event->type()) {
        // A double click comes as a press and then this event, and each toggles the box, so it
        // ends as it began.
        case QEvent::MouseButtonPress: case QEvent::MouseButtonDblClick: {
            // The focus moves first, so gotFocus is emitted before mouseDown.
            if (!edit_->hasFocus()) edit_->setFocus(Qt::MouseFocusReason);
            auto* m = static_cast<QMouseEvent*>(event);
            const QPoint pos = box_->mapTo(this, m->position().toPoint());
            emit mouseDown(ui::mouseButton(m->button()), ui::shiftState(m->modifiers()),
                           ui::pixelsToTwips(pos.x()), ui::pixelsToTwips(pos.y()));
            commitPending();
            part_ = Part::CheckBox;
            // The press ticks or unticks the box, as Space does, so the keys the
            // handlers sent find the box in its new state.
            if (m->button() == Qt::LeftButton) box_->toggle();
            updateLook();
            return true;
        }
        case QEvent::MouseButtonRelease: return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PartPicker::handleFocusIn(Qt::FocusReason reason)
{
    updateLook();   // the caret stays on the part where it was left
    // Coming back from the calendar or another window does not count as entering the picker.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) emit gotFocus();
}

void PartPicker::handleFocusOut(Qt::FocusReason reason)
{
    // The focus leaves with a window being hidden, closed or destroyed: the
    // window may be half destroyed already, so none of its handlers run.
    if (reason == Qt::ActiveWindowFocusReason && window()->isHidden()) return;
    commitPending();
    endTyping();
    typingDigits_ = false;
    // The calendar, or another window for a moment, does not end the entry.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) finishEntry();
    emit lostFocus();
}

void PartPicker::finishEntry()
{
    // handleFocusOut() has done this already, but Return and Escape come here straight from
    // handleKey().
    endTyping();
    typingDigits_ = false;
    {
        // If a handler rounds 9:07 to 9:15, change is emitted once, for 9:15. The block closes
        // before notifyIfChanged(), so handlers of change run outside the guard.
        CodeChange guard(*this);   // what the handlers change is notified once, below
        emit entryFinished();
    }
    notifyIfChanged();
}

} // namespace controls

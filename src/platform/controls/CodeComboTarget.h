#pragma once
// What the code-combo entry routines need of a code combo, whatever feeds its
// list (CodeComboBox over any model; DataCombo over a catalogue recordset).
//
// The routines also keep their typed-character counter in the widget's Tag
// (Tag.h), give the combo synthetic keys through ui::KeySender (Delete, which
// the combo's key-down handler turns into Esc, and Alt+Down, which drops its
// list down), and expect its got-focus, click, key-down and key-press events to
// be emitted before the combo does its own work, with a click that gives the
// focus delivered as a pending event (so the got-focus handler can let it run).

#include <QString>

class QWidget;

namespace controls {

class CodeComboTarget {
public:
    virtual ~CodeComboTarget() = default;

    virtual QWidget& comboWidget() = 0;
    // The code of the entry the combo holds ("" when none).
    virtual QString boundText() const = 0;
    // Whether the text shown is an entry's (not empty, not stray letters).
    virtual bool showsEntry() const = 0;
    // Chooses the row whose code matches; an unknown code is kept and shows no row.
    virtual void setBoundText(const QString& code) = 0;
    // Reads the list again, keeping the bound value.
    virtual void refreshList() = 0;
};

} // namespace controls

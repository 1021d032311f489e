#pragma once
// The frame every code-table editor shares: a modal window that creates or
// modifies one row of its table, then hands the saved key back to its opener.
//
//  - Mode: ModeCreation as it stands when the window loads (first shown); a
//    nested editor opened meanwhile from one of its combos does not change it.
//  - Load: create mode empties the controls; modify mode fills them from the
//    current row of the table's query recordset and remembers that row's key.
//  - OK: the editor's required fields (message under its title, focus to the
//    field), then one transaction: the whole table is read, a key held by
//    another row is refused with the duplicate message (the edited row itself
//    is never a duplicate, so a change of letter case alone is accepted), the
//    row is appended or found by its stored key ("Recherche impossible" when it
//    has gone), a changed key still referred to by other tables is refused
//    (its rows would be orphaned), the columns are written and the row saved.
//    In modify mode a row whose written columns another copy changed since the
//    window loaded it is not written over: the window says so and stays open,
//    and the list is read again, on the same row, for the next opening.
//    Then ValeurAjoutCombo gets the key as the key control shows it, the
//    table's refresh routine runs and the window unloads.
//  - Annuler, Esc, Esc in a code combo and the close box unload the window
//    without writing; ValeurAjoutCombo stays as the opener left it.
// Errors of Load are reported under 12010 (or the editor's own title), errors
// of OK under 12020, style 0; a failed write is rolled back whole.

#include "services/ComboEntry.h"
#include "services/StringIds.h"

#include "platform/db/RowImage.h"
#include "platform/db/Value.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

class QLabel;
class QLayout;
class QLineEdit;
class QVBoxLayout;
class QPushButton;
namespace controls {
class CodeComboBox;
class TextBox;
}
namespace db { class Recordset; }

namespace reference_tables {

class CodeTableEditor : public QDialog {
    Q_OBJECT
public:
    // True when the window loaded in create mode.
    bool modeCreation() const { return modeCreation_; }
    bool isLoaded() const { return loaded_; }

    // Load runs once, the first time the window is shown (or when called).
    void Load();
    void OK();
    void Annuler();

    // What runs once the window has closed (the registry's unloading).
    void setUnload(std::function<void()> unload) { unload_ = std::move(unload); }

    void done(int result) override;

    // What the frame needs of the edited table.
    struct Table {
        QString table;              // the table as the schema names it
        QString tableCommand;       // the writable whole-table command
        QString queryCommand;       // the list; its current row is the row modified
        QStringList keyColumns;     // key columns, in typedKey() order
        QString duplicateMessage;
        QString requiredTitle;      // "Petit oublie..." or "Petit oubli..."
        std::function<void()> refresh;   // the table's refresh routine
        QString notFoundMessage = QStringLiteral("Impossible de retrouver l'ancien enregistrement.");
        int loadTitle = str::WindowLoadFailed;
    };

protected:

    CodeTableEditor(const QString& windowName, const QString& caption, Table table, QWidget* parent = nullptr);

    // ---- what each editor gives
    virtual void loadCreate() = 0;
    virtual void loadModify(db::Recordset& query) = 0;
    // Required fields, in order: false after the first missing one was told (see missing()).
    virtual bool checkFields() = 0;
    virtual QList<db::Value> typedKey() const = 0;
    virtual QWidget* keyControl() const = 0;
    // Writes the columns into the current (or new) row of the table recordset.
    virtual void writeRow(db::Recordset& table, bool adding) = 0;
    // The value handed back in ValeurAjoutCombo: the key control's text by default.
    virtual QVariant savedKey() const;
    // Inside the write, once the row is positioned: false refuses the save with
    // a message (title, text) shown once the transaction is undone.
    virtual bool allowed(db::Recordset& table, bool adding, QString& title, QString& text);
    // After the save and the refresh, before the window unloads.
    virtual void afterSave() {}

    // ---- helpers for the editors
    // Buttons of the window: OK the default, Annuler the cancel button.
    void setButtons(QPushButton* ok, QPushButton* cancel);
    // Makes both buttons with these names, wired as setButtons does, in a column.
    QVBoxLayout* buttonColumn(const QString& okName, const QString& cancelName, QPushButton*& ok, QPushButton*& cancel);
    // A bold label whose mnemonic gives the focus to `buddy`.
    QLabel* boldLabel(const QString& text, QWidget* buddy);
    // A code combo of the window: the entry routines, with Esc cancelling the window.
    void wireCombo(controls::CodeComboBox& combo, const services::EditorWindow& editor, long codeLength);
    // Tells a missing field when `empty`: the message, then the focus to it; returns `empty`.
    bool missing(QWidget* control, bool empty, const QString& message);
    static bool isEmpty(const QLineEdit* box);
    // The key of the row modified, as read at load; empty in create mode.
    const QList<db::Value>& storedKey() const { return storedKey_; }
    // Fixes the size to the laid-out contents.
    void fixSize();
    // Lays the window out: the fields, the button column to their right; then fixSize().
    void layOut(QLayout* fields, QLayout* buttons);
    // A text box of the window with this name and at most maxLength characters (0: no limit).
    controls::TextBox* textBox(const QString& name, int maxLength = 0);

    void showEvent(QShowEvent* e) override;

private:
    enum class Outcome { None, Saved, Duplicate, NotFound, Refused, ChangedElsewhere };
    Outcome write(QString& refusalTitle, QString& refusalText);
    bool sameKey(const QList<db::Value>& a, const QList<db::Value>& b) const;
    QList<db::Value> rowKey(const db::Recordset& rs) const;
    // Puts `rs` on the row of the key loaded; false when no row has it.
    bool moveToStoredRow(db::Recordset& rs) const;
    void showStoredRow();

    Table table_;
    bool modeCreation_ = true;
    bool loaded_ = false;
    QList<db::Value> storedKey_;
    db::RowImage loadedRow_;         // modify: the row as loaded
    std::function<void()> unload_;
};

} // namespace reference_tables

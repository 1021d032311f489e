/*
 * Runs the life of a modal window that adds or changes one row of a table, leaving the fields to
 * its subclasses. The first show calls Load(), which fixes the mode and, when modifying, keeps the
 * row's key and an image of the row. OK() checks the fields, has write() do the database work in
 * one transaction, and turns the Outcome it returns into a message or a close. The stored key
 * finds the row again, and the image shows whether its values have moved since. Closing goes
 * through done(), which runs the unload callback last.
 */
#include "reference_tables/CodeTableEditor.h"

#include "data/VelmoranData.h"
#include "platform/controls/CodeComboBox.h"
#include "platform/controls/TextBox.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompt.h"
#include "services/ChangedElsewhere.h"
#include "services/StoredCodes.h"
#include "services/EditorMode.h"
#include "services/EffacerEnregistrement.h"
#include "services/ErrorRoutine.h"
#include "services/ErrorTrap.h"
#include "services/RequiredMark.h"
#include "services/RuntimeError.h"
#include "services/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPushButton>

namespace reference_tables {

namespace {
constexpr int kUpdateError = str::UpdateFailed;
// The number the database engine gave a change refused because other rows refer to the row.
constexpr long kReferencedRow = 3200;
}

// Loading waits for showEvent(), because loadCreate() and loadModify() are pure virtual here and
// need the controls that the subclass constructor makes after this one returns.
CodeTableEditor::CodeTableEditor(const QString& windowName, const QString& caption, Table table, QWidget* parent)
    : QDialog(parent), table_(std::move(table))
{
    setObjectName(windowName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
}

void CodeTableEditor::showEvent(QShowEvent* e)
{
    Load();
    QDialog::showEvent(e);
}

void CodeTableEditor::fixSize()
{
    adjustSize();
    setFixedSize(sizeHint());
}

// Call this once the fields and buttons are in their layouts: fixSize() freezes the window at the
// size hint they give, and a control added later would not enlarge it.
void CodeTableEditor::layOut(QLayout* fields, QLayout* buttons)
{
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    fixSize();
}

controls::TextBox* CodeTableEditor::textBox(const QString& name, int maxLength)
{
    auto* box = new controls::TextBox(this);
    box->setObjectName(name);
    if (maxLength > 0) box->setMaxLength(maxLength);
    return box;
}

void CodeTableEditor::setButtons(QPushButton* ok, QPushButton* cancel)
{
    ok->setDefault(true);
    ok->setAutoDefault(true);
    // Auto-default is on by default for a push button in a dialog; turning it off keeps Annuler
    // from becoming the default button when it gets the focus.
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CodeTableEditor::OK);
    connect(cancel, &QPushButton::clicked, this, &CodeTableEditor::Annuler);
}

QVBoxLayout* CodeTableEditor::buttonColumn(const QString& okName, const QString& cancelName, QPushButton*& ok,
                                           QPushButton*& cancel)
{
    ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(okName);
    cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(cancelName);
    setButtons(ok, cancel);
    auto* column = new QVBoxLayout;
    column->addWidget(ok);
    column->addWidget(cancel);
    column->addStretch();
    return column;
}

QLabel* CodeTableEditor::boldLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setBuddy(buddy);
    return label;
}

void CodeTableEditor::wireCombo(controls::CodeComboBox& combo, const services::EditorWindow& editor, long codeLength)
{
    services::wireComboEntry(combo, editor, codeLength, [this] { Annuler(); });
}

bool CodeTableEditor::isEmpty(const QLineEdit* box) { return box->text().isEmpty(); }

bool CodeTableEditor::missing(QWidget* control, bool empty, const QString& message)
{
    if (empty) services::refuseField(control, table_.requiredTitle, message);
    return empty;
}

// A key control that is not a line edit gives an invalid QVariant here, so an editor with such a
// control has to override this to hand back a key.
QVariant CodeTableEditor::savedKey() const
{
    const auto* box = qobject_cast<const QLineEdit*>(keyControl());
    return box ? QVariant(box->text()) : QVariant();
}

bool CodeTableEditor::allowed(db::Recordset&, bool, QString&, QString&) { return true; }

void CodeTableEditor::Load()
{
    if (loaded_) return;
    // Set before any reading, so a second show does not load again over what was typed, even when
    // the first load failed.
    loaded_ = true;
    modeCreation_ = services::ModeCreation;
    services::ErrorTrap trap(services::LoadResString(table_.loadTitle));
    if (modeCreation_) {
        trap.step([&] { loadCreate(); });
        return;
    }
    trap.step([&] {
        db::Recordset& query = data::VelmoranData::instance().Recordsets(table_.queryCommand);
        if (!query.isOpen()) query.open();
        // The key has to be read first: the row image on the next line is fetched with it.
        storedKey_ = rowKey(query);
        loadedRow_ = db::RowImage::read(data::VelmoranData::instance().VelmoranJet4(), table_.table, table_.keyColumns,
                                        storedKey_, &query);
        loadModify(query);
    });
}

QList<db::Value> CodeTableEditor::rowKey(const db::Recordset& rs) const
{
    QList<db::Value> key;
    for (const QString& column : table_.keyColumns) key << rs.value(column);
    return key;
}

// Walks the rows from the first and stops on the match. When there are rows but none matches, the
// recordset is left past its end, so the caller has to move it before reading a row.
bool CodeTableEditor::moveToStoredRow(db::Recordset& rs) const
{
    if (rs.recordCount() == 0) return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (sameKey(rowKey(rs), storedKey_)) return true;
    return false;
}

bool CodeTableEditor::sameKey(const QList<db::Value>& a, const QList<db::Value>& b) const
{
    if (a.size() != b.size()) return false;
    // compare() may give no result; value_or(1) then counts the two values as different.
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i]).value_or(1) != 0) return false;
    return true;
}

// Each early return closes rs and leaves before commit(), so an outcome other than Saved puts
// nothing in the table.
CodeTableEditor::Outcome CodeTableEditor::write(QString& refusalTitle, QString& refusalText)
{
    data::VelmoranData& data = data::VelmoranData::instance();
    db::Connection& connection = data.VelmoranJet4();
    db::Transaction tx(connection);
    // Read inside the write lock: what the duplicate search and a "highest plus
    // one" see cannot change before the row is saved.
    db::Recordset& rs = data.openQuery(table_.tableCommand);
    try {
        const bool adding = modeCreation_;
        const QList<db::Value> typed = typedKey();
        // Compares type and exact text, which is stricter than sameKey(): an untouched key skips
        // the duplicate search. With "ab" stored, typing "AB" counts as a change, so the search
        // runs, but the edited row is passed over because its key still matches storedKey_.
        const bool unchanged = !adding && [&] {
            for (qsizetype i = 0; i < typed.size(); ++i)
                if (typed[i].type() != storedKey_.value(i).type() || typed[i].toText() != storedKey_.value(i).toText())
                    return false;
            return typed.size() == storedKey_.size();
        }();
        if (rs.recordCount() > 0 && !unchanged) {
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                const QList<db::Value> key = rowKey(rs);
                if (sameKey(key, typed) && !(!adding && sameKey(key, storedKey_))) {
                    rs.close();
                    return Outcome::Duplicate;
                }
            }
        }
        if (adding) {
            rs.addNew();
        } else {
            if (!moveToStoredRow(rs)) {
                rs.close();
                return Outcome::NotFound;
            }
        }
        if (!allowed(rs, adding, refusalTitle, refusalText)) {
            rs.close();
            return Outcome::Refused;
        }
        // The reference check is needed only when the key differs under sameKey(), so a change of
        // letter case alone skips it. The exception passes through the catch below and is reported
        // by the trap in OK(), where the outcome stays None.
        if (!adding && !sameKey(typed, storedKey_)
            && services::recordInUse(connection, table_.table, table_.keyColumns, {storedKey_}))
            throw services::AppError(kReferencedRow,
                                     QStringLiteral("Ce code est utilisé par une autre table: il ne peut pas être changé."));
        writeRow(rs, adding);
        // This has to follow writeRow(), since the pending columns are the ones compared with the
        // row as loaded; a change made elsewhere to a column not being written does not block the
        // save.
        if (!adding) {
            // What another copy changed since the load is not written over.
            if (!loadedRow_.stillHolds(connection, db::RowImage::pendingColumns(rs))) {
                rs.cancelUpdate();
                rs.close();
                return Outcome::ChangedElsewhere;
            }
        }
        services::verifieCodes(connection, table_.table, rs);
        rs.update();
        tx.commit();
        rs.close();
        return Outcome::Saved;
    } catch (...) {
        rs.close();   // its rows may hold what the rollback undid
        throw;
    }
}

void CodeTableEditor::OK()
{
    if (!checkFields()) return;
    services::ErrorTrap trap(services::LoadResString(kUpdateError));
    Outcome outcome = Outcome::None;
    QString refusalTitle, refusalText;
    trap.step([&] { outcome = write(refusalTitle, refusalText); });
    switch (outcome) {
    case Outcome::None:   // the write failed and was reported: nothing is written
        return;
    case Outcome::Duplicate:
        ui::Prompt::message(QStringLiteral("Mauvaise Entrée"), table_.duplicateMessage);
        keyControl()->setFocus();
        return;
    case Outcome::NotFound: {
        QString title = QStringLiteral("Recherche impossible");
        QString description = table_.notFoundMessage;
        services::TraiteErreur(title, description, 4);
        return;
    }
    case Outcome::Refused:
        ui::Prompt::message(refusalTitle, refusalText, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    case Outcome::ChangedElsewhere:
        showStoredRow();
        services::ditModifieAilleurs(QStringLiteral("Velmoran"), QStringLiteral("cet enregistrement"), QStringLiteral("le"));
        return;
    case Outcome::Saved:
        break;
    }
    // The row is committed from here on. The key is read while the controls still hold it, and
    // accept() is not reached when the trap says it is leaving.
    trap.step([&] { services::ValeurAjoutCombo = savedKey(); });
    trap.step([&] {
        if (table_.refresh) table_.refresh();
    });
    trap.step([&] { afterSave(); });
    if (trap.leaving()) return;
    accept();
}

void CodeTableEditor::showStoredRow()
{
    // The list reads the table again and stands on the row modified, so the next opening loads what is stored.
    services::ErrorTrap trap(services::LoadResString(table_.loadTitle));
    trap.step([&] {
        if (table_.refresh) table_.refresh();
    });
    trap.step([&] {
        db::Recordset& query = data::VelmoranData::instance().Recordsets(table_.queryCommand);
        // A row deleted elsewhere is not found, and the search then ends past the last row; moving
        // to the first leaves the list on a real row.
        if (query.isOpen() && !moveToStoredRow(query) && query.recordCount() > 0) query.moveFirst();
    });
}

void CodeTableEditor::Annuler() { reject(); }

void CodeTableEditor::done(int result)
{
    QDialog::done(result);
    if (unload_) {
        // The callback is moved out and the member cleared before the call, so it runs once even
        // if done() comes again, and no member is touched after it in case it destroys the window.
        const auto unload = std::move(unload_);
        unload_ = nullptr;
        unload();
    }
}

} // namespace reference_tables

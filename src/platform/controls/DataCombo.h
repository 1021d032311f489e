#pragma once
// DataCombo: a code combo whose list is a shared recordset of the catalogue,
// named by its command (`RowMember`): `ListField` is the column shown,
// `BoundColumn` the column whose value is the code (`BoundText`, kept apart
// from the shown text; setting it chooses the row with that code).
//
// The list is a RecordsetModel over the recordset, so a requery, filter or sort
// of the recordset reads the list again and chooses the bound code's row once
// more: a refresh never needs a rebind. Binding opens a closed recordset (a list
// is read on its first use); the combo never moves the recordset's current row.
// Recordsets are found through controls::resolveRecordset (RecordsetResolver.h).
// The combo's own model holds the shown column and the code only
// (ListColumnsModel.h): the recordset's other columns never reach its view.

#include "platform/controls/CodeComboBox.h"

#include <QPointer>

namespace db {
class Recordset;
class RecordsetModel;
}

namespace controls {

class ListColumnsModel;

class DataCombo : public CodeComboBox {
    Q_OBJECT
public:
    explicit DataCombo(QWidget* parent = nullptr, bool freeText = true);
    ~DataCombo() override;

    // Sets the three names and binds the list.
    void bind(const QString& rowMember, const QString& listField, const QString& boundColumn);

    QString rowMember() const { return rowMember_; }
    // Binds the list to another command's recordset (empty: no list). Throws
    // db::DbException for a command without a recordset; the combo then has no list.
    void setRowMember(const QString& commandName);
    // Binds again to the recordset of RowMember, as setting the row source does.
    void rebind();

    QString listField() const { return listField_; }
    void setListField(const QString& field);         // case ignored; unknown: the first column
    void setBoundColumn(const QString& field);       // case ignored; unknown: the first column

    db::Recordset* recordset() const;                // nullptr without a list

protected:
    void reloadList() override;

private:
    void findColumns();
    QString rowMember_;
    QString listField_;
    QString boundField_;
    QPointer<db::Recordset> rs_;
    db::RecordsetModel* model_;
    ListColumnsModel* list_;
};

} // namespace controls

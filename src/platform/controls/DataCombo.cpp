/*
 * Feeds the code combo from a recordset found by command name. Rows pass from the recordset
 * through model_ to list_, which narrows them to the shown column and the code. A reset of list_
 * runs the base class's refresh, which calls reloadList to look up the field names again and then
 * selects the row of the bound code.
 */
#include "platform/controls/DataCombo.h"

#include "platform/controls/ListColumnsModel.h"
#include "platform/controls/RecordsetResolver.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"

namespace controls {

DataCombo::DataCombo(QWidget* parent, bool freeText)
    : CodeComboBox(parent, freeText), model_(new db::RecordsetModel(nullptr, this)), list_(new ListColumnsModel(this))
{
    list_->setSourceModel(model_);
    setList(list_, 0, 1);
}

DataCombo::~DataCombo() = default;

void DataCombo::bind(const QString& rowMember, const QString& listField, const QString& boundColumn)
{
    // Both names must be stored before the binding, whose model reset looks them up.
    listField_ = listField;
    boundField_ = boundColumn;
    setRowMember(rowMember);
}

void DataCombo::setRowMember(const QString& commandName)
{
    rowMember_ = commandName;
    rebind();
}

void DataCombo::rebind()
{
    bindRecordset(rowMember_, [this](db::Recordset* rs) {
        // Set before the model, because the reset reads rs_ to find the columns.
        rs_ = rs;
        model_->setRecordset(rs);   // a model reset: the columns and the bound row are found again
    });
}

void DataCombo::setListField(const QString& field)
{
    listField_ = field;
    refreshList();
}

void DataCombo::setBoundColumn(const QString& field)
{
    boundField_ = field;
    refreshList();
}

db::Recordset* DataCombo::recordset() const { return rs_; }

void DataCombo::reloadList() { findColumns(); }

void DataCombo::findColumns()
{
    int list = 0, bound = 0;
    if (rs_ && rs_->isOpen()) {
        list = qMax(0, rs_->fieldIndex(listField_));
        bound = qMax(0, rs_->fieldIndex(boundField_));
    }
    list_->setColumns(list, bound);   // a reset when they change: the bound row is found again
}

} // namespace controls

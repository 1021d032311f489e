#pragma once
// Field: one column of a recordset's current row, reached by name or index.
// FieldInfo: what the recordset knows of a result column (its declared type,
// the type its values convert to, its length, the base column writes go to).

#include "platform/db/Value.h"

#include <QString>

namespace db {

class Recordset;

struct FieldInfo {
    QString name;                    // result column name
    QString declaredType;            // as the schema declares it ("TEXT(30)", "DATE"…); empty for expressions
    Value::Type type = Value::Type::Null;   // the type its values convert to; Null: taken from each stored value
    int maxLength = 0;               // the text length its column allows; 0 when unlimited
    QString originTable, originColumn;      // the table column it is read from, empty for expressions
    QString baseColumn;              // the column of the write target it is written to; empty: not writable
};

class Field {
public:
    Field(Recordset& rs, int index) : rs_(&rs), index_(index) {}

    int index() const { return index_; }
    Recordset& recordset() const { return *rs_; }
    const FieldInfo& info() const;
    const QString& name() const { return info().name; }
    Value::Type type() const { return info().type; }

    Value value() const;             // of the current row (its pending edit when there is one); 3021 without a row
    Value originalValue() const;     // as read, before any pending edit
    bool isNull() const { return value().isNull(); }
    void setValue(const Value& v);   // see Recordset::setValue
    Field& operator=(const Value& v) { setValue(v); return *this; }
    operator Value() const { return value(); }

private:
    Recordset* rs_;
    int index_;
};

} // namespace db

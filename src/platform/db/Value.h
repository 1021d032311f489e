#pragma once
// Value: the typed value of one field or parameter (Null, long, double,
// currency, boolean, date, time or text), with the conversions the windows use.
//
// Dates and times follow the program's terms: a date value may carry a time of
// day; a time alone is a date value on 30-12-1899 (Type::Time). In the database
// they are TEXT "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" and "HH:MM:SS".
// A boolean reads as -1 (true) or 0 through toLong(), Jet's True being -1;
// it is stored as 1/0. Currency is a double rounded to 4 decimals.
//
// Not a QVariant: equality is exact (same type and value); compare() gives the
// order of criteria and sorts (text without regard to case, see Collation.h).

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QTime>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <string_view>

namespace db {

class Value {
public:
    enum class Type : std::uint8_t { Null, Long, Double, Currency, Boolean, Date, Time, Text };

    Value() = default;                                   // Null
    Value(int v) : Value(qint64(v)) {}
    Value(qint64 v) : type_(Type::Long) { u_.i = v; }
    Value(double v) : type_(Type::Double) { u_.d = v; }
    Value(bool v) : type_(Type::Boolean) { u_.i = v ? 1 : 0; }
    static Value boolean(qint64 stored);                 // a boolean as stored (any non-zero is true)
    Value(const QString& v) : type_(Type::Text), text_(v) {}
    Value(const char* v) : Value(QString::fromUtf8(v)) {}
    Value(QDate v);                                      // Null when invalid
    Value(const QDateTime& v);                           // Null when invalid
    Value(QTime v);                                      // a time alone; Null when invalid

    static Value currency(double v, bool round = true);  // rounded to 4 decimals (unless `round` is false: as stored)
    // Seconds since 30-12-1899 00:00; withTime keeps the time part in the stored form even at midnight.
    static Value fromSeconds(qint64 seconds, Type dateOrTime, bool withTime = false);
    static Value fromVariant(const QVariant& v);         // QVariant of a Qt type → Value (invalid → Null)

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isNumeric() const;                              // Long, Double, Currency or Boolean
    bool isDateOrTime() const { return type_ == Type::Date || type_ == Type::Time; }

    // Conversions; `ok` (when given) tells whether the value converts. Null converts to 0/""/invalid with ok=false.
    qint64 toLong(bool* ok = nullptr) const;             // doubles round half to even, as CLng does
    double toDouble(bool* ok = nullptr) const;           // texts accept "." or "," as the decimal mark
    bool toBool(bool* ok = nullptr) const;               // texts "true"/"false"/"vrai"/"faux"/numbers
    QDateTime toDateTime(bool* ok = nullptr) const;      // a time gives 30-12-1899 with that time
    QDate toDate(bool* ok = nullptr) const;
    QTime toTime(bool* ok = nullptr) const;
    QString toText() const;                              // dates in the stored form; Null gives ""
    qint64 seconds() const { return u_.i; }              // Date/Time: seconds since 30-12-1899 00:00
    qint64 storedInteger() const { return u_.i; }        // Boolean: the integer as stored (1/0 when built here)
    bool hasTimePart() const;                            // Date: stored with " HH:MM:SS"

    // Converts to the given type with the rules above; nullopt when it cannot. Null stays Null.
    std::optional<Value> convertedTo(Type t) const;
    QVariant toVariant() const;                          // qlonglong, double, bool, QDate/QDateTime/QTime, QString; Null → invalid
    QString storageText() const;                         // the TEXT form written to the database for dates and times

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    // Criterion order: <0, 0, >0; nullopt when either is Null or the two cannot be compared.
    std::optional<int> compare(const Value& o) const;

private:
    Type type_ = Type::Null;
    bool withTime_ = false;
    union { qint64 i; double d; } u_ {0};
    QString text_;
};

const char* typeName(Value::Type t);

// A non-owning view of one stored value: what a recordset keeps per cell, read
// without building a Value (texts stay UTF-8).
struct CellRef {
    Value::Type type = Value::Type::Null;
    bool withTime = false;
    union { qint64 i; double d; };
    std::string_view text;           // Text: UTF-8 bytes
    CellRef() : i(0) {}
    Value toValue() const;
    // A view of `v`; a text is encoded into `utf8`, which must outlive the view.
    static CellRef of(const Value& v, QByteArray& utf8);
};

// compare() of two cells, with fast paths for cells of one type.
std::optional<int> compareCells(const CellRef& a, const CellRef& b);                     // "Null", "Long", … for messages

// Date helpers shared by the layer.
namespace datetime {
constexpr qint64 SecondsPerDay = 86400;
qint64 daysFromCivil(int y, int m, int d);               // days since 30-12-1899
void civilFromDays(qint64 days, int& y, int& m, int& d);
bool validDate(int y, int m, int d);
// Parses the stored forms exactly ("YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS", "HH:MM:SS").
std::optional<Value> parseStored(std::string_view text);
// Parses what a program or operator writes: the stored forms, "dd-mm-yyyy[ HH:mm[:ss]]", "HH:mm[:ss]".
std::optional<Value> parseLoose(const QString& text);
} // namespace datetime

} // namespace db

Q_DECLARE_METATYPE(db::Value)

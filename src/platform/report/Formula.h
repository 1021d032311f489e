#pragma once
// Formula: the small formula language of report definitions, parsed once and
// evaluated on each record. What the program writes into formula fields:
//   'text' with '' doubled, "text" with "" doubled, a bare number, the empty
//   formula (prints nothing);
// what the layouts and selection formulas use:
//   {Table.Field} or {Field} (data fields, the table part is ignored), {@N}
//   (formula field N), True/False, & (text concatenation), + - * / , the
//   comparisons = <> < > <= >=, Not, And, Or, parentheses, If … Then … Else …
//   (no Else: Null), and the names PageNumber, TotalPageCount and PrintDate.
// Not a general language: no functions with arguments, no variables.

#include "platform/db/Value.h"

#include <QString>
#include <memory>

namespace report {

// What a formula reads while it is evaluated.
class FormulaContext {
public:
    virtual ~FormulaContext() = default;
    virtual db::Value field(const QString& name) const = 0;   // a data field of the current record (Null when none)
    virtual db::Value formula(int number) const = 0;          // formula field N of the report
    virtual db::Value special(const QString& name) const = 0; // PageNumber, TotalPageCount, PrintDate
};

class Formula {
public:
    struct Node;

    Formula();
    ~Formula();
    Formula(Formula&&) noexcept;
    Formula& operator=(Formula&&) noexcept;

    // Parses a formula text; ReportError (BadFormula) naming the position when it does not parse.
    static Formula parse(const QString& text);

    const QString& text() const { return text_; }
    bool isEmpty() const { return !root_; }
    // Whether it reads TotalPageCount (known only once every page is laid out).
    bool readsPageCount() const { return readsPageCount_; }
    // Whether it reads a data field or formula field (so its value changes from record to record).
    bool readsRecord() const { return readsRecord_; }

    // The value; Null for the empty formula. A comparison with Null is false.
    db::Value evaluate(const FormulaContext& context) const;

private:
    QString text_;
    std::shared_ptr<const Node> root_;
    bool readsPageCount_ = false;
    bool readsRecord_ = false;
};

// A value as the report prints it: French day-first dates, times "HH:mm",
// booleans "Oui"/"Non", numbers without trailing zeros; `format` (when given)
// is a QDateTime pattern for dates and times, "0.00"-style decimals, or
// "[h]:mm" for a length of time (a time, or a sum of times) in hours and minutes.
QString printedText(const db::Value& v, const QString& format = {});

// The formula text of a string constant: the value between single quotes, quotes doubled.
QString formulaConstant(const QString& value);

} // namespace report

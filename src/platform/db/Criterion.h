#pragma once
// Criterion: the expression language of Find and Filter strings and of the
// filter strings the windows build. One parser gives a tree; the tree is
// evaluated on rows (BoundCriterion) or compiled to an SQLite condition whose
// values are bound, never spliced (toSql).
//
// Grammar (keywords in any case):
//   expr     := term { Or term }            And binds tighter than Or
//   term     := factor { And factor }
//   factor   := Not factor | ( expr ) | operand pred
//   pred     := (= | <> | < | > | <= | >=) operand
//             | Is [Not] Null | [Not] Like operand
//   operand  := field | literal | Format( field , 'w' )   (weekday, 1 = Sunday)
//   field    := name | [any name] | table.name             (names may hold ?, # and accents)
//   literal  := 'text' ('' inside) | 12 | -3.5 | True | False | Null
//             | #dd-mm-yyyy# (day first; two-digit years as TwoDigitYear.h says)
//             | #mm/dd/yyyy# (month first) | #12/30/1899 HH:mm# (a time)
//             | #HH:mm# | H:mm (a time), any date form may end with " HH:mm[:ss]"
// `x = Null` means `x Is Null` and `x <> Null` means `x Is Not Null`. A comparison
// with an empty value is neither true nor false. Like takes * for any run and ?
// for one character; every other character, % and _ included, matches itself.
// Text compares as Collation.h says.

#include "platform/db/Value.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace db {

// A malformed criterion: the message names the 1-based position in the text.
class CriterionError : public std::runtime_error {
public:
    CriterionError(int position, const QString& message, bool unknownField = false);
    int position() const { return position_; }
    const QString& message() const { return message_; }
    bool unknownField() const { return unknownField_; }   // a field the rows do not have

private:
    int position_;
    QString message_;
    bool unknownField_;
};

// Writes a text value into a criterion: between apostrophes, each apostrophe doubled.
QString quoteCriterionText(const QString& text);

class Criterion {
public:
    enum class Kind { And, Or, Not, Compare, IsNull, Like, Field, Literal, Weekday };
    enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

    struct Node {
        Kind kind = Kind::Literal;
        Op op = Op::Eq;              // Compare
        bool negated = false;        // IsNull: Is Not Null; Like: Not Like
        QString table, field;        // Field (table empty when not qualified)
        Value literal;               // Literal
        int position = 0;            // 1-based place in the text
        std::vector<std::unique_ptr<Node>> children;   // clauses, or the operands
    };

    Criterion();
    ~Criterion();
    Criterion(Criterion&&) noexcept;
    Criterion& operator=(Criterion&&) noexcept;

    // Parses `text`; throws CriterionError. A blank text gives an empty criterion.
    static Criterion parse(const QString& text);

    bool isEmpty() const { return !root_; }
    const Node* root() const { return root_.get(); }
    const QString& text() const { return text_; }

    // The condition for a WHERE clause with `?` for each value, in order. `column`
    // writes a field (default: "table"."field" quoted). An empty criterion gives "1".
    struct Sql {
        QString condition;
        QList<Value> values;
    };
    Sql toSql(const std::function<QString(const QString& table, const QString& field)>& column = {}) const;

    // Evaluates on one row, asking `fieldValue` for each field's value.
    bool matches(const std::function<Value(const QString& table, const QString& field)>& fieldValue) const;

private:
    std::unique_ptr<Node> root_;
    QString text_;
};

// A criterion whose fields are resolved to column numbers, for evaluation over
// many rows without building Values.
class BoundCriterion {
public:
    // The cells of one row.
    struct Row {
        virtual ~Row() = default;
        virtual CellRef cell(int column) const = 0;
    };

    BoundCriterion();
    ~BoundCriterion();
    BoundCriterion(BoundCriterion&&) noexcept;
    BoundCriterion& operator=(BoundCriterion&&) noexcept;

    // `column` gives a field's column number, or -1 (then CriterionError with unknownField()).
    BoundCriterion(const Criterion& c, const std::function<int(const QString& table, const QString& field)>& column);

    bool matches(const Row& row) const;   // true only when the criterion holds (not when it is unknown)

    struct Node;

private:
    std::unique_ptr<Node> root_;
};

} // namespace db

namespace db {

// One token of a criterion text as the parser reads it: for code that looks for
// the criterion's own parentheses and keywords, never those inside 'texts',
// [names] or #dates#.
struct CriterionToken {
    enum class Kind { Name, Text, Number, Literal, LParen, RParen, Comma, Dot, Operator, Minus };
    Kind kind;
    int position;       // 0-based index of its first character
    QString text;       // a name (without its brackets) or an operator; empty otherwise
    bool bracketed;     // a [name]
};

// The tokens of `text`, in order; throws CriterionError where parse() would on a bad token.
QList<CriterionToken> criterionTokens(const QString& text);

} // namespace db

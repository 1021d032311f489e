#pragma once
// The text of one criterion clause and the joining of clauses into a filter,
// without any window: the clause editor (ClauseEditor.h) gathers what the
// operator chose and asks here for the text.
//
// A clause is  column operator literal:
//   Text, List, Mask  'value' through the criterion layer's quoting helper
//   Int               a number typed in French figures, written as the
//                     criterion reads it ("1,5" gives 1.5); anything else refused
//   Date              #dd-mm-yyyy#        Time  #12/30/1899 HH:mm#
//   Check             column = true / column = false; the operator is not used
// The operator must be one of OpFiltre's codes (the editor checks) and one
// comparison of the criterion language (checked here). Every clause is checked by the
// criterion parser before it is handed back, so a catalogue row or an operator
// code that would change the criterion's shape gives an error, never a clause.
//
// Two hosts build clauses: the search bar (FenRech) and the filter dialog
// (FenFiltres). The dialog prefixes three ambiguous columns with their table,
// writes True/False, and makes "<>" also take the rows without a value
// ("C <> 'x' Or C Is Null"). On a yes/no field "<>" selects the rows that are
// not of the toggle's value: pressed gives "C = False Or C Is Null".

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace search {

enum class FieldType { Text, Int, List, Date, Time, Mask, Check, Other };

// "Text", "Int", "List", "Date", "Time", "Mask", "Check"; anything else is Other.
FieldType fieldTypeOf(const QString& typeChampFiltre);

// How a host writes its clauses.
struct ClauseHost {
    bool dialog = false;      // FenFiltres; false for the search bar
    QString catalogue;        // the catalogue command in use (the dialog's column prefixes)

    static ClauseHost bar() { return {}; }
    static ClauseHost filterDialog(const QString& catalogue) { return {true, catalogue}; }

    // The column a clause compares: CodeChampFiltre, with the dialog's table prefix
    // for Etablissement, Motif and ModePaiement in the admissions and statistics catalogues.
    QString column(const QString& codeChampFiltre) const;
    // The toggle's captions for a yes/no field.
    QString checkCaption(bool pressed) const;
};

// What the operator chose for one clause; only the value of the field's type is read.
struct ClauseInput {
    FieldType type = FieldType::Other;
    QString code;             // CodeChampFiltre
    QString op;               // CodeOpFiltre, already known to be one of OpFiltre's
    QString text;             // Text and Int
    QString listCode;         // List: the bound code
    QDate date;
    QTime time;
    QString maskedText;       // Mask: with its literals
    bool maskTyped = false;   // Mask: some character typed
    bool checked = false;     // Check: the toggle pressed
};

// Why a clause was refused; each has its message for the operator.
enum class ClauseRefusal { None, NoField, NoOperator, NoText, NotNumber, NoChoice };
QString refusalMessage(ClauseRefusal refusal);

struct ClauseResult {
    QString text;                                  // "" when refused, or for a type without a form
    ClauseRefusal refusal = ClauseRefusal::None;
};

// The clause of `input` as `host` writes it. Throws db::CriterionError when the
// text would not read as one criterion (a damaged catalogue row).
ClauseResult buildClause(const ClauseInput& input, const ClauseHost& host);

// A number typed in French figures ("1,5", "-3", "1 000") as the criterion
// writes it ("1.5", "-3", "1000"); nullopt when it is no such number.
std::optional<QString> criterionNumber(const QString& typed);

// Filters built from clauses: each part "( part )", joined flat by " Or " or " And ".
class FilterJoin {
public:
    void add(const QString& part, bool orLink = false);   // the first part's link is ignored
    QString text() const { return text_; }
    bool isEmpty() const { return text_.isEmpty(); }

private:
    QString text_;
};

// Whether a whole filter string reads as one criterion; the parser's message otherwise.
std::optional<QString> filterError(const QString& filter);

} // namespace search

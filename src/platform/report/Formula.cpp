/*
 * Turns a formula's text into a tree of nodes, and later computes that tree's value for a given
 * context. Formula::parse runs a recursive-descent Parser, whose methods call one another from the
 * loosest operator (Or) down to single values and throw a ReportError at the first mistake.
 * Formula::evaluate walks the tree with evaluateNode, which asks the context for fields, other
 * formulas and page values. printedText makes the French text of a value; the & operator uses it
 * too, so changing its default forms also changes formula results.
 */
#include "platform/report/Formula.h"

#include "platform/report/ReportError.h"
#include "platform/db/Criterion.h"

#include <QLocale>
#include <vector>

namespace report {

struct Formula::Node {
    enum Kind { Constant, Field, FormulaRef, Special, Not, Negate, Binary, Choice } kind;
    db::Value value;                 // Constant
    QString name;                    // Field, Special; Binary: the operator
    int number = 0;                  // FormulaRef
    // Not and Negate have one child, Binary has two (left, right) and Choice has three (condition,
    // Then, Else); evaluateNode indexes them without checking the size.
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

using Node = Formula::Node;

// Throws, so callers need no return after it. The position comes in counted from 0 and is shown
// counted from 1. The formula's text goes in last, so that a %1 inside it is not taken for a
// placeholder.
[[noreturn]] void bad(const QString& text, int position, const QString& what)
{
    throw ReportError(ReportError::BadFormula,
                      QStringLiteral("Formule incorrecte (%1, position %2) : %3").arg(what).arg(position + 1).arg(text));
}

class Parser {
public:
    // Keeps references only: the text and both flags must outlive the parser. The flags are only
    // ever set to true here, so the caller gives them their starting value.
    Parser(const QString& text, bool& readsPageCount, bool& readsRecord)
        : s_(text), pageCount_(readsPageCount), record_(readsRecord) {}

    std::unique_ptr<Node> parseAll()
    {
        auto n = parseOr();
        skipBlanks();
        if (i_ < s_.size())
            bad(s_, int(i_), QStringLiteral("texte en trop"));
        return n;
    }

private:
    const QString& s_;
    qsizetype i_ = 0;
    bool& pageCount_;
    bool& record_;

    void skipBlanks()
    {
        while (i_ < s_.size() && s_[i_].isSpace())
            ++i_;
    }
    // Matches a keyword (case ignored) that is not followed by a letter or digit.
    bool keyword(const char* word)
    {
        skipBlanks();
        const QString w = QString::fromLatin1(word);
        if (s_.mid(i_, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype end = i_ + w.size();
        // Keeps Or from matching the start of a longer word such as Order.
        if (end < s_.size() && (s_[end].isLetterOrNumber() || s_[end] == u'_'))
            return false;
        i_ = end;
        return true;
    }
    bool symbol(const char* op)
    {
        skipBlanks();
        const QString o = QString::fromLatin1(op);
        if (s_.mid(i_, o.size()) != o)
            return false;
        i_ += o.size();
        return true;
    }
    static std::unique_ptr<Node> binary(const QString& op, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto n = std::make_unique<Node>(Node{Node::Binary, {}, op, 0, {}});
        n->children.push_back(std::move(a));
        n->children.push_back(std::move(b));
        return n;
    }

    std::unique_ptr<Node> parseOr()
    {
        auto left = parseAnd();
        while (keyword("or"))
            left = binary(QStringLiteral("or"), std::move(left), parseAnd());
        return left;
    }
    std::unique_ptr<Node> parseAnd()
    {
        auto left = parseNot();
        while (keyword("and"))
            left = binary(QStringLiteral("and"), std::move(left), parseNot());
        return left;
    }
    std::unique_ptr<Node> parseNot()
    {
        // Looser than a comparison: Not 1 = 2 reads as Not (1 = 2).
        if (keyword("not")) {
            auto n = std::make_unique<Node>(Node{Node::Not, {}, {}, 0, {}});
            n->children.push_back(parseNot());
            return n;
        }
        return parseComparison();
    }
    std::unique_ptr<Node> parseComparison()
    {
        auto left = parseConcat();
        // The two-character operators come first, or < would match the start of <= and leave the =
        // behind. At most one comparison is read, so 1 < 2 < 3 fails in parseAll as leftover text.
        for (const char* op : {"<>", "<=", ">=", "=", "<", ">"}) {
            if (symbol(op))
                return binary(QString::fromLatin1(op), std::move(left), parseConcat());
        }
        return left;
    }
    // Looser than + and -: "n" & 1 + 2 gives n3, as the sum is made first.
    std::unique_ptr<Node> parseConcat()
    {
        auto left = parseSum();
        while (symbol("&"))
            left = binary(QStringLiteral("&"), std::move(left), parseSum());
        return left;
    }
    std::unique_ptr<Node> parseSum()
    {
        auto left = parseProduct();
        // Builds from the left: 10 - 4 - 3 becomes (10 - 4) - 3, which gives 3, not 9.
        for (;;) {
            if (symbol("+"))
                left = binary(QStringLiteral("+"), std::move(left), parseProduct());
            else if (symbol("-"))
                left = binary(QStringLiteral("-"), std::move(left), parseProduct());
            else
                return left;
        }
    }
    std::unique_ptr<Node> parseProduct()
    {
        auto left = parseUnary();
        for (;;) {
            if (symbol("*"))
                left = binary(QStringLiteral("*"), std::move(left), parseUnary());
            else if (symbol("/"))
                left = binary(QStringLiteral("/"), std::move(left), parseUnary());
            else
                return left;
        }
    }
    std::unique_ptr<Node> parseUnary()
    {
        // The minus sign is a node of its own, never part of a number constant. It binds tighter
        // than *, so -2 * 3 is (-2) * 3.
        if (symbol("-")) {
            auto n = std::make_unique<Node>(Node{Node::Negate, {}, {}, 0, {}});
            n->children.push_back(parseUnary());
            return n;
        }
        return parsePrimary();
    }
    std::unique_ptr<Node> constant(db::Value v) { return std::make_unique<Node>(Node{Node::Constant, std::move(v), {}, 0, {}}); }

    std::unique_ptr<Node> parsePrimary()
    {
        skipBlanks();
        if (i_ >= s_.size())
            bad(s_, int(i_), QStringLiteral("valeur attendue"));
        const QChar c = s_[i_];
        if (c == u'\'' || c == u'"') {
            // A string constant; the delimiter doubled stands for itself.
            const qsizetype start = i_++;
            QString out;
            for (;;) {
                if (i_ >= s_.size())
                    bad(s_, int(start), QStringLiteral("texte non terminé"));
                if (s_[i_] == c) {
                    // Two delimiters in a row add one and the text goes on, so 'l''an' reads as
                    // l'an. The other kind of quote needs no doubling.
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == c) {
                        out += c;
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                out += s_[i_++];
            }
            return constant(db::Value(out));
        }
        if (c.isDigit() || c == u'.') {
            const qsizetype start = i_;
            while (i_ < s_.size() && (s_[i_].isDigit() || s_[i_] == u'.'))
                ++i_;
            bool ok = false;
            const QString digits = s_.mid(start, i_ - start);
            // Without a point the constant is a Long, which keeps whole-number arithmetic exact. A
            // number too large for qint64 fails here and is read as a Double below.
            if (!digits.contains(u'.')) {
                const qint64 n = digits.toLongLong(&ok);
                if (ok)
                    return constant(db::Value(n));
            }
            const double d = digits.toDouble(&ok);
            if (!ok)
                bad(s_, int(start), QStringLiteral("nombre"));
            return constant(db::Value(d));
        }
        if (c == u'{') {
            const qsizetype start = i_;
            const qsizetype end = s_.indexOf(u'}', i_);
            if (end < 0)
                bad(s_, int(start), QStringLiteral("accolade non fermée"));
            QString name = s_.mid(i_ + 1, end - i_ - 1).trimmed();
            i_ = end + 1;
            // Set for a {@n} reference as well, since the other formula's text is not looked at
            // here.
            record_ = true;
            if (name.startsWith(u'@')) {
                bool ok = false;
                const int n = name.mid(1).toInt(&ok);
                if (!ok || n < 1)
                    bad(s_, int(start), QStringLiteral("numéro de formule"));
                return std::make_unique<Node>(Node{Node::FormulaRef, {}, {}, n, {}});
            }
            // Only the part after the last point is kept: {Table.Field} asks the context for
            // Field, so the table name plays no part in the lookup.
            const qsizetype dot = name.lastIndexOf(u'.');
            if (dot >= 0)
                name = name.mid(dot + 1);
            if (name.isEmpty())
                bad(s_, int(start), QStringLiteral("champ"));
            return std::make_unique<Node>(Node{Node::Field, {}, name, 0, {}});
        }
        if (symbol("(")) {
            auto n = parseOr();
            if (!symbol(")"))
                bad(s_, int(i_), QStringLiteral("parenthèse attendue"));
            return n;
        }
        // The last part of an If runs as far as it can: If {A} Then 1 Else 2 + 3 gives 5 when {A}
        // is false. In nested Ifs an Else goes with the nearest If.
        if (keyword("if")) {
            // If condition Then value [Else value]: no Else gives Null.
            auto n = std::make_unique<Node>(Node{Node::Choice, {}, {}, 0, {}});
            n->children.push_back(parseOr());
            if (!keyword("then"))
                bad(s_, int(i_), QStringLiteral("Then attendu"));
            n->children.push_back(parseOr());
            n->children.push_back(keyword("else") ? parseOr() : constant({}));
            return n;
        }
        if (keyword("true"))
            return constant(db::Value(true));
        if (keyword("false"))
            return constant(db::Value(false));
        for (const char* name : {"PageNumber", "TotalPageCount", "PrintDate"}) {
            // The node stores the name as spelled in this list, whatever case was typed, so the
            // context gets one spelling.
            if (keyword(name)) {
                if (QLatin1String(name) == QLatin1String("TotalPageCount"))
                    pageCount_ = true;
                return std::make_unique<Node>(Node{Node::Special, {}, QString::fromLatin1(name), 0, {}});
            }
        }
        bad(s_, int(i_), QStringLiteral("valeur inconnue"));
    }
};

db::Value arithmetic(const QString& op, const db::Value& a, const db::Value& b)
{
    if (a.isNull() || b.isNull())
        return {};
    // One Text operand is enough for + to join both sides. The Null test comes first, so Null +
    // text is Null, where & would give the text.
    if (op == u'+' && (a.type() == db::Value::Type::Text || b.type() == db::Value::Type::Text))
        return db::Value(a.toText() + b.toText());
    bool okA = false, okB = false;
    // Two Longs stay Long except in a division: 7 * 2 gives 14, but 7 / 2 gives 3.5.
    if (a.type() == db::Value::Type::Long && b.type() == db::Value::Type::Long && op != u'/') {
        const qint64 x = a.toLong(&okA), y = b.toLong(&okB);
        return db::Value(op == u'+' ? x + y : op == u'-' ? x - y : x * y);
    }
    const double x = a.toDouble(&okA), y = b.toDouble(&okB);
    if (!okA || !okB)
        return {};
    if (op == u'+')
        return db::Value(x + y);
    if (op == u'-')
        return db::Value(x - y);
    if (op == u'*')
        return db::Value(x * y);
    if (y == 0)
        return {};
    return db::Value(x / y);
}

db::Value evaluateNode(const Node& n, const FormulaContext& c)
{
    switch (n.kind) {
    case Node::Constant:
        return n.value;
    case Node::Field:
        return c.field(n.name);
    case Node::FormulaRef:
        return c.formula(n.number);
    case Node::Special:
        return c.special(n.name);
    case Node::Not: {
        const db::Value v = evaluateNode(*n.children[0], c);
        // Null stays Null here, while And and Or give True or False in every case.
        return v.isNull() ? db::Value() : db::Value(!v.toBool());
    }
    case Node::Negate: {
        const db::Value v = evaluateNode(*n.children[0], c);
        return arithmetic(QStringLiteral("-"), db::Value(qint64(0)), v);
    }
    case Node::Choice:
        // Child 1 is Then and child 2 is Else; only the chosen one is evaluated, so the context is
        // not asked for the other's fields.
        return evaluateNode(*n.children[evaluateNode(*n.children[0], c).toBool() ? 1 : 2], c);
    case Node::Binary:
        break;
    }
    const QString& op = n.name;
    if (op == u"and") {
        // The right side is evaluated only when the left does not settle the result; the same
        // holds for Or below.
        const db::Value a = evaluateNode(*n.children[0], c);
        if (!a.toBool())
            return db::Value(false);
        return db::Value(evaluateNode(*n.children[1], c).toBool());
    }
    if (op == u"or") {
        if (evaluateNode(*n.children[0], c).toBool())
            return db::Value(true);
        return db::Value(evaluateNode(*n.children[1], c).toBool());
    }
    const db::Value a = evaluateNode(*n.children[0], c);
    const db::Value b = evaluateNode(*n.children[1], c);
    // printedText gives an empty string for Null, so a missing value adds nothing to the joined
    // text and does not make it Null.
    if (op == u'&')
        return db::Value(printedText(a) + printedText(b));
    if (op == u'+' || op == u'-' || op == u'*' || op == u'/')
        return arithmetic(op, a, b);
    // When compare gives no result, the answer is False for every operator, <> included.
    const std::optional<int> cmp = a.compare(b);
    if (!cmp)
        return db::Value(false);
    if (op == u'=')
        return db::Value(*cmp == 0);
    if (op == u"<>")
        return db::Value(*cmp != 0);
    if (op == u'<')
        return db::Value(*cmp < 0);
    if (op == u'>')
        return db::Value(*cmp > 0);
    if (op == u"<=")
        return db::Value(*cmp <= 0);
    return db::Value(*cmp >= 0);
}

} // namespace

// These members are defined here, where Node is complete: destroying the tree needs its full type.
Formula::Formula() = default;
Formula::~Formula() = default;
Formula::Formula(Formula&&) noexcept = default;
Formula& Formula::operator=(Formula&&) noexcept = default;

Formula Formula::parse(const QString& text)
{
    Formula f;
    f.text_ = text;
    // Blank text is a valid formula without a tree: evaluate then gives Null, and the parser never
    // touches the two flags.
    if (text.trimmed().isEmpty())
        return f;
    Parser p(text, f.readsPageCount_, f.readsRecord_);
    f.root_ = p.parseAll();
    return f;
}

db::Value Formula::evaluate(const FormulaContext& context) const
{
    return root_ ? evaluateNode(*root_, context) : db::Value();
}

QString printedText(const db::Value& v, const QString& format)
{
    static const QLocale french(QLocale::French, QLocale::Canada);
    // A length of time counted in days (a time of day, or a sum of them), as hours past 24.
    if (format == u"[h]:mm" && !v.isNull() && v.type() != db::Value::Type::Text) {
        // Rounded to whole minutes before the split, so the minutes part never shows 60. For
        // example, 1.5 days is 2160 minutes, printed as 36:00.
        const qint64 minutes = qRound64(v.toDouble() * 24 * 60);
        return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QChar(u'0'));
    }
    switch (v.type()) {
    case db::Value::Type::Null:
        return {};
    case db::Value::Type::Text:
        return v.toText();
    case db::Value::Type::Boolean:
        return v.toBool() ? QStringLiteral("Oui") : QStringLiteral("Non");
    case db::Value::Type::Date:
        if (!format.isEmpty())
            return french.toString(v.toDateTime(), format);
        return v.hasTimePart() ? v.toDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm"))
                               : v.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    case db::Value::Type::Time:
        return french.toString(v.toTime(), format.isEmpty() ? QStringLiteral("HH:mm") : format);
    case db::Value::Type::Long:
        // A whole number given a decimal format (a sum of amounts that came out whole) keeps its decimals.
        if (format.isEmpty()) return QString::number(v.toLong());
        [[fallthrough]];
    case db::Value::Type::Double:
    case db::Value::Type::Currency: {
        if (format.isEmpty() && v.type() == db::Value::Type::Currency)
            return french.toString(v.toDouble(), 'f', 2);
        if (!format.isEmpty()) {
            const qsizetype dot = format.indexOf(u'.');
            // Only the number of characters after the point counts: 0.00 and #,##0.00 both give 2
            // decimals, and a format without a point gives none.
            const int decimals = dot < 0 ? 0 : int(format.size() - dot - 1);
            return french.toString(v.toDouble(), 'f', decimals);
        }
        // Fifteen significant digits hide the rounding of binary fractions: 0.1 + 0.2 prints as
        // 0,3.
        return french.toString(v.toDouble(), 'g', 15);
    }
    }
    return v.toText();
}

QString formulaConstant(const QString& value)
{
    // The same form as a text in a criterion: one quoting rule for both languages.
    return db::quoteCriterionText(value);
}

} // namespace report

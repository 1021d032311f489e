/*
 * Turns a filter text into a condition tree and applies it in two ways: as SQL with bound values,
 * or directly to rows in memory. tokenize() cuts the text, Parser builds the Node tree that a
 * Criterion holds, and SqlWriter walks this tree for toSql(). For rows in memory, bindNode()
 * copies the tree into a BoundCriterion with its field names resolved to column numbers, and
 * eval() runs that copy with SQL's three-valued logic. Both paths answer the same question, so a
 * change to comparison, Like, weekday or null handling in one needs its counterpart in the other.
 * Errors in the text are thrown as CriterionError with a 1-based position; a blank text gives no
 * tree and accepts every row.
 */
#include "platform/db/Criterion.h"

#include "platform/db/Collation.h"
#include "platform/db/Connection.h"
#include "platform/db/TwoDigitYear.h"

#include <QRegularExpression>

namespace db {

// what() carries the whole sentence with the position in it, while the members keep the position
// and the bare message apart. bindNode() passes unknownField as true, which lets a caller tell a
// missing column from a syntax error.
CriterionError::CriterionError(int position, const QString& message, bool unknownField)
    : std::runtime_error(QStringLiteral("Critère invalide (position %1): %2").arg(position).arg(message).toStdString()),
      position_(position), message_(message), unknownField_(unknownField) {}

// Doubling each quote is what tokenize() undoes: l'eau is written 'l''eau' and reads back as
// l'eau. Parser::show() uses it too, to quote a text in its messages.
QString quoteCriterionText(const QString& text)
{
    QString q = text;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

namespace {

using Node = Criterion::Node;
using Kind = Criterion::Kind;
using Op = Criterion::Op;

// ---- lexer ----

enum class Tok { End, Name, String, Number, Literal, LParen, RParen, Comma, Dot, Op, Minus };

// Names and operators fill `text`; strings, numbers and date or time literals fill `value` and
// leave `text` empty.
struct Token {
    Tok type = Tok::End;
    QString text;
    Value value;
    int pos = 0;                     // 1-based
    // Set for a name written between brackets, which keyword() then refuses to read as a word of
    // the language: [Not] is a field, Not is the operator.
    bool bracketed = false;
};

// Reads "H:mm[:ss]" at the start of `s`; returns the seconds or -1.
qint64 clockSeconds(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const auto m = re.match(s);
    if (!m.hasMatch()) return -1;
    // Missing seconds are captured as an empty string, whose toInt() is 0, so 8:05 gives 8 * 3600
    // + 5 * 60 = 29100.
    const int h = m.captured(1).toInt(), mi = m.captured(2).toInt(), se = m.captured(3).toInt();
    if (h > 23 || mi > 59 || se > 59) return -1;
    return h * 3600 + mi * 60 + se;
}

// The inside of #…#: day-first with hyphens, month-first with slashes, or a time.
std::optional<Value> hashLiteral(const QString& inside)
{
    const QString t = inside.trimmed();
    if (qint64 s = clockSeconds(t); s >= 0) return Value::fromSeconds(s, Value::Type::Time);
    // The \2 demands the same separator twice: 1-2-2024 and 1/2/2024 are read, 1-2/2024 is
    // refused.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})([-/])(\\d{1,2})\\2(\\d{4}|\\d{2})(?:\\s+(\\d{1,2}:\\d{2}(?::\\d{2})?))?$"));
    const auto m = re.match(t);
    if (!m.hasMatch()) return std::nullopt;
    int a = m.captured(1).toInt(), b = m.captured(3).toInt(), y = m.captured(4).toInt();
    if (m.captured(4).size() == 2) y = fullYear(y);
    const bool monthFirst = m.captured(2) == u"/";
    // The separator decides the order: #03-04-2024# is 3 April, #03/04/2024# is March 4.
    const int d = monthFirst ? b : a, mo = monthFirst ? a : b;
    // The pattern alone would let 31-02-2024 through; it has to be refused before daysFromCivil()
    // turns it into a day number.
    if (!datetime::validDate(y, mo, d)) return std::nullopt;
    const qint64 days = datetime::daysFromCivil(y, mo, d);
    qint64 secs = 0;
    if (m.hasCaptured(5)) {
        secs = clockSeconds(m.captured(5));
        if (secs < 0) return std::nullopt;
    }
    if (days == 0 && m.hasCaptured(5)) return Value::fromSeconds(secs, Value::Type::Time);   // 30-12-1899: a time alone
    // Moments are seconds counted from 30-12-1899. 31-12-1899 01:00 is day 1 plus 3600 seconds,
    // hence 90000. Day 0 written without a time also ends here and stays a Date.
    return Value::fromSeconds(days * datetime::SecondsPerDay + secs, Value::Type::Date);
}

bool nameStart(QChar c) { return c.isLetter() || c == u'_'; }
// ? and # may continue a name but not begin one: No# is a single name, while a # met at the start
// of a token opens a date.
bool namePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'?' || c == u'#'; }

// Cuts the whole text before any parsing, so a bad character at the far end is reported ahead of a
// grammar error nearer the start. The list ends with an End token, on which peek() and take()
// rely.
QList<Token> tokenize(const QString& s)
{
    QList<Token> out;
    int i = 0;
    const int n = int(s.size());
    // Takes a 0-based index and adds the 1 that CriterionError expects; Token::pos is already
    // 1-based, hence the `t.pos - 1` of the unterminated text.
    auto fail = [](int pos, const QString& msg) { throw CriterionError(pos + 1, msg); };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        Token t;
        t.pos = i + 1;
        // A dot counts as a separator when no digit follows it: T.Nom gives three tokens, whereas
        // .5 falls through to the numbers below.
        if (c == u'(') { t.type = Tok::LParen; ++i; }
        else if (c == u')') { t.type = Tok::RParen; ++i; }
        else if (c == u',') { t.type = Tok::Comma; ++i; }
        else if (c == u'.' && !(i + 1 < n && s[i + 1].isDigit())) { t.type = Tok::Dot; ++i; }
        else if (c == u'-') { t.type = Tok::Minus; ++i; }
        else if (c == u'=' ) { t.type = Tok::Op; t.text = QStringLiteral("="); ++i; }
        else if (c == u'<' || c == u'>') {
            t.type = Tok::Op;
            t.text = c;
            ++i;
            // The second character must touch the first: <=, <> and >= are single operators, but
            // `< =` gives two, and the parser then rejects the second.
            if (i < n && (s[i] == u'=' || (c == u'<' && s[i] == u'>'))) t.text += s[i++];
        } else if (c == u'\'') {
            QString v;
            ++i;
            for (;;) {
                // Reported at the opening quote, because the place where the text runs out says
                // nothing about where the mistake began.
                if (i >= n) fail(t.pos - 1, QStringLiteral("texte non terminé"));
                if (s[i] == u'\'') {
                    // Two quotes in a row stand for one inside the text, and the scan goes on; a
                    // single one closes it.
                    if (i + 1 < n && s[i + 1] == u'\'') { v += u'\''; i += 2; continue; }
                    ++i;
                    break;
                }
                v += s[i++];
            }
            t.type = Tok::String;
            t.value = Value(v);
        } else if (c == u'#') {
            // The next # closes the literal whatever lies between, so the content goes to
            // hashLiteral() as a whole and is refused as a whole.
            const int close = int(s.indexOf(u'#', i + 1));
            if (close < 0) fail(i, QStringLiteral("date non terminée"));
            const QString inside = s.mid(i + 1, close - i - 1);
            auto v = hashLiteral(inside);
            if (!v) fail(i, QStringLiteral("date ou heure invalide « %1 »").arg(inside));
            t.type = Tok::Literal;
            t.value = *v;
            i = close + 1;
        } else if (c == u'[') {
            // Everything up to the first ] is the name, blanks and punctuation included. There is
            // no escape, so a name that itself holds ] cannot be written this way.
            const int close = int(s.indexOf(u']', i + 1));
            if (close < 0) fail(i, QStringLiteral("« ] » manquant"));
            t.type = Tok::Name;
            t.text = s.mid(i + 1, close - i - 1);
            t.bracketed = true;
            if (t.text.isEmpty()) fail(i, QStringLiteral("nom de champ vide"));
            i = close + 1;
        } else if (c.isDigit() || c == u'.') {
            int j = i;
            while (j < n && s[j].isDigit()) ++j;
            // All digits and colons that follow are taken together, so 8:05:99 is refused as one
            // bad time and not split into 8:05 and a remainder.
            if (j < n && s[j] == u':' && j > i) {          // a bare time, H:mm[:ss]
                int k = j + 1;
                while (k < n && (s[k].isDigit() || s[k] == u':')) ++k;
                const qint64 secs = clockSeconds(s.mid(i, k - i));
                if (secs < 0) fail(i, QStringLiteral("heure invalide « %1 »").arg(s.mid(i, k - i)));
                t.type = Tok::Literal;
                t.value = Value::fromSeconds(secs, Value::Type::Time);
                i = k;
            } else {
                bool fraction = false;
                if (j < n && s[j] == u'.') {
                    fraction = true;
                    ++j;
                    const int start = j;
                    while (j < n && s[j].isDigit()) ++j;
                    // Digits are required after the dot: `3.` is an error, `3.0` and `.5` are
                    // numbers.
                    if (j == start) fail(i, QStringLiteral("nombre invalide"));
                }
                // A number must not run into a name or a comma. 12abc is refused, and so is 3,5: a
                // decimal comma is reported instead of being read as 3 followed by something else.
                if (j < n && (namePart(s[j]) || s[j] == u',')) fail(i, QStringLiteral("nombre invalide « %1 »").arg(s.mid(i, j - i + 1)));
                const QString num = s.mid(i, j - i);
                bool ok = false;
                // A whole number too large for 64 bits leaves `ok` false, as a fraction does, and
                // both are then read as a double.
                const qint64 l = fraction ? 0 : num.toLongLong(&ok);
                t.type = Tok::Number;
                t.value = ok ? Value(l) : Value(num.toDouble());
                i = j;
            }
        } else if (nameStart(c)) {
            int j = i + 1;
            while (j < n && namePart(s[j])) ++j;
            t.type = Tok::Name;
            t.text = s.mid(i, j - i);
            i = j;
        } else {
            fail(i, QStringLiteral("caractère « %1 » inattendu").arg(c));
        }
        out.append(t);
    }
    // Its position is one past the last character, so an error about something missing at the end
    // points just after the text.
    Token end;
    end.pos = n + 1;
    out.append(end);
    return out;
}

// ---- parser ----

class Parser {
public:
    // toks_ does not change after this, which keeps the references returned by peek() valid across
    // later calls of take().
    explicit Parser(const QString& text) : toks_(tokenize(text)) {}

    std::unique_ptr<Node> parseAll()
    {
        auto n = expr();
        // A complete condition followed by anything else is an error: in `a = 1 b` the parser
        // stops before b and names it.
        if (peek().type != Tok::End) fail(peek(), QStringLiteral("« %1 » inattendu").arg(show(peek())));
        return n;
    }

private:
    // Looking or taking beyond the list yields the End token again, so the grammar methods can
    // look ahead without checking the length.
    const Token& peek(int ahead = 0) const { return toks_[std::min<qsizetype>(p_ + ahead, toks_.size() - 1)]; }
    Token take() { return toks_[std::min<qsizetype>(p_++, toks_.size() - 1)]; }
    bool keyword(const Token& t, const char* w) const
    {
        return t.type == Tok::Name && !t.bracketed && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    static QString show(const Token& t)
    {
        switch (t.type) {
        case Tok::End: return QStringLiteral("fin du texte");
        case Tok::LParen: return QStringLiteral("(");
        case Tok::RParen: return QStringLiteral(")");
        case Tok::Comma: return QStringLiteral(",");
        case Tok::Dot: return QStringLiteral(".");
        case Tok::Minus: return QStringLiteral("-");
        case Tok::String: return quoteCriterionText(t.value.toText());
        case Tok::Number: case Tok::Literal: return t.value.toText();
        default: return t.text;
        }
    }
    [[noreturn]] static void fail(const Token& t, const QString& msg) { throw CriterionError(t.pos, msg); }

    static std::unique_ptr<Node> make(Kind k, int pos)
    {
        auto n = std::make_unique<Node>();
        n->kind = k;
        n->position = pos;
        return n;
    }

    // Reads `sub word sub word sub…` into one node with many children: a And b And c becomes a
    // single And holding three clauses, placed at the first And. A left side that is already of
    // kind `k`, such as the bracketed part of (a Or b) Or c, is extended in the same way, which
    // leaves the meaning unchanged.
    std::unique_ptr<Node> joined(Kind k, const char* word, std::unique_ptr<Node> (Parser::*sub)())
    {
        auto left = (this->*sub)();
        while (keyword(peek(), word)) {
            const Token op = take();
            auto right = (this->*sub)();
            if (left->kind != k) {
                auto j = make(k, op.pos);
                j->children.push_back(std::move(left));
                left = std::move(j);
            }
            left->children.push_back(std::move(right));
        }
        return left;
    }

    // Each level calls the one that binds tighter, which gives And precedence over Or: a Or b And
    // c is read as a Or (b And c).
    std::unique_ptr<Node> expr() { return joined(Kind::Or, "or", &Parser::term); }
    std::unique_ptr<Node> term() { return joined(Kind::And, "and", &Parser::factor); }

    std::unique_ptr<Node> factor()
    {
        const Token& t = peek();
        // Not covers the next factor, a whole comparison included, but stops before And: Not a = 1
        // And b = 2 means (Not a = 1) And b = 2.
        if (keyword(t, "not")) {
            auto n = make(Kind::Not, take().pos);
            n->children.push_back(factor());
            return n;
        }
        // Parentheses group conditions, not values: (a) = 1 fails at the closing one, because a
        // alone is not a condition.
        if (t.type == Tok::LParen) {
            take();
            auto n = expr();
            if (peek().type != Tok::RParen) fail(peek(), QStringLiteral("« ) » attendu au lieu de « %1 »").arg(show(peek())));
            take();
            return n;
        }
        if (t.type == Tok::End) fail(t, QStringLiteral("condition attendue"));
        auto left = operand();
        return predicate(std::move(left));
    }

    static bool isNullLiteral(const Node& n) { return n.kind == Kind::Literal && n.literal.isNull(); }

    std::unique_ptr<Node> predicate(std::unique_ptr<Node> left)
    {
        const Token t = peek();
        if (t.type == Tok::Op) {
            take();
            auto right = operand();
            static const QHash<QString, Op> ops = {{"=", Op::Eq}, {"<>", Op::Ne}, {"<", Op::Lt}, {">", Op::Gt},
                                                   {"<=", Op::Le}, {">=", Op::Ge}};
            const Op op = ops.value(t.text);
            // A comparison with Null would be unknown for every row, so `= Null` and `<> Null`
            // become Is Null and Is Not Null. The side that is not the literal becomes the child,
            // so Null = a works as well. Other operators keep their Compare node.
            if ((op == Op::Eq || op == Op::Ne) && (isNullLiteral(*right) || isNullLiteral(*left))) {
                auto n = make(Kind::IsNull, t.pos);
                n->negated = op == Op::Ne;
                n->children.push_back(isNullLiteral(*right) ? std::move(left) : std::move(right));
                return n;
            }
            auto n = make(Kind::Compare, t.pos);
            n->op = op;
            n->children.push_back(std::move(left));
            n->children.push_back(std::move(right));
            return n;
        }
        if (keyword(t, "is")) {
            take();
            auto n = make(Kind::IsNull, t.pos);
            if (keyword(peek(), "not")) { take(); n->negated = true; }
            if (!keyword(peek(), "null")) fail(peek(), QStringLiteral("« Null » attendu après « Is »"));
            take();
            n->children.push_back(std::move(left));
            return n;
        }
        bool negated = false;
        // Not is consumed here just when Like follows it. In `a Not = 1` it stays unread, and the
        // error at the end of the method points at it.
        if (keyword(t, "not") && keyword(peek(1), "like")) { take(); negated = true; }
        if (keyword(peek(), "like")) {
            auto n = make(Kind::Like, take().pos);
            n->negated = negated;
            n->children.push_back(std::move(left));
            // The pattern may be any operand. One taken from a field is translated for each row,
            // in SQL and in memory alike.
            n->children.push_back(operand());
            return n;
        }
        fail(t, QStringLiteral("opérateur attendu au lieu de « %1 »").arg(show(t)));
    }

    std::unique_ptr<Node> literal(Value v, int pos)
    {
        auto n = make(Kind::Literal, pos);
        n->literal = std::move(v);
        return n;
    }

    // Reads Name or Table.Name. The part after the dot is not compared with the reserved words, so
    // T.Like is a field without needing brackets.
    std::unique_ptr<Node> field()
    {
        const Token t = take();
        if (t.type != Tok::Name) fail(t, QStringLiteral("nom de champ attendu au lieu de « %1 »").arg(show(t)));
        auto n = make(Kind::Field, t.pos);
        n->field = t.text;
        if (peek().type == Tok::Dot && peek(1).type == Tok::Name) {
            take();
            n->table = n->field;
            n->field = take().text;
        }
        return n;
    }

    std::unique_ptr<Node> operand()
    {
        const Token& t = peek();
        switch (t.type) {
        case Tok::String: case Tok::Number: case Tok::Literal: {
            const Token l = take();
            return literal(l.value, l.pos);
        }
        case Tok::Minus: {
            const Token m = take();
            // The minus belongs to a number literal alone; -Age or a double minus is refused. The
            // node takes the position of the sign.
            if (peek().type != Tok::Number) fail(peek(), QStringLiteral("nombre attendu après « - »"));
            const Value v = take().value;
            // Keeps the kind of number: -3 stays a whole number and -3.5 a double, which matters
            // when the literal is bound or compared.
            return literal(v.type() == Value::Type::Long ? Value(-v.toLong()) : Value(-v.toDouble()), m.pos);
        }
        case Tok::Name: {
            // `t` refers to the list and not to the current place, so t.pos is right whichever
            // argument is evaluated first.
            if (keyword(t, "true") || keyword(t, "false")) return literal(Value(keyword(take(), "true")), t.pos);
            if (keyword(t, "null")) return literal(Value(), take().pos);
            // Without this a forgotten operand, as in `a = And b = 2`, would be taken for a field
            // called And. A real field of that name needs brackets.
            if (keyword(t, "and") || keyword(t, "or") || keyword(t, "not") || keyword(t, "is") || keyword(t, "like"))
                fail(t, QStringLiteral("valeur ou nom de champ attendu au lieu de « %1 »").arg(t.text));
            // Format is a function just when a parenthesis follows; otherwise it is an ordinary
            // field name.
            if (keyword(t, "format") && peek(1).type == Tok::LParen) return format();
            return field();
        }
        default:
            fail(t, QStringLiteral("valeur ou nom de champ attendu au lieu de « %1 »").arg(show(t)));
        }
    }

    // Format(field, 'w'): the weekday number, 1 for Sunday.
    std::unique_ptr<Node> format()
    {
        const Token f = take();
        take();   // (
        auto n = make(Kind::Weekday, f.pos);
        // Calling field() and not operand() guarantees that the child of a Weekday node is a
        // Field. SqlWriter counts on this, since such an operand binds no value of its own.
        n->children.push_back(field());
        if (peek().type != Tok::Comma) fail(peek(), QStringLiteral("« , » attendu"));
        take();
        const Token fmt = take();
        if (fmt.type != Tok::String || fmt.value.toText().compare(QLatin1String("w"), Qt::CaseInsensitive) != 0)
            fail(fmt, QStringLiteral("format non pris en charge « %1 »").arg(show(fmt)));
        if (peek().type != Tok::RParen) fail(peek(), QStringLiteral("« ) » attendu"));
        take();
        return n;
    }

    QList<Token> toks_;
    qsizetype p_ = 0;
};

// The escape of the LIKE patterns that likePattern() writes.
constexpr char16_t kLikeEscape = u'\\';

// A criterion's Like pattern as a LIKE pattern: * and ? are its only wildcards;
// a typed %, _ or the escape itself matches itself.
QString likePattern(const QString& p)
{
    QString r;
    r.reserve(p.size() + 4);
    for (const QChar c : p) {
        if (c == u'*') r += u'%';
        else if (c == u'?') r += u'_';
        else {
            // Example: 50%_a* becomes 50\%\_a%, where the last % is the one wildcard.
            if (c == u'%' || c == u'_' || c == kLikeEscape) r += kLikeEscape;
            r += c;
        }
    }
    return r;
}

const char* opSql(Op op)
{
    switch (op) {
    case Op::Eq: return "=";
    case Op::Ne: return "<>";
    case Op::Lt: return "<";
    case Op::Gt: return ">";
    case Op::Le: return "<=";
    case Op::Ge: return ">=";
    }
    return "=";
}

// The comparison that holds with its operands swapped: a < b is b > a.
Op mirrored(Op op)
{
    switch (op) {
    case Op::Lt: return Op::Gt;
    case Op::Gt: return Op::Lt;
    case Op::Le: return Op::Ge;
    case Op::Ge: return Op::Le;
    default: return op;
    }
}

// The collation of `text op literal`, as the filter compares in memory. An equality
// with a literal of plain ASCII holds under SQLite's NOCASE exactly when it holds under
// the program's comparison, and NOCASE keeps the column's index usable; an order, or
// a literal with other letters, needs the program's own.
QString textCollation(Op op, const QString& literal)
{
    bool ascii = true;
    for (const QChar c : literal)
        if (c.unicode() >= 0x80) { ascii = false; break; }
    const bool equality = op == Op::Eq || op == Op::Ne;
    // So = 'abc' uses NOCASE, while = 'été' and < 'abc' use the program's collation.
    return QStringLiteral(" COLLATE ") + QLatin1String(equality && ascii ? "NOCASE" : collation::sqlName);
}

// The placeholders are positional, so `values` must grow in the order in which the `?` appear in
// the finished text. Each method appends its values while it builds its part, and any reordering
// of those calls has to respect this. Both members are references, so a writer must not outlive
// what it was built from.
struct SqlWriter {
    const std::function<QString(const QString&, const QString&)>& column;
    QList<Value>& values;

    // `field op date`, for a date column stored as text. Midnight of a day is stored
    // "YYYY-MM-DD" or "YYYY-MM-DD 00:00:00"; in memory both are the same moment, so a
    // literal at midnight matches both forms. Every other moment has one stored form,
    // whose text order is the order of the moments. Plain comparisons of the column
    // keep its index usable.
    QString dateCompare(const Node& field, Op op, const Value& date)
    {
        const QString col = operand(field);
        // A literal with a time of day needs no special care: one bound value and the operator as
        // written.
        if (date.seconds() % datetime::SecondsPerDay != 0) {
            values.append(date);
            return QStringLiteral("(%1 %2 ?)").arg(col, QLatin1String(opSql(op)));
        }
        const Value dayForm = Value::fromSeconds(date.seconds(), Value::Type::Date);
        const Value midnightForm = Value::fromSeconds(date.seconds(), Value::Type::Date, true);
        switch (op) {
        case Op::Eq: case Op::Ne:
            // One bound day; the subquery gives its two stored forms.
            values.append(dayForm);
            return QStringLiteral("(%1 %2IN (SELECT ? || t FROM (SELECT '' AS t UNION ALL SELECT ' 00:00:00')))")
                .arg(col, op == Op::Ne ? QStringLiteral("NOT ") : QString());
        // The short form is a prefix of the long one and sorts before it. Thus < '2024-03-05'
        // leaves out both forms of that midnight and >= '2024-03-05' takes both.
        case Op::Lt: case Op::Ge:   // below or from the day's first form
            values.append(dayForm);
            break;
        // The reverse case: <= '2024-03-05 00:00:00' takes both forms and > leaves out both. With
        // the short form bound, <= would miss the rows stored in the long one.
        case Op::Le: case Op::Gt:   // up to or after its last form
            values.append(midnightForm);
            break;
        }
        return QStringLiteral("(%1 %2 ?)").arg(col, QLatin1String(opSql(op)));
    }

    QString operand(const Node& n)
    {
        switch (n.kind) {
        case Kind::Field:
            // The callback's text goes into the SQL as it is, so it has to return a finished
            // expression, quoting included. Without a callback the names are quoted here.
            if (column) return column(n.table, n.field);
            return n.table.isEmpty() ? quoteIdentifier(n.field) : quoteIdentifier(n.table) + QLatin1Char('.') + quoteIdentifier(n.field);
        case Kind::Weekday:
            // strftime('%w') counts from 0 for Sunday; adding 1 gives the 1 to 7 that
            // BoundCriterion::Node::operand() computes.
            return QStringLiteral("(CAST(strftime('%w', %1) AS INTEGER) + 1)").arg(operand(*n.children[0]));
        case Kind::Literal:
            values.append(n.literal.type() == Value::Type::Boolean ? Value(qint64(n.literal.toBool() ? 1 : 0)) : n.literal);
            return QStringLiteral("?");
        // operand() and write() hand over to each other in their defaults. This does not loop
        // because Field, Weekday and Literal are handled here and the remaining kinds there; a new
        // kind must be given a case in one of them.
        default: return write(n);
        }
    }

    QString write(const Node& n)
    {
        switch (n.kind) {
        case Kind::And: case Kind::Or: {
            QStringList parts;
            for (const auto& c : n.children) parts << write(*c);
            // Each part comes in its own parentheses, so the structure of the tree does not depend
            // on SQL's operator precedence.
            return QLatin1Char('(') + parts.join(n.kind == Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + QLatin1Char(')');
        }
        case Kind::Not: return QStringLiteral("(NOT %1)").arg(write(*n.children[0]));
        case Kind::IsNull:
            return QStringLiteral("(%1 IS %2NULL)").arg(operand(*n.children[0]), n.negated ? QStringLiteral("NOT ") : QString());
        case Kind::Like: {
            const Node& pat = *n.children[1];
            QString p;
            if (pat.kind == Kind::Literal) {
                values.append(Value(likePattern(pat.literal.toText())));
                p = QStringLiteral("?");
            } else {
                // likePattern() in SQL: the escape, % and _ escaped first, then * and ? made wildcards.
                p = QStringLiteral("replace(replace(replace(replace(replace(%1, '\\', '\\\\'), '%', '\\%'), '_', '\\_'), '*', '%'), '?', '_')")
                        .arg(operand(pat));
            }
            // like() takes the pattern before the text, so the pattern's value has to be appended
            // first; a literal as the text adds its own here.
            const QString x = operand(*n.children[0]);
            return QStringLiteral("(%1like(%2, %3, '\\'))").arg(n.negated ? QStringLiteral("NOT ") : QString(), p, x);
        }
        case Kind::Compare: {
            const Node& l = *n.children[0];
            const Node& r = *n.children[1];
            // Booleans are stored 1/0: "= true" means "not 0", whatever integer holds true.
            const Node* lit = r.kind == Kind::Literal ? &r : (l.kind == Kind::Literal ? &l : nullptr);
            const Node* other = lit == &r ? &l : &r;
            if (lit && lit->literal.type() == Value::Type::Boolean && (n.op == Op::Eq || n.op == Op::Ne)) {
                // `= True` and `<> False` both want a nonzero value, `= False` and `<> True` both
                // want 0. The 0 is written into the SQL, so the literal binds nothing.
                const bool wantTrue = lit->literal.toBool() == (n.op == Op::Eq);
                return QStringLiteral("(%1 %2 0)").arg(operand(*other), wantTrue ? QStringLiteral("<>") : QStringLiteral("="));
            }
            // A weekday is a bare integer in SQL, so a quoted code (a value list's) would never
            // equal it there: bind the code as the number it reads as in memory, or Null.
            if (lit && lit->literal.type() == Value::Type::Text && other->kind == Kind::Weekday) {
                const QString w = operand(*other);
                values.append(lit->literal.convertedTo(Value::Type::Long).value_or(Value()));
                // The operands keep their written sides here, so the operator needs no mirroring.
                return lit == &r ? QStringLiteral("(%1 %2 ?)").arg(w, QLatin1String(opSql(n.op)))
                                 : QStringLiteral("(? %1 %2)").arg(QLatin1String(opSql(n.op)), w);
            }
            // dateCompare() writes the column on the left. For a literal on the left the operator
            // is turned round: #05-03-2024# < d becomes d > that date.
            if (lit && other->kind == Kind::Field && lit->literal.type() == Value::Type::Date)
                return dateCompare(*other, lit == &r ? n.op : mirrored(n.op), lit->literal);
            // Two separate statements fix the order of the appended values. As arguments of one
            // call they could be evaluated in either order, and the values of a comparison between
            // two literals could be swapped.
            const QString a = operand(l);
            const QString b = operand(r);
            const bool text = lit && lit->literal.type() == Value::Type::Text;
            // One arg() call with all the parts replaces the markers in a single pass, so a column
            // name containing %2 is not taken for a marker.
            return QStringLiteral("(%1 %2 %3%4)").arg(a, QLatin1String(opSql(n.op)), b,
                                                      text ? textCollation(n.op, lit->literal.toText()) : QString());
        }
        default: return operand(n);
        }
    }
};

} // namespace

Criterion::Criterion() = default;
Criterion::~Criterion() = default;
Criterion::Criterion(Criterion&&) noexcept = default;
Criterion& Criterion::operator=(Criterion&&) noexcept = default;

// Checks the grammar alone. Field names are looked up later, when the criterion is bound or its
// SQL is prepared. A blank text is kept in text_ but leaves root_ empty.
Criterion Criterion::parse(const QString& text)
{
    Criterion c;
    c.text_ = text;
    if (text.trimmed().isEmpty()) return c;
    c.root_ = Parser(text).parseAll();
    return c;
}

Criterion::Sql Criterion::toSql(const std::function<QString(const QString&, const QString&)>& column) const
{
    Sql out;
    if (!root_) {
        // A condition that holds for every row, so the result can follow WHERE without a special
        // case for an empty criterion.
        out.condition = QStringLiteral("1");
        return out;
    }
    SqlWriter w{column, out.values};
    out.condition = w.write(*root_);
    return out;
}

// Binds the tree anew at each call, which suits a single row; for many rows, build one
// BoundCriterion and reuse it.
bool Criterion::matches(const std::function<Value(const QString&, const QString&)>& fieldValue) const
{
    if (!root_) return true;
    QList<std::pair<QString, QString>> names;
    // Gives each new pair of table and field the next number, starting at 0, and returns the same
    // number when the pair comes back. It does not return a negative one, so this binding cannot
    // fail with an unknown field; `fieldValue` has to deal with such names.
    BoundCriterion bound(*this, [&](const QString& t, const QString& f) {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].first == t && names[i].second == f) return i;
        names.append({t, f});
        return int(names.size() - 1);
    });
    struct ValueRow : BoundCriterion::Row {
        const QList<std::pair<QString, QString>>* names;
        const std::function<Value(const QString&, const QString&)>* get;
        // One buffer per column holds the bytes behind a text cell, so reading the second field of
        // a comparison does not overwrite the text of the first.
        mutable std::vector<QByteArray> utf8;
        CellRef cell(int c) const override
        {
            if (utf8.size() <= size_t(c)) utf8.resize(size_t(c) + 1);
            return CellRef::of((*get)((*names)[c].first, (*names)[c].second), utf8[size_t(c)]);
        }
    } row;
    row.names = &names;
    row.get = &fieldValue;
    return bound.matches(row);
}

// ---- evaluation ----

namespace {
// Unknown is the outcome of a test on a null, as in SQL; it is not the same as False once a Not is
// applied.
enum class Tri : unsigned char { False, True, Unknown };
Tri tri(bool b) { return b ? Tri::True : Tri::False; }
} // namespace

struct BoundCriterion::Node {
    Kind kind = Kind::Literal;
    Op op = Op::Eq;
    bool negated = false;
    int column = -1;
    // `cell` points into these bytes, so they must not change once it is set. Moving the node into
    // its parent's `kids` keeps the pointer good, because a QByteArray hands over its heap data
    // without relocating it.
    QByteArray utf8;                 // a text literal's bytes (a Like literal: its pattern)
    CellRef cell;                    // a literal
    std::vector<Node> kids;

    // `scratch` may hold the bytes behind the returned cell, so it has to live as long as the cell
    // is used, and two operands of one test need two separate buffers.
    CellRef operand(const Row& row, QByteArray& scratch) const
    {
        switch (kind) {
        case Kind::Field: return row.cell(column);
        case Kind::Literal: return cell;
        case Kind::Weekday: {
            CellRef in = kids[0].operand(row, scratch);
            CellRef out;
            // A date column may deliver its value as text, which is converted first; text that is
            // no date gives an empty cell.
            if (in.type == Value::Type::Text) {
                std::optional<Value> d = in.toValue().convertedTo(Value::Type::Date);
                if (!d) return out;
                in = CellRef::of(*d, scratch);
            }
            if (in.type != Value::Type::Date && in.type != Value::Type::Time) return out;
            qint64 days = in.i / datetime::SecondsPerDay;
            // Division rounds toward zero, so a moment before 30-12-1899 needs one day less: -1
            // second gives day 0, corrected to -1.
            if (in.i % datetime::SecondsPerDay < 0) --days;
            out.type = Value::Type::Long;
            // Adding 7 keeps the remainder positive for negative days. Day 0 gives 13 % 7 + 1 = 7,
            // Saturday; day 1 gives 14 % 7 + 1 = 1, Sunday; day -1 gives 12 % 7 + 1 = 6, Friday.
            out.i = ((days % 7 + 7 + 6) % 7) + 1;   // 30-12-1899 was a Saturday (7)
            return out;
        }
        default: return {};
        }
    }

    Tri eval(const Row& row) const
    {
        switch (kind) {
        case Kind::And: case Kind::Or: {
            // And stops at the first false clause, Or at the first true one; an unknown clause makes the rest unknown.
            const Tri stop = kind == Kind::And ? Tri::False : Tri::True;
            Tri r = kind == Kind::And ? Tri::True : Tri::False;
            for (const Node& k : kids) {
                const Tri t = k.eval(row);
                if (t == stop) return stop;
                // The loop goes on after an unknown clause, since a later one can still settle the
                // result: Unknown And False is False, Unknown And True is Unknown.
                if (t == Tri::Unknown) r = Tri::Unknown;
            }
            return r;
        }
        case Kind::Not: {
            const Tri t = kids[0].eval(row);
            // Not leaves Unknown as it is, so a row whose a is null passes neither a = 1 nor Not a
            // = 1.
            return t == Tri::Unknown ? t : tri(t == Tri::False);
        }
        case Kind::IsNull: {
            QByteArray scratch;
            const bool isNull = kids[0].operand(row, scratch).type == Value::Type::Null;
            // The one test on nulls that gives a definite answer, with or without Not.
            return tri(isNull != negated);
        }
        case Kind::Like: {
            // `text` and `pat` are views into these buffers, which therefore have to last until
            // like() has been called.
            QByteArray s1, s2, textBytes, patBytes;
            const CellRef x = kids[0].operand(row, s1);
            if (x.type == Value::Type::Null) return Tri::Unknown;
            std::string_view text = x.text;
            if (x.type != Value::Type::Text) {
                // Other types are matched by their text form, so a number 12 can satisfy Like
                // '1*'.
                textBytes = x.toValue().toText().toUtf8();
                text = std::string_view(textBytes.constData(), size_t(textBytes.size()));
            }
            std::string_view pat;
            // bindNode() has already translated a literal pattern, so applying likePattern() again
            // here would escape its escapes and wildcards.
            if (kids[1].kind == Kind::Literal) pat = kids[1].cell.text;
            else {
                const CellRef p = kids[1].operand(row, s2);
                if (p.type == Value::Type::Null) return Tri::Unknown;
                patBytes = likePattern(p.toValue().toText()).toUtf8();
                pat = std::string_view(patBytes.constData(), size_t(patBytes.size()));
            }
            return tri(collation::like(pat, text, kLikeEscape) != negated);
        }
        case Kind::Compare: {
            QByteArray s1, s2;
            const std::optional<int> c = compareCells(kids[0].operand(row, s1), kids[1].operand(row, s2));
            // Without a result from compareCells() neither = nor <> holds, so the row is left out
            // by both.
            if (!c) return Tri::Unknown;
            switch (op) {
            case Op::Eq: return tri(*c == 0);
            case Op::Ne: return tri(*c != 0);
            case Op::Lt: return tri(*c < 0);
            case Op::Gt: return tri(*c > 0);
            case Op::Le: return tri(*c <= 0);
            case Op::Ge: return tri(*c >= 0);
            }
            return Tri::Unknown;
        }
        default: return Tri::Unknown;
        }
    }
};

namespace {

// Resolves names and prepares literals once, so eval() looks up no name. `likePatternLiteral` says
// that this node is the pattern of a Like.
BoundCriterion::Node bindNode(const Criterion::Node& n, const std::function<int(const QString&, const QString&)>& column,
                              bool likePatternLiteral = false)
{
    BoundCriterion::Node b;
    b.kind = n.kind;
    b.op = n.op;
    b.negated = n.negated;
    switch (n.kind) {
    case Kind::Field:
        b.column = column(n.table, n.field);
        // A negative number from `column` means that the field does not exist; the error carries
        // the field's place in the text and its table prefix when there is one.
        if (b.column < 0)
            throw CriterionError(n.position, QStringLiteral("champ inconnu « %1 »").arg(n.table.isEmpty() ? n.field : n.table + u'.' + n.field), true);
        break;
    case Kind::Literal:
        b.cell = CellRef::of(likePatternLiteral ? Value(likePattern(n.literal.toText())) : n.literal, b.utf8);
        break;
    default:
        // Child 1 of a Like is its pattern. Child 0 is the text to test and must stay
        // untranslated, or a literal * in it would become %.
        for (size_t i = 0; i < n.children.size(); ++i)
            b.kids.push_back(bindNode(*n.children[i], column, n.kind == Kind::Like && i == 1));
        break;
    }
    return b;
}

} // namespace

// Defined below BoundCriterion::Node because destroying or replacing the tree needs that type
// complete.
BoundCriterion::BoundCriterion() = default;
BoundCriterion::~BoundCriterion() = default;
BoundCriterion::BoundCriterion(BoundCriterion&&) noexcept = default;
BoundCriterion& BoundCriterion::operator=(BoundCriterion&&) noexcept = default;

// `column` is called during construction and not kept. The bound tree holds its own column numbers
// and literal bytes.
BoundCriterion::BoundCriterion(const Criterion& c, const std::function<int(const QString&, const QString&)>& column)
{
    if (c.root()) root_ = std::make_unique<Node>(bindNode(*c.root(), column));
}

bool BoundCriterion::matches(const Row& row) const
{
    // Unknown counts as no match, as in a WHERE clause; a missing tree matches every row.
    return !root_ || root_->eval(row) == Tri::True;
}

} // namespace db

namespace db {

// Runs the parser's own lexer without the grammar, so unbalanced or incomplete conditions still
// give tokens, while an unterminated text or a bad date throws CriterionError. And, Like and the
// other words come out as names.
QList<CriterionToken> criterionTokens(const QString& text)
{
    using K = CriterionToken::Kind;
    QList<CriterionToken> out;
    for (const Token& t : tokenize(text)) {
        K kind = K::Name;   // each token type sets its own below
        switch (t.type) {
        case Tok::End: return out;
        case Tok::Name: kind = K::Name; break;
        case Tok::String: kind = K::Text; break;
        case Tok::Number: kind = K::Number; break;
        case Tok::Literal: kind = K::Literal; break;
        case Tok::LParen: kind = K::LParen; break;
        case Tok::RParen: kind = K::RParen; break;
        case Tok::Comma: kind = K::Comma; break;
        case Tok::Dot: kind = K::Dot; break;
        case Tok::Op: kind = K::Operator; break;
        case Tok::Minus: kind = K::Minus; break;
        }
        // Positions become 0-based here, unlike those in CriterionError. Strings, numbers and
        // literals have an empty text; their spelling has to be taken from the source at that
        // position.
        out.append({kind, t.pos - 1, t.text, t.bracketed});
    }
    return out;
}

} // namespace db

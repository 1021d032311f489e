/*
 * Turns a stored text or table name into the SQL that runs, and carries parameter values from the
 * caller to the engine. A value is converted when it is set and kept until it is set again; bind()
 * then hands the current values to a prepared statement. execute() walks through the statements of
 * sql() in order and adds up their row counts. Errors go through the connection, which records and
 * throws them, so the code after a raise() is not reached.
 */
#include "platform/db/Command.h"

#include "platform/db/Collation.h"
#include "platform/db/Connection.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace db {

namespace {

const QString kSource = QStringLiteral("Velmoran.Command");

// Drops one final semicolon, then one pair of matching delimiters. Doubled quotes are halved only
// inside double quotes: "A""B"; gives A"B.
QString unquoteName(QString t)
{
    t = t.trimmed();
    if (t.endsWith(QLatin1Char(';'))) t.chop(1);
    t = t.trimmed();
    if (t.size() >= 2) {
        const QChar a = t.front(), b = t.back();
        if ((a == u'"' && b == u'"') || (a == u'`' && b == u'`') || (a == u'[' && b == u']')) {
            t = t.mid(1, t.size() - 2);
            if (a == u'"') t.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        }
    }
    return t;
}

bool isSelect(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^\\s*SELECT\\b"), QRegularExpression::CaseInsensitiveOption);
    return re.match(t).hasMatch();
}

Value::Type valueType(ParamType t)
{
    switch (t) {
    case ParamType::Long: return Value::Type::Long;
    case ParamType::Date: return Value::Type::Date;
    case ParamType::Text: return Value::Type::Text;
    case ParamType::Any: return Value::Type::Null;
    }
    return Value::Type::Text;
}

} // namespace

// The text is copied into text_ first and moved into storedText_ after, which relies on text_
// being declared before storedText_.
Command::Command(Connection& connection, QString name, Kind kind, QString text, QList<Parameter> parameters)
    : conn_(&connection), name_(std::move(name)), kind_(kind), text_(text), storedText_(std::move(text)),
      params_(std::move(parameters))
{
    for (Parameter& p : params_) p.value = Value();
}

QString Command::tableName() const
{
    if (kind_ != Kind::Table) return {};
    if (!isSelect(text_)) return unquoteName(text_);
    // The quoted forms come before the bare one, so a name with spaces is captured whole; a bare
    // name ends at a space or semicolon.
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+(\"(?:[^\"]|\"\")+\"|`[^`]+`|\\[[^\\]]+\\]|[^\\s;]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(text_);
    return m.hasMatch() ? unquoteName(m.captured(1)) : QString();
}

QString Command::sql() const
{
    if (kind_ == Kind::Text || isSelect(text_)) return text_;
    return QStringLiteral("SELECT * FROM ") + quoteIdentifier(tableName());
}

int Command::parameterIndex(const QString& name) const
{
    QString n = name.trimmed();
    if (n.startsWith(QLatin1Char(':')) || n.startsWith(QLatin1Char('@'))) n = n.mid(1);
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']'))) n = n.mid(1, n.size() - 2);
    const QString f = collation::foldCase(n);
    for (int i = 0; i < params_.size(); ++i)
        if (collation::foldCase(params_[i].name) == f) return i;
    return -1;
}

const Parameter& Command::parameter(int index) const
{
    if (index < 0 || index >= params_.size())
        conn_->raise(errc::NoSuchItem, QStringLiteral("La commande %1 n'a pas de paramètre %2.").arg(name_).arg(index), kSource);
    return params_[index];
}

const Parameter& Command::parameter(const QString& name) const
{
    const int i = parameterIndex(name);
    if (i < 0) conn_->raise(errc::NoSuchItem, QStringLiteral("La commande %1 n'a pas de paramètre %2.").arg(name_, name), kSource);
    return params_[i];
}

void Command::setParameter(int index, const Value& value)
{
    const Parameter& p = parameter(index);
    std::optional<Value> v;
    if (p.type == ParamType::Any || (p.type == ParamType::Date && value.type() == Value::Type::Time))
        v = value;   // a time alone stays a time
    else v = value.convertedTo(valueType(p.type));
    if (!v)
        conn_->raise(errc::WrongType, QStringLiteral("Valeur de type %1 invalide pour le paramètre %2 de la commande %3.")
                                          .arg(QLatin1String(typeName(value.type())), p.name, name_), kSource);
    // Assigned last, so a value that does not convert leaves the earlier one in place.
    params_[index].value = *v;
}

void Command::setParameter(const QString& name, const Value& value)
{
    // Called for its error alone: an unknown name is raised here with the name in the message,
    // before -1 could serve as an index.
    parameter(name);
    setParameter(parameterIndex(name), value);
}

void Command::setParameters(const QList<Value>& values)
{
    // Checked before anything is set. Fewer values are accepted, and the remaining parameters keep
    // what they had.
    if (values.size() > params_.size())
        conn_->raise(errc::BadArgument, QStringLiteral("Trop de valeurs pour les paramètres de la commande %1.").arg(name_), kSource);
    for (int i = 0; i < values.size(); ++i) setParameter(i, values[i]);
}

void Command::bind(Statement& s) const
{
    sqlite3_stmt* h = s.handle();
    if (!h) return;
    for (int i = 0; i < params_.size(); ++i) {
        int idx = s.parameterIndex(params_[i].name);
        // Falls back to the position when the name finds nothing and the placeholder there is a
        // plain `?`: with "a = ? AND b = ?", parameters 0 and 1 go to 1 and 2. A parameter without
        // a place in this statement is skipped.
        if (idx == 0 && i < s.parameterCount() && (params_[i].name.isEmpty() || sqlite3_bind_parameter_name(h, i + 1) == nullptr))
            idx = i + 1;
        if (idx > 0) s.bind(idx, params_[i].value);
    }
}

qint64 Command::execute()
{
    Statement s(*conn_, sql(), name_);
    qint64 changed = 0;
    for (;;) {
        // Bound again on each turn, because next() prepares a new statement whose parameters are
        // all Null.
        bind(s);
        changed += s.run();
        if (!s.hasMore()) break;
        s.next();
    }
    return changed;
}

qint64 Command::execute(const QList<Value>& values)
{
    setParameters(values);
    return execute();
}

} // namespace db

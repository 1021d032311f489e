#include "platform/db/Value.h"

#include "platform/db/Collation.h"

#include <QLocale>
#include <QRegularExpression>
#include <cstdio>
#include <cmath>

namespace db {

namespace datetime {

// Howard Hinnant's days-from-civil, shifted so that 30-12-1899 is day 0.
qint64 daysFromCivil(int y, int m, int d)
{
    // Years run from March here, so January and February belong to the year before and a leap day
    // falls at the very end.
    y -= m <= 2;
    // The 399 makes the division round down for negative years, which keeps yoe within 0 to 399.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Days since 1 March. For May the month index is 2 and (153 * 2 + 2) / 5 gives 61, the days of
    // March and April.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 30-12-1899: era 4, yoe 299, doy 304 and doe 109511 give 584388 + 109511 - 719468 + 25569
    // = 0.
    return era * 146097 + qint64(doe) - 719468 + 25569;   // 25569: days from 1899-12-30 to 1970-01-01
}

// The exact inverse of daysFromCivil(). Day 25569 gives era 4, yoe 369, doy 306 and month index
// 10, which is 1 January 1970.
void civilFromDays(qint64 days, int& y, int& m, int& d)
{
    qint64 z = days - 25569 + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 cannot run into the next
    // year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    // Month indexes 10 and 11 are January and February, which belong to the next calendar year.
    y = int(qint64(yoe) + era * 400 + (m <= 2));
}

// Limits years to 1 through 9999, which fit the four digits of the stored form.
bool validDate(int y, int m, int d)
{
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year, 1900 is not.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= (m == 2 && leap ? 29 : days[m - 1]);
}

namespace {

// Does no bounds check: the caller must know that pos + n lies within the text. Signs and spaces
// are refused.
bool digits(std::string_view s, size_t pos, size_t n, int& out)
{
    out = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        const char c = s[i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

// Reads exactly eight characters from pos, so callers check the length first. The result lies
// between 0 and 86399.
bool parseClock(std::string_view s, size_t pos, qint64& secs)
{
    int h, mi, se;
    if (!digits(s, pos, 2, h) || s[pos + 2] != ':' || !digits(s, pos + 3, 2, mi) || s[pos + 5] != ':'
        || !digits(s, pos + 6, 2, se) || h > 23 || mi > 59 || se > 59)
        return false;
    secs = h * 3600 + mi * 60 + se;
    return true;
}

} // namespace

// The length alone selects the form: 8 for a time, 10 for a date, 19 for both. Nothing is trimmed,
// and an impossible date such as 2024-02-30 gives nothing.
std::optional<Value> parseStored(std::string_view s)
{
    if (s.size() == 8) {
        qint64 secs;
        if (parseClock(s, 0, secs)) return Value::fromSeconds(secs, Value::Type::Time);
        return std::nullopt;
    }
    if (s.size() != 10 && s.size() != 19) return std::nullopt;
    int y, m, d;
    if (!digits(s, 0, 4, y) || s[4] != '-' || !digits(s, 5, 2, m) || s[7] != '-' || !digits(s, 8, 2, d)
        || !validDate(y, m, d))
        return std::nullopt;
    qint64 secs = daysFromCivil(y, m, d) * SecondsPerDay;
    if (s.size() == 19) {
        qint64 t;
        if (s[10] != ' ' || !parseClock(s, 11, t)) return std::nullopt;
        // The flag records that a time was written, so 2024-01-01 00:00:00 is stored again with
        // its zeros and not as a bare date.
        return Value::fromSeconds(secs + t, Value::Type::Date, true);
    }
    return Value::fromSeconds(secs, Value::Type::Date);
}

std::optional<Value> parseLoose(const QString& text)
{
    const QString t = text.trimmed();
    // Kept in a variable because the view passed to parseStored() points into it.
    const QByteArray u = t.toUtf8();
    if (auto v = parseStored(std::string_view(u.constData(), size_t(u.size())))) return v;
    // "HH:mm" or "H:mm[:ss]"
    static const QRegularExpression timeRe(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    if (auto mt = timeRe.match(t); mt.hasMatch()) {
        // Seconds left out give an empty capture, which toInt() reads as 0.
        const int h = mt.captured(1).toInt(), mi = mt.captured(2).toInt(), se = mt.captured(3).toInt();
        // A text shaped like a time but out of range, such as 25:00, fails here without trying the
        // date form.
        if (h > 23 || mi > 59 || se > 59) return std::nullopt;
        return Value::fromSeconds(h * 3600 + mi * 60 + se, Value::Type::Time);
    }
    // "dd-mm-yyyy[ HH:mm[:ss]]", day first as the program shows dates
    static const QRegularExpression dateRe(
        QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    // 5-3-2024 is 5 March. The year needs four digits.
    if (auto md = dateRe.match(t); md.hasMatch()) {
        const int d = md.captured(1).toInt(), m = md.captured(2).toInt(), y = md.captured(3).toInt();
        if (!validDate(y, m, d)) return std::nullopt;
        qint64 secs = daysFromCivil(y, m, d) * SecondsPerDay;
        if (md.hasCaptured(4)) {
            const int h = md.captured(4).toInt(), mi = md.captured(5).toInt(), se = md.captured(6).toInt();
            if (h > 23 || mi > 59 || se > 59) return std::nullopt;
            secs += h * 3600 + mi * 60 + se;
        }
        return Value::fromSeconds(secs, Value::Type::Date);
    }
    return std::nullopt;
}

} // namespace datetime

using namespace datetime;

// An invalid date leaves the value as a default-constructed one, which is Null.
Value::Value(QDate v)
{
    if (!v.isValid()) return;
    type_ = Type::Date;
    u_.i = daysFromCivil(v.year(), v.month(), v.day()) * SecondsPerDay;
}

// Takes the clock time as shown, without converting time zones, and drops milliseconds.
Value::Value(const QDateTime& v)
{
    if (!v.isValid()) return;
    const QDate d = v.date();
    const QTime t = v.time();
    type_ = Type::Date;
    u_.i = daysFromCivil(d.year(), d.month(), d.day()) * SecondsPerDay + t.hour() * 3600 + t.minute() * 60 + t.second();
}

Value::Value(QTime v)
{
    if (!v.isValid()) return;
    type_ = Type::Time;
    u_.i = v.hour() * 3600 + v.minute() * 60 + v.second();
}

// Rounding keeps four decimals: 1.23456 becomes 1.2346. Without it the number is kept exactly, as
// CellRef::toValue() needs for a stored amount.
Value Value::currency(double v, bool round)
{
    Value r;
    r.type_ = Type::Currency;
    r.u_.d = round ? std::round(v * 10000.0) / 10000.0 : v;
    return r;
}

// Keeps the stored integer itself, so a 1 and a -1 both survive a trip through CellRef;
// comparisons look only at whether it is zero.
Value Value::boolean(qint64 stored)
{
    Value r;
    r.type_ = Type::Boolean;
    r.u_.i = stored;
    return r;
}

// Any type but Time makes a Date. The seconds are not checked for range.
Value Value::fromSeconds(qint64 seconds, Type dateOrTime, bool withTime)
{
    Value r;
    r.type_ = dateOrTime == Type::Time ? Type::Time : Type::Date;
    r.u_.i = seconds;
    r.withTime_ = withTime;
    return r;
}

Value Value::fromVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    // A variant that already holds a Value is unwrapped first; the switch below would send it
    // through toString().
    if (v.canConvert<Value>() && v.metaType() == QMetaType::fromType<Value>()) return v.value<Value>();
    switch (v.metaType().id()) {
    case QMetaType::Bool: return Value(v.toBool());
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Short:
    case QMetaType::Long: case QMetaType::Char: case QMetaType::UChar: case QMetaType::UShort:
        return Value(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float: return Value(v.toDouble());
    case QMetaType::QDate: return Value(v.toDate());
    case QMetaType::QDateTime: return Value(v.toDateTime());
    case QMetaType::QTime: return Value(v.toTime());
    default: return Value(v.toString());
    }
}

bool Value::isNumeric() const
{
    return type_ == Type::Long || type_ == Type::Double || type_ == Type::Currency || type_ == Type::Boolean;
}

// A midnight counts only if it was marked as having a time; any other time of day shows in the
// seconds themselves.
bool Value::hasTimePart() const
{
    return type_ == Type::Date && (withTime_ || u_.i % SecondsPerDay != 0);
}

namespace {

std::optional<double> parseNumber(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Rounds down where / rounds towards zero: -1 over 86400 gives -1, not 0. The rest of a day before
// 30-12-1899 thus stays between 0 and 86399.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

} // namespace

// A failure returns 0, so only ok tells it from a real zero. True is -1.
qint64 Value::toLong(bool* ok) const
{
    bool good = true;
    qint64 r = 0;
    switch (type_) {
    case Type::Null: good = false; break;
    case Type::Long: r = u_.i; break;
    case Type::Boolean: r = u_.i ? -1 : 0; break;
    case Type::Double: case Type::Currency:
        // The bound stays below 2^63, so the cast cannot overflow, and NaN fails the test as well.
        // In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
        if (std::fabs(u_.d) < 9.2e18) r = qint64(std::nearbyint(u_.d)); else good = false;
        break;
    case Type::Date: case Type::Time: r = floorDiv(u_.i, SecondsPerDay); break;
    case Type::Text: {
        bool intOk = false;
        // Tried as an integer first, because a double would lose digits of numbers beyond 2^53;
        // only then is a text like 2,6 read and rounded to 3.
        r = text_.trimmed().toLongLong(&intOk);
        if (!intOk) {
            if (auto d = parseNumber(text_); d && std::fabs(*d) < 9.2e18) r = qint64(std::nearbyint(*d));
            else good = false;
        }
        break;
    }
    }
    if (ok) *ok = good;
    return good ? r : 0;
}

double Value::toDouble(bool* ok) const
{
    bool good = true;
    double r = 0;
    switch (type_) {
    case Type::Null: good = false; break;
    case Type::Long: r = double(u_.i); break;
    case Type::Boolean: r = u_.i ? -1.0 : 0.0; break;
    case Type::Double: case Type::Currency: r = u_.d; break;
    // Days with the time as a fraction: noon on 30-12-1899 is 0.5.
    case Type::Date: case Type::Time: r = double(u_.i) / SecondsPerDay; break;
    case Type::Text:
        if (auto d = parseNumber(text_)) r = *d; else good = false;
        break;
    }
    if (ok) *ok = good;
    return good ? r : 0;
}

// A text may be one of the French or English words in any case, or a number; anything else fails
// and returns false.
bool Value::toBool(bool* ok) const
{
    bool good = true;
    bool r = false;
    switch (type_) {
    case Type::Null: good = false; break;
    case Type::Long: case Type::Boolean: r = u_.i != 0; break;
    case Type::Double: case Type::Currency: r = u_.d != 0; break;
    case Type::Date: case Type::Time: r = u_.i != 0; break;
    case Type::Text: {
        const QString t = text_.trimmed().toLower();
        if (t == u"true" || t == u"vrai" || t == u"oui") r = true;
        else if (t == u"false" || t == u"faux" || t == u"non") r = false;
        else if (auto d = parseNumber(t)) r = *d != 0;
        else good = false;
        break;
    }
    }
    if (ok) *ok = good;
    return good && r;
}

// A time of day lands on day 0, 30-12-1899. Null converts without error but has no moment, so it
// is reported as a failure.
QDateTime Value::toDateTime(bool* ok) const
{
    std::optional<Value> v = convertedTo(Type::Date);
    if (!v || v->isNull()) {
        if (ok) *ok = false;
        return {};
    }
    if (ok) *ok = true;
    const qint64 s = v->u_.i;
    int y, m, d;
    // Minus one second splits into day -1 and rest 86399, which is 29-12-1899 23:59:59.
    civilFromDays(floorDiv(s, SecondsPerDay), y, m, d);
    const qint64 rest = s - floorDiv(s, SecondsPerDay) * SecondsPerDay;
    return QDateTime(QDate(y, m, d), QTime(int(rest / 3600), int(rest / 60 % 60), int(rest % 60)));
}

QDate Value::toDate(bool* ok) const { return toDateTime(ok).date(); }

QTime Value::toTime(bool* ok) const { return toDateTime(ok).time(); }

// Fixed widths with leading zeros, since parseStored() reads each part by its position. Values
// that are no date or time get their plain text.
QString Value::storageText() const
{
    if (!isDateOrTime()) return toText();
    const qint64 days = floorDiv(u_.i, SecondsPerDay);
    const qint64 rest = u_.i - days * SecondsPerDay;
    char buf[32];
    const int h = int(rest / 3600), mi = int(rest / 60 % 60), se = int(rest % 60);
    if (type_ == Type::Time) {
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, mi, se);
        return QString::fromLatin1(buf);
    }
    int y, m, d;
    civilFromDays(days, y, m, d);
    if (hasTimePart()) std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, h, mi, se);
    else std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return QString::fromLatin1(buf);
}

QString Value::toText() const
{
    switch (type_) {
    case Type::Null: return {};
    case Type::Long: return QString::number(u_.i);
    case Type::Boolean: return u_.i ? QStringLiteral("Vrai") : QStringLiteral("Faux");
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3.
    case Type::Double: case Type::Currency: return QString::number(u_.d, 'g', 15);
    case Type::Date: case Type::Time: return storageText();
    case Type::Text: return text_;
    }
    return {};
}

// Null stays Null whatever the target, so a filled result may still be Null. An empty result means
// the value has no reading in that type.
std::optional<Value> Value::convertedTo(Type t) const
{
    if (type_ == Type::Null || type_ == t) return *this;
    bool ok = false;
    switch (t) {
    case Type::Null: return Value();
    case Type::Long: { const qint64 v = toLong(&ok); if (ok) return Value(v); break; }
    case Type::Double: { const double v = toDouble(&ok); if (ok) return Value(v); break; }
    case Type::Currency: { const double v = toDouble(&ok); if (ok) return Value::currency(v); break; }
    case Type::Boolean: { const bool v = toBool(&ok); if (ok) return Value(v); break; }
    case Type::Text: return Value(toText());
    case Type::Date: case Type::Time: {
        qint64 secs;
        if (isDateOrTime()) secs = u_.i;
        else if (type_ == Type::Text) {
            std::optional<Value> p = parseLoose(text_);
            if (!p) return std::nullopt;
            secs = p->u_.i;
            // Returns early to carry over the mark of a written midnight, which the common return
            // at the end does not pass.
            if (t == Type::Date) return Value::fromSeconds(secs, Type::Date, p->withTime_);
        } else if (type_ == Type::Long || type_ == Type::Double || type_ == Type::Currency) {
            const double d = toDouble();
            // Bounds the day count before it is multiplied into seconds and made an integer.
            if (std::fabs(d) > 4e6) return std::nullopt;
            // 1.5 gives 129600 seconds, which is noon on 31-12-1899.
            secs = qint64(std::llround(d * SecondsPerDay));
        } else return std::nullopt;
        // Drops whole days, so the same 1.5 as a Time leaves 43200 seconds, 12:00:00.
        if (t == Type::Time) secs -= floorDiv(secs, SecondsPerDay) * SecondsPerDay;
        return Value::fromSeconds(secs, t);
    }
    }
    return std::nullopt;
}

QVariant Value::toVariant() const
{
    switch (type_) {
    case Type::Null: return {};
    case Type::Long: return QVariant(qlonglong(u_.i));
    case Type::Boolean: return QVariant(u_.i != 0);
    case Type::Double: case Type::Currency: return QVariant(u_.d);
    // Callers get a QDate or a QDateTime depending on the value, not just on its type.
    case Type::Date: return hasTimePart() ? QVariant(toDateTime()) : QVariant(toDate());
    case Type::Time: return QVariant(toTime());
    case Type::Text: return QVariant(text_);
    }
    return {};
}

// Stricter than compare(): a Long 1 differs from a Double 1, texts must match exactly, and two
// Nulls are equal. Whether a midnight was written out makes no difference.
bool Value::operator==(const Value& o) const
{
    if (type_ != o.type_) return false;
    switch (type_) {
    case Type::Null: return true;
    case Type::Boolean: return (u_.i != 0) == (o.u_.i != 0);
    case Type::Long: case Type::Date: case Type::Time: return u_.i == o.u_.i;
    case Type::Double: case Type::Currency: return u_.d == o.u_.d;
    case Type::Text: return text_ == o.text_;
    }
    return false;
}

// An empty result means no order exists: one side is Null, or a text cannot be read as the other
// side's type.
std::optional<int> Value::compare(const Value& o) const
{
    if (isNull() || o.isNull()) return std::nullopt;
    auto sign = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    if (type_ == Type::Text && o.type_ == Type::Text) return collation::compare(text_, o.text_);
    if (type_ == Type::Text || o.type_ == Type::Text) {
        // A text meets a typed value: read the text as that type.
        const Value& typed = type_ == Type::Text ? o : *this;
        std::optional<Value> conv = (type_ == Type::Text ? *this : o).convertedTo(typed.type_);
        if (!conv) return std::nullopt;
        // The operands keep their sides so the sign stays right: the text 12 against the Long 9
        // gives 1. The types now agree, so the call goes no deeper.
        return type_ == Type::Text ? conv->compare(o) : compare(*conv);
    }
    // Against a Boolean only truth counts, so true equals 5, and false comes before true.
    if (type_ == Type::Boolean || o.type_ == Type::Boolean) return sign(toBool(), o.toBool());
    if (isDateOrTime() || o.isDateOrTime()) {
        // Numbers count as days here, so a date can be compared with a day number, and a time lies
        // on day 0.
        const std::optional<Value> a = convertedTo(Type::Date), b = o.convertedTo(Type::Date);
        if (!a || !b) return std::nullopt;
        return sign(a->u_.i, b->u_.i);
    }
    if (type_ == Type::Long && o.type_ == Type::Long) return sign(u_.i, o.u_.i);
    return sign(toDouble(), o.toDouble());
}

Value CellRef::toValue() const
{
    switch (type) {
    case Value::Type::Null: return {};
    case Value::Type::Long: return Value(i);
    case Value::Type::Boolean: return Value::boolean(i);
    case Value::Type::Double: return Value(d);
    case Value::Type::Currency: return Value::currency(d, false);
    case Value::Type::Date: case Value::Type::Time: return Value::fromSeconds(i, type, withTime);
    case Value::Type::Text: return Value(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    return {};
}

// For a text the cell points into utf8, so the caller must keep that buffer alive and unchanged
// while using the cell. Other types leave it untouched.
CellRef CellRef::of(const Value& v, QByteArray& utf8)
{
    CellRef c;
    c.type = v.type();
    switch (v.type()) {
    case Value::Type::Null: break;
    case Value::Type::Long: c.i = v.toLong(); break;
    case Value::Type::Date: case Value::Type::Time: c.i = v.seconds(); c.withTime = v.hasTimePart(); break;
    case Value::Type::Boolean: c.i = v.storedInteger(); break;
    case Value::Type::Double: case Value::Type::Currency: c.d = v.toDouble(); break;
    case Value::Type::Text:
        utf8 = v.toText().toUtf8();
        c.text = std::string_view(utf8.constData(), size_t(utf8.size()));
        break;
    }
    return c;
}

// Gives the same order as Value::compare(), but compares texts as UTF-8 and numbers in place when
// both types match.
std::optional<int> compareCells(const CellRef& a, const CellRef& b)
{
    if (a.type == Value::Type::Null || b.type == Value::Type::Null) return std::nullopt;
    if (a.type == b.type) {
        auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
        switch (a.type) {
        case Value::Type::Text: return collation::compare(a.text, b.text);
        case Value::Type::Long: case Value::Type::Date: case Value::Type::Time: return sign(a.i, b.i);
        case Value::Type::Double: case Value::Type::Currency: return sign(a.d, b.d);
        // Booleans leave the switch for the full comparison below: their stored integers may
        // differ, as 1 and -1 do, and still mean the same.
        default: break;
        }
    }
    return a.toValue().compare(b.toValue());
}

// These names appear in the message RowWriter::convert() raises for a wrong type.
const char* typeName(Value::Type t)
{
    switch (t) {
    case Value::Type::Null: return "Null";
    case Value::Type::Long: return "Long";
    case Value::Type::Double: return "Double";
    case Value::Type::Currency: return "Currency";
    case Value::Type::Boolean: return "Boolean";
    case Value::Type::Date: return "Date";
    case Value::Type::Time: return "Time";
    case Value::Type::Text: return "Text";
    }
    return "?";
}

} // namespace db

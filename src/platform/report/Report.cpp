/*
 * Holds the state of one report run and hands it to layOut, which makes the pages. The constructor
 * and setters parse formula texts at once, so a text that does not parse throws there and not
 * during layout. Setters then change this object's own definition, formulas, selection and rows.
 * Numbers seen by callers start at 1 and are checked before they become vector indexes. Data must
 * be set before layout(), which is const and can be called again after further changes.
 */
#include "platform/report/Report.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportLayout.h"
#include "platform/db/Clock.h"
#include "platform/db/Recordset.h"

#include <vector>

namespace report {

// Empty texts are kept, so position i here matches texts[i].
QStringList Page::strings() const
{
    QStringList out;
    out.reserve(texts.size());
    for (const PageText& t : texts)
        out.append(t.text);
    return out;
}

Report::Report(ReportDefinition definition) : def_(std::move(definition))
{
    formulaTexts_.reserve(size_t(def_.formulas.size()));
    // Formula can be moved but not copied, so each parsed temporary is moved in. From here on
    // formulaTexts_ is what counts: setFormulaText leaves def_.formulas as loaded.
    for (const QString& text : def_.formulas)
        formulaTexts_.push_back(Formula::parse(text));
    selection_ = Formula::parse(def_.selection);
}

Report Report::create(const QString& definitionName)
{
    return Report(ReportDefinition::load(definitionName));
}

namespace {
// Being noreturn lets the lookups below end on this call without a return value.
[[noreturn]] void noSuchItem(const QString& what)
{
    throw ReportError(ReportError::NoSuchItem, QStringLiteral("Indice hors limites : %1").arg(what));
}
} // namespace

void Report::setFormulaText(int number, const QString& text)
{
    if (number < 1 || number > formulaCount())
        noSuchItem(QStringLiteral("formule %1 de %2").arg(number).arg(def_.name));
    // Parsing finishes before the assignment, so a text that throws leaves the earlier formula in
    // place.
    formulaTexts_[size_t(number - 1)] = Formula::parse(text);
}

QString Report::formulaText(int number) const
{
    if (number < 1 || number > formulaCount())
        noSuchItem(QStringLiteral("formule %1 de %2").arg(number).arg(def_.name));
    return formulaTexts_[size_t(number - 1)].text();
}

// Names are compared exactly, case included, unlike field names; when two sections share a name,
// the first is used.
int Report::sectionIndex(const QString& name) const
{
    for (int i = 0; i < def_.sections.size(); ++i)
        if (def_.sections[i].name == name)
            return i;
    noSuchItem(QStringLiteral("section « %1 » de %2").arg(name, def_.name));
}

void Report::setSectionSuppress(const QString& section, bool suppress)
{
    def_.sections[sectionIndex(section)].suppress = suppress;
}

bool Report::sectionSuppress(const QString& section) const
{
    return def_.sections[sectionIndex(section)].suppress;
}

void Report::setObjectSuppress(const QString& section, const QString& object, bool suppress)
{
    for (ReportObject& o : def_.sections[sectionIndex(section)].objects) {
        if (o.name == object) {
            o.suppress = suppress;
            return;
        }
    }
    noSuchItem(QStringLiteral("objet « %1 » de la section « %2 »").arg(object, section));
}

bool Report::objectSuppress(const QString& section, const QString& object) const
{
    for (const ReportObject& o : def_.sections[sectionIndex(section)].objects)
        if (o.name == object)
            return o.suppress;
    noSuchItem(QStringLiteral("objet « %1 » de la section « %2 »").arg(object, section));
}

QString Report::sortField(int number) const
{
    if (number < 1 || number > sortFieldCount())
        noSuchItem(QStringLiteral("champ de tri %1").arg(number));
    return def_.sortFields[number - 1].field;
}

bool Report::sortDescending(int number) const
{
    if (number < 1 || number > sortFieldCount())
        noSuchItem(QStringLiteral("champ de tri %1").arg(number));
    return def_.sortFields[number - 1].descending;
}

void Report::setSortField(int number, const QString& field, bool descending)
{
    if (number < 1 || number > sortFieldCount())
        noSuchItem(QStringLiteral("champ de tri %1").arg(number));
    // With no fields listed yet there is nothing to check against, so a name is accepted unchecked
    // until setDataSource fills them in.
    if (!def_.fields.isEmpty() && def_.fieldIndex(field) < 0)
        noSuchItem(QStringLiteral("champ « %1 »").arg(field));
    def_.sortFields[number - 1] = {field, descending};
}

void Report::setRecordSelectionFormula(const QString& formula)
{
    selection_ = Formula::parse(formula);
}

namespace {
// The names must be those that wantedWidth and isNumeric compare with, since they decide a list
// column's width and alignment.
QString typeText(db::Value::Type t)
{
    switch (t) {
    case db::Value::Type::Long: return QStringLiteral("long");
    case db::Value::Type::Double: return QStringLiteral("double");
    case db::Value::Type::Currency: return QStringLiteral("currency");
    case db::Value::Type::Boolean: return QStringLiteral("boolean");
    case db::Value::Type::Date:
    case db::Value::Type::Time: return QStringLiteral("date");
    default: return QStringLiteral("text");
    }
}
} // namespace

// Once fields has entries, a later call keeps them and matches the new recordset against them, so
// the report's columns do not change with the second source.
void Report::setDataSource(const db::Recordset& rs)
{
    if (def_.fields.isEmpty()) {
        // A definition that lists no fields takes the recordset's columns as its data table.
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const db::FieldInfo& f = rs.fieldInfo(i);
            if (def_.listExclude.contains(f.name, Qt::CaseInsensitive))
                continue;   // an excluded column never reaches the report
            def_.fields.append({f.name, typeText(f.type), f.maxLength});
        }
        // Must follow the loop above: the list takes its columns and widths from fields.
        if (def_.listPending)
            def_.addPlainListOfAllFields();
    }
    // Maps field position to recordset column, looked up once and not per row. Fields A, B, C over
    // columns C, A give 1, -1, 0, and the -1 becomes a Null value in each row.
    std::vector<int> columns;
    columns.reserve(size_t(def_.fields.size()));
    for (const FieldDefinition& f : def_.fields)
        columns.push_back(rs.fieldIndex(f.name));
    const int count = rs.recordCount();
    std::vector<std::vector<db::Value>> rows;
    rows.resize(size_t(count));
    for (int r = 0; r < count; ++r) {
        auto& row = rows[size_t(r)];
        row.reserve(columns.size());
        for (int c : columns)
            row.push_back(c < 0 ? db::Value() : rs.valueAt(r, c));
    }
    // Replaced only when the copy is complete, so an exception while reading leaves the previous
    // rows.
    rows_ = std::move(rows);
}

// Unlike setDataSource, this neither fills an empty field list nor builds a pending "*" list.
void Report::setRows(std::vector<std::vector<db::Value>> rows)
{
    rows_ = std::move(rows);
}

// The selection is passed along with the unfiltered rows, so it may be set before or after the
// data source.
PageModel Report::layout() const
{
    return layOut(def_, formulaTexts_, printDate_.isValid() ? printDate_ : db::Clock::today(), selection_, rows_);
}

} // namespace report

// Laying out one report run: the records the selection formula lets through,
// in the order of the record sort fields; the group headers and footers at
// each break; the details sections across the report's columns; page headers
// and footers on every page; and, once the page count is known, the texts
// that read it.

#include "platform/report/ReportLayout.h"

#include "platform/report/ReportRenderer.h"

#include <QHash>
#include <algorithm>
#include <map>

namespace report {

namespace {

using Row = std::vector<db::Value>;

struct Layouter;

// What formulas read while one object is placed.
struct Context : FormulaContext {
    // Must be set before any formula is evaluated with this context, since every read goes through
    // it.
    const Layouter* l = nullptr;
    // Null in report and page headers and footers, which belong to no record; a field read there
    // gives an empty value.
    const Row* row = nullptr;
    int page = 0;            // 1-based
    int pages = 0;           // 0 until known
    // How deep formulas are nested in one another. It is mutable because evaluation passes the
    // context as const, yet formulaValue has to count through it.
    mutable int depth = 0;
    db::Value field(const QString& name) const override;
    db::Value formula(int number) const override;
    db::Value special(const QString& name) const override;
};

// A text still empty because its formula reads the page count. It is found again by its page's
// index (from 0) and its index in that page's texts, not by a pointer, as both lists go on
// growing. The row points into the caller's rows, so those must stay in place until run() ends.
struct Deferred {
    int page, text;
    const Formula* formula;
    const Row* row;
    QString format;
};

// The state of one run. The maps are keyed by the address of the definition's objects, and the
// records point into the caller's rows, so neither may move or change meanwhile. run() is meant
// for one call per Layouter: records and pageFooterHeight are added to, not reset.
struct Layouter {
    const ReportDefinition& def;
    const std::vector<Formula>& formulas;
    QDate printDate;
    QHash<QString, int> fieldByName;     // lower-cased
    std::vector<const Row*> records;
    std::map<const ReportObject*, Formula> expressions;
    std::map<const ReportObject*, int> objectField;
    std::vector<db::Value> constantFormula;   // per formula: cached when it reads no record
    std::vector<bool> constantKnown;

    PageModel model;
    std::vector<Deferred> deferred;
    // y is the cursor, in points from the top of the page, and put() moves it down. bottom is the
    // lowest point a section may reach before the page footers begin.
    double y = 0, bottom = 0, contentWidth = 0;
    double pageFooterHeight = 0;
    // The details column the next record goes into. Other than 0, it means a row of columns is
    // begun and not yet full.
    int column = 0;
    double rowTop = 0, rowHeight = 0;

    Layouter(const ReportDefinition& d, const std::vector<Formula>& f, QDate date)
        : def(d), formulas(f), printDate(date)
    {
        // Where two names differ just in case, the later field replaces the earlier one.
        for (int i = 0; i < def.fields.size(); ++i)
            fieldByName.insert(def.fields[i].name.toLower(), i);
        constantFormula.resize(formulas.size());
        constantKnown.assign(formulas.size(), false);
        for (const SectionDefinition& s : def.sections) {
            for (const ReportObject& o : s.objects) {
                // Expressions are parsed and field names looked up once, here, not again for each
                // record. A name that matches no field is kept as -1, and the object then prints
                // an empty text or no bar.
                if (o.kind == ReportObject::Kind::Expression)
                    expressions.emplace(&o, Formula::parse(o.text));
                else if (o.kind == ReportObject::Kind::Field || o.kind == ReportObject::Kind::Sum
                         || o.kind == ReportObject::Kind::Average)
                    objectField.emplace(&o, fieldByName.value(o.text.toLower(), -1));
            }
        }
    }

    int fieldIndex(const QString& name) const { return fieldByName.value(name.toLower(), -1); }

    // The largest value of field i among the records (the full length of a bar).
    double largest(int i)
    {
        // Kept per field after the first request, so it may be asked only once the records are
        // selected; run() places nothing before that.
        if (const auto it = largestOf.find(i); it != largestOf.end())
            return it->second;
        // Starting from 0 means a field with no positive value gives 0, and put() then draws no
        // bar for it.
        double top = 0;
        for (const Row* r : records)
            if (!(*r)[size_t(i)].isNull())
                top = std::max(top, (*r)[size_t(i)].toDouble());
        return largestOf[i] = top;
    }
    std::map<int, double> largestOf;

    db::Value formulaValue(int number, const Context& c) const
    {
        if (number < 1 || number > int(formulas.size()))
            return {};
        const Formula& f = formulas[size_t(number - 1)];
        // Stops formulas that refer to each other in a circle: the 17th nested call gives an empty
        // value. Both ways out take the count back down, so formulas read one after the other do
        // not add up.
        if (++c.depth > 16) {
            --c.depth;
            return {};
        }
        const db::Value v = f.evaluate(c);
        --c.depth;
        return v;
    }

    bool visible(const SectionDefinition& s) const { return !s.suppress; }

    // How much taller than its box a growing field must be to hold the record's value whole.
    // Measured once per record: the section's height and every shift below ask again.
    double growth(const ReportObject& o, const Row* row) const
    {
        if (!o.grow || !row)
            return 0;
        // The measures of one record are kept at a time; another row empties them.
        if (row != grownRow) {
            grownRow = row;
            grown.clear();
        }
        if (const auto known = grown.constFind(&o); known != grown.constEnd())
            return *known;
        const int i = objectField.at(&o);
        double by = 0;
        if (i >= 0) {
            // Measured with wrapping on, in a box whose top is at 0, so the bottom of the ink is
            // the height needed. With a 12 point box and lines reaching down to 36, the box grows
            // by 24.
            const PageText t{QRectF(0, 0, o.w, o.h), printedText((*row)[size_t(i)], o.format), o.align, o.bold,
                             o.italic, o.size, true};
            by = t.text.isEmpty() ? 0 : std::max(0.0, inkRect(t).bottom() - o.h);
        }
        grown.insert(&o, by);
        return by;
    }
    mutable const Row* grownRow = nullptr;
    mutable QHash<const ReportObject*, double> grown;

    // How far an object of the section moves down: as far as the growing boxes above it grow.
    double shift(const SectionDefinition& s, const ReportObject& o, const Row* row) const
    {
        double by = 0;
        // The largest growth counts, not the total: of two boxes side by side that grow by 12 and
        // 24, what lies under both moves down by 24. The half point lets boxes that touch or
        // barely overlap still count as one above the other.
        for (const ReportObject& g : s.objects)
            if (g.grow && !g.suppress && g.y + g.h <= o.y + 0.5)
                by = std::max(by, growth(g, row));
        return by;
    }

    // The section's height for the record: its own, and what its growing fields add.
    double heightOf(const SectionDefinition& s, const Row* row) const
    {
        double extra = 0;
        for (const ReportObject& o : s.objects)
            if (!o.suppress)
                extra = std::max(extra, growth(o, row));
        return s.height + extra;
    }

    // Sections are placed with put() here, not place(), which could itself ask for a new page and
    // come back to this method. They get no record, and the range of all records, so that their
    // sums cover the whole report.
    void startPage(bool first)
    {
        model.pages.append(Page());
        y = def.margin;
        column = 0;
        if (first)
            for (const SectionDefinition& s : def.sections)
                if (s.kind == SectionKind::ReportHeader && visible(s))
                    put(s, nullptr, 0, int(records.size()));
        for (const SectionDefinition& s : def.sections)
            if (s.kind == SectionKind::PageHeader && visible(s))
                put(s, nullptr, 0, int(records.size()));
    }

    void finishPage()
    {
        closeRow();
        // Page footers stand at a fixed height above the bottom margin, wherever the cursor
        // stopped. They stack down in the definition's order; fy keeps their position because
        // put() moves y.
        double fy = model.pageSize.height() - def.margin - pageFooterHeight;
        for (const SectionDefinition& s : def.sections) {
            if (s.kind == SectionKind::PageFooter && visible(s)) {
                y = fy;
                put(s, nullptr, 0, int(records.size()));
                fy += s.height;
            }
        }
    }

    void newPage()
    {
        finishPage();
        startPage(false);
    }

    void closeRow()
    {
        // Ends a row that is not full, so that what follows goes under it. With 3 columns and 4
        // records, the fourth leaves column at 1, and a group footer would otherwise print beside
        // it at the row's top.
        if (column != 0) {
            y = rowTop + rowHeight;
            column = 0;
        }
    }

    // Places a section at the cursor, on a new page when it does not fit.
    void place(const SectionDefinition& s, const Row* row, int from, int to)
    {
        closeRow();
        // At the very top of a page no break is made, as it would leave a blank page. The test is
        // made once: a section taller than a page gets at most one new page and is then placed
        // anyway.
        if (y + heightOf(s, row) > bottom && y > def.margin + 0.5)
            newPage();
        put(s, row, from, to);
    }

    // Places one record's details sections, across the columns when there are several.
    void placeRecord(const Row* row, int index)
    {
        double height = 0;
        // The heights are added up first so that a record's details sections are kept together on
        // one page.
        for (const SectionDefinition& s : def.sections)
            if (s.kind == SectionKind::Details && visible(s))
                height += heightOf(s, row);
        if (height <= 0)
            return;
        // The page break is decided in the first column alone; the other records of the row go
        // beside it on the same page.
        if (column == 0) {
            if (y + height > bottom && y > def.margin + 0.5)
                newPage();
            rowTop = y;
            rowHeight = height;
        }
        // On a letter page in portrait with margins of 36, the width is 612 - 72 = 540, so 3
        // columns start at 0, 180 and 360.
        const double columnWidth = contentWidth / def.columns;
        y = rowTop;
        for (const SectionDefinition& s : def.sections) {
            if (s.kind != SectionKind::Details || !visible(s))
                continue;
            put(s, row, index, index + 1, column * columnWidth);
        }
        // The counter moves on within the test. Until the last column is filled the cursor goes
        // back to the row's top; after it, or with a single column, it goes below the record.
        if (def.columns > 1 && ++column < def.columns) {
            y = rowTop;
        } else {
            column = 0;
            y = rowTop + height;
        }
    }

    // Draws a section at the cursor on the last page and moves the cursor past it, without
    // checking that it fits: callers do that. Sums, averages and counts cover the records from
    // `from` up to but not including `to`; dx is the column's offset.
    void put(const SectionDefinition& s, const Row* row, int from, int to, double dx = 0)
    {
        Page& page = model.pages.last();
        const int pageNumber = int(model.pages.size());
        const double left = def.margin + dx;
        for (const ReportObject& o : s.objects) {
            if (o.suppress)
                continue;
            const QRectF rect(left + o.x, y + o.y + shift(s, o, row), o.w, o.h + growth(o, row));
            if (o.kind == ReportObject::Kind::Line) {
                // Drawn from corner to corner of the design box: h = 0 gives a horizontal line, w
                // = 0 a vertical one.
                page.lines.append({rect.topLeft(), QPointF(rect.right(), rect.top() + o.h)});
                continue;
            }
            if (o.bar) {
                // Bars are expected on field objects: at() throws for an object the constructor
                // did not enter in objectField.
                const int i = objectField.at(&o);
                const double v = i >= 0 && row && !(*row)[size_t(i)].isNull() ? (*row)[size_t(i)].toDouble() : 0;
                const double top = i >= 0 ? largest(i) : 0;
                if (v > 0 && top > 0)
                    page.bars.append(QRectF(rect.topLeft(), QSizeF(o.w * v / top, o.h)));
                continue;
            }
            QString text;
            Context c;
            c.l = this;
            c.row = row;
            c.page = pageNumber;
            switch (o.kind) {
            case ReportObject::Kind::Text:
                text = o.text;
                break;
            case ReportObject::Kind::Field: {
                const int i = objectField.at(&o);
                if (row && i >= 0)
                    text = printedText((*row)[size_t(i)], o.format);
                break;
            }
            case ReportObject::Kind::Formula: {
                const int n = o.formula;
                if (n >= 1 && n <= int(formulas.size())) {
                    const Formula& f = formulas[size_t(n - 1)];
                    if (f.readsPageCount()) {
                        // The index is the one the append at the end of the loop is about to give
                        // this text, which is why a text is appended even when empty.
                        deferred.push_back({pageNumber - 1, int(page.texts.size()), &f, row, o.format});
                    } else if (!f.readsRecord()) {
                        if (!constantKnown[size_t(n - 1)]) {
                            // The value is kept unformatted, as several objects may print the same
                            // formula in different formats.
                            constantFormula[size_t(n - 1)] = f.evaluate(c);
                            constantKnown[size_t(n - 1)] = true;
                        }
                        text = printedText(constantFormula[size_t(n - 1)], o.format);
                    } else {
                        text = printedText(formulaValue(n, c), o.format);
                    }
                }
                break;
            }
            case ReportObject::Kind::Expression: {
                const Formula& f = expressions.at(&o);
                if (f.readsPageCount())
                    deferred.push_back({pageNumber - 1, int(page.texts.size()), &f, row, o.format});
                else
                    text = printedText(f.evaluate(c), o.format);
                break;
            }
            case ReportObject::Kind::Sum:
            case ReportObject::Kind::Average: {
                const int i = objectField.at(&o);
                if (i >= 0) {
                    // Long and Boolean values are added as integers, which stays exact where a
                    // double would round; the two totals are joined at the end. A sum without
                    // values is a whole 0, while an average without values prints nothing. The
                    // average of 10, Null and 20 is 15.
                    bool anyDouble = false;
                    double sum = 0;
                    qint64 whole = 0;
                    int values = 0;
                    for (int r = from; r < to; ++r) {
                        const db::Value& v = (*records[size_t(r)])[size_t(i)];
                        if (v.isNull())
                            continue;
                        ++values;
                        if (v.type() == db::Value::Type::Long || v.type() == db::Value::Type::Boolean)
                            whole += v.toLong();
                        else {
                            anyDouble = true;
                            sum += v.toDouble();
                        }
                    }
                    if (o.kind == ReportObject::Kind::Average)
                        text = values == 0 ? QString()
                                           : printedText(db::Value((sum + double(whole)) / values), o.format);
                    else
                        text = anyDouble ? printedText(db::Value(sum + double(whole)), o.format)
                                         : printedText(db::Value(whole), o.format);
                }
                break;
            }
            case ReportObject::Kind::Count:
                // Counts records, whatever Null values they hold; in a details section this is 1.
                text = QString::number(to - from);
                break;
            case ReportObject::Kind::Line:
                break;
            }
            page.texts.append({rect, text, o.align, o.bold, o.italic, o.size, o.wrap});
        }
        y += heightOf(s, row);
    }

    void run(const Formula& selection, const std::vector<Row>& rows)
    {
        // Points at 72 to the inch: 1008 is 14 inches, 792 is 11 and 612 is 8.5. Landscape swaps
        // the two sides.
        const double longSide = def.paperSize == 5 ? 1008 : 792;
        model.orientation = def.orientation;
        model.paperSize = def.paperSize;
        model.pageSize = def.orientation == 2 ? QSizeF(longSide, 612) : QSizeF(612, longSide);
        contentWidth = model.pageSize.width() - 2 * def.margin;
        for (const SectionDefinition& s : def.sections)
            if (s.kind == SectionKind::PageFooter && visible(s))
                pageFooterHeight += s.height;
        // With a letter page in portrait, margins of 36 and a 20 point page footer, this is 792 -
        // 36 - 20 = 736.
        bottom = model.pageSize.height() - def.margin - pageFooterHeight;

        // Selection, then the record sort fields (stable: equal keys keep the source order).
        records.reserve(rows.size());
        Context c;
        c.l = this;
        for (const Row& r : rows) {
            if (!selection.isEmpty()) {
                c.row = &r;
                if (!selection.evaluate(c).toBool())
                    continue;
            }
            records.push_back(&r);
        }
        std::vector<std::pair<int, bool>> keys;
        for (const SortField& s : def.sortFields) {
            const int i = fieldIndex(s.field);
            // A sort field the data does not have is passed over, and the remaining ones still
            // apply.
            if (i >= 0)
                keys.emplace_back(i, s.descending);
        }
        if (!keys.empty()) {
            std::stable_sort(records.begin(), records.end(), [&](const Row* a, const Row* b) {
                for (const auto& [i, descending] : keys) {
                    const db::Value& x = (*a)[size_t(i)];
                    const db::Value& y = (*b)[size_t(i)];
                    int cmp;
                    // Null sorts before any value, so it comes first in ascending order and last
                    // in descending; two Nulls are equal. Values that compare() cannot order count
                    // as equal and leave the decision to the next key.
                    if (x.isNull() || y.isNull())
                        cmp = int(!x.isNull()) - int(!y.isNull());
                    else
                        cmp = x.compare(y).value_or(0);
                    if (cmp != 0)
                        return descending ? cmp > 0 : cmp < 0;
                }
                return false;
            });
        }

        // Group breaks in record order: the first level whose value (or an outer one's) changes.
        const int levels = int(def.groups.size());
        std::vector<int> groupField(static_cast<size_t>(levels));
        for (int g = 0; g < levels; ++g)
            groupField[size_t(g)] = fieldIndex(def.groups[g].field);
        const int n = int(records.size());
        // For groups on city and street, a record with a new city gets 0, one with just a new
        // street 1, and one with neither 2, the number of levels. Record 0 keeps 0, as it opens
        // every group. A group on an unknown field causes no break.
        std::vector<int> firstChange(size_t(n), 0);
        for (int i = 1; i < n; ++i) {
            int g = 0;
            for (; g < levels; ++g) {
                const int f = groupField[size_t(g)];
                if (f >= 0 && !((*records[size_t(i)])[size_t(f)] == (*records[size_t(i - 1)])[size_t(f)]))
                    break;
            }
            firstChange[size_t(i)] = g;
        }
        // End of the group of level g that starts at record i: the next record that breaks at g or outside it.
        std::vector<std::vector<int>> groupEnd(size_t(levels), std::vector<int>(size_t(n), n));
        // Found in advance because a group header is placed before the group's records, yet its
        // sums need the group's end. Walking backwards, with 5 records and breaks at 0 and 3,
        // records 4 and 3 get 5, and records 2 to 0 get 3.
        for (int g = 0; g < levels; ++g) {
            int end = n;
            for (int i = n - 1; i >= 0; --i) {
                groupEnd[size_t(g)][size_t(i)] = end;
                if (firstChange[size_t(i)] <= g)
                    end = i;
            }
        }
        std::vector<int> groupStart(size_t(levels), 0);

        // Closes groups from the innermost out to level downTo. endIndex is one past the group's
        // last record, whose values the footers print. After the last record no page is begun, as
        // nothing but the report footer may follow.
        auto footers = [&](int downTo, int endIndex, bool last) {
            for (int g = levels - 1; g >= downTo; --g) {
                for (const SectionDefinition& s : def.sections)
                    if (s.kind == SectionKind::GroupFooter && s.group == g && visible(s))
                        place(s, records[size_t(endIndex - 1)], groupStart[size_t(g)], endIndex);
                if (def.groups[g].newPageAfter && !last)
                    newPage();
            }
        };

        startPage(true);
        for (int i = 0; i < n; ++i) {
            const int changed = i == 0 ? 0 : firstChange[size_t(i)];
            // Footers come before the new headers, because they still read the groupStart of the
            // groups being closed.
            if (i > 0 && changed < levels)
                footers(changed, i, false);
            for (int g = changed; g < levels; ++g) {
                // Noted even for a level without a header section, since its footer needs it.
                groupStart[size_t(g)] = i;
                for (const SectionDefinition& s : def.sections)
                    if (s.kind == SectionKind::GroupHeader && s.group == g && visible(s))
                        place(s, records[size_t(i)], i, groupEnd[size_t(g)][size_t(i)]);
            }
            placeRecord(records[size_t(i)], i);
            // One visible details section with the flag is enough, and the break comes after the
            // whole record. The last record gets none, which avoids an empty page.
            if (i + 1 < n && std::any_of(def.sections.begin(), def.sections.end(), [&](const SectionDefinition& s) {
                    return s.kind == SectionKind::Details && visible(s) && s.newPageAfter;
                }))
                newPage();
        }
        // Without records there is no last record for the footers to read; the report and page
        // sections are still placed.
        if (n > 0)
            footers(0, n, true);
        for (const SectionDefinition& s : def.sections)
            if (s.kind == SectionKind::ReportFooter && visible(s))
                place(s, nullptr, 0, n);
        finishPage();

        // Texts that read the page count, now that it is known.
        const int total = int(model.pages.size());
        // Runs after finishPage(), because the last page's footer may have added entries such as a
        // "page x of y" text. Each formula is evaluated with the page and record of its own
        // section.
        for (const Deferred& d : deferred) {
            Context dc;
            dc.l = this;
            dc.row = d.row;
            dc.page = d.page + 1;
            dc.pages = total;
            model.pages[d.page].texts[d.text].text = printedText(d.formula->evaluate(dc), d.format);
        }
    }
};

db::Value Context::field(const QString& name) const
{
    const int i = l->fieldIndex(name);
    if (!row || i < 0)
        return {};
    return (*row)[size_t(i)];
}

db::Value Context::formula(int number) const
{
    // Hands on the same context, so the nesting count carries through from formula to formula.
    return l->formulaValue(number, *this);
}

db::Value Context::special(const QString& name) const
{
    if (name == u"PageNumber")
        return db::Value(qint64(page));
    if (name == u"TotalPageCount")
        return db::Value(qint64(pages));
    // Any name other than the two above gives the print date.
    return db::Value(l->printDate);
}

} // namespace

PageModel layOut(const ReportDefinition& def, const std::vector<Formula>& formulas, QDate printDate,
                 const Formula& selection, const std::vector<std::vector<db::Value>>& rows)
{
    Layouter l(def, formulas, printDate);
    l.run(selection, rows);
    // A member is not moved out by a plain return, so the move spares a copy of all the pages.
    return std::move(l.model);
}

} // namespace report

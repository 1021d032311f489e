/*
 * Builds report definitions from JSON resources and generates the sections of plain column lists.
 * load reads the resource and fromJson fills the definition, using defaults for missing keys and
 * throwing ReportError for content it cannot place. A "list" entry is handled last, because the
 * generated sections depend on the fields, paper, margin, title and sections already read. When
 * "*" is asked for without any fields, the work is left pending until Report::setDataSource knows
 * the columns. Positions are in points, measured inside the margins for the generated list.
 */
#include "platform/report/ReportDefinition.h"

#include "platform/report/ReportError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSizeF>
#include <algorithm>

namespace report {

namespace {

// Uses the same error kind as a formula that does not parse; the message tells the two apart.
[[noreturn]] void badDefinition(const QString& what)
{
    throw ReportError(ReportError::BadFormula, QStringLiteral("Définition de rapport incorrecte : %1").arg(what));
}

// The match is exact, case included. A section without a "kind" arrives here as an empty string
// and is refused too.
SectionKind kindOf(const QString& name)
{
    static const QList<QPair<QString, SectionKind>> kinds{
        {QStringLiteral("reportHeader"), SectionKind::ReportHeader}, {QStringLiteral("pageHeader"), SectionKind::PageHeader},
        {QStringLiteral("groupHeader"), SectionKind::GroupHeader},   {QStringLiteral("details"), SectionKind::Details},
        {QStringLiteral("groupFooter"), SectionKind::GroupFooter},   {QStringLiteral("pageFooter"), SectionKind::PageFooter},
        {QStringLiteral("reportFooter"), SectionKind::ReportFooter}};
    for (const auto& [text, kind] : kinds)
        if (text == name)
            return kind;
    badDefinition(QStringLiteral("section de sorte inconnue « %1 »").arg(name));
}

ReportObject objectFrom(const QJsonObject& o)
{
    ReportObject r;
    r.name = o.value(u"name").toString();
    if (o.contains(u"text")) {
        r.kind = ReportObject::Kind::Text;
        r.text = o.value(u"text").toString();
    } else if (o.contains(u"field")) {
        r.kind = ReportObject::Kind::Field;
        r.text = o.value(u"field").toString();
    } else if (o.contains(u"formula")) {
        r.kind = ReportObject::Kind::Formula;
        r.formula = o.value(u"formula").toInt();
    } else if (o.contains(u"expr")) {
        r.kind = ReportObject::Kind::Expression;
        r.text = o.value(u"expr").toString();
    } else if (o.contains(u"sum")) {
        r.kind = ReportObject::Kind::Sum;
        r.text = o.value(u"sum").toString();
    } else if (o.contains(u"average")) {
        r.kind = ReportObject::Kind::Average;
        r.text = o.value(u"average").toString();
    } else if (o.contains(u"count")) {
        r.kind = ReportObject::Kind::Count;
    } else if (o.contains(u"bar")) {
        // A bar is a Field with a flag, so "grow" below is accepted for it as well.
        r.kind = ReportObject::Kind::Field;
        r.text = o.value(u"bar").toString();
        r.bar = true;
    } else if (o.contains(u"line")) {
        r.kind = ReportObject::Kind::Line;
    } else {
        badDefinition(QStringLiteral("objet sans contenu « %1 »").arg(r.name));
    }
    r.x = o.value(u"x").toDouble(0);
    r.y = o.value(u"y").toDouble(0);
    r.w = o.value(u"w").toDouble(100);
    r.h = o.value(u"h").toDouble(12);
    r.format = o.value(u"format").toString();
    const QString align = o.value(u"align").toString();
    r.align = align == u"right" ? Qt::AlignRight : align == u"center" ? Qt::AlignHCenter : Qt::AlignLeft;
    r.bold = o.value(u"bold").toBool(false);
    r.italic = o.value(u"italic").toBool(false);
    r.size = o.value(u"size").toDouble(9);
    // Needs the kind settled above, and must come before wrap: a growing field is wrapped even
    // when "wrap" is absent or false.
    r.grow = r.kind == ReportObject::Kind::Field && o.value(u"grow").toBool(false);
    r.wrap = r.grow || o.value(u"wrap").toBool(false);
    r.suppress = o.value(u"suppress").toBool(false);
    return r;
}

// Any size other than 5 is measured as letter, and any orientation other than 2 as portrait. Size
// 5 with orientation 2 gives 1008 x 612.
QSizeF pageSizeOf(const ReportDefinition& d)
{
    const double longSide = d.paperSize == 5 ? 1008 : 792;
    return d.orientation == 2 ? QSizeF(longSide, 612) : QSizeF(612, longSide);
}

// The width a list column wants for a field, in points at 8 points.
double wantedWidth(const FieldDefinition& f)
{
    // Wide enough for the values and, within reason, for the heading (about 4.8 points a bold letter).
    const double heading = std::min(f.name.size() * 4.8, 90.0);
    // The fixed figure is a minimum that a long heading can raise: a date named with 10 letters
    // stays at 58 (heading 48), while one with 20 letters gets 90, its 96 being capped.
    if (f.type == u"date")
        return std::max(58.0, heading);
    if (f.type == u"boolean")
        return std::max(30.0, heading);
    if (f.type == u"long" || f.type == u"byte" || f.type == u"double" || f.type == u"currency")
        return std::max(48.0, heading);
    // An unknown length counts as 30 characters, giving 135 points. A length of 5 gives 22.5,
    // raised to 36, and 255 is held at 170, so one long text cannot take the whole line.
    const int length = f.length > 0 ? f.length : 30;
    return std::max(std::clamp(length * 4.5, 36.0, 170.0), heading);
}

// Used for headings and values alike, so both sit on the same side of their column. Keep the names
// in step with the numeric ones in wantedWidth.
bool isNumeric(const QString& type)
{
    return type == u"long" || type == u"byte" || type == u"double" || type == u"currency";
}

} // namespace

ReportDefinition ReportDefinition::fromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Catches malformed text, which yields a null document, and also valid JSON whose root is an
    // array.
    if (!doc.isObject())
        badDefinition(error.errorString());
    const QJsonObject o = doc.object();
    ReportDefinition d;
    d.name = o.value(u"name").toString();
    d.table = o.value(u"table").toString();
    for (const QJsonValue& v : o.value(u"fields").toArray()) {
        const QJsonObject f = v.toObject();
        d.fields.append({f.value(u"name").toString(), f.value(u"type").toString(QStringLiteral("text")),
                         f.value(u"length").toInt(0)});
    }
    for (const QJsonValue& v : o.value(u"formulas").toArray())
        d.formulas.append(v.toString());
    for (const QJsonValue& v : o.value(u"sortFields").toArray()) {
        const QJsonObject s = v.toObject();
        d.sortFields.append({s.value(u"field").toString(), s.value(u"descending").toBool(false)});
    }
    d.selection = o.value(u"selection").toString();
    const QJsonObject paper = o.value(u"paper").toObject();
    d.orientation = paper.value(u"orientation").toInt(1);
    d.paperSize = paper.value(u"size").toInt(1);
    d.margin = o.value(u"margin").toDouble(36);
    // Zero and negative counts become 1.
    d.columns = std::max(1, o.value(u"columns").toInt(1));
    // Groups are read before sections because the group check below needs their final number.
    for (const QJsonValue& v : o.value(u"groups").toArray()) {
        const QJsonObject g = v.toObject();
        d.groups.append({g.value(u"field").toString(), g.value(u"newPageAfter").toBool(false)});
    }
    for (const QJsonValue& v : o.value(u"sections").toArray()) {
        const QJsonObject s = v.toObject();
        SectionDefinition sec;
        sec.name = s.value(u"name").toString();
        sec.kind = kindOf(s.value(u"kind").toString());
        sec.group = s.value(u"group").toInt(0);
        sec.height = s.value(u"height").toDouble(14);
        sec.suppress = s.value(u"suppress").toBool(false);
        sec.newPageAfter = s.value(u"newPageAfter").toBool(false);
        for (const QJsonValue& ov : s.value(u"objects").toArray())
            sec.objects.append(objectFrom(ov.toObject()));
        // Group numbers start at 0 and default to 0, so with two groups 0 and 1 pass, and with no
        // groups even a section that omits "group" is refused. Other kinds of section are not
        // checked.
        if ((sec.kind == SectionKind::GroupHeader || sec.kind == SectionKind::GroupFooter)
            && (sec.group < 0 || sec.group >= d.groups.size()))
            badDefinition(QStringLiteral("section de groupe sans groupe %1").arg(sec.group));
        d.sections.append(sec);
    }
    d.title = o.value(u"title").toString();
    for (const QJsonValue& v : o.value(u"exclude").toArray())
        d.listExclude.append(v.toString());
    // Must stay after everything above: the list measures the paper and margin, merges into the
    // sections and looks at the formulas.
    const QJsonValue list = o.value(u"list");
    if (list.isString() && list.toString() == u"*") {
        if (d.fields.isEmpty())
            d.listPending = true;
        else
            d.addPlainListOfAllFields();
    } else if (list.isArray()) {
        // Fields named here are taken as given, without regard to "exclude"; a name absent from
        // fields throws in addPlainList.
        QStringList chosen;
        for (const QJsonValue& v : list.toArray())
            chosen.append(v.toString());
        d.addPlainList(chosen, d.title);
    }
    return d;
}

// A missing resource raises NoSuchItem, while bad contents raise the BadFormula kind from
// fromJson.
ReportDefinition ReportDefinition::load(const QString& name)
{
    QFile file(QStringLiteral(":/reports/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(ReportError::NoSuchItem, QStringLiteral("Définition de rapport introuvable : %1").arg(name));
    return fromJson(file.readAll());
}

// Looks only for the resource and does not parse it, so load can still throw on its contents.
bool ReportDefinition::exists(const QString& name)
{
    return QFile::exists(QStringLiteral(":/reports/%1.json").arg(name));
}

// Returns the first match, or -1, which callers turn into their own error.
int ReportDefinition::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Chooses as many leading fields as fit, then lets addPlainList scale them. On portrait letter
// with margins of 36 the width is 540: fourteen date columns of 58 want 812, and 812 * 0.66 is
// 536, which fits; a fifteenth makes 574 and ends the list. The first field that is not excluded
// is taken however wide it is. The loop stops and does not skip ahead, so no narrower field
// further on slips in out of sequence.
void ReportDefinition::addPlainListOfAllFields()
{
    const double width = pageSizeOf(*this).width() - 2 * margin;
    QStringList shown;
    double used = 0;
    for (const FieldDefinition& f : fields) {
        if (listExclude.contains(f.name, Qt::CaseInsensitive))
            continue;
        // At most a third narrower than wanted: past that the list stops rather than squeezing.
        if (!shown.isEmpty() && (used + wantedWidth(f)) * 0.66 > width)
            break;
        shown.append(f.name);
        used += wantedWidth(f);
    }
    // Cleared so that the list is added once.
    listPending = false;
    addPlainList(shown, title);
}

// Works out one scale for all columns, then builds report header, page header, details and page
// footer, passing each to merge. Unknown fields throw before any section is touched.
void ReportDefinition::addPlainList(const QStringList& listFields, const QString& title)
{
    // A section of that kind the definition names itself takes the list's objects
    // (but those of a name it has already); otherwise the list adds its own.
    auto merge = [&](SectionDefinition s) {
        for (SectionDefinition& own : sections) {
            if (own.kind != s.kind)
                continue;
            for (const ReportObject& o : s.objects) {
                // Unnamed objects, such as the rule under the headings, are added even if the
                // section has unnamed ones of its own. A named object already in the definition
                // wins, so giving a section its own "lblTitre" replaces the generated title.
                const bool named = !o.name.isEmpty() && std::any_of(own.objects.begin(), own.objects.end(),
                                                                    [&](const ReportObject& x) { return x.name == o.name; });
                if (!named)
                    own.objects.append(o);
            }
            // The height can only grow, so the added objects have the room they were placed for.
            // The section's own name and flags stay.
            own.height = std::max(own.height, s.height);
            return;
        }
        // The report header goes to the front; the others are appended in the order they are built
        // below.
        if (s.kind == SectionKind::ReportHeader)
            sections.prepend(s);
        else
            sections.append(s);
    };
    // Measured on the paper as it is now. Changing size or orientation afterwards does not
    // recompute the positions stored here, so for a pending list set the paper before the data
    // source.
    const double width = pageSizeOf(*this).width() - 2 * margin;
    // Points into fields, which must not be changed while these pointers are in use.
    QList<const FieldDefinition*> shown;
    double wanted = 0;
    for (const QString& name : listFields) {
        const int i = fieldIndex(name);
        if (i < 0)
            badDefinition(QStringLiteral("champ de liste inconnu « %1 »").arg(name));
        shown.append(&fields[i]);
        wanted += wantedWidth(fields[i]);
    }
    // Columns shrink to fit but are never stretched. With a width of 540, a wanted 720 gives 0.75
    // and 8-point text; a wanted 1000 gives 0.54 and drops to 6-point.
    const double scale = wanted > width ? width / wanted : 1.0;
    const double size = scale < 0.6 ? 6 : 8;

    {
        SectionDefinition s{QStringLiteral("EnteteRapport"), SectionKind::ReportHeader, 0, 44, false, false, {}};
        ReportObject name;
        name.name = QStringLiteral("txtEtablissement");
        name.kind = ReportObject::Kind::Formula;
        name.formula = 1;
        name.w = width;
        name.h = 16;
        name.align = Qt::AlignHCenter;
        name.bold = true;
        name.size = 12;
        // The object prints formula 1, so it is added only if the definition has at least one
        // formula.
        if (!formulas.isEmpty())
            s.objects.append(name);
        ReportObject t;
        t.name = QStringLiteral("lblTitre");
        t.text = title;
        // The title runs from 20 to 36, leaving 8 points of the 44-point section below it.
        t.y = 20;
        t.w = width;
        t.h = 16;
        t.align = Qt::AlignHCenter;
        t.bold = true;
        t.size = 11;
        s.objects.append(t);
        merge(s);
    }
    {
        SectionDefinition s{QStringLiteral("EntetePage"), SectionKind::PageHeader, 0, 16, false, false, {}};
        // x advances by the full scaled width while the box is 2 points narrower, which keeps
        // neighbours apart: a date of 58 at 0.75 takes a step of 43.5 and a box of 41.5.
        double x = 0;
        for (const FieldDefinition* f : shown) {
            ReportObject h;
            h.name = QStringLiteral("lbl") + f->name;
            h.text = f->name;
            h.x = x;
            h.w = wantedWidth(*f) * scale - 2;
            h.bold = true;
            h.size = size;
            h.align = isNumeric(f->type) ? Qt::AlignRight : Qt::AlignLeft;
            s.objects.append(h);
            x += wantedWidth(*f) * scale;
        }
        // Drawn across the full width at 14 of the section's 16 points, below the headings; zero
        // height makes it horizontal.
        ReportObject rule;
        rule.kind = ReportObject::Kind::Line;
        rule.y = 14;
        rule.w = width;
        rule.h = 0;
        s.objects.append(rule);
        merge(s);
    }
    {
        // The row follows the text size: 12 points high for 8-point text and 10 for 6-point, with
        // boxes one point lower than the row.
        SectionDefinition s{QStringLiteral("Details"), SectionKind::Details, 0, size + 4, false, false, {}};
        // Repeats the heading arithmetic. A change to the step or the gap must be made in both
        // loops or values drift away from their headings.
        double x = 0;
        for (const FieldDefinition* f : shown) {
            ReportObject o;
            // The name uses the spelling in fields, not the one in the list entry, and
            // Report::setObjectSuppress matches it exactly.
            o.name = QStringLiteral("txt") + f->name;
            o.kind = ReportObject::Kind::Field;
            o.text = f->name;
            o.x = x;
            o.w = wantedWidth(*f) * scale - 2;
            o.h = size + 3;
            o.size = size;
            o.align = isNumeric(f->type) ? Qt::AlignRight : Qt::AlignLeft;
            s.objects.append(o);
            x += wantedWidth(*f) * scale;
        }
        merge(s);
    }
    {
        // Date and page number share one line, each with half the width, so neither box overlaps
        // the other.
        SectionDefinition s{QStringLiteral("PiedPage"), SectionKind::PageFooter, 0, 18, false, false, {}};
        ReportObject date;
        date.name = QStringLiteral("txtDateImpression");
        date.kind = ReportObject::Kind::Expression;
        date.text = QStringLiteral("PrintDate");
        date.format = QStringLiteral("d MMMM yyyy");   // as every designed report's footer writes it
        date.y = 4;
        date.w = width / 2;
        date.size = 8;
        s.objects.append(date);
        ReportObject page;
        page.name = QStringLiteral("txtPage");
        page.kind = ReportObject::Kind::Expression;
        // A formula, hence the inner single quotes; on the second of five pages it reads "Page 2
        // de 5". Through TotalPageCount it depends on the finished page count.
        page.text = QStringLiteral("'Page ' & PageNumber & ' de ' & TotalPageCount");
        page.x = width / 2;
        page.y = 4;
        page.w = width / 2;
        page.size = 8;
        page.align = Qt::AlignRight;
        s.objects.append(page);
        merge(s);
    }
}

} // namespace report

/*
 * Exercises the report object from definition to pages: JSON becomes a report, rows or a recordset
 * are given to it, settings such as sort fields, formulas and suppression are changed, and
 * layout() yields pages whose texts, bars and lines are compared. Several tests share one
 * definition of trips, loaded by a helper that also fixes the print date. Settings are made before
 * the layout() call whose model is to show them. Positions are in points from the corner of the
 * page, so the default margin of 36 shows in them. The database tests work on a new file and also
 * check that reading the rows leaves the recordset where it stood.
 */
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportRenderer.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using report::Report;
using report::ReportDefinition;
using report::ReportError;

namespace {

// Trips by route: a group on Route with a count and a sum, page numbers, the print date.
const char* const TripsDefinition = R"({
  "name": "crpEssai", "table": "VelmoranData_QueryEssai",
  "fields": [ {"name": "Route", "type": "text", "length": 2}, {"name": "Nom", "type": "text", "length": 30},
              {"name": "Montant", "type": "double"}, {"name": "TypeAdresse", "type": "text", "length": 1} ],
  "formulas": [ "''", "'Titre du dessin'", "" ],
  "sortFields": [ {"field": "Route"}, {"field": "Nom"}, {"field": "Montant"} ],
  "groups": [ {"field": "Route"} ],
  "sections": [
    {"name": "EnteteRapport", "kind": "reportHeader", "height": 30, "objects": [
       {"name": "txtEtablissement", "formula": 1, "w": 300},
       {"name": "lblTitre", "text": "Transports par route", "y": 14, "w": 300} ]},
    {"name": "EntetePage", "kind": "pageHeader", "height": 14, "objects": [
       {"name": "lblNom", "text": "Nom", "w": 100}, {"name": "txtFiltre", "formula": 3, "x": 200, "w": 200} ]},
    {"name": "EnteteGroupe", "kind": "groupHeader", "group": 0, "height": 14, "objects": [
       {"expr": "'Route ' & {Route}", "w": 200} ]},
    {"name": "Details", "kind": "details", "height": 12, "objects": [
       {"field": "Nom", "w": 200}, {"field": "Montant", "x": 220, "w": 60, "format": "0.00", "align": "right"} ]},
    {"name": "Ligne1", "kind": "details", "height": 12, "suppress": true, "objects": [ {"text": "____", "w": 100} ]},
    {"name": "PiedGroupe", "kind": "groupFooter", "group": 0, "height": 14, "objects": [
       {"count": true, "w": 40}, {"sum": "Montant", "x": 220, "w": 60, "format": "0.00"} ]},
    {"name": "PiedRapport", "kind": "reportFooter", "height": 14, "objects": [
       {"text": "Total", "w": 40}, {"sum": "Montant", "x": 220, "w": 60, "format": "0.00"} ]},
    {"name": "PiedPage", "kind": "pageFooter", "height": 14, "objects": [
       {"expr": "'Page ' & PageNumber & ' de ' & TotalPageCount", "w": 200},
       {"expr": "PrintDate", "x": 300, "w": 100} ]}
  ] })";

using Rows = std::vector<std::vector<db::Value>>;

// Values go in the order of the definition's fields (Route, Nom, Montant, TypeAdresse), since a
// row carries no names.
std::vector<db::Value> row(const char* route, const char* nom, double montant, const char* type = "P")
{
    return {db::Value(route), db::Value(nom), db::Value(montant), db::Value(type)};
}

Report trips(const Rows& rows)
{
    Report r(ReportDefinition::fromJson(TripsDefinition));
    // A fixed date keeps the page footer the same on whatever day the tests run; it prints as
    // 15-03-2002.
    r.setPrintDate(QDate(2002, 3, 15));
    r.setRows(rows);
    return r;
}

// Every text of every page, in order.
QStringList allTexts(const report::PageModel& m)
{
    QStringList out;
    for (int p = 0; p < m.pageCount(); ++p)
        out << m.strings(p);
    return out;
}

// Runs f and turns a thrown ReportError into its number; 0 means that nothing was thrown. An
// exception of another type goes on up and fails the test.
template <typename F>
ReportError::Number errorOf(F&& f)
{
    try {
        f();
    } catch (const ReportError& e) {
        return e.number();
    }
    return ReportError::Number(0);
}

TEST(ReportObjectModel, UnknownNumbersAndNamesRaiseNoSuchItem)
{
    Report r = trips({});
    // Formulas count from 1, as sort fields do, so with three of them 1 to 3 are valid while 0 and
    // 4 raise.
    EXPECT_EQ(r.formulaCount(), 3);
    EXPECT_EQ(errorOf([&] { r.setFormulaText(4, QStringLiteral("''")); }), ReportError::NoSuchItem);
    EXPECT_EQ(errorOf([&] { r.setFormulaText(0, QStringLiteral("''")); }), ReportError::NoSuchItem);
    EXPECT_EQ(errorOf([&] { r.setSectionSuppress(QStringLiteral("Ligne5"), false); }), ReportError::NoSuchItem);
    EXPECT_EQ(errorOf([&] { r.setObjectSuppress(QStringLiteral("EnteteRapport"), QStringLiteral("lblAutre"), true); }),
              ReportError::NoSuchItem);
    EXPECT_EQ(errorOf([&] { r.setSortField(4, QStringLiteral("Nom")); }), ReportError::NoSuchItem);
    // The text is parsed when it is set, so the error shows here and not later in layout().
    EXPECT_EQ(errorOf([&] { r.setFormulaText(1, QStringLiteral("'non fermé")); }), ReportError::BadFormula);
    EXPECT_EQ(errorOf([&] { r.setFormulaText(3, QString()); }), ReportError::Number(0));   // the empty formula
    EXPECT_EQ(errorOf([&] { Report::create(QStringLiteral("crpInexistant")); }), ReportError::NoSuchItem);
}

TEST(ReportObjectModel, FormulaTextsSectionsAndObjectsPrintAsSet)
{
    Report r = trips({row("07", "Roy", 1)});
    // formulaConstant() adds the quotes and doubles the apostrophe; the bare words would not parse
    // as a formula.
    r.setFormulaText(1, report::formulaConstant(QStringLiteral("Centre d'accueil")));
    r.setFormulaText(3, QStringLiteral("\"( Nom = 'D''Amour' )\""));
    // Ligne1 is suppressed in the definition, so its ____ can print only because of this call.
    r.setSectionSuppress(QStringLiteral("Ligne1"), false);
    // Hides one object but not its section: the text of formula 1, which stands in the same
    // section, must still print.
    r.setObjectSuppress(QStringLiteral("EnteteRapport"), QStringLiteral("lblTitre"), true);
    const QStringList texts = allTexts(r.layout());
    EXPECT_TRUE(texts.contains(QStringLiteral("Centre d'accueil")));
    EXPECT_TRUE(texts.contains(QStringLiteral("( Nom = 'D''Amour' )")));
    EXPECT_TRUE(texts.contains(QStringLiteral("____")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Transports par route")));
    EXPECT_TRUE(texts.contains(QStringLiteral("15-03-2002")));
}

TEST(ReportLayout, GroupsBreakOnAChangeOfValueWithoutResortingAndSumPerGroup)
{
    Report r = trips({row("07", "Roy", 1.5), row("07", "Côté", 2), row("03", "Ali", 4), row("07", "Bé", 8)});
    // The sorts on Route and Nom both have to go: either one, if left, would bring Ali to the
    // front or to one end and join the two 07 groups into one.
    r.setSortField(1, QStringLiteral("TypeAdresse"));   // all equal: the rows keep their order
    r.setSortField(2, QStringLiteral("TypeAdresse"));
    r.setSortField(3, QStringLiteral("TypeAdresse"));
    const QStringList t = r.layout().strings(0);
    const qsizetype first = t.indexOf(QStringLiteral("Route 07"));
    ASSERT_GE(first, 0);
    // 07 (Roy, Côté), 03 (Ali), 07 again (Bé): three groups in the order the rows come.
    const QStringList expected{QStringLiteral("Route 07"), QStringLiteral("Roy"),      QStringLiteral("1,50"),
                               QStringLiteral("Côté"),     QStringLiteral("2,00"),     QStringLiteral("2"),
                               QStringLiteral("3,50"),     QStringLiteral("Route 03"), QStringLiteral("Ali"),
                               QStringLiteral("4,00"),     QStringLiteral("1"),        QStringLiteral("4,00"),
                               QStringLiteral("Route 07"), QStringLiteral("Bé"),       QStringLiteral("8,00"),
                               QStringLiteral("1"),        QStringLiteral("8,00"),     QStringLiteral("Total"),
                               QStringLiteral("15,50")};
    // A group gives its header, its detail lines, then a count and a sum: 2 rows and 1.50 + 2.00 =
    // 3.50 for the first. Sums start over at each break, while the report footer adds up the
    // whole: 3.50 + 4.00 + 8.00 = 15.50.
    EXPECT_EQ(t.mid(first, expected.size()), expected);
}

TEST(ReportLayout, ABarIsAsLongAsItsValueIsToTheLargestOfTheReport)
{
    ReportDefinition d = ReportDefinition::fromJson(TripsDefinition);
    // Section 3, counting from 0, is Details. The extra object is parsed from a throwaway
    // definition, so it goes through the same JSON reading as the others.
    d.sections[3].objects.append(ReportDefinition::fromJson(R"({"name": "b", "table": "t", "sections": [
        {"kind": "details", "objects": [ {"bar": "Montant", "x": 300, "w": 100, "h": 8} ]} ] })")
                                     .sections[0].objects[0]);
    Report r(d);
    r.setRows({row("07", "Roy", 2), row("07", "Côté", 8), row("07", "Ali", 0), row("07", "Bé", 4)});
    // The page is copied out, because the model returned by layout() is gone at the end of this
    // statement.
    const report::Page p = r.layout().pages.at(0);
    ASSERT_EQ(p.bars.size(), 3);   // sorted by name: Ali (none for a value of 0), Bé, Côté, Roy
    // The largest value, 8, fills the full 100 points of the bar; 4 gives 4 / 8 * 100 = 50 and 2
    // gives 25.
    EXPECT_EQ(p.bars[0].width(), 50);
    EXPECT_EQ(p.bars[1].width(), 100);
    EXPECT_EQ(p.bars[2].width(), 25);
    EXPECT_EQ(p.bars[0].left(), 336);   // inside the margin
    EXPECT_LT(p.bars[0].top(), p.bars[1].top());
}

TEST(ReportLayout, RecordSortFieldsOrderTheRecordsAndCanBeSwapped)
{
    Rows rows{row("07", "B", 1), row("07", "A", 2), row("07", "A", 3)};
    Report r = trips(rows);
    r.setSortField(2, QStringLiteral("Montant"), false);   // the swap of fields 2 and 3, one descending
    r.setSortField(3, QStringLiteral("Nom"), true);
    QStringList t = r.layout().strings(0);
    // With Nom still ahead of Montant, the two A rows with 2 and 3 would come before B with 1, so
    // 1,00 standing first shows that the swap took effect.
    EXPECT_LT(t.indexOf(QStringLiteral("1,00")), t.indexOf(QStringLiteral("2,00")));
    EXPECT_LT(t.indexOf(QStringLiteral("2,00")), t.indexOf(QStringLiteral("3,00")));
    EXPECT_EQ(r.sortField(2), QStringLiteral("Montant"));
    EXPECT_TRUE(r.sortDescending(3));
}

TEST(ReportLayout, SelectionFormulaKeepsTheRecordsForWhichItHolds)
{
    Report r = trips({row("07", "Publique", 1, "P"), row("07", "Privée", 2, "R")});
    r.setRecordSelectionFormula(QStringLiteral("{VelmoranData_QueryEssai.TypeAdresse} = 'P'"));
    const QStringList t = allTexts(r.layout());
    EXPECT_TRUE(t.contains(QStringLiteral("Publique")));
    EXPECT_FALSE(t.contains(QStringLiteral("Privée")));
}

TEST(ReportLayout, AThreePageSampleNumbersItsPagesAndRepeatsThePageHeader)
{
    Rows rows;
    // Numbers are padded to three digits so that the sort by name, which compares text, keeps 000
    // to 109 in numeric order.
    for (int i = 0; i < 110; ++i)
        rows.push_back(row(i < 60 ? "01" : "02", qPrintable(QStringLiteral("Usager %1").arg(i, 3, 10, QChar(u'0'))), 1));
    Report r = trips(rows);
    const report::PageModel m = r.layout();
    // The body takes 30 + 2 * 14 + 110 * 12 + 2 * 14 + 14 = 1420 points. With margins of 36 a page
    // offers 792 - 2 * 36 - 2 * 14 = 692, so two pages hold 1384 and a third is needed.
    ASSERT_EQ(m.pageCount(), 3);
    EXPECT_EQ(m.pageSize, QSizeF(612, 792));
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(m.contains(p, QStringLiteral("Page %1 de 3").arg(p + 1))) << p;
        EXPECT_TRUE(m.contains(p, QStringLiteral("Nom"))) << p;   // page header
    }
    EXPECT_TRUE(m.contains(0, QStringLiteral("Transports par route")));   // report header, first page only
    EXPECT_FALSE(m.contains(1, QStringLiteral("Transports par route")));
    EXPECT_TRUE(m.contains(2, QStringLiteral("Total")));
    EXPECT_TRUE(m.contains(2, QStringLiteral("110,00")));
    // No detail line runs into the page footer.
    for (const report::Page& page : m.pages)
        for (const report::PageText& t : page.texts)
            if (t.text.startsWith(QStringLiteral("Usager"))) {
                // The page footer starts at 792 - 36 - 14 = 742; the 0.01 allows for rounding in
                // the coordinates.
                EXPECT_LE(t.rect.bottom(), 792 - 36 - 14 + 0.01);
            }
}

TEST(ReportLayout, AReportWithNoRowsShowsItsHeadings)
{
    Report r = trips({});
    const report::PageModel m = r.layout();
    ASSERT_EQ(m.pageCount(), 1);
    EXPECT_TRUE(m.contains(0, QStringLiteral("Transports par route")));
    EXPECT_TRUE(m.contains(0, QStringLiteral("Nom")));
    EXPECT_TRUE(m.contains(0, QStringLiteral("Page 1 de 1")));
}

TEST(ReportLayout, LabelsRunAcrossColumnsAndAFormBreaksThePageAfterEachRecord)
{
    // Margins of 18 leave 612 - 36 = 576 points, or 192 for each of the three columns, enough for
    // a label 180 wide.
    const char* labels = R"({ "name": "crpEtiquettesEssai", "table": "T", "columns": 3, "margin": 18,
      "fields": [ {"name": "Nom"} ],
      "sections": [ {"name": "Details", "kind": "details", "height": 72, "objects": [ {"field": "Nom", "w": 180} ]} ] })";
    Report l(ReportDefinition::fromJson(labels));
    l.setRows({{db::Value("A")}, {db::Value("B")}, {db::Value("C")}, {db::Value("D")}});
    const report::PageModel m = l.layout();
    auto at = [&](const QString& text) {
        for (const report::PageText& t : m.pages[0].texts)
            if (t.text == text)
                return t.rect.topLeft();
        return QPointF(-1, -1);
    };
    EXPECT_EQ(at(QStringLiteral("A")).y(), at(QStringLiteral("C")).y());
    EXPECT_LT(at(QStringLiteral("A")).x(), at(QStringLiteral("B")).x());
    // The columns fill from left to right, so D, the fourth record, lands under A, one section
    // height of 72 lower.
    EXPECT_EQ(at(QStringLiteral("D")).x(), at(QStringLiteral("A")).x());
    EXPECT_EQ(at(QStringLiteral("D")).y(), at(QStringLiteral("A")).y() + 72);

    const char* form = R"({ "name": "crpFormEssai", "table": "T", "fields": [ {"name": "Nom"} ],
      "sections": [ {"name": "Details", "kind": "details", "height": 20, "newPageAfter": true,
                     "objects": [ {"field": "Nom"} ]} ] })";
    Report f(ReportDefinition::fromJson(form));
    f.setRows({{db::Value("A")}, {db::Value("B")}});
    // One page per record: the break after the last record adds no empty page.
    EXPECT_EQ(f.layout().pageCount(), 2);
}

// A growing field takes the lines its value needs: the rule under it and the next
// record move down by as much; a short value leaves the section its own height.
TEST(ReportLayout, AGrowingFieldPushesWhatLiesUnderItAndTheNextRecord)
{
    const char* design = R"({ "name": "crpNotes", "table": "T", "fields": [ {"name": "Nom"}, {"name": "Note"} ],
      "sections": [ {"name": "Details", "kind": "details", "height": 16, "objects": [
          {"field": "Nom", "w": 60}, {"field": "Note", "x": 70, "w": 80, "h": 12, "size": 7, "grow": true},
          {"line": true, "y": 14, "w": 150, "h": 0} ]} ] })";
    Report r(ReportDefinition::fromJson(design));
    const QString longNote = QStringLiteral("un long commentaire qui tient sur plusieurs lignes de sa colonne étroite");
    r.setRows({{db::Value("A"), db::Value(longNote)}, {db::Value("B"), db::Value("court")}, {db::Value("C"), db::Value()}});
    const report::Page page = r.layout().pages.at(0);
    auto text = [&](const QString& t) {
        for (const report::PageText& p : page.texts)
            if (p.text == t)
                return p;
        return report::PageText();
    };
    auto box = [&](const QString& t) { return text(t).rect; };
    const QRectF note = box(longNote);
    // The height beyond the 12 points designed for the field. The shifts below are measured
    // against it and not against a fixed number, since line breaks depend on the font.
    const double grown = note.height() - 12;
    EXPECT_GT(grown, 12);   // at least two more lines
    // The drawn text has to fit the grown box to within half a point; too few lines of growth
    // would let it run over the rule below.
    EXPECT_LE(report::inkRect(text(longNote)).bottom(), note.bottom() + 0.5);
    ASSERT_EQ(page.lines.size(), 3);
    EXPECT_DOUBLE_EQ(page.lines[0].from.y() - box("A").top(), 14 + grown);
    EXPECT_DOUBLE_EQ(box("B").top() - box("A").top(), 16 + grown);
    // B's note fits on its line, so its section is not stretched: growth is worked out per record
    // and does not carry over.
    EXPECT_DOUBLE_EQ(box("C").top() - box("B").top(), 16);
    EXPECT_DOUBLE_EQ(box("court").height(), 12);
}

TEST(ReportLayout, PaperFollowsOrientationAndSize)
{
    Report r = trips({});
    r.setPaperOrientation(2);
    r.setPaperSize(5);
    // Legal is 612 by 1008 points upright; landscape swaps the two sides.
    EXPECT_EQ(r.layout().pageSize, QSizeF(1008, 612));
}

TEST(ReportLayout, APlainListLaysOutTheGivenFields)
{
    const char* list = R"({ "name": "crpListe", "table": "VelmoranData_QueryMotifs", "title": "Liste des motifs",
      "formulas": ["''"], "fields": [ {"name": "CodeMotif", "type": "text", "length": 2},
                                      {"name": "Motif", "type": "text", "length": 50} ], "list": "*" })";
    // The definition has a list but no sections, so the report makes its own: title, column
    // headings taken from the field names, detail lines and page numbers.
    Report r(ReportDefinition::fromJson(list));
    r.setFormulaText(1, QStringLiteral("'Transports Adaptés'"));
    r.setRows({{db::Value("01"), db::Value("Travail")}});
    const QStringList t = r.layout().strings(0);
    for (const char* s : {"Transports Adaptés", "Liste des motifs", "CodeMotif", "Motif", "01", "Travail", "Page 1 de 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_NO_THROW(r.setSectionSuppress(QStringLiteral("Details"), false));
}

// A connection to a fresh file of the test's own.
struct SmallDatabase : db::Connection {
    testsupport::TempDir dir;
    SmallDatabase()
    {
        // The file does not exist yet, so both settings have to be made before open(), which is to
        // create it.
        setDataSource(dir.file(QStringLiteral("r.db")));
        setCreateIfMissing(true);
        open();
    }
};

// The data source reads the rows a recordset lets through, in its sort, and leaves its current row.
TEST(ReportDataSource, ReadsFilterAndSortThroughAnIndependentCursor)
{
    SmallDatabase c;
    c.execute(QStringLiteral("CREATE TABLE Essai (route TEXT, NOM TEXT, Montant REAL);"
                             "INSERT INTO Essai VALUES ('07','Roy',1),('03','Ali',2),('07','Côté',3),('07','Bé',4);"));
    auto rs = c.query(QStringLiteral("SELECT route, NOM, Montant FROM Essai"));
    rs->setFilter(QStringLiteral("route = '07'"));
    rs->setSort(QStringLiteral("NOM"));
    // Puts the recordset on Roy, the last of Bé, Côté, Roy. If the report read its rows by moving
    // this same cursor and left it elsewhere, the two checks after setDataSource() would show it.
    rs->moveLast();
    const int before = rs->absolutePosition();
    const QString current = rs->value(QStringLiteral("NOM")).toText();

    Report r = trips({});
    r.setDataSource(*rs);
    EXPECT_EQ(rs->absolutePosition(), before);
    EXPECT_EQ(rs->value(QStringLiteral("NOM")).toText(), current);
    EXPECT_EQ(r.sourceRowCount(), 3);

    r.setSortField(1, QStringLiteral("TypeAdresse"));   // a field the recordset lacks: Null, no order
    r.setSortField(2, QStringLiteral("TypeAdresse"));
    r.setSortField(3, QStringLiteral("TypeAdresse"));
    const QStringList t = r.layout().strings(0);
    EXPECT_FALSE(t.contains(QStringLiteral("Ali")));
    // The report's own sort decides nothing here, so this order comes from the recordset's sort on
    // NOM; the table itself has Roy before Côté.
    EXPECT_LT(t.indexOf(QStringLiteral("Bé")), t.indexOf(QStringLiteral("Côté")));
    EXPECT_LT(t.indexOf(QStringLiteral("Côté")), t.indexOf(QStringLiteral("Roy")));
}

// A definition without fields lists the recordset's columns, but never an excluded one.
TEST(ReportDataSource, ADefinitionWithoutFieldsListsTheColumnsOfItsSourceButTheExcludedOnes)
{
    SmallDatabase c;
    c.execute(QStringLiteral("CREATE TABLE Op (CodeOp TEXT, NomOp TEXT, Password TEXT);"
                             "INSERT INTO Op VALUES ('ADM','Administrateur','secret');"));
    auto rs = c.query(QStringLiteral("SELECT CodeOp, NomOp, Password FROM Op"));
    // With no fields declared, the columns become known when the recordset is attached. The
    // exclusion is written in lower case and still has to catch the column Password, both its
    // heading and its values.
    const char* def = R"({ "name": "crpOperateursEssai", "table": "VelmoranData_QueryOperateurs", "formulas": ["''"],
      "title": "Opérateurs", "list": "*", "exclude": ["password"],
      "sections": [ {"name": "EnteteRapport", "kind": "reportHeader", "height": 10,
                     "objects": [ {"name": "lblTitre", "text": "Liste des opérateurs", "w": 200} ]} ] })";
    Report r(ReportDefinition::fromJson(def));
    r.setObjectSuppress(QStringLiteral("EnteteRapport"), QStringLiteral("lblTitre"), false);   // known before any data
    r.setDataSource(*rs);
    const QStringList t = r.layout().strings(0);
    for (const char* s : {"Liste des opérateurs", "CodeOp", "NomOp", "ADM", "Administrateur"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(t.contains(QStringLiteral("Password")));
    EXPECT_FALSE(t.contains(QStringLiteral("secret")));
    // contains() on a string list compares whole strings, so the printed 'Liste des opérateurs'
    // does not count as a match.
    EXPECT_FALSE(t.contains(QStringLiteral("Opérateurs")));   // the definition's own lblTitre is kept
}

} // namespace

// Route 01 has 9:45 + 15:30 = 25:15, and its average is 120 over the one Km that is not Null, not
// 60 over two rows. Route 02 averages (35 + 40) / 2 = 37.5. The report footer averages the records
// and not the groups: (120 + 35 + 40) / 3 = 65.0, where the mean of the two group averages would
// be 78.75.
TEST(ReportLayout, AveragesLeaveOutNullsAndTimesAddUpPastADay)
{
    // Hours of service by route: a Null day counts in no average.
    Report r(ReportDefinition::fromJson(R"({
      "name": "crpHeures", "table": "VelmoranData_QueryHeures",
      "fields": [ {"name": "Route", "type": "text", "length": 2}, {"name": "Heures", "type": "date"},
                  {"name": "Km", "type": "long"} ],
      "groups": [ {"field": "Route"} ],
      "sections": [
        {"name": "PiedGroupe", "kind": "groupFooter", "group": 0, "height": 14, "objects": [
           {"field": "Route", "w": 30}, {"sum": "Heures", "x": 40, "w": 40, "format": "[h]:mm"},
           {"average": "Km", "x": 90, "w": 40, "format": "0.0"},
           {"text": "Titre\nsur deux lignes", "x": 140, "w": 40, "h": 20, "wrap": true}]},
        {"name": "PiedRapport", "kind": "reportFooter", "height": 14, "objects": [
           {"sum": "Heures", "w": 40, "format": "[h]:mm"}, {"average": "Km", "x": 90, "w": 40, "format": "0.0"}]}
      ] })"));
    auto time = [](int h, int m) { return db::Value(QTime(h, m)); };
    r.setRows({{db::Value("01"), time(9, 45), db::Value(qint64(120))},
               {db::Value("01"), time(15, 30), db::Value()},
               {db::Value("02"), time(2, 5), db::Value(qint64(35))},
               {db::Value("02"), db::Value(), db::Value(qint64(40))}});
    const report::Page page = r.layout().pages.at(0);
    // No details section is defined, so just the two group footers and the report footer print,
    // their objects in the order of the definition.
    EXPECT_EQ(page.strings(), (QStringList{"01", "25:15", "120,0", "Titre\nsur deux lignes", "02", "2:05", "37,5",
                                           "Titre\nsur deux lignes", "27:20", "65,0"}));
    // The title stays one text with its line break inside and carries the wrap flag of its object;
    // index 1 is the sum of hours, which does not ask for wrapping.
    EXPECT_TRUE(page.texts.at(3).wrap);
    EXPECT_FALSE(page.texts.at(1).wrap);
    // A Null stays blank even under a format; 0:00 would read as a real duration.
    EXPECT_EQ(report::printedText(db::Value(), "[h]:mm"), QString());
}

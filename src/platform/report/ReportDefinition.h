#pragma once
// ReportDefinition: one report design as data, read from a JSON file of the
// program's resources (":/reports/crpUsagers.json"). The format:
//
//   { "name": "crpUsagers",
//     "table": "VelmoranData_QueryUsagersPlus",     the data table SetDataSource fills
//     "fields": [ {"name": "Nom", "type": "text", "length": 30}, ... ],
//     "formulas": [ "''", "'Titre'", ... ],        formula fields 1..N and their design texts
//     "sortFields": [ {"field": "Nom", "descending": false} ],
//     "selection": "{VelmoranData_QueryAdresses.TypeAdresse} = 'P'",   optional
//     "paper": {"orientation": 1, "size": 1},      1 portrait / 2 landscape; 1 letter / 5 legal
//     "margin": 36,                                points, every side
//     "columns": 1,                                detail columns across the page (labels)
//     "groups": [ {"field": "NomChamp1", "newPageAfter": false} ],
//     "sections": [ {"name": "EnteteRapport", "kind": "reportHeader", "height": 40,
//                    "suppress": false, "newPageAfter": false, "group": 0,
//                    "objects": [ {"name": "lblTitre", "x": 0, "y": 0, "w": 300, "h": 18,
//                                  "text": "Titre" | "field": "Nom" | "formula": 3 |
//                                  "expr": "{Nom} & ', ' & {Prenom}" | "sum": "Montant" |
//                                  "count": true | "line": true | "bar": "Nombre",
//                                  "format": "dd-MM-yyyy", "align": "left|right|center",
//                                  "bold": false, "italic": false, "size": 9,
//                                  "wrap": false, "grow": false, "suppress": false} ] } ],
//     "list": ["Nom", "Prenom"],                   or "*": a plain list of those fields
//     "exclude": ["Password"],                     columns of the data source never read
//     "title": "Liste des motifs" }                the list's title
//
// A "bar" is a field drawn as a filled box, as long as its value is to the
// largest value of that field among the report's records (the full width "w"):
// a bar chart, one bar per details line.
// Section kinds: reportHeader, pageHeader, groupHeader, details, groupFooter,
// pageFooter, reportFooter. Several details sections print one after the other
// for each record (Details, then Ligne1..Ligne4). Groups break on a change of
// value in the order the records come: they never re-sort. A "list" adds a
// report header with the title and formula 1, a page header with the column
// headings, one details line and a page footer with the print date and the
// page number; a section the definition names itself gets the list's objects
// added (those of a name it already has are left out). A definition without
// "fields" takes the data source's columns as its fields, and lays its "*"
// list out once they are known.
// A sum or an average covers the records of its section: its group, or the
// whole report in report headers and footers; an average leaves out Null
// values. "wrap" breaks a text over lines (at blanks and at its own line
// breaks) inside its box; other texts stay on one line, cut at the box. A
// field that "grow"s is wrapped, and its box grows down to hold every line of
// the record's value: the section grows as much, and what lies under the box
// in the section moves down with it.
// Coordinates are points (1/72 inch) from the section's top left corner
// inside the margins.

#include <QList>
#include <QString>
#include <QStringList>

namespace report {

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Details, GroupFooter, PageFooter, ReportFooter };

struct ReportObject {
    enum class Kind { Text, Field, Formula, Expression, Sum, Average, Count, Line };
    QString name;
    Kind kind = Kind::Text;
    QString text;            // Text: the literal; Field, Sum, Average: the field name; Expression: the formula text
    int formula = 0;         // Formula: its number from 1
    double x = 0, y = 0, w = 100, h = 12;
    bool bar = false;        // Field: drawn as a bar (see above)
    QString format;
    Qt::Alignment align = Qt::AlignLeft;
    bool bold = false, italic = false;
    double size = 9;
    bool wrap = false;
    bool grow = false;       // Field: wrapped, its box as tall as its lines (see above)
    bool suppress = false;
};

struct SectionDefinition {
    QString name;            // may be empty
    SectionKind kind = SectionKind::Details;
    int group = 0;           // GroupHeader/GroupFooter: the group's index
    double height = 14;
    bool suppress = false;
    bool newPageAfter = false;
    QList<ReportObject> objects;
};

struct FieldDefinition {
    QString name;
    QString type;            // text, long, double, currency, date, boolean, memo, byte
    int length = 0;
};

struct SortField {
    QString field;
    bool descending = false;
};

struct GroupDefinition {
    QString field;
    bool newPageAfter = false;
};

struct ReportDefinition {
    QString name;
    QString table;
    QList<FieldDefinition> fields;
    QStringList formulas;    // design texts of formula fields 1..N
    QList<SortField> sortFields;
    QString selection;
    int orientation = 1, paperSize = 1;
    double margin = 36;
    int columns = 1;
    QList<GroupDefinition> groups;
    QList<SectionDefinition> sections;
    // The plain list still to lay out once the fields are known ("*" with no fields given).
    bool listPending = false;
    QStringList listExclude;
    QString title;

    // Parses the JSON text; ReportError (BadFormula) naming what is wrong.
    static ReportDefinition fromJson(const QByteArray& json);
    // Reads ":/reports/<name>.json"; ReportError (NoSuchItem) when there is none.
    static ReportDefinition load(const QString& name);
    // Whether the program's resources hold that definition.
    static bool exists(const QString& name);

    // Lays the given fields out as a plain list (see the header comment); a
    // section the definition already has of a kind is kept.
    void addPlainList(const QStringList& listFields, const QString& title = {});
    // The "*" list of every field but the excluded ones, as many as fit across the page.
    void addPlainListOfAllFields();
    int fieldIndex(const QString& name) const;   // case ignored; -1 when none
};

} // namespace report

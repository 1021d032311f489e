#pragma once
// Report: one run's instance of a report definition, with the object model the
// print window drives: numbered formula fields, named sections and objects
// with Suppress, record sort fields, the selection formula, the data source,
// the paper. An unknown formula number, section, object or sort field raises
// ReportError (NoSuchItem). A fresh instance per run: nothing carries over.
//
// setDataSource() copies the rows a recordset lets through, in its current
// Filter and Sort, without moving its current row; columns are matched to the
// data table's fields by name, case ignored, and a field the recordset lacks
// reads as Null. A definition that lists no fields takes the recordset's
// columns as its data table (and lays out its "*" list from them).

#include "platform/report/Formula.h"
#include "platform/report/PageModel.h"
#include "platform/report/ReportDefinition.h"

#include <QDate>
#include <vector>

namespace db { class Recordset; }

namespace report {

class Report {
public:
    explicit Report(ReportDefinition definition);
    // A new instance of the definition in the program's resources.
    static Report create(const QString& definitionName);

    const ReportDefinition& definition() const { return def_; }
    const QString& name() const { return def_.name; }
    QString firstTableName() const { return def_.table; }

    // ---- formula fields, numbered from 1
    int formulaCount() const { return int(formulaTexts_.size()); }
    void setFormulaText(int number, const QString& text);   // ReportError: unknown number, or a text that does not parse
    QString formulaText(int number) const;

    // ---- sections and their objects
    void setSectionSuppress(const QString& section, bool suppress);
    bool sectionSuppress(const QString& section) const;
    void setObjectSuppress(const QString& section, const QString& object, bool suppress);
    bool objectSuppress(const QString& section, const QString& object) const;

    // ---- record sort fields, numbered from 1
    int sortFieldCount() const { return int(def_.sortFields.size()); }
    QString sortField(int number) const;
    void setSortField(int number, const QString& field, bool descending = false);
    bool sortDescending(int number) const;

    // ---- selection: only the records for which it holds are printed ("" for all)
    void setRecordSelectionFormula(const QString& formula);
    QString recordSelectionFormula() const { return selection_.text(); }

    // ---- data
    void setDataSource(const db::Recordset& rs);
    // Rows given directly, one value per data-table field in its order (tests, benchmarks).
    void setRows(std::vector<std::vector<db::Value>> rows);
    int sourceRowCount() const { return int(rows_.size()); }

    // ---- paper: 1 portrait / 2 landscape; 1 letter / 5 legal
    void setPaperOrientation(int orientation) { def_.orientation = orientation; }
    void setPaperSize(int size) { def_.paperSize = size; }

    // The date PrintDate gives; today unless set.
    void setPrintDate(QDate date) { printDate_ = date; }

    // Lays the report out: selection, sort fields, groups, sections.
    PageModel layout() const;

private:
    int sectionIndex(const QString& name) const;

    ReportDefinition def_;
    std::vector<Formula> formulaTexts_;
    Formula selection_;
    std::vector<std::vector<db::Value>> rows_;
    QDate printDate_;
};

} // namespace report

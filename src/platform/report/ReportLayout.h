#pragma once
// The layouter behind Report::layout(): a report definition, its formulas and
// its data table's rows turned into pages.

#include "platform/report/Formula.h"
#include "platform/report/PageModel.h"
#include "platform/report/ReportDefinition.h"

#include <QDate>
#include <vector>

namespace report {

// The pages of `rows` (each in the data table's field order) as `def` lays them
// out, with the record selection formula `selection` applied first; an empty
// selection lets every row through. Formulas read `printDate` as PrintDate.
PageModel layOut(const ReportDefinition& def, const std::vector<Formula>& formulas, QDate printDate,
                 const Formula& selection, const std::vector<std::vector<db::Value>>& rows);

} // namespace report

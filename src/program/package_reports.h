#pragma once
// The package's own analyses as reports: the descriptives and correlation
// matrix, the multiple regression, the independent and the dependent
// t-test, each on a data set read as the data menu's load reads it.
#include "dataset/data_set.h"
#include "program/report_pieces.h"
#include "program/report_request.h"

namespace kov {

Report correlationReport(const ReportRequest& request, const DataSet& data);
Report regressionReport(const ReportRequest& request, const DataSet& data);
Report independentTReport(const ReportRequest& request, const DataSet& data);
Report dependentTReport(const ReportRequest& request, DataSet data);

}  // namespace kov

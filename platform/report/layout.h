#pragma once
// Lays a report model out on pages: bands in order, groups broken on their
// keys, page headers and footers on every page, totals per group, page and report.
#include "document.h"
#include "value.h"

#include <QHash>
#include <QString>
#include <memory>

namespace report {

class DataSource;

struct LayoutInputs {
  QHash<QString, DataSource *> sources; // by name, not owned
  QHash<QString, Value> variables;
  QString baseFolder; // relative image files are read from here
};

// Throws EReportError for a missing data source, an unknown field or a bad bar code.
Document layoutReport(std::shared_ptr<const ReportModel> model, const LayoutInputs &inputs);

} // namespace report

#include "report.h"

#include "layout.h"
#include "reporterror.h"
#include "templatereader.h"

#include "platform/rtl/files.h"

#include <QFileInfo>

namespace report {

Report::Report(ReportModel model, QString baseFolder)
    : model_(std::make_shared<const ReportModel>(std::move(model))), baseFolder_(std::move(baseFolder)) {}

QString Report::templatePath(const QString &name) {
  // The name may carry a setting ("RelResumoCaixa" + model); it must not leave the folder.
  return programFolder() + QStringLiteral("Relatorio/") + safeFileName(name) + QLatin1String(TemplateExtension);
}

Report Report::load(const QString &name) { return fromFile(templatePath(name)); }

Report Report::fromFile(const QString &path) {
  ReportModel model = loadTemplateFile(path);
  if (model.name.isEmpty())
    model.name = QFileInfo(path).completeBaseName();
  return Report(std::move(model), QFileInfo(path).absolutePath());
}

void Report::setDataSource(const QString &name, DataSource *source) { sources_.insert(name, source); }

void Report::setVariable(const QString &name, const Value &value) { variables_.insert(name, value); }

Document Report::prepare() const {
  LayoutInputs in;
  in.sources = sources_;
  in.variables = variables_;
  in.baseFolder = baseFolder_;
  return layoutReport(model_, in);
}

} // namespace report

#pragma once
// A report ready to run: its template, the data sources and the variables
// (the PARAMETRO values) the screen hands over.
//
//   auto rel = report::Report::load(QStringLiteral("RelOrcamento"));
//   rel.setDataSource(QStringLiteral("itens"), &itens);
//   rel.setVariable(QStringLiteral("NUMERO"), numero);
//   rel.prepare().savePdf(arquivo);
#include "document.h"
#include "value.h"

#include <QHash>
#include <QString>
#include <memory>

namespace report {

class DataSource;

// The extension of report template files.
inline constexpr char TemplateExtension[] = ".trep";

class Report {
public:
  explicit Report(ReportModel model, QString baseFolder = {});
  // The template `name` of the program's Relatorio folder (programFolder() +
  // "Relatorio/" + name + ".trep"). Throws EReportError
  // "Arquivo Relatório não encontrado!" when it is missing.
  static Report load(const QString &name);
  static QString templatePath(const QString &name);
  static Report fromFile(const QString &path);

  // The source is read when the report is prepared; it is not owned.
  void setDataSource(const QString &name, DataSource *source);
  void setVariable(const QString &name, const Value &value);
  const ReportModel &model() const { return *model_; }

  // Lays the report out; throws EReportError for a missing data source,
  // an unknown field or a bar code that cannot be encoded.
  Document prepare() const;
  void exportPdf(const QString &path) const { prepare().savePdf(path); }

private:
  std::shared_ptr<const ReportModel> model_;
  QString baseFolder_;
  QHash<QString, DataSource *> sources_;
  QHash<QString, Value> variables_;
};

} // namespace report

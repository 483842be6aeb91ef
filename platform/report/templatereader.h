#pragma once
// Reads the report template format: plain text, one statement per
// line, `key=value` attributes and bare flags, '#' starts a comment.
//
//   report name="RelProdutos"
//   page size=A4 orientation=portrait margins=10,10,10,10
//   band detail source=produtos height=5
//     text x=0 y=0 w=30 h=5 align=right "[VALOR:#,##0.00]"
#include "model.h"

#include <QByteArray>
#include <QString>

namespace report {

// Throws EReportError naming the line of the first mistake.
ReportModel parseTemplate(const QByteArray &utf8Text);
// Throws EReportError "Arquivo Relatório não encontrado!" when the file is missing.
ReportModel loadTemplateFile(const QString &path);

} // namespace report

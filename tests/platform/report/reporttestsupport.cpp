#include "reporttestsupport.h"

#include "platform/report/pdfpages.h"

#include <QProcess>
#include <QRegularExpression>

QString runTool(const QString &program, const QStringList &args, int *exitCode) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(10000)) {
    ADD_FAILURE() << program.toStdString() << " is not installed";
    return {};
  }
  p.waitForFinished(120000);
  if (exitCode)
    *exitCode = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString ReportTest::writePdf(const report::Document &doc, const QString &name) {
  const QString p = path(name);
  doc.savePdf(p);
  return p;
}

QStringList ReportTest::pdfPages(const QString &pdf) {
  QStringList pages = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                          .split(u'\f');
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
    pages.removeLast();
  return pages;
}

QStringList ReportTest::pdfLines(const QString &pdf, int page) {
  const QStringList pages = pdfPages(pdf);
  QStringList out;
  for (int i = 0; i < pages.size(); ++i) {
    if (page >= 0 && i != page)
      continue;
    for (QString line : pages.at(i).split(u'\n')) {
      line = line.simplified();
      if (!line.isEmpty())
        out << line;
    }
  }
  return out;
}

QStringList ReportTest::decodeSymbols(const QString &pdf, int dpi) {
  const QStringList pngs = report::pdfToPng(pdf, path(QStringLiteral("scan")), dpi);
  QStringList out;
  for (const QString &png : pngs) {
    const QString text = runTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png});
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts))
      out << line;
  }
  return out;
}

QSizeF ReportTest::pdfPageSizeMm(const QString &pdf) {
  const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
  const QRegularExpression re(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
  const auto m = re.match(info);
  if (!m.hasMatch()) {
    ADD_FAILURE() << "no page size in pdfinfo output: " << info.toStdString();
    return {};
  }
  return QSizeF(m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72);
}

#include "pdfpages.h"

#include "reporterror.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>

namespace report {

QStringList pdfToPng(const QString &pdfPath, const QString &outPrefix, int dpi) {
  if (!QFileInfo::exists(pdfPath))
    throw EReportError(QStringLiteral("PDF não encontrado: %1").arg(pdfPath));
  QProcess p;
  // Arguments go as a list, never through a shell.
  p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), pdfPath, outPrefix});
  if (!p.waitForStarted(10000))
    throw EReportError(QStringLiteral("pdftoppm não encontrado (instale poppler-utils)"));
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    throw EReportError(QStringLiteral("pdftoppm falhou: %1").arg(QString::fromLocal8Bit(p.readAllStandardError())));
  const QFileInfo prefix(outPrefix);
  QDir dir(prefix.absolutePath());
  const QString base = prefix.fileName() + QLatin1Char('-');
  QStringList pages;
  for (const QString &f : dir.entryList({base + QStringLiteral("*.png")}, QDir::Files)) {
    const QString number = f.mid(base.size()).chopped(4);
    bool ok = false;
    number.toInt(&ok);
    if (ok)
      pages << dir.filePath(f);
  }
  // pdftoppm pads page numbers to the width of the last one; sort by number all the same.
  QCollator numeric;
  numeric.setNumericMode(true);
  std::sort(pages.begin(), pages.end(), [&](const QString &a, const QString &b) { return numeric.compare(a, b) < 0; });
  return pages;
}

} // namespace report

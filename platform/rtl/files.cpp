#include "files.h"

#include "exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
QString &overrideFolder() {
  static QString folder;
  return folder;
}
} // namespace

QString programFolder() {
  if (!overrideFolder().isEmpty())
    return overrideFolder();
  QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
  return includeTrailingPathDelimiter(dir);
}

void setProgramFolder(const QString &folder) {
  overrideFolder() = folder.isEmpty() ? QString() : includeTrailingPathDelimiter(QDir(folder).absolutePath());
}

QString includeTrailingPathDelimiter(const QString &path) {
  if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
    return path;
  return path + QLatin1Char('/');
}

void ensureFolder(const QString &path) {
  if (!QDir().mkpath(path))
    throw EInOutError(QStringLiteral("Não foi possível criar a pasta %1").arg(path));
}

QByteArray readFileBytes(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw EInOutError(QStringLiteral("Não foi possível ler o arquivo %1").arg(path));
  return f.readAll();
}

void writeFileAtomic(const QString &path, const QByteArray &bytes) {
  const QString folder = QFileInfo(path).absolutePath();
  ensureFolder(folder);
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo %1").arg(path));
}

QString safeFileName(const QString &name) {
  QString out;
  for (QChar c : name) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('*') ||
        c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
        c == QLatin1Char('|') || c.unicode() < 32)
      out += QLatin1Char('_');
    else
      out += c;
  }
  while (out.startsWith(QLatin1Char('.'))) out.remove(0, 1);
  return out;
}

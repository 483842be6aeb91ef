#include "files.h"

#include "exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

void writePrivateFile(const QString &path, const QByteArray &bytes) {
  ensureFolder(QFileInfo(path).absolutePath());
  const auto fail = [&] { return EInOutError(QStringLiteral("Não foi possível gravar o arquivo %1").arg(path)); };
  // Made anew with 0600 (whatever the umask): old rights or a planted link never carry over.
  if (QFileInfo(path).isSymLink() || QFileInfo::exists(path))
    if (!QFile::remove(path)) throw fail();
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw fail();
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  const bool ok = done == bytes.size() && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !ok) {
    QFile::remove(path);
    throw fail();
  }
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

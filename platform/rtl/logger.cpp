#include "logger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString LineLogger::formatLine(const QDateTime &when, const QString &message) {
  QString text = message;
  text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz")) + QStringLiteral(" - ") + text;
}

void LineLogger::log(const QString &message) {
  const QByteArray line = (formatLine(QDateTime::currentDateTime(), message) + QLatin1Char('\n')).toUtf8();
  std::lock_guard lock(mutex_);
  QDir().mkpath(QFileInfo(fileName_).absolutePath());
  QFile f(fileName_);
  if (f.open(QIODevice::Append | QIODevice::WriteOnly))
    f.write(line);
}

#include "tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void TempDirTest::SetUp() {
  tmp_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/tarvendo-test-XXXXXX");
  ASSERT_TRUE(tmp_->isValid());
  if (qEnvironmentVariableIsSet("TARVENDO_KEEP_TEMP"))
    tmp_->setAutoRemove(false);
}

void TempDirTest::TearDown() { tmp_.reset(); }

QString TempDirTest::dir() const { return tmp_->path(); }

QString TempDirTest::path(const QString &name) const { return tmp_->filePath(name); }

QString TempDirTest::writeFile(const QString &name, const QByteArray &bytes) const {
  const QString p = path(name);
  QDir().mkpath(QFileInfo(p).absolutePath());
  QFile f(p);
  if (!f.open(QIODevice::WriteOnly))
    ADD_FAILURE() << "cannot write " << p.toStdString();
  f.write(bytes);
  return p;
}

QByteArray TempDirTest::readFile(const QString &name) const {
  QFile f(QFileInfo(name).isAbsolute() ? name : path(name));
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return f.readAll();
}

QString testSourcePath(const QString &sub) {
  QString root = qEnvironmentVariable("TARVENDO_SOURCE_DIR");
  if (root.isEmpty())
    root = QStringLiteral(TARVENDO_SOURCE_DIR_FALLBACK);
  return root + "/tests/" + sub;
}

QString testBuildDir() {
  const QString dir = qEnvironmentVariable("TARVENDO_BUILD_DIR");
  return dir.isEmpty() ? QStringLiteral(TARVENDO_BUILD_DIR_FALLBACK) : dir;
}

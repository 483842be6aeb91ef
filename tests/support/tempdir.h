#pragma once
// A fresh temporary folder per test, removed afterwards unless TARVENDO_KEEP_TEMP is set.
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class TempDirTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Absolute path of a file inside the folder.
  QString path(const QString &name) const;
  QString dir() const;
  // Writes bytes to a file inside the folder and returns its path.
  QString writeFile(const QString &name, const QByteArray &bytes) const;
  QByteArray readFile(const QString &name) const;

private:
  std::unique_ptr<QTemporaryDir> tmp_;
};

// Folder of test data shipped with the sources (tests/<sub>).
QString testSourcePath(const QString &sub);
// The build folder (for caches shared by the test programs of one build).
QString testBuildDir();

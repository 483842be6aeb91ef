// The one main of every test program: Qt runs offscreen, so tests never need a display.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#if defined(TARVENDO_TEST_UI_APPLICATION)
#include "platform/ui/errors.h"
using TestApplication = ui::Application;
#elif defined(TARVENDO_TEST_GUI)
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

// TARVENDO_TEST_SCREEN=WIDTHxHEIGHT gives the offscreen screen that size (for
// pictures at the smallest screen designed for, 1366x768).
static QByteArray offscreenPlatform() {
  const QByteArray size = qgetenv("TARVENDO_TEST_SCREEN");
  const QList<QByteArray> wh = size.split('x');
  if (wh.size() != 2 || wh[0].toInt() <= 0 || wh[1].toInt() <= 0) return "offscreen";
  const QString path = QDir::temp().filePath(QStringLiteral("tarvendo-screen-%1.json").arg(QString::fromLatin1(size)));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return "offscreen";
  f.write(QByteArray(R"({"screens":[{"name":"tela","x":0,"y":0,"width":)") + QByteArray::number(wh[0].toInt()) +
          R"(,"height":)" + QByteArray::number(wh[1].toInt()) + R"(,"logicalDpi":96,"dpr":1}]})");
  return "offscreen:configfile=" + path.toLocal8Bit();
}

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", offscreenPlatform());
  TestApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

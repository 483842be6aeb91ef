// The one main of every test program: Qt runs offscreen, so tests never need a display.
#include <gtest/gtest.h>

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

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TestApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

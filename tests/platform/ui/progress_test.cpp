#include "platform/rtl/exception.h"
#include "platform/ui/progress.h"
#include "platform/ui/testing/driver.h"

#include <QApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using ui::testing::waitUntil;

TEST(Background, ResultsAndFailuresReachTheUserInterfaceThread) {
  QObject context;
  QThread *workThread = nullptr;
  QThread *doneThread = nullptr;
  int result = 0;
  ui::runInBackground<int>(
      &context,
      [&] {
        workThread = QThread::currentThread();
        return 42;
      },
      [&](int v) {
        doneThread = QThread::currentThread();
        result = v;
      },
      [](const QString &) { ADD_FAILURE() << "failed"; });
  ASSERT_TRUE(waitUntil([&] { return result != 0; }));
  EXPECT_EQ(result, 42);
  EXPECT_NE(workThread, qApp->thread());
  EXPECT_EQ(doneThread, qApp->thread());

  QString message;
  ui::runInBackground(
      &context, [] { throw Exception("Falha na consulta"); }, [] { ADD_FAILURE() << "done"; },
      [&](const QString &m) { message = m; });
  ASSERT_TRUE(waitUntil([&] { return !message.isEmpty(); }));
  EXPECT_EQ(message, "Falha na consulta");
}

TEST(Background, NothingRunsOnceTheContextIsGone) {
  std::atomic<bool> release{false};
  bool called = false;
  {
    QObject context;
    ui::runInBackground(
        &context,
        [&] {
          while (!release)
            QThread::msleep(1);
        },
        [&] { called = true; }, [&](const QString &) { called = true; });
  }
  release = true;
  QThreadPool::globalInstance()->waitForDone();
  waitUntil([] { return false; }, 100);
  EXPECT_FALSE(called);
}

TEST(ProgressWindow, ShowsProgressKeepsPaintingAndRethrows) {
  QWidget parent;
  parent.show();
  int painted = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++painted; });
  tick.start(1);
  QStringList seen;
  const int total = ui::runWithProgress<int>(&parent, "Importando", [&](ui::Progress &p) {
    p.setMaximum(3);
    int sum = 0;
    for (int i = 1; i <= 3; ++i) {
      p.setMessage(QString("Item %1").arg(i));
      p.setValue(i);
      sum += i;
      QThread::msleep(20);
    }
    return sum;
  });
  EXPECT_EQ(total, 6);
  EXPECT_GT(painted, 0); // the event loop ran while the work did

  try {
    ui::runWithProgress(&parent, "Importando", [](ui::Progress &) { throw Exception("Arquivo inválido"); });
    ADD_FAILURE() << "no exception";
  } catch (const Exception &e) {
    EXPECT_EQ(e.message(), "Arquivo inválido");
  }
}

TEST(ProgressWindow, CancelIsSeenByTheWork) {
  QWidget parent;
  parent.show();
  bool stopped = false;
  QTimer::singleShot(30, [&] {
    auto *w = parent.findChild<ui::ProgressWindow *>("frmProgresso");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(ui::testing::clickButton(w, "Cancelar"));
  });
  ui::runWithProgress(
      &parent, "Importando",
      [&](ui::Progress &p) {
        for (int i = 0; i < 500 && !p.cancelled(); ++i)
          QThread::msleep(10);
        stopped = p.cancelled();
      },
      true);
  EXPECT_TRUE(stopped);
}

#include "platform/rtl/datetime.h"

#include <gtest/gtest.h>

TEST(DelphiDateTime, KnownValuesBothWays) {
  struct Case { QDateTime dt; double value; };
  const Case cases[] = {
      {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
      {QDateTime(QDate(1900, 1, 1), QTime(12, 0)), 2.5},
      {QDateTime(QDate(2026, 12, 17), QTime(18, 0)), 46373.75},
      {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
      {QDateTime(QDate(2000, 2, 29), QTime(0, 0, 1)), 36585 + 1.0 / 86400},
  };
  for (const auto &c : cases) {
    EXPECT_NEAR(toDelphiDateTime(c.dt), c.value, 1e-9) << c.dt.toString().toStdString();
    EXPECT_EQ(fromDelphiDateTime(c.value), c.dt) << c.value;
  }
  EXPECT_EQ(toDelphiDate(QDate(2026, 12, 17)), 46373.0);
  EXPECT_EQ(fromDelphiDate(46373.9), QDate(2026, 12, 17));
}

TEST(DelphiDateTime, RoundsToMillisecondAndRejectsOutOfRange) {
  // 23:59:59.9996 rounds into the next day rather than giving an invalid time.
  EXPECT_EQ(fromDelphiDateTime(1.0 - 0.0004 / 86400), QDateTime(QDate(1899, 12, 31), QTime(0, 0)));
  EXPECT_FALSE(fromDelphiDateTime(std::nan("")).isValid());
  EXPECT_FALSE(fromDelphiDateTime(1e9).isValid());
  EXPECT_FALSE(fromDelphiDate(-1e9).isValid());
}

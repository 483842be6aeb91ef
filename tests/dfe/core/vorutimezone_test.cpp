#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorutimezone.h"

#include "qstringprint.h"

#include <gtest/gtest.h>

using namespace dfe;

namespace {

QDateTime utc(int y, int m, int d, int h, int mi = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi), Qt::UTC); }

TEST(FusoHorario, OffsetsByStateAndDate) {
  struct Row {
    const char *uf;
    QDateTime quando;
    const char *offset;
  } rows[] = {{"SP", utc(2024, 1, 10, 12), "-03:00"},
              {"AM", utc(2024, 1, 10, 12), "-04:00"},
              {"RR", utc(2024, 1, 10, 12), "-04:00"},
              {"RO", utc(2024, 1, 10, 12), "-04:00"},
              {"MT", utc(2024, 1, 10, 12), "-04:00"},
              {"MS", utc(2024, 1, 10, 12), "-04:00"},
              {"AC", utc(2024, 1, 10, 12), "-05:00"},
              {"BA", utc(2024, 1, 10, 12), "-03:00"},
              {"90", utc(2024, 1, 10, 12), "-03:00"},
              {"", utc(2024, 1, 10, 12), "-03:00"},
              // Summer time: the states of the South, Southeast and Centre-West moved by one hour.
              {"SP", utc(2018, 1, 10, 12), "-02:00"},
              {"MS", utc(2018, 1, 10, 12), "-03:00"},
              {"DF", utc(2018, 1, 10, 12), "-02:00"},
              {"91", utc(2018, 1, 10, 12), "-02:00"},
              {"AM", utc(2018, 1, 10, 12), "-04:00"},
              {"BA", utc(2018, 1, 10, 12), "-03:00"},
              {"PR", utc(2018, 7, 10, 12), "-03:00"},
              // 2018 began on the first Sunday of November, at 00:00 Brasília time.
              {"SP", utc(2018, 11, 4, 2, 59), "-03:00"},
              {"SP", utc(2018, 11, 4, 3, 0), "-02:00"},
              // and the last period ended on 17 February 2019 at 00:00 summer time.
              {"SP", utc(2019, 2, 17, 1, 59), "-02:00"},
              {"SP", utc(2019, 2, 17, 2, 0), "-03:00"},
              {"SP", utc(2019, 11, 20, 12), "-03:00"},
              // Before 2018 it began on the third Sunday of October.
              {"RS", utc(2015, 10, 18, 2, 59), "-03:00"},
              {"RS", utc(2015, 10, 18, 3, 0), "-02:00"},
              // An end on Carnival Sunday moved one week on (2012: 19 -> 26 February).
              {"RJ", utc(2012, 2, 20, 12), "-02:00"},
              {"RJ", utc(2012, 2, 26, 2, 0), "-03:00"},
              {"RJ", utc(2014, 2, 16, 2, 0), "-03:00"}};
  for (const Row &r : rows)
    EXPECT_EQ(GetUTCUF(QLatin1String(r.uf), r.quando), QLatin1String(r.offset))
        << r.uf << " " << r.quando.toString(Qt::ISODate).toStdString();
}

TEST(FusoHorario, ConfiguredNow) {
  const QDateTime agora = utc(2024, 5, 1, 15, 30);
  TTimeZoneConf conf;
  EXPECT_EQ(DataHoraFusoConfigurado(conf, QStringLiteral("AC"), agora), agora);

  conf.setModoDeteccao(tzPCN);
  const QDateTime ac = DataHoraFusoConfigurado(conf, QStringLiteral("AC"), agora);
  EXPECT_EQ(ac.time(), QTime(10, 30));
  EXPECT_EQ(ac.offsetFromUtc(), -5 * 3600);
  EXPECT_EQ(TimeZoneConfGlobal().ModoDeteccao(), tzPCN);

  conf.setModoDeteccao(tzManual);
  conf.setTimeZoneStr(QStringLiteral("+01:30"));
  const QDateTime manual = DataHoraFusoConfigurado(conf, QStringLiteral("SP"), agora);
  EXPECT_EQ(manual.time(), QTime(17, 0));
  EXPECT_EQ(manual.toUTC(), agora);

  EXPECT_THROW(conf.setTimeZoneStr(QStringLiteral("3 horas")), EVORuDFeException);
  EXPECT_EQ(conf.TimeZoneStr(), QStringLiteral("+01:30"));
}

} // namespace

#include "datetime.h"

#include <cmath>

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
// -693593 is 0001-01-01; 2958465 is 9999-12-31.
constexpr double kMin = -693594.0, kMax = 2958466.0;
} // namespace

double toDelphiDate(const QDate &d) { return double(kEpoch.daysTo(d)); }

double toDelphiDateTime(const QDateTime &dt) {
  const double days = toDelphiDate(dt.date());
  const double frac = dt.time().msecsSinceStartOfDay() / kMsPerDay;
  // Before the epoch the fraction still counts forward from midnight: -1.25 is 29 Dec 1899 06:00.
  return days >= 0 ? days + frac : days - frac;
}

QDateTime fromDelphiDateTime(double value) {
  if (!std::isfinite(value) || value <= kMin || value >= kMax)
    return {};
  const double days = std::trunc(value);
  double frac = std::fabs(value - days);
  qint64 ms = qint64(std::llround(frac * kMsPerDay));
  qint64 dayCount = qint64(days);
  if (ms >= qint64(kMsPerDay)) { ms -= qint64(kMsPerDay); dayCount += (value >= 0 ? 1 : -1); }
  return QDateTime(kEpoch.addDays(dayCount), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QDate fromDelphiDate(double value) {
  const QDateTime dt = fromDelphiDateTime(value);
  return dt.isValid() ? dt.date() : QDate();
}

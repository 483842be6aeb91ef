#pragma once
// The day-number date-time the system stores in settings and files:
// days since 30 Dec 1899, the fraction being the time of day.
#include <QDateTime>

double toDelphiDateTime(const QDateTime &dt);
double toDelphiDate(const QDate &d);
// Invalid QDateTime for NaN or values outside 0001-01-01..9999-12-31.
QDateTime fromDelphiDateTime(double value);
QDate fromDelphiDate(double value);

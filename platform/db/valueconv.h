#pragma once
// Internal: conversions between the typed values of parameters and fields.
#include "value.h"

namespace db {

// value * 10^scale into out; false when it does not fit in 64 bits.
bool scaleInto(qint64 value, int scale, qint64 &out);
qint64 valueToInt64(const ParamValue &v);
// The value times 10^scale, rounded half away from zero, exact for text and Currency.
qint64 valueToScaled(const ParamValue &v, int scale);
double valueToDouble(const ParamValue &v);
Currency valueToCurrency(const ParamValue &v);
bool valueToBool(const ParamValue &v);
QDate valueToDate(const ParamValue &v);
QTime valueToTime(const ParamValue &v);
QDateTime valueToDateTime(const ParamValue &v);
QByteArray valueToBytes(const ParamValue &v);

QString formatDouble(double d);
// value / 10^scale as text, comma decimals, no trailing zeros.
QString formatScaled(qint64 value, int scale);
QString formatDateTime(const QDateTime &dt);
// Applies a display format of the program ("#,##0.00", "dd/mm/yyyy hh:nn").
QString applyDisplayFormat(const ParamValue &v, const QString &format);

} // namespace db

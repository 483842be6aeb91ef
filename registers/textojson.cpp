#include "textojson.h"

#include <QJsonValue>
#include <QLocale>
#include <QVariant>
#include <cmath>

namespace {

// Doubles hold every integer exactly only up to 2^53.
constexpr double kInteiroExato = 9007199254740992.0;

bool inteiroDe(const QJsonValue &v, qint64 &out) {
  const QVariant n = v.toVariant();
  if (n.typeId() == QMetaType::LongLong) {
    out = n.toLongLong();
    return true;
  }
  const double d = v.toDouble();
  if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > kInteiroExato) return false;
  out = qint64(d);
  return true;
}

} // namespace

QString TextoJson(const QJsonObject &o, const char *nome) {
  const QJsonValue v = o.value(QLatin1String(nome));
  if (v.isString()) return v.toString().trimmed();
  if (!v.isDouble()) return {};
  qint64 inteiro = 0;
  if (inteiroDe(v, inteiro)) return QString::number(inteiro);
  const double d = v.toDouble();
  if (!std::isfinite(d) || std::fabs(d) > kInteiroExato) return {};
  return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

QString CepJson(const QJsonObject &o, const char *nome) {
  const QJsonValue v = o.value(QLatin1String(nome));
  if (v.isString()) return v.toString().trimmed();
  qint64 inteiro = 0;
  if (!v.isDouble() || !inteiroDe(v, inteiro) || inteiro < 0 || inteiro > 99999999) return {};
  return QString::number(inteiro).rightJustified(8, QLatin1Char('0'));
}

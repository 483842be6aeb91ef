#include "dfe/core/vorutimezone.h"

#include "dfe/core/vorudfeexception.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace dfe {

namespace {

QDate easter(int year) {
  // Anonymous Gregorian computus.
  const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
  return QDate(year, month, day);
}

QDate nthSunday(int year, int month, int n) {
  QDate d(year, month, 1);
  while (d.dayOfWeek() != Qt::Sunday)
    d = d.addDays(1);
  return d.addDays(7 * (n - 1));
}

// Summer time began at 00:00 standard time and ended at 00:00 summer time.
QDateTime inicioVerao(int year) {
  const QDate d = year >= 2018 ? nthSunday(year, 11, 1) : nthSunday(year, 10, 3);
  return QDateTime(d, QTime(3, 0), Qt::UTC);
}

QDateTime fimVerao(int year) {
  QDate d = nthSunday(year, 2, 3);
  if (d == easter(year).addDays(-49)) d = d.addDays(7); // Carnival Sunday
  return QDateTime(d, QTime(2, 0), Qt::UTC);
}

bool estadoComVerao(const QString &uf) {
  static const QStringList estados = {QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MG"),
                                      QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PR"),
                                      QStringLiteral("RJ"), QStringLiteral("RS"), QStringLiteral("SC"),
                                      QStringLiteral("SP"), QStringLiteral("DF")};
  return estados.contains(uf);
}

QString formatarOffset(int minutos) {
  const QChar sinal = minutos < 0 ? QLatin1Char('-') : QLatin1Char('+');
  const int m = std::abs(minutos);
  return sinal + QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

const QRegularExpression &offsetPattern() {
  static const QRegularExpression re(QStringLiteral("^([+-])(\\d{2}):(\\d{2})$"));
  return re;
}

} // namespace

void TTimeZoneConf::setTimeZoneStr(const QString &AStr) {
  if (!offsetPattern().match(AStr).hasMatch())
    throw EVORuDFeException(QStringLiteral("Fuso horário inválido: ") + AStr);
  str_ = AStr;
}

TTimeZoneConf &TimeZoneConfGlobal() {
  static TTimeZoneConf conf;
  return conf;
}

bool HorarioDeVerao(const QDateTime &AMomentoUTC) {
  const QDateTime t = AMomentoUTC.toUTC();
  const int ano = t.date().year();
  // The last period began in November 2018 and ended in February 2019.
  if (ano >= 2009 && ano <= 2019 && t < fimVerao(ano)) return true;
  return ano >= 2008 && ano <= 2018 && t >= inicioVerao(ano);
}

QString GetUTCUF(const QString &AUF, const QDateTime &AMomentoUTC) {
  QString uf = AUF.toUpper();
  if (uf.isEmpty() || uf == QLatin1String("90") || uf == QLatin1String("91")) uf = QStringLiteral("DF");
  int minutos = -3 * 60;
  if (uf == QLatin1String("AM") || uf == QLatin1String("RR") || uf == QLatin1String("RO") ||
      uf == QLatin1String("MT") || uf == QLatin1String("MS"))
    minutos = -4 * 60;
  else if (uf == QLatin1String("AC"))
    minutos = -5 * 60;
  if (estadoComVerao(uf) && HorarioDeVerao(AMomentoUTC)) minutos += 60;
  return formatarOffset(minutos);
}

int OffsetMinutos(const QString &AOffset) {
  const QRegularExpressionMatch m = offsetPattern().match(AOffset);
  if (!m.hasMatch()) return 0;
  const int v = m.captured(2).toInt() * 60 + m.captured(3).toInt();
  return m.captured(1) == QLatin1String("-") ? -v : v;
}

QDateTime DataHoraFusoConfigurado(const TTimeZoneConf &AConf, const QString &AUF, const QDateTime &AAgora) {
  if (AConf.ModoDeteccao() == tzSistema) return AAgora.toLocalTime();
  TimeZoneConfGlobal().Assign(AConf);
  const QDateTime utc = AAgora.toUTC();
  const QString offset = AConf.ModoDeteccao() == tzPCN ? GetUTCUF(AUF, utc) : AConf.TimeZoneStr();
  return utc.toTimeZone(QTimeZone(OffsetMinutos(offset) * 60));
}

} // namespace dfe

#include "dfe/nfe/vorunfeeventostexto.h"

#include "dfe/core/voruutil.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/textcodec.h"

#include <QRegularExpression>

namespace nfe::eventostexto {

bool EhTextoIni(const QString &ATexto) {
  return ATexto.contains(QLatin1Char('[')) && ATexto.contains(QLatin1Char(']')) && ATexto.contains(QLatin1Char('='));
}

bool EhTextoJSON(const QString &ATexto) {
  const QString t = ATexto.trimmed();
  return (t.startsWith(QLatin1Char('{')) && t.endsWith(QLatin1Char('}'))) ||
         (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')));
}

bool PodeSerArquivo(const QString &ATexto) {
  return !ATexto.isEmpty() && ATexto.size() <= 254 &&
         !(ATexto.contains(QLatin1Char('<')) && ATexto.contains(QLatin1Char('>'))) && !EhTextoIni(ATexto) &&
         !EhTextoJSON(ATexto);
}

QString DecodificarHex(const QString &ATexto) {
  static const QRegularExpression re(QStringLiteral("\\\\x([0-9A-Fa-f]{2})"));
  QString r;
  qsizetype ultimo = 0;
  for (QRegularExpressionMatchIterator it = re.globalMatch(ATexto); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    r += ATexto.mid(ultimo, m.capturedStart() - ultimo);
    r += fromWindows1252(QByteArray(1, char(m.captured(1).toUInt(nullptr, 16))));
    ultimo = m.capturedEnd();
  }
  return r + ATexto.mid(ultimo);
}

QString NormalizarDecimal(const QString &ATexto) {
  QString t = ATexto.trimmed();
  qsizetype ultimo = -1;
  for (qsizetype i = 0; i < t.size(); ++i)
    if (t.at(i) == QLatin1Char('.') || t.at(i) == QLatin1Char(',')) ultimo = i;
  QString r;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t.at(i);
    if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
      if (i == ultimo) r += QLatin1Char('.');
      continue;
    }
    r += c;
  }
  bool ok = false;
  r.toDouble(&ok);
  return ok ? r : QString();
}

double LerDecimal(const QString &ATexto) { return NormalizarDecimal(ATexto).toDouble(); }

QDateTime LerDataHora(const QString &ATexto) {
  const QString t = ATexto.trimmed();
  if (t.isEmpty() || t == QLatin1String("0")) return QDateTime();
  static const QRegularExpression re(
      QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})(?:[ T]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
  const QRegularExpressionMatch m = re.match(t);
  if (!m.hasMatch()) throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(t));
  int ano = m.captured(3).toInt();
  if (m.captured(3).size() == 2) ano += 2000;
  return dfe::DataHoraDasPartes(ano, m.captured(2).toInt(), m.captured(1).toInt(), m.captured(4).toInt(),
                                m.captured(5).toInt(), m.captured(6).toInt(), t);
}

} // namespace nfe::eventostexto

#include "dfe/core/voruxmlreader.h"

#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"
#include "platform/rtl/files.h"
#include "platform/rtl/textcodec.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>

namespace dfe {

namespace {

int part(const QString &t, int from, int len, bool zeroWhenBad = false) {
  bool ok = false;
  const QString p = t.mid(from - 1, len);
  const int v = p.toInt(&ok);
  if (!ok || p.size() != len || p.contains(QLatin1Char('+')) || p.contains(QLatin1Char('-'))) {
    if (zeroWhenBad) return 0;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(p));
  }
  return v;
}

QTime makeTime(int h, int n, int s, const QString &t) {
  const QTime time(h, n, s);
  if (!time.isValid()) throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(t));
  return time;
}

// "YYYY-MM-DD[(T| )hh:nn:ss[.fff][(+|-)hh:mm|Z]]": the clock time as written.
QDateTime lerDataIso(const QString &t) {
  // The compact forms the writers put in CF-e fields read back too.
  static const QRegularExpression compact(QStringLiteral(R"(^(\d{4})(\d{2})(\d{2})(?:(\d{2})(\d{2})(\d{2}))?$)"));
  if (const auto c = compact.match(t); c.hasMatch())
    return DataHoraDasPartes(c.captured(1).toInt(), c.captured(2).toInt(), c.captured(3).toInt(), c.captured(4).toInt(),
                             c.captured(5).toInt(), c.captured(6).toInt(), t);
  static const QRegularExpression re(QStringLiteral(
      R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ](\d{1,2}):(\d{1,2})(?::(\d{1,2}))?(?:\.\d+)?(?:Z|[+-]\d{2}:?\d{2})?)?$)"));
  const auto m = re.match(t);
  if (!m.hasMatch()) throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(t));
  return DataHoraDasPartes(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                           m.captured(5).toInt(), m.captured(6).toInt(), t);
}

// Day, month and year in the given order, separated by '/', '-' or '.'.
QDateTime lerDataOrdem(const QString &t, bool mesPrimeiro) {
  static const QRegularExpression re(
      QStringLiteral(R"(^(\d{1,2})[/.-](\d{1,2})[/.-](\d{2,4})(?:[T ](\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$)"));
  const auto m = re.match(t);
  if (!m.hasMatch()) throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(t));
  int y = m.captured(3).toInt();
  if (m.captured(3).size() <= 2) y += 2000;
  const int a = m.captured(1).toInt();
  const int b = m.captured(2).toInt();
  return DataHoraDasPartes(y, mesPrimeiro ? a : b, mesPrimeiro ? b : a, m.captured(4).toInt(), m.captured(5).toInt(),
                           m.captured(6).toInt(), t);
}

} // namespace

double LerDecimal(const QString &text, int decimais, bool intString) {
  QString t = text.trimmed();
  if (intString) {
    t = t.rightJustified(decimais, QLatin1Char('0'));
    t.insert(t.size() - decimais, QLatin1Char('.'));
  } else {
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const int last = t.lastIndexOf(QLatin1Char('.'));
    if (last >= 0) t = t.left(last).remove(QLatin1Char('.')) + t.mid(last);
  }
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0.0;
}

QVariant LerConteudoNode(const TVORuXmlNode *ANode, TVORuTipoCampo Tipo) {
  const QString t = ANode ? ANode->Content().trimmed() : QString();
  const bool intString = ANode && ANode->FloatIsIntString();
  const int decimais = DecimaisDoTipo(Tipo);
  if (decimais >= 0) return LerDecimal(t, decimais, intString);
  switch (Tipo) {
  case tcInt: {
    bool ok = false;
    const int v = OnlyNumber(t).toInt(&ok);
    return ok ? v : 0;
  }
  case tcInt64: {
    bool ok = false;
    const qlonglong v = OnlyNumber(t).toLongLong(&ok);
    return ok ? v : 0LL;
  }
  case tcDat:
  case tcDatHor:
  case tcDatCFe:
  case tcDatHorCFe:
    return t.isEmpty() ? DataZero() : lerDataIso(t);
  case tcDatVcto:
    return t.isEmpty() ? DataZero() : lerDataOrdem(t, false);
  case tcDatUSA:
    return t.isEmpty() ? DataZero() : lerDataOrdem(t, true);
  case tcDatBol:
    return t.isEmpty() ? DataZero() : DataHoraDasPartes(part(t, 5, 4), part(t, 3, 2), part(t, 1, 2), 0, 0, 0, t);
  case tcHor:
    return t.isEmpty() ? QTime(0, 0) : makeTime(part(t, 1, 2), part(t, 4, 2), part(t, 7, 2, true), t);
  case tcHorCFe:
    return t.isEmpty() ? QTime(0, 0) : makeTime(part(t, 1, 2), part(t, 3, 2), part(t, 5, 2, true), t);
  case tcBool:
  case tcBoolStr:
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  default:
    return t;
  }
}

QString LerCNPJCPF(const TVORuXmlNode *ANode) {
  if (!ANode) return QString();
  const QString cnpj = LerConteudoNode(ANode->Childrens().Find(QStringLiteral("CNPJ")), tcStr).toString();
  if (!cnpj.trimmed().isEmpty()) return cnpj;
  return LerConteudoNode(ANode->Childrens().Find(QStringLiteral("CPF")), tcStr).toString();
}

QString LerConteudoAtributo(const TVORuXmlAttribute *AAttribute) {
  return AAttribute ? AAttribute->Content().trimmed() : QString();
}

TVORuXmlReader::TVORuXmlReader() : document_(std::make_unique<TVORuXmlDocument>()) {}

TVORuXmlReader::~TVORuXmlReader() = default;

QVariant TVORuXmlReader::ObterConteudo(const TVORuXmlNode *ANode, TVORuTipoCampo Tipo) const {
  return LerConteudoNode(ANode, Tipo);
}

bool TVORuXmlReader::CarregarArquivo(const QString &CaminhoArquivo) {
  const QByteArray bytes = readFileBytes(CaminhoArquivo);
  // A byte-order mark chooses the encoding; otherwise UTF-8 when the bytes
  // are UTF-8, else the 8-bit code page of older files.
  auto bom = QStringConverter::encodingForData(bytes);
  QString text;
  if (bom && *bom != QStringConverter::Utf8)
    text = QStringDecoder(*bom).decode(bytes);
  else
    text = decodeTextFile(bytes);
  Arquivo = LinhasCRLF(text);
  return true;
}

bool TVORuXmlReader::CarregarArquivo(QIODevice &Stream) {
  Arquivo = decodeTextFile(Stream.readAll());
  return true;
}

} // namespace dfe

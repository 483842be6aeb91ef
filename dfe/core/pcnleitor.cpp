#include "dfe/core/pcnleitor.h"

#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmlreader.h"
#include "platform/rtl/files.h"
#include "platform/rtl/textcodec.h"

#include <QIODevice>
#include <QRegularExpression>

namespace pcn {

using namespace dfe;

namespace {

// Only ASCII letters change, so positions in the copy match the original.
QString asciiUpper(const QString &s) {
  QString r = s;
  for (QChar &c : r)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
  return r;
}

// 1-based slices as the layout gives them; a part that does not read raises.
int numero(const QString &t, int from, int len, bool zeroWhenBad = false) {
  const QString p = t.mid(from - 1, len);
  bool ok = false;
  const int v = p.toInt(&ok);
  if (!ok || p.contains(QLatin1Char('-')) || p.contains(QLatin1Char('+'))) {
    if (zeroWhenBad) return 0;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(p));
  }
  return v;
}

} // namespace

bool TLeitor::CarregarArquivo(const QString &CaminhoArquivo) {
  Arquivo = LinhasCRLF(decodeTextFile(readFileBytes(CaminhoArquivo)));
  return true;
}

bool TLeitor::CarregarArquivo(QIODevice &Stream) {
  Arquivo = decodeTextFile(Stream.readAll());
  return true;
}

QString TLeitor::rExtrai(int nivel, const QString &TagInicio, const QString &TagFim, int item) {
  niveis_[0] = Arquivo;
  Grupo.clear();
  if (nivel < 1 || nivel > 10) return QString();
  const QString inicio = TagInicio.trimmed();
  const QString fim = TagFim.trimmed().isEmpty() ? inicio : TagFim.trimmed();
  const QString fecha = QStringLiteral("</") + fim + QLatin1Char('>');
  const QString fechaPrefixo = QStringLiteral("</") + fim + QLatin1Char(':');
  QString t = niveis_[std::size_t(nivel - 1)];
  for (int i = 1; i < item; ++i) {
    const int p = t.indexOf(fecha);
    if (p < 0) return QString();
    t = t.mid(p + fecha.size());
  }
  int e = t.indexOf(fecha);
  int eLen = fecha.size();
  if (e < 0) {
    e = t.indexOf(fechaPrefixo);
    const int gt = e < 0 ? -1 : t.indexOf(QLatin1Char('>'), e);
    eLen = gt < 0 ? 0 : gt - e + 1;
  }
  if (e < 0 || eLen == 0) return QString();
  const QString antes = t.left(e + 1);
  int s = antes.indexOf(QLatin1Char('<') + inicio + QLatin1Char('>'));
  if (s < 0) s = antes.indexOf(QLatin1Char('<') + inicio + QLatin1Char(' '));
  if (s < 0) s = antes.indexOf(QLatin1Char('<') + inicio + QLatin1Char(':'));
  if (s < 0) return QString();
  const QString grupo = t.mid(s, e + eLen - s).trimmed();
  niveis_[std::size_t(nivel)] = grupo;
  Grupo = grupo;
  return grupo;
}

QVariant TLeitor::rCampo(TVORuTipoCampo Tipo, const QString &TAG, const QString &TAGparada) {
  const QString tag = asciiUpper(TAG.trimmed());
  const QString grupo = asciiUpper(Grupo);
  const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
  const QString fecha = QStringLiteral("</") + tag + QLatin1Char('>');
  const int p = grupo.indexOf(abre);
  int q;
  if (!TAGparada.trimmed().isEmpty()) {
    q = grupo.indexOf(QLatin1Char('<') + asciiUpper(TAGparada.trimmed()) + QLatin1Char('>'));
    if (q < 0) q = p;
  } else {
    q = grupo.indexOf(fecha);
  }
  QString t;
  if (q >= p) {
    int inicio = -1;
    if (p >= 0)
      inicio = p + abre.size();
    else if (q >= 0)
      inicio = grupo.lastIndexOf(QLatin1Char('>'), q) + 1;
    const int fim = inicio > 0 ? grupo.indexOf(fecha, inicio) : -1;
    if (inicio > 0 && fim >= inicio) t = Grupo.mid(inicio, fim - inicio).trimmed();
  }

  switch (Tipo) {
  case tcStr:
    return ParseText(t);
  case tcEsp:
    return t;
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
    return t.isEmpty() ? DataZero() : DataHoraDasPartes(numero(t, 1, 4), numero(t, 6, 2), numero(t, 9, 2), 0, 0, 0, t);
  case tcDatCFe:
    return t.isEmpty() ? DataZero() : DataHoraDasPartes(numero(t, 1, 4), numero(t, 5, 2), numero(t, 7, 2), 0, 0, 0, t);
  case tcDatVcto:
    return t.isEmpty() ? DataZero() : DataHoraDasPartes(numero(t, 7, 4), numero(t, 4, 2), numero(t, 1, 2), 0, 0, 0, t);
  case tcDatBol:
    return t.isEmpty() ? DataZero() : DataHoraDasPartes(numero(t, 5, 4), numero(t, 3, 2), numero(t, 1, 2), 0, 0, 0, t);
  case tcDatHor: {
    if (t.isEmpty()) return DataZero();
    if (t.contains(QLatin1Char('/'))) {
      const bool sep = t.mid(10, 1) == QLatin1String("T") || t.mid(10, 1) == QLatin1String(" ");
      const int h = sep ? 12 : 11;
      return DataHoraDasPartes(numero(t, 7, 4), numero(t, 4, 2), numero(t, 1, 2), numero(t, h, 2), numero(t, h + 3, 2),
                               numero(t, h + 6, 2, true), t);
    }
    return DataHoraDasPartes(numero(t, 1, 4), numero(t, 6, 2), numero(t, 9, 2), numero(t, 12, 2), numero(t, 15, 2),
                             numero(t, 18, 2, true), t);
  }
  case tcDatHorCFe:
    return t.isEmpty() ? DataZero()
                       : DataHoraDasPartes(numero(t, 1, 4), numero(t, 5, 2), numero(t, 7, 2), numero(t, 9, 2),
                                           numero(t, 11, 2), numero(t, 13, 2), t);
  case tcHor:
  case tcHorCFe: {
    if (t.isEmpty()) return QTime(0, 0);
    const bool cfe = Tipo == tcHorCFe;
    const QTime time(numero(t, 1, 2), numero(t, cfe ? 3 : 4, 2), numero(t, cfe ? 5 : 7, 2));
    if (!time.isValid()) throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(t));
    return time;
  }
  case tcDe1:
  case tcDe2:
  case tcDe3:
  case tcDe4:
  case tcDe5:
  case tcDe6:
  case tcDe7:
  case tcDe8:
  case tcDe10:
    return LerDecimal(t, DecimaisDoTipo(Tipo), FloatIsIntString);
  default:
    throw Exception(QStringLiteral("Tag <") + tag + QStringLiteral("> com conteúdo inválido. ") + t);
  }
}

QString TLeitor::rCampoCNPJCPF(const QString &TAGparada) {
  const QString cnpj = rCampo(tcStr, QStringLiteral("CNPJ"), TAGparada).toString();
  if (!cnpj.trimmed().isEmpty()) return cnpj;
  return rCampo(tcStr, QStringLiteral("CPF"), TAGparada).toString();
}

QString TLeitor::rAtributo(const QString &Atributo, const QString &Tag) {
  const QString atributo = Atributo.trimmed();
  if (atributo.isEmpty()) return QString();
  const QString tag = Tag.trimmed();
  const int a = tag.isEmpty() ? -1 : Grupo.indexOf(tag);
  const auto procura = [&](int from, int &len) -> int {
    if (atributo.endsWith(QLatin1Char('='))) {
      len = atributo.size();
      return Grupo.indexOf(atributo, from);
    }
    len = atributo.size() + 1;
    int b = Grupo.indexOf(atributo + QLatin1Char('='), from);
    if (b < 0) b = Grupo.indexOf(atributo + QLatin1Char(' '), from);
    return b;
  };
  int len = 0;
  int b = procura(0, len);
  if (a >= 0 && b < a) b = procura(a, len);
  if (b < 0) return QString();
  QString r = Grupo.mid(b + atributo.size()).trimmed();
  const int dq = r.indexOf(QLatin1Char('"'));
  const int sq = r.indexOf(QLatin1Char('\''));
  const QChar quote = (sq >= 0 && (dq < 0 || sq < dq)) ? QLatin1Char('\'') : QLatin1Char('"');
  const int first = r.indexOf(quote);
  if (first < 0) return QString();
  r = r.mid(first + 1).trimmed();
  const int next = r.indexOf(quote);
  QString value = next >= 1 ? r.left(next) : QString();
  if (!value.contains(QLatin1String("<![CDATA["))) {
    static const QRegularExpression hex(QStringLiteral("&#x([0-9A-Fa-f]+);"));
    QString out;
    int last = 0;
    auto it = hex.globalMatch(value);
    while (it.hasNext()) {
      const auto m = it.next();
      const char32_t code = m.captured(1).toUInt(nullptr, 16);
      out += value.mid(last, m.capturedStart() - last) + QString::fromUcs4(&code, 1);
      last = m.capturedEnd();
    }
    value = out + value.mid(last);
    value.replace(QLatin1String("&lt;"), QLatin1String("<"));
    value.replace(QLatin1String("&gt;"), QLatin1String(">"));
    value.replace(QLatin1String("&quot;"), QLatin1String("\""));
    value.replace(QLatin1String("&#39;"), QLatin1String("'"));
    value.replace(QLatin1String("&amp;"), QLatin1String("&"));
  }
  return value;
}

int TLeitor::PosLast(const QString &SubStr, const QString &S) {
  return SubStr.isEmpty() ? 0 : int(S.lastIndexOf(SubStr)) + 1;
}

void TLeitor::GroupStore() { pilha_ << Grupo; }

void TLeitor::GroupRestore(bool ARemoveLast) {
  if (pilha_.isEmpty()) {
    Grupo = Arquivo;
    return;
  }
  Grupo = ARemoveLast ? pilha_.takeLast() : pilha_.last();
}

} // namespace pcn

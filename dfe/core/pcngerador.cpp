#include "dfe/core/pcngerador.h"

#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmlwriter.h"
#include "platform/rtl/files.h"

#include <QRegularExpression>

namespace pcn {

using namespace dfe;

namespace {

bool comecaComItem(const QString &g, const QString &lista) {
  for (const QString &item : lista.split(QLatin1Char('|'), Qt::SkipEmptyParts))
    if (g.startsWith(item)) return true;
  return false;
}

// An "&" that does not start a reference becomes "&amp;".
QString escaparValor(const QString &value) {
  static const QRegularExpression bareAmp(QStringLiteral("&(?!(?:amp|lt|gt|quot|apos|#\\d+|#x[0-9A-Fa-f]+);)"));
  QString v = value;
  v.replace(bareAmp, QStringLiteral("&amp;"));
  v.replace(QLatin1Char('<'), QLatin1String("&lt;"));
  v.replace(QLatin1Char('>'), QLatin1String("&gt;"));
  return v;
}

// Attribute values written inside a tag text are data: escaped like text.
QString escaparAtributos(const QString &tagText) {
  static const QRegularExpression attr(QStringLiteral("(=\\s*\")([^\"]*)(\")"));
  QString out;
  int last = 0;
  auto it = attr.globalMatch(tagText);
  while (it.hasNext()) {
    const auto m = it.next();
    out += tagText.mid(last, m.capturedStart(2) - last) + escaparValor(m.captured(2));
    last = m.capturedEnd(2);
  }
  return out + tagText.mid(last);
}

// Mirrors the tree layer: a CDATA marker makes the text between it and the
// next "]]>" a CDATA section, and the rest of the value goes.
bool extrairCDATA(const QString &value, QString &section) {
  const int start = value.indexOf(QLatin1String("<![CDATA["));
  if (start < 0) return false;
  const int from = start + 9;
  const int end = value.indexOf(QLatin1String("]]>"), from);
  section = end < 0 ? QString() : value.mid(from, end - from);
  return true;
}

QString asciiUpper(const QString &s) {
  QString r = s;
  for (QChar &c : r)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
  return r;
}

} // namespace

void TGerador::wGrupo(const QString &TAG, const QString &ID, bool Identar) {
  const bool fecha = TAG.startsWith(QLatin1Char('/'));
  const QString g = fecha ? QString(QLatin1Char('/') + Prefixo + TAG.mid(1)) : QString(Prefixo + TAG);
  gtNivel(ID);
  if (g.contains(QLatin1String("=\"")) || g.contains(QLatin1String("= \""))) {
    const int q1 = g.indexOf(QLatin1Char('"'));
    const int q2 = g.indexOf(QLatin1Char('"'), q1 + 1);
    const int blank = g.indexOf(QLatin1Char(' '));
    const int eq = g.indexOf(QLatin1Char('='), blank + 1);
    if (blank >= 0 && eq > blank && q2 > q1) gtCampo(g.mid(blank + 1, eq - blank - 1), g.mid(q1 + 1, q2 - q1 - 1));
  }
  if (!comecaComItem(g, FIgnorarTagNivel)) {
    if (!fecha)
      tagNivel_ += QLatin1Char('<') + g + QLatin1Char('>');
    else if (g.startsWith(QLatin1String("/det"))) {
      const int p = tagNivel_.indexOf(QLatin1String("<det"));
      if (p >= 0) tagNivel_.truncate(p);
    } else {
      const QString open = QLatin1Char('<') + g.mid(1) + QLatin1Char('>');
      const int p = tagNivel_.indexOf(open);
      if (p >= 0) tagNivel_.remove(p, open.size());
    }
  }
  if (Identar) {
    if (fecha) --Opcoes.NivelIdentacao;
    if (comecaComItem(g, FIgnorarTagIdentacao)) --Opcoes.NivelIdentacao;
  }
  const QString tag = QLatin1Char('<') + escaparAtributos(g) + QLatin1Char('>');
  if (Opcoes.IdentarXML)
    ArquivoFormatoXML += QString(qMax(0, Opcoes.TamanhoIdentacao * Opcoes.NivelIdentacao), QLatin1Char(' ')) + tag +
                         QStringLiteral("\r\n");
  else
    ArquivoFormatoXML += tag;
  if (Identar && !fecha) ++Opcoes.NivelIdentacao;
}

QString TGerador::limpar(const QString &text, bool parse) const {
  QString t = text;
  if (parse) {
    if (Opcoes.RetirarAcentos) t = TiraAcentos(t);
    if (Opcoes.RetirarEspacos) t = RemoverEspacosDuplos(t);
    t = ChangeLineBreak(t, Opcoes.QuebraLinha).trimmed();
  }
  QString section;
  if (extrairCDATA(t, section)) return QStringLiteral("<![CDATA[") + section + QStringLiteral("]]>");
  // Without cleaning the text is still escaped: nothing from outside is
  // pasted into the markup as it stands.
  return EscaparXml(t);
}

void TGerador::wCampo(TVORuTipoCampo Tipo, const QString &ID, const QString &TAG, short min, short max,
                      short ocorrencias, const QVariant &valor, const QString &Descricao, bool ParseTextoXML,
                      const QString &Atributo) {
  if (ocorrencias < 0) return;
  const QString id = ID.trimmed();
  const QString tag = Prefixo + TAG.trimmed();
  const QString atributo = Atributo.trimmed();
  const TCampoRegra r =
      AplicarRegraCampo(Tipo, min, max, ocorrencias, valor, Opcoes.SuprimirDecimais, Opcoes.DecimalChar, true);
  if (r.ConteudoInvalido) wAlerta(id, tag, Descricao, ERR_MSG_INVALIDO());
  wAlerta(id, tag, Descricao, r.Alerta);
  if (Opcoes.SomenteValidar) return;
  gtCampo(tag, r.Vazio ? QString() : r.Texto);
  QString attr;
  if (!atributo.isEmpty()) {
    const auto [name, value] = SepararAtributo(atributo);
    attr = QLatin1Char(' ') + name + QStringLiteral("=\"") + EscaparXml(value) + QLatin1Char('"');
  }
  const QString indent = QString(qMax(0, Opcoes.TamanhoIdentacao * Opcoes.NivelIdentacao), QLatin1Char(' '));
  if (ocorrencias == 1 && r.Vazio) {
    const QString empty =
        Opcoes.TagVaziaNoFormatoResumido ? QStringLiteral("/>") : QStringLiteral("></") + tag + QLatin1Char('>');
    if (Opcoes.IdentarXML)
      ArquivoFormatoXML += indent + QLatin1Char('<') + tag + empty + QStringLiteral("\r\n");
    else
      ArquivoFormatoXML += QLatin1Char('<') + tag + attr + empty;
  } else if (ocorrencias == 1 || !r.Vazio) {
    const QString element = QLatin1Char('<') + tag + attr + QLatin1Char('>') + limpar(r.Texto, ParseTextoXML) +
                            QStringLiteral("</") + tag + QLatin1Char('>');
    if (Opcoes.IdentarXML)
      ArquivoFormatoXML += indent + element + QStringLiteral("\r\n");
    else
      ArquivoFormatoXML += element;
  }
}

void TGerador::wCampoCNPJCPF(const QString &ID, const QString &IDCPF, const QString &CNPJCPF, bool obrigatorio,
                             bool PreencheZeros) {
  QString numero = OnlyNumber(CNPJCPF.trimmed());
  const short ocorrencias = obrigatorio ? 1 : 0;
  if (numero.size() >= 1 && numero.size() <= 11) {
    if (PreencheZeros && numero.size() != 11) numero = numero.rightJustified(11, QLatin1Char('0'), true);
    wCampo(tcStr, IDCPF, QStringLiteral("CPF"), 0, 11, ocorrencias, numero);
    if (!ValidarCPF(numero)) wAlerta(IDCPF, QStringLiteral("CPF"), QStringLiteral("CPF"), ERR_MSG_INVALIDO());
  } else {
    if (PreencheZeros && numero.size() != 14 && (obrigatorio || numero.size() > 0))
      numero = numero.rightJustified(14, QLatin1Char('0'), true);
    wCampo(tcStr, ID, QStringLiteral("CNPJ"), 0, 14, ocorrencias, numero);
    if (numero.size() > 0 && !ValidarCNPJ(numero))
      wAlerta(ID, QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), ERR_MSG_INVALIDO());
  }
  if (numero.size() != 0 && numero.size() != 11 && numero.size() != 14)
    wAlerta(ID + QLatin1Char('-') + IDCPF, QStringLiteral("CNPJ-CPF"), QStringLiteral("CNPJ/CPF"), ERR_MSG_INVALIDO());
}

void TGerador::wCampoCNPJ(const QString &ID, const QString &CNPJ, int cPais, bool obrigatorio) {
  if (cPais != 1058) {
    wCampo(tcStr, ID, QStringLiteral("CNPJ"), 0, 0, 1, QString());
    return;
  }
  const QString numero = OnlyNumber(CNPJ.trimmed());
  wCampo(tcEsp, ID, QStringLiteral("CNPJ"), 14, 14, obrigatorio ? 1 : 0, numero, QStringLiteral("CNPJ(MF)"));
  if (!ValidarCNPJ(numero)) wAlerta(ID, QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), ERR_MSG_INVALIDO());
}

void TGerador::wCampoCPF(const QString &ID, const QString &CPF, int cPais, bool obrigatorio) {
  if (cPais != 1058) {
    wCampo(tcStr, ID, QStringLiteral("CPF"), 0, 0, 1, QString());
    return;
  }
  const QString numero = OnlyNumber(CPF.trimmed());
  wCampo(tcEsp, ID, QStringLiteral("CPF"), 11, 11, obrigatorio ? 1 : 0, numero, QStringLiteral("CPF"));
  if (!ValidarCPF(numero)) wAlerta(ID, QStringLiteral("CPF"), QStringLiteral("CPF"), ERR_MSG_INVALIDO());
}

void TGerador::wAlerta(const QString &ID, const QString &TAG, const QString &Descricao, const QString &Alerta) {
  if (Alerta.trimmed().isEmpty()) return;
  QString formato = Opcoes.FormatoAlerta;
  formato.replace(QLatin1String("%TAGNIVEL%"), tagNivel_);
  ListaDeAlertas << FormatarAlerta(formato, ID, TAG, Descricao, Alerta);
}

void TGerador::wTexto(const QString &Texto) { ArquivoFormatoXML += Texto; }

void TGerador::gtNivel(const QString &ID) {
  IDNivel = asciiUpper(ID);
  if (LayoutArquivoTXT.isEmpty() || ID.isEmpty()) return;
  const QString marker = QLatin1Char('<') + IDNivel + QLatin1Char('>');
  for (const QString &line : LayoutArquivoTXT)
    if (asciiUpper(line).contains(marker)) ArquivoFormatoTXT += line + QLatin1Char('\r');
}

void TGerador::gtCampo(const QString &Tag, const QString &ConteudoProcessado) {
  if (ArquivoFormatoTXT.isEmpty()) return;
  const QString level = QLatin1Char('<') + IDNivel + QLatin1Char('>');
  const QString field = QLatin1Char('|') + asciiUpper(Tag.trimmed()) + QChar(0x00A8);
  QStringList lines = ArquivoFormatoTXT.split(QLatin1Char('\r'));
  for (QString &line : lines) {
    const QString upper = asciiUpper(line);
    const int p = upper.indexOf(field);
    if (upper.contains(level) && p >= 0) line.replace(p, field.size(), QLatin1Char('|') + ConteudoProcessado);
  }
  ArquivoFormatoTXT = lines.join(QLatin1Char('\r'));
}

void TGerador::gtAjustarRegistros(const QString &ID) {
  if (ArquivoFormatoTXT.isEmpty()) return;
  static const QRegularExpression marker(QStringLiteral("\\|[^|\\x{00A8}]*\\x{00A8}"));
  QStringList kept;
  for (QString line : ArquivoFormatoTXT.split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
    if (LayoutArquivoTXT.contains(line) && line.contains(QChar(0x00A8))) continue;
    const int id = line.indexOf(QLatin1String("^ID^"));
    if (id > 0) line.replace(id, 4, ID);
    line.replace(marker, QStringLiteral("|"));
    const int gt = line.indexOf(QLatin1Char('>'));
    line = line.mid(gt + 1).trimmed();
    const QString record = line.section(QLatin1Char('|'), 0, 0);
    if (record.size() > 2 && record != QLatin1String("NOTA FISCAL") && record.back().isLetter())
      line[record.size() - 1] = record.back().toLower();
    kept << line;
  }
  ArquivoFormatoTXT = kept.join(QLatin1Char('\r')) + (kept.isEmpty() ? QString() : QStringLiteral("\r"));
}

bool TGerador::SalvarArquivo(const QString &CaminhoArquivo, bool FormatoGravacao) const {
  const QString text = FormatoGravacao ? ArquivoFormatoTXT : ArquivoFormatoXML;
  writeFileAtomic(CaminhoArquivo, (text + QStringLiteral("\r\n")).toUtf8());
  return true;
}

} // namespace pcn

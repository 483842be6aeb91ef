#include "dfe/core/voruxmlwriter.h"

#include "dfe/core/vorusignature.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace dfe {

QString ERR_MSG_VAZIO() { return QStringLiteral("Nenhum valor informado"); }
QString ERR_MSG_MENOR() { return QStringLiteral("Tamanho menor que o mínimo permitido"); }
QString ERR_MSG_MAIOR() { return QStringLiteral("Tamanho maior que o máximo permitido"); }
QString ERR_MSG_INVALIDO() { return QStringLiteral("Conteúdo inválido"); }

namespace {

QString padLeft(const QString &text, int width) {
  return text.size() >= width ? text : QString(width - text.size(), QLatin1Char('0')) + text;
}

// The older generator has no seven-decimal type, the newer no one-decimal type.
int decimaisDe(TVORuTipoCampo tipo, bool antiga) {
  if (tipo == (antiga ? tcDe7 : tcDe1)) return -1;
  return DecimaisDoTipo(tipo);
}

bool toDouble(const QVariant &valor, double &out) {
  switch (valor.typeId()) {
  case QMetaType::Double:
  case QMetaType::Float:
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Bool:
    out = valor.toDouble();
    return std::isfinite(out);
  case QMetaType::QString: {
    bool ok = false;
    QString t = valor.toString().trimmed();
    out = t.toDouble(&ok);
    if (!ok) out = t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && std::isfinite(out);
  }
  default:
    return false;
  }
}

bool isZeroDate(const QDateTime &dt) { return !dt.isValid() || dt.date() == DataZero().date(); }

} // namespace

TCampoRegra AplicarRegraCampo(TVORuTipoCampo Tipo, short min, short max, short ocorrencias, const QVariant &valor,
                              bool SuprimirDecimais, QChar DecimalChar, bool CamadaAntiga) {
  TCampoRegra r;
  // The value's own text, made only where a rule or an alert uses it: for
  // amounts that is the rare alert.
  QString asTextValor;
  bool asTextFeito = false;
  const auto asText = [&]() -> const QString & {
    if (!asTextFeito) {
      asTextValor = valor.isNull() ? QString() : valor.toString();
      asTextFeito = true;
    }
    return asTextValor;
  };
  const int decimais = decimaisDe(Tipo, CamadaAntiga);
  int vmin = min;
  int vmax = max;
  if (decimais >= 0) {
    if (!SuprimirDecimais) {
      ++vmin;
      ++vmax;
    }
    double v = 0;
    if (!toDouble(valor, v)) {
      v = 0;
      r.Texto = QStringLiteral("0.00");
    } else if (SuprimirDecimais && v == std::trunc(v) && std::fabs(v) < 1e18) {
      r.Texto = QString::number(qint64(v));
    } else {
      r.Texto = FormatarDecimal(v, decimais, DecimalChar);
    }
    r.Texto = padLeft(r.Texto, vmin);
    r.Vazio = v == 0 && ocorrencias == 0;
  } else {
    switch (Tipo) {
    case tcStr:
      r.Texto = asText().trimmed();
      r.Vazio = r.Texto.isEmpty();
      break;
    case tcStrOrig:
      r.Texto = asText();
      r.Vazio = r.Texto.isEmpty();
      break;
    case tcNumStr:
      r.Texto = asText().trimmed();
      r.Vazio = r.Texto.isEmpty();
      r.Texto = padLeft(r.Texto, vmin);
      break;
    case tcInt:
    case tcInt64: {
      bool ok = false;
      const QString t = asText().trimmed();
      if (Tipo == tcInt) {
        const int n = t.toInt(&ok);
        r.Texto = ok ? QString::number(n) : QStringLiteral("0");
      } else {
        const qlonglong n = t.toLongLong(&ok);
        r.Texto = ok ? QString::number(n) : QStringLiteral("0");
      }
      r.Vazio = r.Texto == QLatin1String("0") && ocorrencias == 0;
      r.Texto = padLeft(r.Texto, vmin);
      break;
    }
    case tcEsp:
      r.Texto = asText().trimmed();
      r.Vazio = r.Texto.isEmpty();
      r.ConteudoInvalido = r.Texto.isEmpty() || OnlyNumber(r.Texto) != r.Texto;
      break;
    case tcDat:
    case tcDatCFe:
    case tcDatHor:
    case tcDatVcto:
    case tcHor:
    case tcHorCFe:
    case tcDatHorCFe: {
      if (Tipo == tcDatHorCFe && !CamadaAntiga) break;
      const QDateTime dt = VariantToDateTime(valor);
      switch (Tipo) {
      case tcDat:
        r.Texto = dt.toString(QStringLiteral("yyyy-MM-dd"));
        r.Vazio = isZeroDate(dt);
        break;
      case tcDatCFe:
        r.Texto = dt.toString(QStringLiteral("yyyyMMdd"));
        r.Vazio = isZeroDate(dt);
        break;
      case tcDatHor:
        r.Texto = dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        r.Vazio = isZeroDate(dt);
        break;
      case tcDatVcto:
        r.Texto = dt.toString(QStringLiteral("dd/MM/yyyy"));
        r.Vazio = isZeroDate(dt);
        break;
      case tcHor:
        r.Texto = dt.toString(QStringLiteral("HH:mm:ss"));
        r.Vazio = dt.time() == QTime(0, 0);
        break;
      case tcHorCFe:
        r.Texto = dt.toString(QStringLiteral("HHmmss"));
        r.Vazio = dt.time() == QTime(0, 0);
        break;
      default:
        r.Texto = dt.toString(QStringLiteral("yyyyMMddHHmmss"));
        r.Vazio = isZeroDate(dt);
        break;
      }
      break;
    }
    case tcBool:
    case tcBoolStr:
      if ((Tipo == tcBool) == CamadaAntiga) break;
      r.Texto = valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
      break;
    default:
      // No rule for this code: an empty text that does not count as empty.
      break;
    }
  }

  const int minLen = CamadaAntiga ? 1 : 2;
  if (ocorrencias == 1 && r.Vazio && vmin > 0)
    r.Alerta = ERR_MSG_VAZIO();
  else if (r.Texto.size() < vmin && r.Texto.size() >= minLen)
    r.Alerta = ERR_MSG_MENOR();
  if (r.Texto.size() > vmax) r.Alerta = ERR_MSG_MAIOR();
  if (!r.Alerta.isEmpty() && !r.Alerta.contains(ERR_MSG_VAZIO()) && !r.Vazio)
    r.Alerta += QStringLiteral(" [") + asText() + QLatin1Char(']');
  return r;
}

QString FormatarAlerta(const QString &formato, const QString &ID, const QString &TAG, const QString &Descricao,
                       const QString &Alerta) {
  QString s = formato;
  s.replace(QLatin1String("%TAG%"), TAG);
  s.replace(QLatin1String("%ID%"), ID);
  s.replace(QLatin1String("%MSG%"), Alerta);
  s.replace(QLatin1String("%DESCRICAO%"), Descricao.trimmed());
  return s;
}

std::pair<QString, QString> SepararAtributo(const QString &Atributo) {
  QStringList parts{QString()};
  bool quoted = false;
  for (const QChar c : Atributo) {
    if (c == QLatin1Char('"'))
      quoted = !quoted;
    else if (c == QLatin1Char('=') && !quoted)
      parts << QString();
    else
      parts.last() += c;
  }
  return {parts.value(0).trimmed(), parts.value(1).trimmed()};
}

TVORuXmlWriter::TVORuXmlWriter() : document_(std::make_unique<TVORuXmlDocument>()) {
  document_->SetSaveOptions(TSaveOptions(soNoDecl) | soNoEmptyTags);
}

TVORuXmlWriter::~TVORuXmlWriter() = default;

TVORuXmlWriterOptions &TVORuXmlWriter::Opcoes() {
  if (!options_) options_ = CreateOptions();
  return *options_;
}

std::unique_ptr<TVORuXmlNode> TVORuXmlWriter::CreateElement(const QString &aName, const QString &aNamespace,
                                                            const QString &aPrefix) {
  const QString name = PrefixoPadrao.isEmpty() ? aName : PrefixoPadrao + QLatin1Char(':') + aName;
  return document_->CreateElement(name, aNamespace, aPrefix);
}

template <class Alertar>
TVORuXmlWriter::Saida TVORuXmlWriter::regraCampo(TVORuTipoCampo Tipo, short min, short max, short ocorrencias,
                                                 const QVariant &valor, bool ParseTextoXML, Alertar &&alertar,
                                                 QString &texto) {
  TVORuXmlWriterOptions &o = Opcoes();
  TCampoRegra r = AplicarRegraCampo(Tipo, min, max, ocorrencias, valor, o.SuprimirDecimais, o.DecimalChar, false);
  if (r.ConteudoInvalido) alertar(ERR_MSG_INVALIDO());
  alertar(r.Alerta);
  if (o.SomenteValidar) return Saida::Nada;
  if (ocorrencias == 1 && r.Vazio) return Saida::Vazio;
  if (ocorrencias != 1 && r.Vazio) return Saida::Nada;
  texto = std::move(r.Texto);
  if (ParseTextoXML) {
    // Plain ASCII on one line without double blanks (every number, most
    // texts) comes out of the treatment as it went in, but trimmed.
    bool simples = true;
    QChar anterior;
    for (const QChar c : std::as_const(texto)) {
      if (c.unicode() >= 0x80 || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
          (c == QLatin1Char(' ') && anterior == QLatin1Char(' '))) {
        simples = false;
        break;
      }
      anterior = c;
    }
    if (simples) {
      texto = std::move(texto).trimmed();
    } else {
      if (o.RetirarAcentos) texto = TiraAcentos(texto);
      if (o.RetirarEspacos) texto = RemoverEspacosDuplos(texto);
      texto = ChangeLineBreak(texto, o.QuebraLinha).trimmed();
    }
  }
  return Saida::Texto;
}

std::unique_ptr<TVORuXmlNode> TVORuXmlWriter::AddNode(TVORuTipoCampo Tipo, const QString &ID, const QString &TAG,
                                                      short min, short max, short ocorrencias, const QVariant &valor,
                                                      const QString &Descricao, bool ParseTextoXML,
                                                      const QString &Atributo) {
  if (ocorrencias < 0) return nullptr;
  const QString id = ID.trimmed();
  const QString tag = TAG.trimmed();
  QString texto;
  const Saida saida = regraCampo(
      Tipo, min, max, ocorrencias, valor, ParseTextoXML,
      [&](const QString &alerta) { wAlerta(id, tag, Descricao, alerta); }, texto);
  if (saida == Saida::Nada) return nullptr;
  auto node = CreateElement(tag);
  if (saida == Saida::Vazio) return node;
  node->SetContent(texto);
  const QString atributo = Atributo.trimmed();
  if (!atributo.isEmpty()) {
    const auto [name, value] = SepararAtributo(atributo);
    node->SetAttribute(name, value);
  }
  return node;
}

void TVORuXmlWriter::AddCampo(TVORuXmlNode *Pai, TVORuTipoCampo Tipo, const char *ID, const char *TAG, short min,
                              short max, short ocorrencias, const QVariant &valor, const char *Descricao) {
  if (ocorrencias < 0) return;
  QString texto;
  const Saida saida = regraCampo(
      Tipo, min, max, ocorrencias, valor, true,
      [&](const QString &alerta) {
        // The texts of an alert are made only when there is one.
        if (alerta.isEmpty()) return;
        wAlerta(QString::fromUtf8(ID).trimmed(), QString::fromUtf8(TAG).trimmed(), QString::fromUtf8(Descricao),
                alerta);
      },
      texto);
  if (saida == Saida::Nada) return;
  // UTF-8 of the text, on the stack for the usual short ASCII field.
  char curto[128];
  const char *bytes = curto;
  qsizetype tamanho = texto.size();
  QByteArray longo;
  bool marcacao = false;
  if (tamanho <= qsizetype(sizeof curto)) {
    const QChar *c = texto.constData();
    for (qsizetype i = 0; i < tamanho; ++i) {
      const char16_t u = c[i].unicode();
      if (u >= 0x80) {
        bytes = nullptr;
        break;
      }
      marcacao |= u == u'<';
      curto[i] = char(u);
    }
  } else {
    bytes = nullptr;
  }
  if (!bytes) {
    longo = texto.toUtf8();
    bytes = longo.constData();
    tamanho = longo.size();
    marcacao = longo.contains('<');
  }
  // A prefixed name, a tag with blanks or a CDATA section take the
  // general path.
  const qsizetype n = qsizetype(std::strlen(TAG));
  const bool nomeSimples = PrefixoPadrao.isEmpty() && n > 0 && !std::isspace(static_cast<unsigned char>(TAG[0])) &&
                           !std::isspace(static_cast<unsigned char>(TAG[n - 1]));
  if (!nomeSimples || (marcacao && texto.contains(QLatin1String("<![CDATA[")))) {
    auto node = CreateElement(QString::fromUtf8(TAG).trimmed());
    if (saida == Saida::Texto) node->SetContent(texto);
    Pai->AppendChild(std::move(node));
    return;
  }
  Pai->AddTextChild(TAG, bytes, saida == Saida::Texto ? tamanho : 0);
}

std::unique_ptr<TVORuXmlNode> TVORuXmlWriter::AddNodeCNPJCPF(const QString &IDCNPJ, const QString &IDCPF,
                                                             const QString &CNPJCPF, bool obrigatorio,
                                                             bool PreencheZeros) {
  QString numero = OnlyAlphaNum(CNPJCPF.trimmed());
  const short ocorrencias = obrigatorio ? 1 : 0;
  std::unique_ptr<TVORuXmlNode> result;
  if (numero.size() >= 1 && numero.size() <= 11) {
    if (PreencheZeros && numero.size() != 11) numero = numero.rightJustified(11, QLatin1Char('0'), true);
    result = AddNode(tcStr, IDCPF, QStringLiteral("CPF"), 0, 11, ocorrencias, numero);
    if (!ValidarCPF(numero)) wAlerta(IDCPF, QStringLiteral("CPF"), QStringLiteral("CPF"), ERR_MSG_INVALIDO());
  } else {
    if (PreencheZeros && numero.size() != 14 && (obrigatorio || numero.size() > 0))
      numero = numero.rightJustified(14, QLatin1Char('0'), true);
    result = AddNode(tcStr, IDCNPJ, QStringLiteral("CNPJ"), 0, 14, ocorrencias, numero);
    if (numero.size() > 0 && !ValidarCNPJ(numero))
      wAlerta(IDCNPJ, QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), ERR_MSG_INVALIDO());
  }
  if (numero.size() != 0 && numero.size() != 11 && numero.size() != 14)
    wAlerta(IDCNPJ + QLatin1Char('-') + IDCPF, QStringLiteral("CNPJ-CPF"), QStringLiteral("CNPJ/CPF"),
            ERR_MSG_INVALIDO());
  return result;
}

std::unique_ptr<TVORuXmlNode> TVORuXmlWriter::AddNodeCNPJ(const QString &ID, const QString &CNPJ, int cPais,
                                                          bool obrigatorio) {
  if (cPais != 1058) return AddNode(tcStr, ID, QStringLiteral("CNPJ"), 0, 0, 1, QString());
  const QString numero = OnlyAlphaNum(CNPJ.trimmed()).toUpper();
  auto result =
      AddNode(tcStr, ID, QStringLiteral("CNPJ"), 14, 14, obrigatorio ? 1 : 0, numero, QStringLiteral("CNPJ(MF)"));
  if (!ValidarCNPJ(numero)) wAlerta(ID, QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), ERR_MSG_INVALIDO());
  return result;
}

void TVORuXmlWriter::wAlerta(const QString &ID, const QString &TAG, const QString &Descricao, const QString &Alerta) {
  if (Alerta.trimmed().isEmpty()) return;
  ListaDeAlertas << FormatarAlerta(Opcoes().FormatoAlerta, ID, TAG, Descricao, Alerta);
}

std::unique_ptr<TVORuXmlNode> TVORuXmlWriter::GerarSignature(const TSignature &Signature) {
  auto sig = document_->CreateElement(QStringLiteral("Signature"), QLatin1String(NAME_SPACE_DSIG));
  TVORuXmlNode *info = sig->AddChild(QStringLiteral("SignedInfo"));
  info->AddChild(QStringLiteral("CanonicalizationMethod"))
      ->SetAttribute(QStringLiteral("Algorithm"), QLatin1String(ALG_C14N));
  info->AddChild(QStringLiteral("SignatureMethod"))
      ->SetAttribute(QStringLiteral("Algorithm"), QLatin1String(ALG_RSA_SHA1));
  TVORuXmlNode *ref = info->AddChild(QStringLiteral("Reference"));
  ref->SetAttribute(QStringLiteral("URI"), Signature.URI);
  TVORuXmlNode *transforms = ref->AddChild(QStringLiteral("Transforms"));
  transforms->AddChild(QStringLiteral("Transform"))
      ->SetAttribute(QStringLiteral("Algorithm"), QLatin1String(ALG_ENVELOPED));
  transforms->AddChild(QStringLiteral("Transform"))->SetAttribute(QStringLiteral("Algorithm"), QLatin1String(ALG_C14N));
  ref->AddChild(QStringLiteral("DigestMethod"))->SetAttribute(QStringLiteral("Algorithm"), QLatin1String(ALG_SHA1));
  ref->AddChild(QStringLiteral("DigestValue"))->SetContent(Signature.DigestValue);
  sig->AddChild(QStringLiteral("SignatureValue"))->SetContent(Signature.SignatureValue);
  sig->AddChild(QStringLiteral("KeyInfo"))
      ->AddChild(QStringLiteral("X509Data"))
      ->AddChild(QStringLiteral("X509Certificate"))
      ->SetContent(Signature.X509Certificate);
  return sig;
}

} // namespace dfe

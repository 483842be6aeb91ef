// Schema names and files of the NF-e family, the recognition of the schema
// of an XML text, and the DANFE contingency data.
#include "dfe/nfe/pcnnfe.h"
#include "dfe/nfe/vorunfe.h"

namespace nfe {

namespace {

QString digitos(const QString &AValor, int ATamanho) { return AValor.rightJustified(ATamanho, QLatin1Char('0'), true); }

bool soDigitos(const QString &AValor) {
  for (const QChar c : AValor)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// Cents of the value, a tie going to the even cent.
qint64 centavosPar(Currency AValor) {
  const qint64 bruto = AValor.raw(); // ten-thousandths
  const qint64 magnitude = bruto < 0 ? -bruto : bruto;
  qint64 centavos = magnitude / 100;
  const qint64 resto = magnitude % 100;
  if (resto > 50 || (resto == 50 && centavos % 2 == 1)) ++centavos;
  return bruto < 0 ? -centavos : centavos;
}

} // namespace

TSchemaNFe TVORuNFe::IdentificaSchema(const QString &AXML) {
  if (AXML.contains(QLatin1String("<infNFe"))) return schNfe;
  if (AXML.contains(QLatin1String("<infCanc"))) return schcancNFe;
  if (AXML.contains(QLatin1String("<infInut"))) return schInutNFe;
  if (!AXML.contains(QLatin1String("<infEvento"))) return schNfe;
  const QString abre = QStringLiteral("<tpEvento>");
  const qsizetype de = AXML.indexOf(abre);
  QString codigo;
  if (de >= 0) {
    const qsizetype ate = AXML.indexOf(QLatin1String("</tpEvento>"), de + abre.size());
    if (ate >= 0) codigo = AXML.mid(de + abre.size(), ate - de - abre.size()).trimmed();
  }
  if (codigo == QLatin1String("110111")) return schEnvEventoCancNFe;
  if (codigo == QLatin1String("210200") || codigo == QLatin1String("210210") || codigo == QLatin1String("210220") ||
      codigo == QLatin1String("210240"))
    return schEnvConfRecebto;
  if (codigo == QLatin1String("110140")) return schEnvEPEC;
  return schEnvCCe;
}

QString TVORuNFe::GetSchemaDoServico(const QString &NomeServico) {
  bool ok = false;
  const TLayOut layout = ServicoToLayOut(ok, NomeServico);
  if (!ok) return QString();
  const TSchemaNFe schema = LayOutToSchema(layout);
  return schema == schErro ? QString() : SchemaNFeToStr(schema);
}

QString TVORuNFe::GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico) {
  const QString servico = LayOutToServico(ALayOut);
  const QString schema = servico.isEmpty() ? QString() : GetSchemaDoServico(servico);
  if (schema.isEmpty()) return QString();
  double versao = VersaoServico;
  return LerVersaoDoSchema(schema, versao);
}

QString TVORuNFe::GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico) {
  if (VersaoServico == 0) return QString();
  QString nome = Configuracoes().Arquivos().PathSchemas();
  if (!nome.isEmpty() && !nome.endsWith(QLatin1Char('/'))) nome += QLatin1Char('/');
  nome += SchemaEventoToStr(ASchemaEventoNFe);
  if (ASchemaEventoNFe == schEnvEPEC) nome += GetNomeModeloDFe();
  return nome + SeparadorVersaoSchema + FormatarVersao(VersaoServico) + QStringLiteral(".xsd");
}

int TVORuNFe::CalcularDigitoContingencia(const QString &AValor) {
  QString v = AValor;
  qsizetype inicio = 0;
  while (inicio < v.size() && !v.at(inicio).isDigit())
    ++inicio;
  v = v.mid(inicio);
  // A short or non-numeric text would print a barcode no reader accepts:
  // refused here instead of getting the digit 0.
  if (v.size() < 35 || !soDigitos(v.left(35)))
    throw EVORuNFeException(
        QStringLiteral("Dados de contingência inválidos: \"%1\" não tem 35 dígitos numéricos").arg(AValor));
  static const int pesos[35] = {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3,
                                2, 9, 8, 7, 6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  int soma = 0;
  for (int i = 0; i < 35; ++i)
    soma += (v.at(i).unicode() - '0') * pesos[i];
  const int resto = soma % 11;
  return resto <= 1 ? 0 : 11 - resto;
}

QString TVORuNFe::GerarChaveContingencia(const TNFe &FNFe) {
  const bool exterior = FNFe.Dest.EnderDest.UF == QLatin1String("EX");
  const auto campo = [](const QString &valor, int tamanho, const QString &nome) {
    if (valor.size() != tamanho || !soDigitos(valor))
      throw EVORuNFeException(QStringLiteral("Dados de contingência inválidos: %1 \"%2\" não tem %3 dígitos")
                                  .arg(nome, valor)
                                  .arg(tamanho));
    return valor;
  };

  QString uf;
  if (exterior)
    uf = QStringLiteral("99");
  else {
    const int cMun = FNFe.Ide.tpNF == dfe::tnSaida ? FNFe.Dest.EnderDest.cMun : FNFe.Emit.EnderEmit.cMun;
    uf = QString::number(cMun).left(2);
  }

  QString tpEmis = QStringLiteral("0");
  switch (FNFe.Ide.tpEmis) {
  case dfe::teContingencia:
  case dfe::teFSDA:
  case dfe::teSVCAN:
  case dfe::teSVCRS:
    tpEmis = QString::number(int(FNFe.Ide.tpEmis) + 1);
    break;
  default:
    break;
  }

  const QString documento = exterior ? QString(14, QLatin1Char('0')) : digitos(FNFe.Dest.CNPJCPF.trimmed(), 14);
  const QString valor = digitos(QString::number(centavosPar(FNFe.Total.ICMSTot.vNF)), 14);

  QString chave = campo(uf, 2, QStringLiteral("código da UF")) + tpEmis +
                  campo(documento, 14, QStringLiteral("CNPJ/CPF do destinatário")) +
                  campo(valor, 14, QStringLiteral("valor da nota")) +
                  (FNFe.Total.ICMSTot.vICMS.isZero() ? QLatin1Char('2') : QLatin1Char('1')) +
                  (FNFe.Total.ICMSTot.vST.isZero() ? QLatin1Char('2') : QLatin1Char('1')) +
                  campo(FNFe.Ide.dEmi.toString(QStringLiteral("dd")), 2, QStringLiteral("dia da emissão"));
  return chave + QString::number(CalcularDigitoContingencia(chave));
}

} // namespace nfe

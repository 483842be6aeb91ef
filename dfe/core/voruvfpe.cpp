#include "dfe/core/voruvfpe.h"

#include <QLocale>
#include <QRegularExpression>

namespace dfe {

namespace {

// Text of the first element of that name anywhere in the text, names
// compared without regard to case; empty when absent.
QString elemento(const QString &AXml, const QString &ANome) {
  const QRegularExpression re(QStringLiteral("<%1(\\s[^>]*)?>(.*?)</%1\\s*>").arg(QRegularExpression::escape(ANome)),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch m = re.match(AXml);
  return m.hasMatch() ? m.captured(2).trimmed() : QString();
}

int inteiro(const QString &AXml, const QString &ANome) { return elemento(AXml, ANome).toInt(); }

double decimal2(const QString &AXml, const QString &ANome) {
  bool ok = false;
  const double v = elemento(AXml, ANome).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  return ok ? std::round(v * 100) / 100 : 0;
}

QString booleano(bool AValor) { return AValor ? QStringLiteral("true") : QStringLiteral("false"); }

// The Integrador command of a VFP-e method: the component, the method and
// the constructor argument with the validator key; parameters follow.
void abrirComando(pcn::TGerador &g, int AIdentificador, const QString &AMetodo, const QString &AChave) {
  g.Opcoes.IdentarXML = false;
  g.ArquivoFormatoXML.clear();
  g.ListaDeAlertas.clear();
  g.wGrupo(QStringLiteral("Integrador"));
  g.wGrupo(QStringLiteral("Identificador"));
  g.wCampo(tcInt, QString(), QStringLiteral("Valor"), 1, 99, 1, AIdentificador);
  g.wGrupo(QStringLiteral("/Identificador"));
  g.wGrupo(QStringLiteral("Componente Nome=\"VFP-e\""));
  g.wGrupo(QStringLiteral("Metodo Nome=\"") + AMetodo + QLatin1Char('"'));
  g.wGrupo(QStringLiteral("Construtor"));
  g.wGrupo(QStringLiteral("Parametros"));
  g.wGrupo(QStringLiteral("Parametro"));
  g.wCampo(tcStr, QString(), QStringLiteral("Nome"), 1, 99, 1, QStringLiteral("chaveAcessoValidador"));
  g.wCampo(tcStr, QString(), QStringLiteral("Valor"), 1, 99, 1, AChave);
  g.wGrupo(QStringLiteral("/Parametro"));
  g.wGrupo(QStringLiteral("/Parametros"));
  g.wGrupo(QStringLiteral("/Construtor"));
  g.wGrupo(QStringLiteral("Parametros"));
}

void parametro(pcn::TGerador &g, const QString &ANome, TVORuTipoCampo ATipo, const QVariant &AValor) {
  g.wGrupo(QStringLiteral("Parametro"));
  g.wCampo(tcStr, QString(), QStringLiteral("Nome"), 1, 99, 1, ANome);
  g.wCampo(ATipo, QString(), QStringLiteral("Valor"), 0, 0, 1, AValor);
  g.wGrupo(QStringLiteral("/Parametro"));
}

void fecharComando(pcn::TGerador &g) {
  g.wGrupo(QStringLiteral("/Parametros"));
  g.wGrupo(QStringLiteral("/Metodo"));
  g.wGrupo(QStringLiteral("/Componente"));
  g.wGrupo(QStringLiteral("/Integrador"));
}

} // namespace

// ---- requests ----

void TEnviarPagamento::Clear() {
  Identificador = 0;
  ChaveAcessoValidador.clear();
  ChaveRequisicao.clear();
  Estabelecimento.clear();
  SerialPOS.clear();
  CNPJ.clear();
  IcmsBase = 0;
  ValorTotalVenda = 0;
  HabilitarMultiplosPagamentos = false;
  HabilitarControleAntiFraude = false;
  CodigoMoeda.clear();
  EmitirCupomNFCE = false;
  OrigemPagamento.clear();
}

QString TEnviarPagamento::AsXMLString() const {
  TEnviarPagamentoW w(*this);
  w.GerarXml();
  return w.Gerador.ArquivoFormatoXML;
}

void TEnviarPagamento::setAsXMLString(const QString &AValue) { TEnviarPagamentoR(*this).LerXml(AValue); }

void TStatusPagamento::Clear() {
  Identificador = 0;
  ChaveAcessoValidador.clear();
  CodigoAutorizacao.clear();
  Bin.clear();
  DonoCartao.clear();
  DataExpiracao.clear();
  InstituicaoFinanceira.clear();
  Parcelas = 0;
  CodigoPagamento.clear();
  ValorPagamento = 0;
  IDFila = 0;
  Tipo.clear();
  UltimosQuatroDigitos = 0;
}

QString TStatusPagamento::AsXMLString() const {
  TStatusPagamentoW w(*this);
  w.GerarXml();
  return w.Gerador.ArquivoFormatoXML;
}

void TVerificarStatusValidador::Clear() {
  Identificador = 0;
  ChaveAcessoValidador.clear();
  IDFila = 0;
  CNPJ.clear();
}

QString TVerificarStatusValidador::AsXMLString() const {
  TVerificarStatusValidadorW w(*this);
  w.GerarXml();
  return w.Gerador.ArquivoFormatoXML;
}

void TRespostaFiscal::Clear() {
  Identificador = 0;
  ChaveAcessoValidador.clear();
  IDFila = 0;
  for (QString *s :
       {&ChaveAcesso, &Nsu, &NumerodeAprovacao, &Bandeira, &Adquirente, &CNPJ, &ImpressaoFiscal, &NumeroDocumento})
    s->clear();
}

QString TRespostaFiscal::AsXMLString() const {
  TRespostaFiscalW w(*this);
  w.GerarXml();
  return w.Gerador.ArquivoFormatoXML;
}

// ---- writers ----

bool TEnviarPagamentoW::GerarXml() {
  const TEnviarPagamento &m = mensagem_;
  pcn::TGerador &g = Gerador;
  abrirComando(g, m.Identificador, QStringLiteral("EnviarPagamento"), m.ChaveAcessoValidador);
  parametro(g, QStringLiteral("ChaveRequisicao"), tcStr, m.ChaveRequisicao);
  parametro(g, QStringLiteral("Estabelecimento"), tcStr, m.Estabelecimento);
  parametro(g, QStringLiteral("SerialPos"), tcStr, m.SerialPOS);
  parametro(g, QStringLiteral("Cnpj"), tcStr, m.CNPJ);
  parametro(g, QStringLiteral("IcmsBase"), tcDe2, m.IcmsBase);
  if (m.ChaveAcessoValidador == QLatin1String(ChaveAcessoValidadorTeste))
    // The test validator reads the total as the shortest decimal text with a comma.
    parametro(g, QStringLiteral("ValorTotalVenda"), tcStr,
              QLocale::c().toString(m.ValorTotalVenda, 'f', QLocale::FloatingPointShortest).replace(u'.', u','));
  else
    parametro(g, QStringLiteral("ValorTotalVenda"), tcDe2, m.ValorTotalVenda);
  parametro(g, QStringLiteral("HabilitarMultiplosPagamentos"), tcStr, booleano(m.HabilitarMultiplosPagamentos));
  parametro(g, QStringLiteral("HabilitarControleAntiFraude"), tcStr, booleano(m.HabilitarControleAntiFraude));
  parametro(g, QStringLiteral("CodigoMoeda"), tcStr, m.CodigoMoeda);
  parametro(g, QStringLiteral("EmitirCupomNFCE"), tcStr, booleano(m.EmitirCupomNFCE));
  parametro(g, QStringLiteral("OrigemPagamento"), tcStr, m.OrigemPagamento);
  fecharComando(g);
  return g.ListaDeAlertas.isEmpty();
}

bool TStatusPagamentoW::GerarXml() {
  const TStatusPagamento &m = mensagem_;
  pcn::TGerador &g = Gerador;
  abrirComando(g, m.Identificador, QStringLiteral("EnviarStatusPagamento"), m.ChaveAcessoValidador);
  parametro(g, QStringLiteral("CodigoAutorizacao"), tcStr, m.CodigoAutorizacao);
  parametro(g, QStringLiteral("Bin"), tcStr, m.Bin);
  parametro(g, QStringLiteral("DonoCartao"), tcStr, m.DonoCartao);
  parametro(g, QStringLiteral("DataExpiracao"), tcStr, m.DataExpiracao);
  parametro(g, QStringLiteral("InstituicaoFinanceira"), tcStr, m.InstituicaoFinanceira);
  parametro(g, QStringLiteral("Parcelas"), tcInt, m.Parcelas);
  parametro(g, QStringLiteral("CodigoPagamento"), tcStr, m.CodigoPagamento);
  parametro(g, QStringLiteral("ValorPagamento"), tcDe2, m.ValorPagamento);
  parametro(g, QStringLiteral("idFila"), tcInt, m.IDFila);
  parametro(g, QStringLiteral("Tipo"), tcStr, m.Tipo);
  parametro(g, QStringLiteral("UltimosQuatroDigitos"), tcInt, m.UltimosQuatroDigitos);
  fecharComando(g);
  return g.ListaDeAlertas.isEmpty();
}

bool TVerificarStatusValidadorW::GerarXml() {
  const TVerificarStatusValidador &m = mensagem_;
  pcn::TGerador &g = Gerador;
  abrirComando(g, m.Identificador, QStringLiteral("VerificarStatusValidador"), m.ChaveAcessoValidador);
  parametro(g, QStringLiteral("idFila"), tcInt, m.IDFila);
  parametro(g, QStringLiteral("cnpj"), tcStr, m.CNPJ);
  fecharComando(g);
  return g.ListaDeAlertas.isEmpty();
}

bool TRespostaFiscalW::GerarXml() {
  const TRespostaFiscal &m = mensagem_;
  pcn::TGerador &g = Gerador;
  abrirComando(g, m.Identificador, QStringLiteral("RespostaFiscal"), m.ChaveAcessoValidador);
  parametro(g, QStringLiteral("idFila"), tcInt, m.IDFila);
  parametro(g, QStringLiteral("ChaveAcesso"), tcStr, m.ChaveAcesso);
  parametro(g, QStringLiteral("Nsu"), tcStr, m.Nsu);
  parametro(g, QStringLiteral("NumerodeAprovacao"), tcStr, m.NumerodeAprovacao);
  parametro(g, QStringLiteral("Bandeira"), tcStr, m.Bandeira);
  parametro(g, QStringLiteral("Adquirente"), tcStr, m.Adquirente);
  parametro(g, QStringLiteral("CNPJ"), tcStr, m.CNPJ);
  parametro(g, QStringLiteral("ImpressaoFiscal"), tcStr, m.ImpressaoFiscal);
  parametro(g, QStringLiteral("NumeroDocumento"), tcStr, m.NumeroDocumento);
  fecharComando(g);
  return g.ListaDeAlertas.isEmpty();
}

// ---- readers ----

void TRespostaVFPe::setXML(const QString &AValue) {
  xml_ = AValue;
  Ler();
}

bool TEnviarPagamentoR::LerXml(const QString &AXml) {
  TEnviarPagamento &m = mensagem_;
  m.Clear();
  m.Identificador = inteiro(AXml, QStringLiteral("identificador"));
  m.ChaveAcessoValidador = elemento(AXml, QStringLiteral("chaveAcessoValidador"));
  m.ChaveRequisicao = elemento(AXml, QStringLiteral("chaveRequisicao"));
  m.Estabelecimento = elemento(AXml, QStringLiteral("Estabelecimento"));
  m.CNPJ = elemento(AXml, QStringLiteral("CNPJ"));
  m.SerialPOS = elemento(AXml, QStringLiteral("SerialPOS"));
  m.IcmsBase = decimal2(AXml, QStringLiteral("IcmsBase"));
  m.ValorTotalVenda = decimal2(AXml, QStringLiteral("ValorTotalVenda"));
  return true;
}

bool TRespostaPagamentoR::LerXml() {
  TRespostaPagamento &m = mensagem_;
  const QString &x = m.XML();
  m.IDPagamento = inteiro(x, QStringLiteral("IDPagamento"));
  m.Mensagem = elemento(x, QStringLiteral("Mensagem"));
  m.StatusPagamento = elemento(x, QStringLiteral("StatusPagamento"));
  m.Retorno = elemento(x, QStringLiteral("retorno"));
  m.IntegradorResposta.LerResposta(x);
  return true;
}

namespace {
// Answers without any XML of the Integrador are the validator's own text.
bool respostaSemXml(const QString &AXml) {
  return !AXml.contains(QLatin1String("retorno"), Qt::CaseInsensitive) &&
         !AXml.contains(QLatin1String("Integrador"), Qt::CaseInsensitive);
}
} // namespace

bool TRespostaStatusPagamentoR::LerXml() {
  TRespostaStatusPagamento &m = mensagem_;
  const QString &x = m.XML();
  m.IntegradorResposta.Clear();
  if (respostaSemXml(x)) {
    m.Retorno = x;
    return true;
  }
  m.Retorno = elemento(x, QStringLiteral("retorno"));
  m.IntegradorResposta.LerResposta(x);
  return true;
}

bool TRespostaVerificarStatusValidadorR::LerXml() {
  TRespostaVerificarStatusValidador &m = mensagem_;
  const QString &x = m.XML();
  m.CodigoAutorizacao = elemento(x, QStringLiteral("CodigoAutorizacao"));
  m.Bin = elemento(x, QStringLiteral("Bin"));
  m.DonoCartao = elemento(x, QStringLiteral("DonoCartao"));
  m.DataExpiracao = elemento(x, QStringLiteral("DataExpiracao"));
  m.InstituicaoFinanceira = elemento(x, QStringLiteral("InstituicaoFinanceira"));
  m.Parcelas = inteiro(x, QStringLiteral("Parcelas"));
  m.UltimosQuatroDigitos = inteiro(x, QStringLiteral("UltimosQuatroDigitos"));
  m.CodigoPagamento = elemento(x, QStringLiteral("CodigoPagamento"));
  m.ValorPagamento = decimal2(x, QStringLiteral("ValorPagamento"));
  m.IDFila = inteiro(x, QStringLiteral("idFila"));
  m.Tipo = elemento(x, QStringLiteral("Tipo"));
  m.Retorno = elemento(x, QStringLiteral("retorno"));
  m.IntegradorResposta.LerResposta(x);
  return true;
}

bool TRetornoRespostaFiscalR::LerXml() {
  TRetornoRespostaFiscal &m = mensagem_;
  const QString &x = m.XML();
  m.IntegradorResposta.Clear();
  if (respostaSemXml(x)) {
    m.IdRespostaFiscal = x;
    return true;
  }
  m.IdRespostaFiscal = elemento(x, QStringLiteral("retorno"));
  m.IntegradorResposta.LerResposta(x);
  return true;
}

void TRespostaPagamento::Ler() { TRespostaPagamentoR(*this).LerXml(); }
void TRespostaStatusPagamento::Ler() { TRespostaStatusPagamentoR(*this).LerXml(); }
void TRespostaVerificarStatusValidador::Ler() { TRespostaVerificarStatusValidadorR(*this).LerXml(); }
void TRetornoRespostaFiscal::Ler() { TRetornoRespostaFiscalR(*this).LerXml(); }

// ---- sending through the Integrador ----

std::unique_ptr<TRespostaPagamento> TVORuIntegrador::EnviarPagamento(TEnviarPagamento &Pagamento) {
  auto r = std::make_unique<TRespostaPagamento>();
  r->setXML(
      EnviarVFPe(QStringLiteral("EnviarPagamento"), Pagamento.Identificador, [&] { return Pagamento.AsXMLString(); }));
  return r;
}

std::unique_ptr<TRespostaStatusPagamento> TVORuIntegrador::EnviarStatusPagamento(TStatusPagamento &StatusPagamento) {
  auto r = std::make_unique<TRespostaStatusPagamento>();
  r->setXML(EnviarVFPe(QStringLiteral("EnviarStatusPagamento"), StatusPagamento.Identificador,
                       [&] { return StatusPagamento.AsXMLString(); }));
  return r;
}

std::unique_ptr<TRespostaVerificarStatusValidador>
TVORuIntegrador::VerificarStatusValidador(TVerificarStatusValidador &AVerificarStatusValidador) {
  auto r = std::make_unique<TRespostaVerificarStatusValidador>();
  r->setXML(EnviarVFPe(QStringLiteral("VerificarStatusValidador"), AVerificarStatusValidador.Identificador,
                       [&] { return AVerificarStatusValidador.AsXMLString(); }));
  return r;
}

std::unique_ptr<TRetornoRespostaFiscal> TVORuIntegrador::RespostaFiscal(TRespostaFiscal &ARespostaFiscal) {
  auto r = std::make_unique<TRetornoRespostaFiscal>();
  r->setXML(EnviarVFPe(QStringLiteral("RespostaFiscal"), ARespostaFiscal.Identificador,
                       [&] { return ARespostaFiscal.AsXMLString(); }));
  return r;
}

} // namespace dfe

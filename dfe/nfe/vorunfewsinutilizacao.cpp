#include "dfe/nfe/vorunfewsinutilizacao.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/voruintegrador.h"
#include "dfe/core/voruservicos.h"
#include "dfe/core/voruutil.h"
#include "dfe/nfe/pcninutnfe.h"
#include "dfe/nfe/vorunfe.h"
#include "dfe/nfe/vorunfeconfiguracoes.h"
#include "platform/rtl/files.h"

namespace nfe {

using namespace dfe;

TNFeInutilizacao::TNFeInutilizacao(TVORuNFe &AOwner) : TNFeWebService(AOwner) { Clear(); }

void TNFeInutilizacao::Clear() {
  TNFeWebService::Clear();
  FPStatus = stNFeInutilizacao;
  FPLayout = LayNfeInutilizacao;
  ArqEnv = QStringLiteral("ped-inu");
  ArqResp = QStringLiteral("inu");
  cStat = 0;
  dhRecbto = QDateTime();
  TpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
  cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
  // A failed call must not leave the previous range's file as its result.
  Protocolo.clear();
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  XML_ProcInutNFe.clear();
  NomeArquivo.clear();
}

void TNFeInutilizacao::setJustificativa(const QString &AValue) {
  const QString erro = ValidarJustificativaInutilizacao(AValue);
  if (!erro.isEmpty()) GerarException(erro);
  FJustificativa = AValue.trimmed();
}

TpcnModeloDF TNFeInutilizacao::modelo() const {
  bool ok = false;
  const TpcnModeloDF m = StrToTpcnModeloDF(ok, QString::number(Modelo));
  if (!ok) throw EVORuNFeException(QStringLiteral("Modelo Inválido: ") + QString::number(Modelo));
  return m;
}

void TNFeInutilizacao::DefinirURL() {
  const TpcnModeloDF m = modelo();
  VersaoServico.clear();
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  double versao = VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF());
  FPVORuNFe.LerServicoDeParams(ModeloDFToNome(m), FPConfiguracoesNFe.WebServices().UF(),
                               FPConfiguracoesNFe.WebServices().Ambiente, LayOutToServico(FPLayout), versao, URL,
                               Servico, SoapAction);
  VersaoServico = FormatarVersaoDFe(versao);
}

void TNFeInutilizacao::DefinirServicoEAction() {
  const TGeralConfNFe &g = FPConfiguracoesNFe.Geral();
  if (g.VersaoDF() >= ve400) {
    if (Servico.isEmpty()) Servico = GetUrlWsd() + QStringLiteral("NFeInutilizacao4");
    if (SoapAction.isEmpty()) SoapAction = Servico + QStringLiteral("/nfeInutilizacaoNF");
    return;
  }
  if (g.VersaoDF() == ve310 && FPConfiguracoesNFe.WebServices().UFCodigo() == 29 && modelo() == moNFe &&
      g.FormaEmissao == teNormal) {
    if (Servico.isEmpty()) Servico = GetUrlWsd() + QStringLiteral("NfeInutilizacao");
    SoapAction = Servico + QStringLiteral("/NfeInutilizacao");
  } else {
    Servico = GetUrlWsd() + QStringLiteral("NfeInutilizacao2");
    SoapAction = Servico;
  }
}

void TNFeInutilizacao::DefinirDadosIntegrador() {
  TNFeWebService::DefinirDadosIntegrador();
  TVORuIntegrador *i = FPDFeOwner.Integrador();
  if (!i) return;
  i->SetParametro(QStringLiteral("versaoDados"), VersaoDFToStr(FPConfiguracoesNFe.Geral().VersaoDF()));
  i->SetNomeMetodo(QStringLiteral("NfeInutilizacao2Soap12"),
                   FPConfiguracoesNFe.WebServices().Ambiente == taHomologacao);
}

void TNFeInutilizacao::DefinirDadosMsg() {
  TinutNFe inut;
  inut.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
  inut.cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
  inut.ano = Ano;
  inut.CNPJ = CNPJ;
  inut.modelo = Modelo;
  inut.serie = Serie;
  inut.nNFIni = NumeroInicial;
  inut.nNFFin = NumeroFinal;
  inut.xJust = FJustificativa;
  inut.Versao = VersaoServico;
  const QString xml = inut.GerarXML();
  FID = inut.ID;
  DadosMsg.clear();
  AssinarXML(xml, QStringLiteral("inutNFe"), QStringLiteral("infInut"),
             QStringLiteral("Falha ao assinar Inutilização Nota Fiscal Eletrônica "));
  // A signing failure a log handler took still sends nothing.
  if (DadosMsg.isEmpty())
    throw EVORuNFeException(QStringLiteral("Falha ao assinar Inutilização Nota Fiscal Eletrônica "));
}

QString TNFeInutilizacao::GerarPrefixoArquivo() {
  QString p = FID;
  if (p.startsWith(QLatin1String("ID"))) p.remove(0, 2);
  return p.trimmed();
}

QString TNFeInutilizacao::ObterPathInutilizacao() {
  TArquivosConfNFe &a = FPConfiguracoesNFe.Arquivos();
  return a.GetPathInu(a.SepararPorCNPJ ? CNPJ : QString(), QString(), ModeloDFToNome(modelo()));
}

bool TNFeInutilizacao::TratarResposta() {
  RetWS = ExtrairResultado({QStringLiteral("nfeInutilizacaoNF2Result"), QStringLiteral("nfeInutilizacaoNFResult"),
                            QStringLiteral("nfeResultMsg")});
  VerificarSemResposta();

  TRetInutNFe ret;
  ret.XmlRetorno = RetWS;
  ret.LerXml();
  versao = ret.versao;
  TpAmb = ret.tpAmb;
  verAplic = ret.verAplic;
  cStat = ret.cStat;
  xMotivo = ret.xMotivo;
  cUF = ret.cUF;
  dhRecbto = ret.dhRecbto;
  Protocolo = ret.nProt;
  Msg = xMotivo;

  // 563: the same range was asked for before; its file is kept all the same.
  if (cStat == 102 || cStat == 563) {
    XML_ProcInutNFe = GerarProcInutNFe(VersaoServico, DadosMsg, RetWS);
    const QString nome = GerarPrefixoArquivo() + QStringLiteral("-procInutNFe.xml");
    const QString pasta = ObterPathInutilizacao();
    NomeArquivo = includeTrailingPathDelimiter(pasta) + nome;
    if (FPConfiguracoesNFe.Arquivos().Salvar) FPDFeOwner.Gravar(nome, XML_ProcInutNFe, pasta, true);
  }
  return cStat == 102;
}

QString TNFeInutilizacao::GerarMsgLog() {
  const QString crlf = QStringLiteral("\r\n");
  const QString recebimento = dhRecbto.isValid() && dhRecbto != DataZero()
                                  ? dhRecbto.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                                  : QString();
  return QStringLiteral("Versão Layout: %1 ").arg(versao) + crlf +
         QStringLiteral("Ambiente: %1 ").arg(pcn::TpAmbToStr(TpAmb)) + crlf +
         QStringLiteral("Versão Aplicativo: %1 ").arg(verAplic) + crlf +
         QStringLiteral("Status Código: %1 ").arg(cStat) + crlf + QStringLiteral("Status Descrição: %1 ").arg(xMotivo) +
         crlf + QStringLiteral("UF: %1 ").arg(pcn::CUFtoUF(cUF)) + crlf +
         QStringLiteral("Recebimento: %1 ").arg(recebimento) + crlf;
}

} // namespace nfe

namespace nfe {

void TWebServices::Inutiliza(const QString &ACNPJ, const QString &AJustificativa, int Ano, int Modelo, int Serie,
                             int NumeroInicial, int NumeroFinal) {
  const QString cnpj = dfe::OnlyNumber(ACNPJ);
  if (!dfe::ValidarCNPJouCPF(cnpj))
    throw EVORuNFeException(QStringLiteral("CNPJ: ") + cnpj + QStringLiteral(", inválido."));
  TNFeInutilizacao &s = *FInutilizacao;
  s.CNPJ = cnpj;
  s.Modelo = Modelo;
  s.Serie = Serie;
  s.Ano = Ano;
  s.NumeroInicial = NumeroInicial;
  s.NumeroFinal = NumeroFinal;
  s.setJustificativa(AJustificativa);
  // A log handler may have taken the justification's failure: the range is
  // still not sent with it.
  if (!ValidarJustificativaInutilizacao(s.Justificativa()).isEmpty()) return;
  if (!s.Executar()) FVORuNFe.GerarException(s.Msg);
}

} // namespace nfe

#include "dfe/nfe/vorunfewsdistribuicao.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/voruservicos.h"
#include "dfe/core/voruutil.h"
#include "dfe/nfe/vorunfe.h"

#include <QDir>

namespace nfe {

namespace {

bool dataVazia(const QDateTime &d) { return !d.isValid() || d == dfe::DataZero(); }

bool ehEvento(dfe::TSchemaDFe s) { return s == dfe::schresEvento || s == dfe::schprocEventoNFe; }

// The name is made of what the authority sent: only letters, digits, '-',
// '_' and '.' are kept, so that no answer can point a file elsewhere.
QString nomeSeguro(const QString &ANome) {
  QString r;
  for (const QChar c : ANome)
    if ((c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('-') || c == QLatin1Char('_') ||
        c == QLatin1Char('.'))
      r += c;
  return r;
}

} // namespace

TDistribuicaoDFe::TDistribuicaoDFe(TVORuNFe &AOwner) : TNFeWebService(AOwner) { Clear(); }

void TDistribuicaoDFe::Clear() {
  TNFeWebService::Clear();
  FPStatus = stDistDFeInt;
  FPLayout = LayDistDFeInt;
  ArqEnv = QStringLiteral("con-dist-dfe");
  ArqResp = QStringLiteral("dist-dfe");
  BodyElement = QStringLiteral("nfeDistDFeInteresse");
  retDistDFeInt_ = std::make_unique<dfe::TRetDistDFeInt>(FPDFeOwner, QStringLiteral("NFe"));
  listaArqs_.clear();
}

void TDistribuicaoDFe::DefinirURL() {
  VersaoServico.clear();
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  const TConfiguracoesNFe &c = FPConfiguracoesNFe;
  double versao = VersaoDFToDbl(c.Geral().VersaoDF());
  FPVORuNFe.LerServicoDeParams(ModeloDFToNome(ExtrairModeloDFChave(chNFe)), QStringLiteral("AN"),
                               c.WebServices().Ambiente, LayOutToServico(FPLayout), versao, URL, Servico, SoapAction);
  VersaoServico = dfe::FormatarVersaoDFe(versao);
}

void TDistribuicaoDFe::DefinirServicoEAction() {
  Servico = GetUrlWsd() + QStringLiteral("NFeDistribuicaoDFe");
  SoapAction = Servico + QStringLiteral("/nfeDistDFeInteresse");
}

void TDistribuicaoDFe::DefinirDadosMsg() {
  dfe::TDistDFeInt d(VersaoServico, QStringLiteral("xmlns=\"") + FPVORuNFe.GetNameSpaceURI() + QLatin1Char('"'),
                     QStringLiteral("nfeDadosMsg"), QStringLiteral("consChNFe"), QStringLiteral("chNFe"), true);
  d.tpAmb = FPConfiguracoes.WebServices().Ambiente;
  d.cUFAutor = cUFAutor;
  d.CNPJCPF = CNPJCPF;
  d.ultNSU = ultNSU.trimmed();
  d.NSU = NSU.trimmed();
  d.Chave = chNFe.trimmed();
  DadosMsg = d.GerarXML();
}

QString TDistribuicaoDFe::GerarPathDistribuicao(const dfe::TdocZipCollectionItem &AItem) {
  TConfiguracoesNFe &c = FPConfiguracoesNFe;
  TArquivosConfNFe &a = c.Arquivos();
  QDateTime data;
  if (a.EmissaoPathNFe) {
    if (!dataVazia(AItem.resDFe.dhEmi))
      data = AItem.resDFe.dhEmi;
    else if (!dataVazia(AItem.resEvento.dhEvento))
      data = AItem.resEvento.dhEvento;
    else
      data = AItem.procEvento.dhEvento;
  } else {
    data = QDateTime::currentDateTime();
  }
  const dfe::TresDFe &d = AItem.resDFe;
  switch (AItem.schema) {
  case dfe::schresEvento:
    return a.GetPathDownloadEvento(AItem.resEvento.tpEvento, d.xNome, AItem.resEvento.CNPJCPF, d.IE, data);
  case dfe::schprocEventoNFe:
    return a.GetPathDownloadEvento(AItem.procEvento.tpEvento, d.xNome, AItem.procEvento.CNPJ, d.IE, data);
  case dfe::schresNFe:
  case dfe::schprocNFe:
    return a.GetPathDownload(d.xNome, d.CNPJCPF, d.IE, data);
  default:
    // The NF-e distribution returns only the four schemas above; anything
    // else is filed with the documents.
    return a.GetPathDownload(d.xNome, d.CNPJCPF, d.IE, data);
  }
}

bool TDistribuicaoDFe::TratarResposta() {
  RetWS = ExtrairResultado({QStringLiteral("nfeDistDFeInteresseResult"), QStringLiteral("nfeResultMsg")});
  VerificarSemResposta();
  dfe::TRetDistDFeInt &r = *retDistDFeInt_;
  r.XmlRetorno = RetWS;
  if (!r.LerXml()) {
    // A batch that cannot be read whole (a damaged document) is no success:
    // the caller would move on past its last NSU and never see the lost documents.
    Msg = QStringLiteral("Resposta da Distribuição de DFe não pôde ser lida por inteiro: nenhum documento foi "
                         "gravado; consulte novamente a partir do mesmo NSU.");
    return false;
  }

  TArquivosConfNFe &a = FPConfiguracoesNFe.Arquivos();
  for (const auto &item : r.docZip) {
    if (item->XML.isEmpty()) continue;
    NomeArq = nomeSeguro(r.GerarNomeArquivo(*item));
    const QString pasta = GerarPathDistribuicao(*item);
    const QString completo = QDir(pasta).filePath(NomeArq);
    if (!NomeArq.isEmpty()) listaArqs_ << completo;
    item->NomeArq = completo;
    if (a.Salvar && !NomeArq.isEmpty() && (!ehEvento(item->schema) || a.SalvarEvento))
      FPDFeOwner.Gravar(NomeArq, item->XML, pasta);
  }
  Msg = r.xMotivo;
  return r.cStat == 137 || r.cStat == 138;
}

QString TDistribuicaoDFe::GerarMsgLog() {
  const dfe::TRetDistDFeInt &r = *retDistDFeInt_;
  const QString fim = QStringLiteral("\r\n");
  return QStringLiteral("Versão Layout: %1 ").arg(r.versao) + fim +
         QStringLiteral("Ambiente: %1 ").arg(pcn::TpAmbToStr(r.tpAmb)) + fim +
         QStringLiteral("Versão Aplicativo: %1 ").arg(r.verAplic) + fim +
         QStringLiteral("Status Código: %1 ").arg(r.cStat) + fim +
         QStringLiteral("Status Descrição: %1 ").arg(r.xMotivo) + fim +
         QStringLiteral("Resposta: %1 ")
             .arg(dataVazia(r.dhResp) ? QString() : r.dhResp.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))) +
         fim + QStringLiteral("Último NSU: %1 ").arg(r.ultNSU) + fim + QStringLiteral("Máximo NSU: %1 ").arg(r.maxNSU) +
         fim;
}

QString TDistribuicaoDFe::GerarMsgErro(const std::exception &) {
  return QStringLiteral("WebService Distribuição de DFe:") + QStringLiteral("\r\n") +
         QStringLiteral("- Inativo ou Inoperante tente novamente.");
}

} // namespace nfe

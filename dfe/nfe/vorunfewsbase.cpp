#include "dfe/nfe/vorunfewsbase.h"

#include "dfe/core/vorudfeutil.h"
#include "dfe/nfe/vorunfe.h"

#include <QRegularExpression>

namespace nfe {

TNFeWebServiceBase::TNFeWebServiceBase(TVORuNFe &AOwner)
    : dfe::TDFeWebService(AOwner), FPVORuNFe(AOwner), FPConfiguracoesNFe(AOwner.Configuracoes()) {}

void TNFeWebServiceBase::Clear() {
  dfe::TDFeWebService::Clear();
  FPStatus = stIdle;
}

void TNFeWebServiceBase::InicializarServico() {
  dfe::TDFeWebService::InicializarServico();
  oldHeaderElement_ = HeaderElement;
  if (FPConfiguracoesNFe.Geral().VersaoDF() == ve400) HeaderElement.clear();
  FPVORuNFe.SetStatus(FPStatus);
}

void TNFeWebServiceBase::DefinirURL() {
  VersaoServico.clear();
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  const TConfiguracoesNFe &c = FPConfiguracoesNFe;
  double versao = VersaoDFToDbl(c.Geral().VersaoDF());
  FPVORuNFe.LerServicoDeParams(FPVORuNFe.GetNomeModeloDFe(), c.WebServices().UF(), c.WebServices().Ambiente,
                                LayOutToServico(FPLayout), versao, URL, Servico, SoapAction);
  VersaoServico = QString::number(versao, 'f', 2);
}

void TNFeWebServiceBase::FinalizarServico() {
  HeaderElement = oldHeaderElement_;
  FPVORuNFe.SetStatus(stIdle);
}

QString TNFeWebServiceBase::GerarVersaoDadosSoap() {
  if (VersaoServico.isEmpty()) {
    const TConfiguracoesNFe &c = FPConfiguracoesNFe;
    VersaoServico = QString::number(FPVORuNFe.LerVersaoDeParams(FPVORuNFe.GetNomeModeloDFe(), c.WebServices().UF(),
                                                                 c.WebServices().Ambiente, LayOutToServico(FPLayout),
                                                                 VersaoDFToDbl(c.Geral().VersaoDF())),
                                    'f', 2);
  }
  return QStringLiteral("<versaoDados>") + VersaoServico + QStringLiteral("</versaoDados>");
}

TpcnModeloDF TNFeWebServiceBase::ExtrairModeloDFChave(const QString &AChave) const {
  const TpcnModeloDF configurado = FPConfiguracoesNFe.Geral().ModeloDF();
  const QString chave = dfe::ObterChaveSemPrefixo(AChave.trimmed());
  if (chave.isEmpty()) return configurado;
  bool ok = false;
  const TpcnModeloDF m = StrToTpcnModeloDF(ok, chave.mid(20, 2));
  return ok ? m : configurado;
}

QString TNFeWebServiceBase::ExtrairResultado(const QStringList &ANomes) const {
  for (const QString &e : ANomes) {
    const QString nome = QRegularExpression::escape(e);
    const QRegularExpression re(QStringLiteral("<(?:[\\w.-]+:)?") + nome + QStringLiteral("(?:\\s[^>]*)?>(.*?)</(?:[\\w.-]+:)?") +
                                    nome + QStringLiteral("\\s*>"),
                                QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(RetornoWS);
    if (m.hasMatch()) return m.captured(1).trimmed();
  }
  return QString();
}

} // namespace nfe

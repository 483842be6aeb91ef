#include "dfe/nfe/vorunfewsbase.h"

#include "dfe/core/vorudfeutil.h"
#include "dfe/nfe/vorunfe.h"

#include <QRegularExpression>

namespace nfe {

TNFeWebServiceBase::TNFeWebServiceBase(TVORuNFe &AOwner) : dfe::TDFeWebService(AOwner), FPNFeOwner(AOwner) {}

TConfiguracoesNFe &TNFeWebServiceBase::ConfiguracoesNFe() const { return FPNFeOwner.Configuracoes(); }

void TNFeWebServiceBase::Clear() {
  dfe::TDFeWebService::Clear();
  Status = stIdle;
}

void TNFeWebServiceBase::InicializarServico() {
  dfe::TDFeWebService::InicializarServico();
  oldHeaderElement_ = HeaderElement;
  if (ConfiguracoesNFe().Geral().VersaoDF() == ve400) HeaderElement.clear();
  FPNFeOwner.SetStatus(Status);
}

void TNFeWebServiceBase::DefinirURL() {
  VersaoServico.clear();
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  const TConfiguracoesNFe &c = ConfiguracoesNFe();
  double versao = VersaoDFToDbl(c.Geral().VersaoDF());
  FPNFeOwner.LerServicoDeParams(FPNFeOwner.GetNomeModeloDFe(), c.WebServices().UF(), c.WebServices().Ambiente,
                                LayOutToServico(Layout), versao, URL, Servico, SoapAction);
  VersaoServico = QString::number(versao, 'f', 2);
}

void TNFeWebServiceBase::FinalizarServico() {
  HeaderElement = oldHeaderElement_;
  FPNFeOwner.SetStatus(stIdle);
}

QString TNFeWebServiceBase::GerarVersaoDadosSoap() {
  if (VersaoServico.isEmpty()) {
    const TConfiguracoesNFe &c = ConfiguracoesNFe();
    VersaoServico = QString::number(FPNFeOwner.LerVersaoDeParams(FPNFeOwner.GetNomeModeloDFe(), c.WebServices().UF(),
                                                                 c.WebServices().Ambiente, LayOutToServico(Layout),
                                                                 VersaoDFToDbl(c.Geral().VersaoDF())),
                                    'f', 2);
  }
  return QStringLiteral("<versaoDados>") + VersaoServico + QStringLiteral("</versaoDados>");
}

TpcnModeloDF TNFeWebServiceBase::ExtrairModeloDFChave(const QString &AChave) const {
  const TpcnModeloDF configurado = ConfiguracoesNFe().Geral().ModeloDF();
  const QString chave = dfe::ObterChaveSemPrefixo(AChave.trimmed());
  if (chave.isEmpty()) return configurado;
  bool ok = false;
  const TpcnModeloDF m = StrToTpcnModeloDF(ok, chave.mid(20, 2));
  return ok ? m : configurado;
}

QString TNFeWebServiceBase::SepararDados(const QString &ATexto, const QStringList &AElementos) {
  for (const QString &e : AElementos) {
    const QString nome = QRegularExpression::escape(e);
    const QRegularExpression re(QStringLiteral("<(?:[\\w.-]+:)?") + nome + QStringLiteral("(?:\\s[^>]*)?>(.*?)</(?:[\\w.-]+:)?") +
                                    nome + QStringLiteral("\\s*>"),
                                QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(ATexto);
    if (m.hasMatch()) return m.captured(1).trimmed();
  }
  return QString();
}

} // namespace nfe

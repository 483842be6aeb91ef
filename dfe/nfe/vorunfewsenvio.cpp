#include "dfe/nfe/vorunfewsenvio.h"

#include "dfe/core/pcnleitor.h"

namespace nfe {

namespace {

// The trimmed content of the element written exactly "soap:Body".
QString corpoSoap(const QString &ATexto) {
  const int abre = ATexto.indexOf(QLatin1String("<soap:Body"));
  if (abre < 0) return QString();
  const int fimAbre = ATexto.indexOf(QLatin1Char('>'), abre);
  const QChar depois = abre + 10 < ATexto.size() ? ATexto.at(abre + 10) : QChar();
  if (fimAbre < 0 || !(depois == QLatin1Char('>') || depois.isSpace())) return QString();
  const int fecha = ATexto.indexOf(QLatin1String("</soap:Body>"), fimAbre);
  if (fecha < 0) return QString();
  return ATexto.mid(fimAbre + 1, fecha - fimAbre - 1).trimmed();
}

} // namespace

TNFeEnvioWebService::TNFeEnvioWebService(TVORuNFe &AOwner) : TNFeWebService(AOwner) { Clear(); }

void TNFeEnvioWebService::Clear() {
  TNFeWebService::Clear();
  FPStatus = stEnvioWebService;
}

void TNFeEnvioWebService::DefinirURL() { URL = URLEnvio; }

void TNFeEnvioWebService::DefinirServicoEAction() {
  SoapAction = SoapActionEnvio;
  Servico = SoapActionEnvio;
}

void TNFeEnvioWebService::DefinirDadosMsg() {
  pcn::TLeitor leitor;
  leitor.Grupo = XMLEnvio;
  versao_ = leitor.rAtributo(QStringLiteral("versao"));
  DadosMsg = XMLEnvio;
}

QString TNFeEnvioWebService::GerarVersaoDadosSoap() {
  return QStringLiteral("<versaoDados>") + versao_ + QStringLiteral("</versaoDados>");
}

bool TNFeEnvioWebService::TratarResposta() {
  RetWS = corpoSoap(RetornoWS);
  VerificarSemResposta();
  return true;
}

QString TNFeEnvioWebService::GerarMsgErro(const std::exception &) {
  return QStringLiteral("WebService: ") + Servico + QStringLiteral("\r\n") +
         QStringLiteral("- Inativo ou Inoperante tente novamente.");
}

} // namespace nfe

// The pass-through call: the caller's message to the caller's endpoint and
// action, the answer's SOAP body back unjudged.
#include "dfe/core/vorudfeexception.h"
#include "dfe/nfe/vorunfewsenvio.h"

#include "../core/qstringprint.h"
#include "wsnfefixture.h"

#include <gtest/gtest.h>

using namespace nfe;

namespace {

const QString kMensagem = QStringLiteral("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                         "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");
const QString kAcao = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");

class WsEnvioTest : public WsNFeTest {};

TEST_F(WsEnvioTest, TheMessageGoesAsItIsAndTheBodyComesBackWhateverItsStatus) {
  nfe.Configuracoes().Geral().Salvar = true;
  nfe.Configuracoes().WebServices().Salvar = true;
  nfe.Configuracoes().Geral().setVersaoDF(ve310);
  const QString corpo = QStringLiteral("<nfeResultMsg xmlns=\"x\"><retConsStatServ><cStat>999</cStat>"
                                       "<xMotivo>Rejeicao</xMotivo></retConsStatServ></nfeResultMsg>");
  sefaz.responderHttp(
      QStringLiteral("Servico"),
      {fakes::FakeAnswer{200,
                         {},
                         QStringLiteral("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
                                        "<soap:Body>\n %1 \n</soap:Body></soap:Envelope>")
                             .arg(corpo)
                             .toUtf8(),
                         "application/soap+xml"}});
  TNFeEnvioWebService e(nfe);
  e.XMLEnvio = kMensagem;
  e.URLEnvio = sefaz.servidor().url(QStringLiteral("/Qualquer/Servico"));
  e.SoapActionEnvio = kAcao;
  ASSERT_TRUE(e.Executar());
  EXPECT_EQ(e.RetWS, corpo);
  EXPECT_EQ(e.Versao(), QStringLiteral("4.00"));
  const QString env = ultima().envelope;
  // A 3.10 layout keeps the header: it carries the message's own version.
  EXPECT_TRUE(env.contains(QStringLiteral("<soap12:Header><nfeCabecMsg xmlns=\"") + kAcao +
                           QStringLiteral("\"><cUF>35</cUF><versaoDados>4.00</versaoDados></nfeCabecMsg>")))
      << env.toStdString();
  EXPECT_TRUE(env.contains(QStringLiteral("<nfeDadosMsg xmlns=\"") + kAcao + QStringLiteral("\">") + kMensagem +
                           QStringLiteral("</nfeDadosMsg>")))
      << env.toStdString();
  EXPECT_EQ(ultima().soapAction, kAcao.toUtf8());
  // No name parts: nothing saved.
  EXPECT_TRUE(QDir(dir() + QStringLiteral("/docs")).entryList(QDir::Files).isEmpty());

  // Single quotes; and a message without any version.
  e.XMLEnvio = QStringLiteral("<a versao='1.10'/>");
  ASSERT_TRUE(e.Executar());
  EXPECT_EQ(e.Versao(), QStringLiteral("1.10"));
  e.XMLEnvio = QStringLiteral("<a/>");
  ASSERT_TRUE(e.Executar());
  EXPECT_TRUE(e.Versao().isEmpty());
}

TEST_F(WsEnvioTest, MissingEndpointOrActionAndAnotherBodyPrefixFail) {
  struct Caso {
    QString url, acao;
    QByteArray resposta;
    QString erro;
  } casos[] = {
      {QString(), kAcao, {}, QStringLiteral("URL não definida para: TNFeEnvioWebService")},
      {QStringLiteral("/Qualquer/Servico"),
       QString(),
       {},
       QStringLiteral("Servico não definido para: TNFeEnvioWebService")},
      {QStringLiteral("/Qualquer/Servico"), kAcao,
       "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><a/></env:Body></env:Envelope>",
       QStringLiteral("Erro ao obter resposta do webservice.")},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.erro.toStdString());
    sefaz.responderHttp(QStringLiteral("Servico"), {fakes::FakeAnswer{200, {}, k.resposta, "application/soap+xml"}});
    TNFeEnvioWebService e(nfe);
    e.XMLEnvio = kMensagem;
    e.URLEnvio = k.url.isEmpty() ? QString() : sefaz.servidor().url(k.url);
    e.SoapActionEnvio = k.acao;
    const qsizetype antes = sefaz.chamadas().size();
    try {
      e.Executar();
      ADD_FAILURE() << "no error";
    } catch (const dfe::EVORuDFeException &x) {
      EXPECT_TRUE(x.message().startsWith(k.erro)) << x.message().toStdString();
    }
    EXPECT_EQ(sefaz.chamadas().size(), antes + (k.resposta.isEmpty() ? 0 : 1));
  }
}

} // namespace

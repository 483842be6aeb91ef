// NFC-e security-code administration: the request and answer messages, and
// the service against the fake authority, where no token may reach a saved
// file or the log.
#include "dfe/core/vorudfeexception.h"
#include "dfe/nfe/pcnadmcscnfce.h"
#include "dfe/nfe/vorunfewscsc.h"

#include "../core/qstringprint.h"
#include "wsnfefixture.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace nfe;

namespace {

const QString kToken1 = QStringLiteral("A1B2C3D4E5F6A7B8C9D0E1F2A3B4C5D6E7F8");
const QString kToken2 = QStringLiteral("Z9Y8X7W6V5U4T3S2R1Q0P9O8N7M6L5K4J3I2");

QString retAdm(int cStat, const QString &dados) {
  return QStringLiteral("<retAdmCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
                        "<tpAmb>2</tpAmb><indOp>%1</indOp><cStat>%2</cStat><xMotivo>Motivo %2</xMotivo>%3"
                        "</retAdmCscNFCe>")
      .arg(cStat == 150 ? 1 : 3)
      .arg(cStat)
      .arg(dados);
}

QString dadosCsc(int id, const QString &token) {
  return QStringLiteral("<dadosCsc><idCsc>%1</idCsc><codigoCsc>%2</codigoCsc></dadosCsc>").arg(id).arg(token);
}

TEST(AdmCSCNFCe, OnlyARevocationCarriesTheCodeGroup) {
  struct Caso {
    TpcnIndOperacao op;
    const char *esperado;
  } casos[] = {
      {ioConsultaCSC, "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2</tpAmb>"
                      "<indOp>1</indOp><raizCNPJ>12345678</raizCNPJ></admCscNFCe>"},
      {ioNovoCSC, "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2</tpAmb>"
                  "<indOp>2</indOp><raizCNPJ>12345678</raizCNPJ></admCscNFCe>"},
      {ioRevogaCSC, "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2</tpAmb>"
                    "<indOp>3</indOp><raizCNPJ>12345678</raizCNPJ><dadosCsc><idCsc>000002</idCsc>"
                    "<codigoCsc>T&lt;1&amp;</codigoCsc></dadosCsc></admCscNFCe>"},
  };
  for (const Caso &k : casos) {
    TAdmCSCNFCe a;
    a.Versao = QStringLiteral("1.00");
    a.tpAmb = dfe::taHomologacao;
    a.indOP = k.op;
    a.raizCNPJ = QStringLiteral("12345678");
    a.idCsc = 2;
    a.codigoCsc = QStringLiteral("T<1&");
    EXPECT_EQ(a.GerarXML(), QString::fromUtf8(k.esperado));
  }
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^\\d{14}-ped-csc\\.xml$")).match(TAdmCSCNFCe::ObterNomeArquivo()).hasMatch());
}

TEST(RetAdmCSCNFCe, ReadsEveryCodeInOrderAndRefusesWhatIsNoAnswer) {
  TRetAdmCSCNFCe r;
  r.XmlRetorno = QStringLiteral("<ns:retAdmCscNFCe xmlns:ns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
                                "<ns:tpAmb>2</ns:tpAmb><ns:indOp>1</ns:indOp><ns:cStat>150</ns:cStat>"
                                "<ns:xMotivo>Consulta realizada</ns:xMotivo>"
                                "<ns:dadosCsc><ns:idCsc>1</ns:idCsc><ns:codigoCsc>") +
                 kToken1 +
                 QStringLiteral("</ns:codigoCsc></ns:dadosCsc><ns:dadosCsc><ns:idCsc>000002</ns:idCsc>"
                                "<ns:codigoCsc>") +
                 kToken2 + QStringLiteral("</ns:codigoCsc></ns:dadosCsc></ns:retAdmCscNFCe>");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.versao, QStringLiteral("1.00"));
  EXPECT_EQ(r.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(r.indOP, ioConsultaCSC);
  EXPECT_EQ(r.cStat, 150);
  EXPECT_EQ(r.xMotivo, QStringLiteral("Consulta realizada"));
  ASSERT_EQ(r.dadosCsc.Count(), 2);
  EXPECT_EQ(r.dadosCsc[0].idCsc, 1);
  EXPECT_EQ(r.dadosCsc[0].codigoCsc, kToken1);
  EXPECT_EQ(r.dadosCsc[1].idCsc, 2);
  EXPECT_EQ(r.dadosCsc[1].codigoCsc, kToken2);

  // A second reading replaces the codes; an operation outside the table reads as a query.
  r.XmlRetorno = retAdm(153, QString()).replace(QLatin1String("<indOp>3</indOp>"), QLatin1String("<indOp>9</indOp>"));
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.dadosCsc.Count(), 0);
  EXPECT_EQ(r.indOP, ioConsultaCSC);

  for (const char *ruim : {"", "<retAdmCscNFCe><cStat>150"}) {
    r.XmlRetorno = QString::fromUtf8(ruim);
    EXPECT_FALSE(r.LerXml()) << ruim;
  }
}

class WsCscTest : public WsNFeTest {
protected:
  void SetUp() override {
    WsNFeTest::SetUp();
    nfe.Configuracoes().Geral().setModeloDF(moNFCe);
    nfe.Configuracoes().Geral().Salvar = true;
    nfe.Configuracoes().WebServices().Salvar = true;
  }
  // Neither token in any file under the test's folder nor in the log.
  void semToken() {
    QDirIterator it(dir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray b = f.readAll();
      EXPECT_FALSE(b.contains(kToken1.toUtf8()) || b.contains(kToken2.toUtf8())) << f.fileName().toStdString();
    }
    for (const QString &l : log)
      EXPECT_FALSE(l.contains(kToken1) || l.contains(kToken2)) << l.toStdString();
  }
};

TEST_F(WsCscTest, QueryNewAndRevokeKeepTheirHeaderAndLeaveNoTokenBehind) {
  struct Caso {
    TpcnIndOperacao op;
    int cStat;
    QString dados;
    int codigos;
  } casos[] = {
      {ioConsultaCSC, 150, dadosCsc(1, kToken1) + dadosCsc(2, kToken2), 2},
      {ioNovoCSC, 151, dadosCsc(3, kToken2), 1},
      {ioRevogaCSC, 152, QString(), 0},
  };
  TAdministrarCSCNFCe s(nfe);
  for (const Caso &k : casos) {
    SCOPED_TRACE(int(k.op));
    sefaz.responder(QStringLiteral("AdministrarCSCNFCe"), {retAdm(k.cStat, k.dados)},
                    QStringLiteral("admCscNFCeResult"));
    s.RaizCNPJ = QStringLiteral("12345678");
    s.indOP = k.op;
    s.idCsc = 1;
    s.codigoCsc = kToken1;
    ASSERT_TRUE(s.Executar());
    EXPECT_EQ(s.Msg, QStringLiteral("Motivo %1").arg(k.cStat));
    ASSERT_EQ(s.retAdmCSCNFCe().dadosCsc.Count(), k.codigos);
    const fakes::SefazCall chamada = ultima();
    EXPECT_EQ(chamada.secao, QStringLiteral("NFCe_SP_H"));
    const QString env = chamada.envelope;
    // Layout 4.00, yet this call has its SOAP header.
    EXPECT_TRUE(env.contains(QLatin1String(
        "<soap12:Header><nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe\"><cUF>35</cUF>"
        "<versaoDados>1.00</versaoDados></nfeCabecMsg></soap12:Header>")))
        << env.toStdString();
    EXPECT_EQ(chamada.soapAction, QByteArray("http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe/admCscNFCe"));
    EXPECT_EQ(env.contains(QStringLiteral("<idCsc>000001</idCsc><codigoCsc>") + kToken1), k.op == ioRevogaCSC)
        << env.toStdString();
    EXPECT_EQ(s.HeaderElement, QStringLiteral("nfeCabecMsg"));
  }
  EXPECT_EQ(s.retAdmCSCNFCe().cStat, 152);
  EXPECT_TRUE(log.contains(QStringLiteral(
      "Versão Layout: 1.00 \r\nAmbiente: 2 \r\nStatus Código: 152 \r\nStatus Descrição: Motivo 152 \r\n")))
      << log.join(u'|').toStdString();
  EXPECT_TRUE(QDir(dir() + QStringLiteral("/docs")).entryList(QDir::Files).isEmpty());
  semToken();
}

TEST_F(WsCscTest, ARejectionIsFalseAndBrokenAnswersLeaveNoTokenInTheLog) {
  TAdministrarCSCNFCe s(nfe);
  s.RaizCNPJ = QStringLiteral("12345678");
  s.indOP = ioRevogaCSC;
  s.idCsc = 2;
  s.codigoCsc = kToken1;
  sefaz.responder(QStringLiteral("AdministrarCSCNFCe"), {retAdm(462, QString())}, QStringLiteral("admCscNFCeResult"));
  EXPECT_FALSE(s.Executar());
  EXPECT_EQ(s.Msg, QStringLiteral("Motivo 462"));

  // Tokens in an answer without the expected element: the error names no token.
  sefaz.responder(QStringLiteral("AdministrarCSCNFCe"), {retAdm(150, dadosCsc(1, kToken2))},
                  QStringLiteral("outroResult"));
  try {
    s.Executar();
    FAIL() << "no error";
  } catch (const dfe::EVORuDFeException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Erro ao obter resposta do webservice."));
  }
  // A server error whose page quotes the request.
  sefaz.tratar(QStringLiteral("AdministrarCSCNFCe"), [](const fakes::SefazCall &c, int) {
    return fakes::FakeAnswer{500, {}, "erro: " + c.envelope.toUtf8(), "text/plain"};
  });
  try {
    s.Executar();
    FAIL() << "no error";
  } catch (const dfe::EVORuDFeException &e) {
    EXPECT_TRUE(e.message().startsWith(QLatin1String("Erro Interno: 0\r\nErro HTTP: 500\r\nURL: ")))
        << e.message().toStdString();
    EXPECT_FALSE(e.message().contains(kToken1));
  }
  semToken();
}

} // namespace

namespace {

TEST_F(WsCscTest, TheComponentRunsTheServiceAndRaisesItsRejection) {
  sefaz.responder(QStringLiteral("AdministrarCSCNFCe"), {retAdm(151, dadosCsc(4, kToken2))},
                  QStringLiteral("admCscNFCeResult"));
  EXPECT_TRUE(nfe.AdministrarCSC(QStringLiteral("12345678"), ioNovoCSC, 0, QString()));
  ASSERT_EQ(nfe.WebServices().AdministrarCSCNFCe().retAdmCSCNFCe().dadosCsc.Count(), 1);
  EXPECT_EQ(nfe.WebServices().AdministrarCSCNFCe().retAdmCSCNFCe().dadosCsc[0].codigoCsc, kToken2);

  sefaz.responder(QStringLiteral("AdministrarCSCNFCe"), {retAdm(999, QString())}, QStringLiteral("admCscNFCeResult"));
  try {
    nfe.AdministrarCSC(QStringLiteral("12345678"), ioRevogaCSC, 4, kToken2);
    FAIL() << "no error";
  } catch (const dfe::EVORuDFeException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Motivo 999"));
  }
  EXPECT_TRUE(ultima().dados.contains(QStringLiteral("<idCsc>000004</idCsc>")));
  semToken();
}

} // namespace

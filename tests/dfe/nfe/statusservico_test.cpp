// The NF-e service base and the status query against the fake authority:
// endpoint from the NF-e table, SOAP 1.2 without header on layout 4.00,
// the client certificate, the component's status during the call, the
// answer's fields and the "not available" services.
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/voruintegrador.h"
#include "dfe/nfe/vorunfewebservices.h"
#include "sefazfixture.h"

#include <QDir>

using namespace nfe;
using fakes::FakeAnswer;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString retStatus(int cStat, const QString &xMotivo, const QString &extra = QString(),
                  const QString &dhRecbto = QStringLiteral("2024-05-10T10:00:00-03:00")) {
  return QStringLiteral("<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                        "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>%1</cStat>"
                        "<xMotivo>%2</xMotivo><cUF>35</cUF><dhRecbto>%3</dhRecbto>%4</retConsStatServ>")
      .arg(cStat)
      .arg(xMotivo, dhRecbto, extra);
}

class StatusServico : public SefazTest {};

TEST_F(StatusServico, InOperationIsTrueAndTheCallIsSoap12WithTheCertificate) {
  sefaz.responder(QStringLiteral("NfeStatusServico"),
                  {retStatus(107, QStringLiteral("Servico em Operacao"), QStringLiteral("<tMed>3</tMed>"))});
  comp.Configuracoes().WebServices().AjustaAguardaConsultaRet = true;
  QList<TStatusVORuNFe> estados;
  comp.OnStatusChange = [&] { estados << comp.Status(); };

  TNFeStatusServico &st = comp.WebServices().StatusServico();
  EXPECT_TRUE(st.Executar());

  EXPECT_EQ(st.cStat(), 107);
  EXPECT_EQ(st.xMotivo(), QStringLiteral("Servico em Operacao"));
  EXPECT_EQ(st.verAplic(), QStringLiteral("SP_NFE_PL009_V4"));
  EXPECT_EQ(st.cUF(), 35);
  EXPECT_EQ(st.TMed(), 3);
  EXPECT_EQ(comp.Configuracoes().WebServices().AguardarConsultaRet, 3000u);
  EXPECT_EQ(estados, (QList<TStatusVORuNFe>{stNFeStatusServico, stIdle}));

  const auto chamadas = sefaz.chamadas(QStringLiteral("NfeStatusServico"));
  ASSERT_EQ(chamadas.size(), 1);
  const fakes::SefazCall &c = chamadas.first();
  EXPECT_EQ(c.secao, QStringLiteral("NFe_SP_H"));
  EXPECT_EQ(c.versao, QStringLiteral("4.00"));
  EXPECT_TRUE(c.clientSubject.contains(QStringLiteral("EMPRESA TESTE LTDA")));
  EXPECT_EQ(c.soapAction, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF");
  EXPECT_EQ(c.namespaceCorpo, QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4"));
  EXPECT_FALSE(c.envelope.contains(QStringLiteral("Header"))) << c.envelope.toStdString();
  EXPECT_EQ(c.dados, QStringLiteral("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                    "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>"));
}

TEST_F(StatusServico, StoppedServiceIsFalseWithReasonAndRemark) {
  sefaz.responder(QStringLiteral("NfeStatusServico"),
                  {retStatus(108, QStringLiteral("Servico Paralisado Momentaneamente (curto prazo)"),
                             QStringLiteral("<xObs>Manutencao programada</xObs>"))});
  TNFeStatusServico &st = comp.WebServices().StatusServico();
  EXPECT_FALSE(st.Executar());
  EXPECT_EQ(st.cStat(), 108);
  EXPECT_EQ(st.Msg, QStringLiteral("Servico Paralisado Momentaneamente (curto prazo)\r\nManutencao programada"));
  EXPECT_EQ(comp.Status(), stIdle);
}

TEST_F(StatusServico, ContingencyAndOlderLayoutsChooseSectionAndHeader) {
  sefaz.responder(QStringLiteral("NfeStatusServico"), {retStatus(107, QStringLiteral("ok"))});
  comp.Configuracoes().Geral().FormaEmissao = dfe::teSVCAN;
  EXPECT_TRUE(comp.WebServices().StatusServico().Executar());
  EXPECT_EQ(sefaz.chamadas().last().secao, QStringLiteral("NFe_SVC-AN_H"));
  comp.Configuracoes().Geral().FormaEmissao = dfe::teSVCRS;
  EXPECT_TRUE(comp.WebServices().StatusServico().Executar());
  EXPECT_EQ(sefaz.chamadas().last().secao, QStringLiteral("NFe_SVC-RS_H"));
  comp.Configuracoes().Geral().FormaEmissao = dfe::teContingencia;
  EXPECT_TRUE(comp.WebServices().StatusServico().Executar());
  EXPECT_EQ(sefaz.chamadas().last().secao, QStringLiteral("NFe_SP_H"));

  // A 3.10 configuration writes the header of the older layouts with the
  // state and the version of the address found.
  QStringList tabela = comp.Configuracoes().WebServices().Params();
  tabela.insert(tabela.indexOf(QStringLiteral("[NFe_SP_H]")) + 1,
                QStringLiteral("NfeStatusServico_3.10=") +
                    sefaz.servidor().url(QStringLiteral("/NFe_SP_H/NfeStatusServico_3.10")));
  comp.Configuracoes().WebServices().setParams(tabela);
  comp.LerParamsIni(false);
  comp.Configuracoes().Geral().FormaEmissao = dfe::teNormal;
  comp.Configuracoes().Geral().setVersaoDF(ve310);
  EXPECT_TRUE(comp.WebServices().StatusServico().Executar());
  const QString env = sefaz.chamadas().last().envelope;
  EXPECT_TRUE(
      env.contains(QStringLiteral("<soap12:Header><nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
                                  "NfeStatusServico2\"><cUF>35</cUF><versaoDados>3.10</versaoDados></nfeCabecMsg>")))
      << env.toStdString();
  EXPECT_EQ(sefaz.chamadas().last().soapAction, "http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2");
  // The header element is back for the next call.
  EXPECT_EQ(comp.WebServices().StatusServico().HeaderElement, QStringLiteral("nfeCabecMsg"));
}

TEST_F(StatusServico, SvrsClockCorrectionOnlyOutsideSummerTime) {
  struct Caso {
    const char *uf;
    const char *secao;
    const char *dhRecbto;
    const char *agora;
    QTime esperado;
  } casos[] = {
      // 70 minutes off, July: moved back one hour.
      {"SC", "NFe_SVRS_H", "2024-07-10T11:10:00-03:00", "2024-07-10T10:00:00", QTime(10, 10)},
      // 20 minutes off: kept.
      {"SC", "NFe_SVRS_H", "2024-07-10T10:20:00-03:00", "2024-07-10T10:00:00", QTime(10, 20)},
      // RS under summer time in January 2018: kept.
      {"SC", "NFe_SVRS_H", "2018-01-10T11:10:00-02:00", "2018-01-10T10:00:00", QTime(11, 10)},
      // The same answer from another authoriser keeps its time.
      {"SP", "NFe_SP_H", "2024-07-10T11:10:00-03:00", "2024-07-10T10:00:00", QTime(11, 10)},
  };
  for (const Caso &c : casos) {
    sefaz.responder(QStringLiteral("NfeStatusServico"),
                    {retStatus(107, QStringLiteral("ok"), QString(), QString::fromLatin1(c.dhRecbto))
                         .replace(QStringLiteral("<cUF>35</cUF>"), QStringLiteral("<cUF>43</cUF>"))});
    comp.Configuracoes().WebServices().setUF(QString::fromLatin1(c.uf));
    TNFeStatusServico &st = comp.WebServices().StatusServico();
    // The fake's addresses name their section: the SVRS one stands for its host.
    st.HostSVRS = QStringLiteral("/NFe_SVRS_H/");
    const QDateTime agora = QDateTime::fromString(QString::fromLatin1(c.agora), Qt::ISODate);
    st.Relogio = [agora] { return agora; };
    ASSERT_TRUE(st.Executar());
    EXPECT_EQ(sefaz.chamadas().last().secao, QString::fromLatin1(c.secao));
    EXPECT_EQ(st.dhRecbto().time(), c.esperado) << c.dhRecbto;
  }
}

TEST_F(StatusServico, FailuresAreRaisedWithTheServiceText) {
  sefaz.responderHttp(QStringLiteral("NfeStatusServico"), {FakeAnswer{200, {}, "<html>manutencao</html>", "text/html"},
                                                           FakeAnswer{500, {}, "erro interno", "text/plain"}});
  TNFeStatusServico &st = comp.WebServices().StatusServico();
  QString m1;
  try {
    st.Executar();
  } catch (const dfe::EVORuDFeException &e) {
    m1 = e.message();
  }
  EXPECT_TRUE(m1.startsWith(QStringLiteral("Erro ao obter resposta do webservice."))) << m1.toStdString();
  QString m2;
  try {
    st.Executar();
  } catch (const dfe::EVORuDFeException &e) {
    m2 = e.message();
  }
  EXPECT_FALSE(m2.isEmpty());
  EXPECT_EQ(comp.Status(), stIdle);
  EXPECT_TRUE(log.contains(QStringLiteral("ERRO: ") + m1)) << log.join(u'|').toStdString();
}

TEST_F(StatusServico, SavedFilesUseTheStatusNames) {
  sefaz.responder(QStringLiteral("NfeStatusServico"), {retStatus(107, QStringLiteral("ok"))});
  comp.Configuracoes().Geral().Salvar = true;
  comp.Configuracoes().WebServices().Salvar = true;
  ASSERT_TRUE(comp.WebServices().StatusServico().Executar());
  QStringList nomes = QDir(dir() + QStringLiteral("/salvos")).entryList(QDir::Files, QDir::Name);
  for (QString &n : nomes)
    n = n.mid(14);
  nomes.sort();
  EXPECT_EQ(nomes, (QStringList{QStringLiteral("-ped-sta-soap.xml"), QStringLiteral("-ped-sta.xml"),
                                QStringLiteral("-sta-soap.xml"), QStringLiteral("-sta.xml")}));
}

TEST(NFeWebServiceModelo, ModelOfAKey) {
  TVORuNFe comp;
  comp.Configuracoes().Geral().setModeloDF(moNFCe);
  TNFeStatusServico &st = comp.WebServices().StatusServico();
  EXPECT_EQ(st.ExtrairModeloDFChave(QStringLiteral("NFe35240111222333000181550010000000011000000010")), moNFe);
  EXPECT_EQ(st.ExtrairModeloDFChave(QStringLiteral("35240111222333000181650010000000011000000010")), moNFCe);
  EXPECT_EQ(st.ExtrairModeloDFChave(QStringLiteral("35240111222333000181570010000000011000000010")), moNFCe);
  EXPECT_EQ(st.ExtrairModeloDFChave(QStringLiteral("  ")), moNFCe);
}

} // namespace

namespace {

TEST_F(StatusServico, IntegradorCarriesOnlyNFCeCalls) {
  sefaz.responder(QStringLiteral("NfeStatusServico"), {retStatus(107, QStringLiteral("ok"))});
  dfe::TVORuIntegrador integrador;
  integrador.setPastaInput(dir() + QStringLiteral("/entrada"));
  integrador.setPastaOutput(dir() + QStringLiteral("/saida"));
  // A clock that moves only by the Integrador's own waits: its time-out passes at once.
  qint64 ms = 0;
  integrador.ComandoIntegrador().Agora = [&ms] { return QDateTime(QDate(2026, 12, 17), QTime(10, 0)).addMSecs(ms); };
  integrador.ComandoIntegrador().Aguardar = [&ms](int espera) { ms += espera; };
  QDir().mkpath(integrador.PastaInput());
  QDir().mkpath(integrador.PastaOutput());
  comp.setIntegrador(&integrador);

  // NF-e: straight over HTTPS, the link back afterwards.
  EXPECT_TRUE(comp.WebServices().StatusServico().Executar());
  EXPECT_EQ(sefaz.chamadas().size(), 1);
  EXPECT_EQ(comp.Integrador(), &integrador);
  EXPECT_EQ(integrador.NomeComponente, QStringLiteral("NFE"));
  EXPECT_EQ(integrador.NomeMetodo, QStringLiteral("HNfeStatusServico2Soap12"));
  EXPECT_EQ(integrador.Parametro(QStringLiteral("versaoDados")), QStringLiteral("4.00"));

  // NFC-e: through the Integrador, which answers nothing here.
  comp.Configuracoes().Geral().setModeloDF(moNFCe);
  sefaz.responder(QStringLiteral("NfeStatusServico"), {retStatus(107, QStringLiteral("ok"))});
  EXPECT_THROW(comp.WebServices().StatusServico().Executar(), dfe::EVORuDFeException);
  EXPECT_EQ(sefaz.chamadas().size(), 1);
  EXPECT_EQ(integrador.NomeComponente, QStringLiteral("NFCE"));
  EXPECT_EQ(comp.Status(), stIdle);
  comp.setIntegrador(nullptr);
}

TEST_F(StatusServico, FakeAnswersFollowTheCallSequence) {
  sefaz.responder(QStringLiteral("NfeStatusServico"),
                  {retStatus(108, QStringLiteral("parado")), retStatus(107, QStringLiteral("ok"))});
  TNFeStatusServico &st = comp.WebServices().StatusServico();
  EXPECT_FALSE(st.Executar());
  EXPECT_TRUE(st.Executar());
  EXPECT_TRUE(st.Executar());
  EXPECT_EQ(sefaz.chamadas(QStringLiteral("NfeStatusServico")).size(), 3);
  // The addresses printed on documents stay as the table has them.
  const QStringList tabela = comp.Configuracoes().WebServices().Params();
  EXPECT_TRUE(tabela.contains(QStringLiteral("URL-QRCode=https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode")));
  EXPECT_FALSE(tabela.join(u'\n').contains(QStringLiteral("=https://homologacao.nfe.fazenda.sp.gov.br")));
}

} // namespace

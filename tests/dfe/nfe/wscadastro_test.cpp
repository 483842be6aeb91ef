// The taxpayer registry query against the fake authority: which state's
// service is asked, the message and envelope by layout and state, and the
// answer's status.
#include "dfe/core/vorudfeexception.h"
#include "dfe/nfe/vorunfewscadastro.h"

#include "../core/qstringprint.h"
#include "wsnfefixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace nfe;

namespace {

QString retConsCad(int cStat, const QString &motivo, int entradas) {
  QString cad;
  for (int i = 1; i <= entradas; ++i)
    cad += QStringLiteral("<infCad><IE>11004249011%1</IE><CNPJ>12345678000195</CNPJ><UF>SP</UF><cSit>1</cSit>"
                          "<indCredNFe>1</indCredNFe><indCredCTe>4</indCredCTe><xNome>EMPRESA %1</xNome></infCad>")
               .arg(i);
  return QStringLiteral("<retConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infCons>"
                        "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>%1</cStat><xMotivo>%2</xMotivo><UF>SP</UF>"
                        "<CNPJ>12345678000195</CNPJ><dhCons>2024-05-13T10:20:30-03:00</dhCons><cUF>35</cUF>%3"
                        "</infCons></retConsCad>")
      .arg(cStat)
      .arg(motivo, cad);
}

class WsCadastroTest : public WsNFeTest {};

TEST(NFeConsultaCadastro, ANonEmptyDocumentClearsTheOtherTwoAndAnEmptyOneOnlyItself) {
  TVORuNFe nfe;
  TNFeConsultaCadastro c(nfe);
  c.setIE(QStringLiteral("110042490114"));
  c.setCNPJ(QString());
  EXPECT_EQ(c.IE(), QStringLiteral("110042490114"));
  c.setCNPJ(QStringLiteral("12345678000195"));
  EXPECT_TRUE(c.IE().isEmpty());
  c.setCPF(QStringLiteral("11144477735"));
  EXPECT_TRUE(c.CNPJ().isEmpty());
  EXPECT_EQ(c.CPF(), QStringLiteral("11144477735"));
  c.setIE(QStringLiteral("1"));
  EXPECT_TRUE(c.CPF().isEmpty());
}

TEST_F(WsCadastroTest, EachStateAndLayoutGoesToItsServiceWithItsEnvelope) {
  struct Caso {
    const char *uf;
    TpcnVersaoDF versao;
    const char *secao; // table section and key asked
    const char *chave;
    const char *corpo;     // body element
    const char *cabecalho; // header content, empty: no header
    const char *acao;      // SOAP action
    const char *documento; // the identification in infCons
    bool envolvido;        // message wrapped in nfeDadosMsg
  } casos[] = {
      {"", ve400, "NFe_SP_H", "4.00", "nfeDadosMsg", "",
       "http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4/consultaCadastro", "<UF>SP</UF><CNPJ>", false},
      {"RS", ve310, "NFe_RS_H", "2.00", "nfeDadosMsg", "<cUF>43</cUF><versaoDados>2.00</versaoDados>",
       "http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro2", "<UF>RS</UF><CNPJ>", false},
      {"mt", ve400, "NFe_MT_H", "4.00", "consultaCadastro", "",
       "http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4/consultaCadastro", "<UF>mt</UF><CNPJ>", true},
      // The next query of another state is back to the usual body element.
      {"SP", ve400, "NFe_SP_H", "4.00", "nfeDadosMsg", "",
       "http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4/consultaCadastro", "<UF>SP</UF><CNPJ>", false},
  };
  sefaz.responder(QStringLiteral("NfeConsultaCadastro"),
                  {retConsCad(111, QStringLiteral("Consulta cadastro com uma ocorrência"), 1)});
  TNFeConsultaCadastro c(nfe);
  for (const Caso &k : casos) {
    SCOPED_TRACE(std::string(k.uf) + " " + k.secao);
    nfe.Configuracoes().Geral().setVersaoDF(k.versao);
    c.UF = QLatin1String(k.uf);
    c.setCNPJ(QStringLiteral("12345678000195"));
    ASSERT_TRUE(c.Executar());
    const fakes::SefazCall chamada = ultima();
    EXPECT_EQ(chamada.secao, QLatin1String(k.secao));
    EXPECT_EQ(chamada.versao, QLatin1String(k.chave));
    const QString env = chamada.envelope;
    EXPECT_TRUE(env.contains(QStringLiteral("<soap12:Body><%1 xmlns=").arg(QLatin1String(k.corpo))))
        << env.toStdString();
    if (*k.cabecalho)
      EXPECT_TRUE(env.contains(QStringLiteral("<soap12:Header><nfeCabecMsg xmlns=\"%1\">%2</nfeCabecMsg>")
                                   .arg(QLatin1String(k.acao), QLatin1String(k.cabecalho))))
          << env.toStdString();
    else
      EXPECT_FALSE(env.contains(QLatin1String("Header"))) << env.toStdString();
    EXPECT_EQ(chamada.soapAction, QByteArray(k.acao));
    EXPECT_TRUE(env.contains(QStringLiteral("<infCons><xServ>CONS-CAD</xServ>") + QLatin1String(k.documento) +
                             QStringLiteral("12345678000195</CNPJ></infCons>")))
        << env.toStdString();
    EXPECT_EQ(env.contains(QLatin1String("<nfeDadosMsg><ConsCad")), k.envolvido) << env.toStdString();
    EXPECT_EQ(c.BodyElement, QStringLiteral("nfeDadosMsg"));
  }
}

TEST_F(WsCadastroTest, StatusDecidesTheResultAndEveryEntryIsKept) {
  struct Caso {
    int cStat;
    int entradas;
    bool resultado;
  } casos[] = {{111, 1, true}, {112, 2, true}, {259, 0, false}};
  nfe.Configuracoes().Geral().Salvar = true;
  TNFeConsultaCadastro c(nfe);
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.cStat);
    const QString motivo = QStringLiteral("Motivo %1").arg(k.cStat);
    sefaz.responder(QStringLiteral("NfeConsultaCadastro"), {retConsCad(k.cStat, motivo, k.entradas)},
                    QStringLiteral("consultaCadastro4Result"));
    c.setIE(QStringLiteral("110042490114"));
    EXPECT_EQ(c.Executar(), k.resultado);
    EXPECT_EQ(c.cStat, k.cStat);
    EXPECT_EQ(c.Msg, motivo);
    EXPECT_EQ(c.xMotivo, motivo);
    EXPECT_EQ(c.cUF, 35);
    EXPECT_EQ(c.DhCons, QDateTime(QDate(2024, 5, 13), QTime(10, 20, 30)));
    ASSERT_EQ(c.RetConsCad().InfCad.Count(), k.entradas);
    for (int i = 0; i < k.entradas; ++i)
      EXPECT_EQ(c.RetConsCad().InfCad.Items(i).xNome, QStringLiteral("EMPRESA %1").arg(i + 1));
    EXPECT_TRUE(ultima().dados.contains(QLatin1String("<IE>110042490114</IE>")));
    // The documents survive the call.
    EXPECT_EQ(c.IE(), QStringLiteral("110042490114"));
  }
  EXPECT_TRUE(log.contains(QStringLiteral("Versão Layout: 4.00 \r\nVersão Aplicativo: SP_NFE_PL009_V4 \r\n"
                                          "Status Código: 112 \r\nStatus Descrição: Motivo 112 \r\nUF: SP \r\n"
                                          "Consulta: 13/05/2024 10:20:30 \r\n")))
      << log.join(u'|').toStdString();
  const QStringList salvos = QDir(dir() + QStringLiteral("/docs")).entryList(QDir::Files);
  EXPECT_FALSE(salvos.filter(QRegularExpression(QStringLiteral("^\\d{14}-ped-cad\\.xml$"))).isEmpty())
      << salvos.join(u' ').toStdString();
  EXPECT_FALSE(salvos.filter(QRegularExpression(QStringLiteral("^\\d{14}-cad\\.xml$"))).isEmpty());
}

TEST_F(WsCadastroTest, AnAnswerWithoutItsResultElementFails) {
  sefaz.responder(QStringLiteral("NfeConsultaCadastro"), {QStringLiteral("<a/>")}, QStringLiteral("outraCoisa"));
  TNFeConsultaCadastro c(nfe);
  c.setCNPJ(QStringLiteral("12345678000195"));
  try {
    c.Executar();
    FAIL() << "no error";
  } catch (const dfe::EVORuDFeException &e) {
    EXPECT_TRUE(e.message().startsWith(QLatin1String("Erro ao obter resposta do webservice.")))
        << e.message().toStdString();
  }
  // A failed MT query still gives the body element back.
  c.UF = QStringLiteral("MT");
  EXPECT_THROW(c.Executar(), dfe::EVORuDFeException);
  EXPECT_EQ(c.BodyElement, QStringLiteral("nfeDadosMsg"));
}

} // namespace

// The shared service messages built from their fields, checked against the
// authorities' schemas installed with the program, and the answers read.
#include "dfe/core/pcnmensagensservico.h"
#include "dfe/core/vorudfessl.h"
#include "dfe/core/voruxmldocument.h"

#include "qstringprint.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace pcn;
using dfe::taHomologacao;
using dfe::taProducao;

namespace {

const QString kNsNFe = QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
const QString kNsCTe = QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/cte\"");
const QString kNsMDFe = QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/mdfe\"");

QString schema(const char *familia, const char *arquivo) {
  return QStringLiteral(TARVENDO_SCHEMAS_DIR "/") + QLatin1String(familia) + QLatin1Char('/') + QLatin1String(arquivo);
}

// Schema validation through the program's own facade (libxml2).
void esperarValido(const QString &xml, const QString &xsd) {
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  QString erro;
  EXPECT_TRUE(ssl.Validar(xml, xsd, erro)) << xml.toStdString() << "\n" << erro.toStdString();
}

TEST(MensagensServico, StatusRequestOfEachFamilyFollowsItsSchema) {
  TConsStatServ nfe(QStringLiteral("4.00"), kNsNFe, QString(), true);
  nfe.tpAmb = taHomologacao;
  nfe.cUF = 35;
  EXPECT_EQ(nfe.GerarXML(), QStringLiteral("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                           "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>"));
  esperarValido(nfe.GerarXML(), schema("NFe", "consStatServ_v4.00.xsd"));

  TConsStatServ mdfe(QStringLiteral("3.00"), kNsMDFe, QStringLiteral("MDFe"), false);
  mdfe.tpAmb = taProducao;
  EXPECT_EQ(mdfe.GerarXML(),
            QStringLiteral("<consStatServMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">"
                           "<tpAmb>1</tpAmb><xServ>STATUS</xServ></consStatServMDFe>"));
  esperarValido(mdfe.GerarXML(), schema("MDFe", "consStatServMDFe_v3.00.xsd"));

  TConsStatServ cte(QStringLiteral("4.00"), kNsCTe, QStringLiteral("CTe"), true);
  cte.cUF = 43;
  esperarValido(cte.GerarXML(), schema("CTe", "consStatServCTe_v4.00.xsd"));
  EXPECT_TRUE(TConsStatServ::ObterNomeArquivo().endsWith(QLatin1String("-ped-sta.xml")));
}

TEST(MensagensServico, RegistryRequestSendsOneIdentifierEscaped) {
  TConsCad c;
  c.Versao = QStringLiteral("2.00");
  c.UF = QStringLiteral("SP");
  c.IE = QStringLiteral("110042490114");
  c.CNPJ = QStringLiteral("12345678000195");
  EXPECT_EQ(c.GerarXML(), QStringLiteral("<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\">"
                                         "<infCons><xServ>CONS-CAD</xServ><UF>SP</UF><IE>110042490114</IE>"
                                         "</infCons></ConsCad>"));
  esperarValido(c.GerarXML(), schema("NFe", "consCad_v2.00.xsd"));
  c.IE.clear();
  esperarValido(c.GerarXML(), schema("NFe", "consCad_v2.00.xsd"));
  EXPECT_TRUE(c.GerarXML().contains(QLatin1String("<CNPJ>12345678000195</CNPJ>")));

  // A hostile value comes out as text, not markup.
  c.IE = QStringLiteral("<a>&");
  const QString x = c.GerarXML();
  EXPECT_TRUE(x.contains(QLatin1String("<IE>&lt;a&gt;&amp;</IE>"))) << x.toStdString();
  dfe::TVORuXmlDocument doc;
  doc.LoadFromXml(x);
  const dfe::TVORuXmlNode *inf = doc.Root()->Childrens().FindAnyNs(QStringLiteral("infCons"));
  EXPECT_EQ(inf->Childrens().FindAnyNs(QStringLiteral("IE"))->Content(), QStringLiteral("<a>&"));
}

TEST(MensagensServico, ReceiptRequestThroughTheGenerator) {
  TConsReciDFe r(QStringLiteral("4.00"), kNsNFe, QStringLiteral("NFe"));
  r.tpAmb = taHomologacao;
  r.nRec = QStringLiteral("351000109901280");
  EXPECT_TRUE(r.GerarXML());
  EXPECT_EQ(r.Gerador.ArquivoFormatoXML,
            QStringLiteral("<consReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                           "<nRec>351000109901280</nRec></consReciNFe>"));
  esperarValido(r.Gerador.ArquivoFormatoXML, schema("NFe", "consReciNFe_v4.00.xsd"));
  EXPECT_EQ(r.ObterNomeArquivo(), QStringLiteral("351000109901280-ped-rec.xml"));

  TConsReciDFe m(QStringLiteral("3.00"), kNsMDFe, QStringLiteral("MDFe"));
  m.nRec = QStringLiteral("431000000012345");
  EXPECT_TRUE(m.GerarXML());
  esperarValido(m.Gerador.ArquivoFormatoXML, schema("MDFe", "consReciMDFe_v3.00.xsd"));

  r.nRec = QStringLiteral("35100010990128");
  EXPECT_FALSE(r.GerarXML()) << "14 digits";
  EXPECT_TRUE(r.Gerador.ArquivoFormatoXML.contains(QLatin1String("<nRec>35100010990128</nRec>")));
}

TEST(MensagensServico, StatusAndSendAnswersAreRead) {
  const QString status = QStringLiteral(
      "<retConsStatServ versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
      "<verAplic>SP_NFE_PL_009_V4</verAplic><cStat>107</cStat><xMotivo>Serviço em Operação</xMotivo><cUF>35</cUF>"
      "<dhRecbto>2024-05-13T10:20:30-03:00</dhRecbto><tMed>1</tMed><xObs>ok</xObs></retConsStatServ>");
  esperarValido(status, schema("NFe", "retConsStatServ_v4.00.xsd"));
  TRetConsStatServ s;
  s.XmlRetorno = status;
  ASSERT_TRUE(s.LerXml());
  EXPECT_EQ(s.versao, QStringLiteral("4.00"));
  EXPECT_EQ(s.tpAmb, taHomologacao);
  EXPECT_EQ(s.verAplic, QStringLiteral("SP_NFE_PL_009_V4"));
  EXPECT_EQ(s.cStat, 107);
  EXPECT_EQ(s.xMotivo, QStringLiteral("Serviço em Operação"));
  EXPECT_EQ(s.cUF, 35);
  EXPECT_EQ(s.dhRecbto.date(), QDate(2024, 5, 13));
  EXPECT_EQ(s.dhRecbto.time(), QTime(10, 20, 30));
  EXPECT_EQ(s.tMed, 1);
  EXPECT_EQ(s.xObs, QStringLiteral("ok"));

  TRetConsStatServ semAmbiente;
  semAmbiente.XmlRetorno = QStringLiteral("<retConsStatServ versao=\"4.00\"><cStat>107</cStat></retConsStatServ>");
  EXPECT_FALSE(semAmbiente.LerXml());
  EXPECT_EQ(semAmbiente.versao, QStringLiteral("4.00"));
  TRetConsStatServ vazio;
  EXPECT_FALSE(vazio.LerXml());

  TretEnvDFe e;
  e.XmlRetorno = QStringLiteral(
      "<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
      "<verAplic>SP_NFE_PL_009_V4</verAplic><cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo>"
      "<cUF>35</cUF><dhRecbto>2024-05-13T10:20:30-03:00</dhRecbto><infRec><nRec>351000109901280</nRec><tMed>2</tMed>"
      "</infRec></retEnviNFe>");
  esperarValido(e.XmlRetorno, schema("NFe", "retEnviNFe_v4.00.xsd"));
  ASSERT_TRUE(e.LerXml());
  EXPECT_EQ(e.cStat, 103);
  EXPECT_EQ(e.cUF, 35);
  EXPECT_EQ(e.infRec.nRec, QStringLiteral("351000109901280"));
  EXPECT_EQ(e.infRec.tMed, 2);
}

TEST(MensagensServico, RegistryAnswerIsReadWithItsItems) {
  const QString ret = QStringLiteral(
      "<retConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons>"
      "<verAplic>SP-CAD_PL_100</verAplic><cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrência</xMotivo>"
      "<UF>SP</UF><CNPJ>191</CNPJ><dhCons>2024-05-13T10:20:30-03:00</dhCons><cUF>35</cUF>"
      "<infCad><IE>110042490114</IE><CNPJ>191</CNPJ><UF>SP</UF><cSit>1</cSit><indCredNFe>1</indCredNFe>"
      "<indCredCTe>4</indCredCTe><xNome>BANCO TESTE</xNome><xRegApur>NORMAL</xRegApur><CNAE>6422100</CNAE>"
      "<dIniAtiv>1966-08-01</dIniAtiv><dUltSit>2000-01-01</dUltSit><ender><xLgr>RUA A</xLgr><nro>10</nro>"
      "<xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><CEP>1000000</CEP></ender></infCad>"
      "<infCad><IE>110042490115</IE><CPF>123</CPF><UF>SP</UF><cSit>0</cSit><indCredNFe>0</indCredNFe>"
      "<indCredCTe>0</indCredCTe><xNome>OUTRO</xNome></infCad></infCons></retConsCad>");
  esperarValido(ret, schema("NFe", "retConsCad_v2.00.xsd"));
  TRetConsCad r;
  r.XmlRetorno = ret;
  ASSERT_TRUE(r.LerXML());
  EXPECT_EQ(r.versao, QStringLiteral("2.00"));
  EXPECT_EQ(r.cStat, 111);
  EXPECT_EQ(r.CNPJ, QStringLiteral("00000000000191"));
  EXPECT_TRUE(r.CPF.isEmpty());
  ASSERT_EQ(r.InfCad.Count(), 2);
  const TInfCadCollectionItem &a = r.InfCad.Items(0);
  EXPECT_EQ(a.CNPJ, QStringLiteral("00000000000191"));
  EXPECT_EQ(a.IE, QStringLiteral("110042490114"));
  EXPECT_EQ(a.CNAE, 6422100);
  EXPECT_EQ(a.indCredCTe, 4);
  EXPECT_EQ(a.dIniAtiv, QDate(1966, 8, 1));
  EXPECT_EQ(a.cMun, 3550308);
  EXPECT_EQ(a.xMun, QStringLiteral("SAO PAULO"));
  EXPECT_EQ(r.InfCad.Items(1).CPF, QStringLiteral("00000000123"));
  EXPECT_TRUE(r.InfCad.Items(1).xLgr.isEmpty());
  TInfCadCollection copia;
  copia = r.InfCad;
  EXPECT_EQ(copia.Count(), 2);
}

TEST(MensagensServico, ReceiptAnswerReadsProtocolsOnlyWhenTheLotIsProcessed) {
  const QString prot = QStringLiteral(
      "<protNFe versao=\"4.00\"><infProt Id=\"ID135240001136476\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL_009_V4</verAplic>"
      "<chNFe>35240558716523000119550010000000301000000300</chNFe><dhRecbto>2024-05-13T10:20:30-03:00</dhRecbto>"
      "<nProt>135240001136476</nProt><digVal>EqYTTcw4JWqY8+nKOnqSvYh+LXA=</digVal><cStat>100</cStat>"
      "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>");
  const QString ret = QStringLiteral(
      "<retConsReciNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
      "<verAplic>SP_NFE_PL_009_V4</verAplic><nRec>351000109901280</nRec><cStat>%1</cStat><xMotivo>x</xMotivo>"
      "<cUF>35</cUF><dhRecbto>2024-05-13T10:20:30-03:00</dhRecbto>%2</retConsReciNFe>");
  QString segundo = prot;
  segundo.replace(QStringLiteral("135240001136476"), QStringLiteral("135240001136477"));
  esperarValido(ret.arg(104).arg(prot + segundo), schema("NFe", "retConsReciNFe_v4.00.xsd"));
  TRetConsReciDFe r(QStringLiteral("NFe"));
  r.Leitor.Arquivo = ret.arg(104).arg(prot + segundo);
  ASSERT_TRUE(r.LerXML());
  EXPECT_EQ(r.versao, QStringLiteral("4.00"));
  EXPECT_EQ(r.nRec, QStringLiteral("351000109901280"));
  EXPECT_EQ(r.cStat, 104);
  ASSERT_EQ(r.ProtDFe.Count(), 2);
  const TProtDFeCollectionItem &p = r.ProtDFe.Items(0);
  EXPECT_EQ(p.Id, QStringLiteral("ID135240001136476"));
  EXPECT_EQ(p.chDFe, QStringLiteral("35240558716523000119550010000000301000000300"));
  EXPECT_EQ(p.nProt, QStringLiteral("135240001136476"));
  EXPECT_EQ(p.cStat, 100);
  EXPECT_EQ(p.XMLprotDFe, prot);
  EXPECT_EQ(r.ProtDFe.Items(1).nProt, QStringLiteral("135240001136477"));

  TRetConsReciDFe processando(QStringLiteral("NFe"));
  processando.Leitor.Arquivo = ret.arg(105).arg(prot);
  ASSERT_TRUE(processando.LerXML());
  EXPECT_EQ(processando.ProtDFe.Count(), 0);

  TRetConsReciDFe outro(QStringLiteral("NFe"));
  outro.Leitor.Arquivo = QStringLiteral("<retEnviNFe/>");
  EXPECT_FALSE(outro.LerXML());
}

} // namespace

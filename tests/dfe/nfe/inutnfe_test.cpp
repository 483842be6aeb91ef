#include "dfe/core/vorusignature.h"
#include "dfe/nfe/pcninutnfe.h"
#include "platform/rtl/exception.h"
#include "support/fuzzrunner.h"
#include "support/tempdir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace nfe;

int FuzzInutNFe(const std::uint8_t *data, std::size_t size);

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kCNPJ = QStringLiteral("11.222.333/0001-81");

// An answer as the authority writes it.
QString retInut(int cStat, const QString &xMotivo, const QString &nProt = QStringLiteral("135240000012345")) {
  return QStringLiteral("<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut "
                        "Id=\"ID135240000012345\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL_009</verAplic><cStat>%1</"
                        "cStat><xMotivo>%2</xMotivo><cUF>35</cUF><ano>24</ano><CNPJ>11222333000181</CNPJ><mod>55</"
                        "mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin><dhRecbto>2024-05-10T10:20:30-03:"
                        "00</dhRecbto><nProt>%3</nProt></infInut></retInutNFe>")
      .arg(cStat)
      .arg(xMotivo, nProt);
}

} // namespace

// The identifier by its rules: widths, the two-digit year, the CPF of state 51.
TEST(InutNFe, IdentificadorPorEstadoAnoEDocumento) {
  const struct {
    int cUF, ano;
    QString cnpj;
    int modelo, serie, ini, fin;
    QString id;
  } casos[] = {
      {35, 2024, kCNPJ, 55, 1, 10, 12, "ID35241122233300018155001000000010000000012"},
      {35, 24, kCNPJ, 65, 999, 1, 999999999, "ID35241122233300018165999000000001999999999"},
      // State 51 prefixes a CPF with "000"; any other state writes it as it is.
      {51, 2025, "123.456.789-09", 55, 2, 5, 5, "ID51250001234567890955002000000005000000005"},
      {35, 2025, "123.456.789-09", 55, 2, 5, 5, "ID35251234567890955002000000005000000005"},
      // State 51 with a CNPJ: no prefix.
      {51, 2025, kCNPJ, 55, 2, 5, 5, "ID51251122233300018155002000000005000000005"},
  };
  for (const auto &c : casos) {
    const QString id = GerarIdInutilizacao(c.cUF, c.ano, c.cnpj, c.modelo, c.serie, c.ini, c.fin);
    EXPECT_EQ(id, c.id) << c.cUF << " " << c.cnpj.toStdString();
  }
  // With a CNPJ: "ID" and 41 digits.
  const QString id = GerarIdInutilizacao(35, 2024, kCNPJ, 55, 1, 10, 12);
  EXPECT_EQ(id.size(), 43);
  // A number wider than its place keeps its first digits.
  EXPECT_EQ(GerarIdInutilizacao(35, 2024, kCNPJ, 55, 1234, 10, 12).mid(22, 3), QStringLiteral("123"));
}

TEST(InutNFe, RequisicaoComCNPJAnoDeDoisDigitosEJustificativaEscapada) {
  TinutNFe inut;
  inut.tpAmb = dfe::taHomologacao;
  inut.cUF = 35;
  inut.ano = 2024;
  inut.CNPJ = kCNPJ;
  inut.modelo = 55;
  inut.serie = 1;
  inut.nNFIni = 10;
  inut.nNFFin = 12;
  inut.xJust = QStringLiteral("Falha no sistema & numeração <pulada>");
  inut.Versao = QStringLiteral("4.00");
  const QString xml = inut.GerarXML();
  EXPECT_EQ(inut.ID, QStringLiteral("ID35241122233300018155001000000010000000012"));
  EXPECT_EQ(inut.ano, 24);
  EXPECT_EQ(xml, QStringLiteral("<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut "
                                "Id=\"ID35241122233300018155001000000010000000012\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</"
                                "xServ><cUF>35</cUF><ano>24</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</"
                                "serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin><xJust>Falha no sistema &amp; numeração "
                                "&lt;pulada&gt;</xJust></infInut></inutNFe>"));
  EXPECT_EQ(inut.ObterNomeArquivo(), QStringLiteral("35241122233300018155001000000010000000012-ped-inu.xml"));

  // Read back, the escaped justification is the text typed.
  TinutNFe lido;
  ASSERT_TRUE(lido.LerXMLFromString(xml));
  EXPECT_EQ(lido.xJust, inut.xJust);
}

TEST(InutNFe, ElementoDoDocumentoPorEstado) {
  const struct {
    int cUF;
    QString doc, elemento;
  } casos[] = {{51, "123.456.789-09", "<CPF>12345678909</CPF>"},
               {35, "123.456.789-09", "<CNPJ>12345678909</CNPJ>"},
               {51, kCNPJ, "<CNPJ>11222333000181</CNPJ>"}};
  for (const auto &c : casos) {
    TinutNFe inut;
    inut.cUF = c.cUF;
    inut.ano = 25;
    inut.CNPJ = c.doc;
    inut.modelo = 55;
    inut.serie = 1;
    inut.nNFIni = inut.nNFFin = 3;
    EXPECT_TRUE(inut.GerarXML().contains(c.elemento)) << c.cUF;
  }
}

TEST(InutNFe, AssinaturaSegueInfInutQuandoTemReferencia) {
  TinutNFe inut;
  inut.cUF = 35;
  inut.ano = 24;
  inut.CNPJ = kCNPJ;
  EXPECT_FALSE(inut.GerarXML().contains(QLatin1String("Signature")));
  inut.signature().URI = QStringLiteral("#ID35");
  inut.signature().DigestValue = QStringLiteral("abc=");
  const QString xml = inut.GerarXML();
  EXPECT_TRUE(xml.contains(QStringLiteral("</infInut><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">")));
  EXPECT_TRUE(xml.endsWith(QLatin1String("</Signature></inutNFe>")));
}

TEST(InutNFe, JustificativaDeQuatorzeFalhaDeQuinzePassa) {
  const QString curta = QStringLiteral(
      "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 caracteres");
  const QString vazia =
      QStringLiteral("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica");
  const struct {
    QString texto, erro;
  } casos[] = {{QString(), vazia},
               {QStringLiteral("   "), vazia},
               {QStringLiteral("12345678901234"), curta},
               {QStringLiteral("  12345678901234  "), curta},
               {QStringLiteral("123456789012345"), QString()},
               // Characters, not bytes.
               {QStringLiteral("ããããããããããããããã"), QString()},
               {QStringLiteral("ãããããããããããããã"), curta}};
  for (const auto &c : casos)
    EXPECT_EQ(ValidarJustificativaInutilizacao(c.texto), c.erro) << c.texto.toStdString();
}

TEST(InutNFe, RespostaLidaDoRetornoEDoArquivoProcessado) {
  TRetInutNFe ret;
  ret.XmlRetorno = retInut(102, QStringLiteral("Inutilização de número homologado"));
  ASSERT_TRUE(ret.LerXml());
  EXPECT_EQ(ret.versao, QStringLiteral("4.00"));
  EXPECT_EQ(ret.Id, QStringLiteral("ID135240000012345"));
  EXPECT_EQ(ret.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(ret.verAplic, QStringLiteral("SP_NFE_PL_009"));
  EXPECT_EQ(ret.cStat, 102);
  EXPECT_EQ(ret.xMotivo, QStringLiteral("Inutilização de número homologado"));
  EXPECT_EQ(ret.cUF, 35);
  EXPECT_EQ(ret.ano, 24);
  EXPECT_EQ(ret.CNPJ, QStringLiteral("11222333000181"));
  EXPECT_EQ(ret.Modelo, 55);
  EXPECT_EQ(ret.Serie, 1);
  EXPECT_EQ(ret.nNFIni, 10);
  EXPECT_EQ(ret.nNFFin, 12);
  EXPECT_EQ(ret.dhRecbto, QDateTime(QDate(2024, 5, 10), QTime(10, 20, 30)));
  EXPECT_EQ(ret.nProt, QStringLiteral("135240000012345"));

  // Empty or broken answers are False, never an exception.
  for (const QString &ruim : {QString(), QStringLiteral("<retInutNFe><infInut>"), QStringLiteral("nada")}) {
    TRetInutNFe r;
    r.XmlRetorno = ruim;
    EXPECT_FALSE(r.LerXml()) << ruim.toStdString();
  }
}

TEST(InutNFe, ArquivoProcessadoLidoDeVolta) {
  TinutNFe inut;
  inut.tpAmb = dfe::taHomologacao;
  inut.cUF = 35;
  inut.ano = 2024;
  inut.CNPJ = kCNPJ;
  inut.modelo = 55;
  inut.serie = 1;
  inut.nNFIni = 10;
  inut.nNFFin = 12;
  inut.xJust = QStringLiteral("Numeracao pulada por falha");
  inut.Versao = QStringLiteral("4.00");
  inut.signature().URI = QStringLiteral("#ID35241122233300018155001000000010000000012");
  inut.signature().DigestValue = QStringLiteral("ZGlnZXN0");
  inut.signature().SignatureValue = QStringLiteral("c2ln");
  inut.signature().X509Certificate = QStringLiteral("Y2VydA==");
  // A signed request that kept its declaration still gives one well-formed file.
  const QString proc = GerarProcInutNFe(QStringLiteral("4.00"),
                                        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + inut.GerarXML(),
                                        retInut(102, QStringLiteral("Homologado")));
  EXPECT_TRUE(proc.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"4.00\" "
                                             "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><inutNFe ")));
  EXPECT_EQ(proc.count(QLatin1String("<?xml")), 1);
  EXPECT_TRUE(proc.endsWith(QLatin1String("</retInutNFe></ProcInutNFe>")));

  TinutNFe lido;
  ASSERT_TRUE(lido.LerXMLFromString(proc));
  EXPECT_EQ(lido.XML, proc);
  EXPECT_EQ(lido.Versao, QStringLiteral("4.00"));
  EXPECT_EQ(lido.ID, QStringLiteral("ID35241122233300018155001000000010000000012"));
  EXPECT_EQ(lido.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(lido.cUF, 35);
  EXPECT_EQ(lido.ano, 24);
  EXPECT_EQ(lido.CNPJ, QStringLiteral("11222333000181"));
  EXPECT_EQ(lido.modelo, 55);
  EXPECT_EQ(lido.serie, 1);
  EXPECT_EQ(lido.nNFIni, 10);
  EXPECT_EQ(lido.nNFFin, 12);
  EXPECT_EQ(lido.xJust, QStringLiteral("Numeracao pulada por falha"));
  EXPECT_EQ(lido.signature(), inut.signature());
  // The answer comes from retInutNFe; it carries no xJust, so the request's is taken.
  EXPECT_EQ(lido.RetInutNFe().cStat, 102);
  EXPECT_EQ(lido.RetInutNFe().Id, QStringLiteral("ID135240000012345"));
  EXPECT_EQ(lido.RetInutNFe().nProt, QStringLiteral("135240000012345"));
  EXPECT_EQ(lido.RetInutNFe().xJust, QStringLiteral("Numeracao pulada por falha"));
  EXPECT_EQ(lido.RetInutNFe().dhRecbto, QDateTime(QDate(2024, 5, 10), QTime(10, 20, 30)));
}

TEST(InutNFe, RequisicaoSemRespostaPreencheRetornoComOsProprios) {
  TinutNFe inut;
  inut.tpAmb = dfe::taHomologacao;
  inut.cUF = 51;
  inut.ano = 2025;
  inut.CNPJ = QStringLiteral("12345678909");
  inut.modelo = 65;
  inut.serie = 3;
  inut.nNFIni = 7;
  inut.nNFFin = 9;
  inut.xJust = QStringLiteral("Numeracao pulada por falha");
  inut.Versao = QStringLiteral("4.00");
  TinutNFe lido;
  ASSERT_TRUE(lido.LerXMLFromString(inut.GerarXML()));
  EXPECT_EQ(lido.CNPJ, QStringLiteral("12345678909"));
  EXPECT_EQ(lido.Versao, QString());
  EXPECT_EQ(lido.RetInutNFe().cStat, 0);
  EXPECT_EQ(lido.RetInutNFe().Id, inut.ID);
  EXPECT_EQ(lido.RetInutNFe().CNPJ, QStringLiteral("12345678909"));
  EXPECT_EQ(lido.RetInutNFe().Modelo, 65);
  EXPECT_EQ(lido.RetInutNFe().nNFFin, 9);
  EXPECT_EQ(lido.RetInutNFe().xJust, inut.xJust);

  TinutNFe ruim;
  EXPECT_FALSE(ruim.LerXMLFromString(QStringLiteral("<inutNFe><infInut>")));
}

class InutNFeArquivo : public TempDirTest {};

TEST_F(InutNFeArquivo, LerXMLDeArquivo) {
  const QString arq = path(QStringLiteral("inu.xml"));
  QFile f(arq);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(retInut(563, QStringLiteral("Já existe pedido")).toUtf8());
  f.close();
  TinutNFe lido;
  ASSERT_TRUE(lido.LerXML(arq));
  EXPECT_EQ(lido.ID, QStringLiteral("ID135240000012345"));
  EXPECT_EQ(lido.RetInutNFe().cStat, 563);
  EXPECT_EQ(lido.RetInutNFe().xMotivo, QStringLiteral("Já existe pedido"));
  EXPECT_THROW(lido.LerXML(path(QStringLiteral("nao-existe.xml"))), EInOutError);
}

TEST(InutNFe, LeitoresNuncaLevantamExcecao) {
  TinutNFe inut;
  inut.tpAmb = dfe::taHomologacao;
  inut.cUF = 35;
  inut.ano = 24;
  inut.CNPJ = kCNPJ;
  inut.modelo = 55;
  inut.serie = 1;
  inut.nNFIni = 10;
  inut.nNFFin = 12;
  inut.xJust = QStringLiteral("Numeracao pulada & perdida");
  inut.Versao = QStringLiteral("4.00");
  const QString pedido = inut.GerarXML();
  const fuzz::Corpus corpus{
      {pedido.toUtf8(), retInut(102, QStringLiteral("Homologado")).toUtf8(),
       GerarProcInutNFe(QStringLiteral("4.00"), pedido, retInut(563, QStringLiteral("Ja existe"))).toUtf8(),
       "<ProcInutNFe/>", "<inutNFe><infInut Id=\"ID\"><cUF>x</cUF></infInut></inutNFe>", ""},
      {"<infInut>", "</infInut>", "<retInutNFe>", "<CPF>", "<ano>", "99999999999", "&amp;", "<![CDATA[", "\xC3\xA7"}};
  RecordProperty("inputs", fuzz::RunSeeded(FuzzInutNFe, corpus, 20270203));
}

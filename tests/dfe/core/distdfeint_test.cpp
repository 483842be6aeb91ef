// DF-e distribution: the request and the answer's batch decoded (Base64 +
// gzip), classified and named.
#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfe.h"
#include "dfe/core/vorudfeconfiguracoes.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorudistdfeint.h"
#include "fakes/fakehttpserver.h"

#include "../../support/tempdir.h"
#include "qstringprint.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace dfe;

namespace {

const QString kNsNFe = QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
const QString kChave = QStringLiteral("43180906929383000163550010000000261000010301");
const QString kChaveRes = QStringLiteral("35240512345678000195550010000001231000001234");

TVORuTipoEvento eventoPorCodigo(bool &ok, const QString &codigo) {
  const int i = CodigosDFe<TVORuTipoEvento>().indexOf(codigo);
  ok = i >= 0;
  return ok ? TVORuTipoEvento(i) : teNaoMapeado;
}

QString schemaNFe(const char *arquivo) { return QStringLiteral(TARVENDO_SCHEMAS_DIR "/NFe/") + QLatin1String(arquivo); }

void esperarValido(const QString &xml, const QString &xsd) {
  TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(xsLibXml2);
  QString erro;
  EXPECT_TRUE(ssl.Validar(xml, xsd, erro)) << xml.left(400).toStdString() << "\n" << erro.toStdString();
}

TEST(DistDFeInt, RequestByLastNsuNsuOrKey) {
  TDistDFeInt nfe(QStringLiteral("1.01"), kNsNFe, QStringLiteral("nfeDadosMsg"), QStringLiteral("consChNFe"),
                  QStringLiteral("chNFe"), true);
  nfe.tpAmb = taHomologacao;
  nfe.cUFAutor = 35;
  nfe.CNPJCPF = QStringLiteral("93.623.057/0001-28");
  nfe.NSU = QStringLiteral("5");
  nfe.Chave = kChave;
  nfe.ultNSU = QStringLiteral("99");
  const QString x = nfe.GerarXML();
  EXPECT_EQ(x, QStringLiteral("<nfeDadosMsg><distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\">"
                              "<tpAmb>2</tpAmb><cUFAutor>35</cUFAutor><CNPJ>93623057000128</CNPJ>"
                              "<consNSU><NSU>000000000000005</NSU></consNSU></distDFeInt></nfeDadosMsg>"));
  const QString semEnvelope = x.mid(13, x.size() - 13 - 14);
  esperarValido(semEnvelope, schemaNFe("distDFeInt_v1.01.xsd"));

  nfe.NSU.clear();
  EXPECT_TRUE(
      nfe.GerarXML().contains(QStringLiteral("<consChNFe><chNFe>") + kChave + QStringLiteral("</chNFe></consChNFe>")));
  nfe.Chave.clear();
  nfe.ultNSU = QStringLiteral("123456789012345");
  EXPECT_TRUE(nfe.GerarXML().contains(QLatin1String("<distNSU><ultNSU>123456789012345</ultNSU></distNSU>")));
  nfe.ultNSU = QStringLiteral("12a");
  EXPECT_TRUE(nfe.GerarXML().contains(QLatin1String("<ultNSU>000000000000000</ultNSU>")));

  struct Row {
    const char *entrada, *elemento;
  } docs[] = {{"123.456.789-01", "<CPF>12345678901</CPF>"},
              {"12ABC34500010", "<CNPJ>012ABC34500010</CNPJ>"},
              {"191", "<CPF>00000000191</CPF>"},
              {"123456789012345678", "<CNPJ>12345678901234</CNPJ>"}};
  for (const Row &r : docs) {
    nfe.CNPJCPF = QLatin1String(r.entrada);
    EXPECT_TRUE(nfe.GerarXML().contains(QLatin1String(r.elemento))) << r.entrada;
  }

  // A key from outside is text, never markup.
  nfe.Chave = QStringLiteral("<a>&");
  EXPECT_TRUE(nfe.GerarXML().contains(QLatin1String("<chNFe>&lt;a&gt;&amp;</chNFe>")));

  TDistDFeInt mdfe(QStringLiteral("3.00"), QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/mdfe\""), QString(),
                   QStringLiteral("consChMDFe"), QStringLiteral("chMDFe"), false);
  mdfe.cUFAutor = 43;
  mdfe.CNPJCPF = QStringLiteral("93623057000128");
  const QString m = mdfe.GerarXML();
  EXPECT_TRUE(
      m.startsWith(QLatin1String("<distDFeInt xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">")));
  EXPECT_FALSE(m.contains(QLatin1String("cUFAutor")));
  EXPECT_TRUE(TDistDFeInt::ObterNomeArquivo().endsWith(QLatin1String("-con-dist-dfe.xml")));
}

QString docZip(const QString &nsu, const QString &schema, const QString &xml) {
  return QStringLiteral("<docZip NSU=\"%1\" schema=\"%2\">%3</docZip>")
      .arg(nsu, schema, QString::fromLatin1(fakes::gzip(xml.toUtf8()).toBase64()));
}

QString resposta(const QString &itens) {
  return QStringLiteral("<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>2</tpAmb>"
                        "<verAplic>1.4.0</verAplic><cStat>138</cStat><xMotivo>Documento localizado</xMotivo>"
                        "<dhResp>2024-05-13T10:00:00-03:00</dhResp><ultNSU>000000000000203</ultNSU>"
                        "<maxNSU>000000000000210</maxNSU><loteDistDFeInt>") +
         itens + QStringLiteral("</loteDistDFeInt></retDistDFeInt>");
}

const QString kResumo =
    QStringLiteral(
        "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
        "versao=\"1.01\"><chNFe>%1</chNFe><CNPJ>12345678000195</CNPJ>"
        "<xNome>EMITENTE A</xNome><IE>110042490114</IE><dhEmi>2024-05-13T09:00:00-03:00</dhEmi><tpNF>1</tpNF>"
        "<vNF>150.75</vNF><digVal>EqYTTcw4JWqY8+nKOnqSvYh+LXA=</digVal><dhRecbto>2024-05-13T09:01:00-03:00</dhRecbto>"
        "<nProt>135240000000001</nProt><cSitNFe>1</cSitNFe></resNFe>")
        .arg(kChaveRes);

QString nfeProc(int cStat) {
  QFile f(testSourcePath(QStringLiteral("dfe/core/fixtures/nfe_layout4.xml")));
  f.open(QIODevice::ReadOnly);
  QString nfe = QString::fromUtf8(f.readAll());
  nfe.remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*\\?>\\s*")));
  return QStringLiteral("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">") + nfe.trimmed() +
         QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>RS1</verAplic><chNFe>%1</chNFe>"
                        "<dhRecbto>2018-09-25T15:20:00-03:00</dhRecbto><nProt>143180000001234</nProt>"
                        "<digVal>abc=</digVal><cStat>%2</cStat><xMotivo>x</xMotivo></infProt></protNFe></nfeProc>")
             .arg(kChave)
             .arg(cStat);
}

const QString kEvento =
    QStringLiteral(
        "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento versao=\"1.00\">"
        "<infEvento Id=\"ID1101114318090692938300016355001000000026100001030101\"><cOrgao>43</cOrgao><tpAmb>2</tpAmb>"
        "<CNPJ>06929383000163</CNPJ><chNFe>%1</chNFe><dhEvento>2018-09-26T08:00:00-03:00</dhEvento>"
        "<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
        "<descEvento>Cancelamento</descEvento><nProt>143180000001234</nProt><xJust>Erro na digitacao do pedido</xJust>"
        "</detEvento></infEvento></evento><retEvento "
        "versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>RS1</verAplic>"
        "<cOrgao>43</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>%1</chNFe>"
        "<tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1</nSeqEvento>"
        "<dhRegEvento>2018-09-26T08:00:05-03:00</dhRegEvento><nProt>143180000009999</nProt></infEvento></retEvento>"
        "</procEventoNFe>")
        .arg(kChave);

class RetDistDFeIntTest : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    pcn::RegisterStrToTpEventoDFe(&eventoPorCodigo, QStringLiteral("NFe"));
    pcn::RegisterStrToTpEventoDFe(&eventoPorCodigo, QStringLiteral("CTe"));
    dfe.Configuracoes().Arquivos().setPathSalvar(dir() + QStringLiteral("/docs"));
    dfe.Configuracoes().Arquivos().DownloadDFe.PathDownload = dir() + QStringLiteral("/down");
  }
  TVORuDFe dfe;
};

TEST_F(RetDistDFeIntTest, BatchOfSummaryDocumentAndEventIsDecodedClassifiedAndNamed) {
  const QString xml =
      resposta(docZip(QStringLiteral("000000000000201"), QStringLiteral("resNFe_v1.01.xsd"), kResumo) +
               docZip(QStringLiteral("000000000000202"), QStringLiteral("procNFe_v4.00.xsd"), nfeProc(101)) +
               docZip(QStringLiteral("000000000000203"), QStringLiteral("procEventoNFe_v1.00.xsd"), kEvento));
  esperarValido(xml, schemaNFe("retDistDFeInt_v1.01.xsd"));
  const QString arquivo = writeFile(QStringLiteral("ret.xml"), xml.toUtf8());
  dfe.Configuracoes().Arquivos().Salvar = true;
  TRetDistDFeInt r(dfe, QStringLiteral("NFe"));
  ASSERT_TRUE(r.LerXMLFromFile(arquivo, QStringLiteral("NFe")));
  EXPECT_EQ(r.versao, QStringLiteral("1.01"));
  EXPECT_EQ(r.cStat, 138);
  EXPECT_EQ(r.ultNSU, QStringLiteral("000000000000203"));
  EXPECT_EQ(r.maxNSU, QStringLiteral("000000000000210"));
  ASSERT_EQ(r.docZip.size(), 3u);

  const TdocZipCollectionItem &res = *r.docZip[0];
  EXPECT_EQ(res.NSU, QStringLiteral("000000000000201"));
  EXPECT_EQ(res.schema, schresNFe);
  EXPECT_EQ(res.resDFe.chDFe, kChaveRes);
  EXPECT_EQ(res.resDFe.CNPJCPF, QStringLiteral("12345678000195"));
  EXPECT_EQ(res.resDFe.xNome, QStringLiteral("EMITENTE A"));
  EXPECT_EQ(res.resDFe.tpNF, tnSaida);
  EXPECT_EQ(res.resDFe.vNF, Currency::fromString(QStringLiteral("150.75")));
  EXPECT_EQ(res.resDFe.nProt, QStringLiteral("135240000000001"));
  EXPECT_EQ(res.XML, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + kResumo);
  EXPECT_EQ(QFileInfo(res.NomeArq).fileName(), kChaveRes + QStringLiteral("-resNFe.xml"));

  const TdocZipCollectionItem &doc = *r.docZip[1];
  EXPECT_EQ(doc.schema, schprocNFe);
  EXPECT_EQ(doc.resDFe.chDFe, kChave);
  EXPECT_EQ(doc.resDFe.xNome, QStringLiteral("UMA RAZAO SOCIAL DE TESTE QUALQUER"));
  EXPECT_EQ(doc.resDFe.vNF, Currency::fromString(QStringLiteral("500.00")));
  EXPECT_EQ(doc.resDFe.cSitDFe, snCancelado);
  EXPECT_EQ(doc.resDFe.nProt, QStringLiteral("143180000001234"));
  EXPECT_EQ(QFileInfo(doc.NomeArq).fileName(), kChave + QStringLiteral("-nfe.xml"));

  const TdocZipCollectionItem &ev = *r.docZip[2];
  EXPECT_EQ(ev.schema, schprocEventoNFe);
  EXPECT_EQ(ev.procEvento.Id, QStringLiteral("ID1101114318090692938300016355001000000026100001030101"));
  EXPECT_EQ(ev.procEvento.tpEvento, teCancelamento);
  EXPECT_EQ(ev.procEvento.CNPJ, QStringLiteral("06929383000163"));
  EXPECT_EQ(ev.procEvento.detEvento.xJust, QStringLiteral("Erro na digitacao do pedido"));
  EXPECT_EQ(ev.procEvento.RetinfEvento.cStat, 135);
  EXPECT_EQ(ev.procEvento.RetinfEvento.nProt, QStringLiteral("143180000009999"));
  EXPECT_EQ(QFileInfo(ev.NomeArq).fileName(),
            QStringLiteral("1101114318090692938300016355001000000026100001030101-procEventoNFe.xml"));

  // Saved where they are named, under the download folder.
  for (const auto &item : r.docZip) {
    EXPECT_TRUE(item->NomeArq.startsWith(dir() + QStringLiteral("/down"))) << item->NomeArq.toStdString();
    QFile f(item->NomeArq);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << item->NomeArq.toStdString();
    EXPECT_TRUE(f.readAll().contains(item->XML.mid(38).left(60).toUtf8()));
  }
  EXPECT_EQ(r.XML, kEvento) << "the last decoded document";
}

TEST_F(RetDistDFeIntTest, ResumeEventsCTeSummariesAndBadBatches) {
  const QString resEvento =
      QStringLiteral("<resEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><cOrgao>91</cOrgao>"
                     "<CNPJ>12345678000195</CNPJ><chNFe>%1</chNFe><dhEvento>2024-05-13T09:00:00-03:00</dhEvento>"
                     "<tpEvento>210210</tpEvento><nSeqEvento>1</nSeqEvento><xEvento>Ciencia da Operacao</xEvento>"
                     "<dhRecbto>2024-05-13T09:00:01-03:00</dhRecbto><nProt>891240000000001</nProt></resEvento>")
          .arg(kChaveRes);
  TRetDistDFeInt r(dfe, QStringLiteral("NFe"));
  r.XmlRetorno = resposta(docZip(QStringLiteral("1"), QStringLiteral("resEvento_v1.01.xsd"), resEvento));
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.docZip.size(), 1u);
  EXPECT_EQ(r.docZip[0]->resEvento.tpEvento, teManifDestCiencia);
  EXPECT_EQ(r.docZip[0]->resEvento.cOrgao, 91);
  EXPECT_EQ(QFileInfo(r.docZip[0]->NomeArq).fileName(),
            QStringLiteral("210210") + kChaveRes + QStringLiteral("01-resEventoNFe.xml"));

  // A CT-e summary is named and placed like the others.
  TRetDistDFeInt cte(dfe, QStringLiteral("CTe"));
  cte.XmlRetorno = resposta(docZip(
      QStringLiteral("2"), QStringLiteral("resCTe_v1.00.xsd"),
      QStringLiteral("<resCTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><chCTe>%1</chCTe><CNPJ>12345678000195</CNPJ>"
                     "<xNome>TRANSPORTADORA</xNome><dhEmi>2024-05-13T09:00:00-03:00</dhEmi></resCTe>")
          .arg(kChaveRes)));
  ASSERT_TRUE(cte.LerXml());
  ASSERT_EQ(cte.docZip.size(), 1u);
  EXPECT_EQ(cte.docZip[0]->resDFe.xNome, QStringLiteral("TRANSPORTADORA"));
  EXPECT_EQ(QFileInfo(cte.docZip[0]->NomeArq).fileName(), kChaveRes + QStringLiteral("-resCTe.xml"));
  EXPECT_TRUE(cte.docZip[0]->NomeArq.startsWith(dir() + QStringLiteral("/down")));

  // An unknown schema stops the reading; the items before it stay.
  TRetDistDFeInt ruim(dfe, QStringLiteral("NFe"));
  ruim.XmlRetorno = resposta(docZip(QStringLiteral("1"), QStringLiteral("resNFe_v1.01.xsd"), kResumo) +
                             docZip(QStringLiteral("2"), QStringLiteral("resXYZ_v1.00.xsd"), kResumo));
  EXPECT_FALSE(ruim.LerXml());
  EXPECT_EQ(ruim.docZip.size(), 2u);
  EXPECT_EQ(ruim.docZip[0]->resDFe.chDFe, kChaveRes);

  // A damaged compressed item fails the read instead of yielding a document.
  TRetDistDFeInt quebrado(dfe, QStringLiteral("NFe"));
  quebrado.XmlRetorno =
      resposta(QStringLiteral("<docZip NSU=\"1\" schema=\"resNFe_v1.01.xsd\">H4sIAAAAAAAAA3N0</docZip>"));
  EXPECT_FALSE(quebrado.LerXml());

  TRetDistDFeInt vazio(dfe, QStringLiteral("NFe"));
  EXPECT_FALSE(vazio.LerXml());
  try {
    vazio.CarregarArquivo(dir() + QStringLiteral("/nao.xml"));
    ADD_FAILURE();
  } catch (const EVORuDFeException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Arquivo: %1 não encontrado.").arg(dir() + QStringLiteral("/nao.xml")));
  }
}

TEST(DistDFeInt, GzipBombsAreRefused) {
  const QByteArray grande(1024 * 1024, 'a');
  EXPECT_EQ(DescompactarGZip(fakes::gzip(grande)), grande);
  EXPECT_THROW(DescompactarGZip(fakes::gzip(grande), 1000), EVORuDFeException);
}

} // namespace

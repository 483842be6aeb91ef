// DF-e distribution against the fake national environment: the request by
// last NSU, NSU or key, the naming, listing and saving of each returned
// document, and the answer's status.
#include "dfe/core/vorudfeexception.h"
#include "dfe/nfe/vorunfewsdistribuicao.h"

#include "../core/qstringprint.h"
#include "wsnfefixture.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace nfe;

namespace {

const QString kChave = QStringLiteral("35240512345678000195550010000001231000001234");
const QString kChave2 = QStringLiteral("35240598765432000110550010000004561000004567");
const QString kServico = QStringLiteral("NFeDistribuicaoDFe");

QString docZip(int nsu, const QString &schema, const QString &xml) {
  return QStringLiteral("<docZip NSU=\"%1\" schema=\"%2\">%3</docZip>")
      .arg(nsu, 15, 10, QLatin1Char('0'))
      .arg(schema, QString::fromLatin1(fakes::gzip(xml.toUtf8()).toBase64()));
}

QString retDist(int cStat, const QString &itens) {
  return QStringLiteral("<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>2</tpAmb>"
                        "<verAplic>1.4.0</verAplic><cStat>%1</cStat><xMotivo>Motivo %1</xMotivo>"
                        "<dhResp>2024-06-01T10:00:00-03:00</dhResp><ultNSU>000000000000204</ultNSU>"
                        "<maxNSU>000000000000210</maxNSU>%2</retDistDFeInt>")
      .arg(cStat)
      .arg(itens.isEmpty() ? QString()
                           : QStringLiteral("<loteDistDFeInt>") + itens + QStringLiteral("</loteDistDFeInt>"));
}

QString resNFe(const QString &chave, const QString &dhEmi) {
  return QStringLiteral("<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><chNFe>%1</chNFe>"
                        "<CNPJ>12345678000195</CNPJ><xNome>EMITENTE A</xNome><IE>110042490114</IE>"
                        "<dhEmi>%2</dhEmi><tpNF>1</tpNF><vNF>150.75</vNF><digVal>abc=</digVal>"
                        "<dhRecbto>2024-05-13T09:01:00-03:00</dhRecbto><nProt>135240000000001</nProt>"
                        "<cSitNFe>1</cSitNFe></resNFe>")
      .arg(chave, dhEmi);
}

QString resEvento(const QString &dhEvento) {
  return QStringLiteral("<resEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><cOrgao>35</cOrgao>"
                        "<CNPJ>12345678000195</CNPJ><chNFe>%1</chNFe><dhEvento>%2</dhEvento>"
                        "<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><xEvento>Cancelamento</xEvento>"
                        "<dhRecbto>2024-05-20T08:00:05-03:00</dhRecbto><nProt>135240000000099</nProt></resEvento>")
      .arg(kChave, dhEvento);
}

QString procNFe() {
  return QStringLiteral("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe "
                        "Id=\"NFe%1\" versao=\"4.00\"><ide><cUF>35</cUF><dhEmi>2024-05-14T09:00:00-03:00</dhEmi>"
                        "</ide><emit><CNPJ>98765432000110</CNPJ><xNome>EMITENTE B</xNome><IE>110042490115</IE></emit>"
                        "<total><ICMSTot><vNF>10.00</vNF></ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\">"
                        "<infProt><chNFe>%1</chNFe><nProt>135240000000002</nProt><cStat>100</cStat></infProt>"
                        "</protNFe></nfeProc>")
      .arg(kChave2);
}

QString procEvento() {
  return QStringLiteral("<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento "
                        "versao=\"1.00\"><infEvento Id=\"ID210210%1%2\"><cOrgao>91</cOrgao><tpAmb>2</tpAmb>"
                        "<CNPJ>12345678000195</CNPJ><chNFe>%1</chNFe><dhEvento>2024-05-21T08:00:00-03:00</dhEvento>"
                        "<tpEvento>210210</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento>"
                        "<detEvento versao=\"1.00\"><descEvento>Ciencia da Operacao</descEvento></detEvento>"
                        "</infEvento></evento><retEvento versao=\"1.00\"><infEvento><cStat>135</cStat>"
                        "</infEvento></retEvento></procEventoNFe>")
      .arg(kChave2, QStringLiteral("01"));
}

class WsDistribuicaoTest : public WsNFeTest {
protected:
  QString down() const { return dir() + QStringLiteral("/down"); }
  void responderDist(const QString &elemento, const QString &resposta) {
    sefaz.responder(kServico, {resposta}, elemento);
  }
};

TEST_F(WsDistribuicaoTest, TheRequestAsksForOneThingOnly) {
  struct Caso {
    const char *ultNSU, *nsu, *chave;
    QString pedido;
  } casos[] = {
      {"0", "", "", QStringLiteral("<distNSU><ultNSU>000000000000000</ultNSU></distNSU>")},
      {" 203 ", "", "", QStringLiteral("<distNSU><ultNSU>000000000000203</ultNSU></distNSU>")},
      {"5", "77", "35240512345678000195550010000001231000001234",
       QStringLiteral("<consNSU><NSU>000000000000077</NSU></consNSU>")},
      {"", "", " 35240512345678000195550010000001231000001234 ",
       QStringLiteral("<consChNFe><chNFe>35240512345678000195550010000001231000001234</chNFe></consChNFe>")},
  };
  responderDist(QStringLiteral("nfeDistDFeInteresseResult"), retDist(137, QString()));
  TDistribuicaoDFe d(nfe);
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.pedido.toStdString());
    d.cUFAutor = 35;
    d.CNPJCPF = QStringLiteral("12345678000195");
    d.ultNSU = QLatin1String(k.ultNSU);
    d.NSU = QLatin1String(k.nsu);
    d.chNFe = QLatin1String(k.chave);
    ASSERT_TRUE(d.Executar());
    const fakes::SefazCall chamada = ultima();
    EXPECT_EQ(chamada.secao, QStringLiteral("NFe_AN_H"));
    const QString env = chamada.envelope;
    // The version is the newest distDFeInt schema in the schema folder.
    EXPECT_TRUE(env.contains(
        QStringLiteral("<soap12:Body><nfeDistDFeInteresse xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
                       "NFeDistribuicaoDFe\"><nfeDadosMsg><distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                       "versao=\"1.01\"><tpAmb>2</tpAmb><cUFAutor>35</cUFAutor><CNPJ>12345678000195</CNPJ>") +
        k.pedido + QStringLiteral("</distDFeInt></nfeDadosMsg></nfeDistDFeInteresse></soap12:Body>")))
        << env.toStdString();
    EXPECT_FALSE(env.contains(QLatin1String("Header")));
    EXPECT_EQ(chamada.soapAction,
              QByteArray("http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe/nfeDistDFeInteresse"));
  }
  // An answer without documents: true, nothing listed.
  EXPECT_EQ(d.retDistDFeInt().cStat, 137);
  EXPECT_TRUE(d.ListaArqs().isEmpty());
  EXPECT_EQ(d.Msg, QStringLiteral("Motivo 137"));
  EXPECT_TRUE(log.contains(QStringLiteral("Versão Layout: 1.01 \r\nAmbiente: 2 \r\nVersão Aplicativo: 1.4.0 \r\n"
                                          "Status Código: 137 \r\nStatus Descrição: Motivo 137 \r\n"
                                          "Resposta: 01/06/2024 10:00:00 \r\nÚltimo NSU: 000000000000204 \r\n"
                                          "Máximo NSU: 000000000000210 \r\n")))
      << log.join(u'|').toStdString();
}

TEST_F(WsDistribuicaoTest, DocumentsAreNamedListedAndSavedEventsOnlyWhenAsked) {
  struct Caso {
    bool salvarEvento;
    QStringList salvos;
  } casos[] = {
      {false, {kChave + QStringLiteral("-resNFe.xml"), kChave2 + QStringLiteral("-nfe.xml")}},
      {true,
       {QStringLiteral("110111") + kChave + QStringLiteral("01-resEventoNFe.xml"),
        kChave + QStringLiteral("-resNFe.xml"),
        QStringLiteral("210210") + kChave2 + QStringLiteral("01-procEventoNFe.xml"),
        kChave2 + QStringLiteral("-nfe.xml")}},
  };
  responderDist(QStringLiteral("nfeDistDFeInteresseResult"),
                retDist(138, docZip(201, QStringLiteral("resNFe_v1.01.xsd"),
                                    resNFe(kChave, QStringLiteral("2024-05-13T09:00:00-03:00"))) +
                                 docZip(202, QStringLiteral("resEvento_v1.01.xsd"),
                                        resEvento(QStringLiteral("2024-05-20T08:00:00-03:00"))) +
                                 docZip(203, QStringLiteral("procNFe_v4.00.xsd"), procNFe()) +
                                 docZip(204, QStringLiteral("procEventoNFe_v1.00.xsd"), procEvento())));
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.salvarEvento);
    QDir(down()).removeRecursively();
    TArquivosConfNFe &a = nfe.Configuracoes().Arquivos();
    a.Salvar = true;
    a.SalvarEvento = k.salvarEvento;
    TDistribuicaoDFe d(nfe);
    d.CNPJCPF = QStringLiteral("12345678000195");
    d.ultNSU = QStringLiteral("200");
    ASSERT_TRUE(d.Executar());
    const QStringList nomes = {kChave + QStringLiteral("-resNFe.xml"),
                               QStringLiteral("110111") + kChave + QStringLiteral("01-resEventoNFe.xml"),
                               kChave2 + QStringLiteral("-nfe.xml"),
                               QStringLiteral("210210") + kChave2 + QStringLiteral("01-procEventoNFe.xml")};
    ASSERT_EQ(d.ListaArqs().size(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(QFileInfo(d.ListaArqs().at(i)).fileName(), nomes.at(i));
      EXPECT_TRUE(d.ListaArqs().at(i).startsWith(down())) << d.ListaArqs().at(i).toStdString();
      EXPECT_EQ(d.retDistDFeInt().docZip.at(std::size_t(i))->NomeArq, d.ListaArqs().at(i));
    }
    EXPECT_EQ(d.NomeArq, nomes.last());
    QStringList salvos;
    QDirIterator it(down(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
      salvos << QFileInfo(it.next()).fileName();
    salvos.sort();
    QStringList esperados = k.salvos;
    esperados.sort();
    EXPECT_EQ(salvos, esperados);
    // A saved document is the decoded text.
    QFile f(d.ListaArqs().at(0));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(resNFe(kChave, QStringLiteral("2024-05-13T09:00:00-03:00"))));
  }
}

TEST_F(WsDistribuicaoTest, WithEmissionFoldersASummaryIsFiledByItsEmissionAndAnEventByItsDate) {
  TArquivosConfNFe &a = nfe.Configuracoes().Arquivos();
  a.Salvar = true;
  a.SalvarEvento = true;
  a.EmissaoPathNFe = true;
  a.setSepararPorMes(true);
  responderDist(QStringLiteral("nfeResultMsg"),
                retDist(138, docZip(201, QStringLiteral("resNFe_v1.01.xsd"),
                                    resNFe(kChave, QStringLiteral("2023-11-13T09:00:00-03:00"))) +
                                 docZip(202, QStringLiteral("resEvento_v1.01.xsd"),
                                        resEvento(QStringLiteral("2024-02-20T08:00:00-03:00")))));
  TDistribuicaoDFe d(nfe);
  d.CNPJCPF = QStringLiteral("12345678000195");
  ASSERT_TRUE(d.Executar());
  ASSERT_EQ(d.ListaArqs().size(), 2);
  EXPECT_TRUE(d.ListaArqs().at(0).contains(QLatin1String("/202311/"))) << d.ListaArqs().at(0).toStdString();
  EXPECT_TRUE(d.ListaArqs().at(1).contains(QLatin1String("/202402/"))) << d.ListaArqs().at(1).toStdString();
  EXPECT_TRUE(QFile::exists(d.ListaArqs().at(0)));
  EXPECT_TRUE(QFile::exists(d.ListaArqs().at(1)));

  // Without it, the current month.
  a.EmissaoPathNFe = false;
  ASSERT_TRUE(d.Executar());
  const QString mes = QDate::currentDate().toString(QStringLiteral("/yyyyMM/"));
  EXPECT_TRUE(d.ListaArqs().at(0).contains(mes)) << d.ListaArqs().at(0).toStdString();
}

TEST_F(WsDistribuicaoTest, AKeyFromTheAnswerCannotPlaceAFileOutsideTheDownloadFolder) {
  nfe.Configuracoes().Arquivos().Salvar = true;
  responderDist(
      QStringLiteral("nfeResultMsg"),
      retDist(138, docZip(201, QStringLiteral("resNFe_v1.01.xsd"),
                          resNFe(QStringLiteral("../../../fora"), QStringLiteral("2024-05-13T09:00:00-03:00")))));
  TDistribuicaoDFe d(nfe);
  d.CNPJCPF = QStringLiteral("12345678000195");
  ASSERT_TRUE(d.Executar());
  ASSERT_EQ(d.ListaArqs().size(), 1);
  EXPECT_EQ(QFileInfo(d.ListaArqs().at(0)).fileName(), QStringLiteral("......fora-resNFe.xml"));
  EXPECT_TRUE(QFile::exists(d.ListaArqs().at(0)));
  for (const QString &f : arquivos())
    EXPECT_FALSE(f.contains(QLatin1String("fora")) && !f.startsWith(QLatin1String("down/"))) << f.toStdString();
}

TEST_F(WsDistribuicaoTest, ABatchWithADamagedDocumentIsNoSuccessAndSavesNothing) {
  nfe.Configuracoes().Arquivos().Salvar = true;
  responderDist(
      QStringLiteral("nfeResultMsg"),
      retDist(138, docZip(201, QStringLiteral("resNFe_v1.01.xsd"),
                          resNFe(kChave, QStringLiteral("2024-05-13T09:00:00-03:00"))) +
                       QStringLiteral(
                           "<docZip NSU=\"000000000000202\" schema=\"procNFe_v4.00.xsd\">H4sIAAAAAAAAA3N0</docZip>")));
  TDistribuicaoDFe d(nfe);
  d.CNPJCPF = QStringLiteral("12345678000195");
  EXPECT_FALSE(d.Executar());
  EXPECT_TRUE(d.Msg.startsWith(QStringLiteral("Resposta da Distribuição de DFe não pôde ser lida")))
      << d.Msg.toStdString();
  EXPECT_TRUE(d.ListaArqs().isEmpty());
  for (const QString &f : arquivos())
    EXPECT_FALSE(f.endsWith(QLatin1String("-resNFe.xml"))) << f.toStdString();
}

TEST_F(WsDistribuicaoTest, ARejectionIsFalseWithItsReason) {
  responderDist(QStringLiteral("nfeDistDFeInteresseResult"), retDist(656, QString()));
  TDistribuicaoDFe d(nfe);
  d.CNPJCPF = QStringLiteral("12345678000195");
  EXPECT_FALSE(d.Executar());
  EXPECT_EQ(d.Msg, QStringLiteral("Motivo 656"));
  EXPECT_EQ(d.retDistDFeInt().cStat, 656);
}

} // namespace

namespace {

TEST_F(WsDistribuicaoTest, TheComponentOperationsFillTheServiceAndRaiseItsRejection) {
  struct Caso {
    const char *nome;
    std::function<bool(TVORuNFe &)> chamar;
    QString pedido;
  } casos[] = {
      {"by last NSU",
       [](TVORuNFe &c) {
         return c.DistribuicaoDFePorUltNSU(35, QStringLiteral("12345678000195"), QStringLiteral("9"));
       },
       QStringLiteral("<distNSU><ultNSU>000000000000009</ultNSU></distNSU>")},
      {"by NSU",
       [](TVORuNFe &c) { return c.DistribuicaoDFePorNSU(35, QStringLiteral("12345678000195"), QStringLiteral("8")); },
       QStringLiteral("<consNSU><NSU>000000000000008</NSU></consNSU>")},
      {"by key", [](TVORuNFe &c) { return c.DistribuicaoDFePorChaveNFe(35, QStringLiteral("12345678000195"), kChave); },
       QStringLiteral("<consChNFe><chNFe>") + kChave + QStringLiteral("</chNFe></consChNFe>")},
  };
  responderDist(QStringLiteral("nfeDistDFeInteresseResult"), retDist(137, QString()));
  // A key asked after an NSU: the NSU of the earlier call does not linger.
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nome);
    EXPECT_TRUE(k.chamar(nfe));
    EXPECT_TRUE(ultima().dados.contains(k.pedido)) << ultima().dados.toStdString();
  }
  EXPECT_EQ(&nfe.WebServices().DistribuicaoDFe(), &nfe.WebServices().DistribuicaoDFe());

  responderDist(QStringLiteral("nfeDistDFeInteresseResult"), retDist(656, QString()));
  try {
    nfe.DistribuicaoDFePorUltNSU(35, QStringLiteral("12345678000195"), QStringLiteral("0"));
    FAIL() << "no error";
  } catch (const dfe::EVORuDFeException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Motivo 656"));
  }
  EXPECT_TRUE(log.contains(QStringLiteral("ERRO: Motivo 656")));
}

} // namespace

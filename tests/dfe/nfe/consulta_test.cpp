// The situation query against the fake authority: an authorised, a
// cancelled and an unknown key; the protocol attached and the processed
// XML rebuilt (its signature checked by the xmlsec1 command); the NFeDFe
// file and the events extracted one file each.
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/nfe/vorunfeconsulta.h"
#include "dfe/nfe/vorunfenotasfiscais.h"
#include "nfeexemplo.h"
#include "sefazfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

using namespace nfe;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kNs = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

QString protNFe(const QString &chave, const QString &digVal, int cStat = 100,
                const QString &aspas = QStringLiteral("\"")) {
  return QStringLiteral("<protNFe versao=") + aspas + QStringLiteral("4.00") + aspas + QStringLiteral("><infProt Id=") +
         aspas + QStringLiteral("ID135240000000001") + aspas +
         QStringLiteral("><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>") + chave +
         QStringLiteral(
             "</chNFe><dhRecbto>2024-05-10T10:00:00-03:00</dhRecbto><nProt>135240000000001</nProt><digVal>") +
         digVal + QStringLiteral("</digVal><cStat>") + QString::number(cStat) +
         QStringLiteral("</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>");
}

QString procEvento(const QString &chave, const QString &tipo, const QString &desc, const QString &nProt) {
  const QString id = QStringLiteral("ID") + tipo + chave + QStringLiteral("01");
  return QStringLiteral("<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"") + id +
         QStringLiteral("\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>") + chave +
         QStringLiteral("</chNFe><dhEvento>2024-05-11T09:00:00-03:00</dhEvento><tpEvento>") + tipo +
         QStringLiteral("</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
                        "<descEvento>") +
         desc +
         QStringLiteral("</descEvento></detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento>"
                        "<tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
                        "<xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>") +
         chave + QStringLiteral("</chNFe><tpEvento>") + tipo +
         QStringLiteral("</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>2024-05-11T09:00:05-03:00</dhRegEvento>"
                        "<nProt>") +
         nProt + QStringLiteral("</nProt></infEvento></retEvento></procEventoNFe>");
}

QString retConsSit(int cStat, const QString &xMotivo, const QString &chave, const QString &corpo = QString()) {
  return QStringLiteral(
             "<retConsSitNFe xmlns=\"%1\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
             "<cStat>%2</cStat><xMotivo>%3</xMotivo><cUF>35</cUF>"
             "<dhRecbto>2024-05-12T08:00:00-03:00</dhRecbto><chNFe>%4</chNFe>")
             .arg(kNs)
             .arg(cStat)
             .arg(xMotivo, chave) +
         corpo + QStringLiteral("</retConsSitNFe>");
}

class Consulta : public SefazTest {
protected:
  void SetUp() override {
    SefazTest::SetUp();
    TConfiguracoesNFe &c = comp.Configuracoes();
    c.Arquivos().PathNFe = dir() + QStringLiteral("/nfe");
    c.Arquivos().PathEvento = dir() + QStringLiteral("/eventos");
    c.Arquivos().Salvar = true;
    c.Arquivos().SalvarEvento = true;
  }

  NotaFiscal &notaAssinada() {
    NotaFiscal &n = comp.NotasFiscais().Add();
    QDateTime agora = dfe::DataHoraFusoConfigurado(comp);
    agora.setTime(QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    MontarNFeValida(n.NFe(), 1, 55, agora);
    n.NFe().Ide.nNF = 321;
    // Signing saves nothing here: the files seen are the query's.
    comp.Configuracoes().Arquivos().Salvar = false;
    n.Assinar();
    comp.Configuracoes().Arquivos().Salvar = true;
    return n;
  }

  bool xmlsec1Confere(const QString &arquivo) {
    const QString ca = writeFile(QStringLiteral("ca.pem"), fakes::TestPki::shared().authorityPem());
    QProcess p;
    p.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--id-attr:Id"),
                                        QStringLiteral("infNFe"), QStringLiteral("--trusted-pem"), ca, arquivo});
    if (!p.waitForFinished(20000)) return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }

  QStringList arquivos(const QString &sufixo) const {
    QStringList r;
    QDirIterator it(dir(), {QLatin1Char('*') + sufixo}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
      r << it.next();
    r.sort();
    return r;
  }
};

TEST_F(Consulta, AuthorisedKeyAttachesTheProtocolAndRebuildsTheProcessedXml) {
  NotaFiscal &n = notaAssinada();
  const QString chave = n.NumID();
  sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                  {retConsSit(100, QStringLiteral("Autorizado o uso da NF-e"), chave,
                              protNFe(chave, n.NFe().signature.DigestValue, 100, QStringLiteral("'")))});

  TNFeConsulta &c = comp.WebServices().Consulta();
  c.setNFeChave(QStringLiteral("NFe") + chave);
  EXPECT_EQ(c.NFeChave(), chave);
  ASSERT_TRUE(c.Executar()) << c.Msg.toStdString() << log.join(u'|').toStdString();

  EXPECT_EQ(c.cStat(), 100);
  EXPECT_EQ(c.Protocolo(), QStringLiteral("135240000000001"));
  EXPECT_EQ(c.Msg, QStringLiteral("Autorizado o uso da NF-e"));
  EXPECT_EQ(c.DhRecbto(), QDateTime(QDate(2024, 5, 10), QTime(10, 0)));
  EXPECT_EQ(n.NFe().procNFe.nProt, QStringLiteral("135240000000001"));
  EXPECT_EQ(n.cStat(), 100);
  EXPECT_TRUE(n.Confirmada());

  const auto chamada = sefaz.chamadas(QStringLiteral("NfeConsultaProtocolo")).first();
  EXPECT_EQ(chamada.secao, QStringLiteral("NFe_SP_H"));
  EXPECT_EQ(chamada.soapAction, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4/nfeConsultaNF");
  EXPECT_EQ(chamada.dados, QStringLiteral("<consSitNFe xmlns=\"%1\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                                          "<xServ>CONSULTAR</xServ><chNFe>%2</chNFe></consSitNFe>")
                               .arg(kNs, chave));

  const QString xml = n.XMLOriginal();
  EXPECT_TRUE(xml.contains(QStringLiteral("<nfeProc versao=\"4.00\" xmlns=\"%1\">").arg(kNs))) << xml.toStdString();
  EXPECT_TRUE(xml.contains(QStringLiteral("<protNFe versao=\"4.00\"><infProt Id=\"ID135240000000001\">")));
  EXPECT_FALSE(xml.contains(QLatin1Char('\'')));
  // No events: no combined file.
  EXPECT_TRUE(c.RetNFeDFe().isEmpty());

  const QStringList salvos = arquivos(QStringLiteral("-nfe.xml"));
  ASSERT_EQ(salvos.size(), 1);
  QFile f(salvos.first());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), xml);
  EXPECT_TRUE(xmlsec1Confere(salvos.first()));

  // Querying again rebuilds from the processed XML without nesting it.
  ASSERT_TRUE(c.Executar());
  EXPECT_EQ(n.XMLOriginal().count(QStringLiteral("<nfeProc")), 1);
  EXPECT_EQ(n.XMLOriginal().count(QStringLiteral("<protNFe")), 1);
}

TEST_F(Consulta, CancelledKeyWithTwoEventsWritesTheCombinedFileAndEachEvent) {
  NotaFiscal &n = notaAssinada();
  const QString chave = n.NumID();
  sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                  {retConsSit(101, QStringLiteral("Cancelamento de NF-e homologado"), chave,
                              protNFe(chave, n.NFe().signature.DigestValue) +
                                  procEvento(chave, QStringLiteral("110110"), QStringLiteral("Carta de Correcao"),
                                             QStringLiteral("135240000000007")) +
                                  procEvento(chave, QStringLiteral("110111"), QStringLiteral("Cancelamento"),
                                             QStringLiteral("135240000000009")))});

  TNFeConsulta &c = comp.WebServices().Consulta();
  c.setNFeChave(chave);
  c.ExtrairEventos = true;
  ASSERT_TRUE(c.Executar());

  // The cancellation event's protocol, not the authorisation's.
  EXPECT_EQ(c.Protocolo(), QStringLiteral("135240000000009"));
  EXPECT_EQ(c.Msg, QStringLiteral("Evento registrado e vinculado a NF-e"));
  ASSERT_EQ(c.procEventoNFe().Count(), 2);
  EXPECT_EQ(c.procEventoNFe()[0].RetEventoNFe.InfEvento.tpEvento, dfe::teCCe);
  EXPECT_EQ(c.procEventoNFe()[1].RetEventoNFe.retEvento[0].RetInfEvento.nProt, QStringLiteral("135240000000009"));
  // Without AtualizarXMLCancelado the authorisation (100) still rebuilds the processed XML.
  EXPECT_EQ(n.cStat(), 101);
  EXPECT_TRUE(n.Cancelada());
  EXPECT_TRUE(n.XMLOriginal().contains(QStringLiteral("<nProt>135240000000001</nProt>")));

  const QStringList dfeArq = arquivos(QStringLiteral("-NFeDFe.xml"));
  ASSERT_EQ(dfeArq.size(), 1);
  EXPECT_TRUE(dfeArq.first().endsWith(chave + QStringLiteral("-NFeDFe.xml")));
  QFile f(dfeArq.first());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString combinado = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(combinado.startsWith(
      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe versao=\"4.00\"><NFe")))
      << combinado.left(200).toStdString();
  EXPECT_EQ(combinado.count(QStringLiteral("<procEventoNFe")), 2);
  EXPECT_TRUE(combinado.indexOf(QStringLiteral("</procNFe>")) < combinado.indexOf(QStringLiteral("<procEventoNFe")));

  const QStringList eventos = arquivos(QStringLiteral("-procEventoNFe.xml"));
  ASSERT_EQ(eventos.size(), 2) << eventos.join(u' ').toStdString();
  EXPECT_TRUE(eventos[0].endsWith(QStringLiteral("110110") + chave + QStringLiteral("01-procEventoNFe.xml")));
  EXPECT_TRUE(eventos[1].endsWith(QStringLiteral("110111") + chave + QStringLiteral("01-procEventoNFe.xml")));
  QFile e(eventos[1]);
  ASSERT_TRUE(e.open(QIODevice::ReadOnly));
  TRetEventoNFe lido;
  lido.XmlRetorno = QString::fromUtf8(e.readAll());
  ASSERT_TRUE(lido.LerXml()) << lido.XmlRetorno.toStdString();
  EXPECT_EQ(lido.InfEvento.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(lido.retEvento[0].RetInfEvento.nProt, QStringLiteral("135240000000009"));
}

TEST_F(Consulta, EventsAreSavedWithoutLoadedDocumentsOnlyWhenAsked) {
  const QString chave = QStringLiteral("35240511222333000181550010000003211000003215");
  ASSERT_TRUE(dfe::ValidarChaveAcesso(chave));
  sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                  {retConsSit(101, QStringLiteral("Cancelamento de NF-e homologado"), chave,
                              procEvento(chave, QStringLiteral("110111"), QStringLiteral("Cancelamento"),
                                         QStringLiteral("135240000000009")))});
  TNFeConsulta &c = comp.WebServices().Consulta();
  c.setNFeChave(chave);
  c.ExtrairEventos = true;
  comp.Configuracoes().Arquivos().SalvarEvento = false;
  ASSERT_TRUE(c.Executar());
  EXPECT_TRUE(arquivos(QStringLiteral(".xml")).isEmpty());
  comp.Configuracoes().Arquivos().SalvarEvento = true;
  ASSERT_TRUE(c.Executar());
  EXPECT_EQ(arquivos(QStringLiteral("-procEventoNFe.xml")).size(), 1);
}

TEST_F(Consulta, UnknownKeyIsFalseWithTheReason) {
  NotaFiscal &n = notaAssinada();
  const QString antes = n.XMLOriginal();
  sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                  {retConsSit(217, QStringLiteral("Rejeicao: NF-e nao consta na base de dados da SEFAZ"), n.NumID())});
  TNFeConsulta &c = comp.WebServices().Consulta();
  c.setNFeChave(n.NumID());
  EXPECT_FALSE(c.Executar());
  EXPECT_EQ(c.cStat(), 217);
  EXPECT_EQ(c.Msg, QStringLiteral("Rejeicao: NF-e nao consta na base de dados da SEFAZ"));
  EXPECT_TRUE(c.Protocolo().isEmpty());
  EXPECT_EQ(n.XMLOriginal(), antes);
  EXPECT_EQ(n.cStat(), 0);
  EXPECT_TRUE(arquivos(QStringLiteral(".xml")).isEmpty()) << arquivos(QStringLiteral(".xml")).join(u' ').toStdString();
}

TEST_F(Consulta, DigestMismatchRaisesAndLeavesTheDocument) {
  NotaFiscal &n = notaAssinada();
  const QString antes = n.XMLOriginal();
  sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                  {retConsSit(100, QStringLiteral("Autorizado o uso da NF-e"), n.NumID(),
                              protNFe(n.NumID(), QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=")))});
  TNFeConsulta &c = comp.WebServices().Consulta();
  c.setNFeChave(n.NumID());
  QString m;
  try {
    c.Executar();
  } catch (const dfe::EVORuDFeException &e) {
    m = e.message();
  }
  EXPECT_EQ(m, QStringLiteral("DigestValue do documento ") + n.NumID() + QStringLiteral(" não confere."));
  EXPECT_EQ(n.XMLOriginal(), antes);
  EXPECT_TRUE(n.NFe().procNFe.nProt.isEmpty());
}

TEST_F(Consulta, InvalidKeysAreRefusedBeforeAnyCall) {
  TNFeConsulta &c = comp.WebServices().Consulta();
  for (const QString &k : {QStringLiteral("3524051122233300018155001000000321100000321"),
                           QStringLiteral("35240511222333000181550010000003211000003211")}) {
    QString m;
    try {
      c.setNFeChave(k);
    } catch (const dfe::EVORuDFeException &e) {
      m = e.message();
    }
    EXPECT_EQ(m, QStringLiteral("Chave \"") + k + QStringLiteral("\" inválida."));
  }
  EXPECT_TRUE(sefaz.chamadas().isEmpty());
}

TEST(RetConsSitNFe, ReadsTheOldStyleCancellation) {
  TRetConsSitNFe r;
  r.XmlRetorno = QStringLiteral("<retConsSitNFe versao=\"2.01\"><cStat>101</cStat><xMotivo>Cancelada</xMotivo>"
                                "<retCancNFe versao=\"2.00\"><infCanc><tpAmb>1</tpAmb><cStat>101</cStat>"
                                "<nProt>135000000000077</nProt><dhRecbto>2012-01-02T03:04:05</dhRecbto>"
                                "</infCanc></retCancNFe></retConsSitNFe>");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.retCancNFe.cStat, 101);
  EXPECT_EQ(r.retCancNFe.nProt, QStringLiteral("135000000000077"));
  EXPECT_EQ(r.retCancNFe.tpAmb, dfe::taProducao);
  TRetConsSitNFe vazio;
  EXPECT_FALSE(vazio.LerXml());
  vazio.XmlRetorno = QStringLiteral("<retConsSitNFe>");
  EXPECT_FALSE(vazio.LerXml());
}

} // namespace

#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/nfe/pcnnfexmlreader.h"
#include "dfe/nfe/pcnnfexmlwriter.h"
#include "nfeexemplo.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace nfe;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString xmlDe(TNFeXmlWriter &w) { return QString::fromUtf8(w.Document()->Xml()); }

// The identification the key is built from: the worked example of the
// technical note on the CSRT (key 41180678393592000146558900000006041028190697).
// Over a document the writer raises no alert for, so that the frame's own
// alerts stand alone.
void identificar(TNFe &n) {
  MontarNFeValida(n, 1, 55, QDateTime(QDate(2018, 6, 20), QTime(10, 1)));
  n.infNFe.Versao = 4.00;
  n.Ide.cUF = 41;
  n.Ide.dEmi = QDateTime(QDate(2018, 6, 20), QTime(10, 0));
  n.Emit.CNPJCPF = QStringLiteral("78393592000146");
  n.Ide.modelo = 55;
  n.Ide.serie = 890;
  n.Ide.nNF = 604;
  n.Ide.tpEmis = dfe::teNormal;
  n.Ide.cNF = 2819069;
}
const QString kChaveExemplo = QStringLiteral("41180678393592000146558900000006041028190697");

void protocolar(TNFe &n, const QString &chave) {
  n.procNFe.tpAmb = dfe::taHomologacao;
  n.procNFe.verAplic = QStringLiteral("PR-v4_3_9");
  n.procNFe.chNFe = chave;
  n.procNFe.dhRecbto = QDateTime(QDate(2018, 6, 20), QTime(10, 1, 2));
  n.procNFe.nProt = QStringLiteral("141180000000001");
  n.procNFe.digVal = QStringLiteral("LB8yNbRKD5qSIeNXsurcG6PAERs=");
  n.procNFe.cStat = 100;
  n.procNFe.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
}

class FusoFixo : public ::testing::Test {
protected:
  void SetUp() override {
    antes_ = dfe::TimeZoneConfGlobal();
    dfe::TimeZoneConfGlobal().setModoDeteccao(dfe::tzManual);
    dfe::TimeZoneConfGlobal().setTimeZoneStr(QStringLiteral("-03:00"));
  }
  void TearDown() override { dfe::TimeZoneConfGlobal() = antes_; }
  dfe::TTimeZoneConf antes_;
};

} // namespace

using EscritorNFe = FusoFixo;

TEST_F(EscritorNFe, ChaveIdRaizENomeDoArquivo) {
  TNFe n;
  identificar(n);
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(n.infNFe.ID, QStringLiteral("NFe") + kChaveExemplo);
  EXPECT_EQ(n.Ide.cDV, 7);
  EXPECT_EQ(w.ObterNomeArquivo(), kChaveExemplo + QStringLiteral("-nfe.xml"));
  const QString x = xmlDe(w);
  EXPECT_TRUE(x.startsWith(QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe") +
                           kChaveExemplo + QStringLiteral("\" versao=\"4.00\">")))
      << x.toStdString();
  EXPECT_EQ(w.Document()->Root()->Name(), "NFe");
  EXPECT_FALSE(x.contains(QLatin1String("<Signature")));
  EXPECT_FALSE(x.contains(QLatin1String("<?xml")));

  // The tax office's CNPJ goes into the key of a stand-alone invoice.
  n.Avulsa.CNPJ = QStringLiteral("11222333000181");
  w.GerarXml();
  EXPECT_EQ(dfe::ExtrairCNPJChaveAcesso(n.infNFe.ID.mid(3)), "11222333000181");
}

TEST_F(EscritorNFe, CodigoNumericoSorteadoOuZerado) {
  TNFe n;
  identificar(n);
  n.Ide.cNF = 0;
  TNFeXmlWriter w(n);
  w.GerarXml();
  const QString chave = n.infNFe.ID.mid(3);
  ASSERT_EQ(chave.size(), 44);
  EXPECT_EQ(chave.mid(35, 8).toInt(), n.Ide.cNF); // positions 36-43
  EXPECT_TRUE(dfe::ValidarCodigoDFe(n.Ide.cNF, n.Ide.nNF, 8));
  EXPECT_TRUE(dfe::ValidarChaveAcesso(chave));
  // The drawn code stays: a second generation gives the same key.
  w.GerarXml();
  EXPECT_EQ(n.infNFe.ID.mid(3), chave);

  n.Ide.cNF = -2;
  w.GerarXml();
  EXPECT_EQ(n.infNFe.ID.mid(3).mid(35, 8), "00000000");
  EXPECT_EQ(n.Ide.cNF, 0);
}

TEST_F(EscritorNFe, ResponsavelTecnicoComHashCSRT) {
  TNFe n;
  identificar(n);
  n.infRespTec = {QStringLiteral("11222333000181"),
                  QStringLiteral("SUPORTE"),
                  QStringLiteral("a@b.com.br"),
                  QStringLiteral("4133334444"),
                  0,
                  QString()};
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_TRUE(xmlDe(w).contains(QStringLiteral("<infRespTec><CNPJ>11222333000181</CNPJ><xContato>SUPORTE</xContato>"
                                               "<email>a@b.com.br</email><fone>4133334444</fone></infRespTec>")))
      << xmlDe(w).toStdString();
  w.IdCSRT = 1;
  w.CSRT = QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
  w.GerarXml();
  EXPECT_TRUE(xmlDe(w).contains(
      QStringLiteral("<fone>4133334444</fone><idCSRT>01</idCSRT><hashCSRT>aWv6LeEM4X6u4+qBI2OYZ8grigw=</hashCSRT>")))
      << xmlDe(w).toStdString();
  EXPECT_FALSE(xmlDe(w).contains(w.CSRT));
  EXPECT_TRUE(w.ListaDeAlertas.isEmpty()) << w.ListaDeAlertas.join(QLatin1Char('\n')).toStdString();

  n.infNFe.Versao = 3.10;
  w.GerarXml();
  EXPECT_FALSE(xmlDe(w).contains(QLatin1String("infRespTec")));
  n.infNFe.Versao = 4.00;
  n.infRespTec.CNPJ.clear();
  w.GerarXml();
  EXPECT_FALSE(xmlDe(w).contains(QLatin1String("infRespTec")));
}

TEST_F(EscritorNFe, ProtocoloVerificadoAntesDeEmbrulhar) {
  TNFe n;
  identificar(n);
  protocolar(n, kChaveExemplo);
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_TRUE(w.ListaDeAlertas.isEmpty()) << w.ListaDeAlertas.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(w.Document()->Root()->Name(), "nfeProc");
  const QString x = xmlDe(w);
  EXPECT_TRUE(x.startsWith(QStringLiteral("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                          "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe")))
      << x.toStdString();
  EXPECT_TRUE(x.endsWith(
      QStringLiteral("</NFe><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>PR-v4_3_9</verAplic><chNFe>") +
      kChaveExemplo +
      QStringLiteral("</chNFe><dhRecbto>2018-06-20T10:01:02-03:00</dhRecbto><nProt>141180000000001</nProt>"
                     "<digVal>LB8yNbRKD5qSIeNXsurcG6PAERs=</digVal><cStat>100</cStat>"
                     "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>\n")))
      << x.toStdString();

  // Layout 3.00: dhRecbto without offset (19 characters); an empty reason still written.
  n.infNFe.Versao = 3.00;
  n.procNFe.xMotivo.clear();
  w.GerarXml();
  EXPECT_TRUE(xmlDe(w).contains(QStringLiteral("<protNFe versao=\"3.00\">")));
  EXPECT_TRUE(xmlDe(w).contains(QStringLiteral("<dhRecbto>2018-06-20T10:01:02</dhRecbto>")));
  EXPECT_TRUE(xmlDe(w).contains(QStringLiteral("<xMotivo></xMotivo>")));

  // A protocol of another document, or one that is no answer, is not wrapped.
  const struct {
    const char *nome;
    std::function<void(TProcNFe &)> estragar;
  } casos[] = {{"outra chave", [](TProcNFe &p) { p.chNFe[10] = QLatin1Char('9'); }},
               {"nProt", [](TProcNFe &p) { p.nProt = QStringLiteral("ID123"); }},
               {"cStat", [](TProcNFe &p) { p.cStat = 0; }},
               {"dhRecbto", [](TProcNFe &p) { p.dhRecbto = QDateTime(); }}};
  for (const auto &caso : casos) {
    SCOPED_TRACE(caso.nome);
    TNFe m;
    identificar(m);
    protocolar(m, kChaveExemplo);
    caso.estragar(m.procNFe);
    TNFeXmlWriter wm(m);
    wm.GerarXml();
    EXPECT_EQ(wm.Document()->Root()->Name(), "NFe");
    EXPECT_EQ(wm.ListaDeAlertas.size(), 1);
  }
}

TEST_F(EscritorNFe, QRCodeEAssinatura) {
  TNFe n;
  identificar(n);
  n.Ide.modelo = 65;
  n.infNFeSupl.qrCode =
      QStringLiteral("https://www.fazenda.pr.gov.br/nfce/qrcode?p=4118067839359200014655890|2|2|1|ABC");
  n.infNFeSupl.urlChave = QStringLiteral("http://www.fazenda.pr.gov.br/nfce/consulta");
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_TRUE(xmlDe(w).contains(QStringLiteral("<infNFeSupl><qrCode>") + n.infNFeSupl.qrCode +
                                QStringLiteral("</qrCode><urlChave>") + n.infNFeSupl.urlChave +
                                QStringLiteral("</urlChave></infNFeSupl>")))
      << xmlDe(w).toStdString();
  n.infNFeSupl.qrCode = QStringLiteral("https://www.sefaz.exemplo.gov.br/nfce/qrcode?chNFe=1&nVersao=100&tpAmb=2&x=1");
  n.infNFe.Versao = 3.10;
  w.GerarXml();
  EXPECT_TRUE(xmlDe(w).contains(QStringLiteral("<qrCode><![CDATA[") + n.infNFeSupl.qrCode +
                                QStringLiteral("]]></qrCode></infNFeSupl>")))
      << xmlDe(w).toStdString();

  // Signature: by option and by what the document holds.
  n.infNFe.Versao = 4.00;
  n.infNFeSupl = {};
  w.Opcoes().GerarTagAssinatura = dfe::taSomenteParaNaoAssinada;
  w.GerarXml();
  EXPECT_TRUE(xmlDe(w).contains(QStringLiteral("URI=\"#NFe") + n.infNFe.ID.mid(3) + QLatin1Char('"')));
  w.Opcoes().GerarTagAssinatura = dfe::taSomenteSeAssinada;
  w.GerarXml();
  EXPECT_FALSE(xmlDe(w).contains(QLatin1String("Signature")));
  n.signature.DigestValue = QStringLiteral("ZGlnZXN0");
  n.signature.SignatureValue = QStringLiteral("c2ln");
  n.signature.X509Certificate = QStringLiteral("Y2VydA==");
  w.GerarXml();
  EXPECT_TRUE(xmlDe(w).contains(QStringLiteral("<SignatureValue>c2ln</SignatureValue>")));
  w.Opcoes().GerarTagAssinatura = dfe::taNunca;
  w.GerarXml();
  EXPECT_FALSE(xmlDe(w).contains(QLatin1String("Signature")));
}

// What the writer writes, the reader reads back into an equal document.
TEST_F(EscritorNFe, EscritoELidoDeVolta) {
  TNFe n;
  identificar(n);
  protocolar(n, kChaveExemplo);
  n.Ide.modelo = 65;
  n.procNFe.chNFe.replace(20, 2, QStringLiteral("65"));
  n.infRespTec = {QStringLiteral("11222333000181"),
                  QStringLiteral("SUPORTE"),
                  QStringLiteral("a@b.com.br"),
                  QStringLiteral("4133334444"),
                  0,
                  QString()};
  n.infNFeSupl = {QStringLiteral("https://www.sefaz.exemplo.gov.br/nfce/qrcode?chNFe=1&nVersao=100&tpAmb=2&x=1"),
                  QStringLiteral("http://www.fazenda.pr.gov.br/nfce/consulta")};
  n.signature.DigestValue = QStringLiteral("ZGlnZXN0");
  n.signature.SignatureValue = QStringLiteral("c2ln");
  n.signature.X509Certificate = QStringLiteral("Y2VydA==");
  TNFeXmlWriter w(n);
  w.IdCSRT = 1;
  w.CSRT = QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
  w.GerarXml();
  n.procNFe.chNFe = n.infNFe.ID.mid(3);
  w.GerarXml();
  ASSERT_EQ(w.Document()->Root()->Name(), "nfeProc") << w.ListaDeAlertas.join(QLatin1Char('\n')).toStdString();

  TNFe lido;
  TNFeXmlReader r(&lido);
  r.Arquivo = xmlDe(w);
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(lido.infNFe, n.infNFe);
  EXPECT_EQ(lido.infNFeSupl, n.infNFeSupl);
  EXPECT_EQ(lido.signature, n.signature);
  EXPECT_EQ(lido.procNFe, n.procNFe);
  EXPECT_EQ(lido.infRespTec.CNPJ, n.infRespTec.CNPJ);
  EXPECT_EQ(lido.infRespTec.fone, n.infRespTec.fone);
  EXPECT_EQ(lido.infRespTec.idCSRT, 1);
  EXPECT_EQ(lido.infRespTec.hashCSRT, dfe::CalcularHashCSRT(w.CSRT, n.infNFe.ID.mid(3)));
}

class LeitorNFe : public ::testing::Test {};

TEST_F(LeitorNFe, ArquivosReais) {
  const struct {
    const char *arquivo;
    const char *id;
    double versao;
    const char *nProt;
    const char *dhRecbto;
    const char *respTec;
    bool qrCode, assinada;
  } arquivos[] = {
      {"nfe_4.0.xml", "NFe32191107670813000825550010059062251133037938", 4.00, "332190059936977", "2019-11-20T18:21:24",
       "", false, true},
      {"2017protocoled.xml", "NFe35170358716523000119550010000000301000000300", 3.10, "135170001136476",
       "2017-03-16T15:50:02", "", false, true},
      {"nfce.xml", "NFe41200323285089000185650010000013051817822496", 4.00, "", "", "25447784000121", true, true},
      {"nfce_sem_qrcode.xml", "NFe29181033657677000156650010001654399001654399", 4.00, "", "", "", false, true},
      {"nfe_layout4.xml", nullptr, 4.00, "", "", "", false, true},
      {"nfe_layout4_contingencia_sem_assinatura.xml", nullptr, 4.00, "", "", "", false, false},
      {"2017nfe_antiga_v310.xml", "NFe35170358716523000119550010000000301000000300", 3.10, "", "", "", false, false},
      {"NFe.xml", "NFe35151258716523000119550010000000011001800826", 3.10, "", "", "", false, false},
  };
  for (const auto &a : arquivos) {
    SCOPED_TRACE(a.arquivo);
    TNFe n;
    TNFeXmlReader r(&n);
    ASSERT_TRUE(r.CarregarArquivo(testSourcePath(QStringLiteral("dfe/nfe/dados/") + QLatin1String(a.arquivo))));
    ASSERT_TRUE(r.LerXml());
    if (a.id) {
      EXPECT_EQ(n.infNFe.ID, QLatin1String(a.id));
    }
    EXPECT_EQ(n.infNFe.ID.size(), 47);
    EXPECT_EQ(n.infNFe.Versao, a.versao);
    EXPECT_EQ(n.procNFe.nProt, QLatin1String(a.nProt));
    if (*a.nProt) {
      EXPECT_EQ(n.procNFe.chNFe, n.infNFe.ID.mid(3));
      EXPECT_EQ(n.procNFe.cStat, 100);
      EXPECT_EQ(n.procNFe.xMotivo, "Autorizado o uso da NF-e");
      EXPECT_EQ(n.procNFe.dhRecbto.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")), QLatin1String(a.dhRecbto));
    }
    EXPECT_EQ(n.infRespTec.CNPJ, QLatin1String(a.respTec));
    EXPECT_EQ(n.infNFeSupl.qrCode.contains(QLatin1String("?p=")), a.qrCode);
    EXPECT_EQ(!n.signature.SignatureValue.isEmpty(), a.assinada);
    // The samples are anonymised: their signatures name keys of their own.
    if (a.assinada) {
      EXPECT_TRUE(n.signature.URI.startsWith(QLatin1String("#NFe")));
      EXPECT_FALSE(n.signature.DigestValue.isEmpty());
      EXPECT_FALSE(n.signature.X509Certificate.isEmpty());
    }

    // Written back, the document is one the published schema accepts, and
    // reading that text gives the same model again.
    TNFe antes = n;
    TNFeXmlWriter w(n);
    w.Opcoes().RetirarAcentos = false;
    w.GerarXml();
    const QString escrito = QString::fromUtf8(w.Document()->Xml());
    // The samples are anonymised: the issuer no longer matches the key, so
    // the key is written anew and the protocol, now of another key, is left out.
    const bool proc = w.Document()->Root()->Name() == QLatin1String("nfeProc");
    const QString esquema = QStringLiteral(TARVENDO_SCHEMAS_DIR "/NFe_PL_010/") +
                            (proc ? QStringLiteral("procNFe_v") : QStringLiteral("nfe_v")) +
                            (a.versao >= 4.00 ? QStringLiteral("4.00.xsd") : QStringLiteral("3.10.xsd"));
    if (a.assinada) {
      dfe::TDFeSSL ssl;
      ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
      QString erro;
      EXPECT_TRUE(ssl.Validar(escrito, esquema, erro)) << erro.toStdString() << "\n" << escrito.toStdString();
    }
    TNFe relido;
    TNFeXmlReader r2(&relido);
    r2.Arquivo = escrito;
    ASSERT_TRUE(r2.LerXml());
    // Texts pass the writer's treatment (blanks, phone digits), so the
    // groups of values come back equal and the whole document is stable.
    EXPECT_EQ(relido.Ide, n.Ide);
    EXPECT_EQ(relido.Emit.CNPJCPF, n.Emit.CNPJCPF);
    EXPECT_EQ(relido.Det, n.Det);
    EXPECT_EQ(relido.Total, n.Total);
    EXPECT_EQ(relido.Transp, n.Transp);
    EXPECT_EQ(relido.Cobr, n.Cobr);
    EXPECT_EQ(relido.pag, n.pag);
    EXPECT_EQ(relido.infRespTec, n.infRespTec);
    EXPECT_EQ(relido.infNFeSupl, n.infNFeSupl);
    EXPECT_EQ(relido.signature, n.signature);
    TNFeXmlWriter w2(relido);
    w2.Opcoes().RetirarAcentos = false;
    w2.GerarXml();
    EXPECT_EQ(QString::fromUtf8(w2.Document()->Xml()), escrito);
  }
}

TEST_F(LeitorNFe, ErrosDeEntrada) {
  const struct {
    const char *xml;
    const char *mensagem;
  } casos[] = {
      {"", "Arquivo xml da Nfe não carregado."},
      {"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><x/></NFe>", "Arquivo xml incorreto."},
      {"<NFe><infNFe versao=\"4.00\"/></NFe>", "Não encontrei o atributo: Id"},
      {"<NFe><infNFe Id=\"NFe1\"/></NFe>", "Não encontrei o atributo: versao"},
  };
  for (const auto &caso : casos) {
    SCOPED_TRACE(caso.mensagem);
    TNFe n;
    TNFeXmlReader r(&n);
    r.Arquivo = QString::fromUtf8(caso.xml);
    try {
      r.LerXml();
      ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(caso.mensagem));
    }
  }
  TNFeXmlReader semDestino(nullptr);
  semDestino.Arquivo = QStringLiteral("<NFe/>");
  EXPECT_THROW(semDestino.LerXml(), Exception);
}

TEST_F(LeitorNFe, EmbrulhosProtocoloEInfPAA) {
  const QString prot = QStringLiteral(
      "<protNFe versao=\"4.00\"><p:infProt xmlns:p=\"urn:x\"><p:tpAmb>2</p:tpAmb></p:infProt></protNFe>");
  // procNFe as nfeProc; a prefixed infProt is found; its exact-name children are not.
  TNFe n;
  TNFeXmlReader r(&n);
  r.Arquivo = QStringLiteral("<procNFe>") + prot + QStringLiteral("</procNFe>");
  EXPECT_TRUE(r.LerXml());
  EXPECT_TRUE(n.infNFe.ID.isEmpty());

  r.Arquivo = QStringLiteral(
      "<nfeProc><NFe><infNFe Id=\"NFe1\" versao=\"4,00\"/><infPAA><CNPJPAA>11222333000181</CNPJPAA><PAASignature>"
      "<SignatureValue>c2ln</SignatureValue><RSAKeyValue><Modulus>bW9k</Modulus><Exponent>AQAB</Exponent>"
      "</RSAKeyValue></PAASignature></infPAA></NFe><protNFe><infProt><tpAmb>2</tpAmb><nProt>1</nProt>"
      "<cStat>100</cStat><cMsg>7</cMsg><xMsg>msg</xMsg></infProt></protNFe></nfeProc>");
  EXPECT_TRUE(r.LerXml());
  EXPECT_EQ(n.infNFe.Versao, 4.00);
  EXPECT_EQ(n.infPAA.CNPJPAA, "11222333000181");
  EXPECT_EQ(n.infPAA.SignatureValue, "c2ln");
  EXPECT_EQ(n.infPAA.Modulus, "bW9k");
  EXPECT_EQ(n.infPAA.Exponent, "AQAB");
  EXPECT_EQ(n.procNFe.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(n.procNFe.cMsg, 7);
  EXPECT_EQ(n.procNFe.xMsg, "msg");
}

// A second document read into the same object replaces the first.
TEST_F(LeitorNFe, SegundaLeituraLimpaODocumento) {
  const QString xml =
      QStringLiteral("<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"><autXML><CNPJ>11222333000181</CNPJ></autXML>"
                     "<autXML><CPF>12345678909</CPF></autXML></infNFe></NFe>");
  TNFe n;
  n.Det.New();
  n.Ide.NFref.New();
  n.procNFe.nProt = QStringLiteral("135");
  TNFeXmlReader r(&n);
  r.Arquivo = xml;
  r.LerXml();
  r.LerXml();
  ASSERT_EQ(n.autXML.Count(), 2);
  EXPECT_EQ(n.autXML.Items(0).CNPJCPF, "11222333000181");
  EXPECT_EQ(n.autXML.Items(1).CNPJCPF, "12345678909");
  EXPECT_EQ(n.Det.Count(), 0);
  EXPECT_EQ(n.Ide.NFref.Count(), 0);
  EXPECT_TRUE(n.procNFe.nProt.isEmpty());
  // No dest: an unidentified consumer, not a contributor.
  EXPECT_EQ(n.Dest.indIEDest, dfe::inNaoContribuinte);
}

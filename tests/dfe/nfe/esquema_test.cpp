// An NF-e through the whole road: written with its groups, signed with the
// test company certificate, accepted by the published schema, wrapped with
// its protocol, and read back.
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/nfe/pcnnfexmlreader.h"
#include "dfe/nfe/pcnnfexmlwriter.h"
#include "dfe/nfe/pcnprocnfe.h"
#include "fakes/testpki.h"
#include "nfeexemplo.h"
#include "support/tempdir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace nfe;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

std::unique_ptr<dfe::TDFeSSL> facadeAssinatura() {
  auto ssl = std::make_unique<dfe::TDFeSSL>();
  ssl->SetSSLCryptLib(dfe::cryOpenSSL);
  ssl->SetSSLXmlSignLib(dfe::xsLibXml2);
  const fakes::CompanyCertificateOptions o;
  ssl->SetDadosPFX(fakes::TestPki::shared().companyPkcs12(o));
  ssl->SetSenha(o.password.toUtf8());
  return ssl;
}

} // namespace

TEST(EsquemaNFe, EscritaAssinadaValidadaProtocoladaELida) {
  dfe::TTimeZoneConf fuso = dfe::TimeZoneConfGlobal();
  dfe::TimeZoneConfGlobal().setModoDeteccao(dfe::tzManual);
  dfe::TimeZoneConfGlobal().setTimeZoneStr(QStringLiteral("-03:00"));

  TNFe n;
  MontarNFeValida(n, 2, 55, QDateTime(QDate(2018, 6, 20), QTime(10, 1)));
  n.infNFe.Versao = 4.00;
  n.Ide.cUF = 41;
  n.Ide.dEmi = QDateTime(QDate(2018, 6, 20), QTime(10, 0));
  n.Emit.CNPJCPF = QStringLiteral("78393592000146");
  n.Ide.modelo = 55;
  n.Ide.serie = 890;
  n.Ide.nNF = 604;
  n.Ide.cNF = 2819069;
  n.infRespTec = {QStringLiteral("11222333000181"),
                  QStringLiteral("SUPORTE"),
                  QStringLiteral("a@b.com.br"),
                  QStringLiteral("4133334444"),
                  0,
                  QString()};
  TNFeXmlWriter w(n);
  w.IdCSRT = 1;
  w.CSRT = QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
  w.GerarXml();
  ASSERT_TRUE(w.ListaDeAlertas.isEmpty()) << w.ListaDeAlertas.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(w.Document()->Root()->Name(), "NFe");

  const QString xml = QString::fromUtf8(w.Document()->Xml()).trimmed();

  auto ssl = facadeAssinatura();
  const QString assinado = ssl->Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"));
  QString erro;
  EXPECT_TRUE(ssl->Validar(assinado, testSourcePath(QStringLiteral("dfe/nfe/esquemas/nfe_v4.00.xsd")), erro))
      << erro.toStdString() << "\n"
      << assinado.toStdString();
  EXPECT_TRUE(ssl->VerificarAssinatura(assinado, erro, QStringLiteral("infNFe"))) << erro.toStdString();

  // Read back: the frame equals what was written, the signature is there.
  TNFe lido;
  TNFeXmlReader r(&lido);
  r.Arquivo = assinado;
  ASSERT_TRUE(r.LerXml());
  // What layout 4.00 does not carry reads as "not informed".
  n.Ide.indPag = ipNenhum;
  for (int i = 0; i < n.Det.Count(); ++i) {
    TICMS &icms = n.Det.Items(i).Imposto.ICMS;
    icms.modBCST = TpcnDeterminacaoBaseIcmsST(NaoInformado);
    icms.motDesICMS = icms.motDesICMSST = TpcnMotivoDesoneracaoICMS(NaoInformado);
  }
  EXPECT_EQ(lido.infNFe, n.infNFe);
  EXPECT_EQ(lido.Ide, n.Ide);
  EXPECT_EQ(lido.Emit, n.Emit);
  EXPECT_EQ(lido.Dest, n.Dest);
  EXPECT_EQ(lido.Det, n.Det);
  EXPECT_EQ(lido.Total, n.Total);
  EXPECT_EQ(lido.Transp, n.Transp);
  EXPECT_EQ(lido.pag, n.pag);
  EXPECT_EQ(lido.infRespTec.CNPJ, n.infRespTec.CNPJ);
  EXPECT_EQ(lido.infRespTec.hashCSRT, QStringLiteral("aWv6LeEM4X6u4+qBI2OYZ8grigw="));
  EXPECT_EQ(lido.signature.URI, QStringLiteral("#") + n.infNFe.ID);
  EXPECT_FALSE(lido.signature.DigestValue.isEmpty());

  // The authorisation protocol as the writer writes it, wrapped by the nfeProc builder.
  n.procNFe.tpAmb = dfe::taHomologacao;
  n.procNFe.verAplic = QStringLiteral("PR-v4_3_9");
  n.procNFe.chNFe = n.infNFe.ID.mid(3);
  n.procNFe.dhRecbto = QDateTime(QDate(2018, 6, 20), QTime(10, 1, 2));
  n.procNFe.nProt = QStringLiteral("141180000000001");
  n.procNFe.digVal = lido.signature.DigestValue;
  n.procNFe.cStat = 100;
  n.procNFe.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
  w.GerarXml();
  ASSERT_EQ(w.Document()->Root()->Name(), "nfeProc");
  const QString comProt = QString::fromUtf8(w.Document()->Xml());
  const int ip = comProt.indexOf(QLatin1String("<protNFe"));
  const int fp = comProt.indexOf(QLatin1String("</protNFe>"));
  ASSERT_TRUE(ip > 0 && fp > ip);

  TProcNFe proc;
  proc.Versao = QStringLiteral("4.00");
  proc.XML_NFe = assinado;
  proc.XML_prot = comProt.mid(ip, fp + 10 - ip);
  ASSERT_TRUE(proc.GerarXML()) << proc.Gerador().ListaDeAlertas.join(QLatin1Char('\n')).toStdString();
  const QString nfeProc = proc.Gerador().ArquivoFormatoXML;
  EXPECT_TRUE(ssl->Validar(nfeProc, testSourcePath(QStringLiteral("dfe/nfe/esquemas/procNFe_v4.00.xsd")), erro))
      << erro.toStdString() << "\n"
      << nfeProc.toStdString();

  TNFe autorizado;
  TNFeXmlReader ra(&autorizado);
  ra.Arquivo = nfeProc;
  ASSERT_TRUE(ra.LerXml());
  EXPECT_EQ(autorizado.procNFe.nProt, n.procNFe.nProt);
  EXPECT_EQ(autorizado.procNFe.dhRecbto, n.procNFe.dhRecbto);
  EXPECT_EQ(autorizado.procNFe.chNFe, n.procNFe.chNFe);
  EXPECT_EQ(autorizado.procNFe.cStat, 100);
  EXPECT_EQ(autorizado.signature, lido.signature);

  dfe::TimeZoneConfGlobal() = fuso;
}

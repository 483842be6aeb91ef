// The NFC-e QR code (versions 1, 2 and 3) and the consultation address,
// against values worked out by hand with sha1sum, and on a signed NFC-e
// checked by the published schema.
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/nfe/vorunfe.h"
#include "dfe/nfe/vorunfenotasfiscais.h"
#include "fakes/testpki.h"
#include "nfeexemplo.h"
#include "support/tempdir.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

using namespace nfe;

namespace {

const QString kChave = QStringLiteral("35240511222333000181650010000001231000001235");
const QString kChaveOffline = QStringLiteral("35240511222333000181650010000001239000001230");
const QString kCSC = QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F90");
// Base64 "Xk3Q+/9w=" as bytes in hexadecimal.
const QString kDigest = QStringLiteral("Xk3Q+/9w=");
const QString kDigestHex = QStringLiteral("586b33512b2f39773d");
// "2024-05-17T14:03:59-03:00" as bytes in hexadecimal.
const QString kDhEmiHex = QStringLiteral("323032342d30352d31375431343a30333a35392d30333a3030");

const QStringList kTabela = {
    QStringLiteral("[NFCe_SP_H]"),
    QStringLiteral("URL-QRCode=https://qr.sp/qrcode"),
    QStringLiteral("URL-ConsultaNFCe=https://sp/consulta-antiga"),
    QStringLiteral("URL-ConsultaNFCe_2.00=https://sp/consulta"),
    QStringLiteral("[NFCe_MG_H]"),
    QStringLiteral("URL-QRCode=https://qr.mg/qrcode.xhtml?origem=1"),
    QStringLiteral("[NFCe_RJ_H]"),
    QStringLiteral("URL-QRCode=https://qr.rj/consulta?p="),
};

class QRCode : public TempDirTest {
protected:
  TVORuNFe comp;
  TNFe nfe;

  void SetUp() override {
    TempDirTest::SetUp();
    fuso_ = dfe::TimeZoneConfGlobal();
    auto &cfg = comp.Configuracoes();
    cfg.WebServices().setUF(QStringLiteral("SP"));
    cfg.WebServices().Ambiente = dfe::taHomologacao;
    cfg.WebServices().TimeZoneConf().setModoDeteccao(dfe::tzManual);
    cfg.WebServices().TimeZoneConf().setTimeZoneStr(QStringLiteral("-03:00"));
    cfg.WebServices().setParams(kTabela);
    cfg.Geral().setModeloDF(moNFCe);
    cfg.Geral().setIdCSC(QStringLiteral("1"));
    cfg.Geral().setCSC(kCSC);

    nfe.infNFe.ID = QStringLiteral("NFe") + kChave;
    nfe.infNFe.Versao = 4.0;
    nfe.Ide.cUF = 35;
    nfe.Ide.tpAmb = dfe::taHomologacao;
    nfe.Ide.dEmi = QDateTime(QDate(2024, 5, 17), QTime(14, 3, 59));
    nfe.Dest.CNPJCPF = QStringLiteral("123.456.789-09");
    nfe.Total.ICMSTot.vNF = Currency::fromString(QStringLiteral("45.9"));
    nfe.Total.ICMSTot.vICMS = Currency::fromString(QStringLiteral("5.51"));
    nfe.signature.DigestValue = kDigest;
  }
  void TearDown() override {
    dfe::TimeZoneConfGlobal() = fuso_;
    TempDirTest::TearDown();
  }

  void carregarCertificado() {
    fakes::CompanyCertificateOptions o;
    o.cnpj = QStringLiteral("11222333000181");
    comp.SSL().SetSSLCryptLib(dfe::cryOpenSSL);
    comp.SSL().SetSSLXmlSignLib(dfe::xsLibXml2);
    comp.SSL().SetDadosPFX(fakes::TestPki::shared().companyPkcs12(o));
    comp.SSL().SetSenha(o.password.toUtf8());
    comp.SSL().CarregarCertificado();
  }

private:
  dfe::TTimeZoneConf fuso_;
};

// The RSA-SHA1 signature of text, checked with the certificate's public key.
bool assinaturaConfere(const QByteArray &texto, const QByteArray &assinaturaBase64) {
  fakes::CompanyCertificateOptions o;
  o.cnpj = QStringLiteral("11222333000181");
  const QByteArray pem = fakes::TestPki::shared().companyCertificatePem(o);
  BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
  X509 *cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (!cert) return false;
  EVP_PKEY *chave = X509_get_pubkey(cert);
  const QByteArray sig = QByteArray::fromBase64(assinaturaBase64);
  EVP_MD_CTX *ctx = EVP_MD_CTX_new();
  const bool ok =
      EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, chave) == 1 &&
      EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(sig.constData()), size_t(sig.size()),
                       reinterpret_cast<const unsigned char *>(texto.constData()), size_t(texto.size())) == 1;
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(chave);
  X509_free(cert);
  return ok;
}

} // namespace

TEST_F(QRCode, VersaoConformeLayout) {
  struct Caso {
    TpcnVersaoQrCode pedida;
    TpcnVersaoDF layout;
    TpcnVersaoQrCode esperada;
  } casos[] = {
      {veqr300, ve310, veqr000}, {veqr200, ve200, veqr000}, {veqr000, ve400, veqr100},
      {veqr100, ve400, veqr100}, {veqr200, ve400, veqr200}, {veqr300, ve400, veqr300},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(TVORuNFe::AjustarVersaoQRCode(c.pedida, c.layout), c.esperada) << int(c.pedida) << "/" << int(c.layout);
}

TEST_F(QRCode, Versao2ConferidaAMao) {
  // The text and hash of an online NFC-e worked out with sha1sum:
  // sha1("<key>|2|2|1" + CSC).
  comp.Configuracoes().WebServices().setParams({});
  comp.Configuracoes().Geral().VersaoQRCode = veqr200;
  EXPECT_EQ(comp.GetURLQRCode(nfe), QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=") +
                                        kChave + QStringLiteral("|2|2|1|76C0459A39810EB9CB2E978BC6931A82AF633DD3"));
  EXPECT_EQ(comp.GetURLConsultaNFCe(35, dfe::taHomologacao, 4.0),
            QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/consulta"));
}

TEST_F(QRCode, Textos) {
  const QString hashV1SP = QStringLiteral("B500E3D65B08CB3842E480BAC4E45284BEB03EED");
  const QString paramsV1SP =
      QStringLiteral("chNFe=") + kChave + QStringLiteral("&nVersao=100&tpAmb=2&cDest=12345678909&dhEmi=") + kDhEmiHex +
      QStringLiteral("&vNF=45.90&vICMS=5.51&digVal=") + kDigestHex + QStringLiteral("&cIdToken=000001");
  const QString paramsV1MG = QStringLiteral("chNFe=") + kChave + QStringLiteral("&nVersao=100&tpAmb=2&dhEmi=") +
                             kDhEmiHex.toUpper() + QStringLiteral("&vNF=45.90&vICMS=5.51&digVal=") +
                             kDigestHex.toUpper() + QStringLiteral("&cIdToken=000001");
  struct Caso {
    const char *nome;
    std::function<void(TNFe &, TGeralConfNFe &)> preparar;
    QString esperado;
  } casos[] = {
      {"v1 for state 35: lower-case hex, upper-case hash", [](TNFe &, TGeralConfNFe &g) { g.VersaoQRCode = veqr100; },
       QStringLiteral("https://qr.sp/qrcode?") + paramsV1SP + QStringLiteral("&cHashQRCode=") + hashV1SP},
      {"layout 3.10 always gives v1",
       [](TNFe &n, TGeralConfNFe &g) {
         g.VersaoQRCode = veqr300;
         n.infNFe.Versao = 3.10;
       },
       QStringLiteral("https://qr.sp/qrcode?") + paramsV1SP + QStringLiteral("&cHashQRCode=") + hashV1SP},
      {"layout 4.00 with veqr000 gives v1", [](TNFe &, TGeralConfNFe &g) { g.VersaoQRCode = veqr000; },
       QStringLiteral("https://qr.sp/qrcode?") + paramsV1SP + QStringLiteral("&cHashQRCode=") + hashV1SP},
      {"v1 without recipient, upper-case state, address with a question mark",
       [](TNFe &n, TGeralConfNFe &g) {
         g.VersaoQRCode = veqr100;
         n.Ide.cUF = 31;
         n.Dest.CNPJCPF.clear();
       },
       QStringLiteral("https://qr.mg/qrcode.xhtml?origem=1&") + paramsV1MG +
           QStringLiteral("&cHashQRCode=789042E8DAA81977DCC62C7C36708A5414C09E62")},
      {"v2 offline carries day, value and digest (lower case in 35)",
       [](TNFe &n, TGeralConfNFe &g) {
         g.VersaoQRCode = veqr200;
         n.infNFe.ID = QStringLiteral("NFe") + kChaveOffline;
       },
       QStringLiteral("https://qr.sp/qrcode?p=") + kChaveOffline + QStringLiteral("|2|2|17|45.90|") + kDigestHex +
           QStringLiteral("|1|0FD61E54FAF031DD6CDD438F05463769A5AF90C1")},
      {"v2 on an address that already has ?p=",
       [](TNFe &n, TGeralConfNFe &g) {
         g.VersaoQRCode = veqr200;
         n.Ide.cUF = 33;
       },
       QStringLiteral("https://qr.rj/consulta?p=") + kChave +
           QStringLiteral("|2|2|1|76C0459A39810EB9CB2E978BC6931A82AF633DD3")},
      {"v3 online ends with the environment", [](TNFe &, TGeralConfNFe &g) { g.VersaoQRCode = veqr300; },
       QStringLiteral("https://qr.sp/qrcode?p=") + kChave + QStringLiteral("|3|2")},
  };
  for (Caso &c : casos) {
    TNFe n = nfe;
    TGeralConfNFe &g = comp.Configuracoes().Geral();
    c.preparar(n, g);
    EXPECT_EQ(comp.GetURLQRCode(n), c.esperado) << c.nome;
  }
}

TEST_F(QRCode, IdCSCSemZerosNaVersao2ESeisDigitosNaVersao1) {
  comp.Configuracoes().Geral().VersaoQRCode = veqr200;
  EXPECT_TRUE(comp.GetURLQRCode(nfe).endsWith(QStringLiteral("|2|2|1|76C0459A39810EB9CB2E978BC6931A82AF633DD3")));
  comp.Configuracoes().Geral().VersaoQRCode = veqr100;
  EXPECT_TRUE(comp.GetURLQRCode(nfe).contains(QStringLiteral("&cIdToken=000001&cHashQRCode=")));
}

TEST_F(QRCode, SemCSCEhErro) {
  comp.Configuracoes().Geral().setCSC(QString());
  for (TpcnVersaoQrCode v : {veqr100, veqr200}) {
    comp.Configuracoes().Geral().VersaoQRCode = v;
    try {
      comp.GetURLQRCode(nfe);
      ADD_FAILURE() << "a QR code without CSC was built";
    } catch (const EVORuNFeException &e) {
      EXPECT_TRUE(e.message().startsWith(QStringLiteral("CSC não informado"))) << e.message().toStdString();
    }
  }
  // Version 3 uses no security code.
  comp.Configuracoes().Geral().VersaoQRCode = veqr300;
  EXPECT_EQ(comp.GetURLQRCode(nfe), QStringLiteral("https://qr.sp/qrcode?p=") + kChave + QStringLiteral("|3|2"));
}

TEST_F(QRCode, Versao3OfflineAssinadaPeloCertificado) {
  carregarCertificado();
  comp.Configuracoes().Geral().VersaoQRCode = veqr300;
  struct Caso {
    QString cnpjcpf, estrangeiro, sufixo;
  } casos[] = {
      {QStringLiteral("123.456.789-09"), QString(), QStringLiteral("|17|45.90|2|12345678909")},
      {QStringLiteral("11222333000181"), QString(), QStringLiteral("|17|45.90|1|11222333000181")},
      {QString(), QStringLiteral("PASS123"), QStringLiteral("|17|45.90|3|PASS123")},
      {QString(), QString(), QStringLiteral("|17|45.90||")},
  };
  for (const Caso &c : casos) {
    TNFe n = nfe;
    n.infNFe.ID = QStringLiteral("NFe") + kChaveOffline;
    n.Dest.CNPJCPF = c.cnpjcpf;
    n.Dest.idEstrangeiro = c.estrangeiro;
    const QString url = comp.GetURLQRCode(n);
    const QString texto = kChaveOffline + QStringLiteral("|3|2") + c.sufixo;
    ASSERT_TRUE(url.startsWith(QStringLiteral("https://qr.sp/qrcode?p=") + texto + QLatin1Char('|')))
        << url.toStdString();
    const QString assinatura = url.mid(url.lastIndexOf(QLatin1Char('|')) + 1);
    EXPECT_TRUE(assinaturaConfere(texto.toLatin1(), assinatura.toLatin1())) << url.toStdString();
  }
}

TEST_F(QRCode, PorParametros) {
  comp.Configuracoes().Geral().VersaoQRCode = veqr200;
  EXPECT_EQ(comp.GetURLQRCode(35, dfe::taHomologacao, QStringLiteral("NFe") + kChave, QStringLiteral("12345678909"),
                              nfe.Ide.dEmi, nfe.Total.ICMSTot.vNF, nfe.Total.ICMSTot.vICMS, kDigest, 4.0),
            comp.GetURLQRCode(nfe));
  EXPECT_EQ(comp.GetURLQRCode(35, dfe::taHomologacao, kChave, QStringLiteral("12345678909"), nfe.Ide.dEmi,
                              nfe.Total.ICMSTot.vNF, nfe.Total.ICMSTot.vICMS, kDigest, 3.10),
            QStringLiteral("https://qr.sp/qrcode?chNFe=") + kChave +
                QStringLiteral("&nVersao=100&tpAmb=2&cDest=12345678909&dhEmi=") + kDhEmiHex +
                QStringLiteral("&vNF=45.90&vICMS=5.51&digVal=") + kDigestHex +
                QStringLiteral("&cIdToken=000001&cHashQRCode=B500E3D65B08CB3842E480BAC4E45284BEB03EED"));
}

TEST_F(QRCode, EnderecoDeConsulta) {
  comp.Configuracoes().Geral().VersaoQRCode = veqr200;
  EXPECT_EQ(comp.GetURLConsultaNFCe(35, dfe::taHomologacao, 4.0), QStringLiteral("https://sp/consulta"));
  // Older layouts use no QR version: the unversioned address.
  EXPECT_EQ(comp.GetURLConsultaNFCe(35, dfe::taHomologacao, 3.10), QStringLiteral("https://sp/consulta-antiga"));
  EXPECT_THROW(comp.GetURLConsultaNFCe(31, dfe::taHomologacao, 4.0), dfe::EVORuDFeException);
}

TEST_F(QRCode, NFCeAssinadaLevaQRCodeQueOSchemaAceita) {
  comp.Configuracoes().WebServices().setParams({});
  comp.Configuracoes().Arquivos().setPathSchemas(testSourcePath(QStringLiteral("dfe/nfe/esquemas")));
  comp.Configuracoes().Arquivos().Salvar = false;
  carregarCertificado();
  for (TpcnVersaoQrCode v : {veqr100, veqr200}) {
    comp.Configuracoes().Geral().VersaoQRCode = v;
    comp.NotasFiscais().Clear();
    NotaFiscal &n = comp.NotasFiscais().Add();
    MontarNFeValida(n.NFe(), 2, 65, dfe::DataHoraFusoConfigurado(comp));
    n.Assinar();
    const TNFe &d = n.NFe();
    EXPECT_TRUE(
        d.infNFeSupl.qrCode.startsWith(QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode")));
    EXPECT_TRUE(d.infNFeSupl.qrCode.contains(n.NumID()));
    EXPECT_EQ(d.infNFeSupl.urlChave, QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/consulta"));
    EXPECT_TRUE(n.XMLAssinado().contains(QStringLiteral("<qrCode>")));
    EXPECT_NO_THROW(n.Validar()) << n.ErroValidacaoCompleto().toStdString();
    EXPECT_TRUE(n.VerificarAssinatura()) << n.ErroValidacao().toStdString();
  }
}

// The certificate facade with the OpenSSL back end: certificate data and
// sources, the download cache, digests, signatures, HMAC and the owner check.
#include "dfe/core/vorudfeopenssl.h"
#include "dfe/core/vorudfessl.h"
#include "dfesslfixture.h"
#include "fakes/fakehttpserver.h"
#include "support/tempdir.h"

#include "qstringprint.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <openssl/evp.h>
#include <openssl/hmac.h>

using namespace dfe;
using fakes::CompanyCertificateOptions;
using fakes::FakeAnswer;
using fakes::FakeHttpServer;
using fakes::TestPki;

TEST(DFeSSLCertificado, ReadsCompanyNameCnpjExpiryAndIssuerOfAnA1Certificate) {
  auto ssl = facadeComCertificado(CompanyCertificateOptions::expiringInDays(40));
  EXPECT_EQ(ssl->CertCNPJ(), QStringLiteral("12345678000195"));
  EXPECT_EQ(ssl->CertRazaoSocial(), QStringLiteral("EMPRESA TESTE LTDA"));
  EXPECT_TRUE(ssl->CertificadoLido());
  const qint64 dias = QDateTime::currentDateTime().secsTo(ssl->CertDataVenc()) / 86400;
  EXPECT_TRUE(dias == 39 || dias == 40) << dias;
  EXPECT_EQ(ssl->CertTipo(), tpcA1);
  EXPECT_TRUE(ssl->CertSubjectName().startsWith(QStringLiteral("C=BR, O=ICP-Brasil, OU=Certificado PJ A1, CN=")))
      << ssl->CertSubjectName().toStdString();
  EXPECT_TRUE(ssl->CertCertificadora().startsWith(QStringLiteral("Autoridade de Teste")));
  const TDadosCertificado &d = ssl->DadosCertificado();
  EXPECT_FALSE(d.NumeroSerie.isEmpty());
  EXPECT_EQ(d.NumeroSerie, d.NumeroSerie.toUpper());
  const QByteArray der = QByteArray::fromBase64(d.DERBase64.toLatin1());
  EXPECT_EQ(d.ThumbPrint,
            QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha1).toHex().toUpper()));
  EXPECT_LT(d.DataInicioValidade, QDateTime::currentDateTime());

  ssl->DescarregarCertificado();
  EXPECT_FALSE(ssl->CertificadoLido());
  EXPECT_TRUE(d.NumeroSerie.isEmpty() && d.SubjectName().isEmpty() && d.CNPJ.isEmpty() && d.DERBase64.isEmpty());
  EXPECT_FALSE(d.DataVenc.isValid());
}

TEST(DFeSSLCertificado, NamesOfSubjectAndIssuer) {
  struct Case {
    const char *subject;
    const char *razao;
    const char *cnpj;
  };
  const Case cases[] = {
      {"C=BR, O=ICP-Brasil, CN=LOJA DO ZE LTDA:12345678000195", "LOJA DO ZE LTDA", "12345678000195"},
      {"C=BR, OU=PF, CN=MARIA DA SILVA:11144477735", "MARIA DA SILVA", "11144477735"},
      {"C=BR, CN=MARIA DA SILVA:11144477735, OU=PF", "MARIA DA SILVA", ""},
      {"C=BR, CN=SEM DOCUMENTO, O=X", "SEM DOCUMENTO", ""},
      {"C=BR, CN=DIGITO ERRADO:12345678000196", "DIGITO ERRADO", ""},
      {"C=BR, O=Sem nome comum", "", ""},
  };
  for (const Case &c : cases) {
    TDadosCertificado d;
    d.SetSubjectName(QString::fromUtf8(c.subject));
    EXPECT_EQ(d.RazaoSocial, QString::fromUtf8(c.razao)) << c.subject;
    EXPECT_EQ(d.CNPJ, QString::fromUtf8(c.cnpj)) << c.subject;
  }
  struct Issuer {
    const char *issuer;
    const char *certificadora;
  };
  const Issuer issuers[] = {
      {"C=BR, O=ICP-Brasil, CN=AC EXEMPLO RFB G5, OU=x", "AC EXEMPLO"},
      {"CN=AC SIMPLES, O=ICP-Brasil", "AC SIMPLES"},
      {"O=ICP-Brasil, CN= AC FIM ", "AC FIM"},
      {"O=Sem CN", ""},
  };
  for (const Issuer &i : issuers) {
    TDadosCertificado d;
    d.SetIssuerName(QString::fromUtf8(i.issuer));
    EXPECT_EQ(d.Certificadora, QString::fromUtf8(i.certificadora)) << i.issuer;
  }
}

TEST(DFeSSLCertificado, SourcesClearEachOtherAndUnloadOnlyOnChange) {
  auto ssl = facadeComCertificado();
  ssl->CarregarCertificado();
  ssl->SetURLPFX(QStringLiteral("http://127.0.0.1:1/a.pfx"));
  EXPECT_TRUE(ssl->DadosPFX().isEmpty());
  EXPECT_FALSE(ssl->CertificadoLido());

  ssl->SetArquivoPFX(QStringLiteral("/tmp/x.pfx"));
  EXPECT_EQ(ssl->URLPFX(), QStringLiteral("http://127.0.0.1:1/a.pfx")) << "the file is the local copy of the download";
  ssl->SetNumeroSerie(QStringLiteral(" 12 ab 34 "));
  EXPECT_EQ(ssl->NumeroSerie(), QStringLiteral("12AB34"));
  EXPECT_TRUE(ssl->ArquivoPFX().isEmpty() && ssl->URLPFX().isEmpty() && ssl->DadosPFX().isEmpty());

  ssl->SetDadosPFX(TestPki::shared().companyPkcs12());
  EXPECT_TRUE(ssl->NumeroSerie().isEmpty());
  ssl->CarregarCertificado();
  ssl->SetArquivoPFX(QString());
  EXPECT_TRUE(ssl->CertificadoLido()) << "an empty file name clears nothing";
  ssl->SetDadosPFX(ssl->DadosPFX());
  EXPECT_TRUE(ssl->CertificadoLido()) << "the same bytes again change nothing";
  ssl->SetSenha("1234");
  EXPECT_TRUE(ssl->CertificadoLido()) << "the same password again changes nothing";
  ssl->SetSenha("outra");
  EXPECT_FALSE(ssl->CertificadoLido());
}

TEST(DFeSSLCertificado, PasswordIsHeldScrambledAndGivenBackInClear) {
  TDFeSSL ssl;
  const QByteArray senha = "segredo-da-empresa";
  ssl.SetSenha(senha);
  EXPECT_EQ(ssl.Senha(), senha);
  EXPECT_FALSE(ssl.SenhaGuardada().contains("segredo"));
  EXPECT_FALSE(ssl.SenhaGuardada().contains('\0'));
  TDFeSSL outra;
  outra.SetSenha(senha);
  EXPECT_NE(ssl.SenhaGuardada(), outra.SenhaGuardada()) << "each assignment draws its own key";
}

TEST(DFeSSLCertificado, LoadingFailuresGiveTheirMessages) {
  struct Case {
    const char *nome;
    std::function<void(TDFeSSL &)> preparar;
    const char *inicio;
  };
  const Case cases[] = {
      {"no source", [](TDFeSSL &) {}, "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"},
      {"wrong password",
       [](TDFeSSL &s) {
         s.SetDadosPFX(TestPki::shared().companyPkcs12());
         s.SetSenha("S3nh@Secreta");
       },
       "Erro ao ler informações do Certificado.\nProvavelmente a senha está errada\nError: "},
      {"not PKCS#12", [](TDFeSSL &s) { s.SetDadosPFX("isto nao e um pfx"); },
       "Erro ao ler informações do Certificado."},
      {"serial number only", [](TDFeSSL &s) { s.SetNumeroSerie(QStringLiteral("0A1B")); },
       "\"CarregarCertificadoDeNumeroSerie\" não suportado em: TDFeOpenSSL"},
      {"missing file", [](TDFeSSL &s) { s.SetArquivoPFX(QStringLiteral("/nao/existe.pfx")); },
       "Arquivo: /nao/existe.pfx não encontrado"},
  };
  for (const Case &c : cases) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    c.preparar(ssl);
    const QString m = mensagemDe([&] { ssl.CertCNPJ(); });
    EXPECT_TRUE(m.startsWith(QString::fromUtf8(c.inicio))) << c.nome << ": " << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("S3nh@Secreta"))) << "the password never shows in a message";
  }
  TDFeSSL neutro;
  neutro.SetDadosPFX(TestPki::shared().companyPkcs12());
  EXPECT_EQ(mensagemDe([&] { neutro.CarregarCertificado(); }),
            QStringLiteral("\"CarregarCertificadoDeDadosPFX\" não implementado em: TDFeSSLCryptClass"));
  EXPECT_EQ(mensagemDe([&] { neutro.CalcHash(QByteArray("abc"), dgstSHA1); }),
            QStringLiteral("\"CalcHash\" não suportado em: TDFeSSLCryptClass"));
}

TEST(DFeSSLCertificado, StoreOperationsAndWindowsBackEndsAreRefused) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  EXPECT_EQ(mensagemDe([&] { ssl.LerCertificadosStore(); }),
            QStringLiteral("\"LerCertificadosStore\" não suportado em: TDFeOpenSSL"));
  EXPECT_EQ(mensagemDe([&] { ssl.SelecionarCertificado(); }),
            QStringLiteral("\"SelecionarCertificado\" não suportado em: TDFeOpenSSL"));

  struct Case {
    std::function<void(TDFeSSL &)> escolher;
    const char *mensagem;
  };
  const Case cases[] = {
      {[](TDFeSSL &s) { s.SetSSLCryptLib(cryCapicom); },
       "Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}"},
      {[](TDFeSSL &s) { s.SetSSLCryptLib(cryWinCrypt); }, "Suporte a \"cryWinCrypt\" disponível apenas em MSWINDOWS"},
      {[](TDFeSSL &s) { s.SetSSLCryptLib(cryCNGCrypt); }, "Suporte a \"cryCNGCrypt\" disponível apenas em MSWINDOWS"},
      {[](TDFeSSL &s) { s.SetSSLXmlSignLib(xsMsXml); },
       "Suporte a \"xsMsXml\" foi desativado por compilação {$DEFINE DFE_SEM_MSXML}"},
      {[](TDFeSSL &s) { s.SetSSLXmlSignLib(xsMsXmlCapicom); },
       "Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a diretiva de compilação {$DEFINE "
       "DFE_SEM_MSXML}"},
  };
  for (const Case &c : cases) {
    ssl.SetSSLXmlSignLib(xsLibXml2);
    TDFeSSLCryptClass *crypto = ssl.SSLCryptClass();
    TDFeSSLXmlSignClass *xml = ssl.SSLXmlSignClass();
    EXPECT_EQ(mensagemDe([&] { c.escolher(ssl); }), QString::fromUtf8(c.mensagem));
    EXPECT_EQ(ssl.SSLCryptLib(), cryOpenSSL);
    EXPECT_EQ(ssl.SSLXmlSignLib(), xsLibXml2);
    EXPECT_EQ(ssl.SSLCryptClass(), crypto);
    EXPECT_EQ(ssl.SSLXmlSignClass(), xml);
  }
}

TEST(DFeSSLCertificado, LoadingFromAFileMovesItsBytesIntoDadosPFX) {
  QTemporaryDir dir;
  const QByteArray pfx = TestPki::shared().companyPkcs12();
  const QString arquivo = dir.filePath(QStringLiteral("empresa.pfx"));
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(pfx);
  f.close();
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  ssl.SetArquivoPFX(arquivo);
  ssl.SetSenha("1234");
  EXPECT_EQ(ssl.CertCNPJ(), QStringLiteral("12345678000195"));
  EXPECT_TRUE(ssl.ArquivoPFX().isEmpty());
  EXPECT_EQ(ssl.DadosPFX(), pfx);
}

class DFeSSLDownload : public TempDirTest {
protected:
  FakeHttpServer server;
  QString cache() const { return path(QStringLiteral("cache/empresa.pfx")); }
  std::unique_ptr<TDFeSSL> facade() {
    auto ssl = std::make_unique<TDFeSSL>();
    ssl->SetSSLCryptLib(cryOpenSSL);
    ssl->SetSSLHttpLib(httpOpenSSL);
    ssl->SetSenha("1234");
    ssl->SetURLPFX(server.url(QStringLiteral("/cert.pfx")));
    ssl->SetArquivoPFX(cache());
    return ssl;
  }
  void gravarCache(const QByteArray &pfx, const QDateTime &modificado) {
    QDir().mkpath(path(QStringLiteral("cache")));
    QFile f(cache());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pfx);
    f.close();
    QFile g(cache());
    ASSERT_TRUE(g.open(QIODevice::ReadWrite | QIODevice::ExistingOnly));
    ASSERT_TRUE(g.setFileTime(modificado, QFileDevice::FileModificationTime));
  }
};

TEST_F(DFeSSLDownload, CachedCertificateIsReusedUntilNearExpiryAndThenDownloadedOnceADay) {
  struct Case {
    int diasRestantes;
    int idadeDoArquivoDias;
    bool baixa;
  };
  const Case cases[] = {{20, 5, false}, {10, 0, false}, {10, 2, true}, {-3, 2, true}};
  const QByteArray novo = TestPki::shared().companyPkcs12(CompanyCertificateOptions::expiringInDays(300));
  server.answer("GET", QStringLiteral("/cert.pfx"), FakeAnswer{200, {}, novo, "application/x-pkcs12"});
  int pedidos = 0;
  for (const Case &c : cases) {
    const QByteArray antigo =
        TestPki::shared().companyPkcs12(CompanyCertificateOptions::expiringInDays(c.diasRestantes));
    gravarCache(antigo, QDateTime::currentDateTime().addDays(-c.idadeDoArquivoDias));
    auto ssl = facade();
    ssl->CarregarCertificado();
    if (c.baixa) ++pedidos;
    EXPECT_EQ(server.requests().size(), pedidos) << c.diasRestantes << " days left";
    QFile f(cache());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), c.baixa ? novo : antigo) << c.diasRestantes;
    if (c.baixa) {
      EXPECT_EQ(f.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    }
    EXPECT_EQ(ssl->CertCNPJ(), QStringLiteral("12345678000195"));
    EXPECT_TRUE(ssl->URLPFX().isEmpty()) << "every load goes through DadosPFX";
  }
  ASSERT_FALSE(server.requests().isEmpty());
  EXPECT_TRUE(server.requests().first().clientSubject.isEmpty()) << "no client certificate on the download";
}

TEST_F(DFeSSLDownload, FailedOrForeignDownloadsRaiseAndLeaveTheCacheAlone) {
  const QString url = server.url(QStringLiteral("/cert.pfx"));
  server.answer("GET", QStringLiteral("/cert.pfx"), FakeAnswer{404, {}, "nao achei"});
  EXPECT_EQ(mensagemDe([&] { facade()->CarregarCertificado(); }),
            QStringLiteral("Http erro 404, baixando Certificado de %1").arg(url));

  server.answer("GET", QStringLiteral("/cert.pfx"), FakeAnswer{200, {}, ""});
  EXPECT_EQ(mensagemDe([&] { facade()->CarregarCertificado(); }),
            QStringLiteral("Certificado obtido de %1 é inválido").arg(url));

  server.answer("GET", QStringLiteral("/cert.pfx"), FakeAnswer{200, {}, "lixo"});
  EXPECT_EQ(mensagemDe([&] { facade()->CarregarCertificado(); }),
            QStringLiteral("Certificado obtido de %1 é inválido").arg(url));

  CompanyCertificateOptions outra;
  outra.cnpj = QStringLiteral("11222333000181");
  outra.companyName = QStringLiteral("OUTRA EMPRESA");
  server.answer("GET", QStringLiteral("/cert.pfx"), FakeAnswer{200, {}, TestPki::shared().companyPkcs12(outra)});
  const QByteArray antigo = TestPki::shared().companyPkcs12(CompanyCertificateOptions::expiringInDays(5));
  gravarCache(antigo, QDateTime::currentDateTime().addDays(-3));
  EXPECT_EQ(mensagemDe([&] { facade()->CarregarCertificado(); }),
            QStringLiteral("CNPJ do Certificado obtido de %1 é diferente do CNPJ atual").arg(url));
  QFile f(cache());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), antigo);
}

TEST(DFeSSLHash, DigestsInEveryOutputForm) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  struct Case {
    TSSLDgst dgst;
    const char *hex;
  };
  const Case cases[] = {
      {dgstMD5, "900150983CD24FB0D6963F7D28E17F72"},
      {dgstSHA1, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {dgstSHA256, "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
      {dgstSHA512, "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD"
                   "454D4423643CE80E2A9AC94FA54CA49F"},
  };
  for (const Case &c : cases) {
    const QByteArray hex(c.hex);
    EXPECT_EQ(ssl.CalcHash(QByteArray("abc"), c.dgst, outHexa), hex) << c.hex;
    EXPECT_EQ(ssl.CalcHash(QByteArray("abc"), c.dgst, outBase64), QByteArray::fromHex(hex).toBase64());
    EXPECT_EQ(ssl.CalcHash(QByteArray("abc"), c.dgst, outBinary), QByteArray::fromHex(hex));
    EXPECT_TRUE(ssl.ValidarHash(QByteArray("abc"), c.dgst, "prefixo" + QByteArray::fromHex(hex) + "sufixo"));
    EXPECT_FALSE(ssl.ValidarHash(QByteArray("abd"), c.dgst, QByteArray::fromHex(hex)));
  }
  EXPECT_EQ(ssl.CalcHash(QByteArray("abc"), dgstSHA256, outBase64).size(), 44);
  EXPECT_EQ(ssl.CalcHash(QStringList{QStringLiteral("a"), QStringLiteral("b")}, dgstSHA1),
            QCryptographicHash::hash("a\r\nb\r\n", QCryptographicHash::Sha1).toHex().toUpper());
  // A stream longer than one read block.
  const QByteArray grande(100000, 'x');
  EXPECT_EQ(ssl.CalcHash(grande, dgstSHA256, outBinary), QCryptographicHash::hash(grande, QCryptographicHash::Sha256));
}

TEST(DFeSSLHash, InputAndDigestFailures) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  QByteArray vazio;
  QBuffer b(&vazio);
  b.open(QIODevice::ReadOnly);
  EXPECT_EQ(mensagemDe([&] { ssl.CalcHash(static_cast<QIODevice *>(nullptr), dgstSHA1); }),
            QStringLiteral("Stream inválido"));
  EXPECT_EQ(mensagemDe([&] { ssl.CalcHash(&b, dgstSHA1); }), QStringLiteral("Stream vazio"));
  EXPECT_EQ(mensagemDe([&] { ssl.ValidarHash(QByteArray("abc"), dgstSHA1, QByteArray()); }),
            QStringLiteral("Hash vazio"));
  EXPECT_TRUE(mensagemDe([&] {
                ssl.CalcHash(QByteArray("abc"), dgstMD2);
              }).startsWith(QStringLiteral("Erro ao carregar Digest: md2\nError: ")));
  EXPECT_TRUE(mensagemDe([&] {
                ssl.CalcHash(QByteArray("abc"), dgstSHA);
              }).startsWith(QStringLiteral("Erro ao carregar Digest: sha\n")));
}

TEST(DFeSSLHash, RsaSignaturesWithTheCompanyKeyVerifyAndDetectChanges) {
  auto ssl = facadeComCertificado();
  for (TSSLDgst d : {dgstSHA1, dgstSHA256, dgstSHA512}) {
    const QByteArray assinatura = ssl->CalcHash(QByteArray("conteudo"), d, outBinary, true);
    EXPECT_EQ(assinatura.size(), 256) << "as long as a 2048-bit modulus";
    EXPECT_TRUE(ssl->ValidarHash(QByteArray("conteudo"), d, assinatura, true));
    EXPECT_FALSE(ssl->ValidarHash(QByteArray("conteudO"), d, assinatura, true));
    QByteArray alterada = assinatura;
    alterada[10] = char(alterada.at(10) ^ 1);
    EXPECT_FALSE(ssl->ValidarHash(QByteArray("conteudo"), d, alterada, true));
  }
  // The signature is a standard PKCS#1 v1.5 one: OpenSSL checks it with the certificate alone.
  const QByteArray assinatura = ssl->CalcHash(QByteArray("abc"), dgstSHA256, outBinary, true);
  TDFeSSL publico;
  publico.SetSSLCryptLib(cryOpenSSL);
  ASSERT_TRUE(publico.CarregarCertificadoPublico(ssl->DadosCertificado().DERBase64));
  EXPECT_EQ(publico.DadosCertificado().CNPJ, QStringLiteral("12345678000195"));
  EXPECT_TRUE(publico.ValidarHash(QByteArray("abc"), dgstSHA256, assinatura, true));
  EXPECT_FALSE(publico.CarregarCertificadoPublico(QStringLiteral("bm90IGEgY2VydA==")));
  EXPECT_FALSE(publico.CarregarCertificadoPublico(QString()));
}

TEST(DFeSSLHash, HmacMatchesTheStandardConstruction) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  struct Case {
    TSSLDgst dgst;
    const EVP_MD *md;
  };
  const Case cases[] = {
      {dgstMD5, EVP_md5()}, {dgstSHA1, EVP_sha1()}, {dgstSHA256, EVP_sha256()}, {dgstSHA512, EVP_sha512()}};
  const QByteArray chaves[] = {"chave", QByteArray(64, 'k'), QByteArray(100, 'k'), QByteArray(200, 'z')};
  for (const Case &c : cases)
    for (const QByteArray &chave : chaves) {
      unsigned char saida[EVP_MAX_MD_SIZE];
      unsigned int n = 0;
      const QByteArray msg = "mensagem do banco";
      HMAC(c.md, chave.constData(), int(chave.size()), reinterpret_cast<const unsigned char *>(msg.constData()),
           size_t(msg.size()), saida, &n);
      EXPECT_EQ(ssl.CalcHMAC(msg, chave, c.dgst), QByteArray(reinterpret_cast<const char *>(saida), int(n)))
          << TSSLDgstToStr(c.dgst).toStdString() << " key " << chave.size();
    }
}

TEST(DFeSSLCertificado, DocumentOwnerCheckComparesTheCompanyRoot) {
  auto ssl = facadeComCertificado();
  EXPECT_NO_THROW(ssl->ValidarCNPJCertificado(QStringLiteral("11144477735"))) << "a CPF is not checked";
  EXPECT_NO_THROW(ssl->ValidarCNPJCertificado(QStringLiteral("12.345.678/0002-76"))) << "another branch";
  EXPECT_EQ(mensagemDe([&] { ssl->ValidarCNPJCertificado(QStringLiteral("11222333000181")); }),
            QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
  EXPECT_TRUE(mensagemDe([&] {
                ssl->ValidarCNPJCertificado(QStringLiteral("12345678000100"));
              }).startsWith(QStringLiteral("Erro CNPJ Documento: ")));
}

TEST(DFeSSLOpenSSL, VersionTextsAndTheOldVersionTest) {
  struct Case {
    unsigned long numero;
    const char *texto;
    const char *versao;
    bool antiga;
  };
  const Case cases[] = {
      {0x30000020UL, "", "03.00.00.020", false}, {0x1000214FUL, "", "01.00.02.14F", true},
      {0x1010100FUL, "", "01.01.01.00F", false}, {0, "OpenSSL 0.9.8 10 Jan", "0.9.8", true},
      {0, "LibreSSL 3.0.13 x", "3.0.13", false},
  };
  for (const Case &c : cases) {
    const QString v = TDFeOpenSSL::VersaoDeNumero(c.numero, QString::fromLatin1(c.texto));
    EXPECT_EQ(v, QString::fromLatin1(c.versao));
    EXPECT_EQ(TDFeOpenSSL::VersaoAntiga(v), c.antiga) << c.versao;
  }
  TDFeSSL ssl;
  TDFeOpenSSL o(&ssl);
  EXPECT_FALSE(o.OpenSSLOldVersion());
  EXPECT_TRUE(o.Versao().startsWith(QStringLiteral("OpenSSL 3")));
}

// The configuration screen: every page typed as a person would, saved, and
// read back from another connection, with the secrets stored sealed.
#include "acessofixture.h"

#include "app/config.h"

#include "core/dados.h"
#include "core/segredos.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "platform/ui/testing/driver.h"

#include "dfe/core/vorudfessl.h"
#include "fakes/fakesefaz.h"
#include "fakes/testpki.h"
#include "dfe/nfe/vorunfe.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QTimeZone>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

class ConfigScreenTest : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    criaEmpresa(1, QStringLiteral("LOJA DO ZE"));
  }
  // One column of a row, read from another connection.
  QString lido(const QString &sql) {
    auto outra = newConnection();
    db::Query q(*outra);
    q.Open(sql);
    return q.IsEmpty() ? QStringLiteral("<no row>") : q.Fields()[0]->AsString();
  }
  void escolhe(QWidget *form, const char *nome, const QString &texto) {
    auto *c = find<QComboBox>(form, QString::fromLatin1(nome));
    ASSERT_NE(c, nullptr) << nome;
    const int i = c->findText(texto);
    ASSERT_GE(i, 0) << nome << " " << texto.toStdString();
    c->setCurrentIndex(i);
    Q_EMIT c->activated(i);
  }
  // Replaces the field's text, typing as a person would.
  void digita(QWidget *form, const char *nome, const QString &texto) {
    find<QLineEdit>(form, QString::fromLatin1(nome))->clear();
    typeInto(form, QString::fromLatin1(nome), texto);
  }
  void marca(QWidget *form, const char *nome) { find<QCheckBox>(form, QString::fromLatin1(nome))->click(); }
  void mostra(QWidget *form, const char *pagina) {
    auto *abas = find<QTabWidget>(form, QStringLiteral("pgcConfig"));
    abas->setCurrentWidget(findWidget(form, QString::fromLatin1(pagina)));
  }
};

TEST_F(ConfigScreenTest, EveryPageIsSavedToItsRowWithTheSecretsSealed) {
  abrirDados();
  bool retirarAcentosAntes = false;
  {
    TfrmConfig form;
    const int r = runModal(&form, [&](ui::Form *) {
      // WebService
      escolhe(&form, "UF", QStringLiteral("PR"));
      escolhe(&form, "AMBIENTE", QStringLiteral("Homologação"));
      escolhe(&form, "TIPO_APLICATIVO", QStringLiteral("SAT"));
      digita(&form, "TENTATIVAS", QStringLiteral("7"));
      digita(&form, "PROXY_HOST", QStringLiteral("proxy.loja"));
      digita(&form, "PROXY_PORTA", QStringLiteral("3128"));
      digita(&form, "PROXY_USUARIO", QStringLiteral("ze"));
      digita(&form, "edtProxySenha", QStringLiteral("senha do proxy"));
      shotPoint(&form, QStringLiteral("frmConfig_WebService"));
      // NF-e and NFC-e
      mostra(&form, "tsNFe");
      escolhe(&form, "VERSAONFE", QStringLiteral("ve400"));
      escolhe(&form, "FORMAEMISSAO", QStringLiteral("SVCRS"));
      digita(&form, "PATHSCHEMAS_NFE", QStringLiteral("/schemas/nfe"));
      digita(&form, "PATHDPEC_NFE", QStringLiteral("/nfe/dpec"));
      shotPoint(&form, QStringLiteral("frmConfig_NFe"));
      mostra(&form, "tsNFCe");
      escolhe(&form, "VERSAOQRCODE", QStringLiteral("veqr200"));
      digita(&form, "PATHCCE", QStringLiteral("/nfce/cce"));
      retirarAcentosAntes = find<QCheckBox>(&form, QStringLiteral("RETIRARACENTOS"))->isChecked();
      marca(&form, "RETIRARACENTOS");
      shotPoint(&form, QStringLiteral("frmConfig_NFCe"));
      // Sped: choosing the presumed-profit regime fills its indicators.
      mostra(&form, "tsSped");
      escolhe(&form, "IND_PERFIL", QStringLiteral("B"));
      escolhe(&form, "COD_REGIME_TRIBUTARIO", QStringLiteral("LUCRO PRESUMIDO"));
      marca(&form, "IND_CART");
      shotPoint(&form, QStringLiteral("frmConfig_Sped"));
      // SAT and MF-e
      mostra(&form, "tsSAT");
      digita(&form, "edtCodigoAtivacao", QStringLiteral("12345678"));
      digita(&form, "CODIGO_VINCULACAO", QStringLiteral("ASSINATURA-AC"));
      digita(&form, "PASTA_CFE_VENDA", QStringLiteral("/dados/cfe/venda"));
      escolhe(&form, "CFE_VERSAO", QStringLiteral("0,07"));
      shotPoint(&form, QStringLiteral("frmConfig_SAT"));
      mostra(&form, "tsMFe");
      digita(&form, "edtChaveMFe", QStringLiteral("chave-mfe-25"));
      digita(&form, "MFE_INPUT", QStringLiteral("/mfe/in"));
      shotPoint(&form, QStringLiteral("frmConfig_MFe"));
      // E-mail
      mostra(&form, "tsEmail");
      digita(&form, "EMAILHOST", QStringLiteral("smtp.loja"));
      digita(&form, "edtEmailSenha", QStringLiteral("senha do email"));
      shotPoint(&form, QStringLiteral("frmConfig_Email"));
      // Remote app and update
      mostra(&form, "tsConexao");
      digita(&form, "edtServidorApp", QStringLiteral("200.100.50.30"));
      digita(&form, "edtUsuarioApp", QStringLiteral("app"));
      digita(&form, "edtSenhaApp", QStringLiteral("senha do app"));
      digita(&form, "edtDatabaseApp", QStringLiteral("forca"));
      digita(&form, "edtFtpServidor", QStringLiteral("https://loja/atualiza.zip"));
      shotPoint(&form, QStringLiteral("frmConfig_Conexao"));
      // Scale label
      mostra(&form, "tsBalanca");
      digita(&form, "edtBalPosValor", QStringLiteral("9"));
      find<QAbstractButton>(&form, QStringLiteral("rbPreco"))->setChecked(true);
      shotPoint(&form, QStringLiteral("frmConfig_Balanca"));
      clickButton(&form, QStringLiteral("F2 | Gravar"));
    });
    EXPECT_EQ(r, QDialog::Accepted);
  }
  const QString vp = QStringLiteral("SELECT %1 FROM VENDAS_PARAMETROS WHERE EMPRESA = 1");
  const struct {
    const char *coluna, *valor;
  } simples[] = {{"UF", "PR"},
                 {"AMBIENTE", "1"},
                 {"TIPO_APLICATIVO", "S"},
                 {"TENTATIVAS", "7"},
                 {"PROXY_HOST", "proxy.loja"},
                 {"PROXY_PORTA", "3128"},
                 {"CODIGO_VINCULACAO", "ASSINATURA-AC"},
                 {"PASTA_CFE_VENDA", "/dados/cfe/venda"},
                 {"CFE_VERSAO", "0.07"},
                 {"MFE_INPUT", "/mfe/in"},
                 {"EMAILHOST", "smtp.loja"},
                 {"EMAILTLS", "S"},
                 {"EMAILSSL", "N"},
                 {"MODELO_BALANCA", "3"},
                 {"BAL_POS_VALOR", "9"},
                 {"BAL_TAM_VALOR", "5"}};
  for (const auto &s : simples) EXPECT_EQ(lido(vp.arg(QString::fromLatin1(s.coluna))), s.valor) << s.coluna;
  EXPECT_EQ(lido(vp.arg(QStringLiteral("VERSAONFE || FORMAEMISSAO || PATHSCHEMAS_NFE || PATHDPEC_NFE || VERSAOQRCODE || "
                                       "PATHCCE || RETIRARACENTOS"))),
            QStringLiteral("36/schemas/nfe/nfe/dpec2/nfce/cce") + (retirarAcentosAntes ? u'N' : u'S'));
  const struct {
    const char *sql, *valor;
  } selados[] = {{"SELECT PROXY_SENHA FROM VENDAS_PARAMETROS", "senha do proxy"},
                 {"SELECT CODIGO_ATIVACAO FROM VENDAS_PARAMETROS", "12345678"},
                 {"SELECT CHAVE_ACESSO_MFE FROM VENDAS_PARAMETROS", "chave-mfe-25"},
                 {"SELECT EMAILSENHA FROM VENDAS_PARAMETROS", "senha do email"},
                 {"SELECT SENHA_APP FROM CONFIG", "senha do app"},
                 {"SELECT USUARIO_APP FROM CONFIG", "app"},
                 {"SELECT DATABASE_APP FROM CONFIG", "forca"}};
  for (const auto &s : selados) {
    const QString guardado = lido(QString::fromLatin1(s.sql));
    EXPECT_TRUE(EhSegredoCifrado(guardado)) << s.sql << " " << guardado.toStdString();
    EXPECT_EQ(DecifraSegredo(guardado), QString::fromUtf8(s.valor)) << s.sql;
  }
  EXPECT_EQ(lido(QStringLiteral("SELECT SERVIDOR_APP || ' ' || FTP_SERVIDOR FROM CONFIG")),
            QStringLiteral("200.100.50.30 https://loja/atualiza.zip"));
  EXPECT_EQ(lido(QStringLiteral("SELECT IND_PERFIL || COD_REGIME_TRIBUTARIO || COD_INC_TRIB || COALESCE(IND_APRO_CRED, "
                                "'-') || COD_TIPO_CONT || IND_REG_CUM || IND_CART FROM SPED_CONFIG WHERE FK_EMPRESA = 1")),
            QStringLiteral("BP2-12S"));

  // Opened again: no secret is shown back, and saving with the fields empty keeps every one.
  const QString proxyAntes = lido(QStringLiteral("SELECT PROXY_SENHA FROM VENDAS_PARAMETROS"));
  const QString appAntes = lido(QStringLiteral("SELECT SENHA_APP FROM CONFIG"));
  {
    TfrmConfig form;
    runModal(&form, [&](ui::Form *) {
      for (const char *n : {"edtProxySenha", "edtCodigoAtivacao", "edtChaveMFe", "edtEmailSenha", "edtSenhaApp"})
        EXPECT_TRUE(find<QLineEdit>(&form, QString::fromLatin1(n))->text().isEmpty()) << n;
      EXPECT_EQ(find<QLineEdit>(&form, QStringLiteral("edtUsuarioApp"))->text(), QStringLiteral("app"));
      EXPECT_EQ(find<QLineEdit>(&form, QStringLiteral("edtBalPosValor"))->text(), QStringLiteral("9"));
      digita(&form, "PROXY_HOST", QStringLiteral("outro.proxy"));
      clickButton(&form, QStringLiteral("F2 | Gravar"));
    });
  }
  EXPECT_EQ(lido(QStringLiteral("SELECT PROXY_HOST FROM VENDAS_PARAMETROS")), QStringLiteral("outro.proxy"));
  EXPECT_EQ(lido(QStringLiteral("SELECT PROXY_SENHA FROM VENDAS_PARAMETROS")), proxyAntes);
  EXPECT_EQ(lido(QStringLiteral("SELECT SENHA_APP FROM CONFIG")), appAntes);
}

TEST_F(ConfigScreenTest, ASecretThatCannotBeSealedLeavesEveryStoredValue) {
  abrirDados();
  const QString selada = CifraSegredo(QStringLiteral("antiga"));
  exec(QStringLiteral("INSERT INTO VENDAS_PARAMETROS (EMPRESA, PROXY_HOST, PROXY_SENHA, CODIGO_ATIVACAO) "
                      "VALUES (1, 'proxy.antigo', '%1', '%1')")
           .arg(selada));
  exec(QStringLiteral("UPDATE CONFIG SET USUARIO_APP = '%1', SENHA_APP = '%1', DATABASE_APP = '%1'").arg(selada));
  // This computer's key file is gone: nothing can be sealed or opened.
  ASSERT_TRUE(QFile::remove(ArquivoChaveSegredos()));
  TfrmConfig form;
  runModal(&form, [&](ui::Form *) {
    // The unreadable remote-app settings show empty.
    EXPECT_TRUE(find<QLineEdit>(&form, QStringLiteral("edtUsuarioApp"))->text().isEmpty());
    digita(&form, "PROXY_HOST", QStringLiteral("proxy.novo"));
    digita(&form, "edtCodigoAtivacao", QStringLiteral("999"));
    msgs->expectError(QStringLiteral("Não foi possível guardar"));
    clickButton(&form, QStringLiteral("F2 | Gravar"));
    EXPECT_TRUE(form.isVisible());
    msgs->answerConfirmation(true, QStringLiteral("Tem Certeza de que deseja sair da tela?"));
    clickButton(&form, QStringLiteral("ESC | Sair"));
  });
  EXPECT_EQ(lido(QStringLiteral("SELECT PROXY_HOST FROM VENDAS_PARAMETROS")), QStringLiteral("proxy.antigo"));
  EXPECT_EQ(lido(QStringLiteral("SELECT CODIGO_ATIVACAO FROM VENDAS_PARAMETROS")), selada);
  EXPECT_EQ(lido(QStringLiteral("SELECT PROXY_SENHA FROM VENDAS_PARAMETROS")), selada);
  EXPECT_EQ(lido(QStringLiteral("SELECT USUARIO_APP || SENHA_APP || DATABASE_APP FROM CONFIG")), selada + selada + selada);
  EXPECT_EQ(msgs->pending(), 0);
}

} // namespace

namespace {

class CertificadoConfigTest : public ConfigScreenTest {
protected:
  // The company's A1 certificate, expiring on 5 March 2031 at 14:00, in a PFX file.
  QString pfx(const QString &senha = QStringLiteral("1234")) {
    fakes::CompanyCertificateOptions o;
    o.password = senha;
    o.notAfter = QDateTime(QDate(2031, 3, 5), QTime(14, 0), Qt::UTC);
    const QString arquivo = dir() + QStringLiteral("/empresa.pfx");
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fakes::TestPki::shared().companyPkcs12(o));
    return arquivo;
  }
  void TearDown() override {
    TfrmConfig::AjustarComponenteNFe = nullptr;
    ConfigScreenTest::TearDown();
  }
};

TEST_F(CertificadoConfigTest, ValidatingStoresTheExpiryAndAWrongPasswordKeepsIt) {
  const QString arquivo = pfx();
  abrirDados();
  TfrmConfig form;
  runModal(&form, [&](ui::Form *) {
    mostra(&form, "tsCertificado");
    escolhe(&form, "CRYPTLIB", QStringLiteral("cryOpenSSL"));
    digita(&form, "CAMINHO_CERTIFICADO", arquivo);
    digita(&form, "edtSenhaCertificado", QStringLiteral("1234"));
    digita(&form, "IDTOKEN", QStringLiteral("000001"));
    digita(&form, "edtToken", QStringLiteral("CSC-SEGREDO"));
    msgs->expectInformation(QStringLiteral("05/03/2031"));
    clickButton(&form, QStringLiteral("Valid. Certificado"));
    EXPECT_EQ(find<QLineEdit>(&form, QStringLiteral("VERSAO_BROWSER"))->text(), QStringLiteral("05/03/2031"));
    EXPECT_TRUE(find<QLineEdit>(&form, QStringLiteral("edtSenhaCertificado"))->text().isEmpty());
    EXPECT_EQ(lido(QStringLiteral("SELECT VERSAO_BROWSER FROM VENDAS_PARAMETROS")), QStringLiteral("05/03/2031"));

    // Another password typed: the load fails, the stored expiry stays.
    digita(&form, "edtSenhaCertificado", QStringLiteral("errada"));
    msgs->expectError();
    clickButton(&form, QStringLiteral("Valid. Certificado"));
    EXPECT_EQ(lido(QStringLiteral("SELECT VERSAO_BROWSER FROM VENDAS_PARAMETROS")), QStringLiteral("05/03/2031"));
    msgs->answerConfirmation(true);
    clickButton(&form, QStringLiteral("ESC | Sair"));
  });
  const struct {
    const char *coluna, *valor;
  } selados[] = {{"SENHACERTIFICADO", "errada"}, {"TOKEN", "CSC-SEGREDO"}};
  for (const auto &s : selados) {
    const QString guardado = lido(QStringLiteral("SELECT %1 FROM VENDAS_PARAMETROS").arg(QString::fromLatin1(s.coluna)));
    EXPECT_TRUE(EhSegredoCifrado(guardado)) << s.coluna;
    EXPECT_EQ(DecifraSegredo(guardado), QString::fromUtf8(s.valor));
  }
  EXPECT_EQ(lido(QStringLiteral("SELECT IDTOKEN FROM VENDAS_PARAMETROS")), QStringLiteral("000001"));
  EXPECT_EQ(msgs->pending(), 0);
}

TEST_F(CertificadoConfigTest, ChoosingALibraryPicksTheOthersAndLeavingTheListClearsWhatItDoesNotUse) {
  exec("INSERT INTO VENDAS_PARAMETROS (EMPRESA, CAMINHO_CERTIFICADO, NUMEROSERIECERTFICADO) VALUES (1, '/c/e.pfx', 'AB12')");
  abrirDados();
  const struct {
    const char *lista, *escolha;
    const char *bibliotecas; // TIPO_EMISSAO, CRYPTLIB, HTTPLIB, XMLSIGN
    const char *caminho, *serie;
  } casos[] = {
      // OpenSSL: its own HTTP and libxml2 signing; a PFX file needs no store serial.
      {"TIPO_EMISSAO", "libOpenSSL", "1134", "/c/e.pfx", ""},
      // Another signature library with OpenSSL is a custom set.
      {"XMLSIGN", "xsXmlSec", "5131", "/c/e.pfx", ""},
      // The system's certificate store does not exist here: told, the libraries stay.
      {"TIPO_EMISSAO", "libWinCrypt", "5131", "/c/e.pfx", ""},
      {"TIPO_EMISSAO", "libNone", "0000", "/c/e.pfx", ""},
  };
  TfrmConfig form;
  runModal(&form, [&](ui::Form *) {
    mostra(&form, "tsCertificado");
    for (const auto &c : casos) {
      auto *lista = find<QComboBox>(&form, QString::fromLatin1(c.lista));
      lista->setFocus();
      if (QLatin1String(c.escolha) == QLatin1String("libWinCrypt")) msgs->expectError(QStringLiteral("MSWINDOWS"));
      escolhe(&form, c.lista, QString::fromLatin1(c.escolha));
      // Leaving the list.
      find<QLineEdit>(&form, QStringLiteral("IDTOKEN"))->setFocus();
      QCoreApplication::processEvents();
      db::Query &q = *Dados->qryConfig;
      const QString libs = q.FieldByName(QStringLiteral("TIPO_EMISSAO")).AsString() +
                           q.FieldByName(QStringLiteral("CRYPTLIB")).AsString() +
                           q.FieldByName(QStringLiteral("HTTPLIB")).AsString() +
                           q.FieldByName(QStringLiteral("XMLSIGN")).AsString();
      EXPECT_EQ(libs, QString::fromLatin1(c.bibliotecas)) << c.escolha;
      EXPECT_EQ(find<QComboBox>(&form, QStringLiteral("HTTPLIB"))->currentIndex(), QString(QLatin1Char(c.bibliotecas[2])).toInt())
          << c.escolha;
      EXPECT_EQ(q.FieldByName(QStringLiteral("CAMINHO_CERTIFICADO")).AsString(), QString::fromLatin1(c.caminho)) << c.escolha;
      EXPECT_EQ(q.FieldByName(QStringLiteral("NUMEROSERIECERTFICADO")).AsString(), QString::fromLatin1(c.serie))
          << c.escolha;
    }
    // There is no certificate store to pick from on this system: told, nothing changes.
    msgs->expectError();
    find<QToolButton>(&form, QStringLiteral("btnNumeroSerie"))->click();
    EXPECT_TRUE(Dados->qryConfig->FieldByName(QStringLiteral("NUMEROSERIECERTFICADO")).AsString().isEmpty());
    msgs->answerConfirmation(true);
    clickButton(&form, QStringLiteral("ESC | Sair"));
  });
  EXPECT_EQ(msgs->pending(), 0);
}

TEST_F(CertificadoConfigTest, TheServiceStatusAsksTheStatesServiceAndFillsThePanel) {
  const QString arquivo = pfx();
  exec("UPDATE EMPRESA SET UF = 'PR' WHERE CODIGO = 1");
  exec("INSERT INTO VENDAS_PARAMETROS (EMPRESA, UF) VALUES (1, 'PR')");
  abrirDados();
  // The screen's component asks the fake authority, trusting its certificate.
  fakes::FakeSefaz sefaz;
  TfrmConfig::AjustarComponenteNFe = [&](nfe::TVORuNFe &nfe) {
    nfe.SSL().CertificadosCA = fakes::TestPki::shared().authorityPem();
    sefaz.apontar(nfe.Configuracoes().WebServices());
  };
  sefaz.responder(QStringLiteral("NfeStatusServico"),
                  {QStringLiteral("<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                  "<tpAmb>2</tpAmb><verAplic>SVRS202601</verAplic><cStat>107</cStat>"
                                  "<xMotivo>Servico em Operacao</xMotivo><cUF>41</cUF>"
                                  "<dhRecbto>2026-12-17T10:30:05-03:00</dhRecbto><xObs>Tudo certo</xObs>"
                                  "</retConsStatServ>")});
  TfrmConfig form;
  runModal(&form, [&](ui::Form *) {
    mostra(&form, "tsCertificado");
    escolhe(&form, "TIPO_EMISSAO", QStringLiteral("libOpenSSL"));
    digita(&form, "CAMINHO_CERTIFICADO", arquivo);
    digita(&form, "edtSenhaCertificado", QStringLiteral("1234"));
    // The service versions come from the schema folder of the NFC-e page.
    mostra(&form, "tsNFCe");
    digita(&form, "PATHSCHEMAS", QStringLiteral(TARVENDO_SCHEMAS_DIR "/NFe"));
    EXPECT_FALSE(findWidget(&form, QStringLiteral("pnlStatusServico"))->isVisible());
    // An authority that cannot be reached: told, the panel stays hidden.
    sefaz.responderHttp(QStringLiteral("NfeStatusServico"), {fakes::FakeAnswer{500, {}, "erro", "text/plain", 0}});
    msgs->expectError();
    clickButton(&form, QStringLiteral("Status Serviço "));
    EXPECT_FALSE(findWidget(&form, QStringLiteral("pnlStatusServico"))->isVisible());
    sefaz.responder(QStringLiteral("NfeStatusServico"),
                    {QStringLiteral("<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                    "<tpAmb>2</tpAmb><verAplic>SVRS202601</verAplic><cStat>107</cStat>"
                                    "<xMotivo>Servico em Operacao</xMotivo><cUF>41</cUF>"
                                    "<dhRecbto>2026-12-17T10:30:05-03:00</dhRecbto><xObs>Tudo certo</xObs>"
                                    "</retConsStatServ>")});
    escolhe(&form, "AMBIENTE", QStringLiteral("Homologação"));
    mostra(&form, "tsEmail");
    clickButton(&form, QStringLiteral("Status Serviço "));
    // The configured state's homologation service, with the company's certificate.
    const QList<fakes::SefazCall> chamadas = sefaz.chamadas(QStringLiteral("NfeStatusServico"));
    ASSERT_FALSE(chamadas.isEmpty());
    EXPECT_EQ(chamadas.last().secao, QStringLiteral("NFe_PR_H"));
    EXPECT_TRUE(chamadas.last().dados.contains(QStringLiteral("<tpAmb>2</tpAmb><cUF>41</cUF>")))
        << chamadas.last().dados.toStdString();
    EXPECT_TRUE(chamadas.last().clientSubject.contains(QStringLiteral("12345678000195")))
        << chamadas.last().clientSubject.toStdString();
    EXPECT_TRUE(findWidget(&form, QStringLiteral("pnlStatusServico"))->isVisible());
    EXPECT_EQ(find<QTabWidget>(&form, QStringLiteral("pgcConfig"))->currentWidget(),
              findWidget(&form, QStringLiteral("tsCertificado")));
    const struct {
      const char *campo, *texto;
    } painel[] = {{"edtStatusAmbiente", "Homologação"}, {"edtStatusVerAplic", "SVRS202601"},
                  {"edtStatusCodigo", "107"},           {"edtStatusMotivo", "Servico em Operacao"},
                  {"edtStatusUF", "41"},                {"edtStatusData", "17/12/2026 10:30:05"},
                  {"edtStatusObs", "Tudo certo"}};
    for (const auto &p : painel)
      EXPECT_EQ(find<QLineEdit>(&form, QString::fromLatin1(p.campo))->text(), QString::fromUtf8(p.texto)) << p.campo;
    shotPoint(&form, QStringLiteral("frmConfig_Certificado"));
    clickButton(&form, QStringLiteral("F2 | Gravar"));
  });
  EXPECT_EQ(msgs->pending(), 0);
}

} // namespace

#include "app/dadosweb.h"

#include <QTcpServer>

namespace {

TEST_F(ConfigScreenTest, TheRemoteAppConnectionIsLoadedSealedAndTested) {
  abrirDados();
  exec(QStringLiteral("UPDATE CONFIG SET SERVIDOR_APP = ' app.loja:3307 ', USUARIO_APP = '%1', SENHA_APP = '%2', "
                      "DATABASE_APP = '%3'")
           .arg(CifraSegredo(QStringLiteral("vendas")), CifraSegredo(QStringLiteral("s3nh@")),
                CifraSegredo(QStringLiteral("forca"))));
  Dados->qryParametro->Close();
  {
    TDadosWeb web;
    EXPECT_EQ(web.ConexaoAPP.Server, QStringLiteral("app.loja:3307"));
    EXPECT_EQ(web.ConexaoAPP.User_Name, QStringLiteral("vendas"));
    EXPECT_EQ(web.ConexaoAPP.Password, QStringLiteral("s3nh@"));
    EXPECT_EQ(web.ConexaoAPP.Database, QStringLiteral("forca"));
    EXPECT_FALSE(web.ConexaoAPP.Conectado());
  }
  // A value this computer cannot open is told once and stays stored.
  exec("UPDATE CONFIG SET SENHA_APP = 'AESGCM1:alterado'");
  msgs->expectError(QStringLiteral("Erro ao carregar os dados de conexão: "));
  Dados->qryParametro->Close();
  {
    TDadosWeb web;
    EXPECT_TRUE(web.ConexaoAPP.Password.isEmpty());
  }
  EXPECT_EQ(lido(QStringLiteral("SELECT SENHA_APP FROM CONFIG")), QStringLiteral("AESGCM1:alterado"));

  // A port where nothing listens.
  QTcpServer livre;
  ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
  const quint16 porta = livre.serverPort();
  livre.close();
  TfrmConfig form;
  runModal(&form, [&](ui::Form *) {
    mostra(&form, "tsConexao");
    digita(&form, "edtServidorApp", QStringLiteral("127.0.0.1:%1").arg(porta));
    digita(&form, "edtUsuarioApp", QString());
    digita(&form, "edtDatabaseApp", QString());
    // Nothing to connect with: nothing happens (the stored password cannot be opened).
    clickButton(&form, QStringLiteral("Testar Conexao"));
    EXPECT_EQ(msgs->shown().size(), 1);
    digita(&form, "edtUsuarioApp", QStringLiteral("vendas"));
    digita(&form, "edtSenhaApp", QStringLiteral("s3nh@"));
    msgs->expectError(QStringLiteral("127.0.0.1"));
    clickButton(&form, QStringLiteral("Testar Conexao"));

    msgs->answerConfirmation(true);
    clickButton(&form, QStringLiteral("ESC | Sair"));
  });
  EXPECT_EQ(msgs->pending(), 0);
}

TEST_F(ConfigScreenTest, TheConnectionTestReachesARealServer) {
  const QByteArray host = qgetenv("TARVENDO_TEST_MYSQL_HOST"), porta = qgetenv("TARVENDO_TEST_MYSQL_PORT");
  if (host.isEmpty() || porta.isEmpty())
    GTEST_SKIP() << "no MariaDB server for this run (TARVENDO_TEST_MYSQL_HOST/PORT/USER/PASSWORD/DATABASE unset)";
  abrirDados();
  TfrmConfig form;
  runModal(&form, [&](ui::Form *) {
    mostra(&form, "tsConexao");
    digita(&form, "edtServidorApp", QString::fromUtf8(host + ":" + porta));
    digita(&form, "edtUsuarioApp", QString::fromUtf8(qgetenv("TARVENDO_TEST_MYSQL_USER")));
    digita(&form, "edtSenhaApp", QString::fromUtf8(qgetenv("TARVENDO_TEST_MYSQL_PASSWORD")));
    digita(&form, "edtDatabaseApp", QString::fromUtf8(qgetenv("TARVENDO_TEST_MYSQL_DATABASE")));
    msgs->expectInformation(QStringLiteral("Conexão APP ok!"));
    clickButton(&form, QStringLiteral("Testar Conexao"));
    msgs->answerConfirmation(true);
    clickButton(&form, QStringLiteral("ESC | Sair"));
  });
  EXPECT_EQ(msgs->pending(), 0);
}

} // namespace

namespace {

// The folder and logo dialogs answered by the test; restored afterwards.
void aperta(QWidget *form, const char *nome) {
  auto *b = ui::testing::find<QToolButton>(form, QString::fromLatin1(nome));
  ASSERT_NE(b, nullptr) << nome;
  b->click();
}

struct DialogosRespondidos {
  DialogosRespondidos() : pasta(TfrmConfig::EscolherPasta), logo(TfrmConfig::EscolherLogo) {}
  ~DialogosRespondidos() {
    TfrmConfig::EscolherPasta = pasta;
    TfrmConfig::EscolherLogo = logo;
  }
  std::function<QString(QWidget *, const QString &)> pasta, logo;
};

TEST_F(ConfigScreenTest, TransportDocumentAndDefaultsPagesWithTheirFolderButtons) {
  // A CT-e folder already set is kept; the empty ones take the program's sub-folders.
  exec("INSERT INTO VENDAS_PARAMETROS (EMPRESA, PATH_PDF_CTE) VALUES (1, '/meus/pdf')");
  abrirDados();
  DialogosRespondidos restaura;
  QStringList inicios;
  QString resposta;
  TfrmConfig::EscolherPasta = [&](QWidget *, const QString &inicio) {
    inicios << inicio;
    return resposta;
  };
  TfrmConfig::EscolherLogo = [&](QWidget *, const QString &inicio) {
    inicios << inicio;
    return QStringLiteral("/logos/loja.bmp");
  };
  {
    TfrmConfig form;
    runModal(&form, [&](ui::Form *) {
      mostra(&form, "tsCTe");
      EXPECT_EQ(find<QLineEdit>(&form, QStringLiteral("CTE_SERIE"))->text(), QStringLiteral("1"));
      EXPECT_EQ(find<QComboBox>(&form, QStringLiteral("VERSAO_CTE"))->currentText(), QStringLiteral("ve300"));
      EXPECT_EQ(find<QLineEdit>(&form, QStringLiteral("PATH_ENVIADAS_CTE"))->text(), programFolder() + "CTe/Enviadas");
      EXPECT_EQ(find<QLineEdit>(&form, QStringLiteral("PATH_PDF_CTE"))->text(), QStringLiteral("/meus/pdf"));
      escolhe(&form, "MODELO_CTE", QStringLiteral("CTE OS"));
      escolhe(&form, "PROCESSO_EMISSAO_CTE", QStringLiteral("AvulsaFisco"));
      escolhe(&form, "TIPO_DACTE", QStringLiteral("Fortes"));
      escolhe(&form, "TIPO_CONTRIBUINTE_CTE", QStringLiteral("NaoContribuinte"));
      // A folder button starts from the field's text and puts the chosen folder in.
      resposta = QStringLiteral("/escolhida/pdf");
      aperta(&form, "btnPasta_PATH_PDF_CTE");
      // Giving up keeps the field.
      resposta.clear();
      aperta(&form, "btnPasta_PATH_CCE_CTE");
      shotPoint(&form, QStringLiteral("frmConfig_CTe"));
      mostra(&form, "tsMDFe");
      // An empty field starts from the program's folder; both MDF-e saving buttons write one column.
      resposta = QStringLiteral("/mdfe/salvar");
      aperta(&form, "btnPasta_MDFE_PATH_SALVAR");
      resposta = QStringLiteral("/mdfe/pdf");
      aperta(&form, "btnPasta_MDFE_PATH_PDF");
      EXPECT_EQ(find<QLineEdit>(&form, QStringLiteral("MDFE_PATH_SALVAR"))->text(), QStringLiteral("/mdfe/pdf"));
      escolhe(&form, "MDFE_VERSAO", QStringLiteral("ve300"));
      digita(&form, "MDFE_SERIE", QStringLiteral("2"));
      shotPoint(&form, QStringLiteral("frmConfig_MDFe"));
      // A folder button of an older page.
      mostra(&form, "tsSAT");
      resposta = QStringLiteral("/cfe/schemas");
      aperta(&form, "btnPasta_PASTA_CFE_SCHEMA");
      mostra(&form, "tsPadroes");
      digita(&form, "CLIENTE_PADRAO", QStringLiteral("5"));
      digita(&form, "VENDEDOR_PADRAO", QStringLiteral("3"));
      digita(&form, "TRANSPORTADOR_PADRAO", QStringLiteral("7"));
      aperta(&form, "btnLogoMarca");
      shotPoint(&form, QStringLiteral("frmConfig_Padroes"));
      clickButton(&form, QStringLiteral("F2 | Gravar"));
    });
  }
  EXPECT_EQ(inicios.join(u'|'), (QStringList{QStringLiteral("/meus/pdf"), programFolder() + "CTe/CCe", programFolder(),
                                             QStringLiteral("/mdfe/salvar"), programFolder(), programFolder()})
                                     .join(u'|'));
  const QString vp = QStringLiteral("SELECT %1 FROM VENDAS_PARAMETROS WHERE EMPRESA = 1");
  const struct {
    const char *coluna;
    QString valor;
  } lidos[] = {{"CTE_SERIE", QStringLiteral("1")},
               {"VERSAO_CTE", QStringLiteral("1")},
               {"MODELO_CTE", QStringLiteral("1")},
               {"PROCESSO_EMISSAO_CTE", QStringLiteral("1")},
               {"TIPO_DACTE", QStringLiteral("1")},
               {"TIPO_CONTRIBUINTE_CTE", QStringLiteral("2")},
               {"PATH_ENVIADAS_CTE", programFolder() + "CTe/Enviadas"},
               {"PATH_CCE_CTE", programFolder() + "CTe/CCe"},
               {"PATH_EVENTO_CTE", programFolder() + "CTe/Eventos"},
               {"PATH_INU_CTE", programFolder() + "CTe/Inutilizacao"},
               {"PATH_SCHEMA_CTE", programFolder() + "Schemas/CTe"},
               {"PATH_PDF_CTE", QStringLiteral("/escolhida/pdf")},
               {"MDFE_PATH_SALVAR", QStringLiteral("/mdfe/pdf")},
               {"MDFE_VERSAO", QStringLiteral("1")},
               {"MDFE_SERIE", QStringLiteral("2")},
               {"PASTA_CFE_SCHEMA", QStringLiteral("/cfe/schemas")},
               {"CLIENTE_PADRAO", QStringLiteral("5")},
               {"VENDEDOR_PADRAO", QStringLiteral("3")},
               {"TRANSPORTADOR_PADRAO", QStringLiteral("7")},
               {"LOGOMARCA", QStringLiteral("/logos/loja.bmp")}};
  for (const auto &l : lidos) EXPECT_EQ(lido(vp.arg(QString::fromLatin1(l.coluna))), l.valor) << l.coluna;
}

TEST_F(ConfigScreenTest, TheRevenueCodeListFollowsTheCompanysState) {
  const struct {
    const char *uf;
    int itens;
    const char *primeiro;
  } casos[] = {{"GO", 36, "041 - Contribuicao PROTEGE, relativo a fruicao"}, {"go", 36, nullptr}, {"SP", 0, nullptr}};
  abrirDados();
  for (const auto &c : casos) {
    exec(QStringLiteral("UPDATE EMPRESA SET UF = '%1' WHERE CODIGO = 1").arg(QString::fromLatin1(c.uf)));
    Dados->qryEmpresa->Close();
    TfrmConfig form;
    runModal(&form, [&](ui::Form *) {
      mostra(&form, "tsSped");
      auto *lista = find<QComboBox>(&form, QStringLiteral("COD_REC_DEB_ICMS"));
      EXPECT_EQ(lista->count(), c.itens) << c.uf;
      if (c.primeiro) {
        EXPECT_EQ(lista->itemText(0), QString::fromUtf8(c.primeiro));
      }
      if (c.itens) escolhe(&form, "COD_REC_DEB_ICMS", QStringLiteral("108 - ICMS normal"));
      clickButton(&form, QStringLiteral("F2 | Gravar"));
    });
    if (c.itens) {
      EXPECT_EQ(lido(QStringLiteral("SELECT COD_REC_DEB_ICMS FROM SPED_CONFIG WHERE FK_EMPRESA = 1")),
                QStringLiteral("108"));
    }
  }
}

} // namespace

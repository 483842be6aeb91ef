#pragma once
// An NF-e component set up against the fake authority: the test company's
// certificate, homologation in SP, the service table pointed at the fake,
// saved files in a temporary folder and the log kept.
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/nfe/vorunfe.h"
#include "fakes/fakesefaz.h"
#include "fakes/testpki.h"
#include "support/tempdir.h"

#include <QStringList>
#include <gtest/gtest.h>

class SefazTest : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    nfe::TConfiguracoesNFe &c = comp.Configuracoes();
    c.Arquivos().setPathSalvar(dir() + QStringLiteral("/salvos"));
    // Service versions are those of the schemas the program carries.
    c.Arquivos().setPathSchemas(QStringLiteral(TARVENDO_SCHEMAS_DIR "/NFe"));
    c.Geral().Salvar = false;
    c.WebServices().Salvar = false;
    c.WebServices().setUF(QStringLiteral("SP"));
    c.WebServices().Ambiente = dfe::taHomologacao;
    c.Geral().setSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().setSSLHttpLib(dfe::httpOpenSSL);
    c.Geral().setSSLXmlSignLib(dfe::xsLibXml2);
    fakes::CompanyCertificateOptions o;
    o.cnpj = QStringLiteral("11222333000181");
    c.Certificados().setDadosPFX(fakes::TestPki::shared().companyPkcs12(o));
    c.Certificados().setSenha("1234");
    comp.SSL().CertificadosCA = fakes::TestPki::shared().authorityPem();
    fuso_ = dfe::TimeZoneConfGlobal();
    c.WebServices().TimeZoneConf().setModoDeteccao(dfe::tzManual);
    c.WebServices().TimeZoneConf().setTimeZoneStr(QStringLiteral("-03:00"));
    sefaz.apontar(c.WebServices());
    comp.OnGerarLog = [this](const QString &linha, bool &tratado) {
      log << linha;
      tratado = tratar;
    };
  }

  void TearDown() override {
    dfe::TimeZoneConfGlobal() = fuso_;
    TempDirTest::TearDown();
  }

  nfe::TVORuNFe comp;
  fakes::FakeSefaz sefaz;
  QStringList log;
  bool tratar = false;

private:
  dfe::TTimeZoneConf fuso_;
};

#pragma once
// An NF-e component talking HTTPS, with the company certificate, to the fake
// authority: a service table of the states and services used here, pointed
// at the fake, and every log line kept.
#include "dfe/core/vorudfessl.h"
#include "dfe/nfe/vorunfe.h"
#include "fakes/fakesefaz.h"
#include "fakes/testpki.h"

#include "../../support/tempdir.h"

#include <QDir>
#include <QDirIterator>

class WsNFeTest : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    const QStringList tabela = {
        QStringLiteral("[NFe_SP_H]"),
        QStringLiteral("NfeConsultaCadastro_4.00=https://sp/cadconsultacadastro4.asmx"),
        QStringLiteral("NfeConsultaCadastro_2.00=https://sp/cadconsultacadastro2.asmx"),
        QStringLiteral("[NFe_RS_H]"),
        QStringLiteral("NfeConsultaCadastro_4.00=https://rs/cadconsultacadastro4.asmx"),
        QStringLiteral("NfeConsultaCadastro_2.00=https://rs/cadconsultacadastro2.asmx"),
        QStringLiteral("[NFe_MT_H]"),
        QStringLiteral("NfeConsultaCadastro_4.00=https://mt/cadconsultacadastro4.asmx"),
        QStringLiteral("[NFe_AN_H]"),
        QStringLiteral("NFeDistribuicaoDFe_1.00=https://an/NFeDistribuicaoDFe.asmx"),
        QStringLiteral("[NFCe_AN_H]"),
        QStringLiteral("NFeDistribuicaoDFe_1.00=https://an/NFeDistribuicaoDFe.asmx"),
        QStringLiteral("[NFCe_SP_H]"),
        QStringLiteral("AdministrarCSCNFCe_1.00=https://sp/CscNFCe.asmx"),
    };
    nfe::TConfiguracoesNFe &c = nfe.Configuracoes();
    c.WebServices().setParams(sefaz.apontarTabela(tabela));
    c.Arquivos().setPathSalvar(dir() + QStringLiteral("/docs"));
    // The service versions come from the schema folder.
    c.Arquivos().setPathSchemas(QStringLiteral(TARVENDO_SCHEMAS_DIR "/NFe"));
    c.Arquivos().DownloadDFe.PathDownload = dir() + QStringLiteral("/down");
    c.WebServices().setUF(QStringLiteral("SP"));
    c.WebServices().Ambiente = dfe::taHomologacao;
    c.Geral().setSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().setSSLHttpLib(dfe::httpOpenSSL);
    c.Certificados().setDadosPFX(fakes::TestPki::shared().companyPkcs12());
    c.Certificados().setSenha("1234");
    nfe.SSL().CertificadosCA = fakes::TestPki::shared().authorityPem();
    nfe.OnGerarLog = [this](const QString &linha, bool &tratado) {
      log << linha;
      tratado = false;
    };
  }

  // The last call the fake received.
  fakes::SefazCall ultima() const {
    const QList<fakes::SefazCall> c = sefaz.chamadas();
    return c.isEmpty() ? fakes::SefazCall() : c.last();
  }
  // Every file under the test's folder, relative names.
  QStringList arquivos() const {
    QStringList r;
    QDirIterator it(dir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
      r << QDir(dir()).relativeFilePath(it.next());
    r.sort();
    return r;
  }

  fakes::FakeSefaz sefaz;
  nfe::TVORuNFe nfe;
  QStringList log;
};

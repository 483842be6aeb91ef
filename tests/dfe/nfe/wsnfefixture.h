#pragma once
// An NF-e component talking HTTPS, with the company certificate, to a fake
// authority on 127.0.0.1: the service-address table beside the component
// points every state's service used here at that server, and every log
// line is kept.
#include "dfe/core/vorudfessl.h"
#include "dfe/nfe/vorunfe.h"
#include "fakes/fakehttpserver.h"
#include "fakes/testpki.h"

#include "../../support/tempdir.h"

#include <QDir>
#include <QDirIterator>
#include <memory>

class WsNFeTest : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    fakes::FakeHttpServer::Options o;
    o.tls = true;
    o.requireClientCertificate = true;
    server = std::make_unique<fakes::FakeHttpServer>(o);
    const QString base = server->url();
    const QString tabela = QStringLiteral("[NFe_SP_H]\n"
                                          "NfeConsultaCadastro_4.00=%1/sp/cadconsultacadastro4.asmx\n"
                                          "NfeConsultaCadastro_2.00=%1/sp/cadconsultacadastro2.asmx\n"
                                          "[NFe_RS_H]\n"
                                          "NfeConsultaCadastro_4.00=%1/rs/cadconsultacadastro4.asmx\n"
                                          "NfeConsultaCadastro_2.00=%1/rs/cadconsultacadastro2.asmx\n"
                                          "[NFe_MT_H]\n"
                                          "NfeConsultaCadastro_4.00=%1/mt/cadconsultacadastro4.asmx\n"
                                          "[NFe_AN_H]\n"
                                          "NFeDistribuicaoDFe_1.00=%1/an/NFeDistribuicaoDFe.asmx\n"
                                          "[NFCe_AN_H]\n"
                                          "NFeDistribuicaoDFe_1.00=%1/an/NFeDistribuicaoDFe.asmx\n"
                                          "[NFCe_SP_H]\n"
                                          "AdministrarCSCNFCe_1.00=%1/sp/CscNFCe.asmx\n")
                                .arg(base);
    dfe::TConfiguracoes &c = nfe.Configuracoes();
    c.Arquivos().setIniServicos(writeFile(QStringLiteral("VORuNFeServicos.ini"), tabela.toUtf8()));
    c.Arquivos().setPathSalvar(dir() + QStringLiteral("/docs"));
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

  // A SOAP 1.2 answer whose body holds the result element with that content.
  static QByteArray soap(const QString &elemento, const QString &conteudo) {
    return ("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><" +
            elemento + " xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/x\">" + conteudo + "</" + elemento +
            "></soap:Body></soap:Envelope>")
        .toUtf8();
  }
  void responder(const QString &caminho, const QByteArray &corpo) {
    server->answer("POST", caminho, fakes::FakeAnswer{200, {}, corpo, "application/soap+xml"});
  }
  QString ultimoEnvio() const {
    const auto r = server->requests();
    return r.isEmpty() ? QString() : QString::fromUtf8(r.last().body);
  }
  QString ultimoCaminho() const {
    const auto r = server->requests();
    return r.isEmpty() ? QString() : r.last().path;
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

  // The server outlives the component, whose closing connection lets the
  // server stop at once.
  std::unique_ptr<fakes::FakeHttpServer> server;
  nfe::TVORuNFe nfe;
  QStringList log;
};

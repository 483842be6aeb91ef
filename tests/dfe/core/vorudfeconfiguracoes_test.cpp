#include "dfe/core/dfesegredo.h"
#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfe.h"
#include "dfe/core/vorudfeconfiguracoes.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfessl.h"
#include "platform/rtl/files.h"
#include "platform/rtl/inifile.h"

#include "../../support/tempdir.h"
#include "fakes/testpki.h"
#include "qstringprint.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace dfe;

namespace {

TEST(Configuracoes, DefaultsOfAFreshHolder) {
  TVORuDFe dfe;
  auto semDono = TConfiguracoes::Criar(nullptr);
  for (TConfiguracoes *c : {&dfe.Configuracoes(), semDono.get()}) {
    EXPECT_EQ(c->WebServices().UF(), QStringLiteral("SP"));
    EXPECT_EQ(c->WebServices().UFCodigo(), 35);
    EXPECT_EQ(c->WebServices().Ambiente, taHomologacao);
    EXPECT_EQ(c->WebServices().AmbienteCodigo(), 2);
    EXPECT_EQ(c->WebServices().Tentativas(), 5);
    EXPECT_EQ(c->WebServices().IntervaloTentativas(), 1000u);
    EXPECT_EQ(c->WebServices().TimeOut(), 5000);
    EXPECT_EQ(c->WebServices().SSLType(), LT_TLSv1_2);
    EXPECT_EQ(c->WebServices().QuebradeLinha, QStringLiteral("|"));
    EXPECT_EQ(c->WebServices().ResourceName, QStringLiteral("VORuServicos"));
    EXPECT_EQ(c->WebServices().TimeZoneConf().ModoDeteccao(), tzSistema);
    EXPECT_EQ(c->Geral().SSLLib(), libNone);
    EXPECT_EQ(c->Geral().FormaEmissao, teNormal);
    EXPECT_EQ(c->Geral().FormaEmissaoCodigo(), 1);
    EXPECT_EQ(c->Geral().FormatoAlerta(), QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."));
    EXPECT_TRUE(c->Geral().Salvar);
    EXPECT_TRUE(c->Geral().ValidarDigest);
    EXPECT_FALSE(c->Geral().IdentarXML);
    EXPECT_TRUE(c->Certificados().VerificarValidade);
    EXPECT_TRUE(c->Certificados().Senha().isEmpty());
    EXPECT_TRUE(c->Arquivos().Salvar);
    EXPECT_EQ(c->RespTec().IdCSRT, 0);
    EXPECT_TRUE(c->SessaoIni().isEmpty());
  }
  // Only a holder with an owner fills the folders from the program's.
  EXPECT_EQ(dfe.Configuracoes().Arquivos().PathSalvar(), programFolder() + QStringLiteral("Docs/"));
  EXPECT_EQ(dfe.Configuracoes().Arquivos().PathSchemas(), programFolder() + QStringLiteral("Schemas/"));
  EXPECT_EQ(dfe.Configuracoes().Arquivos().IniServicos(), programFolder() + QStringLiteral("VORuServicos.ini"));
  EXPECT_EQ(semDono->Arquivos().PathSalvar(), QString());
  EXPECT_EQ(semDono->Arquivos().IniServicos(), QString());
  semDono->Arquivos().setPathSalvar(QStringLiteral("  /tmp/x "));
  EXPECT_EQ(semDono->Arquivos().PathSalvar(), QStringLiteral("/tmp/x/"));
}

TEST(Configuracoes, SettersClampAndIgnore) {
  auto c = TConfiguracoes::Criar(nullptr);
  TWebServicesConf &ws = c->WebServices();
  struct {
    unsigned in, out;
  } intervalos[] = {{200, 1000}, {0, 1000}, {1000, 1000}, {1500, 1500}, {4294967295u, 4294967295u}};
  for (const auto &r : intervalos) {
    ws.setIntervaloTentativas(r.in);
    EXPECT_EQ(ws.IntervaloTentativas(), r.out) << r.in;
  }
  struct {
    int in, out;
  } tentativas[] = {{0, 5}, {-3, 5}, {1, 1}, {12, 12}};
  for (const auto &r : tentativas) {
    ws.setTentativas(r.in);
    EXPECT_EQ(ws.Tentativas(), r.out) << r.in;
  }
  for (const char *uf : {"sp", "XX", "", "Rj"}) {
    ws.setUF(QLatin1String(uf));
    EXPECT_EQ(ws.UF(), QStringLiteral("SP")) << uf;
    EXPECT_EQ(ws.UFCodigo(), 35) << uf;
  }
  ws.setUF(QStringLiteral("RJ"));
  EXPECT_EQ(ws.UFCodigo(), 33);
  ws.Ambiente = taProducao;
  EXPECT_EQ(ws.AmbienteCodigo(), 1);

  c->Certificados().setNumeroSerie(QStringLiteral("  0a 1b 2c 3D "));
  EXPECT_EQ(c->Certificados().NumeroSerie(), QStringLiteral("0A1B2C3D"));

  TArquivosConf &a = c->Arquivos();
  a.setSepararPorDia(true);
  EXPECT_TRUE(a.SepararPorMes());
  a.setSepararPorMes(false);
  EXPECT_FALSE(a.SepararPorDia());

  TGeralConf &g = c->Geral();
  struct {
    const char *in;
    bool mantido;
  } formatos[] = {{"sem marcas", false}, {"", false}, {"%MSG%", true}, {"[%TAG%]", true}, {"%msg%", false}};
  for (const auto &f : formatos) {
    g.setFormatoAlerta(QLatin1String(f.in));
    EXPECT_EQ(g.FormatoAlerta(), f.mantido ? QString::fromLatin1(f.in)
                                           : QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."))
        << f.in;
  }
  g.FormaEmissao = teSVCRS;
  EXPECT_EQ(g.FormaEmissaoCodigo(), 7);
}

TEST(Configuracoes, LibraryChoiceIsRecomputed) {
  auto c = TConfiguracoes::Criar(nullptr);
  TGeralConf &g = c->Geral();
  g.setSSLCryptLib(cryWinCrypt);
  EXPECT_EQ(g.SSLLib(), libCustom);
  g.setSSLHttpLib(httpWinHttp);
  g.setSSLXmlSignLib(xsLibXml2);
  EXPECT_EQ(g.SSLLib(), libWinCrypt);
  g.setSSLHttpLib(httpOpenSSL);
  EXPECT_EQ(g.SSLLib(), libCustom);

  struct Row {
    TSSLLib lib;
    TSSLCryptLib crypt;
    TSSLHttpLib http;
    TSSLXmlSignLib sign;
  } rows[] = {{libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
              {libNone, cryNone, httpNone, xsNone},
              {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
              {libCapicomSoap, cryCapicom, httpIndy, xsMsXmlCapicom},
              {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2}};
  for (const Row &r : rows) {
    g.setSSLLib(r.lib);
    EXPECT_EQ(g.SSLLib(), r.lib);
    EXPECT_EQ(g.SSLCryptLib(), r.crypt);
    EXPECT_EQ(g.SSLHttpLib(), r.http);
    EXPECT_EQ(g.SSLXmlSignLib(), r.sign);
  }
  g.setSSLLib(libCustom);
  EXPECT_EQ(g.SSLLib(), libCustom);
  EXPECT_EQ(g.SSLCryptLib(), cryWinCrypt); // libCustom sets nothing else
}

TEST(Configuracoes, ChangesArePushedIntoTheCertificateObject) {
  TVORuDFe dfe;
  TConfiguracoes &c = dfe.Configuracoes();
  c.Geral().setSSLLib(libOpenSSL);
  c.WebServices().setProxyHost(QStringLiteral("proxy.local"));
  c.WebServices().setProxyPort(QStringLiteral("3128"));
  c.WebServices().setProxyUser(QStringLiteral("ana"));
  c.WebServices().setProxyPass(QStringLiteral("segredo"));
  c.WebServices().setTimeOut(12000);
  c.WebServices().setTimeOutPorThread(true);
  c.WebServices().setSSLType(LT_TLSv1_3);
  c.Certificados().setNumeroSerie(QStringLiteral("ab cd"));
  c.Certificados().setSenha("1234");
  const TDFeSSL &ssl = dfe.SSL();
  EXPECT_EQ(ssl.NumeroSerie(), QStringLiteral("ABCD"));
  // A file replaces the certificate of the store.
  c.Certificados().setArquivoPFX(QStringLiteral("/tmp/a.pfx"));
  EXPECT_EQ(ssl.SSLCryptLib(), cryOpenSSL);
  EXPECT_EQ(ssl.SSLHttpLib(), httpOpenSSL);
  EXPECT_EQ(ssl.SSLXmlSignLib(), xsLibXml2);
  EXPECT_EQ(ssl.ProxyHost, QStringLiteral("proxy.local"));
  EXPECT_EQ(ssl.ProxyPort, QStringLiteral("3128"));
  EXPECT_EQ(ssl.ProxyUser, QStringLiteral("ana"));
  EXPECT_EQ(ssl.ProxyPass, QStringLiteral("segredo"));
  EXPECT_EQ(ssl.TimeOut, 12000);
  EXPECT_TRUE(ssl.TimeOutPorThread);
  EXPECT_EQ(ssl.SSLType, LT_TLSv1_3);
  EXPECT_EQ(ssl.ArquivoPFX(), QStringLiteral("/tmp/a.pfx"));
  EXPECT_EQ(ssl.Senha(), QByteArray("1234"));
  EXPECT_EQ(c.Certificados().Senha(), QByteArray("1234"));
}

// Every persisted value set away from its default, so a key that is not
// written or not read back shows.
void preencher(TConfiguracoes &c) {
  c.Geral().setSSLLib(libOpenSSL);
  c.Geral().FormaEmissao = teOffLine;
  c.Geral().Salvar = false;
  c.Geral().ExibirErroSchema = false;
  c.Geral().setFormatoAlerta(QStringLiteral("%TAG%: %MSG%"));
  c.Geral().RetirarAcentos = false;
  c.Geral().RetirarEspacos = false;
  c.Geral().IdentarXML = true;
  c.Geral().ValidarDigest = false;
  TWebServicesConf &ws = c.WebServices();
  ws.setUF(QStringLiteral("PR"));
  ws.TimeZoneConf().setModoDeteccao(tzManual);
  ws.TimeZoneConf().setTimeZoneStr(QStringLiteral("-04:00"));
  ws.setProxyHost(QStringLiteral("proxy"));
  ws.setProxyPort(QStringLiteral("8080"));
  ws.setProxyUser(QStringLiteral("usuario"));
  ws.setProxyPass(QStringLiteral("senhaProxy"));
  ws.Ambiente = taProducao;
  ws.Salvar = true;
  ws.setTimeOut(9000);
  ws.setTimeOutPorThread(true);
  ws.Visualizar = true;
  ws.AjustaAguardaConsultaRet = true;
  ws.AguardarConsultaRet = 2500;
  ws.setIntervaloTentativas(3000);
  ws.setTentativas(9);
  ws.setSSLType(LT_TLSv1_3);
  ws.QuebradeLinha = QStringLiteral(";");
  c.Certificados().setURLPFX(QStringLiteral("https://certs/empresa.pfx"));
  c.Certificados().setArquivoPFX(QStringLiteral("/certs/empresa.pfx"));
  c.Certificados().setDadosPFX(QByteArray("\x30\x82\x01\x00pfx", 7));
  c.Certificados().setNumeroSerie(QStringLiteral("12AB"));
  c.Certificados().setSenha("senhaCertificado");
  c.Certificados().VerificarValidade = false;
  TArquivosConf &a = c.Arquivos();
  a.setPathSalvar(QStringLiteral("/dados/docs/"));
  a.setPathSchemas(QStringLiteral("/dados/schemas/"));
  a.setIniServicos(QStringLiteral("/dados/servicos.ini"));
  a.Salvar = false;
  a.AdicionarLiteral = true;
  a.SepararPorCNPJ = true;
  a.SepararPorIE = true;
  a.SepararPorModelo = true;
  a.SepararPorAno = true;
  a.setSepararPorDia(true);
  a.DownloadDFe.PathDownload = QStringLiteral("/dados/down/");
  a.DownloadDFe.SepararPorNome = true;
  c.RespTec().IdCSRT = 7;
}

void conferir(TConfiguracoes &c) {
  EXPECT_EQ(c.Geral().SSLLib(), libOpenSSL);
  EXPECT_EQ(c.Geral().FormaEmissao, teOffLine);
  EXPECT_FALSE(c.Geral().Salvar);
  EXPECT_FALSE(c.Geral().ExibirErroSchema);
  EXPECT_EQ(c.Geral().FormatoAlerta(), QStringLiteral("%TAG%: %MSG%"));
  EXPECT_FALSE(c.Geral().RetirarAcentos);
  EXPECT_FALSE(c.Geral().RetirarEspacos);
  EXPECT_TRUE(c.Geral().IdentarXML);
  EXPECT_FALSE(c.Geral().ValidarDigest);
  TWebServicesConf &ws = c.WebServices();
  EXPECT_EQ(ws.UF(), QStringLiteral("PR"));
  EXPECT_EQ(ws.UFCodigo(), 41);
  EXPECT_EQ(ws.TimeZoneConf().ModoDeteccao(), tzManual);
  EXPECT_EQ(ws.TimeZoneConf().TimeZoneStr(), QStringLiteral("-04:00"));
  EXPECT_EQ(ws.ProxyHost(), QStringLiteral("proxy"));
  EXPECT_EQ(ws.ProxyPort(), QStringLiteral("8080"));
  EXPECT_EQ(ws.ProxyUser(), QStringLiteral("usuario"));
  EXPECT_EQ(ws.ProxyPass(), QStringLiteral("senhaProxy"));
  EXPECT_EQ(ws.Ambiente, taProducao);
  EXPECT_TRUE(ws.Salvar);
  EXPECT_EQ(ws.TimeOut(), 9000);
  EXPECT_TRUE(ws.TimeOutPorThread());
  EXPECT_TRUE(ws.Visualizar);
  EXPECT_TRUE(ws.AjustaAguardaConsultaRet);
  EXPECT_EQ(ws.AguardarConsultaRet, 2500u);
  EXPECT_EQ(ws.IntervaloTentativas(), 3000u);
  EXPECT_EQ(ws.Tentativas(), 9);
  EXPECT_EQ(ws.SSLType(), LT_TLSv1_3);
  EXPECT_EQ(ws.QuebradeLinha, QStringLiteral(";"));
  EXPECT_EQ(c.Certificados().URLPFX(), QStringLiteral("https://certs/empresa.pfx"));
  EXPECT_EQ(c.Certificados().ArquivoPFX(), QStringLiteral("/certs/empresa.pfx"));
  EXPECT_EQ(c.Certificados().DadosPFX(), QByteArray("\x30\x82\x01\x00pfx", 7));
  EXPECT_EQ(c.Certificados().NumeroSerie(), QStringLiteral("12AB"));
  EXPECT_EQ(c.Certificados().Senha(), QByteArray("senhaCertificado"));
  EXPECT_FALSE(c.Certificados().VerificarValidade);
  TArquivosConf &a = c.Arquivos();
  EXPECT_EQ(a.PathSalvar(), QStringLiteral("/dados/docs/"));
  EXPECT_EQ(a.PathSchemas(), QStringLiteral("/dados/schemas/"));
  EXPECT_EQ(a.IniServicos(), QStringLiteral("/dados/servicos.ini"));
  EXPECT_FALSE(a.Salvar);
  EXPECT_TRUE(a.AdicionarLiteral);
  EXPECT_TRUE(a.SepararPorCNPJ);
  EXPECT_TRUE(a.SepararPorIE);
  EXPECT_TRUE(a.SepararPorModelo);
  EXPECT_TRUE(a.SepararPorAno);
  EXPECT_TRUE(a.SepararPorMes());
  EXPECT_TRUE(a.SepararPorDia());
  EXPECT_EQ(a.DownloadDFe.PathDownload, QStringLiteral("/dados/down/"));
  EXPECT_TRUE(a.DownloadDFe.SepararPorNome);
  EXPECT_EQ(c.RespTec().IdCSRT, 7);
}

TEST(ConfiguracoesIni, WrittenAndReadBackGiveTheSameValues) {
  auto origem = TConfiguracoes::CreateNomearSessao(nullptr, QStringLiteral("NFe"));
  origem->ChaveCryptINI = "chave-do-ini";
  preencher(*origem);
  origem->RespTec().CSRT = QStringLiteral("CSRT-SECRETO");
  IniFile ini;
  origem->GravarIni(ini);
  const QString texto = ini.toText();
  // No secret in clear, nor in the old reversible forms.
  for (const QByteArray &segredo :
       {QByteArray("senhaCertificado"), QByteArray("senhaProxy"), QByteArray("CSRT-SECRETO")}) {
    EXPECT_FALSE(texto.contains(QString::fromLatin1(segredo))) << segredo.constData();
    EXPECT_FALSE(texto.contains(QString::fromLatin1(segredo.toBase64()))) << segredo.constData();
    EXPECT_FALSE(texto.contains(QString::fromLatin1(EmbaralharBytes(segredo, "chave-do-ini").toBase64())));
  }
  EXPECT_TRUE(EhSegredoSelado(ini.ReadString(QStringLiteral("DFe"), QStringLiteral("Senha"), QString())));
  EXPECT_TRUE(EhSegredoSelado(ini.ReadString(QStringLiteral("Proxy"), QStringLiteral("Senha"), QString())));
  EXPECT_EQ(ini.ReadString(QStringLiteral("NFe"), QStringLiteral("CSRT"), QStringLiteral("x")), QString());
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("NFe"), QStringLiteral("Ambiente"), -1), 0);
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("DFe"), QStringLiteral("SSLCryptLib"), -1), int(cryOpenSSL));

  auto destino = TConfiguracoes::CreateNomearSessao(nullptr, QStringLiteral("NFe"));
  destino->ChaveCryptINI = "chave-do-ini";
  destino->LerIni(IniFile::fromText(texto));
  conferir(*destino);

  // The wrong key is an error, never a silently wrong password.
  auto errada = TConfiguracoes::CreateNomearSessao(nullptr, QStringLiteral("NFe"));
  errada->ChaveCryptINI = "outra";
  EXPECT_THROW(errada->LerIni(IniFile::fromText(texto)), EVORuDFeException);

  // Assign copies the same values.
  auto copia = TConfiguracoes::CreateNomearSessao(nullptr, QStringLiteral("NFe"));
  copia->Assign(*destino);
  conferir(*copia);
}

TEST(ConfiguracoesIni, WithoutAKeyNoPasswordIsWritten) {
  auto c = TConfiguracoes::CreateNomearSessao(nullptr, QStringLiteral("NFe"));
  c->Certificados().setSenha("senhaCertificado");
  c->WebServices().setProxyPass(QStringLiteral("senhaProxy"));
  c->ChaveCryptINI = "   "; // blanks count as no key for the proxy
  IniFile ini;
  c->GravarIni(ini);
  EXPECT_TRUE(ini.ValueExists(QStringLiteral("Proxy"), QStringLiteral("Senha")));
  EXPECT_EQ(ini.ReadString(QStringLiteral("Proxy"), QStringLiteral("Senha"), QStringLiteral("x")), QString());
  c->ChaveCryptINI.clear();
  IniFile semChave;
  c->GravarIni(semChave);
  EXPECT_EQ(semChave.ReadString(QStringLiteral("DFe"), QStringLiteral("Senha"), QStringLiteral("x")), QString());
  EXPECT_EQ(semChave.ReadString(QStringLiteral("Proxy"), QStringLiteral("Senha"), QStringLiteral("x")), QString());
  EXPECT_FALSE(semChave.toText().contains(QLatin1String("senha")));
}

TEST(ConfiguracoesIni, OlderFilesStillLoad) {
  const QByteArray chave = "antiga";
  struct Row {
    const char *what;
    QByteArray chave;
    QString dfeSenha, proxySenha;
    QByteArray esperadaCert;
    QString esperadaProxy;
  } rows[] = {
      {"scrambled with the key", chave, QString::fromLatin1(EmbaralharBytes("cert123", chave).toBase64()),
       QString::fromLatin1(EmbaralharBytes("prox456", chave).toBase64()), "cert123", QStringLiteral("prox456")},
      // Without a key: the certificate password as plain Base64, the proxy's scrambled with the host.
      {"written without a key", QByteArray(), QString::fromLatin1(QByteArray("cert123").toBase64()),
       QString::fromLatin1(EmbaralharBytes("prox456", "host.antigo").toBase64()), "cert123", QStringLiteral("prox456")},
  };
  for (const Row &r : rows) {
    const QString texto =
        QStringLiteral("[DFe]\nSenha=%1\n[Proxy]\nServidor=host.antigo\nSenha=%2\n").arg(r.dfeSenha, r.proxySenha);
    auto c = TConfiguracoes::Criar(nullptr);
    c->ChaveCryptINI = r.chave;
    c->LerIni(IniFile::fromText(texto));
    EXPECT_EQ(c->Certificados().Senha(), r.esperadaCert) << r.what;
    EXPECT_EQ(c->WebServices().ProxyPass(), r.esperadaProxy) << r.what;
  }
}

TEST(ConfiguracoesIni, FamilyKeysOnlyWithASection) {
  auto c = TConfiguracoes::Criar(nullptr);
  preencher(*c);
  IniFile ini;
  c->GravarIni(ini);
  QStringList secoes = ini.ReadSections();
  secoes.sort();
  EXPECT_EQ(secoes, (QStringList{QStringLiteral("DFe"), QStringLiteral("Proxy")}));

  auto d = TConfiguracoes::Criar(nullptr);
  d->LerIni(IniFile::fromText(QStringLiteral("[NFe]\nAmbiente=0\nTimeout=1\n")));
  EXPECT_EQ(d->WebServices().Ambiente, taHomologacao);
  EXPECT_EQ(d->WebServices().TimeOut(), 5000);
}

TEST(ConfiguracoesIni, EnvironmentOutsideItsRange) {
  const IniFile ini = IniFile::fromText(QStringLiteral("[NFe]\nAmbiente=5\nIntervaloTentativas=200\nTentativas=0\n"));
  auto c = TConfiguracoes::CreateNomearSessao(nullptr, QStringLiteral("NFe"));
  try {
    c->LerIni(ini, true);
    ADD_FAILURE();
  } catch (const EVORuConversaoEnumeradoException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("5 não é valor válido para TVORuTipoAmbiente"));
  }
  auto d = TConfiguracoes::CreateNomearSessao(nullptr, QStringLiteral("NFe"));
  d->LerIni(ini, false);
  EXPECT_EQ(int(d->WebServices().Ambiente), 5);
  EXPECT_EQ(d->WebServices().IntervaloTentativas(), 1000u);
  EXPECT_EQ(d->WebServices().Tentativas(), 5);
}

class ConfiguracoesPastas : public TempDirTest {};

TEST_F(ConfiguracoesPastas, GetPathBuildsAndCreatesTheFolder) {
  const QDateTime data(QDate(2024, 3, 7), QTime(10, 0));
  struct Row {
    const char *what;
    bool cnpj, ie, modelo, ano, mes, dia, literal;
    const char *esperado;
  } rows[] = {
      {"nothing", false, false, false, false, false, false, false, ""},
      {"year and month joined", false, false, false, false, true, false, false, "/202403"},
      {"year, month and day", false, false, false, true, true, true, false, "/2024/03/07"},
      {"year only", false, false, false, true, false, false, false, "/2024"},
      {"all in the fixed order", true, true, true, true, true, false, true,
       "/11222333000181/123456789/NFe/2024/03/Lit"},
  };
  for (const Row &r : rows) {
    auto c = TConfiguracoes::Criar(nullptr);
    TArquivosConf &a = c->Arquivos();
    a.setPathSalvar(dir() + QStringLiteral("/docs"));
    a.SepararPorCNPJ = r.cnpj;
    a.SepararPorIE = r.ie;
    a.SepararPorModelo = r.modelo;
    a.SepararPorAno = r.ano;
    a.setSepararPorMes(r.mes);
    a.setSepararPorDia(r.dia);
    a.AdicionarLiteral = r.literal;
    const QString p = a.GetPath(QString(), QStringLiteral("Lit"), QStringLiteral("11.222.333/0001-81"),
                                QStringLiteral("123.456.789"), data, QStringLiteral("NFe"));
    const QString esperado = dir() + QStringLiteral("/docs") + QLatin1String(r.esperado);
    EXPECT_EQ(QDir::cleanPath(p), QDir::cleanPath(esperado)) << r.what;
    EXPECT_TRUE(QFileInfo(p).isDir()) << r.what;
  }

  // An explicit order wins, and a base that already ends with the literal keeps it once.
  auto c = TConfiguracoes::Criar(nullptr);
  TArquivosConf &a = c->Arquivos();
  a.AdicionarLiteral = true;
  a.OrdenacaoPath.Add().Item = opLiteral;
  a.OrdenacaoPath.Add().Item = opCNPJ;
  EXPECT_EQ(a.GetPath(dir() + QStringLiteral("/Evento"), QStringLiteral("Evento"), QStringLiteral("11222333000181")),
            dir() + QStringLiteral("/Evento/11222333000181"));
  // The order filled from the flags stays after the flags change.
  auto d = TConfiguracoes::Criar(nullptr);
  d->Arquivos().SepararPorAno = true;
  d->Arquivos().GetPath(dir(), QString(), QString(), QString(), data);
  d->Arquivos().SepararPorCNPJ = true;
  EXPECT_EQ(d->Arquivos().OrdenacaoPath.Count(), 1);
  EXPECT_EQ(d->Arquivos().GetPath(dir(), QString(), QStringLiteral("11222333000181"), QString(), data),
            dir() + QStringLiteral("/2024"));
}

// With an owner, an empty CNPJ comes from the certificate and an empty
// model name from the family.
class FamiliaModelo : public TVORuDFe {
public:
  QString GetNomeModeloDFe() override { return QStringLiteral("NFCe"); }
};

TEST_F(ConfiguracoesPastas, GetPathAsksTheOwner) {
  FamiliaModelo dfe;
  TConfiguracoes &c = dfe.Configuracoes();
  c.Geral().setSSLLib(libOpenSSL);
  c.Certificados().setDadosPFX(fakes::TestPki::shared().companyPkcs12({}));
  c.Certificados().setSenha("1234");
  c.Arquivos().setPathSalvar(dir());
  c.Arquivos().SepararPorCNPJ = true;
  c.Arquivos().SepararPorModelo = true;
  EXPECT_EQ(c.Arquivos().GetPath(QString(), QString()), dir() + QStringLiteral("/12345678000195/NFCe"));
  EXPECT_EQ(c.Arquivos().GetPath(QString(), QString(), QStringLiteral("11222333000181"), QString(), QDateTime(),
                                 QStringLiteral("NFe")),
            dir() + QStringLiteral("/11222333000181/NFe"));
}

TEST_F(ConfiguracoesPastas, DownloadFolders) {
  const QDateTime data(QDate(2024, 3, 7), QTime(10, 0));
  auto c = TConfiguracoes::Criar(nullptr);
  TArquivosConf &a = c->Arquivos();
  a.setPathSalvar(dir() + QStringLiteral("/docs"));
  a.DownloadDFe.SepararPorNome = true;
  a.SepararPorCNPJ = true;
  EXPECT_EQ(a.GetPathDownload(QStringLiteral("Loja São José"), QStringLiteral("11222333000181"), QString(), data),
            dir() + QStringLiteral("/docs/LojaSoJos/11222333000181"));
  EXPECT_EQ(a.DownloadDFe.PathDownload, dir() + QStringLiteral("/docs/"));

  auto e = TConfiguracoes::Criar(nullptr);
  e->Arquivos().setPathSalvar(dir() + QStringLiteral("/ev"));
  e->Arquivos().AdicionarLiteral = true;
  const QString p = e->Arquivos().GetPathDownloadEvento(teCancelamento, QString(), QString(), QString(), data);
  EXPECT_EQ(p, dir() + QStringLiteral("/ev/Evento/") + pcn::TpEventoToNome(teCancelamento));
  EXPECT_TRUE(QFileInfo(p).isDir());
}

TEST_F(ConfiguracoesPastas, ServiceTableFromFileOrProgram) {
  const QString pastaAntiga = programFolder();
  setProgramFolder(dir() + QLatin1Char('/'));
  struct Restaurar {
    QString p;
    ~Restaurar() { setProgramFolder(p); }
  } restaurar{pastaAntiga};

  TVORuDFe dfe;
  TConfiguracoes &c = dfe.Configuracoes();
  c.WebServices().ResourceName = QStringLiteral("VORuNFeServicos");
  EXPECT_EQ(c.Arquivos().IniServicos(), dir() + QStringLiteral("/VORuNFeServicos.ini"));
  // No file beside the program: the built-in table.
  c.WebServices().LerParams();
  EXPECT_TRUE(c.WebServices().Params().contains(QStringLiteral("[NFe_AC_P]")));
  // An empty file is ignored.
  writeFile(QStringLiteral("VORuNFeServicos.ini"), "  \r\n");
  c.WebServices().LerParams();
  EXPECT_TRUE(c.WebServices().Params().contains(QStringLiteral("[NFe_AC_P]")));
  // A file with content replaces the table entirely.
  writeFile(QStringLiteral("VORuNFeServicos.ini"), "[NFe_XX_P]\r\nNfeStatusServico_4.00=https://x\r\n");
  c.WebServices().LerParams();
  EXPECT_EQ(c.WebServices().Params(),
            (QStringList{QStringLiteral("[NFe_XX_P]"), QStringLiteral("NfeStatusServico_4.00=https://x")}));

  c.LerParams(writeFile(QStringLiteral("outro.ini"), "[A]\nB=1\n"));
  EXPECT_EQ(c.WebServices().Params().first(), QStringLiteral("[A]"));
  try {
    c.LerParams(dir() + QStringLiteral("/nao-existe.ini"));
    ADD_FAILURE();
  } catch (const EVORuDFeException &e) {
    EXPECT_EQ(e.message(),
              QStringLiteral("Arquivo de Parâmetro não encontrado: ") + dir() + QStringLiteral("/nao-existe.ini"));
  }
}

} // namespace

#include "dfe/nfe/vorunfe.h"
#include "dfe/nfe/vorunfeconfiguracoes.h"
#include "platform/rtl/inifile.h"
#include "support/tempdir.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace nfe;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

TEST(ConfiguracoesNFe, PadroesESetters) {
  auto c = TConfiguracoesNFe::Criar(nullptr);
  EXPECT_EQ(c->SessaoIni(), "NFe");
  EXPECT_EQ(c->WebServices().ResourceName, "VORuNFeServicos");
  TGeralConfNFe &g = c->Geral();
  EXPECT_EQ(g.ModeloDF(), moNFe);
  EXPECT_EQ(g.ModeloDFCodigo(), 55);
  EXPECT_EQ(g.VersaoDF(), ve400);
  EXPECT_EQ(g.VersaoQRCode, veqr200);
  EXPECT_TRUE(g.CamposFatObrigatorios);
  EXPECT_EQ(g.ForcarGerarTagRejeicao938, fgtNunca);
  EXPECT_TRUE(g.IdCSC().isEmpty());
  EXPECT_TRUE(g.CSC().isEmpty());
  g.setIdCSC(QString());
  EXPECT_TRUE(g.IdCSC().isEmpty()); // an equal text changes nothing

  g.setModeloDF(moNFCe);
  EXPECT_EQ(g.ModeloDFCodigo(), 65);
  const struct {
    const char *entrada, *guardado;
  } ids[] = {{"12", "000012"}, {"1", "000001"}, {"abc", "000000"}, {"123456", "123456"}};
  for (const auto &id : ids) {
    g.setIdCSC(QLatin1String(id.entrada));
    EXPECT_EQ(g.IdCSC(), QLatin1String(id.guardado));
  }
  g.setCSC(QStringLiteral("  A1B2C3  "));
  EXPECT_EQ(g.CSC(), "A1B2C3");

  const TArquivosConfNFe &a = c->Arquivos();
  EXPECT_FALSE(a.SalvarEvento);
  EXPECT_TRUE(a.PathNFe.isEmpty());
}

class ConfiguracoesNFeIni : public TempDirTest {};

TEST_F(ConfiguracoesNFeIni, GravaELeDeVoltaComOCSCProtegido) {
  auto c = TConfiguracoesNFe::Criar(nullptr);
  c->ChaveCryptINI = "chave-de-teste";
  TGeralConfNFe &g = c->Geral();
  g.setModeloDF(moNFCe);
  g.setVersaoDF(ve310);
  g.AtualizarXMLCancelado = true;
  g.setIdCSC(QStringLiteral("7"));
  g.setCSC(QStringLiteral("CODIGO-SECRETO-CSC"));
  g.VersaoQRCode = veqr300;
  g.CamposFatObrigatorios = false;
  g.ForcarGerarTagRejeicao938 = fgtSomenteHomologacao;
  g.ForcarGerarTagRejeicao906 = fgtSempre;
  TArquivosConfNFe &a = c->Arquivos();
  a.SalvarEvento = true;
  a.SalvarApenasNFeProcessadas = true;
  a.EmissaoPathNFe = true;
  a.NormatizarMunicipios = true;
  a.PathNFe = dir() + QStringLiteral("/nfe");
  a.PathInu = dir() + QStringLiteral("/inu");
  a.PathEvento = dir() + QStringLiteral("/evento");
  a.PathArquivoMunicipios = dir() + QStringLiteral("/mun.txt");

  const QString arquivo = path(QStringLiteral("nfe.ini"));
  {
    IniFile ini(arquivo);
    c->GravarIni(ini);
  }
  const QByteArray texto = readFile(QStringLiteral("nfe.ini"));
  EXPECT_FALSE(texto.contains("CODIGO-SECRETO-CSC"));
  EXPECT_TRUE(texto.contains("TagNT2018005=2"));

  auto lida = TConfiguracoesNFe::Criar(nullptr);
  lida->ChaveCryptINI = "chave-de-teste";
  lida->LerIni(IniFile(arquivo));
  const TGeralConfNFe &l = lida->Geral();
  EXPECT_EQ(l.ModeloDF(), moNFCe);
  EXPECT_EQ(l.ModeloDFCodigo(), 65);
  EXPECT_EQ(l.VersaoDF(), ve310);
  EXPECT_TRUE(l.AtualizarXMLCancelado);
  EXPECT_EQ(l.IdCSC(), "000007");
  EXPECT_EQ(l.CSC(), "CODIGO-SECRETO-CSC");
  EXPECT_EQ(l.VersaoQRCode, veqr300);
  EXPECT_FALSE(l.CamposFatObrigatorios);
  EXPECT_EQ(l.ForcarGerarTagRejeicao938, fgtSomenteHomologacao);
  EXPECT_EQ(l.ForcarGerarTagRejeicao906, fgtSempre);
  const TArquivosConfNFe &la = lida->Arquivos();
  EXPECT_TRUE(la.SalvarEvento);
  EXPECT_TRUE(la.SalvarApenasNFeProcessadas);
  EXPECT_TRUE(la.EmissaoPathNFe);
  EXPECT_TRUE(la.NormatizarMunicipios);
  EXPECT_EQ(la.PathNFe, a.PathNFe);
  EXPECT_EQ(la.PathInu, a.PathInu);
  EXPECT_EQ(la.PathEvento, a.PathEvento);
  EXPECT_EQ(la.PathArquivoMunicipios, a.PathArquivoMunicipios);

  // Without a key the code is not written at all.
  auto semChave = TConfiguracoesNFe::Criar(nullptr);
  semChave->Geral().setCSC(QStringLiteral("OUTRO-CSC"));
  IniFile memoria;
  semChave->GravarIni(memoria);
  EXPECT_TRUE(memoria.ReadString(QStringLiteral("NFe"), QStringLiteral("CSC"), QStringLiteral("x")).isEmpty());
}

TEST_F(ConfiguracoesNFeIni, IniSemAsChavesMantemOsValoresEAceitaCSCAntigo) {
  auto c = TConfiguracoesNFe::Criar(nullptr);
  c->Geral().setModeloDF(moNFCe);
  c->Geral().setCSC(QStringLiteral("ATUAL"));
  c->Arquivos().PathNFe = QStringLiteral("/x");
  c->LerIni(IniFile::fromText(QStringLiteral("[Outra]\nChave=1\n")));
  EXPECT_EQ(c->Geral().ModeloDF(), moNFCe);
  EXPECT_EQ(c->Geral().CSC(), "ATUAL");
  EXPECT_EQ(c->Arquivos().PathNFe, "/x");

  c->LerIni(IniFile::fromText(QStringLiteral("[NFe]\nCSC= ANTIGO-EM-CLARO \nIdCSC=3\n")));
  EXPECT_EQ(c->Geral().CSC(), "ANTIGO-EM-CLARO");
  EXPECT_EQ(c->Geral().IdCSC(), "000003");
}

TEST_F(ConfiguracoesNFeIni, PastasDeNFeInutilizacaoEEvento) {
  TVORuNFe componente;
  TConfiguracoesNFe &c = componente.Configuracoes();
  EXPECT_EQ(c.WebServices().ResourceName, "VORuNFeServicos");
  TArquivosConfNFe &a = c.Arquivos();
  a.AdicionarLiteral = true;
  a.PathNFe = dir();
  EXPECT_TRUE(a.GetPathNFe(QDateTime(), QString(), QString(), 65).endsWith(QStringLiteral("/NFCe")));
  EXPECT_TRUE(a.GetPathNFe(QDateTime(), QString(), QString(), 55).endsWith(QStringLiteral("/NFe")));
  c.Geral().setModeloDF(moNFCe);
  EXPECT_EQ(componente.GetNomeModeloDFe(), "NFCe");
  EXPECT_TRUE(a.GetPathNFe().endsWith(QStringLiteral("/NFCe")));
  c.Geral().setModeloDF(moNFe);
  EXPECT_TRUE(a.GetPathNFe().endsWith(QStringLiteral("/NFe")));

  a.PathInu = dir();
  EXPECT_TRUE(a.GetPathInu().endsWith(QStringLiteral("/Inu")));

  a.PathEvento = dir() + QStringLiteral("/novo/eventos");
  const QString pasta = a.GetPathEvento(dfe::teCancelamento);
  EXPECT_TRUE(QDir(pasta).exists()) << pasta.toStdString();
  EXPECT_TRUE(pasta.startsWith(dir() + QStringLiteral("/novo/eventos")));
  EXPECT_TRUE(pasta.contains(QStringLiteral("Evento")));

  // Settings without an owner name the model "NFe".
  auto solta = TConfiguracoesNFe::Criar(nullptr);
  solta->Arquivos().AdicionarLiteral = true;
  solta->Arquivos().PathNFe = dir();
  EXPECT_TRUE(solta->Arquivos().GetPathNFe().endsWith(QStringLiteral("/NFe")));
}

TEST(ComponenteNFe, CodigosDeStatusEAutorizacao) {
  for (int c : {100, 120, 150})
    EXPECT_TRUE(TVORuNFe::CstatConfirmada(c) && TVORuNFe::CstatProcessado(c));
  for (int c : {101, 135, 151, 155})
    EXPECT_TRUE(TVORuNFe::CstatCancelada(c));
  EXPECT_FALSE(TVORuNFe::CstatConfirmada(101));
  EXPECT_FALSE(TVORuNFe::CstatCancelada(100));
  EXPECT_TRUE(TVORuNFe::EhAutorizacao(ve310, moNFCe, 35));
  EXPECT_FALSE(TVORuNFe::EhAutorizacao(ve310, moNFCe, 13));
  EXPECT_TRUE(TVORuNFe::EhAutorizacao(ve400, moNFe, 13));
  EXPECT_FALSE(TVORuNFe::EhAutorizacao(ve300, moNFe, 35));
  EXPECT_FALSE(TVORuNFe::EhAutorizacao(ve200, moNFCe, 35));
}

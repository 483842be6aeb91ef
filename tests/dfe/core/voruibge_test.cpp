#include <gtest/gtest.h>

#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/voruibge.h"
#include "fakes/fakehttpserver.h"
#include "qstringprint.h"
#include "support/tempdir.h"

#include "platform/rtl/files.h"

#include <QFile>
#include <memory>

using namespace dfe;

namespace {

// IBGE's answer, trimmed to a few municipalities; "Vila São Paulo" is made
// up to sit before São Paulo in code order. Rows that cannot be a
// municipality (no state, no name) are skipped.
const QByteArray Tabela = R"([
  {"id": 3500001, "nome": "Vila São Paulo", "microrregiao": null},
  {"id": 3550308, "nome": "São Paulo", "microrregiao": {"id": 35061}},
  {"id": 3545803, "nome": "Santa Bárbara d'Oeste"},
  {"id": 3515103, "nome": "Embu-Guaçu"},
  {"id": "3304557", "nome": "Rio de Janeiro"},
  {"id": 3106200, "nome": "Belo Horizonte"},
  {"id": 9912345, "nome": "Lugar Nenhum"},
  {"id": 3100104},
  {"nome": "Sem Código"}
])";

class TabelaIBGE : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    original_ = VORuIBGE().URL;
    VORuIBGE().Limpar();
    VORuIBGE().URL = servidor.url("/municipios");
  }
  void TearDown() override {
    VORuIBGE().Limpar();
    VORuIBGE().URL = original_;
    TempDirTest::TearDown();
  }
  qsizetype pedidos() const { return servidor.requests().size(); }

  fakes::FakeHttpServer servidor;
  QString original_;
};

} // namespace

TEST_F(TabelaIBGE, FetchedOnceThenReadFromTheCacheFile) {
  servidor.answer("GET", "/municipios", fakes::jsonAnswer(Tabela));
  QString uf, nome;
  BuscarMunicipioPorCodigo(3550308, uf, nome, dir());
  EXPECT_EQ(uf, "SP");
  EXPECT_EQ(nome, "São Paulo");
  ASSERT_EQ(pedidos(), 1);
  EXPECT_EQ(servidor.requests().front().header("Accept"), "application/json");

  // Whole table in the cache, in code order, without the unusable rows.
  EXPECT_EQ(QString::fromUtf8(readFile("VORuIBGE.txt")), "3106200;MG;Belo Horizonte\n"
                                                         "3304557;RJ;Rio de Janeiro\n"
                                                         "3500001;SP;Vila São Paulo\n"
                                                         "3515103;SP;Embu-Guaçu\n"
                                                         "3545803;SP;Santa Bárbara d'Oeste\n"
                                                         "3550308;SP;São Paulo\n");

  BuscarMunicipioPorCodigo(3304557, uf, nome, dir());
  EXPECT_EQ(uf, "RJ");
  EXPECT_EQ(nome, "Rio de Janeiro");
  // A new run reads the file and asks nothing.
  VORuIBGE().Limpar();
  BuscarMunicipioPorCodigo(3106200, uf, nome, dir());
  EXPECT_EQ(nome, "Belo Horizonte");
  EXPECT_EQ(pedidos(), 1);
}

TEST_F(TabelaIBGE, NameLookupsPreferTheSameNameThenAPartOfIt) {
  servidor.answer("GET", "/municipios", fakes::jsonAnswer(Tabela));
  const struct {
    const char *nome;
    const char *uf;
    int codigo;
  } casos[] = {
      {"Sao Paulo", "SP", 3550308},             // the same name beats the earlier "Vila São Paulo"
      {"SÃO PAULO", "sp", 3550308},             //
      {"Paulo", "SP", 3500001},                 // only parts: the first in code order
      {"santa barbara d oeste", "SP", 3545803}, // apostrophe and accents aside
      {"Embu Guacu", "SP", 3515103},            // hyphen aside
      {"Rio de Janeiro", "SP", 0},              // another state
      {"Belo Horizonte", "MG", 3106200},        //
      {"Cidade Inexistente", "MG", 0},          //
      {"  ", "SP", 0},                          // nothing to look for
  };
  for (const auto &c : casos)
    EXPECT_EQ(BuscarCodigoMunicipio(QString::fromUtf8(c.nome), QString::fromLatin1(c.uf), dir()), c.codigo)
        << c.nome << " " << c.uf;
  EXPECT_EQ(pedidos(), 1);
}

TEST_F(TabelaIBGE, ACodeMissingFromTheCacheFetchesOncePerRun) {
  writeFile("VORuIBGE.txt", "3550308;SP;São Paulo\n");
  servidor.answer("GET", "/municipios", fakes::jsonAnswer(Tabela));
  QString uf, nome;
  BuscarMunicipioPorCodigo(3550308, uf, nome, dir());
  EXPECT_EQ(nome, "São Paulo");
  EXPECT_EQ(pedidos(), 0);

  BuscarMunicipioPorCodigo(3304557, uf, nome, dir());
  EXPECT_EQ(nome, "Rio de Janeiro");
  EXPECT_EQ(pedidos(), 1);
  EXPECT_TRUE(readFile("VORuIBGE.txt").contains("3304557;RJ;Rio de Janeiro\n"));

  // Still missing after the fetch: no second fetch in this run.
  BuscarMunicipioPorCodigo(3399999, uf, nome, dir());
  EXPECT_EQ(uf, "");
  EXPECT_EQ(nome, "");
  EXPECT_EQ(pedidos(), 1);
}

TEST_F(TabelaIBGE, OfflineTheCachedTableStillAnswers) {
  writeFile("VORuIBGE.txt", "3550308;SP;São Paulo\n");
  servidor.answer("GET", "/municipios", fakes::jsonAnswer("fora do ar", 503));
  QString uf = "XX", nome = "anterior";
  EXPECT_NO_THROW(BuscarMunicipioPorCodigo(3304557, uf, nome, dir(), true));
  EXPECT_EQ(uf, "");
  EXPECT_EQ(nome, "");
  EXPECT_EQ(BuscarCodigoMunicipio("São Paulo", "SP", dir()), 3550308);
  EXPECT_EQ(readFile("VORuIBGE.txt"), QString("3550308;SP;São Paulo\n").toUtf8());
}

// Codes whose first two digits are no state are not looked up at all.
TEST_F(TabelaIBGE, CodesOfNoStateAreNotLookedUp) {
  for (int codigo : {0, 9999999, 9912345, 1000000, 123}) {
    QString uf = "XX", nome = "anterior";
    BuscarMunicipioPorCodigo(codigo, uf, nome, dir());
    EXPECT_EQ(uf, "") << codigo;
    EXPECT_EQ(nome, "") << codigo;
  }
  EXPECT_EQ(pedidos(), 0);
}

TEST_F(TabelaIBGE, FailuresWithoutACacheAreReportedWhenAskedAndNothingIsWritten) {
  // The address of a server that has stopped: nothing answers there.
  auto parado = std::make_unique<fakes::FakeHttpServer>();
  const QString fechado = parado->url("/municipios");
  parado.reset();

  const struct {
    QByteArray corpo;
    int status;
    bool semServidor;
    const char *mensagem; // start of the message
  } casos[] = {
      {"erro", 500, false, "Não foi possível obter a tabela de municípios do IBGE: o serviço respondeu HTTP 500."},
      {"<html>manutenção</html>", 200, false, "A tabela de municípios do IBGE veio vazia ou num formato desconhecido."},
      {"[]", 200, false, "A tabela de municípios do IBGE veio vazia ou num formato desconhecido."},
      {R"([{"id": 12, "nome": "Curto"}])", 200, false,
       "A tabela de municípios do IBGE veio vazia ou num formato desconhecido."},
      {"", 0, true, "Não foi possível obter a tabela de municípios do IBGE: "},
  };
  for (const auto &c : casos) {
    VORuIBGE().Limpar();
    VORuIBGE().URL = c.semServidor ? fechado : servidor.url("/municipios");
    servidor.answer("GET", "/municipios", fakes::jsonAnswer(c.corpo, c.status));
    QString uf, nome;
    try {
      BuscarMunicipioPorCodigo(3550308, uf, nome, dir(), true);
      ADD_FAILURE() << "no error for " << c.corpo.toStdString();
    } catch (const EVORuDFeException &e) {
      EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.mensagem))) << e.message().toStdString();
    }
    // Without the raise flag the same failure leaves both outputs empty.
    uf = "XX";
    EXPECT_NO_THROW(BuscarMunicipioPorCodigo(3550308, uf, nome, dir(), false));
    EXPECT_EQ(uf, "");
    EXPECT_THROW(BuscarCodigoMunicipio("São Paulo", "SP", dir()), EVORuDFeException);
    EXPECT_FALSE(QFile::exists(path("VORuIBGE.txt"))) << c.corpo.toStdString();
  }
}

TEST_F(TabelaIBGE, AnUnusableCacheFileIsFetchedAnew) {
  writeFile("VORuIBGE.txt", "lixo\n3550308;RJ;Estado errado\n12;SP;Curto\n");
  servidor.answer("GET", "/municipios", fakes::jsonAnswer(Tabela));
  QString uf, nome;
  BuscarMunicipioPorCodigo(3550308, uf, nome, dir());
  EXPECT_EQ(uf, "SP");
  EXPECT_EQ(nome, "São Paulo");
  EXPECT_EQ(pedidos(), 1);
  EXPECT_TRUE(readFile("VORuIBGE.txt").startsWith("3106200;MG;Belo Horizonte\n"));
}

TEST_F(TabelaIBGE, TheCacheFolderDefaultsToTheProgramFolder) {
  const QString anterior = programFolder();
  setProgramFolder(dir());
  servidor.answer("GET", "/municipios", fakes::jsonAnswer(Tabela));
  EXPECT_EQ(BuscarCodigoMunicipio("Belo Horizonte", "MG"), 3106200);
  setProgramFolder(anterior);
  EXPECT_TRUE(QFile::exists(path("VORuIBGE.txt")));
}

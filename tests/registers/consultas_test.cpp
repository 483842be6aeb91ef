#include <gtest/gtest.h>

#include "fakes/fakehttpserver.h"
#include "platform/net/neterror.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/inifile.h"
#include "platform/ui/testing/scriptedmessages.h"
#include "registers/buscacep.h"
#include "registers/dmrotinas.h"
#include "support/fuzzrunner.h"

#include <functional>
#include <ostream>

static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QByteArray RespostaCNPJ = R"({
  "cnpj": "11222333000181", "razao_social": "Loja Exemplo Ltda", "nome_fantasia": "Exemplo",
  "descricao_tipo_de_logradouro": "Rua", "logradouro": "das Flores", "numero": "120",
  "bairro": "Centro", "municipio": "São Paulo", "uf": "SP", "cep": "01310100",
  "email": "contato@exemplo.com.br", "cnae_fiscal": 4751201, "complemento": "Sala 2",
  "descricao_situacao_cadastral": "ATIVA", "descricao_identificador_matriz_filial": "MATRIZ", "porte": "MICRO EMPRESA",
  "ddd_telefone_1": "1133334444", "codigo_municipio_ibge": 3550308,
  "qsa": [{"nome_socio": "ANA SOUZA"}, {"nome_socio": "JOAO LIMA"}]
})";

class ConsultaCNPJ : public ::testing::Test {
protected:
  void SetUp() override { rotinas.Servicos.UrlCNPJ = servidor.url("/cnpj/"); }
  fakes::FakeHttpServer servidor;
  TDMRotinas rotinas;
};

} // namespace

TEST_F(ConsultaCNPJ, FillsTheRecordFromTheAnswer) {
  servidor.answer("GET", "/cnpj/11222333000181", fakes::jsonAnswer(RespostaCNPJ));
  ui::testing::ScriptedMessages mensagens;
  ASSERT_TRUE(rotinas.BuscaCNPJ("11222333000181"));
  EXPECT_EQ(DMRotinas, &rotinas);
  const TPessoa &p = rotinas.Pessoa;
  EXPECT_EQ(p.razao, "Loja Exemplo Ltda");
  EXPECT_EQ(p.fantasia, "Exemplo");
  EXPECT_EQ(p.logradouro, "Rua das Flores");
  EXPECT_EQ(p.numero, "120");
  EXPECT_EQ(p.bairro, "Centro");
  EXPECT_EQ(p.municipio, "São Paulo");
  EXPECT_EQ(p.uf, "SP");
  EXPECT_EQ(p.cep, "01310100");
  EXPECT_EQ(p.email, "contato@exemplo.com.br");
  EXPECT_EQ(p.complemento, "Sala 2");
  EXPECT_EQ(p.situacao, "ATIVA");
  EXPECT_EQ(p.tipo, "MATRIZ");
  EXPECT_EQ(p.porte, "MICRO EMPRESA");
  EXPECT_EQ(p.cnae, "4751201");
  EXPECT_EQ(p.ibge, "3550308");
  EXPECT_EQ(p.telefone, "1133334444");
  EXPECT_EQ(p.socioAdministrador, "ANA SOUZA, JOAO LIMA");
  ASSERT_EQ(servidor.requests().size(), 1);
  EXPECT_EQ(servidor.requests().front().header("Accept"), "application/json, text/plain; q=0.9, text/html;q=0.8,");
  EXPECT_EQ(servidor.requests().front().header("Accept-Charset"), "utf-8, *;q=0.8");
  // Clear leaves nothing of this company behind, the phone included.
  rotinas.Pessoa.Clear();
  EXPECT_EQ(rotinas.Pessoa.razao, "");
  EXPECT_EQ(rotinas.Pessoa.email, "");
  EXPECT_EQ(rotinas.Pessoa.telefone, "");
  EXPECT_EQ(rotinas.Pessoa.socioAdministrador, "");
}

// Nulls read as empty text; the partners' list separates names after its first element.
TEST_F(ConsultaCNPJ, NullsAndPartnerLists) {
  QByteArray corpo = RespostaCNPJ;
  corpo.replace(R"("nome_fantasia": "Exemplo")", R"("nome_fantasia": null)");
  const struct {
    QByteArray qsa;
    const char *socios;
  } casos[] = {
      {R"([])", ""},
      {R"([{"nome_socio": "ANA"}])", "ANA"},
      {R"(["x", {"nome_socio": "ANA"}, {"nome_socio": "BIA"}])", ", ANA, BIA"},
      {R"({"nome_socio": "ANA"})", ""},
  };
  for (const auto &c : casos) {
    QByteArray b = corpo;
    b.replace(R"([{"nome_socio": "ANA SOUZA"}, {"nome_socio": "JOAO LIMA"}])", c.qsa);
    servidor.answer("GET", "/cnpj/11222333000181", fakes::jsonAnswer(b));
    ASSERT_TRUE(rotinas.BuscaCNPJ("11222333000181"));
    EXPECT_EQ(rotinas.Pessoa.fantasia, "");
    EXPECT_EQ(rotinas.Pessoa.socioAdministrador, QString::fromUtf8(c.socios)) << c.qsa.toStdString();
  }
}

// A key of the record missing from the answer names the key and changes nothing.
TEST_F(ConsultaCNPJ, MissingKeyUpdatesNothing) {
  const struct {
    QByteArray tirar;
    QByteArray colocar;
    const char *mensagem;
  } casos[] = {
      {R"("porte": "MICRO EMPRESA",)", "", "Resposta da consulta do CNPJ sem o campo \"porte\"."},
      {R"("razao_social": "Loja Exemplo Ltda",)", "", "Resposta da consulta do CNPJ sem o campo \"razao_social\"."},
      {R"({"nome_socio": "JOAO LIMA"})", R"({"nome": "JOAO LIMA"})",
       "Resposta da consulta do CNPJ sem o campo \"nome_socio\"."},
  };
  for (const auto &c : casos) {
    QByteArray b = RespostaCNPJ;
    ASSERT_TRUE(b.contains(c.tirar));
    b.replace(c.tirar, c.colocar);
    servidor.answer("GET", "/cnpj/11222333000181", fakes::jsonAnswer(b));
    rotinas.Pessoa.Clear();
    rotinas.Pessoa.razao = "ANTERIOR";
    try {
      rotinas.BuscaCNPJ("11222333000181");
      ADD_FAILURE() << "no error for " << c.mensagem;
    } catch (const Exception &e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
    }
    EXPECT_EQ(rotinas.Pessoa.razao, "ANTERIOR");
    EXPECT_EQ(rotinas.Pessoa.municipio, "");
  }
}

// What the service answers wrongly is shown and leaves the record as it was.
TEST_F(ConsultaCNPJ, UnusableAnswersAreShownAndChangeNothing) {
  const struct {
    QByteArray corpo;
    const char *mensagem;
  } casos[] = {
      {"", "A resposta da API está vazia."},
      {"  \n", "A resposta da API está vazia."},
      {"<html>erro</html>", "Não foi possível parsear o JSON de resposta ou o objeto raiz é nulo."},
      {"[1, 2]", "Não foi possível parsear o JSON de resposta ou o objeto raiz é nulo."},
      {"null", "Não foi possível parsear o JSON de resposta ou o objeto raiz é nulo."},
  };
  for (const auto &c : casos) {
    servidor.answer("GET", "/cnpj/11222333000181", fakes::jsonAnswer(c.corpo));
    rotinas.Pessoa.razao = "ANTERIOR";
    ui::testing::ScriptedMessages mensagens;
    mensagens.expectWarning(QString::fromUtf8(c.mensagem));
    EXPECT_FALSE(rotinas.BuscaCNPJ("11222333000181")) << c.corpo.toStdString();
    ASSERT_EQ(mensagens.shown().size(), 1);
    EXPECT_EQ(mensagens.shown().front().text, QString::fromUtf8(c.mensagem));
    EXPECT_EQ(rotinas.Pessoa.razao, "ANTERIOR");
  }
}

TEST_F(ConsultaCNPJ, RefusalAndTransportFailureReachTheCaller) {
  servidor.answer("GET", "/cnpj/11222333000181",
                  fakes::jsonAnswer(R"({"message": "CNPJ 11222333000181 não encontrado.", "type": "not_found"})", 404));
  try {
    rotinas.BuscaCNPJ("11222333000181");
    FAIL() << "a refusal was taken as a company";
  } catch (const Exception &e) {
    EXPECT_EQ(e.message(), "Falha na consulta do CNPJ (HTTP 404): CNPJ 11222333000181 não encontrado.");
  }
  EXPECT_EQ(rotinas.Pessoa.razao, "");

  // A server error with a company-shaped body is still no company, nor is an empty one.
  const struct {
    int status;
    QByteArray corpo;
    const char *mensagem;
  } recusas[] = {
      {500, RespostaCNPJ, "Falha na consulta do CNPJ (HTTP 500)."},
      {500, R"({"message": "Erro interno", "type": "service_error"})",
       "Falha na consulta do CNPJ (HTTP 500): Erro interno"},
      {502, "", "Falha na consulta do CNPJ (HTTP 502)."},
      {429, "<html>slow down</html>", "Falha na consulta do CNPJ (HTTP 429)."},
  };
  for (const auto &r : recusas) {
    servidor.answer("GET", "/cnpj/11222333000181", fakes::jsonAnswer(r.corpo, r.status));
    try {
      rotinas.BuscaCNPJ("11222333000181");
      ADD_FAILURE() << "HTTP " << r.status << " taken as a company";
    } catch (const Exception &e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(r.mensagem));
    }
    EXPECT_EQ(rotinas.Pessoa.razao, "");
  }

  rotinas.Servicos.UrlCNPJ = QStringLiteral("http://127.0.0.1:1/cnpj/");
  EXPECT_THROW(rotinas.BuscaCNPJ("11222333000181"), net::NetError);
}

TEST(ServicosWeb, AddressesAreSettingsOfBancoIni) {
  TServicosWeb padrao;
  EXPECT_EQ(padrao.UrlCNPJ, "https://brasilapi.com.br/api/cnpj/v1/");
  EXPECT_EQ(padrao.UrlCEP, "https://viacep.com.br/ws/");
  TServicosWeb s;
  s.Carregar(IniFile::fromText("[SERVICOS]\nURL_CNPJ=http://cnpj.local/v1/\nTEMPO_LIMITE=5\n"));
  EXPECT_EQ(s.UrlCNPJ, "http://cnpj.local/v1/");
  EXPECT_EQ(s.UrlCEP, padrao.UrlCEP);
  EXPECT_EQ(s.TempoLimite, 5);
}

namespace {

class ConsultaCEP : public ::testing::Test {
protected:
  void SetUp() override { busca.Servicos.UrlCEP = servidor.url("/ws/"); }
  fakes::FakeHttpServer servidor;
  TBuscaCEP busca;
};

QString falhaDe(const std::function<void()> &f) {
  try {
    f();
  } catch (const Exception &e) {
    return e.message();
  }
  return {};
}

} // namespace

TEST_F(ConsultaCEP, ReadsTheAddress) {
  servidor.answer("GET", "/ws/01310100/json/",
                  fakes::jsonAnswer(R"({"cep": "01310-100", "logradouro": "Avenida Paulista",
    "complemento": "de 612 a 1510 - lado par", "bairro": "Bela Vista", "localidade": "São Paulo",
    "uf": "SP", "ibge": "3550308"})"));
  const QList<TEnderecoCEP> r = busca.BuscarPorCEP("01310-100");
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0].CEP, "01310-100");
  EXPECT_EQ(r[0].Tipo_Logradouro, "");
  EXPECT_EQ(r[0].Logradouro, "Avenida Paulista");
  EXPECT_EQ(r[0].Bairro, "Bela Vista");
  EXPECT_EQ(r[0].Municipio, "São Paulo");
  EXPECT_EQ(r[0].UF, "SP");
  EXPECT_EQ(r[0].IBGE_Municipio, "3550308");
}

TEST_F(ConsultaCEP, UnknownCEPGivesNoAddress) {
  for (const QByteArray &corpo :
       {QByteArray(R"({"erro": true})"), QByteArray(R"({"erro": "true"})"), QByteArray("[]")}) {
    servidor.answer("GET", "/ws/99999999/json/", fakes::jsonAnswer(corpo));
    EXPECT_TRUE(busca.BuscarPorCEP("99999-999").isEmpty()) << corpo.toStdString();
  }
}

TEST_F(ConsultaCEP, FailuresCarryTheirReason) {
  const struct {
    int status;
    QByteArray corpo;
    const char *mensagem;
  } casos[] = {
      {200, "", "A consulta do CEP não trouxe resposta."},
      {200, "<html>fora do ar</html>", "A consulta do CEP trouxe uma resposta que não é JSON."},
      {400, "<h1>Bad Request</h1>", "Falha na consulta do CEP (HTTP 400)."},
      {503, "", "Falha na consulta do CEP (HTTP 503)."},
  };
  for (const auto &c : casos) {
    servidor.answer("GET", "/ws/01310100/json/", fakes::jsonAnswer(c.corpo, c.status));
    EXPECT_EQ(falhaDe([&] { busca.BuscarPorCEP("01310100"); }), QString::fromUtf8(c.mensagem)) << c.status;
  }
  // A malformed CEP never reaches the service.
  const int antes = int(servidor.requests().size());
  for (const char *cep : {"0131010", "013101000", "01310/100", "../x/json"})
    EXPECT_EQ(falhaDe([&] { busca.BuscarPorCEP(QString::fromLatin1(cep)); }),
              "CEP inválido: informe os 8 dígitos do CEP.")
        << cep;
  EXPECT_EQ(servidor.requests().size(), antes);

  busca.Servicos.UrlCEP = QStringLiteral("http://127.0.0.1:1/ws/");
  EXPECT_THROW(busca.BuscarPorCEP("01310100"), net::NetError);
}

// Numbers in the answers were once rounded or reshaped into address fields
// ("numero": 12.5 became "13", a numeric CEP lost its leading zero, 1e20
// became "1e+20"); text stays text, and only ASCII digits make a CEP.
TEST_F(ConsultaCEP, NumbersInTheAnswerKeepTheirValue) {
  const struct {
    QByteArray membros;
    QString TEnderecoCEP::*campo;
    const char *esperado;
  } casos[] = {
      {R"("cep": 1310100)", &TEnderecoCEP::CEP, "01310100"},
      {R"("cep": "01310-100")", &TEnderecoCEP::CEP, "01310-100"},
      {R"("cep": 1e20)", &TEnderecoCEP::CEP, ""},
      {R"("cep": 1310100.5)", &TEnderecoCEP::CEP, ""},
      {R"("cep": true)", &TEnderecoCEP::CEP, ""},
      {R"("ibge": 3550308)", &TEnderecoCEP::IBGE_Municipio, "3550308"},
      {R"("complemento": 12.5)", &TEnderecoCEP::Complemento, "12.5"},
      {R"("complemento": 1e20)", &TEnderecoCEP::Complemento, ""},
      {R"("logradouro": 9007199254740993)", &TEnderecoCEP::Logradouro, "9007199254740993"},
      {R"("bairro": null)", &TEnderecoCEP::Bairro, ""},
  };
  for (const auto &c : casos) {
    servidor.answer("GET", "/ws/01310100/json/", fakes::jsonAnswer("{" + c.membros + "}"));
    const QList<TEnderecoCEP> r = busca.BuscarPorCEP("01310100");
    ASSERT_EQ(r.size(), 1) << c.membros.toStdString();
    EXPECT_EQ(r[0].*c.campo, QString::fromLatin1(c.esperado)) << c.membros.toStdString();
  }
  // Digits of other scripts are no CEP and never reach the service.
  const int antes = int(servidor.requests().size());
  for (const char *cep : {"\xD9\xA0\xD9\xA1\xD9\xA3\xD9\xA1\xD9\xA0\xD9\xA1\xD9\xA0\xD9\xA0", // Arabic-Indic
                          "\xEF\xBC\x90\xEF\xBC\x91\xEF\xBC\x93\xEF\xBC\x91\xEF\xBC\x90\xEF\xBC\x91\xEF\xBC\x90"
                          "\xEF\xBC\x90"}) // full-width
    EXPECT_EQ(falhaDe([&] { busca.BuscarPorCEP(QString::fromUtf8(cep)); }),
              "CEP inválido: informe os 8 dígitos do CEP.");
  EXPECT_EQ(servidor.requests().size(), antes);
}

TEST_F(ConsultaCNPJ, NumbersInTheAnswerKeepTheirValue) {
  const struct {
    QByteArray membros;
    QString TPessoa::*campo;
    const char *esperado;
  } casos[] = {
      {R"("numero": 12.5)", &TPessoa::numero, "12.5"},  {R"("numero": 120)", &TPessoa::numero, "120"},
      {R"("numero": "S/N")", &TPessoa::numero, "S/N"},  {R"("numero": 1e20)", &TPessoa::numero, ""},
      {R"("cep": 1310100)", &TPessoa::cep, "01310100"}, {R"("cep": "01310100")", &TPessoa::cep, "01310100"},
      {R"("cep": 123456789)", &TPessoa::cep, ""},       {R"("cep": -1)", &TPessoa::cep, ""},
  };
  for (const auto &c : casos) {
    // The member in a whole answer (every key of the record present).
    QByteArray corpo = RespostaCNPJ.trimmed();
    corpo.chop(1);
    corpo += ", " + c.membros + "}";
    servidor.answer("GET", "/cnpj/11222333000181", fakes::jsonAnswer(corpo));
    ASSERT_TRUE(rotinas.BuscaCNPJ("11222333000181")) << c.membros.toStdString();
    EXPECT_EQ(rotinas.Pessoa.*c.campo, QString::fromLatin1(c.esperado)) << c.membros.toStdString();
  }
}

int FuzzConsultas(const std::uint8_t *data, std::size_t size);

TEST(ConsultasFuzz, SeededMutations) {
  const fuzz::Corpus corpus{
      {RespostaCNPJ, R"({"cep": 1310100, "logradouro": "Avenida Paulista", "ibge": 3550308, "numero": 12.5})",
       R"([{"cep": "01310-100", "uf": "SP"}, {"cep": 1e20}, 3, null])", R"({"erro": true})", "[]", ""},
      {"1", "0", ".5", "e20", "-", "\"", ":", ",", "{", "}", "[", "]", "null", "true",
       "\"cep\":", "\"numero\":", "9007199254740993", "\\u0000"}};
  RecordProperty("inputs", fuzz::RunSeeded(FuzzConsultas, corpus, 20261223));
}

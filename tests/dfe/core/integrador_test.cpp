// The fiscal Integrador file exchange against a simulator that watches the
// input folder, with an injected clock; the VFP-e payment messages; the web
// service template sending through the Integrador.
#include "dfe/core/vorudfe.h"
#include "dfe/core/vorudfeconfiguracoes.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfewebservices.h"
#include "dfe/core/voruintegrador.h"
#include "dfe/core/voruvfpe.h"

#include "../../support/tempdir.h"
#include "qstringprint.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace dfe;

namespace {

// The state's Integrador as seen from its folders: after a delay it takes
// each command file from the input folder and answers in the output folder
// with the command's exchange number.
class SimuladorIntegrador {
public:
  void Pastas(const QString &AEntrada, const QString &ASaida) {
    entrada_ = AEntrada;
    saida_ = ASaida;
  }
  int AtrasoMs = 0;  // time from the command file to the answer
  bool Ativo = true; // false: never takes a file
  std::function<QString(int numero, const QString &comando)> Responder = [](int numero, const QString &) {
    return QStringLiteral("<Integrador><Identificador><Valor>%1</Valor></Identificador>"
                          "<IntegradorResposta><Codigo>AP</Codigo><Valor>ok</Valor></IntegradorResposta>"
                          "<Resposta><retorno>1|2|3</retorno></Resposta></Integrador>")
        .arg(numero);
  };
  QStringList Comandos; // every command taken

  void Passar(qint64 AAgoraMs) {
    if (!Ativo) return;
    for (const QString &n : QDir(entrada_).entryList({QStringLiteral("*.xml")}, QDir::Files)) {
      const QString arquivo = entrada_ + QLatin1Char('/') + n;
      if (!vistos_.contains(arquivo)) vistos_.insert(arquivo, AAgoraMs);
      if (AAgoraMs - vistos_.value(arquivo) < AtrasoMs) continue;
      QFile f(arquivo);
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QString comando = QString::fromLatin1(f.readAll());
      f.close();
      QFile::remove(arquivo);
      Comandos << comando;
      const QRegularExpression re(QStringLiteral("<Identificador><Valor>(\\d+)</Valor>"));
      const int numero = re.match(comando).captured(1).toInt();
      QFile r(saida_ + QStringLiteral("/resposta-%1.xml").arg(numero));
      r.open(QIODevice::WriteOnly);
      r.write(Responder(numero, comando).toLatin1());
    }
  }

private:
  QString entrada_, saida_;
  QHash<QString, qint64> vistos_;
};

class IntegradorTest : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    for (const char *p : {"input", "output", "backup"})
      QDir().mkpath(path(QLatin1String(p)));
    simulador.Pastas(path(QStringLiteral("input")), path(QStringLiteral("output")));
    integrador.setPastaInput(path(QStringLiteral("input")));
    integrador.setPastaOutput(path(QStringLiteral("output")));
    integrador.setPastaBackup(path(QStringLiteral("backup")));
    integrador.ArqLOG = path(QStringLiteral("integrador.log"));
    integrador.OnGravarLog = [this](const QString &linha, bool &) { log << linha; };
    TComandoIntegrador &c = integrador.ComandoIntegrador();
    c.Agora = [this] { return inicio.addMSecs(agoraMs); };
    c.Aguardar = [this](int ms) {
      agoraMs += ms;
      simulador.Passar(agoraMs);
    };
  }
  QStringList backups() const {
    QStringList r;
    QDirIterator it(path(QStringLiteral("backup")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
      r << QFileInfo(it.next()).fileName();
    r.sort();
    return r;
  }
  QString todosOsBackups() const {
    QString r;
    QDirIterator it(path(QStringLiteral("backup")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      f.open(QIODevice::ReadOnly);
      r += QString::fromLatin1(f.readAll());
    }
    return r;
  }

  const QDateTime inicio = QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0));
  qint64 agoraMs = 0;
  SimuladorIntegrador simulador;
  TVORuIntegrador integrador;
  QStringList log;
};

TEST_F(IntegradorTest, RoundTripWithTheSimulator) {
  simulador.AtrasoMs = 3000;
  integrador.OnGetNumeroSessao = [](int &n) { n = 4242; };
  integrador.NomeComponente = QStringLiteral("MF-e");
  integrador.SetNomeMetodo(QStringLiteral("ConsultarSAT"), true);
  integrador.SetParametro(QStringLiteral("texto"), QStringLiteral("a<b&c"));
  EXPECT_EQ(integrador.Enviar(), QStringLiteral("1|2|3"));
  EXPECT_EQ(integrador.NumeroSessao(), 4242);
  EXPECT_EQ(integrador.Respostas, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
  ASSERT_EQ(simulador.Comandos.size(), 1);
  EXPECT_EQ(simulador.Comandos.first(),
            QStringLiteral("<Integrador><Identificador><Valor>4242</Valor></Identificador>"
                           "<Componente Nome=\"MF-e\"><Metodo Nome=\"HConsultarSAT\"><Parametros>"
                           "<Parametro><Nome>numeroSessao</Nome><Valor>4242</Valor></Parametro>"
                           "<Parametro><Nome>texto</Nome><Valor>a&lt;b&amp;c</Valor></Parametro>"
                           "</Parametros></Metodo></Componente></Integrador>"));
  EXPECT_GE(agoraMs, 3000);
  EXPECT_LT(agoraMs, 3500);
  EXPECT_TRUE(QDir(path(QStringLiteral("input"))).isEmpty());
  EXPECT_TRUE(QDir(path(QStringLiteral("output"))).isEmpty()) << "the answer file is taken";
  const QStringList b = backups();
  ASSERT_EQ(b.size(), 2) << b.join(u' ').toStdString();
  EXPECT_TRUE(b.contains(QStringLiteral("hconsultarsat-20261217100000-4242.xml"))) << b.join(u' ').toStdString();
  EXPECT_TRUE(b.contains(QStringLiteral("HConsultarSAT-20261217100000-resposta-4242.xml")))
      << b.join(u' ').toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Sessão: 4242, Resposta: 1|2|3")));
  QFile arq(integrador.ArqLOG);
  ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromLatin1(arq.readAll()).contains(QLatin1String(" - Sess\xe3o: 4242, Resposta: 1|2|3\r\n")));
}

TEST_F(IntegradorTest, WaitsAtLeastTwentyFiveSecondsAndRepostsAnUntakenCommand) {
  simulador.Ativo = false;
  struct Row {
    int timeout;
    qint64 esperaMs;
  } rows[] = {{10, 25000}, {40, 40000}};
  for (const Row &r : rows) {
    agoraMs = 0;
    QDir(path(QStringLiteral("backup"))).removeRecursively();
    integrador.setTimeout(r.timeout);
    integrador.NomeMetodo = QStringLiteral("Metodo");
    try {
      integrador.Enviar();
      ADD_FAILURE();
    } catch (const EComandoIntegradorException &e) {
      EXPECT_EQ(e.message(), QStringLiteral("Sem Resposta do Integrador"));
    }
    EXPECT_TRUE(integrador.ErroTimeout());
    EXPECT_GE(agoraMs, r.esperaMs) << r.timeout;
    EXPECT_LT(agoraMs, r.esperaMs + 500) << r.timeout;
    // Every 5 seconds the untaken command is written anew; each copy is backed up.
    EXPECT_EQ(backups().size(), 1 + int(r.esperaMs / 5000)) << backups().join(u' ').toStdString();
    EXPECT_TRUE(QDir(path(QStringLiteral("input"))).isEmpty()) << "the last command file is removed";
  }
}

TEST_F(IntegradorTest, AnswerCodesErrorsAndSessionNumbers) {
  struct Row {
    const char *what;
    QString resposta; // %1 = exchange number
    QString esperado; // empty: raises
    QString erro;
  } rows[] = {
      {"EE returns the whole answer",
       QStringLiteral(
           "<Integrador><Identificador><Valor>%1</Valor></Identificador><IntegradorResposta><Codigo>EE</Codigo>"
           "</IntegradorResposta><Resposta><retorno>x</retorno></Resposta></Integrador>"),
       QStringLiteral("*"), QString()},
      {"an error without payload raises it",
       QStringLiteral("<Integrador><Identificador><Valor>%1</Valor></Identificador><Erro>Validador fora do ar</Erro>"
                      "</Integrador>"),
       QString(), QStringLiteral("Validador fora do ar")},
      {"without payload nor error: the whole answer",
       QStringLiteral("<Integrador><Identificador><Valor>%1</Valor></Identificador></Integrador>"), QStringLiteral("*"),
       QString()},
      {"a leading backslash and quote are dropped",
       QStringLiteral("<Integrador><Identificador><Valor>%1</Valor></Identificador><retorno>\\\"a|b</retorno>"
                      "</Integrador>"),
       QStringLiteral("a|b"), QString()},
  };
  int drawn = -1;
  integrador.OnGetNumeroSessao = [&](int &n) {
    drawn = n;
    n = 0; // below 1: the drawn number stays
  };
  for (const Row &r : rows) {
    simulador.Responder = [&](int numero, const QString &) { return r.resposta.arg(numero); };
    integrador.NomeMetodo = QStringLiteral("M");
    if (r.esperado.isEmpty()) {
      try {
        integrador.Enviar();
        ADD_FAILURE() << r.what;
      } catch (const EIntegradorException &e) {
        EXPECT_EQ(e.message(), r.erro) << r.what;
      }
    } else {
      const QString resposta = integrador.Enviar();
      EXPECT_EQ(resposta, r.esperado == QLatin1String("*") ? r.resposta.arg(integrador.NumeroSessao()) : r.esperado)
          << r.what;
    }
    EXPECT_EQ(integrador.NumeroSessao(), drawn) << r.what;
  }
  integrador.Clear();
  try {
    integrador.Enviar();
    ADD_FAILURE();
  } catch (const EIntegradorException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("NomeMetodo não definido"));
  }
}

// Answers of another exchange are left alone for their own program.
TEST_F(IntegradorTest, OnlyTheMatchingAnswerFileIsTaken) {
  QFile outra(path(QStringLiteral("output/outra.xml")));
  outra.open(QIODevice::WriteOnly);
  outra.write("<Integrador><Identificador><Valor>1</Valor></Identificador><retorno>alheia</retorno></Integrador>");
  outra.close();
  integrador.OnGetNumeroSessao = [](int &n) { n = 77; };
  integrador.NomeMetodo = QStringLiteral("M");
  EXPECT_EQ(integrador.Enviar(), QStringLiteral("1|2|3"));
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("output/outra.xml"))));
}

const QString kChaveTeste = QLatin1String(ChaveAcessoValidadorTeste);

TEST(VFPe, PaymentMessagesAsTheValidatorReadsThem) {
  TEnviarPagamento p;
  p.Identificador = 12;
  p.ChaveAcessoValidador = kChaveTeste;
  p.ChaveRequisicao = QStringLiteral("26359854-5698-1365-9856-965478231456");
  p.Estabelecimento = QStringLiteral("10");
  p.SerialPOS = QStringLiteral("ABC123");
  p.CNPJ = QStringLiteral("12345678000195");
  p.IcmsBase = 1.5;
  p.ValorTotalVenda = 10.5;
  p.HabilitarMultiplosPagamentos = true;
  p.CodigoMoeda = QStringLiteral("BRL");
  p.EmitirCupomNFCE = false;
  p.OrigemPagamento = QStringLiteral("Caixa 01");
  const QString cabecalho = QStringLiteral(
      "<Integrador><Identificador><Valor>12</Valor></Identificador><Componente Nome=\"VFP-e\">"
      "<Metodo Nome=\"EnviarPagamento\"><Construtor><Parametros><Parametro><Nome>chaveAcessoValidador</Nome>"
      "<Valor>%1</Valor></Parametro></Parametros></Construtor><Parametros>"
      "<Parametro><Nome>ChaveRequisicao</Nome><Valor>26359854-5698-1365-9856-965478231456</Valor></Parametro>"
      "<Parametro><Nome>Estabelecimento</Nome><Valor>10</Valor></Parametro>"
      "<Parametro><Nome>SerialPos</Nome><Valor>ABC123</Valor></Parametro>"
      "<Parametro><Nome>Cnpj</Nome><Valor>12345678000195</Valor></Parametro>"
      "<Parametro><Nome>IcmsBase</Nome><Valor>1.50</Valor></Parametro>"
      "<Parametro><Nome>ValorTotalVenda</Nome><Valor>%2</Valor></Parametro>"
      "<Parametro><Nome>HabilitarMultiplosPagamentos</Nome><Valor>true</Valor></Parametro>"
      "<Parametro><Nome>HabilitarControleAntiFraude</Nome><Valor>false</Valor></Parametro>"
      "<Parametro><Nome>CodigoMoeda</Nome><Valor>BRL</Valor></Parametro>"
      "<Parametro><Nome>EmitirCupomNFCE</Nome><Valor>false</Valor></Parametro>"
      "<Parametro><Nome>OrigemPagamento</Nome><Valor>Caixa 01</Valor></Parametro>"
      "</Parametros></Metodo></Componente></Integrador>");
  EXPECT_EQ(p.AsXMLString(), cabecalho.arg(kChaveTeste, QStringLiteral("10,5")));
  p.ChaveAcessoValidador = QStringLiteral("CHAVE-REAL");
  EXPECT_EQ(p.AsXMLString(), cabecalho.arg(QStringLiteral("CHAVE-REAL"), QStringLiteral("10.50")));

  TStatusPagamento s;
  s.Identificador = 3;
  s.ChaveAcessoValidador = QStringLiteral("K");
  s.CodigoAutorizacao = QStringLiteral("20551");
  s.Bin = QStringLiteral("123456");
  s.DonoCartao = QStringLiteral("TESTE");
  s.DataExpiracao = QStringLiteral("01/01");
  s.InstituicaoFinanceira = QStringLiteral("STONE");
  s.Parcelas = 1;
  s.CodigoPagamento = QStringLiteral("12846");
  s.ValorPagamento = 10;
  s.IDFila = 1674068;
  s.Tipo = QStringLiteral("1");
  s.UltimosQuatroDigitos = 1234;
  const QString p2 = QStringLiteral("<Parametro><Nome>%1</Nome><Valor>%2</Valor></Parametro>");
  EXPECT_EQ(s.AsXMLString(),
            QStringLiteral("<Integrador><Identificador><Valor>3</Valor></Identificador><Componente Nome=\"VFP-e\">"
                           "<Metodo Nome=\"EnviarStatusPagamento\"><Construtor><Parametros>") +
                p2.arg(QStringLiteral("chaveAcessoValidador"), QStringLiteral("K")) +
                QStringLiteral("</Parametros></Construtor><Parametros>") +
                p2.arg(QStringLiteral("CodigoAutorizacao"), QStringLiteral("20551")) +
                p2.arg(QStringLiteral("Bin"), QStringLiteral("123456")) +
                p2.arg(QStringLiteral("DonoCartao"), QStringLiteral("TESTE")) +
                p2.arg(QStringLiteral("DataExpiracao"), QStringLiteral("01/01")) +
                p2.arg(QStringLiteral("InstituicaoFinanceira"), QStringLiteral("STONE")) +
                p2.arg(QStringLiteral("Parcelas"), QStringLiteral("1")) +
                p2.arg(QStringLiteral("CodigoPagamento"), QStringLiteral("12846")) +
                p2.arg(QStringLiteral("ValorPagamento"), QStringLiteral("10.00")) +
                p2.arg(QStringLiteral("idFila"), QStringLiteral("1674068")) +
                p2.arg(QStringLiteral("Tipo"), QStringLiteral("1")) +
                p2.arg(QStringLiteral("UltimosQuatroDigitos"), QStringLiteral("1234")) +
                QStringLiteral("</Parametros></Metodo></Componente></Integrador>"));

  TVerificarStatusValidador v;
  v.Identificador = 4;
  v.ChaveAcessoValidador = QStringLiteral("K");
  v.IDFila = 9;
  v.CNPJ = QStringLiteral("12345678000195");
  EXPECT_TRUE(v.AsXMLString().endsWith(p2.arg(QStringLiteral("idFila"), QStringLiteral("9")) +
                                       p2.arg(QStringLiteral("cnpj"), QStringLiteral("12345678000195")) +
                                       QStringLiteral("</Parametros></Metodo></Componente></Integrador>")));
  EXPECT_TRUE(v.AsXMLString().contains(QLatin1String("<Metodo Nome=\"VerificarStatusValidador\">")));

  TRespostaFiscal f;
  f.IDFila = 9;
  f.ChaveAcesso = QStringLiteral("3517");
  f.NumeroDocumento = QStringLiteral("<1&>");
  const QString rf = f.AsXMLString();
  EXPECT_TRUE(rf.contains(QLatin1String("<Metodo Nome=\"RespostaFiscal\">")));
  EXPECT_TRUE(rf.contains(p2.arg(QStringLiteral("idFila"), QStringLiteral("9")) +
                          p2.arg(QStringLiteral("ChaveAcesso"), QStringLiteral("3517"))));
  EXPECT_TRUE(rf.contains(p2.arg(QStringLiteral("NumeroDocumento"), QStringLiteral("&lt;1&amp;&gt;"))));
}

TEST(VFPe, ClearAndReaders) {
  TEnviarPagamento p;
  p.CodigoMoeda = QStringLiteral("BRL");
  p.OrigemPagamento = QStringLiteral("Caixa 1");
  p.HabilitarMultiplosPagamentos = p.HabilitarControleAntiFraude = p.EmitirCupomNFCE = true;
  p.Clear();
  EXPECT_TRUE(p.CodigoMoeda.isEmpty() && p.OrigemPagamento.isEmpty());
  EXPECT_FALSE(p.HabilitarMultiplosPagamentos || p.HabilitarControleAntiFraude || p.EmitirCupomNFCE);

  p.setAsXMLString(QStringLiteral("<x><identificador>7</identificador><chaveAcessoValidador>K</chaveAcessoValidador>"
                                  "<chaveRequisicao>R</chaveRequisicao><Estabelecimento>5</Estabelecimento>"
                                  "<cnpj>111</cnpj><serialPos>S</serialPos><IcmsBase>1,25</IcmsBase>"
                                  "<ValorTotalVenda>10.5</ValorTotalVenda><CodigoMoeda>BRL</CodigoMoeda></x>"));
  EXPECT_EQ(p.Identificador, 7);
  EXPECT_EQ(p.ChaveAcessoValidador, QStringLiteral("K"));
  EXPECT_EQ(p.ChaveRequisicao, QStringLiteral("R"));
  EXPECT_EQ(p.Estabelecimento, QStringLiteral("5"));
  EXPECT_EQ(p.CNPJ, QStringLiteral("111"));
  EXPECT_EQ(p.SerialPOS, QStringLiteral("S"));
  EXPECT_DOUBLE_EQ(p.IcmsBase, 1.25);
  EXPECT_DOUBLE_EQ(p.ValorTotalVenda, 10.5);
  EXPECT_TRUE(p.CodigoMoeda.isEmpty()) << "not read back";

  TRespostaStatusPagamento st;
  st.setXML(QStringLiteral("Pagamento registrado"));
  EXPECT_EQ(st.Retorno, QStringLiteral("Pagamento registrado"));
  st.setXML(QStringLiteral("<Integrador><Identificador><Valor>5</Valor></Identificador><IntegradorResposta>"
                           "<Codigo>AP</Codigo><Valor>x</Valor></IntegradorResposta><Resposta><retorno>123</retorno>"
                           "</Resposta></Integrador>"));
  EXPECT_EQ(st.Retorno, QStringLiteral("123"));
  EXPECT_EQ(st.IntegradorResposta.Identificador, 5);
  EXPECT_EQ(st.IntegradorResposta.Codigo, QStringLiteral("AP"));

  TRespostaVerificarStatusValidador v;
  v.setXML(QStringLiteral("<Integrador><Resposta><CodigoAutorizacao>20551</CodigoAutorizacao><Bin>123456</Bin>"
                          "<DonoCartao>TESTE</DonoCartao><DataExpiracao>01/01</DataExpiracao>"
                          "<InstituicaoFinanceira>STONE</InstituicaoFinanceira><Parcelas>2</Parcelas>"
                          "<UltimosQuatroDigitos>1234</UltimosQuatroDigitos><CodigoPagamento>9</CodigoPagamento>"
                          "<ValorPagamento>10.456</ValorPagamento><IdFila>33</IdFila><Tipo>1</Tipo></Resposta>"
                          "</Integrador>"));
  EXPECT_EQ(v.CodigoAutorizacao, QStringLiteral("20551"));
  EXPECT_EQ(v.Bin, QStringLiteral("123456"));
  EXPECT_EQ(v.Parcelas, 2);
  EXPECT_EQ(v.UltimosQuatroDigitos, 1234);
  EXPECT_DOUBLE_EQ(v.ValorPagamento, 10.46);
  EXPECT_EQ(v.IDFila, 33);

  TRespostaPagamento pg;
  pg.setXML(QStringLiteral("<Integrador><Identificador><Valor>8</Valor></Identificador><Resposta>"
                           "<IdPagamento>991</IdPagamento><Mensagem>Pagamento enviado</Mensagem>"
                           "<StatusPagamento>OK</StatusPagamento></Resposta></Integrador>"));
  EXPECT_EQ(pg.IDPagamento, 991);
  EXPECT_EQ(pg.Mensagem, QStringLiteral("Pagamento enviado"));
  EXPECT_EQ(pg.StatusPagamento, QStringLiteral("OK"));
  EXPECT_EQ(pg.IntegradorResposta.Identificador, 8);

  TRetornoRespostaFiscal rf;
  rf.setXML(QStringLiteral("<Integrador><retorno>55</retorno></Integrador>"));
  EXPECT_EQ(rf.IdRespostaFiscal, QStringLiteral("55"));
}

TEST_F(IntegradorTest, CardPaymentGoesThroughAndNoCardDataIsLoggedOrBackedUp) {
  simulador.Responder = [](int numero, const QString &) {
    return QStringLiteral("<Integrador><Identificador><Valor>%1</Valor></Identificador><Resposta>"
                          "<CodigoAutorizacao>20551</CodigoAutorizacao><Bin>654321</Bin>"
                          "<DonoCartao>MARIA DA SILVA</DonoCartao><DataExpiracao>11/31</DataExpiracao>"
                          "<UltimosQuatroDigitos>8765</UltimosQuatroDigitos><retorno>ok</retorno></Resposta>"
                          "</Integrador>")
        .arg(numero);
  };
  TStatusPagamento s;
  s.Identificador = 1;
  s.ChaveAcessoValidador = QStringLiteral("CHAVE-SECRETA-DO-VALIDADOR");
  s.Bin = QStringLiteral("123456");
  s.DonoCartao = QStringLiteral("JOAO CARTAO");
  s.DataExpiracao = QStringLiteral("12/29");
  s.UltimosQuatroDigitos = 4321;
  s.IDFila = 55;
  auto r = integrador.EnviarStatusPagamento(s);
  EXPECT_EQ(s.Identificador, integrador.NumeroSessao()) << "sending overwrites the exchange number";
  EXPECT_NE(s.Identificador, 1);
  EXPECT_EQ(r->Retorno, QStringLiteral("ok"));
  ASSERT_EQ(simulador.Comandos.size(), 1);
  EXPECT_TRUE(simulador.Comandos.first().contains(QLatin1String("<Valor>123456</Valor>")))
      << "the validator itself gets the card data";

  TVerificarStatusValidador v;
  v.ChaveAcessoValidador = QStringLiteral("CHAVE-SECRETA-DO-VALIDADOR");
  auto rv = integrador.VerificarStatusValidador(v);
  EXPECT_EQ(rv->Bin, QStringLiteral("654321"));
  EXPECT_EQ(rv->UltimosQuatroDigitos, 8765);

  QFile arq(integrador.ArqLOG);
  ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
  const QString emArquivo = QString::fromLatin1(arq.readAll());
  const QString escrito = log.join(u'\n') + emArquivo + todosOsBackups();
  EXPECT_TRUE(escrito.contains(QLatin1String("EnviarStatusPagamento( ")));
  EXPECT_TRUE(escrito.contains(QLatin1String("<Nome>Bin</Nome><Valor>****</Valor>")));
  for (const char *segredo : {"123456", "JOAO CARTAO", "12/29", "4321", "CHAVE-SECRETA-DO-VALIDADOR", "654321",
                              "MARIA DA SILVA", "11/31", "8765"})
    EXPECT_FALSE(escrito.contains(QLatin1String(segredo))) << segredo;
  EXPECT_FALSE(backups().isEmpty());
}

// The web-service template with an Integrador linked: the envelope goes as
// Base64 in the command, the seventh part of the answer is the response.
class TConsultaIntegrador : public TDFeWebService {
public:
  using TDFeWebService::TDFeWebService;

protected:
  void DefinirURL() override {
    URL = QStringLiteral("https://sefaz/ws");
    VersaoServico = QStringLiteral("4.00");
  }
  void DefinirServicoEAction() override {
    Servico = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");
    SoapAction = Servico + QStringLiteral("/nfeStatusServicoNF");
  }
  void DefinirDadosMsg() override { DadosMsg = QStringLiteral("<consStatServ versao=\"4.00\"/>"); }
  // A family names the Integrador's component and method of its service.
  void DefinirDadosIntegrador() override {
    TDFeWebService::DefinirDadosIntegrador();
    FPDFeOwner.Integrador()->NomeComponente = QStringLiteral("NF-e");
    FPDFeOwner.Integrador()->NomeMetodo = QStringLiteral("NfeStatusServico4");
  }
  QString GerarVersaoDadosSoap() override { return QString(); }
  bool TratarResposta() override {
    RetWS = RetornoWS;
    VerificarSemResposta();
    return true;
  }
};

TEST_F(IntegradorTest, WebServiceThroughTheIntegrador) {
  TVORuDFe dfe;
  dfe.Configuracoes().Geral().Salvar = false;
  dfe.setIntegrador(&integrador);
  const QString retorno = QStringLiteral("<retConsStatServ><cStat>107</cStat></retConsStatServ>");
  QString partes;
  simulador.Responder = [&](int numero, const QString &) {
    return QStringLiteral("<Integrador><Identificador><Valor>%1</Valor></Identificador><Resposta><retorno>%2"
                          "</retorno></Resposta></Integrador>")
        .arg(numero)
        .arg(partes);
  };
  TConsultaIntegrador ws(dfe);
  partes = QStringLiteral("1|2|3|4|5|6|") + QString::fromLatin1(retorno.toUtf8().toBase64());
  EXPECT_TRUE(ws.Executar());
  EXPECT_EQ(ws.RetWS, retorno);
  ASSERT_EQ(simulador.Comandos.size(), 1);
  const QRegularExpression dados(QStringLiteral("<Nome>dados</Nome><Valor>([^<]*)</Valor>"));
  const QString envelope =
      QString::fromUtf8(QByteArray::fromBase64(dados.match(simulador.Comandos.first()).captured(1).toLatin1()));
  EXPECT_TRUE(envelope.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope")));
  EXPECT_TRUE(simulador.Comandos.first().contains(QLatin1String("<Nome>versaoDados</Nome><Valor>4.00</Valor>")));
  EXPECT_TRUE(simulador.Comandos.first().contains(QLatin1String("<Nome>cUF</Nome><Valor>35</Valor>")));

  partes = QStringLiteral("1|2|Certificado invalido|4");
  try {
    ws.Executar();
    ADD_FAILURE();
  } catch (const EVORuDFeException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Certificado invalido"));
  }
  partes = QStringLiteral("so uma parte");
  try {
    ws.Executar();
    ADD_FAILURE();
  } catch (const EVORuDFeException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Resposta do Integrador inválida"));
  }
  dfe.setIntegrador(nullptr);
}

} // namespace

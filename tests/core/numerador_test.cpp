// Keys of new rows and fiscal numbers, on one connection and on several at once.
#include "esquemacore.h"

#include "core/numerador.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"

#include <QList>
#include <QSet>
#include <barrier>
#include <thread>

namespace {

// Counts the pauses between attempts and skips them.
class EsperaContada {
public:
  EsperaContada() {
    anterior_ = EsperaNumerador;
    EsperaNumerador = [this](int ms) { pausas.append(ms); };
  }
  ~EsperaContada() { EsperaNumerador = anterior_; }
  QList<int> pausas;

private:
  std::function<void(int)> anterior_;
};

class NumeradorTest : public CoreDbTest {};

TEST_F(NumeradorTest, LargestPlusOneNeverHandsOutTheSameKeyTwice) {
  exec("INSERT INTO ITEM_DOC (CODIGO, FK_DOC, ITEM) VALUES (41, 'A', 1)");
  exec("INSERT INTO ITEM_DOC (CODIGO, FK_DOC, ITEM) VALUES (7, 'A', 2)");
  exec("INSERT INTO ITEM_DOC (CODIGO, FK_DOC, ITEM) VALUES (8, 'B', 9)");
  struct Caso {
    const char *tabela, *campo, *filtra, *where, *valor;
    int esperado;
  };
  const Caso casos[] = {
      {"FORMA_PAGAMENTO", "CODIGO", "N", "", "", 1}, // empty table
      {"FORMA_PAGAMENTO", "CODIGO", "N", "", "", 2}, // 1 was handed out, not yet inserted
      {"ITEM_DOC", "CODIGO", "N", "", "", 42},       {"item_doc", "codigo", "N", "", "", 43},
      {"ITEM_DOC", "ITEM", "S", "FK_DOC", "A", 3}, // only the parent's rows count
      {"ITEM_DOC", "ITEM", "S", "FK_DOC", "B", 10},  {"ITEM_DOC", "ITEM", "S", "FK_DOC", "C", 1},
      {"ITEM_DOC", "ITEM", "S", "FK_DOC", "A", 4},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(Numerador(conn(), c.tabela, c.campo, c.filtra, c.where, c.valor), c.esperado)
        << c.tabela << "." << c.campo << " " << c.valor;

  // A row inserted by other means moves the next key past it.
  exec("INSERT INTO ITEM_DOC (CODIGO, FK_DOC, ITEM) VALUES (100, 'A', 50)");
  EXPECT_EQ(Numerador(conn(), "ITEM_DOC", "CODIGO", "N", "", ""), 101);
  EXPECT_EQ(Numerador(conn(), "ITEM_DOC", "ITEM", "S", "FK_DOC", "A"), 51);
}

TEST_F(NumeradorTest, NamesMustBeIdentifiersAndValuesAreNeverStatementText) {
  for (const char *tabela : {"ITEM_DOC; DELETE FROM EMPRESA", "ITEM_DOC WHERE 1=0", "", "1X"})
    EXPECT_THROW(Numerador(conn(), tabela, "CODIGO", "N", "", ""), Exception) << tabela;
  EXPECT_THROW(Numerador(conn(), "ITEM_DOC", "CODIGO) FROM EMPRESA --", "N", "", ""), Exception);
  EXPECT_THROW(Numerador(conn(), "ITEM_DOC", "ITEM", "S", "FK_DOC OR 1=1", "A"), Exception);
  EXPECT_THROW(Numerador(conn(), "ITEM_DOC", "ITEM", "X", "", ""), Exception);

  exec("INSERT INTO ITEM_DOC (CODIGO, FK_DOC, ITEM) VALUES (1, 'A', 30)");
  // Were the value pasted into the statement, this would match every row and answer 31.
  EXPECT_EQ(Numerador(conn(), "ITEM_DOC", "ITEM", "S", "FK_DOC", "X'OR'1'='1"), 1);
}

TEST_F(NumeradorTest, GeneratorsAnswerTheirNextValueAndAMissingOneFails) {
  // The migrated schema carries the people generator, untouched.
  EXPECT_EQ(GetCodigoGenerator(conn(), "PESSOA"), 1);
  EXPECT_EQ(GetCodigoGenerator(conn(), "PESSOA"), 2);
  EXPECT_THROW(GetCodigoGenerator(conn(), "ORCAMENTO"), db::DatabaseError);
  EXPECT_THROW(GetCodigoGenerator(conn(), "PESSOA_ID, 1) FROM RDB$DATABASE --"), Exception);
}

class ProximoNumeroFiscalTest : public CoreDbTest {
protected:
  QString contador(const char *modelo, const char *serie) {
    return valor(QStringLiteral("SELECT ULTIMO_NUMERO || '/' || COALESCE(NUMERO_INICIAL, '-') FROM CONTADOR_FISCAL "
                                "WHERE FKEMPRESA = 1 AND MODELO = '%1' AND SERIE = '%2'")
                     .arg(modelo, serie));
  }
};

TEST_F(ProximoNumeroFiscalTest, SeriesStartAfterTheDocumentsAlreadyIssuedAndGoOnByOne) {
  exec("INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA) VALUES (1, 120, 1, 1)");
  exec("INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA) VALUES (2, 900, 2, 1)");
  exec("INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA) VALUES (3, 700, 1, 2)");
  exec("INSERT INTO NFE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA) VALUES (1, 55, 1, 1)");
  exec("INSERT INTO NFSE_MASTER (CODIGO, NUMERO_RPS, SERIE_RPS, FKEMPRESA) VALUES (1, 7, '1', 1)");
  struct Caso {
    const char *modelo, *serie;
    int esperado;
    const char *contador; // ULTIMO_NUMERO/NUMERO_INICIAL afterwards
  };
  const Caso casos[] = {
      {"65", "1", 121, "121/-"}, {"65", "1", 122, "122/-"}, {"55", "1", 56, "56/-"},
      {"55", "3", 1, "1/-"},     {"rps", "1", 8, "8/-"},    {"RPS", "1", 9, "9/-"},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(ProximoNumeroFiscal(conn(), c.modelo, 1, c.serie, 0, false), c.esperado) << c.modelo << " " << c.serie;
    // "rps" and "RPS" are one series: one counter row under "RPS".
    EXPECT_EQ(contador(QString::fromLatin1(c.modelo).toUpper().toLatin1().constData(), c.serie), c.contador)
        << c.modelo << " " << c.serie;
  }
}

TEST_F(ProximoNumeroFiscalTest, ForcedRestartBeginsTheSeriesAgain) {
  exec("INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA) VALUES (1, 120, 1, 1)");
  EXPECT_EQ(ProximoNumeroFiscal(conn(), "65", 1, "1", 0, true), 1);
  EXPECT_EQ(contador("65", "1"), "1/1");
  EXPECT_EQ(ProximoNumeroFiscal(conn(), "65", 1, "1", 0, false), 2);
  EXPECT_EQ(ProximoNumeroFiscal(conn(), "65", 1, "1", 500, true), 500);
  EXPECT_EQ(contador("65", "1"), "500/500");
  EXPECT_EQ(ProximoNumeroFiscal(conn(), "65", 1, "1", 0, false), 501);
  EXPECT_EQ(contador("65", "1"), "501/500");
}

TEST_F(ProximoNumeroFiscalTest, OtherModelsAnswerOnlyFromAnExistingCounter) {
  try {
    ProximoNumeroFiscal(conn(), "57", 1, "1", 0, false);
    FAIL() << "model 57 without a counter row";
  } catch (const db::DatabaseError &) {
    FAIL() << "a database error instead of the message";
  } catch (const Exception &e) {
    EXPECT_EQ(e.message(), "ProximoNumeroFiscal: modelo 57 nao suportado (use 55, 65 ou RPS).");
  }
  EXPECT_EQ(valor("SELECT COUNT(*) FROM CONTADOR_FISCAL"), "0");
  exec("INSERT INTO CONTADOR_FISCAL (FKEMPRESA, MODELO, SERIE, ULTIMO_NUMERO) VALUES (1, '57', '1', 30)");
  EXPECT_EQ(ProximoNumeroFiscal(conn(), "57", 1, "1", 0, false), 31);
}

TEST_F(ProximoNumeroFiscalTest, ACounterLeftAtZeroOrBelowIsBroughtUpToTheDocuments) {
  exec("INSERT INTO NFE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA) VALUES (1, 80, 1, 1)");
  exec("INSERT INTO CONTADOR_FISCAL (FKEMPRESA, MODELO, SERIE, ULTIMO_NUMERO, NUMERO_INICIAL) "
       "VALUES (1, '55', '1', -5, 3)");
  EXPECT_EQ(ProximoNumeroFiscal(conn(), "55", 1, "1", 0, false), 81);
  EXPECT_EQ(contador("55", "1"), "81/-");
}

TEST_F(ProximoNumeroFiscalTest, ALockedCounterIsTriedTwelveTimesThenTheConflictReachesTheCaller) {
  EXPECT_EQ(ProximoNumeroFiscal(conn(), "65", 1, "1", 0, false), 1);
  auto outro = newConnection();
  db::Transaction segura(*outro);
  segura.StartTransaction();
  db::Query trava(*outro, &segura);
  trava.ExecSQL("UPDATE CONTADOR_FISCAL SET ULTIMO_NUMERO = ULTIMO_NUMERO WHERE MODELO = '65'");

  EsperaContada espera;
  try {
    ProximoNumeroFiscal(conn(), "65", 1, "1", 0, false);
    FAIL() << "a locked counter answered";
  } catch (const db::DatabaseError &e) {
    EXPECT_EQ(e.Category(), db::ErrorCategory::LockConflict);
  }
  EXPECT_EQ(espera.pausas.size(), TentativasNumerador - 1);
  for (int ms : espera.pausas) {
    EXPECT_GE(ms, 10);
    EXPECT_LE(ms, 49);
  }
  segura.Rollback();
  // Nothing was used up by the failed attempts.
  EXPECT_EQ(ProximoNumeroFiscal(conn(), "65", 1, "1", 0, false), 2);
}

TEST_F(ProximoNumeroFiscalTest, TheNumberIsCommittedWhateverTheCallerDoesAfterwards) {
  conn().StartTransaction();
  conn().ExecSQL("INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA) VALUES (1, 10, 1, 1)");
  EXPECT_EQ(ProximoNumeroFiscal(conn(), "65", 1, "1", 0, false), 1);
  conn().Rollback();
  EXPECT_EQ(contador("65", "1"), "1/-");
}

TEST_F(NumeradorTest, SmallLookupsOfSalesDocumentsAndPayments) {
  exec("INSERT INTO VENDAS_MASTER (CODIGO, SITUACAO) VALUES (10, 'F')");
  exec("INSERT INTO VENDAS_MASTER (CODIGO, SITUACAO) VALUES (11, 'A')");
  exec("INSERT INTO NFE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA) VALUES (1, 33, 1, 1)");
  exec("INSERT INTO NFE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA) VALUES (2, 99, 2, 1)");
  exec("INSERT INTO FORMA_PAGAMENTO (CODIGO, TIPO, INTERVALO) VALUES (5, 'B', 30)");
  exec("INSERT INTO FORMA_PAGAMENTO (CODIGO, TIPO, INTERVALO) VALUES (2, 'B', 15)");
  EXPECT_TRUE(VerificaCodigoVenda(conn(), 10));
  EXPECT_FALSE(VerificaCodigoVenda(conn(), 11));
  EXPECT_FALSE(VerificaCodigoVenda(conn(), 12));
  EXPECT_EQ(GeraNumeroNFe(conn(), 1, 1), 33);
  EXPECT_EQ(GeraNumeroNFe(conn(), 1, 3), 0);
  EXPECT_EQ(GeraNumeroNFe(conn(), 2, 2), 0);
  EXPECT_EQ(BuscaIntervalo(conn(), "B"), 15);
  EXPECT_EQ(BuscaIntervalo(conn(), "X"), 0);
}

TEST_F(NumeradorTest, TheMigrationStartsCountersFromIssuedDocumentsAndRunsAgainHarmlessly) {
  exec("INSERT INTO EMPRESA (CODIGO, RAZAO) VALUES (1, 'UM')");
  exec("INSERT INTO EMPRESA (CODIGO, RAZAO) VALUES (2, 'DOIS')");
  exec("INSERT INTO NFE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA) VALUES (1, 50, 1, 1)");
  exec("INSERT INTO NFE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA) VALUES (2, 40, 1, 1)");
  exec("INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA) VALUES (1, 9, 2, 2)");
  aplicaMigracoes(conn());
  aplicaMigracoes(conn());
  db::Query q(conn());
  q.Open("SELECT FKEMPRESA || ' ' || MODELO || ' ' || SERIE || ' ' || ULTIMO_NUMERO FROM CONTADOR_FISCAL "
         "ORDER BY FKEMPRESA, MODELO, SERIE");
  QStringList linhas;
  for (q.First(); !q.Eof(); q.Next())
    linhas << q.Fields().front()->AsString();
  EXPECT_EQ(linhas, QStringList({"1 55 1 50", "1 RPS 1 0", "2 65 2 9", "2 RPS 1 0"}));
  EXPECT_EQ(ProximoNumeroFiscal(conn(), "55", 1, "1", 0, false), 51);
  EXPECT_EQ(ProximoNumeroFiscal(conn(), "RPS", 2, "1", 0, false), 1);
}

// Two terminals through the server.
class NumeracaoConcorrenteTest : public CoreServerTest {};

TEST_F(NumeracaoConcorrenteTest, TwoTerminalsAskingAtOnceGetDistinctGapFreeFiscalNumbers) {
  conn().ExecSQL("INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA) VALUES (1, 120, 1, 1)");
  conn().ExecSQL("INSERT INTO NFE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA) VALUES (1, 7, 1, 1)");
  if (conn().InTransaction()) conn().Commit();
  constexpr int rodadas = 100;
  struct Serie {
    const char *modelo;
    int primeiro;
  };
  // Each round both terminals ask at the same moment; the first round of each
  // series races on creating its counter row.
  for (const Serie &s : {Serie{"65", 121}, Serie{"55", 8}}) {
    std::barrier largada(2);
    QList<int> numeros[2];
    QString erros[2];
    auto terminal = [&](int t) {
      auto conexao = newConnection();
      try {
        for (int r = 0; r < rodadas; ++r) {
          largada.arrive_and_wait();
          numeros[t].append(ProximoNumeroFiscal(*conexao, s.modelo, 1, "1", 0, false));
        }
      } catch (const std::exception &e) {
        erros[t] = QString::fromUtf8(e.what());
        largada.arrive_and_drop();
      }
    };
    std::thread a(terminal, 0), b(terminal, 1);
    a.join();
    b.join();
    ASSERT_TRUE(erros[0].isEmpty()) << erros[0].toStdString();
    ASSERT_TRUE(erros[1].isEmpty()) << erros[1].toStdString();
    QList<int> todos = numeros[0] + numeros[1];
    std::sort(todos.begin(), todos.end());
    QList<int> esperados;
    for (int n = s.primeiro; n < s.primeiro + 2 * rodadas; ++n)
      esperados.append(n);
    EXPECT_EQ(todos, esperados) << s.modelo;
    // Each terminal's own numbers grow.
    for (const QList<int> &proprios : numeros)
      EXPECT_TRUE(std::is_sorted(proprios.begin(), proprios.end()));
  }
}

TEST_F(NumeracaoConcorrenteTest, TwoTerminalsInsertingWithLargestPlusOneNeverCollide) {
  constexpr int rodadas = 100;
  std::barrier largada(2);
  QList<int> chaves[2];
  QString erros[2];
  auto terminal = [&](int t) {
    auto conexao = newConnection();
    db::Query insere(*conexao);
    insere.SetSQL("INSERT INTO ITEM_DOC (CODIGO, FK_DOC, ITEM) VALUES (:C, 'A', :T)");
    try {
      for (int r = 0; r < rodadas; ++r) {
        largada.arrive_and_wait();
        const int chave = Numerador(*conexao, "ITEM_DOC", "CODIGO", "N", "", "");
        insere.ParamByName("C").SetAsInteger(chave);
        insere.ParamByName("T").SetAsInteger(t);
        insere.ExecSQL();
        chaves[t].append(chave);
      }
    } catch (const std::exception &e) {
      erros[t] = QString::fromUtf8(e.what());
      largada.arrive_and_drop();
    }
  };
  std::thread a(terminal, 0), b(terminal, 1);
  a.join();
  b.join();
  ASSERT_TRUE(erros[0].isEmpty()) << erros[0].toStdString();
  ASSERT_TRUE(erros[1].isEmpty()) << erros[1].toStdString();
  const QList<int> todas = chaves[0] + chaves[1];
  EXPECT_EQ(QSet<int>(todas.begin(), todas.end()).size(), 2 * rodadas);
  EXPECT_EQ(valorDe(conn(), "SELECT COUNT(*) FROM ITEM_DOC"), QString::number(2 * rodadas));
}

} // namespace

// Stock postings on a migrated database.
#include "esquemacore.h"

#include "core/estoque.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"

#include "qtprint.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class EstoqueTest : public CoreDbTest {
protected:
  void SetUp() override {
    CoreDbTest::SetUp();
    exec("INSERT INTO EMPRESA (CODIGO, EXIBE_ESTOQUE_FISCAL) VALUES (1, 'N')");
    exec("INSERT INTO EMPRESA (CODIGO, EXIBE_ESTOQUE_FISCAL) VALUES (2, 'S')");
    produto(1, 10, 0, "N", "N");
    produto(2, 4, 0, "N", "N");
    produto(3, 0, 0, "N", "S"); // kit of 1 (x2) and 2 (x3)
    produto(4, 7, 0, "S", "N"); // service
    exec("INSERT INTO PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE) VALUES (3, 1, 2)");
    exec("INSERT INTO PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE) VALUES (3, 2, 3)");
    estoque = std::make_unique<TDMEstoque>(conn());
    estoque->SetEmpresa(1);
  }
  void produto(int codigo, double real, double fiscal, const char *servico, const char *composicao) {
    db::Query q(conn());
    q.SetSQL("INSERT INTO PRODUTO (CODIGO, DESCRICAO, QTD_ATUAL, QTD_FISCAL, SERVICO, COMPOSICAO) "
             "VALUES (:C, :D, :R, :F, :S, :K)");
    q.ParamByName("C").SetAsInteger(codigo);
    q.ParamByName("D").SetAsString(QStringLiteral("PRODUTO %1").arg(codigo));
    q.ParamByName("R").SetAsFloat(real);
    q.ParamByName("F").SetAsFloat(fiscal);
    q.ParamByName("S").SetAsString(servico);
    q.ParamByName("K").SetAsString(composicao);
    q.ExecSQL();
    conn().Commit();
  }
  double real(int p) {
    return valor(QStringLiteral("SELECT QTD_ATUAL FROM PRODUTO WHERE CODIGO = %1").arg(p)).replace(',', '.').toDouble();
  }
  double fiscal(int p) {
    return valor(QStringLiteral("SELECT QTD_FISCAL FROM PRODUTO WHERE CODIGO = %1").arg(p))
        .replace(',', '.')
        .toDouble();
  }
  std::unique_ptr<TDMEstoque> estoque;
};

TEST_F(EstoqueTest, CorePostingsFollowMovementKindAndProduct) {
  struct Caso {
    const char *nome;
    int produto;
    double qtd, anterior;
    const char *mov, *tipo;
    double real, fiscal; // balances of the product afterwards
  } casos[] = {
      {"in real", 1, 5, 0, "E", "R", 15, 0},
      {"out real below zero", 2, 10, 0, "S", "R", -6, 0},
      {"in fiscal", 1, 3, 0, "E", "F", 10, 3},
      {"out fiscal", 1, 3, 0, "S", "F", 10, -3},
      {"edit 3 to 5 posts 2", 1, 5, 3, "S", "R", 8, 0},
      {"lower case movement posts nothing", 1, 5, 0, "e", "R", 10, 0},
      {"unknown kind posts nothing", 1, 5, 0, "E", "X", 10, 0},
      {"service never moves", 4, 5, 0, "E", "R", 7, 0},
      {"composite holds no stock", 3, 5, 0, "E", "R", 0, 0},
      {"missing product", 99, 5, 0, "E", "R", 0, 0},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    exec("UPDATE PRODUTO SET QTD_ATUAL = 10, QTD_FISCAL = 0 WHERE CODIGO = 1");
    exec("UPDATE PRODUTO SET QTD_ATUAL = 4 WHERE CODIGO = 2");
    estoque->AtualizaEstoque(c.produto, c.qtd, c.anterior, c.mov, c.tipo);
    if (c.produto == 99) continue;
    EXPECT_DOUBLE_EQ(real(c.produto), c.real);
    EXPECT_DOUBLE_EQ(fiscal(c.produto), c.fiscal);
  }
}

TEST_F(EstoqueTest, EditingAMovementDownIsRefusedWithItsMessage) {
  try {
    estoque->AtualizaEstoque(1, 3, 5, "S", "R");
    FAIL() << "no error";
  } catch (const Exception &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Saldo do estoque não pode ser negativo !"));
  }
  EXPECT_DOUBLE_EQ(real(1), 10);
}

TEST_F(EstoqueTest, AKitPostsEachComponentTimesTheItemQuantity) {
  estoque->AtualizaEstoque(3, 2, 0, "S", "R");
  estoque->AtualizaComposicao(3, 2, 0, "S", "R");
  EXPECT_DOUBLE_EQ(real(1), 10 - 2 * 2);
  EXPECT_DOUBLE_EQ(real(2), 4 - 2 * 3);
  EXPECT_DOUBLE_EQ(real(3), 0);
  // A plain product has no composition to post.
  estoque->AtualizaComposicao(1, 2, 0, "S", "R");
  EXPECT_DOUBLE_EQ(real(1), 6);
}

TEST_F(EstoqueTest, VariantsAndBatches) {
  exec("INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, QTD, PRECO) VALUES (10, 1, 5, 9.90)");
  estoque->AtualizaGrade(1, 10, 2, "E", 0);
  EXPECT_EQ(valor("SELECT QTD || '|' || PRECO FROM PRODUTO_GRADE WHERE CODIGO = 10"), "7.000|9.90");
  estoque->AtualizaGrade(1, 10, 3, "S", 12.5);
  EXPECT_EQ(valor("SELECT QTD || '|' || PRECO FROM PRODUTO_GRADE WHERE CODIGO = 10"), "4.000|12.50");

  exec("INSERT INTO ESTOQUE_LOTE (CODIGO, FK_PRODUTO, QTD) VALUES (20, 1, NULL)");
  estoque->AtualizaLote(1, 0, 5, "E");
  estoque->AtualizaLote(1, 20, 5, "E");
  EXPECT_EQ(valor("SELECT QTD FROM ESTOQUE_LOTE WHERE CODIGO = 20"), "5");
  estoque->AtualizaLote(1, 20, 2, "S");
  EXPECT_EQ(valor("SELECT QTD FROM ESTOQUE_LOTE WHERE CODIGO = 20"), "3");
}

TEST_F(EstoqueTest, FefoTakesUndatedFirstThenEarliestExpiry) {
  exec("INSERT INTO ESTOQUE_LOTE (CODIGO, FK_PRODUTO, QTD, DT_VALIDADE) VALUES (31, 1, 5, DATEADD(-10 DAY TO "
       "CURRENT_DATE))");
  exec("INSERT INTO ESTOQUE_LOTE (CODIGO, FK_PRODUTO, QTD, DT_VALIDADE) VALUES (32, 1, 5, DATEADD(-20 DAY TO "
       "CURRENT_DATE))");
  EXPECT_EQ(estoque->LoteFEFO(1, true), 0) << "only expired batches";
  EXPECT_EQ(estoque->LoteFEFO(1, false), 32) << "the earliest expired";
  exec("INSERT INTO ESTOQUE_LOTE (CODIGO, FK_PRODUTO, QTD, DT_VALIDADE) VALUES (33, 1, 5, DATEADD(30 DAY TO "
       "CURRENT_DATE))");
  EXPECT_EQ(estoque->LoteFEFO(1, true), 33);
  exec("INSERT INTO ESTOQUE_LOTE (CODIGO, FK_PRODUTO, QTD, DT_VALIDADE) VALUES (34, 1, 5, NULL)");
  exec("INSERT INTO ESTOQUE_LOTE (CODIGO, FK_PRODUTO, QTD, DT_VALIDADE, ATIVO) VALUES (35, 1, 5, NULL, 'N')");
  exec("INSERT INTO ESTOQUE_LOTE (CODIGO, FK_PRODUTO, QTD, DT_VALIDADE) VALUES (36, 1, 0, NULL)");
  EXPECT_EQ(estoque->LoteFEFO(1, true), 34) << "undated active batch with stock wins";
  EXPECT_EQ(estoque->LoteFEFO(2, true), 0);
}

TEST_F(EstoqueTest, DocumentPostings) {
  // A purchase: fiscal stock only where the company keeps it.
  exec("INSERT INTO COMPRA_ITENS (ID, FK_COMPRA, FK_PRODUTO, QTD) VALUES (1, 7, 1, 2)");
  exec("INSERT INTO COMPRA_ITENS (ID, FK_COMPRA, FK_PRODUTO, QTD) VALUES (2, 7, 2, 0)");
  estoque->AddEstoqueCompra(7, "S");
  EXPECT_DOUBLE_EQ(real(1), 12);
  EXPECT_DOUBLE_EQ(fiscal(1), 0);
  EXPECT_DOUBLE_EQ(real(2), 4);
  estoque->SetEmpresa(2);
  estoque->AddEstoqueCompra(7, "S");
  EXPECT_DOUBLE_EQ(real(1), 14);
  EXPECT_DOUBLE_EQ(fiscal(1), 2);
  estoque->RemoveEstoqueCompra(7, "S");
  EXPECT_DOUBLE_EQ(real(1), 12);
  EXPECT_DOUBLE_EQ(fiscal(1), 0);

  // NF-e: fiscal for every item, real only for GERA_ES and not from a sale.
  exec("INSERT INTO NFE_DETALHE (CODIGO, FKNFE, ID_PRODUTO, QTD, GERA_ES) VALUES (1, 5, 1, 1, 'S')");
  exec("INSERT INTO NFE_DETALHE (CODIGO, FKNFE, ID_PRODUTO, QTD, GERA_ES) VALUES (2, 5, 2, 1, 'N')");
  estoque->AtualizaEstoqueFiscal("NFE", 5, "S", "S");
  EXPECT_DOUBLE_EQ(fiscal(1), -1);
  EXPECT_DOUBLE_EQ(fiscal(2), -1);
  estoque->AtualizaEstoqueFiscal("NFE", 5, "S", "N");
  EXPECT_DOUBLE_EQ(fiscal(1), -1);
  estoque->AtualizaEstoqueReal("NFE", 5, "S", 3);
  EXPECT_DOUBLE_EQ(real(1), 12);
  estoque->AtualizaEstoqueReal("NFE", 5, "S", 0);
  EXPECT_DOUBLE_EQ(real(1), 11);
  EXPECT_DOUBLE_EQ(real(2), 4);

  // Purchase variants, then the zero rows removed.
  exec("INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, QTD, PRECO) VALUES (10, 1, 0, 5)");
  exec("INSERT INTO COMPRA_GRADE (CODIGO, FK_COMPRA, FK_PRODUTO, FK_GRADE, QTD, PRECO) VALUES (1, 7, 1, 10, 4, 6)");
  exec("INSERT INTO COMPRA_GRADE (CODIGO, FK_COMPRA, FK_PRODUTO, FK_GRADE, QTD, PRECO) VALUES (2, 7, 1, 10, 0, 8)");
  estoque->AddEstoqueGRadeCompra(7);
  EXPECT_EQ(valor("SELECT QTD || '|' || PRECO FROM PRODUTO_GRADE WHERE CODIGO = 10"), "4.000|6.00");
  estoque->ApagaCompra_GRade(7);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM COMPRA_GRADE WHERE FK_COMPRA = 7"), "1");

  // A purchase return and a cancelled service order of the kit.
  exec("INSERT INTO DEVOLUCAO_COMPRA_D (CODIGO, FK_DEVOLUCAO_COMPRA_M, ID_PRODUTO, QTD_DEVOLVIDA) VALUES (1, 8, 3, 1)");
  estoque->EstoqueDevCompra(8);
  EXPECT_DOUBLE_EQ(real(1), 9);
  EXPECT_DOUBLE_EQ(real(2), 1);
  exec("INSERT INTO OS_DETALHE (CODIGO, FK_OS_MASTER, FK_PRODUTO, FK_GRADE, QTD) VALUES (1, 9, 3, 0, 1)");
  estoque->CancelaOS(9);
  EXPECT_DOUBLE_EQ(real(1), 11);
  EXPECT_DOUBLE_EQ(real(2), 4);

  estoque->InsereProdutoFabricado(1, "E", 2, 0, "PRODUTO FABRICADO", 4);
  EXPECT_EQ(valor("SELECT FKPRODUTO || E_S || QTD_A || TRANSACAO || FK_FABRICA FROM ACERTA_ESTOQUE"),
            "1E2.000PRODUTO FABRICADO4");
  EXPECT_DOUBLE_EQ(real(1), 11) << "manufacturing log posts no stock";
}

TEST_F(EstoqueTest, AFailureInTheMiddleOfADocumentLeavesStockAsBefore) {
  exec("INSERT INTO NFE_DETALHE (CODIGO, FKNFE, ID_PRODUTO, QTD, GERA_ES) VALUES (1, 5, 1, 2, 'S')");
  exec("INSERT INTO NFE_DETALHE (CODIGO, FKNFE, ID_PRODUTO, QTD, GERA_ES) VALUES (2, 5, 2, -1, 'S')");
  EXPECT_THROW(estoque->AtualizaEstoqueReal("NFE", 5, "S", 0), Exception);
  EXPECT_DOUBLE_EQ(real(1), 10);
  EXPECT_DOUBLE_EQ(real(2), 4);

  // The same for a whole unit of the caller.
  EXPECT_THROW(estoque->EmUmaTransacao([&](db::Transaction &) {
    estoque->AtualizaEstoque(1, 5, 0, "E", "R");
    estoque->AtualizaEstoque(2, 1, 2, "E", "R");
  }),
               Exception);
  EXPECT_DOUBLE_EQ(real(1), 10);
}

TEST_F(EstoqueTest, APostingNeverCommitsWhatTheCallerHasPending) {
  conn().StartTransaction();
  conn().ExecSQL("INSERT INTO ACERTA_ESTOQUE (CODIGO, FKPRODUTO, E_S) VALUES (500, 1, 'E')");
  ASSERT_TRUE(conn().InTransaction());
  estoque->AtualizaEstoque(1, 1, 0, "E", "R");
  conn().Rollback();
  EXPECT_EQ(valor("SELECT COUNT(*) FROM ACERTA_ESTOQUE WHERE CODIGO = 500"), "0");
  EXPECT_DOUBLE_EQ(real(1), 11);
}

TEST_F(EstoqueTest, PostingsInsideTheCallersTransactionFollowItsOutcome) {
  db::Transaction tr(conn());
  tr.StartTransaction();
  estoque->NaTransacao(tr, [&] { estoque->AtualizaEstoque(1, 4, 0, "E", "R"); });
  tr.Rollback();
  EXPECT_DOUBLE_EQ(real(1), 10);
}

class EstoqueServidorTest : public CoreServerTest {};

TEST_F(EstoqueServidorTest, TwoConnectionsPostingToOneProductLoseNoQuantity) {
  conn().ExecSQL(
      "INSERT INTO PRODUTO (CODIGO, DESCRICAO, QTD_ATUAL, SERVICO, COMPOSICAO) VALUES (1, 'A', 0, 'N', 'N')");
  conn().Commit();
  constexpr int kPostagens = 40;
  auto posta = [&](const char *mov, double *falhas) {
    auto c = newConnection();
    TDMEstoque e(*c);
    for (int i = 0; i < kPostagens; ++i) {
      try {
        e.AtualizaEstoque(1, 1, 0, mov, "R");
      } catch (...) {
        *falhas += 1;
      }
    }
  };
  double falhasA = 0, falhasB = 0;
  std::thread a(posta, "E", &falhasA);
  std::thread b(posta, "E", &falhasB);
  a.join();
  b.join();
  EXPECT_EQ(falhasA + falhasB, 0);
  EXPECT_EQ(valorDe(conn(), "SELECT CAST(QTD_ATUAL AS INTEGER) FROM PRODUTO WHERE CODIGO = 1"),
            QString::number(2 * kPostagens));
}

} // namespace

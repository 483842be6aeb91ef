#include "estoque.h"

#include "dados.h"
#include "numerador.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"

#include <QDate>
#include <QRandomGenerator>
#include <QThread>

#include <vector>

TDMEstoque *DMEstoque = nullptr;

namespace {

const QString kNegativo = QStringLiteral("Saldo do estoque não pode ser negativo !");

struct Item {
  int produto = 0;
  int grade = 0;
  double qtd = 0;
  double preco = 0;
};

// Reads the rows first: postings run further statements on the same transaction.
std::vector<Item> itens(db::Connection &c, db::Transaction &tr, const QString &sql, int codigo) {
  db::Query q(c, &tr);
  q.SetSQL(sql);
  q.ParamByName(QStringLiteral("COD")).SetAsInteger(codigo);
  q.Open();
  std::vector<Item> lista;
  for (q.First(); !q.Eof(); q.Next()) {
    Item i;
    i.produto = q.FieldByName(QStringLiteral("PRODUTO")).AsInteger();
    if (auto *g = q.FindField(QStringLiteral("GRADE"))) i.grade = g->AsInteger();
    i.qtd = q.FieldByName(QStringLiteral("QTD")).AsFloat();
    if (auto *p = q.FindField(QStringLiteral("PRECO"))) i.preco = p->AsFloat();
    lista.push_back(i);
  }
  return lista;
}

QString itensDoDocumento(const QString &aTabela) {
  if (aTabela == QLatin1String("NFCE"))
    return QStringLiteral("SELECT ID_PRODUTO AS PRODUTO, QTD, GERA_ES FROM NFCE_DETALHE WHERE FKVENDA = :COD");
  if (aTabela == QLatin1String("NFE"))
    return QStringLiteral("SELECT ID_PRODUTO AS PRODUTO, QTD, GERA_ES FROM NFE_DETALHE WHERE FKNFE = :COD");
  return {};
}

} // namespace

TDMEstoque::TDMEstoque(QObject *owner) : QObject(owner), fConexao(*Dados->Conexao) {
  setObjectName(QStringLiteral("DMEstoque"));
  DMEstoque = this;
}

TDMEstoque::TDMEstoque(db::Connection &conexao, QObject *owner) : QObject(owner), fConexao(conexao) {}

TDMEstoque::~TDMEstoque() {
  if (DMEstoque == this) DMEstoque = nullptr;
}

void TDMEstoque::unidade(const std::function<void(db::Transaction &)> &trabalho) {
  if (fTransacao) {
    trabalho(*fTransacao);
    return;
  }
  for (int n = 1;; ++n) {
    db::TransactionOptions opcoes;
    opcoes.isolation = db::Isolation::ReadCommitted;
    db::Transaction tr(fConexao, opcoes);
    tr.StartTransaction();
    fTransacao = &tr;
    try {
      trabalho(tr);
      fTransacao = nullptr;
      tr.Commit();
      return;
    } catch (const db::DatabaseError &e) {
      fTransacao = nullptr;
      if (tr.InTransaction()) {
        try {
          tr.Rollback();
        } catch (const db::DatabaseError &) {
          // The posting's own error is the one the caller needs.
        }
      }
      // Another terminal changed the same balance first: the unit had no
      // effect, so it is repeated as a whole over the new values.
      if (e.Category() != db::ErrorCategory::LockConflict || n >= TentativasEstoque) throw;
      QThread::msleep(5 + QRandomGenerator::global()->bounded(20u));
    } catch (...) {
      fTransacao = nullptr;
      if (tr.InTransaction()) tr.Rollback();
      throw;
    }
  }
}

void TDMEstoque::EmUmaTransacao(const std::function<void(db::Transaction &)> &trabalho) { unidade(trabalho); }

void TDMEstoque::NaTransacao(db::Transaction &transacao, const std::function<void()> &trabalho) {
  db::Transaction *anterior = fTransacao;
  fTransacao = &transacao;
  try {
    trabalho();
  } catch (...) {
    fTransacao = anterior;
    throw;
  }
  fTransacao = anterior;
}

void TDMEstoque::AtualizaEstoque(int aProduto, double aQuantidade, double aQuantidade_Anterior,
                                 const QString &aMovimento, const QString &aTipo) {
  unidade([&](db::Transaction &tr) {
    db::Query p(fConexao, &tr);
    p.SetSQL(QStringLiteral("SELECT COMPOSICAO FROM PRODUTO WHERE CODIGO = :COD"));
    p.ParamByName(QStringLiteral("COD")).SetAsInteger(aProduto);
    p.Open();
    if (p.IsEmpty() || p.FieldByName(QStringLiteral("COMPOSICAO")).AsString() == QLatin1String("S")) return;

    const double d = aQuantidade - aQuantidade_Anterior;
    if (d < 0) throw Exception(kNegativo);

    QString coluna;
    if (aTipo == QLatin1String("R"))
      coluna = QStringLiteral("QTD_ATUAL");
    else if (aTipo == QLatin1String("F"))
      coluna = QStringLiteral("QTD_FISCAL");
    QString sinal;
    if (aMovimento == QLatin1String("E"))
      sinal = QStringLiteral("+");
    else if (aMovimento == QLatin1String("S"))
      sinal = QStringLiteral("-");
    if (coluna.isEmpty() || sinal.isEmpty()) return;

    db::Query u(fConexao, &tr);
    u.SetSQL(QStringLiteral("UPDATE PRODUTO SET %1 = COALESCE(%1, 0) %2 :D "
                            "WHERE CODIGO = :COD AND (SERVICO IS NULL OR SERVICO = 'N')")
                 .arg(coluna, sinal));
    u.ParamByName(QStringLiteral("D")).SetAsFloat(d);
    u.ParamByName(QStringLiteral("COD")).SetAsInteger(aProduto);
    u.ExecSQL();
  });
}

void TDMEstoque::AtualizaComposicao(int aProduto, double aQuantidade, double aQuantidade_Anterior,
                                    const QString &aMovimento, const QString &aTipo) {
  unidade([&](db::Transaction &tr) {
    db::Query p(fConexao, &tr);
    p.SetSQL(QStringLiteral("SELECT COMPOSICAO FROM PRODUTO WHERE CODIGO = :COD"));
    p.ParamByName(QStringLiteral("COD")).SetAsInteger(aProduto);
    p.Open();
    if (p.IsEmpty() || p.FieldByName(QStringLiteral("COMPOSICAO")).AsString() != QLatin1String("S")) return;
    const auto componentes =
        itens(fConexao, tr,
              QStringLiteral("SELECT ID_PRODUTO AS PRODUTO, QUANTIDADE AS QTD FROM PRODUTO_COMPOSICAO "
                             "WHERE FK_PRODUTO = :COD"),
              aProduto);
    for (const Item &c : componentes)
      AtualizaEstoque(c.produto, c.qtd * aQuantidade, c.qtd * aQuantidade_Anterior, aMovimento, aTipo);
  });
}

void TDMEstoque::AtualizaGrade(int, int aGrade, double aQuantidade, const QString &aMovimento, double aPreco) {
  unidade([&](db::Transaction &tr) {
    QString sinal;
    if (aMovimento == QLatin1String("E"))
      sinal = QStringLiteral("+");
    else if (aMovimento == QLatin1String("S"))
      sinal = QStringLiteral("-");
    if (!sinal.isEmpty()) {
      db::Query u(fConexao, &tr);
      u.SetSQL(QStringLiteral("UPDATE PRODUTO_GRADE SET QTD = COALESCE(QTD, 0) %1 :Q WHERE CODIGO = :G").arg(sinal));
      u.ParamByName(QStringLiteral("Q")).SetAsFloat(aQuantidade);
      u.ParamByName(QStringLiteral("G")).SetAsInteger(aGrade);
      u.ExecSQL();
    }
    if (aPreco > 0) {
      db::Query u(fConexao, &tr);
      u.SetSQL(QStringLiteral("UPDATE PRODUTO_GRADE SET PRECO = :P WHERE CODIGO = :G"));
      u.ParamByName(QStringLiteral("P")).SetAsFloat(aPreco);
      u.ParamByName(QStringLiteral("G")).SetAsInteger(aGrade);
      u.ExecSQL();
    }
  });
}

void TDMEstoque::AtualizaLote(int, int aLote, double aQuantidade, const QString &aMovimento) {
  if (aLote <= 0) return;
  QString sinal;
  if (aMovimento == QLatin1String("E"))
    sinal = QStringLiteral("+");
  else if (aMovimento == QLatin1String("S"))
    sinal = QStringLiteral("-");
  if (sinal.isEmpty()) return;
  unidade([&](db::Transaction &tr) {
    db::Query u(fConexao, &tr);
    u.SetSQL(QStringLiteral("UPDATE ESTOQUE_LOTE SET QTD = COALESCE(QTD, 0) %1 :Q WHERE CODIGO = :L").arg(sinal));
    u.ParamByName(QStringLiteral("Q")).SetAsFloat(aQuantidade);
    u.ParamByName(QStringLiteral("L")).SetAsInteger(aLote);
    u.ExecSQL();
  });
}

int TDMEstoque::LoteFEFO(int aProduto, bool aSomenteValidos) {
  int lote = 0;
  unidade([&](db::Transaction &tr) {
    db::Query q(fConexao, &tr);
    QString sql = QStringLiteral("SELECT FIRST 1 CODIGO FROM ESTOQUE_LOTE WHERE FK_PRODUTO = :P "
                                 "AND COALESCE(QTD, 0) > 0 AND (ATIVO IS NULL OR ATIVO = 'S')");
    if (aSomenteValidos) sql += QStringLiteral(" AND (DT_VALIDADE IS NULL OR DT_VALIDADE >= CURRENT_DATE)");
    // Firebird places NULLs first in ascending order: undated batches go out first.
    sql += QStringLiteral(" ORDER BY DT_VALIDADE, CODIGO");
    q.SetSQL(sql);
    q.ParamByName(QStringLiteral("P")).SetAsInteger(aProduto);
    q.Open();
    lote = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
    q.Close();
  });
  return lote;
}

void TDMEstoque::AtualizaEstoqueFiscal(const QString &aTabela, int aCodigo, const QString &aMovimento,
                                       const QString &aFiscal) {
  if (aFiscal != QLatin1String("S")) return;
  const QString sql = itensDoDocumento(aTabela);
  if (sql.isEmpty()) return;
  unidade([&](db::Transaction &tr) {
    for (const Item &i : itens(fConexao, tr, sql, aCodigo))
      AtualizaEstoque(i.produto, i.qtd, 0, aMovimento, "F");
  });
}

void TDMEstoque::AtualizaEstoqueReal(const QString &aTabela, int aCodigo, const QString &aMovimento, int Fk_venda) {
  if (Fk_venda >= 1) return;
  QString sql = itensDoDocumento(aTabela);
  if (sql.isEmpty()) return;
  sql += QStringLiteral(" AND GERA_ES = 'S'");
  unidade([&](db::Transaction &tr) {
    for (const Item &i : itens(fConexao, tr, sql, aCodigo))
      AtualizaEstoque(i.produto, i.qtd, 0, aMovimento, "R");
  });
}

void TDMEstoque::InsereProdutoFabricado(int aProduto, const QString &aSituacao, double aQtd_A, double aQtd_F,
                                        const QString &aTransacao, int aFabrica) {
  const int codigo = Numerador(fConexao, QStringLiteral("ACERTA_ESTOQUE"), QStringLiteral("CODIGO"),
                               QStringLiteral("N"), QString(), QString());
  unidade([&](db::Transaction &tr) {
    db::Query q(fConexao, &tr);
    q.SetSQL(QStringLiteral("INSERT INTO ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, E_S, QTD_F, QTD_A, TRANSACAO, "
                            "FK_FABRICA) VALUES (:CODIGO, :PRODUTO, :DATA, :ES, :QF, :QA, :TRANSACAO, :FABRICA)"));
    q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    q.ParamByName(QStringLiteral("PRODUTO")).SetAsInteger(aProduto);
    q.ParamByName(QStringLiteral("DATA")).SetAsDate(QDate::currentDate());
    q.ParamByName(QStringLiteral("ES")).SetAsString(aSituacao);
    q.ParamByName(QStringLiteral("QF")).SetAsFloat(aQtd_F);
    q.ParamByName(QStringLiteral("QA")).SetAsFloat(aQtd_A);
    q.ParamByName(QStringLiteral("TRANSACAO")).SetAsString(aTransacao);
    q.ParamByName(QStringLiteral("FABRICA")).SetAsInteger(aFabrica);
    q.ExecSQL();
  });
}

bool TDMEstoque::empresaTemEstoqueFiscal(db::Transaction &tr) {
  const int empresa = fEmpresa > 0 ? fEmpresa : (Dados ? Dados->idEmpresa : 0);
  db::Query q(fConexao, &tr);
  q.SetSQL(QStringLiteral("SELECT EXIBE_ESTOQUE_FISCAL FROM EMPRESA WHERE CODIGO = :E"));
  q.ParamByName(QStringLiteral("E")).SetAsInteger(empresa);
  q.Open();
  return !q.IsEmpty() && q.FieldByName(QStringLiteral("EXIBE_ESTOQUE_FISCAL")).AsString() == QLatin1String("S");
}

void TDMEstoque::postaCompra(int aCompra, const QString &aFiscal, const QString &aMovimento) {
  unidade([&](db::Transaction &tr) {
    const bool fiscal = aFiscal == QLatin1String("S") && empresaTemEstoqueFiscal(tr);
    const auto lista = itens(fConexao, tr,
                             QStringLiteral("SELECT FK_PRODUTO AS PRODUTO, QTD FROM COMPRA_ITENS "
                                            "WHERE FK_COMPRA = :COD AND QTD > 0"),
                             aCompra);
    for (const Item &i : lista) {
      if (fiscal) AtualizaEstoque(i.produto, i.qtd, 0, aMovimento, "F");
      AtualizaEstoque(i.produto, i.qtd, 0, aMovimento, "R");
    }
  });
}

void TDMEstoque::AddEstoqueCompra(int aCompra, const QString &aFiscal) { postaCompra(aCompra, aFiscal, "E"); }

void TDMEstoque::RemoveEstoqueCompra(int aCompra, const QString &aFiscal) { postaCompra(aCompra, aFiscal, "S"); }

void TDMEstoque::AddEstoqueGRadeCompra(int aCompra) {
  unidade([&](db::Transaction &tr) {
    for (const Item &i : itens(fConexao, tr,
                               QStringLiteral("SELECT FK_PRODUTO AS PRODUTO, FK_GRADE AS GRADE, QTD, PRECO "
                                              "FROM COMPRA_GRADE WHERE FK_COMPRA = :COD AND QTD > 0"),
                               aCompra))
      AtualizaGrade(i.produto, i.grade, i.qtd, "E", i.preco);
  });
}

void TDMEstoque::RemoveEstoqueGRadeCompra(int aCompra) {
  unidade([&](db::Transaction &tr) {
    for (const Item &i : itens(fConexao, tr,
                               QStringLiteral("SELECT FK_PRODUTO AS PRODUTO, FK_GRADE AS GRADE, QTD "
                                              "FROM COMPRA_GRADE WHERE FK_COMPRA = :COD AND QTD > 0"),
                               aCompra))
      AtualizaGrade(i.produto, i.grade, i.qtd, "S", 0);
  });
}

void TDMEstoque::ApagaCompra_GRade(int aCompra) {
  unidade([&](db::Transaction &tr) {
    db::Query q(fConexao, &tr);
    q.SetSQL(QStringLiteral("DELETE FROM COMPRA_GRADE WHERE FK_COMPRA = :COD AND QTD = 0"));
    q.ParamByName(QStringLiteral("COD")).SetAsInteger(aCompra);
    q.ExecSQL();
  });
}

void TDMEstoque::EstoqueDevCompra(int aCompra) {
  unidade([&](db::Transaction &tr) {
    for (const Item &i : itens(fConexao, tr,
                               QStringLiteral("SELECT ID_PRODUTO AS PRODUTO, QTD_DEVOLVIDA AS QTD FROM "
                                              "DEVOLUCAO_COMPRA_D WHERE FK_DEVOLUCAO_COMPRA_M = :COD AND "
                                              "QTD_DEVOLVIDA > 0"),
                               aCompra)) {
      AtualizaEstoque(i.produto, i.qtd, 0, "S", "R");
      AtualizaComposicao(i.produto, i.qtd, 0, "S", "R");
    }
  });
}

void TDMEstoque::EstoqueGRadeDevCompra(int aDevolucao) {
  unidade([&](db::Transaction &tr) {
    for (const Item &i : itens(fConexao, tr,
                               QStringLiteral("SELECT FK_PRODUTO AS PRODUTO, FK_GRADE AS GRADE, QTD_DEVOLVIDA AS QTD "
                                              "FROM DEVOLUCAO_COMPRA_GRADE WHERE FK_DEVOLUCAO = :COD AND "
                                              "QTD_DEVOLVIDA > 0"),
                               aDevolucao))
      AtualizaGrade(i.produto, i.grade, i.qtd, "S", 0);
  });
}

void TDMEstoque::ApagaDevolucao_GRade(int aDevolucao) {
  unidade([&](db::Transaction &tr) {
    db::Query q(fConexao, &tr);
    q.SetSQL(QStringLiteral("DELETE FROM DEVOLUCAO_COMPRA_GRADE WHERE FK_DEVOLUCAO = :COD AND QTD_DEVOLVIDA = 0"));
    q.ParamByName(QStringLiteral("COD")).SetAsInteger(aDevolucao);
    q.ExecSQL();
  });
}

void TDMEstoque::CancelaOS(int aDevolucao) {
  unidade([&](db::Transaction &tr) {
    for (const Item &i : itens(fConexao, tr,
                               QStringLiteral("SELECT FK_PRODUTO AS PRODUTO, QTD FROM OS_DETALHE "
                                              "WHERE FK_OS_MASTER = :COD"),
                               aDevolucao)) {
      AtualizaEstoque(i.produto, i.qtd, 0, "E", "R");
      AtualizaComposicao(i.produto, i.qtd, 0, "E", "R");
    }
  });
}

void TDMEstoque::EstoqueGradeOS(int aDevolucao, const QString &Operacao) {
  unidade([&](db::Transaction &tr) {
    for (const Item &i : itens(fConexao, tr,
                               QStringLiteral("SELECT FK_PRODUTO AS PRODUTO, FK_GRADE AS GRADE, QTD FROM OS_DETALHE "
                                              "WHERE FK_OS_MASTER = :COD AND FK_GRADE > 0"),
                               aDevolucao))
      AtualizaGrade(i.produto, i.grade, i.qtd, Operacao, 0);
  });
}

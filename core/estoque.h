#pragma once
// The one service through which documents change stock: the real and fiscal
// balance of a product, the stock of a variant (grid item) and of a batch.
//
// Every call is one unit of work in a transaction of its own on the given
// connection: a document's postings all land or, on any error, none does, and
// nothing the caller still has pending on the connection's default
// transaction is committed with them. Postings read only committed rows, so
// a caller saves a document's items before posting them. A lock conflict with
// another terminal posting to the same row repeats the whole unit.
#include <QObject>
#include <QString>
#include <functional>

namespace db {
class Connection;
class Transaction;
} // namespace db

class TDMEstoque : public QObject {
  Q_OBJECT
public:
  // The program's instance (DMEstoque), over the connection of Dados.
  explicit TDMEstoque(QObject *owner = nullptr);
  // A service over another connection (another terminal, a test).
  explicit TDMEstoque(db::Connection &conexao, QObject *owner = nullptr);
  ~TDMEstoque() override;

  // The company whose EXIBE_ESTOQUE_FISCAL decides fiscal postings of
  // purchases; 0 (the default) follows the logged-in company of Dados.
  void SetEmpresa(int empresa) { fEmpresa = empresa; }

  // aMovimento "E" (in) or "S" (out), aTipo "R" (real, QTD_ATUAL) or "F"
  // (fiscal, QTD_FISCAL); other values post nothing. Posts aQuantidade minus
  // aQuantidade_Anterior and refuses a decrease with "Saldo do estoque não
  // pode ser negativo !". Composite products and services hold no stock.
  void AtualizaEstoque(int aProduto, double aQuantidade, double aQuantidade_Anterior, const QString &aMovimento,
                       const QString &aTipo);
  // The components of a composite product, each times its QUANTIDADE.
  void AtualizaComposicao(int aProduto, double aQuantidade, double aQuantidade_Anterior, const QString &aMovimento,
                          const QString &aTipo);
  // A variant's quantity; its price becomes aPreco when above 0.
  void AtualizaGrade(int aProduto, int aGrade, double aQuantidade, const QString &aMovimento, double aPreco);
  // A batch's quantity; nothing for aLote <= 0.
  void AtualizaLote(int aProduto, int aLote, double aQuantidade, const QString &aMovimento);
  // The active batch with stock to consume next (earliest expiry, undated
  // first); with aSomenteValidos only batches not expired. 0 when none.
  int LoteFEFO(int aProduto, bool aSomenteValidos);
  // Every item of an NFC-e (aTabela "NFCE") or NF-e ("NFE") to the fiscal
  // balance, when aFiscal is "S".
  void AtualizaEstoqueFiscal(const QString &aTabela, int aCodigo, const QString &aMovimento, const QString &aFiscal);
  // Every stock-moving item (GERA_ES 'S') to the real balance, unless the
  // document comes from a sale (Fk_venda >= 1), which already moved it.
  void AtualizaEstoqueReal(const QString &aTabela, int aCodigo, const QString &aMovimento, int Fk_venda);
  // One ACERTA_ESTOQUE row of manufacturing; posts no stock.
  void InsereProdutoFabricado(int aProduto, const QString &aSituacao, double aQtd_A, double aQtd_F,
                              const QString &aTransacao, int aFabrica);

  void AddEstoqueCompra(int aCompra, const QString &aFiscal);
  void RemoveEstoqueCompra(int aCompra, const QString &aFiscal);
  void AddEstoqueGRadeCompra(int aCompra);
  void RemoveEstoqueGRadeCompra(int aCompra);
  void ApagaCompra_GRade(int aCompra);
  void EstoqueDevCompra(int aCompra);
  void EstoqueGRadeDevCompra(int aDevolucao);
  void ApagaDevolucao_GRade(int aDevolucao);
  void CancelaOS(int aDevolucao);
  void EstoqueGradeOS(int aDevolucao, const QString &Operacao);

  // Runs several postings (and anything else the caller does on the
  // transaction handed over) as one unit of this service.
  void EmUmaTransacao(const std::function<void(db::Transaction &)> &trabalho);
  // Runs postings inside the caller's own transaction, which the caller
  // commits or rolls back: nothing is committed or repeated here.
  void NaTransacao(db::Transaction &transacao, const std::function<void()> &trabalho);

private:
  void unidade(const std::function<void(db::Transaction &)> &trabalho);
  void postaCompra(int aCompra, const QString &aFiscal, const QString &aMovimento);
  bool empresaTemEstoqueFiscal(db::Transaction &tr);

  db::Connection &fConexao;
  db::Transaction *fTransacao = nullptr;
  int fEmpresa = 0;
};

// The program's instance, made at start-up (null before and after).
extern TDMEstoque *DMEstoque;

// Attempts of a unit of postings before a lock conflict reaches the caller.
constexpr int TentativasEstoque = 20;

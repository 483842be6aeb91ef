#pragma once
// Product routines the purchase, fiscal-document, sale and product screens
// share: splitting a kit over its components for fiscal documents, adjusting
// cost and price after a purchase, moving real stock, the price history, the
// text that names a variant, the GS1 check of a barcode, returning a serial
// number to stock and a few product lookups.
#include <QList>
#include <QString>

namespace db {
class Connection;
class Field;
} // namespace db

// One component of a kit split for a fiscal document.
struct TItemKitFiscal {
  int ID_PRODUTO = 0;
  double QTD = 0;
  double VALOR_ITEM = 0;
  double VDESCONTO = 0;
  double ACRESCIMO = 0;
  double PRECO = 0;
};
using TItensKitFiscal = QList<TItemKitFiscal>;

// Half away from zero to 2 decimals.
double R2(double x);

bool DeveExplodirKitFiscal(db::Connection &conexao, int aIdProduto);
// By the components recorded for the sold item (VENDAS_COMPOSICAO).
TItensKitFiscal ExplodirKitFiscal(db::Connection &conexao, int aFkVendaDetalhe, int aIdKit, double aValorItem,
                                  double aDesconto, double aAcrescimo);
// By the kit's recipe (PRODUTO_COMPOSICAO), aQtdKit kits.
TItensKitFiscal ExplodirKitFiscalPorReceita(db::Connection &conexao, int aIdKit, double aQtdKit, double aValorItem,
                                            double aDesconto, double aAcrescimo);
// The split itself: the value, discount and surcharge over the weights, the
// last component taking what rounding left, so the parts add up to the item.
struct TComponenteKit {
  int produto = 0;
  double qtd = 0;
  double preco = 0;
};
TItensKitFiscal DivideKit(const QList<TComponenteKit> &componentes, double aValorItem, double aDesconto,
                          double aAcrescimo);

// New cost (and sale price, or margin) of a product after a purchase, in a
// transaction of its own; an error (a zero cost among them) is raised to the
// caller with nothing changed.
void AjustaPreco(db::Connection &conexao, int produto, int compra, double preco, double venda, bool bAjusteCompra);
void AjustaCusto(db::Connection &conexao, int produto, double compra, double custo);

// Adds Qtd (negative removes) to the real stock of a product that is not a
// service, on the caller's transaction (no commit).
void AtualizaEstoqueProduto(db::Connection &conexao, double Qtd, int IdProduto);
void EstornaEstoque(db::Connection &conexao, int Codigo, double QtdAtual, double QtdFiscal, int op);

// The price replaced, with today's date and the user, under a reserved key.
bool GravaUltimoPreco(db::Connection &conexao, int IdProduto, double UltimoPreco, const QString &usuario);
bool DeletarUltimoPreco(db::Connection &conexao, int IdProduto);
void AlteraDataPreco(db::Connection &conexao, int Codigo);

// " - M AZUL" for a variant, " - <measures>" for a product, empty when none.
QString SufixoGrade(db::Connection &conexao, int aProduto, int aGrade);
// The text a description field shows: its value, plus the variant's suffix
// when shown for display and the field's row has an FK_GRADE above 0.
QString GradeGetText(db::Connection &conexao, db::Field &Sender, bool DisplayText);
// GS1 check digit of a GTIN-8, -12, -13 or -14.
bool ValidaGTIN(const QString &AGTIN);
void estornaserial(db::Connection &conexao, int idSerial);
QString BuscaDescricaoProduto(db::Connection &conexao, int Codigo);
QString BuscaDescricaoProdutoBarra(db::Connection &conexao, const QString &Codigo);
// The first column of the first row of the caller's select, its first
// parameter bound to parametro; "Produto não encontrado!" when none.
int buscacodigoProduto(db::Connection &conexao, const QString &sql, const QString &parametro);

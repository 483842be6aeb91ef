#pragma once
// What the product list does to its products beyond searching: a new
// product's defaults, a duplicate, the clone of a company's products to
// another company, the deletion, the label rows of a product and the
// e-commerce export file.
#include "etiquetas.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace db {
class Connection;
class Query;
} // namespace db

// Fills the new row of q (in insert state, a PRODUTO row) with the list's
// defaults and the fiscal defaults of company `empresa`.
void PreencheNovoProduto(db::Connection &conexao, db::Query &q, int empresa);

// Copies product `codigo` into the new row of destino (in insert state): every
// column destino has and may write, except CODIGO, QTD_ATUAL and CODBARRA;
// then no bar code, zero stock and, where the row has DATA_CADASTRO, today.
// A new code is taken when destino has none. False when there is no such product.
bool CopiaProdutoDuplicado(db::Connection &conexao, int codigo, db::Query &destino);

// Copies every product of company `origem` to company `destino` with new
// codes and zero cost, price and stock, all in one transaction: an error
// rolls every copy back and is raised. Answers how many were copied.
int ClonarProdutos(db::Connection &conexao, int origem, int destino);

// Deletes the product; a refusal of the database (rows that refer to it) is
// raised as "O produto possui movimentações e não pode ser excluído!".
void ExcluirProduto(db::Connection &conexao, int codigo);

// The label rows the list adds for one product: `quantidade` copies of
// base with the instalments, the cash price (less |desconto| percent) and the
// instalment value. Raises "Parcela Invalida!" for instalments outside 1..99
// and "Quantidade Invalida !" above 9999; none for a quantity of 0 or less.
QList<TEtiquetaProduto> EtiquetasDaLista(const TEtiquetaProduto &base, int parcelas, int quantidade, Currency desconto);

enum TOpcaoEcommerce { oeSaldo = 0, oePrecos = 1, oeProdutos = 2 };

// The export file's name: the folder (a separator added when it has none),
// day and month without leading zero, hour and minute in two digits, ".txt".
QString NomeArquivoEcommerce(const QString &pasta, const QDateTime &momento);

// Writes the e-commerce file of the products of `empresa` marked for the
// internet (INTERNET 'S'), a line per product without variants and per
// variant of the others, in Windows-1252 with CR LF, through a temporary file
// (an error leaves no file). Answers how many products and variants were
// written; raises "Não Existem Produtos Marcados para integração Magento web"
// when there is none. status is told each description as it goes.
int ExportarEcommerce(db::Connection &conexao, int empresa, int opcao, const QString &arquivo,
                      const std::function<void(const QString &)> &status = {});

// The information panel of the manual stock movement: the last purchase or
// manual entry, the last output (counter sale, NF-e or manual output), the days
// since it and in stock, and the losses.
struct TInformacoesMovimentacao {
  QString dtcad, ultcom, ultnf, ultqtc, prcust;
  QString Ultsaid, numultve, qtdven, infosai;
  QString Temultven, tempest;
};
TInformacoesMovimentacao busca_dados_produtos(db::Connection &conexao, int empresa, int produto,
                                              const QDateTime &agora);

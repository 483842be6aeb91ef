#pragma once
// Product labels: the bar codes the register makes up (internal, grid item,
// scale), the label rows queued for printing and the prices they carry, and
// the EPL2 commands of the two-up price label.
#include "platform/rtl/currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

// EAN-13 check digit of the first 12 digits of texto.
QString DigitoEAN13(const QString &texto);
// "777", the code in at least 9 digits and the check digit: 42 -> 7770000000425.
QString GerarCodigoBarrasInterno(int codigo);
// Bar code of a variant-grid item: "7898888", the item code and the check
// digit, 13 characters (see GeraEANGD for codes beyond five digits).
QString GerarCodigoBarrasGrade(int item);

// Scale code of a product: prefixo's first character ("2" when blank), the
// code padded to `digitos` (4 when not above 0), then trailing zeros up to
// tamanho - 1 characters (tamanho 8 when not above 0); empty when tamanho - 1
// is below 2. With the defaults product 15 gets 2001500.
QString CodigoBalanca(int codigo, int tamanho, int digitos, const QString &prefixo);
// The product's scale code from the company's scale settings
// (VENDAS_PARAMETROS); empty when no scale model is configured.
QString Gera_prefixo(db::Connection &conexao, int empresa, int codigo);

// One label to print, as the label screens and their queue hold it.
struct TEtiquetaProduto {
  int CODIGO = 0;
  int fk_produto = 0;
  QString CODBARRA;
  QString DESCRICAO;
  Currency PR_VENDA;
  Currency PRECO_ATACADO;
  QString REFERENCIA;
  QString APLICACAO;
  QString DESC_GRUPO;
  QString DESC_MARCA;
  QString UNIDADE;
  int qtd_atacado = 0;
  QString COLECAO;
  QString Tamanho;
  QString Cor;
  QString Validade;
  QDate dt_ult_com;
  QString antatu;
  int prazo_etiq = 0;
  Currency preco_vista;
  Currency valor_parcela;
  bool operator==(const TEtiquetaProduto &) const = default;
};

// The label queue of the running program: rows the product list and the
// register add, taken by the standard label screen when it opens.
QList<TEtiquetaProduto> &FilaEtiquetas();

// Price less |desconto| percent of it (the sign of the setting does not matter).
Currency PrecoVistaEtiqueta(Currency preco, Currency desconto);
// Price divided by the instalments, to 3 decimals, halves away from zero.
// Raises Exception for fewer than one instalment.
Currency ValorParcelaEtiqueta(Currency preco, int parcelas);

// The label of product `codigo` (with its group and brand), cut to the
// queue's column sizes; none when there is no such product.
bool LerEtiquetaProduto(db::Connection &conexao, int codigo, TEtiquetaProduto &etiqueta);
// `PARCELAS` of payment method 6, or of the first method when there is none.
int ParcelasPadraoEtiqueta(db::Connection &conexao);

// The EPL2 commands of the list, two labels side by side per sheet (an odd
// last one on the left), each line ended by CR LF, in Windows-1252.
QByteArray GerarEPL2(const QList<TEtiquetaProduto> &etiquetas, const QString &fantasia);
// A text as an EPL2 string value: backslash and double quote escaped, line
// breaks turned into blanks so that a value never starts a command.
QByteArray TextoEPL2(const QString &texto);
// The device of a port of the label screen ("Lpt1:" -> /dev/usb/lp0,
// "com1:" -> /dev/ttyS0); any other text is used as a path.
QString DispositivoPorta(const QString &porta);
// Writes the commands to the port; raises Exception when it cannot.
void EnviarEPL2(const QString &porta, const QByteArray &comandos);

#pragma once
// Money-side routines that the sale, sale-closing, finance and point-of-sale
// screens share: cash-book lines and the mirror of a transfer, the reversal of
// everything a sale left in the finance tables, small clean-ups, late-payment
// days and interest, instalment text, bank-slip numbers and the Ceará
// payment-linking rule.
#include "platform/rtl/currency.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
class Query;
} // namespace db

// One incoming cash-book line on the connection's default transaction; the
// caller commits.
void InsereCaixa(db::Connection &conexao, int Empresa, int IDCR, int FKPLANO, int FKCONTA, int ID_USUARIO,
                 const QString &TIPO_MOVIMENTO, const QString &FPG, const QString &DOC, const QString &HISTORICO,
                 const QString &TRANSFERENCIA, const QString &ECARTAO, Currency ENTRADA);

// Handlers of a cash-book query (CAIXA): a new line gets its entry date and,
// before it is posted, its key; after a post the line is committed together
// with, for a transfer (TRANSFERENCIA 1), its locked mirror on the destination
// account, so that a transfer never exists without its other half.
void qryCaixaNewRecord(db::Query &DataSet);
void qryCaixaBeforePost(db::Query &DataSet);
void qryCaixaAfterPost(db::Query &DataSet);
// Binds the three handlers above to a query of CAIXA.
void LigaEventosCaixa(db::Query &qryCaixa);
// A new PESSOA_CONTA row gets its key.
void qryCCBeforePost(db::Query &DataSet);

// Reverses the financial side of sale Codigo in one transaction of its own:
// the audit event, the remittance marked cancelled and every cash-book,
// receivable, customer-account, account-movement and used-credit row deleted;
// an error leaves all of it as it was. The remittance file is deleted only
// once the rows are gone.
void EstornaFinanceiro(db::Connection &conexao, int Codigo, int idUsuario);
// Deletes the remittance file Caminho when it exists and marks the remittance
// Arquivo cancelled.
void DeletaRemessa(db::Connection &conexao, const QString &Caminho, const QString &Arquivo);
void LimpaCaixa(db::Connection &conexao, int Codigo);
void limpaFlagCR(db::Connection &conexao, int Codigo);
void limpaFlagCP(db::Connection &conexao, int Codigo);
// Deletes the reserved sales of register ACaixa that have no items, except ACodigoCorrente.
void LimpaReservadasVazias(db::Connection &conexao, int ACaixa, int ACodigoCorrente);
bool VendaTemDevolucaoAtiva(db::Connection &conexao, int aVenda);
// The sale has an NFC-e that was neither only saved nor left offline.
bool checanfce(db::Connection &conexao, int Codigo);
// "dd/mm/yyyy 0,00" pairs of the sale's receivables, separated by blanks.
QString GetParcelas(db::Connection &conexao, int Codigo);

// Days between the due date and DataAtual when DataAtual is later than the
// due date plus Carencia grace days (the grace days count); otherwise 0.
double DiasAtraso(const QDate &DataVencimento, const QDate &DataAtual, int Carencia);
// Interest of a receivable due DTVENCIMENTO, today, by the company's grace
// days and interest per day.
double CalculaJuros(db::Connection &conexao, int Empresa, const QDate &DTVENCIMENTO);

double BuscaValor(db::Connection &conexao, int Codigo, const QString &tp);
double BuscaTaxaCartao(db::Connection &conexao, int id);

// The next bank-slip number: the largest slip number plus one, or the first
// number configured in CBR_CONFIG (at least 1). Each number is reserved, so
// two terminals never get the same one.
int RetornoNumeroBoleto(db::Connection &conexao);
// Gives receivable Codigo a slip number (and TIPO 'B') unless it has one.
void UpdateTipoBoleto(db::Connection &conexao, int Codigo);

bool VinculacaoPagObrigatoriaCE(db::Connection &conexao);
QDate DataVigenciaGrupoVincPag(const QString &AGrupo, const QDate &ADtOverride);

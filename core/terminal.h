#pragma once
// The row of this computer in VENDAS_TERMINAIS: created on the first start,
// refreshed on every start, and what the program reads from it (kind of point
// of sale, TEF settings).
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Connection;
class Query;
} // namespace db

struct TConfiguracaoTEF;

// The first address of this computer's own host name, in dotted form.
QString GetLocalIP();
// The address the terminal row records: the first address of an interface
// that is up and not the loopback, else the loopback's.
QString EnderecoIPDaEstacao();
// The program's file name cut before its first point ("Tarvendo").
QString NomeDoPrograma();

// What CriaTerminal writes that does not come from the database.
struct TEstacao {
  QString nome;               // this computer's name, the key of its row
  std::optional<int> empresa; // the current company, when there is one
  QString ip;
  QString programa;
  QDateTime agora; // its date is the system date of the row
};

// qryTerminal: this computer's row (parameter NOME), with the defaults of a new
// row given by its OnNewRecord from the company that empresaAtual answers.
void PreparaQryTerminal(db::Query &qryTerminal, std::function<std::optional<int>()> empresaAtual);
void qryTerminalNewRecord(db::Query &qryTerminal, std::optional<int> empresa);

// Creates the row on the first start, refreshes IP, TARVENDO (when empty) and
// DATA_SISTEMA (when empty or older than today) afterwards; leaves qryTerminal
// open on the row. Database errors reach the caller.
void CriaTerminal(db::Query &qryTerminal, const TEstacao &estacao);
// Positions qryTerminal, without reopening it, on the row of that name.
bool AbreTerminal(db::Query &qryTerminal, const QString &nome);
// "DELIVERY", "RESTAURANTE" or "PDV" from the current row.
QString TipoPDV(db::Query &qryTerminal);
// Stores the company chosen at login in the row of that computer.
void AtualizaTerminal(db::Connection &conexao, const QString &nome, int idEmpresa);
// Deletes the row of that computer, and only while no company exists, so that
// a company read that failed can never wipe the settings of the other
// terminals. Answers the rows deleted.
int LimpaTerminais(db::Connection &conexao, const QString &nome);
// Clears the card data of the payment lines of a transaction.
void LimpaTEF(db::Connection &conexao, const QString &NSU);

// The TEF settings of the current terminal row, with the software house from
// CONFIG (qryParametro) and the establishment from the current company.
TConfiguracaoTEF ConfiguracaoTEF(db::Query &qryTerminal, db::Query &qryParametro, db::Query &qryEmpresa);
// Makes the TEF form ready: true at once when it is already started;
// otherwise configures and activates it from the terminal row. A failure is
// shown as "Falha ao inicializar o TEF Digital: " and the answer is false.
bool InicializaTef(db::Query &qryTerminal, db::Query &qryParametro, db::Query &qryEmpresa);

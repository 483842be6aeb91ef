#pragma once
// Keys and numbers of new rows: the largest value plus one (reserved so that
// two terminals never get the same key), database generators, and the fiscal
// series counters shared by every terminal.
#include <QString>
#include <functional>

namespace db {
class Connection;
}

// Largest value of Campo plus one, in the whole of Tabela (filtra 'N') or among
// the rows whose column `where` equals Valor (filtra 'S'). The number handed
// out is recorded in CONTADOR_CHAVE in a transaction of its own, so a second
// call, from this or any other terminal, never gets it again.
int Numerador(db::Connection &conexao, const QString &Tabela, const QString &Campo, const QString &filtra,
              const QString &where, const QString &Valor);

// Reserves a number that is not a key but must not be handed out twice
// (e.g. bank-slip numbers): the answer is at least Proximo and above every
// number reserved before under the same Tabela, Campo and Filtro.
int ReservaNumero(db::Connection &conexao, const QString &Tabela, const QString &Campo, const QString &Filtro,
                  int Proximo);

// Next value of the generator GEN_<pTabela>_ID.
int GetCodigoGenerator(db::Connection &conexao, const QString &pTabela);

// The number of the next document of that company, model ("55", "65" or "RPS")
// and series, from CONTADOR_FISCAL in a transaction of its own; with
// aForcarReinicio the series starts again at aNumeroInicial.
int ProximoNumeroFiscal(db::Connection &conexao, const QString &aModelo, int aEmpresa, const QString &aSerie,
                        int aNumeroInicial, bool aForcarReinicio);

// Highest NF-e number of that series and company; 0 when there is none.
int GeraNumeroNFe(db::Connection &conexao, int idEmpresa, int idserie);

// A finished sale (VENDAS_MASTER.SITUACAO = 'F') has that code.
bool VerificaCodigoVenda(db::Connection &conexao, int Codigo);

// INTERVALO of the first payment method of that TIPO; 0 when there is none.
int BuscaIntervalo(db::Connection &conexao, const QString &tipo);

// Attempts at a counter row before a lock conflict reaches the caller.
constexpr int TentativasNumerador = 12;
// The pause, in milliseconds, between two attempts after a lock conflict or a
// lost race on a new counter row; tests replace it to count and skip the waits.
extern std::function<void(int ms)> EsperaNumerador;

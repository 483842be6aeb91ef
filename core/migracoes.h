#pragma once
// The migration script as data: cutting it into steps, their identities and
// checksums, the pending rule against the ledger and the state listing. No
// database and no window here, so every rule can be checked on plain text.
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// One step of the script.
struct TMigracao {
  QString ID;
  QString Descricao;
  QChar Tipo = QLatin1Char('U'); // 'U' applied once, 'R' repeatable
  QString Checksum;
  bool Explicita = false;
  QStringList Corpo; // body lines as they stand (the header line excluded)
};

// One ledger row as read into memory.
struct TMigracaoAplicada {
  QChar Situacao = QLatin1Char('E'); // 'O' applied, 'E' failed
  QString Checksum;
  int Tentativas = 0;
  QDateTime AplicadaEm;
  int DuracaoMs = 0;
  QString Erro;
};

// One line of the state listing.
struct TLinhaEstado {
  int Ordem = 0; // 1-based script position, 0 for an orphan
  QString ID;
  QString Descricao;
  QString Tipo;     // "unica" or "repetivel"
  QString Situacao; // "APLICADA", "PENDENTE", "ERRO" or "ORFA"
  QDateTime AplicadaEm;
  int DuracaoMs = 0;
  int Tentativas = 0;
  QString Erro;
};

// Warnings of the parsing and of the pending rule (the runner logs them as AVISO and counts them).
using TAvisoMigracao = std::function<void(const QString &texto)>;

// Lines of the script text: a leading byte-order mark dropped, CR LF or LF.
QStringList LinhasDoScript(const QString &texto);

// The human description of a block of lines (step or statement caption).
QString DescreverBloco(const QStringList &linhas);

// MD5 of the normalised body: trailing blanks, blank lines and CR do not count.
QString ChecksumCorpo(const QStringList &corpo);

// A COMMIT line ends a legacy block or a chunk ("COMMIT", "COMMIT;", "COMMIT WORK").
bool EhLinhaCommit(const QString &linha);

// Cuts the script into its ordered steps. Headers (and the COMMIT lines of
// legacy blocks) count only outside literals and block comments; a literal or
// comment left open to the end of the script is warned about.
std::vector<TMigracao> LerMigracoes(const QStringList &linhas, const TAvisoMigracao &aviso);

// Positions (0-based, ascending) of the steps still to run.
QList<int> CalcularPendentes(const std::vector<TMigracao> &migracoes, const QMap<QString, TMigracaoAplicada> &aplicadas,
                             const TAvisoMigracao &aviso);

// Cuts a step body into statements, each with its caption: after a line whose
// last character is a ';' outside literals and comments.
void DividirComandos(const QStringList &corpo, QList<QStringList> &comandos, QStringList &legendas);

// One line per step in script order, then one per orphaned ledger row.
QList<TLinhaEstado> MontarEstado(const std::vector<TMigracao> &migracoes,
                                 const QMap<QString, TMigracaoAplicada> &aplicadas, const QList<int> &pendentes);

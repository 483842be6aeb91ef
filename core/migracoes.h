#pragma once
// The migration script as data: cutting it into steps, their identities and
// checksums, the pending rule against the ledger and the state listing. No
// database and no window here, so every rule can be checked on plain text.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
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

// Reads a reference table carried in the program by its path under the
// resources (e.g. "referencia/municipios-ibge.csv"); nullopt when absent.
using TLerReferencia = std::function<std::optional<QByteArray>(const QString &arquivo)>;

// The program's reader: the resource ":/<arquivo>".
std::optional<QByteArray> LerReferenciaDoPrograma(const QString &arquivo);

// Replaces each load line of the script
//   --#carga <arquivo> -> <TABELA> (<COLUNA>=<coluna do arquivo>, ...) MATCHING (<COLUNA>, ...)
// by guarded upserts of every row of that comma-separated file (header row
// first, UTF-8), cut into EXECUTE BLOCKs of at most 60 statements that run as
// one statement of the step (one commit). The rows thus become part of the step's text and
// checksum: a repeatable step reruns when its table changes. A line that
// cannot be expanded becomes a statement that fails with the reason, and is
// warned about.
QStringList ExpandirCargas(const QStringList &linhas, const TLerReferencia &ler, const TAvisoMigracao &aviso);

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

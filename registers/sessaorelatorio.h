#pragma once
// What the HTML reports and their viewer take from the logged-in session: the
// connection their queries run on, the company row and the user named in the
// report header, this computer's name and the clock. They come from the
// central data module; tests hand their own.
#include <QString>
#include <functional>

class QDateTime;

namespace db {
class Connection;
class Query;
} // namespace db

struct TSessaoRelatorio {
  db::Connection *Conexao = nullptr; // queries of ExecutarSQL and the terminal's printer
  db::Query *qryEmpresa = nullptr;   // the company's row; read only while open
  QString vUsuario;                  // user named in the header
  QString Computador;                // key of this terminal's row; empty: the host name
  std::function<QDateTime()> Agora;  // empty: the system clock
};

// The session of the central data module (empty before it exists).
TSessaoRelatorio SessaoRelatorio();

// The session's clock, or the system's when it has none.
QDateTime AgoraDa(const TSessaoRelatorio &sessao);
// This terminal's name: the session's, else the machine's host name.
QString ComputadorDa(const TSessaoRelatorio &sessao);
// Trimmed RAZAO and CNPJ of the company row when it is open, else empty.
QString RazaoEmpresaDa(const TSessaoRelatorio &sessao);
QString CnpjEmpresaDa(const TSessaoRelatorio &sessao);

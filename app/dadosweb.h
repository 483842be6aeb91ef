#pragma once
// The remote app database module: one global instance, created at start-up in
// its fixed place. It holds the connection to the companion sales app's MySQL
// (or MariaDB) database; on creation it only reads the connection settings
// from CONFIG, and never connects by itself.
#include <QObject>
#include <QString>

struct st_mysql;

// A connection to a MySQL/MariaDB server through the MariaDB client library.
class TConexaoMySQL {
public:
  TConexaoMySQL() = default;
  ~TConexaoMySQL();
  TConexaoMySQL(const TConexaoMySQL &) = delete;
  TConexaoMySQL &operator=(const TConexaoMySQL &) = delete;

  // "host" or "host:port" (3306 when no port is given).
  QString Server;
  QString Database;
  QString User_Name;
  QString Password;
  int TempoLimite = 5; // seconds to connect

  // Connects again with the current parameters; throws Exception with the
  // server's or the library's message when it cannot.
  void Reconectar();
  void Desconectar();
  bool Conectado() const { return mysql_ != nullptr; }

private:
  st_mysql *mysql_ = nullptr;
};

class TDadosWeb : public QObject {
  Q_OBJECT
public:
  explicit TDadosWeb(QObject *owner = nullptr);
  ~TDadosWeb() override;

  // Reads SERVIDOR_APP, DATABASE_APP, USUARIO_APP and SENHA_APP into the
  // connection's parameters; a failure is told and leaves them as they were.
  void CarregarConexao();

  TConexaoMySQL ConexaoAPP;
};

extern TDadosWeb *DadosWeb;

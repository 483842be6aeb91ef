#include "dadosweb.h"

#include "core/dados.h"
#include "core/segredos.h"

#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/ui/messages.h"

#include <mysql.h>

using namespace Qt::StringLiterals;

TDadosWeb *DadosWeb = nullptr;

TConexaoMySQL::~TConexaoMySQL() { Desconectar(); }

void TConexaoMySQL::Desconectar() {
  if (mysql_) mysql_close(mysql_);
  mysql_ = nullptr;
}

void TConexaoMySQL::Reconectar() {
  Desconectar();
  MYSQL *m = mysql_init(nullptr);
  if (!m) throw Exception(u"Sem memória para a conexão MySQL"_s);
  const unsigned int tempo = unsigned(qMax(1, TempoLimite));
  mysql_options(m, MYSQL_OPT_CONNECT_TIMEOUT, &tempo);
  mysql_options(m, MYSQL_OPT_READ_TIMEOUT, &tempo);
  QString host = Server.trimmed();
  unsigned int porta = 3306;
  const int doisPontos = host.lastIndexOf(u':');
  if (doisPontos > 0) {
    bool ok = false;
    const unsigned int p = host.mid(doisPontos + 1).toUInt(&ok);
    if (ok && p > 0 && p < 65536) {
      porta = p;
      host.truncate(doisPontos);
    }
  }
  const QByteArray h = host.toUtf8(), u = User_Name.toUtf8(), s = Password.toUtf8(), d = Database.toUtf8();
  // TCP always: an empty host or "localhost" would otherwise mean the local socket.
  const unsigned int protocolo = MYSQL_PROTOCOL_TCP;
  mysql_options(m, MYSQL_OPT_PROTOCOL, &protocolo);
  if (!mysql_real_connect(m, h.isEmpty() ? "127.0.0.1" : h.constData(), u.constData(), s.constData(),
                          d.isEmpty() ? nullptr : d.constData(), porta, nullptr, 0)) {
    const QString erro = QString::fromUtf8(mysql_error(m));
    mysql_close(m);
    throw Exception(erro);
  }
  mysql_ = m;
}

TDadosWeb::TDadosWeb(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("DadosWeb"));
  DadosWeb = this;
  if (Dados) CarregarConexao();
}

TDadosWeb::~TDadosWeb() {
  if (DadosWeb == this) DadosWeb = nullptr;
}

void TDadosWeb::CarregarConexao() {
  db::Query &p = *Dados->qryParametro;
  try {
    if (!p.Active()) p.Open();
  } catch (const std::exception &) {
    // Without the settings record the connection keeps its designed parameters;
    // the stored settings are never emptied for it.
    return;
  }
  try {
    if (p.IsEmpty()) return;
    const QString servidor = p.FieldByName(u"SERVIDOR_APP"_s).AsString().trimmed();
    const QString database = p.FieldByName(u"DATABASE_APP"_s).AsString().trimmed();
    const QString usuario = p.FieldByName(u"USUARIO_APP"_s).AsString().trimmed();
    const QString senha = p.FieldByName(u"SENHA_APP"_s).AsString().trimmed();
    if (!servidor.isEmpty()) ConexaoAPP.Server = servidor;
    if (!database.isEmpty()) ConexaoAPP.Database = DecifraSegredo(database);
    if (!usuario.isEmpty()) ConexaoAPP.User_Name = DecifraSegredo(usuario);
    if (!senha.isEmpty()) ConexaoAPP.Password = DecifraSegredo(senha);
  } catch (const std::exception &e) {
    // The stored settings are kept: a value this computer cannot read may be
    // readable on the one that wrote it.
    ui::error(u"Erro ao carregar os dados de conexão: "_s + QString::fromUtf8(e.what()));
  }
}

#include "permissoes.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"

#include <QSet>

void InserePermissoes(db::Connection &conexao, int aUsuario, int aTela) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("INSERT INTO PEMISSOES (FKUSUARIO, FKTELA, VISUALIZAR, EXCLUIR, EDITAR, INCLUIR, VISIVEL) "
                          "VALUES (:USUARIO, :TELA, 'S', 'S', 'S', 'S', 'S')"));
  q.ParamByName(QStringLiteral("USUARIO")).SetAsInteger(aUsuario);
  q.ParamByName(QStringLiteral("TELA")).SetAsInteger(aTela);
  try {
    q.ExecSQL();
  } catch (const db::DatabaseError &e) {
    // Two terminals starting at once complete the same rights.
    if (e.Category() != db::ErrorCategory::UniqueKey) throw;
  }
  if (conexao.InTransaction()) conexao.Commit();
}

void AjustaPermissoes(db::Connection &conexao) {
  db::Query telas(conexao);
  telas.Open(QStringLiteral("SELECT CODIGO FROM TELAS ORDER BY CODIGO"));
  db::Query usuarios(conexao);
  usuarios.Open(QStringLiteral("SELECT CODIGO FROM USUARIOS ORDER BY LOGIN"));
  db::Query permissoes(conexao);
  permissoes.SetSQL(QStringLiteral("SELECT FKTELA FROM PEMISSOES WHERE FKUSUARIO = :FK"));
  for (usuarios.First(); !usuarios.Eof(); usuarios.Next()) {
    const int usuario = usuarios.FieldByName(QStringLiteral("CODIGO")).AsInteger();
    permissoes.Close();
    permissoes.ParamByName(QStringLiteral("FK")).SetAsInteger(usuario);
    permissoes.Open();
    QSet<int> tem;
    for (permissoes.First(); !permissoes.Eof(); permissoes.Next())
      tem.insert(permissoes.FieldByName(QStringLiteral("FKTELA")).AsInteger());
    for (telas.First(); !telas.Eof(); telas.Next()) {
      const int tela = telas.FieldByName(QStringLiteral("CODIGO")).AsInteger();
      if (!tem.contains(tela)) InserePermissoes(conexao, usuario, tela);
    }
  }
}

void UpdateTela(db::Connection &conexao, const QString &aMenu, const QString &aform) {
  // A transaction of its own, so that a failure here takes nothing of the
  // caller's pending work with it.
  db::Transaction transacao(conexao);
  try {
    transacao.StartTransaction();
    db::Query q(conexao, &transacao);
    q.SetSQL(QStringLiteral("update telas set grupo=:grupo where tela=:tela"));
    q.ParamByName(QStringLiteral("grupo")).SetAsString(aform);
    q.ParamByName(QStringLiteral("tela")).SetAsString(aMenu);
    q.ExecSQL();
    transacao.Commit();
  } catch (const std::exception &) {
    try {
      if (transacao.InTransaction()) transacao.Rollback();
    } catch (const std::exception &) {
      // Nothing more can be done; the screen still opens.
    }
  }
}

void PreparaQryPermissoesBotao(db::Query &q) {
  q.SetSQL(QStringLiteral("SELECT P.VISUALIZAR, P.EDITAR, P.INCLUIR, P.EXCLUIR FROM PEMISSOES P "
                          "JOIN TELAS T ON T.CODIGO = P.FKTELA "
                          "WHERE T.GRUPO = :GRUPO AND P.FKUSUARIO = :USUARIO ORDER BY T.CODIGO"));
}

void Habilitacoes(db::Connection &conexao, db::Query &qryPermissoesBotao, const QString &aMenu, const QString &aform,
                  int idUsuario) {
  UpdateTela(conexao, aMenu, aform);
  qryPermissoesBotao.Close();
  qryPermissoesBotao.ParamByName(QStringLiteral("GRUPO")).SetAsString(aform);
  qryPermissoesBotao.ParamByName(QStringLiteral("USUARIO")).SetAsInteger(idUsuario);
  qryPermissoesBotao.Open();
}

bool DireitoDaTela(db::Query &q, const QString &direito) {
  static const QStringList direitos = {QStringLiteral("VISUALIZAR"), QStringLiteral("INCLUIR"),
                                       QStringLiteral("EDITAR"), QStringLiteral("EXCLUIR")};
  if (!direitos.contains(direito)) return true;
  if (!q.Active() || q.IsEmpty()) return false;
  q.First();
  return q.FieldByName(direito).AsString() == QLatin1String("S");
}

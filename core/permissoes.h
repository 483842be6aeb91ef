#pragma once
// Rights per user and screen: every user has one PEMISSOES row per TELAS row,
// and a screen opened through a menu entry learns its rights from them.
#include <QString>

namespace db {
class Connection;
class Query;
} // namespace db

// The rights row of user aUsuario for screen aTela, every right 'S'. A row
// that another terminal inserted meanwhile counts as done.
void InserePermissoes(db::Connection &conexao, int aUsuario, int aTela);
// Gives every user a rights row for every screen that has none yet.
void AjustaPermissoes(db::Connection &conexao);
// Records aform as the GRUPO of the menu entry aMenu; failures are swallowed.
void UpdateTela(db::Connection &conexao, const QString &aMenu, const QString &aform);

// qryPermissoesBotao: VISUALIZAR, EDITAR, INCLUIR, EXCLUIR of the user's rows
// whose screen opens form GRUPO (parameters GRUPO and USUARIO).
void PreparaQryPermissoesBotao(db::Query &qryPermissoesBotao);
// Ties the form aform to the menu entry aMenu and loads that user's rights for it.
void Habilitacoes(db::Connection &conexao, db::Query &qryPermissoesBotao, const QString &aMenu, const QString &aform,
                  int idUsuario);
// Whether the first row of qryPermissoesBotao grants the right ("INCLUIR",
// "EDITAR", "EXCLUIR", "VISUALIZAR"); no row grants none of them. Other
// rights are not screen rights and are granted.
bool DireitoDaTela(db::Query &qryPermissoesBotao, const QString &direito);

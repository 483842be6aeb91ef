#include "acessofixture.h"

#include "core/dados.h"
#include "core/senhas.h"

#include "platform/db/query.h"
#include "support/migrado.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"

#include <QCoreApplication>

std::optional<dbtest::Template> AppTest::DatabaseTemplate() const { return migratedTemplate(); }

void AppTest::SetUp() {
  DbTest::SetUp();
  setProgramFolder(dir());
  writeFile(QStringLiteral("Banco.ini"),
            (QStringLiteral("[BD]\r\nUSER=SYSDBA\r\nIP=\r\nPath=") + databasePath() + QStringLiteral("\r\n")).toUtf8());
  TDados::TemConexaoInternet = [] { return true; };
  TDados::EncerrarAplicacao = [this] { ++encerramentos; };
  msgs = std::make_unique<ui::testing::ScriptedMessages>();
}

void AppTest::abrirDados() { Dados = new TDados(); }

void AppTest::TearDown() {
  delete Dados;
  Dados = nullptr;
  EmailConfig = TEmail();
  msgs.reset();
  setProgramFolder(QCoreApplication::applicationDirPath());
  DbTest::TearDown();
}


QString AppTest::valor(const QString &sql) {
  db::Query q(conn());
  q.Open(sql);
  const QString v = q.IsEmpty() ? QString() : q.Fields()[0]->AsString();
  q.Close();
  if (conn().InTransaction()) conn().Commit();
  return v;
}

void AppTest::criaUsuario(int codigo, const QString &login, const QString &senha, bool supervisor, bool ativo) {
  db::Query q(conn());
  q.SetSQL(QStringLiteral("INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, ECAIXA, ATIVO, SUPERVISOR) "
                          "VALUES (:CODIGO, :LOGIN, :SENHA, 'C', :ATIVO, :SUPERVISOR)"));
  q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
  q.ParamByName(QStringLiteral("LOGIN")).SetAsString(login);
  q.ParamByName(QStringLiteral("SENHA")).SetAsString(GeraHashSenha(senha, 1000));
  q.ParamByName(QStringLiteral("ATIVO")).SetAsString(ativo ? QStringLiteral("S") : QStringLiteral("N"));
  q.ParamByName(QStringLiteral("SUPERVISOR")).SetAsString(supervisor ? QStringLiteral("S") : QStringLiteral("N"));
  q.ExecSQL();
  if (conn().InTransaction()) conn().Commit();
}

void AppTest::criaEmpresa(int codigo, const QString &fantasia) {
  exec(QStringLiteral("INSERT INTO EMPRESA (CODIGO, FANTASIA) VALUES (%1, '%2')").arg(codigo).arg(fantasia));
}

void AppTest::criaTerminal(const QString &logado) {
  db::Query q(conn());
  q.SetSQL(QStringLiteral("INSERT INTO VENDAS_TERMINAIS (NOME, LOGADO) VALUES (:NOME, :LOGADO)"));
  q.ParamByName(QStringLiteral("NOME")).SetAsString(TDados::Getcomputer());
  q.ParamByName(QStringLiteral("LOGADO")).SetAsString(logado);
  q.ExecSQL();
  if (conn().InTransaction()) conn().Commit();
}

void AppTest::criaTela(int codigo, const QString &tela) {
  exec(QStringLiteral("INSERT INTO TELAS (CODIGO, TELA, NOME) VALUES (%1, '%2', '%2')").arg(codigo).arg(tela));
}

void AppTest::direito(int usuario, int tela, const QString &flags) {
  exec(QStringLiteral("INSERT INTO PEMISSOES (FKUSUARIO, FKTELA, VISUALIZAR, INCLUIR, EDITAR, EXCLUIR, VISIVEL) "
                      "VALUES (%1, %2, '%3', '%4', '%5', '%6', 'S')")
           .arg(usuario)
           .arg(tela)
           .arg(flags.at(0))
           .arg(flags.at(1))
           .arg(flags.at(2))
           .arg(flags.at(3)));
}

#include "principalfixture.h"

#include "support/migrado.h"
#include "app/principal.h"
#include "core/dados.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/ui/testing/driver.h"

#include <QCoreApplication>

std::optional<dbtest::Template> PrincipalTest::DatabaseTemplate() const { return migratedTemplate(); }

void PrincipalTest::SetUp() {
  DbTest::SetUp();
  setProgramFolder(dir());
  writeFile(QStringLiteral("Banco.ini"), (QStringLiteral("[BD]\r\nUSER=SYSDBA\r\nPORT=3050\r\nIP=\r\nPath=") +
                                          databasePath() + QStringLiteral("\r\n"))
                                             .toUtf8());
  TDados::TemConexaoInternet = [] { return true; };
  msgs = std::make_unique<ui::testing::ScriptedMessages>();
  TServicosPrincipal s = ServicosPrincipalPadrao();
  s.CadastrarEmpresa = [this](int codigo) {
    pedidos << QStringLiteral("empresa %1").arg(codigo);
    if (criaEmpresa) criarEmpresa(codigo, QStringLiteral("Mercearia Boa Vista Ltda"), QStringLiteral("Boa Vista"));
  };
  s.PrimeiroUsuario = [this] {
    pedidos << QStringLiteral("primeiro usuario ") + Dados->aUsuario;
    criarUsuario(QStringLiteral("ADMIN"));
  };
  s.Login = [this] {
    pedidos << QStringLiteral("login");
    db::Query q(*Dados->Conexao);
    q.SetSQL(QStringLiteral("SELECT CODIGO, LOGIN FROM USUARIOS WHERE LOGIN = :L"));
    q.ParamByName(QStringLiteral("L")).SetAsString(loginUsuario.isEmpty() ? QStringLiteral("ADMIN") : loginUsuario);
    q.Open();
    Dados->idUsuario = q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
    Dados->vUsuario = q.FieldByName(QStringLiteral("LOGIN")).AsString();
    q.Close();
    Dados->idEmpresa = scalar(QStringLiteral("SELECT MIN(CODIGO) FROM EMPRESA")).toInt();
  };
  s.Confirmar = [this](const QString &pergunta, const QString &texto) {
    pedidos << pergunta + QStringLiteral(" / ") + texto;
    return respostaSair;
  };
  s.Encerrar = [this] { ++encerramentos; };
  servicos = std::make_unique<TServicosPrincipalScope>(s);
}

void PrincipalTest::TearDown() {
  encerrar();
  servicos.reset();
  msgs.reset();
  setProgramFolder(QCoreApplication::applicationDirPath());
  DbTest::TearDown();
}

TfrmPrincipal *PrincipalTest::iniciar() {
  Dados = new TDados();
  principal = std::make_unique<TfrmPrincipal>();
  ui::testing::showActive(principal.get());
  return principal.get();
}

void PrincipalTest::encerrar() {
  if (principal) Dados->vFechaPrograma = true; // the run is over: no question on closing
  principal.reset();
  delete Dados;
  Dados = nullptr;
  EmailConfig = TEmail();
}

void PrincipalTest::criarEmpresa(int codigo, const QString &razao, const QString &fantasia) {
  db::Query q(conn());
  q.SetSQL(QStringLiteral("INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, USA_PDV) VALUES (:C, :R, :F, 'S')"));
  q.ParamByName(QStringLiteral("C")).SetAsInteger(codigo);
  q.ParamByName(QStringLiteral("R")).SetAsString(razao);
  q.ParamByName(QStringLiteral("F")).SetAsString(fantasia);
  q.ExecSQL();
  conn().Commit();
}

int PrincipalTest::criarUsuario(const QString &login) {
  const int codigo = scalar(QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM USUARIOS")).toInt();
  db::Query q(conn());
  q.SetSQL(QStringLiteral(
      "INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, ECAIXA, ATIVO, SUPERVISOR) VALUES (:C, :L, '', 'C', 'S', 'S')"));
  q.ParamByName(QStringLiteral("C")).SetAsInteger(codigo);
  q.ParamByName(QStringLiteral("L")).SetAsString(login);
  q.ExecSQL();
  conn().Commit();
  return codigo;
}

void PrincipalTest::definirDireito(int usuario, const QString &tela, const QString &visualizar) {
  db::Query q(conn());
  q.SetSQL(QStringLiteral("UPDATE PEMISSOES SET VISUALIZAR = :V WHERE FKUSUARIO = :U "
                          "AND FKTELA = (SELECT CODIGO FROM TELAS WHERE TELA = :T)"));
  q.ParamByName(QStringLiteral("V")).SetAsString(visualizar);
  q.ParamByName(QStringLiteral("U")).SetAsInteger(usuario);
  q.ParamByName(QStringLiteral("T")).SetAsString(tela);
  ASSERT_EQ(q.ExecSQL(), 1) << qPrintable(tela);
  conn().Commit();
}




#include "pessoasfixture.h"

#include "core/dados.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"

#include <QCoreApplication>

void PessoasTest::SetUp() {
  DbTest::SetUp();
  setProgramFolder(dir());
  writeFile(QStringLiteral("Banco.ini"),
            (QStringLiteral("[BD]\r\nUSER=SYSDBA\r\nPORT=3050\r\nIP=\r\nPath=") + databasePath() +
             QStringLiteral("\r\n[SERVICOS]\r\nURL_CNPJ=") + servidor.url("/cnpj/") + QStringLiteral("\r\nURL_CEP=") +
             servidor.url("/ws/") + QStringLiteral("\r\n"))
                .toUtf8());
  executa(QStringLiteral("UPDATE OR INSERT INTO CIDADE (CODIGO, DESCRICAO, UF, CODUF) VALUES (3550308, 'SÃO PAULO', "
                         "'SP', 35) MATCHING (CODIGO)"));
  executa(QStringLiteral("UPDATE OR INSERT INTO CIDADE (CODIGO, DESCRICAO, UF, CODUF) VALUES (2304400, 'FORTALEZA', "
                         "'CE', 23) MATCHING (CODIGO)"));
  executa(QStringLiteral("UPDATE OR INSERT INTO CIDADE (CODIGO, DESCRICAO, UF, CODUF) VALUES (3304557, 'RIO DE "
                         "JANEIRO', 'RJ', 33) MATCHING (CODIGO)"));
  executa(QStringLiteral("INSERT INTO EMPRESA (CODIGO, RAZAO, UF, ID_CIDADE, CIDADE, BLOQUEAR_CPF, PESQUISA_POR_PARTE) "
                         "VALUES (1, 'LOJA MATRIZ LTDA', 'SP', 3550308, 'SÃO PAULO', 'N', 'N')"));
  executa(QStringLiteral("INSERT INTO EMPRESA (CODIGO, RAZAO, UF, ID_CIDADE, CIDADE) "
                         "VALUES (2, 'OUTRA EMPRESA LTDA', 'CE', 2304400, 'FORTALEZA')"));
  TDados::TemConexaoInternet = [] { return true; };
  msgs = std::make_unique<ui::testing::ScriptedMessages>();
  Dados = new TDados();
  Dados->idEmpresa = 1;
  Dados->idUsuario = 7;
  Dados->eSupervisor = true;
}

void PessoasTest::TearDown() {
  delete Dados;
  Dados = nullptr;
  msgs.reset();
  setProgramFolder(QCoreApplication::applicationDirPath());
  DbTest::TearDown();
}

void PessoasTest::executa(const QString &sql) {
  db::Query q(conn());
  q.ExecSQL(sql);
  conn().Commit();
}

QString PessoasTest::lido(const QString &sql) {
  auto outra = newConnection();
  db::Query q(*outra);
  q.Open(sql);
  return q.IsEmpty() ? QStringLiteral("<nenhuma>") : q.Fields()[0]->AsString();
}

void PessoasTest::pessoa(int codigo, const QString &razao, const QString &extra, const QString &valores) {
  executa(
      QStringLiteral("INSERT INTO PESSOA (CODIGO, EMPRESA, RAZAO, FANTASIA, TIPO, ATIVO, CLI, FUN, FORN, ADM, PARC%1) "
                     "VALUES (%2, 1, '%3', '%3', 'FÍSICA', 'S', 'S', 'N', 'N', 'N', 'N'%4)")
          .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra)
          .arg(codigo)
          .arg(QString(razao).replace(QLatin1Char('\''), QStringLiteral("''")))
          .arg(valores.isEmpty() ? QString() : QStringLiteral(", ") + valores));
}

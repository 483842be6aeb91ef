#include "esquemacore.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/script.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

struct Coluna {
  const char *tabela;
  const char *coluna;
  const char *tipo;
};

// Tables of other parts of the program, reduced to what these tests read.
const Coluna vizinhas[] = {
    {"EMPRESA", "CODIGO", "INTEGER NOT NULL PRIMARY KEY"},
    {"EMPRESA", "RAZAO", "VARCHAR(100)"},
    {"EMPRESA", "CNPJ", "VARCHAR(18)"},
    {"CONFIG", "CODIGO", "INTEGER NOT NULL PRIMARY KEY"},
    {"CONFIG", "EMPRESA", "VARCHAR(100)"},
    {"CONFIG", "CNPJ", "VARCHAR(18)"},
    {"NFE_MASTER", "CODIGO", "INTEGER NOT NULL PRIMARY KEY"},
    {"NFE_MASTER", "NUMERO", "INTEGER"},
    {"NFE_MASTER", "SERIE", "INTEGER"},
    {"NFE_MASTER", "FKEMPRESA", "INTEGER"},
    {"NFCE_MASTER", "CODIGO", "INTEGER NOT NULL PRIMARY KEY"},
    {"NFCE_MASTER", "NUMERO", "INTEGER"},
    {"NFCE_MASTER", "SERIE", "INTEGER"},
    {"NFCE_MASTER", "FKEMPRESA", "INTEGER"},
    {"NFSE_MASTER", "CODIGO", "INTEGER NOT NULL PRIMARY KEY"},
    {"NFSE_MASTER", "NUMERO_RPS", "INTEGER"},
    {"NFSE_MASTER", "SERIE_RPS", "VARCHAR(5)"},
    {"NFSE_MASTER", "FKEMPRESA", "INTEGER"},
    {"VENDAS_MASTER", "CODIGO", "INTEGER NOT NULL PRIMARY KEY"},
    {"VENDAS_MASTER", "SITUACAO", "CHAR(1)"},
    {"FORMA_PAGAMENTO", "CODIGO", "INTEGER NOT NULL PRIMARY KEY"},
    {"FORMA_PAGAMENTO", "TIPO", "VARCHAR(20)"},
    {"FORMA_PAGAMENTO", "INTERVALO", "INTEGER"},
    {"VENDAS_FPG", "CODIGO", "INTEGER NOT NULL PRIMARY KEY"},
    {"VENDAS_FPG", "NSU", "VARCHAR(50)"},
    {"VENDAS_FPG", "INDICE", "VARCHAR(10)"},
    {"VENDAS_FPG", "REDE", "VARCHAR(50)"},
    {"VENDAS_FPG", "REDECNPJ", "VARCHAR(18)"},
    {"VENDAS_FPG", "FEZ_TEF", "CHAR(1)"},
    {"ITEM_DOC", "CODIGO", "INTEGER NOT NULL PRIMARY KEY"},
    {"ITEM_DOC", "FK_DOC", "VARCHAR(10)"},
    {"ITEM_DOC", "ITEM", "INTEGER"},
};

} // namespace

QString textoDasMigracoes() {
  QFile f(testSourcePath(QStringLiteral("../resources/migracoes.sql")));
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("resources/migracoes.sql not found");
  QString texto = QString::fromUtf8(f.readAll());
  if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
  return texto;
}

void aplicaMigracoes(db::Connection &conexao) {
  db::Script script(conexao);
  script.Execute(textoDasMigracoes());
  if (conexao.InTransaction()) conexao.Commit();
}

void preparaEsquemaCore(db::Connection &conexao) {
  aplicaMigracoes(conexao);
  for (const Coluna &c : vizinhas) {
    const QString tabela = QLatin1String(c.tabela), coluna = QLatin1String(c.coluna);
    if (!conexao.TableExists(tabela))
      conexao.ExecSQL(QStringLiteral("CREATE TABLE %1 (%2 %3)").arg(tabela, coluna, QLatin1String(c.tipo)));
    else if (!conexao.ColumnExists(tabela, coluna))
      conexao.ExecSQL(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tabela, coluna, QLatin1String(c.tipo)));
  }
  if (conexao.InTransaction()) conexao.Commit();
}

dbtest::Template esquemaCore() {
  QByteArray chave = textoDasMigracoes().toUtf8();
  for (const Coluna &c : vizinhas)
    chave += QByteArray(c.tabela) + '.' + c.coluna + ' ' + c.tipo + '\n';
  return dbtest::Template{QStringLiteral("core"), QCryptographicHash::hash(chave, QCryptographicHash::Md5),
                          preparaEsquemaCore};
}

void CoreDbTest::exec(const QString &sql) {
  conn().ExecSQL(sql);
  if (conn().InTransaction()) conn().Commit();
}

QString valorDe(db::Connection &conexao, const QString &sql) {
  db::Query q(conexao);
  q.Open(sql);
  return q.IsEmpty() ? QString() : q.Fields().front()->AsString();
}

#include "uidb.h"

#include "platform/db/connection.h"

std::optional<dbtest::Template> UiDbTest::DatabaseTemplate() const {
  static const char *const statements[] = {
      "CREATE TABLE GRUPO (CODIGO INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(40) NOT NULL)",
      "CREATE GENERATOR GEN_GRUPO",
      "CREATE TABLE PRODUTO (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), PRECO NUMERIC(18,4), "
      "QTD INTEGER, CADASTRO DATE, ATIVO CHAR(1), TIPO CHAR(1), FK_GRUPO INTEGER, CNPJ VARCHAR(20), "
      "OBS BLOB SUB_TYPE TEXT, FOTO BLOB SUB_TYPE 0, BLOQUEADO BOOLEAN)",
      "INSERT INTO GRUPO VALUES (10, 'BEBIDAS')",
      "INSERT INTO GRUPO VALUES (20, 'LIMPEZA')",
      "INSERT INTO PRODUTO (CODIGO, NOME, PRECO, QTD, CADASTRO, ATIVO, TIPO, FK_GRUPO, BLOQUEADO) "
      "VALUES (1, 'AGUA', 1234.5, 10, '2026-01-15', 'S', 'R', 10, FALSE)",
      "INSERT INTO PRODUTO (CODIGO, NOME, PRECO, QTD, CADASTRO, ATIVO, TIPO, FK_GRUPO, BLOQUEADO) "
      "VALUES (2, 'SABAO', 7.25, 3, NULL, 'N', 'S', 20, TRUE)",
      "INSERT INTO PRODUTO (CODIGO, NOME, PRECO, QTD, CADASTRO, ATIVO, TIPO, FK_GRUPO, BLOQUEADO) "
      "VALUES (3, 'SUCO', 0.5, 0, '2026-12-01', 'S', 'R', 10, FALSE)",
  };
  QByteArray key;
  for (const char *s : statements)
    key += s;
  return dbtest::Template{QStringLiteral("ui-screens"), key, [](db::Connection &c) {
                            for (const char *s : statements)
                              c.ExecSQL(QString::fromUtf8(s));
                          }};
}

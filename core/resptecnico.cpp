#include "resptecnico.h"

#include "segredos.h"

#include "platform/db/query.h"

TRespTecnico LerRespTecnico(db::Connection &conexao) {
  TRespTecnico r;
  db::Query q(conexao);
  q.Open(QStringLiteral("SELECT CNPJ, NOME, EMAIL, TELEFONE, IDCSRT, CSRT FROM RESP_TECNICO WHERE CODIGO = 1"));
  if (!q.IsEmpty()) {
    r.CNPJ = q.FieldByName(QStringLiteral("CNPJ")).AsString();
    r.NOME = q.FieldByName(QStringLiteral("NOME")).AsString();
    r.EMAIL = q.FieldByName(QStringLiteral("EMAIL")).AsString();
    r.TELEFONE = q.FieldByName(QStringLiteral("TELEFONE")).AsString();
    r.IDCSRT = q.FieldByName(QStringLiteral("IDCSRT")).AsString();
    r.CSRT = DecifraSegredo(q.FieldByName(QStringLiteral("CSRT")).AsString());
  }
  q.Close();
  return r;
}

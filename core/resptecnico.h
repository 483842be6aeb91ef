#pragma once
// The technical responsible that fiscal documents name (RESP_TECNICO, one
// row, CODIGO 1). The CSRT is a secret shared with the tax authority: it is
// stored enciphered (core/segredos.h) and read back plain only to compute the
// document's digest.
#include <QString>

namespace db {
class Connection;
}

struct TRespTecnico {
  QString CNPJ;
  QString NOME;
  QString EMAIL;
  QString TELEFONE;
  QString IDCSRT;
  QString CSRT; // plain
};

// The stored row with the CSRT deciphered; an empty record when there is none.
// Throws ESegredo when the CSRT cannot be deciphered here.
TRespTecnico LerRespTecnico(db::Connection &conexao);

#pragma once
// Another product already using a barcode or a description, so that the
// register screen can refuse or question a duplicate; and the accepted sets of
// ICMS, CSOSN and PIS/COFINS situation codes.
#include <QString>

namespace db {
class Connection;
}

struct TProdutoConflito {
  bool Existe = false;
  QString Codigo;
  QString Descricao;
};

// The first product other than codigoProduto whose column equals valor (as
// typed). coluna is one of the fixed names below, never user input.
TProdutoConflito VerificarConflito(db::Connection &conexao, const QString &coluna, const QString &valor,
                                   const QString &codigoProduto);
TProdutoConflito VerificarCodigoBarrasDuplicado(db::Connection &conexao, const QString &codBarra,
                                                const QString &codigoProduto);
TProdutoConflito VerificarDescricaoDuplicada(db::Connection &conexao, const QString &descricao,
                                             const QString &codigoProduto);

// The code without full stops, trimmed, cut to its last n characters.
QString DigitosFinais(const QString &codigo, int n);
bool CSTICMSValido(const QString &codigo);
bool CSOSNValido(const QString &codigo);
bool CSTPisCofinsExigeNatRec(const QString &codigo);

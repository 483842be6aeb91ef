#pragma once
// The product record: the values a new PRODUTO row starts with and the
// normalisations every product satisfies before it is written.
#include <QString>
#include <functional>

namespace db {
class Query;
}

// Defaults of a new product, from the company's tax defaults and business
// segment (EMPRESA row empresa); the key is reserved.
void ProdutoNovoRegistro(db::Query &qry, int empresa);
// tipoAoEditar: TIPO when editing began (ignored for a new row, which always
// counts as changed).
void NormalizaProduto(db::Query &qry, const QString &tipoAoEditar);
// Binds the defaults, the normalisations and the memory of TIPO to a query of
// PRODUTO; empresa answers the active company.
void LigaEventosProduto(db::Query &qry, std::function<int()> empresa);

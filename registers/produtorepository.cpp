#include "produtorepository.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"

#include <QStringList>

TProdutoConflito VerificarConflito(db::Connection &conexao, const QString &coluna, const QString &valor,
                                   const QString &codigoProduto) {
  TProdutoConflito r;
  const QString c = coluna.toLower();
  // The column name becomes statement text: only the two known ones pass.
  if (c != QLatin1String("codbarra") && c != QLatin1String("descricao"))
    throw Exception(QStringLiteral("Coluna de verificação inválida: %1").arg(coluna));
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("select codigo, descricao from produto where %1 = :valor and codigo <> :cod").arg(c));
  q.ParamByName(QStringLiteral("valor")).SetAsString(valor);
  bool ok = false;
  const int cod = codigoProduto.trimmed().toInt(&ok);
  q.ParamByName(QStringLiteral("cod")).SetAsInteger(ok ? cod : 0);
  q.Open();
  if (!q.IsEmpty()) {
    r.Existe = true;
    r.Codigo = q.FieldByName(QStringLiteral("CODIGO")).AsString();
    r.Descricao = q.FieldByName(QStringLiteral("DESCRICAO")).AsString();
  }
  return r;
}

TProdutoConflito VerificarCodigoBarrasDuplicado(db::Connection &conexao, const QString &codBarra,
                                                const QString &codigoProduto) {
  return VerificarConflito(conexao, QStringLiteral("codbarra"), codBarra, codigoProduto);
}

TProdutoConflito VerificarDescricaoDuplicada(db::Connection &conexao, const QString &descricao,
                                             const QString &codigoProduto) {
  return VerificarConflito(conexao, QStringLiteral("descricao"), descricao, codigoProduto);
}

QString DigitosFinais(const QString &codigo, int n) {
  QString t = codigo;
  t.remove(QLatin1Char('.'));
  t = t.trimmed();
  return t.size() > n ? t.right(n) : t;
}

bool CSTICMSValido(const QString &codigo) {
  static const QStringList conjunto = {"00", "02", "10", "15", "20", "30", "40", "41",
                                       "50", "51", "53", "60", "61", "70", "90"};
  return conjunto.contains(DigitosFinais(codigo, 2));
}

bool CSOSNValido(const QString &codigo) {
  static const QStringList conjunto = {"101", "102", "103", "201", "202", "203", "300", "400", "500", "900"};
  return conjunto.contains(DigitosFinais(codigo, 3));
}

bool CSTPisCofinsExigeNatRec(const QString &codigo) {
  static const QStringList conjunto = {"04", "06", "07", "08", "09"};
  return conjunto.contains(DigitosFinais(codigo, 2));
}

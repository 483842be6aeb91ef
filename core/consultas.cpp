// One-line lookups of the central data module. They change nothing and pass
// database errors to the caller.
#include "dados.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"

namespace {

// Opens the scratch query with one statement and its parameters.
db::Query &abrir(db::Query &q, const QString &sql, std::initializer_list<std::pair<const char *, QVariant>> params) {
  q.Close();
  q.SetSQL(sql);
  for (const auto &[nome, valor] : params) {
    db::Param &p = q.ParamByName(QString::fromLatin1(nome));
    if (valor.typeId() == QMetaType::Int)
      p.SetAsInteger(valor.toInt());
    else
      p.SetAsString(valor.toString());
  }
  q.Open();
  return q;
}

} // namespace

int TDados::BuscaCodigoIbge(const QString &cidade, const QString &uf) {
  db::Query &q = abrir(*qryConsulta, QStringLiteral("SELECT CODIGO FROM CIDADE WHERE DESCRICAO=:DESCRI AND UF=:UF"),
                       {{"DESCRI", cidade}, {"UF", uf}});
  if (!q.IsEmpty()) return q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
  abrir(q, QStringLiteral("SELECT CODIGO, DESCRICAO FROM CIDADE WHERE UF=:UF"), {{"UF", uf}});
  const QString procurada = cidade.trimmed();
  for (q.First(); !q.Eof(); q.Next())
    if (q.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().compare(procurada, Qt::CaseInsensitive) == 0)
      return q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
  return 0;
}

double TDados::BuscaIcms(const QString &, const QString &UFOrigem, const QString &UFDestino) {
  // PI and TO are words of SQL, so their columns carry an underscore.
  QString coluna = UFDestino;
  if (coluna == QLatin1String("PI"))
    coluna = QStringLiteral("P_I");
  else if (coluna == QLatin1String("TO"))
    coluna = QStringLiteral("T_O");
  db::Query &q = *qryBuscaIcms;
  q.Close();
  q.ParamByName(QStringLiteral("ORIGEM")).SetAsString(UFOrigem);
  q.Open();
  if (q.IsEmpty()) return 0;
  return q.FieldByName(coluna).AsFloat();
}

QString TDados::PegaNomePessoa(int id) {
  db::Query &q = abrir(*qryConsulta, QStringLiteral("select razao from pessoa where codigo=:cod"), {{"cod", id}});
  return q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("RAZAO")).AsString();
}

QString TDados::buscaemailPessoa(int Codigo) {
  db::Query &q =
      abrir(*qryConsulta, QStringLiteral("SELECT EMAIL1 FROM PESSOA WHERE CODIGO = :CODIGO"), {{"CODIGO", Codigo}});
  return q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("EMAIL1")).AsString();
}

int TDados::buscacodigoPessoa(const QString &referencia) {
  db::Query &q = abrir(*qryConsulta, QStringLiteral("SELECT CODIGO FROM PESSOA WHERE REFERENCIA = :REFERENCIA"),
                       {{"REFERENCIA", referencia}});
  return q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
}

int TDados::buscafpg(const QString &tipo) {
  db::Query &q = abrir(*qryConsulta,
                       QStringLiteral("SELECT FIRST 1 CODIGO FROM FORMA_PAGAMENTO WHERE TIPO = :TIPO ORDER BY CODIGO"),
                       {{"TIPO", tipo}});
  return q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
}

int TDados::GetIdFormaForAtalho(const QString &sAtalho) {
  db::Query q(*Conexao);
  abrir(q, QStringLiteral("SELECT FIRST 1 CODIGO FROM FORMA_PAGAMENTO WHERE ATALHO = :ATALHO ORDER BY CODIGO"),
        {{"ATALHO", sAtalho}});
  return q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
}

bool TDados::BuscaPlanoConta(int Codigo) {
  return !abrir(*qryConsulta, QStringLiteral("SELECT CODIGO FROM PLANO WHERE CODIGO = :CODIGO"), {{"CODIGO", Codigo}})
              .IsEmpty();
}

QString TDados::BuscarCFOP(const QString &CFOP) {
  bool ok = false;
  const int codigo = CFOP.trimmed().toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(CFOP));
  const bool existe =
      !abrir(*qryExecute, QStringLiteral("SELECT CODIGO FROM CFOP WHERE CODIGO = :CODIGO"), {{"CODIGO", codigo}})
           .IsEmpty();
  return existe ? QStringLiteral("SIM") : QStringLiteral("NAO");
}

void TDados::limpacadrapido() {
  db::Query q(*Conexao);
  q.SetSQL(QStringLiteral("UPDATE PESSOA SET CNPJ = :VAZIO WHERE CNPJ = :MARCADOR"));
  q.ParamByName(QStringLiteral("VAZIO")).SetAsString(QString());
  q.ParamByName(QStringLiteral("MARCADOR")).SetAsString(QStringLiteral("000.000.000-00"));
  q.ExecSQL();
  if (Conexao->InTransaction()) Conexao->Commit();
}

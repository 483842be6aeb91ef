#include "transferencia.h"

#include "numerador.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QTime>

Currency SaldoConta(db::Connection &conexao, int Conta, const QDate &Ate) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT COALESCE(SUM(COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0)), 0) AS SALDO FROM CAIXA "
                          "WHERE FKCONTA = :CONTA AND EMISSAO <= :ATE"));
  q.ParamByName(QStringLiteral("CONTA")).SetAsInteger(Conta);
  q.ParamByName(QStringLiteral("ATE")).SetAsDate(Ate);
  q.Open();
  const Currency saldo = q.FieldByName(QStringLiteral("SALDO")).AsCurrency();
  q.Close();
  return saldo;
}

namespace {

void insereLancamento(db::Connection &c, db::Transaction &tr, const TTransferencia &t, int codigo, bool saida,
                      int transferencia, int plano) {
  db::Query q(c, &tr);
  q.SetSQL(QStringLiteral(
      "INSERT INTO CAIXA (CODIGO, EMISSAO, HORA_EMISSAO, EMPRESA, DOC, HISTORICO, ENTRADA, SAIDA, TIPO_MOVIMENTO, "
      "ID_USUARIO, FKPLANO, FKCONTA, FKVENDA, TRANSFERENCIA) VALUES (:CODIGO, :EMISSAO, :HORA, :EMPRESA, :DOC, "
      ":HISTORICO, :ENTRADA, :SAIDA, :TIPO, :USUARIO, :PLANO, :CONTA, 0, :TRANSFERENCIA)"));
  q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
  q.ParamByName(QStringLiteral("EMISSAO")).SetAsDate(t.Emissao.isValid() ? t.Emissao : QDate::currentDate());
  q.ParamByName(QStringLiteral("HORA")).SetAsTime(QTime::currentTime());
  q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(t.Empresa);
  q.ParamByName(QStringLiteral("DOC")).SetAsString(QStringLiteral("TRF.") + QString::number(codigo));
  const QString historico =
      saida ? QStringLiteral("TRANSFERÊNCIA P/ ") + t.TextoDestino : QStringLiteral("TRANSFERÊNCIA - ") + t.TextoOrigem;
  q.ParamByName(QStringLiteral("HISTORICO")).SetAsString(historico.left(50));
  q.ParamByName(QStringLiteral("ENTRADA")).SetAsCurrency(saida ? Currency() : t.Valor);
  q.ParamByName(QStringLiteral("SAIDA")).SetAsCurrency(saida ? t.Valor : Currency());
  q.ParamByName(QStringLiteral("TIPO")).SetAsString(saida ? QStringLiteral("TS") : QStringLiteral("TE"));
  q.ParamByName(QStringLiteral("USUARIO")).SetAsInteger(t.Usuario);
  q.ParamByName(QStringLiteral("PLANO")).SetAsInteger(plano);
  q.ParamByName(QStringLiteral("CONTA")).SetAsInteger(saida ? t.ContaOrigem : t.ContaDestino);
  q.ParamByName(QStringLiteral("TRANSFERENCIA")).SetAsInteger(transferencia);
  q.ExecSQL();
}

} // namespace

int GravaTransferencia(db::Connection &conexao, const TTransferencia &t) {
  // Keys are reserved in transactions of their own; a rolled-back transfer
  // only leaves a gap in the numbering.
  const auto chave = [&] {
    return Numerador(conexao, QStringLiteral("CAIXA"), QStringLiteral("CODIGO"), QStringLiteral("N"), QString(),
                     QString());
  };
  db::Transaction tr(conexao);
  tr.StartTransaction();
  try {
    int planoD = 0, planoC = 0;
    {
      db::Query e(conexao, &tr);
      e.SetSQL(QStringLiteral(
          "SELECT ID_PLANO_TRANSFERENCIA_D, ID_PLANO_TRANSFERENCIA_C FROM EMPRESA WHERE CODIGO = :EMPRESA"));
      e.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(t.Empresa);
      e.Open();
      if (!e.IsEmpty()) {
        planoD = e.FieldByName(QStringLiteral("ID_PLANO_TRANSFERENCIA_D")).AsInteger();
        planoC = e.FieldByName(QStringLiteral("ID_PLANO_TRANSFERENCIA_C")).AsInteger();
      }
    }
    const int saida = chave();
    insereLancamento(conexao, tr, t, saida, true, saida, planoD);
    const int entrada = chave();
    insereLancamento(conexao, tr, t, entrada, false, saida, planoC);
    tr.Commit();
    return saida;
  } catch (...) {
    if (tr.InTransaction()) tr.Rollback();
    throw;
  }
}

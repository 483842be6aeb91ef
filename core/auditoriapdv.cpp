#include "auditoriapdv.h"

#include "dados.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <cmath>

namespace {

std::unique_ptr<TAuditoriaPDV> gAuditoria;

// Keys below 1 mean "none" and are stored as NULL.
void chave(db::Query &q, const char *nome, int valor) {
  if (valor < 1)
    q.ParamByName(QLatin1String(nome)).Clear();
  else
    q.ParamByName(QLatin1String(nome)).SetAsInteger(valor);
}

void dinheiro(db::Query &q, const char *nome, double valor) {
  q.ParamByName(QLatin1String(nome)).SetAsCurrency(Currency::fromDouble(valor));
}

} // namespace

TAuditoriaPDV::TAuditoriaPDV(db::Connection &AConexao)
    : FConexao(AConexao), FQuery(std::make_unique<db::Query>(AConexao)) {}

TAuditoriaPDV::~TAuditoriaPDV() = default;

int TAuditoriaPDV::ProximoCodigo(const QString &generator) {
  try {
    FQuery->Close();
    return int(FConexao.GenId(generator, 1));
  } catch (...) {
    return 0;
  }
}

int TAuditoriaPDV::NovoEvento(const QString &AEvento, int AFkVenda, int AOperador, int ASupervisor, int AFkLote,
                              int AQtdItens, double ASubtotal, double ADesconto, double ATotal, double AVlrCaixa,
                              double AVlrGaveta, const QString &AMotivo, const QString &AFormaPagto,
                              const QString &AObs, db::Transaction *ATransacao) {
  const int codigo = ProximoCodigo(QStringLiteral("GEN_AUDITORIA_PDV"));
  if (codigo <= 0) return codigo;
  try {
    // A transaction of its own, so that recording never commits the sale's pending work.
    std::unique_ptr<db::Transaction> propria;
    db::Transaction *tr = ATransacao;
    if (!tr) {
      propria = std::make_unique<db::Transaction>(FConexao);
      propria->StartTransaction();
      tr = propria.get();
    }
    db::Query q(FConexao, tr);
    q.SetSQL(QStringLiteral(
        "INSERT INTO AUDITORIA_PDV (CODIGO, FKEMPRESA, FK_VENDA, EVENTO, ID_OPERADOR, ID_SUPERVISOR, TERMINAL, "
        "MOTIVO, QTD_ITENS, VLR_SUBTOTAL, VLR_DESCONTO, VLR_TOTAL, VLR_CAIXA, VLR_GAVETA, FK_LOTE, FORMA_PAGTO, "
        "ORIGEM, OBS) VALUES (:CODIGO, :FKEMPRESA, :FK_VENDA, :EVENTO, :ID_OPERADOR, :ID_SUPERVISOR, :TERMINAL, "
        ":MOTIVO, :QTD_ITENS, :VLR_SUBTOTAL, :VLR_DESCONTO, :VLR_TOTAL, :VLR_CAIXA, :VLR_GAVETA, :FK_LOTE, "
        ":FORMA_PAGTO, 'APP', :OBS)"));
    q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    chave(q, "FKEMPRESA", Dados ? Dados->idEmpresa : 0);
    chave(q, "FK_VENDA", AFkVenda);
    q.ParamByName(QStringLiteral("EVENTO")).SetAsString(AEvento.left(20));
    chave(q, "ID_OPERADOR", AOperador);
    chave(q, "ID_SUPERVISOR", ASupervisor);
    q.ParamByName(QStringLiteral("TERMINAL")).SetAsString(TDados::Getcomputer().left(60));
    q.ParamByName(QStringLiteral("MOTIVO")).SetAsString(AMotivo.left(255));
    q.ParamByName(QStringLiteral("QTD_ITENS")).SetAsInteger(AQtdItens);
    dinheiro(q, "VLR_SUBTOTAL", ASubtotal);
    dinheiro(q, "VLR_DESCONTO", ADesconto);
    dinheiro(q, "VLR_TOTAL", ATotal);
    dinheiro(q, "VLR_CAIXA", AVlrCaixa);
    dinheiro(q, "VLR_GAVETA", AVlrGaveta);
    chave(q, "FK_LOTE", AFkLote);
    q.ParamByName(QStringLiteral("FORMA_PAGTO")).SetAsString(AFormaPagto.left(120));
    q.ParamByName(QStringLiteral("OBS")).SetAsString(AObs.left(255));
    q.ExecSQL();
    if (propria) propria->Commit();
    return codigo;
  } catch (...) {
    return 0;
  }
}

void TAuditoriaPDV::contexto(const QStringList &v) {
  try {
    FQuery->Close();
    FQuery->SetSQL(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'AUD_FKHDR', :H), "
                                  "RDB$SET_CONTEXT('USER_SESSION', 'AUD_OPER', :O), "
                                  "RDB$SET_CONTEXT('USER_SESSION', 'AUD_SUP', :S), "
                                  "RDB$SET_CONTEXT('USER_SESSION', 'AUD_EVENTO', :E), "
                                  "RDB$SET_CONTEXT('USER_SESSION', 'AUD_MOTIVO', :M) FROM RDB$DATABASE"));
    const char *nomes[] = {"H", "O", "S", "E", "M"};
    for (int i = 0; i < 5; ++i) {
      auto &p = FQuery->ParamByName(QLatin1String(nomes[i]));
      if (v.size() == 5)
        p.SetAsString(v[i]);
      else
        p.Clear();
    }
    FQuery->Open();
    FQuery->Close();
  } catch (...) {
    // The till goes on; the trigger then records the deletion as not audited.
  }
}

void TAuditoriaPDV::AtivarCapturaItens(int AFkHeader, int AOperador, int ASupervisor, const QString &AEvento,
                                       const QString &AMotivo) {
  contexto(QStringList{QString::number(AFkHeader), QString::number(AOperador), QString::number(ASupervisor),
                       AEvento.left(20), AMotivo.left(255)});
}

void TAuditoriaPDV::DesativarCapturaItens() { contexto({}); }

int TAuditoriaPDV::RegistrarEstornoFinanceiro(int AFkVenda, int AOperador, const QString &AFormaPagto,
                                              db::Transaction *ATransacao) {
  try {
    db::Query q(FConexao, ATransacao);
    q.SetSQL(
        QStringLiteral("SELECT (SELECT COALESCE(SUM(COALESCE(ENTRADA, 0)), 0) - COALESCE(SUM(COALESCE(SAIDA, 0)), 0) "
                       "FROM CAIXA WHERE FKVENDA = :V) AS CAIXA, "
                       "(SELECT COALESCE(SUM(COALESCE(ENTRADA, 0)), 0) - COALESCE(SUM(COALESCE(SAIDA, 0)), 0) "
                       "FROM CONTAS_MOVIMENTO WHERE FKVENDA = :V) AS GAVETA, "
                       "(SELECT MIN(LOTE) FROM CONTAS_MOVIMENTO WHERE FKVENDA = :V) AS LOTE FROM RDB$DATABASE"));
    q.ParamByName(QStringLiteral("V")).SetAsInteger(AFkVenda);
    q.Open();
    const double caixa = q.FieldByName(QStringLiteral("CAIXA")).AsFloat();
    const double gaveta = q.FieldByName(QStringLiteral("GAVETA")).AsFloat();
    const int lote = q.FieldByName(QStringLiteral("LOTE")).AsInteger();
    q.Close();
    if (std::fabs(caixa) < 0.005 && std::fabs(gaveta) < 0.005) return 0;
    return NovoEvento(QStringLiteral("ESTORNO_FINANC"), AFkVenda, AOperador, 0, lote, 0, 0, 0, 0, caixa, gaveta,
                      QString(), AFormaPagto, QString(), ATransacao);
  } catch (...) {
    return 0;
  }
}

int TAuditoriaPDV::RegistrarSangria(int AOperador, int ASupervisor, int AFkLote, double AValor,
                                    const QString &AMotivo) {
  return NovoEvento(QStringLiteral("SANGRIA"), 0, AOperador, ASupervisor, AFkLote, 0, 0, 0, AValor, 0, AValor, AMotivo,
                    QString(), QString());
}

TAuditoriaPDV &AuditoriaPDV() {
  if (!gAuditoria) gAuditoria = std::make_unique<TAuditoriaPDV>(*Dados->Conexao);
  return *gAuditoria;
}

void LiberaAuditoriaPDV() { gAuditoria.reset(); }

#pragma once
// The point-of-sale audit trail: events that remove value at the till
// (AUDITORIA_PDV) and, through the delete trigger on VENDAS_DETALHE, a
// snapshot of every sale item deleted (AUDITORIA_PDV_ITEM). The trigger reads
// the header event, operator, supervisor, event and reason from the session
// context of the connection that deletes, so the capture works only for
// deletions on the recorder's own connection. Auditing never interrupts the
// sale: every operation swallows its own errors.
#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Connection;
class Transaction;
class Query;
} // namespace db

class TAuditoriaPDV {
public:
  explicit TAuditoriaPDV(db::Connection &AConexao);
  ~TAuditoriaPDV();

  // One AUDITORIA_PDV row (ORIGEM "APP"), written and committed in a
  // transaction of its own, or in ATransacao when given (then the caller
  // commits). Answers its CODIGO, or 0 when nothing was written.
  int NovoEvento(const QString &AEvento, int AFkVenda, int AOperador, int ASupervisor, int AFkLote, int AQtdItens,
                 double ASubtotal, double ADesconto, double ATotal, double AVlrCaixa, double AVlrGaveta,
                 const QString &AMotivo, const QString &AFormaPagto, const QString &AObs,
                 db::Transaction *ATransacao = nullptr);
  // Links the next VENDAS_DETALHE deletions on this connection to AFkHeader.
  void AtivarCapturaItens(int AFkHeader, int AOperador, int ASupervisor, const QString &AEvento,
                          const QString &AMotivo);
  void DesativarCapturaItens();
  // "ESTORNO_FINANC" when the sale still has money in CAIXA or
  // CONTAS_MOVIMENTO; the event's key or 0.
  int RegistrarEstornoFinanceiro(int AFkVenda, int AOperador, const QString &AFormaPagto,
                                 db::Transaction *ATransacao = nullptr);
  int RegistrarSangria(int AOperador, int ASupervisor, int AFkLote, double AValor, const QString &AMotivo);

private:
  int ProximoCodigo(const QString &generator);
  // Five values (header, operator, supervisor, event, reason), or none to clear.
  void contexto(const QStringList &valores);

  db::Connection &FConexao;
  std::unique_ptr<db::Query> FQuery;
};

// The recorder of the program, made on first use over Dados->Conexao.
TAuditoriaPDV &AuditoriaPDV();
// Drops the program's recorder (tests, and the end of the program).
void LiberaAuditoriaPDV();

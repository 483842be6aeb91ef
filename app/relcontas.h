#pragma once
// The receivables and payables reports share one way of printing: a period
// kind (all, issue, due or settlement date), company, person and situation,
// the instalments with their days overdue, overdue interest and totals.
#include <QDate>
#include <QString>

class QComboBox;
namespace db {
class Query;
}

struct ConfigContas {
  const char *tabela;       // CRECEBER or CPAGAR
  const char *alias;        // cr or cp
  const char *pessoa;       // FKCLIENTE or FKFORNECE
  const char *dataBaixa;    // the settlement date column
  const char *ordemTodos;   // ordering for "<Todos>"
  const char *ordemEmissao; // ordering for the issue date
  const char *campoPago;    // VRECEBIDO or VLPAGO
  const char *totalPago;    // TRECEBIDO or TPAGO
  const char *dataset;
  const char *modelo;
};

// "<TODO O PERÍODO>", or the period kind with its dates.
QString ParametroContas(const QComboBox *periodo, const QDate &inicio, const QDate &fim);
// Builds and opens q from the parameters, then shows the report; inicio and
// fim receive the dates used. A missing template throws "Arquivo Relatório não encontrado!".
void ImprimeContas(const ConfigContas &cfg, db::Query &q, const QComboBox *periodo, int situacao, int empresa,
                   int pessoa, const QDate &pickerInicio, const QDate &pickerFim, QDate &inicio, QDate &fim);

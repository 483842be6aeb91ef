#include "relcontas.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"

#include "core/dados.h"
#include "core/financeiro.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace {

enum Periodo { Todos = 0, Emissao = 1, Vencimento = 2, Baixa = 3 };

// The instalments as the template reads them: the query's fields, the days
// overdue and overdue interest of each row, and the totals of the whole result.
class ContasSource : public report::QueryDataSource {
public:
  ContasSource(db::Query &q, const ConfigContas &cfg, int carencia, double jurosDia)
      : QueryDataSource(q), q_(q), carencia_(carencia), jurosDia_(jurosDia) {
    campos_ = {u"VALOR"_s, u"JUROS"_s, u"DESCONTO"_s, QString::fromLatin1(cfg.campoPago), u"VL_RESTANTE"_s};
    nomes_ = {u"TTOTAL"_s, u"TJUROS"_s, u"TDESCONTO"_s, QString::fromLatin1(cfg.totalPago), u"TSALDO"_s};
    for (q.First(); !q.Eof(); q.Next())
      for (int i = 0; i < 5; ++i)
        totais_[i] += q.FieldByName(campos_[i]).AsCurrency();
    q.First();
  }
  QStringList FieldNames() const override {
    return QueryDataSource::FieldNames() + QStringList{u"DIAS_ATRASO"_s, u"JUROS_ATRASO"_s} + nomes_;
  }
  report::Value FieldValue(const QString &name) const override {
    if (name == u"DIAS_ATRASO") return diasAtraso();
    if (name == u"JUROS_ATRASO")
      return Currency::fromDouble(jurosDia_ * diasAtraso() * q_.FieldByName(u"VL_RESTANTE"_s).AsCurrency().toDouble() /
                                  100.0);
    const int t = nomes_.indexOf(name);
    if (t >= 0) return totais_[t];
    return QueryDataSource::FieldValue(name);
  }

private:
  double diasAtraso() const {
    const db::Field &v = q_.FieldByName(u"DTVENCIMENTO"_s);
    return v.IsNull() ? 0.0 : DiasAtraso(v.AsDate(), QDate::currentDate(), carencia_);
  }
  db::Query &q_;
  int carencia_;
  double jurosDia_;
  QStringList campos_, nomes_;
  Currency totais_[5] = {};
};

} // namespace

QString ParametroContas(const QComboBox *periodo, const QDate &inicio, const QDate &fim) {
  if (periodo->currentIndex() == Todos) return u"<TODO O PERÍODO>"_s;
  return periodo->currentText() + u" DE "_s + inicio.toString(u"dd/MM/yyyy"_s) + u" ATÉ "_s +
         fim.toString(u"dd/MM/yyyy"_s);
}

void ImprimeContas(const ConfigContas &cfg, db::Query &q, const QComboBox *periodo, int situacao, int empresa,
                   int pessoa, const QDate &pickerInicio, const QDate &pickerFim, QDate &inicio, QDate &fim) {
  const QString tabela = QString::fromLatin1(cfg.tabela);
  const QString a = QString::fromLatin1(cfg.alias);
  // 1. Date column, ordering and dates by period kind.
  QString coluna = u"DATA"_s;
  QString ordem = QString::fromLatin1(cfg.ordemEmissao);
  switch (periodo->currentIndex()) {
  case Todos: {
    ordem = QString::fromLatin1(cfg.ordemTodos);
    db::Query &ex = *Dados->qryExecute;
    ex.Close();
    ex.SetSQL(u"SELECT MIN(DATA) AS INICIO, MAX(DATA) AS FIM FROM "_s + tabela);
    ex.Open();
    inicio = ex.FieldByName(u"INICIO"_s).IsNull() ? QDate() : ex.FieldByName(u"INICIO"_s).AsDate();
    fim = ex.FieldByName(u"FIM"_s).IsNull() ? QDate() : ex.FieldByName(u"FIM"_s).AsDate();
    ex.Close();
    break;
  }
  case Vencimento:
    coluna = u"DTVENCIMENTO"_s;
    ordem = u" order by %1.DTVENCIMENTO,%1.CODIGO"_s.arg(a);
    break;
  case Baixa:
    coluna = QString::fromLatin1(cfg.dataBaixa);
    ordem = u" order by %1.%2,%1.CODIGO"_s.arg(a, coluna);
    break;
  default:
    break;
  }
  if (periodo->currentIndex() != Todos) {
    inicio = pickerInicio;
    fim = pickerFim;
  }
  QString sql = u"SELECT %1.*, P.RAZAO FROM %2 %1 LEFT JOIN PESSOA P ON P.CODIGO = %1.%3 "
                "WHERE %1.DOC LIKE :doc AND %1.%4 BETWEEN :data1 AND :data2 /*where*/ /*ordem*/"_s.arg(
                    a, tabela, QString::fromLatin1(cfg.pessoa), coluna);
  // 2.-4. Codes come from the lists (integers); the situations are fixed texts.
  QString filtro;
  if (empresa) filtro += u" AND %1.FKEMPRESA=%2"_s.arg(a).arg(empresa);
  if (pessoa) filtro += u" AND %1.%2=%3"_s.arg(a, QString::fromLatin1(cfg.pessoa)).arg(pessoa);
  switch (situacao) {
  case 1:
    filtro += u" and %1.dtvencimento>=current_date and %1.situacao<>'T'"_s.arg(a);
    break;
  case 2:
    filtro += u" and %1.situacao='T'"_s.arg(a);
    break;
  case 3:
    filtro += u" and %1.dtvencimento<current_date and %1.situacao<>'T'"_s.arg(a);
    break;
  default:
    break;
  }
  // 5. Every occurrence of the marker; "/*ordem*/" stays a comment.
  sql.replace(u"/*where*/"_s, filtro + ordem);
  // 6.
  q.Close();
  q.SetSQL(sql);
  q.ParamByName(u"doc"_s).SetAsString(u"%"_s);
  if (inicio.isValid())
    q.ParamByName(u"data1"_s).SetAsDate(inicio);
  else
    q.ParamByName(u"data1"_s).Clear();
  if (fim.isValid())
    q.ParamByName(u"data2"_s).SetAsDate(fim);
  else
    q.ParamByName(u"data2"_s).Clear();
  q.Open();
  // 7. A missing template is reported.
  report::Report rel = report::Report::load(QString::fromLatin1(cfg.modelo));
  db::Query &e = *Dados->qryEmpresa;
  const bool temEmpresa = e.Active() && !e.IsEmpty();
  ContasSource fonte(q, cfg, temEmpresa ? e.FieldByName(u"CARENCIA_JUROS"_s).AsInteger() : 0,
                     temEmpresa ? e.FieldByName(u"JUROS_DIA"_s).AsFloat() : 0.0);
  rel.setDataSource(QString::fromLatin1(cfg.dataset), &fonte);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, ParametroContas(periodo, inicio, fim));
  ExibirRelatorio()(rel.prepare());
}

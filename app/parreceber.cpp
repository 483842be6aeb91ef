#include "parreceber.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"

#include "core/dados.h"
#include "core/financeiro.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"

#include "ui_parreceber.h"

using namespace Qt::StringLiterals;

namespace {

enum Periodo { Todos = 0, Emissao = 1, Vencimento = 2, Recebimento = 3 };

// The instalments as the template reads them: the query's fields, the days
// overdue and overdue interest of each row, and the totals of the whole result.
class ReceberSource : public report::QueryDataSource {
public:
  ReceberSource(db::Query &q, int carencia, double jurosDia) : QueryDataSource(q), q_(q), carencia_(carencia), jurosDia_(jurosDia) {
    for (q.First(); !q.Eof(); q.Next()) {
      totais_[0] += q.FieldByName(u"VALOR"_s).AsCurrency();
      totais_[1] += q.FieldByName(u"JUROS"_s).AsCurrency();
      totais_[2] += q.FieldByName(u"DESCONTO"_s).AsCurrency();
      totais_[3] += q.FieldByName(u"VRECEBIDO"_s).AsCurrency();
      totais_[4] += q.FieldByName(u"VL_RESTANTE"_s).AsCurrency();
    }
    q.First();
  }
  QStringList FieldNames() const override {
    return QueryDataSource::FieldNames() + QStringList{u"DIAS_ATRASO"_s, u"JUROS_ATRASO"_s} + nomesTotais();
  }
  report::Value FieldValue(const QString &name) const override {
    if (name == u"DIAS_ATRASO")
      return diasAtraso();
    if (name == u"JUROS_ATRASO")
      return Currency::fromDouble(jurosDia_ * diasAtraso() * q_.FieldByName(u"VL_RESTANTE"_s).AsCurrency().toDouble() / 100.0);
    const int t = nomesTotais().indexOf(name);
    if (t >= 0) return totais_[t];
    return QueryDataSource::FieldValue(name);
  }

private:
  static QStringList nomesTotais() { return {u"TTOTAL"_s, u"TJUROS"_s, u"TDESCONTO"_s, u"TRECEBIDO"_s, u"TSALDO"_s}; }
  double diasAtraso() const {
    const db::Field &v = q_.FieldByName(u"DTVENCIMENTO"_s);
    return v.IsNull() ? 0.0 : DiasAtraso(v.AsDate(), QDate::currentDate(), carencia_);
  }
  db::Query &q_;
  int carencia_;
  double jurosDia_;
  Currency totais_[5] = {};
};

} // namespace

TfrmParReceber::TfrmParReceber(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParReceber>()),
      qryCR_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  const QDate hoje = QDate::currentDate();
  ui_->MaskInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  ui_->MaskFim->setDate(hoje);
  PreencheListaIrrestrita(ui_->cbEmpresa, *Dados->Conexao,
                          u"SELECT CODIGO, FANTASIA FROM EMPRESA WHERE CODIGO > 0 ORDER BY FANTASIA"_s,
                          u"<todas as empresas>"_s);
  PreencheListaIrrestrita(ui_->cbCliente, *Dados->Conexao,
                          u"SELECT CODIGO, RAZAO FROM PESSOA WHERE CLI = 'S' ORDER BY RAZAO"_s, u"<todos os clientes>"_s);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParReceber::~TfrmParReceber() = default;

QString TfrmParReceber::Parametro() const {
  if (ui_->cbPeriodo->currentIndex() == Todos) return u"<TODO O PERÍODO>"_s;
  return ui_->cbPeriodo->currentText() + u" DE "_s + DTIni.toString(u"dd/MM/yyyy"_s) + u" ATÉ "_s +
         DTFim.toString(u"dd/MM/yyyy"_s);
}

void TfrmParReceber::btnImpClick() {
  // 1. Date column, ordering and dates by period kind.
  QString coluna = u"DATA"_s;
  QString ordem = u" order by cr.Data,cr.CODIGO"_s;
  const int periodo = ui_->cbPeriodo->currentIndex();
  if (periodo == Todos) {
    db::Query &ex = *Dados->qryExecute;
    ex.Close();
    ex.SetSQL(u"SELECT MIN(DATA) AS INICIO, MAX(DATA) AS FIM FROM CRECEBER"_s);
    ex.Open();
    DTIni = ex.FieldByName(u"INICIO"_s).IsNull() ? QDate() : ex.FieldByName(u"INICIO"_s).AsDate();
    DTFim = ex.FieldByName(u"FIM"_s).IsNull() ? QDate() : ex.FieldByName(u"FIM"_s).AsDate();
    ex.Close();
  } else {
    DTIni = ui_->MaskInicio->date();
    DTFim = ui_->MaskFim->date();
    if (periodo == Vencimento) {
      coluna = u"DTVENCIMENTO"_s;
      ordem = u" order by cr.DTVENCIMENTO,cr.CODIGO"_s;
    } else if (periodo == Recebimento) {
      coluna = u"DATA_RECEBIMENTO"_s;
      ordem = u" order by cr.DATA_RECEBIMENTO,cr.CODIGO"_s;
    }
  }
  QString sql = u"SELECT CR.*, P.RAZAO FROM CRECEBER CR LEFT JOIN PESSOA P ON P.CODIGO = CR.FKCLIENTE "
                "WHERE CR.DOC LIKE :doc AND CR.%1 BETWEEN :data1 AND :data2 /*where*/ /*ordem*/"_s.arg(coluna);
  // 2.-4. Codes come from the lists (integers); the situations are fixed texts.
  QString filtro;
  if (const int empresa = CodigoEscolhido(ui_->cbEmpresa)) filtro += u" AND CR.FKEMPRESA="_s + QString::number(empresa);
  if (const int cliente = CodigoEscolhido(ui_->cbCliente)) filtro += u" AND CR.FKCLIENTE="_s + QString::number(cliente);
  switch (ui_->cbSituacao->currentIndex()) {
  case 1:
    filtro += u" and cr.dtvencimento>=current_date and cr.situacao<>'T'"_s;
    break;
  case 2:
    filtro += u" and cr.situacao='T'"_s;
    break;
  case 3:
    filtro += u" and cr.dtvencimento<current_date and cr.situacao<>'T'"_s;
    break;
  default:
    break;
  }
  // 5. Every occurrence of the marker; "/*ordem*/" stays a comment.
  sql.replace(u"/*where*/"_s, filtro + ordem);
  // 6.
  db::Query &q = *qryCR_;
  q.Close();
  q.SetSQL(sql);
  q.ParamByName(u"doc"_s).SetAsString(u"%"_s);
  if (DTIni.isValid()) q.ParamByName(u"data1"_s).SetAsDate(DTIni); else q.ParamByName(u"data1"_s).Clear();
  if (DTFim.isValid()) q.ParamByName(u"data2"_s).SetAsDate(DTFim); else q.ParamByName(u"data2"_s).Clear();
  q.Open();
  // 7. A missing template is reported (the load throws "Arquivo Relatório não encontrado!").
  report::Report rel = report::Report::load(u"RelReceber"_s);
  db::Query &e = *Dados->qryEmpresa;
  const bool temEmpresa = e.Active() && !e.IsEmpty();
  ReceberSource receber(q, temEmpresa ? e.FieldByName(u"CARENCIA_JUROS"_s).AsInteger() : 0,
                        temEmpresa ? e.FieldByName(u"JUROS_DIA"_s).AsFloat() : 0.0);
  rel.setDataSource(u"frxDBReceber"_s, &receber);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, Parametro());
  ExibirRelatorio()(rel.prepare());
}

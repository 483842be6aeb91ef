#include "parcurvaabc.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"

#include "core/dados.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exception.h"
#include "platform/ui/messages.h"

#include "ui_parcurvaabc.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const char *const SqlVendas = R"(SELECT VD.ID_PRODUTO, CAST(SUM(VD.QTD) AS NUMERIC(18,2)) AS QTD,
       CAST(SUM(VD.TOTAL) AS NUMERIC(18,2)) AS TOTAL
FROM VENDAS_DETALHE VD
JOIN VENDAS_MASTER VM ON VM.CODIGO = VD.FKVENDA
WHERE VM.SITUACAO NOT IN ('A', 'C') AND VM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 /*where*/
GROUP BY VD.ID_PRODUTO
ORDER BY 3 DESC, 1)";

const char *const SqlCurva = R"(SELECT C.ID_PRODUTO, P.DESCRICAO, C.QTD, C.TOTAL, C.PERCENTUAL, C.CURVA, C.FKEMPRESA
FROM CURVA_ABC C
LEFT JOIN PRODUTO P ON P.CODIGO = C.ID_PRODUTO
WHERE C.ID_CALCULO = :ID
ORDER BY C.CURVA, C.TOTAL DESC, C.ID_PRODUTO)";

QDate dataDoCampo(const QString &texto) {
  const QDate d = QDate::fromString(texto, u"dd/MM/yyyy"_s);
  if (!d.isValid()) throw Exception(u"'"_s + texto + u"' não é uma data válida"_s);
  return d;
}

} // namespace

QChar ClasseCurvaABC(double percentual, bool primeiro) {
  if (primeiro || percentual <= 80.0) return u'A';
  if (percentual <= 95.0) return u'B';
  return u'C';
}

qint64 CalculaCurvaABC(db::Connection &conexao, const QString &estacao, int empresa, const QDate &inicio,
                       const QDate &fim) {
  db::Transaction tr(conexao);
  tr.StartTransaction();
  try {
    db::Query q(conexao, &tr);
    q.Open(u"SELECT NEXT VALUE FOR GEN_CURVA_ABC_CALCULO FROM RDB$DATABASE"_s);
    const qint64 id = q.Fields()[0]->AsInt64();
    q.Close();

    db::Query limpa(conexao, &tr);
    limpa.SetSQL(u"DELETE FROM CURVA_ABC WHERE ESTACAO = :ESTACAO AND ID_CALCULO < :ID"_s);
    limpa.ParamByName(u"ESTACAO"_s).SetAsString(estacao);
    limpa.ParamByName(u"ID"_s).SetAsInt64(id);
    limpa.ExecSQL();

    db::Query vendas(conexao, &tr);
    vendas.SetSQL(QString::fromUtf8(SqlVendas));
    vendas.SetMacro(u"where"_s, empresa ? u" AND VM.FKEMPRESA = :EMPRESA"_s : QString());
    vendas.ParamByName(u"DATA1"_s).SetAsDate(inicio);
    vendas.ParamByName(u"DATA2"_s).SetAsDate(fim);
    if (empresa) vendas.ParamByName(u"EMPRESA"_s).SetAsInteger(empresa);
    vendas.Open();
    Currency geral;
    for (vendas.First(); !vendas.Eof(); vendas.Next())
      geral += vendas.FieldByName(u"TOTAL"_s).AsCurrency();

    db::Query insere(conexao, &tr);
    insere.SetSQL(u"INSERT INTO CURVA_ABC (ID_CALCULO, ESTACAO, ID_PRODUTO, QTD, TOTAL, PERCENTUAL, CURVA, FKEMPRESA) "
                  "VALUES (:ID, :ESTACAO, :PRODUTO, :QTD, :TOTAL, :PERCENTUAL, :CURVA, :EMPRESA)"_s);
    Currency acumulado;
    bool primeiro = true;
    for (vendas.First(); !vendas.Eof(); vendas.Next()) {
      const Currency total = vendas.FieldByName(u"TOTAL"_s).AsCurrency();
      acumulado += total;
      double percentual = 0;
      if (geral > Currency()) percentual = std::round(acumulado.toDouble() / geral.toDouble() * 10000.0) / 100.0;
      insere.ParamByName(u"ID"_s).SetAsInt64(id);
      insere.ParamByName(u"ESTACAO"_s).SetAsString(estacao);
      insere.ParamByName(u"PRODUTO"_s).SetAsInteger(vendas.FieldByName(u"ID_PRODUTO"_s).AsInteger());
      insere.ParamByName(u"QTD"_s).SetAsCurrency(vendas.FieldByName(u"QTD"_s).AsCurrency());
      insere.ParamByName(u"TOTAL"_s).SetAsCurrency(total);
      insere.ParamByName(u"PERCENTUAL"_s).SetAsFloat(percentual);
      insere.ParamByName(u"CURVA"_s).SetAsString(QString(ClasseCurvaABC(percentual, primeiro)));
      if (empresa)
        insere.ParamByName(u"EMPRESA"_s).SetAsInteger(empresa);
      else
        insere.ParamByName(u"EMPRESA"_s).Clear();
      insere.ExecSQL();
      primeiro = false;
    }
    tr.Commit();
    return id;
  } catch (...) {
    if (tr.InTransaction()) tr.Rollback();
    throw;
  }
}

TfrmParCurvaABC::TfrmParCurvaABC(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParCurvaABC>()),
      qryCurva_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  PreencheListaIrrestrita(ui_->cbEmpresa, *Dados->Conexao,
                          u"SELECT CODIGO, FANTASIA FROM EMPRESA WHERE CODIGO >= 0 ORDER BY FANTASIA"_s,
                          u"<todas as empresas>"_s);
  const QDate hoje = QDate::currentDate();
  ui_->MaskInicio->setText(DataRel(QDate(hoje.year(), hoje.month(), 1)));
  ui_->MaskFim->setText(DataRel(hoje));
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParCurvaABC::~TfrmParCurvaABC() = default;

QString TfrmParCurvaABC::Parametro() const {
  if (!ui_->chkPeriodo->isChecked()) return u"TODOS"_s;
  return u"PERÍODO DE "_s + ui_->MaskInicio->text() + u" ATÉ "_s + ui_->MaskFim->text();
}

void TfrmParCurvaABC::btnImpClick() {
  const bool periodo = ui_->chkPeriodo->isChecked();
  const QDate inicio = periodo ? dataDoCampo(ui_->MaskInicio->text()) : QDate(1000, 1, 1);
  const QDate fim = periodo ? dataDoCampo(ui_->MaskFim->text()) : QDate(9999, 12, 31);
  const qint64 id =
      CalculaCurvaABC(*Dados->Conexao, TDados::Getcomputer(), CodigoEscolhido(ui_->cbEmpresa), inicio, fim);
  db::Query &q = *qryCurva_;
  q.Close();
  q.SetSQL(QString::fromUtf8(SqlCurva));
  q.ParamByName(u"ID"_s).SetAsInt64(id);
  q.Open();
  if (q.IsEmpty()) {
    ui::information(u"Não existe nenhum registro para ser visualizado!"_s);
    return;
  }
  report::Report rel = report::Report::load(u"RelCurvaABC"_s);
  report::QueryDataSource dados(q);
  rel.setDataSource(u"frxDBVendas"_s, &dados);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, Parametro());
  ExibirRelatorio()(rel.prepare());
}

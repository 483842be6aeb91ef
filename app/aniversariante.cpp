#include "aniversariante.h"

#include "exiberelatorio.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"
#include "platform/rtl/exception.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/errors.h"

#include "ui_aniversariante.h"

#include <QDate>
#include <QFile>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace {

// Each birthday and each end of the span as month * 100 + day, so that a
// span runs over calendar days whatever the year; a start after the end
// (December to January) wraps round the turn of the year.
const QString &sqlCapturado() {
  static const QString sql = uR"(SELECT CODIGO, RAZAO, FANTASIA, CELULAR1, CELULAR2, ENDERECO, MUNICIPIO, DT_NASC
FROM (SELECT P.CODIGO, P.RAZAO, P.FANTASIA, P.CELULAR1, P.CELULAR2, P.ENDERECO, P.MUNICIPIO, P.DT_NASC,
             EXTRACT(MONTH FROM P.DT_NASC) * 100 + EXTRACT(DAY FROM P.DT_NASC) AS DIA_MES,
             CAST(:mes1 AS INTEGER) * 100 + CAST(:dia1 AS INTEGER) AS INICIO,
             CAST(:mes2 AS INTEGER) * 100 + CAST(:dia2 AS INTEGER) AS FIM
      FROM PESSOA P WHERE P.DT_NASC IS NOT NULL) X
WHERE (X.INICIO <= X.FIM AND X.DIA_MES BETWEEN X.INICIO AND X.FIM)
   OR (X.INICIO > X.FIM AND (X.DIA_MES >= X.INICIO OR X.DIA_MES <= X.FIM)))"_s;
  return sql;
}

int inteiro(const QString &texto) {
  bool ok = false;
  const int v = texto.trimmed().toInt(&ok);
  if (!ok) throw EConvertError(u"'%1' is not a valid integer value"_s.arg(texto));
  return v;
}

struct Coluna {
  const char *campo;
  const char *titulo;
  int largura;
};
const Coluna kColunas[] = {
    {"CODIGO", "CÓDIGO", 70},        {"RAZAO", "NOME", 240},          {"FANTASIA", "APELIDO", 140},
    {"DT_NASC", "DT. NASC.", 90},    {"CELULAR1", "CELULAR 1", 110},  {"CELULAR2", "CELULAR 2", 110},
    {"ENDERECO", "ENDEREÇO", 220},   {"MUNICIPIO", "CIDADE", 140},
};

} // namespace

TFrmAniversariante::TFrmAniversariante(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::FrmAniversariante>()),
      qryCons_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  qryCons_->SetSQL(sqlCapturado());
  dsCons_ = new ui::DataSource(qryCons_.get(), this);
  dsCons_->autoEdit = false;
  ui_->DBGridEh1->setDataSource(dsCons_);
  ui_->DBGridEh1->setReadOnly(true);
  QList<ui::GridColumn> colunas;
  for (const Coluna &c : kColunas) {
    ui::GridColumn g;
    g.field = QString::fromLatin1(c.campo);
    g.title = QString::fromUtf8(c.titulo);
    g.width = c.largura;
    colunas << g;
  }
  ui_->DBGridEh1->setColumns(colunas);
  auto guardado = [](auto f) {
    return [f] {
      try {
        f();
      } catch (const std::exception &e) {
        ui::reportException(e);
      }
    };
  };
  connect(ui_->btnFiltrar, &QPushButton::clicked, this, guardado([this] { btnFiltrarClick(); }));
  connect(ui_->btnImp, &QPushButton::clicked, this, guardado([this] { btnImpClick(); }));
}

TFrmAniversariante::~TFrmAniversariante() {
  ui_->DBGridEh1->setDataSource(nullptr);
  dsCons_->setDataSet(nullptr);
}

void TFrmAniversariante::btnFiltrarClick() {
  db::Query &q = *qryCons_;
  q.Close();
  if (!ui_->ChkPeriodo->isChecked()) {
    const QDate hoje = QDate::currentDate();
    ui_->maskInicio->setText(hoje.addDays(-180).toString(u"dd/MM/yyyy"_s));
    ui_->maskFim->setText(hoje.toString(u"dd/MM/yyyy"_s));
  }
  const QString inicio = ui_->maskInicio->text();
  const QString fim = ui_->maskFim->text();
  const int dia1 = inteiro(inicio.mid(0, 2)), mes1 = inteiro(inicio.mid(3, 2));
  const int dia2 = inteiro(fim.mid(0, 2)), mes2 = inteiro(fim.mid(3, 2));
  // Only one of three fixed clauses is added to the statement.
  static const char *const ordens[] = {" ORDER BY RAZAO", " ORDER BY CODIGO", " ORDER BY DT_NASC"};
  const int i = qBound(0, ui_->combocons->currentIndex(), 2);
  q.SetSQL(sqlCapturado() + u"\n"_s + QString::fromLatin1(ordens[i]));
  q.ParamByName(u"dia1"_s).SetAsInteger(dia1);
  q.ParamByName(u"mes1"_s).SetAsInteger(mes1);
  q.ParamByName(u"dia2"_s).SetAsInteger(dia2);
  q.ParamByName(u"mes2"_s).SetAsInteger(mes2);
  q.Open();
  if (q.IsEmpty()) throw Exception(u"Nenhum aniversariante neste período !"_s);
}

void TFrmAniversariante::btnImpClick() {
  const QString caminho = report::Report::templatePath(u"RelAniversariante"_s);
  if (!QFile::exists(caminho)) throw Exception(u"Arquivo Relatório não encontrado!"_s);
  db::Query &q = *qryCons_;
  if (!q.Active() || q.IsEmpty()) return;
  report::Report rel = report::Report::fromFile(caminho);
  report::QueryDataSource pessoas(q);
  rel.setDataSource(u"frxDbAniversariante"_s, &pessoas);
  db::Query &e = *Dados->qryEmpresa;
  const bool temEmpresa = e.Active() && !e.IsEmpty();
  rel.setVariable(u"EMPRESA_RAZAO"_s, temEmpresa ? e.FieldByName(u"RAZAO"_s).AsString() : QString());
  rel.setVariable(u"EMPRESA_FANTASIA"_s, temEmpresa ? e.FieldByName(u"FANTASIA"_s).AsString() : QString());
  rel.setVariable(u"INICIO"_s, ui_->maskInicio->text());
  rel.setVariable(u"FIM"_s, ui_->maskFim->text());
  const report::Document doc = rel.prepare();
  q.First();
  ExibirRelatorio()(doc);
}

void TFrmAniversariante::keyPressEvent(QKeyEvent *event) {
  const QWidget *foco = focusWidget();
  if (event->key() == Qt::Key_F5 && (foco == nullptr || foco == this)) {
    try {
      btnImpClick();
    } catch (const std::exception &e) {
      ui::reportException(e);
    }
    return;
  }
  ui::Form::keyPressEvent(event);
}

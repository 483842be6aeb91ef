#include "dashboard.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/rtl/exception.h"

#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "ui_dashboard.h"

using namespace Qt::StringLiterals;

namespace {

const QString FormatoData = u"dd/MM/yyyy"_s;

QDate dataDoCampo(const QLineEdit *campo) {
  const QDate d = QDate::fromString(campo->text(), FormatoData);
  if (!d.isValid()) throw Exception(u"'"_s + campo->text() + u"' não é uma data válida"_s);
  return d;
}

void poePeriodo(QLineEdit *inicio, QLineEdit *fim, const QDate &de, const QDate &ate) {
  inicio->setText(de.toString(FormatoData));
  fim->setText(ate.toString(FormatoData));
}

// "#######0.00" with the decimal comma.
QString valor(double v) { return QString::number(v, 'f', 2).replace(u'.', u','); }

double soma(const QString &sql, const QDate &de, const QDate &ate, bool comPeriodo = true) {
  db::Query q(*Dados->Conexao);
  q.SetSQL(sql);
  if (comPeriodo) {
    q.ParamByName(u"DATA1"_s).SetAsDate(de);
    q.ParamByName(u"DATA2"_s).SetAsDate(ate);
  }
  q.ParamByName(u"EMPRESA"_s).SetAsInteger(Dados->idEmpresa);
  q.Open();
  return q.Fields()[0]->IsNull() ? 0.0 : q.Fields()[0]->AsFloat();
}

} // namespace

Tfrmdashboard::Tfrmdashboard(QWidget *parent) : ui::Form(parent), ui_(std::make_unique<Ui::frmdashboard>()) {
  ui_->setupUi(this);
  auto *grafico = new QChart;
  grafico->setTitle(u"Grafico Atendimento Por Horario"_s);
  QFont fonte = grafico->titleFont();
  fonte.setBold(true);
  grafico->setTitleFont(fonte);
  grafico->setTitleBrush(QColor(0, 128, 192));
  PieSeries2 = new QPieSeries(grafico);
  grafico->addSeries(PieSeries2);
  grafico->legend()->setAlignment(Qt::AlignRight);
  ui_->DBChart1->setChart(grafico);
  ui_->DBChart1->setRenderHint(QPainter::Antialiasing);
  setActions({{u"btncalc"_s, {}, [this] { btncalcClick(); }, {}},
              {u"cxImprimir"_s, {}, [this] { cxImprimirClick(); }, {}},
              {u"cxSair"_s, {}, [this] { cxSairClick(); }, {}}});
}

Tfrmdashboard::~Tfrmdashboard() = default;

void Tfrmdashboard::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  // Every showing recomputes the current month.
  const QDate hoje = QDate::currentDate();
  ui_->DateTimePicker1->setDate(QDate(hoje.year(), hoje.month(), 1));
  ui_->DateTimePicker2->setDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
  btncalcClick();
}

void Tfrmdashboard::btncalcClick() {
  const QDate inicio = ui_->DateTimePicker1->date(), fim = ui_->DateTimePicker2->date();
  // The month before covers whole calendar months, whatever days the pickers hold.
  const QDate antInicio = QDate(inicio.year(), inicio.month(), 1).addMonths(-1);
  const QDate fimAnt = QDate(fim.year(), fim.month(), 1).addMonths(-1);
  const QDate antFim = QDate(fimAnt.year(), fimAnt.month(), fimAnt.daysInMonth());
  poePeriodo(ui_->maskInicio, ui_->maskFim, inicio, fim);
  Card1();
  poePeriodo(ui_->MaskInicio2, ui_->MaskFim2, antInicio, antFim);
  Card2();
  poePeriodo(ui_->MaskInicio3, ui_->MaskFim3, inicio, fim);
  Card3();
  poePeriodo(ui_->MaskInicio4, ui_->MaskFim4, antInicio, antFim);
  Card4();
  poePeriodo(ui_->MaskInicio5, ui_->MaskFim5, inicio, fim);
  Card5();
}

int Tfrmdashboard::contaCompras(QLineEdit *inicio, QLineEdit *fim) {
  // Purchases of every company.
  db::Query q(*Dados->Conexao);
  q.SetSQL(u"SELECT COUNT(ID) AS CTOTAL FROM COMPRA WHERE DTEMISSAO BETWEEN :DATA1 AND :DATA2"_s);
  q.ParamByName(u"DATA1"_s).SetAsDate(dataDoCampo(inicio));
  q.ParamByName(u"DATA2"_s).SetAsDate(dataDoCampo(fim));
  q.Open();
  return q.Fields()[0]->AsInteger();
}

double Tfrmdashboard::somaVendas(QLineEdit *inicio, QLineEdit *fim) {
  return soma(u"SELECT SUM(TOTAL) FROM VENDAS_MASTER WHERE DATA_SAIDA BETWEEN :DATA1 AND :DATA2 "
              "AND SITUACAO = 'F' AND FKEMPRESA = :EMPRESA"_s,
              dataDoCampo(inicio), dataDoCampo(fim));
}

void Tfrmdashboard::Card1() { ui_->Edit1->setText(QString::number(contaCompras(ui_->maskInicio, ui_->maskFim))); }

void Tfrmdashboard::Card2() { ui_->Edit2->setText(QString::number(contaCompras(ui_->MaskInicio2, ui_->MaskFim2))); }

void Tfrmdashboard::Card3() {
  const QDate de = dataDoCampo(ui_->MaskInicio3), ate = dataDoCampo(ui_->MaskFim3);
  const QString vendas = valor(somaVendas(ui_->MaskInicio3, ui_->MaskFim3));
  ui_->edit3->setText(vendas);
  ui_->Label4->setText(vendas);
  ui_->Label6->setText(valor(soma(u"SELECT SUM(VLPAGO) FROM CPAGAR WHERE DATA_PAGAMENTO BETWEEN :DATA1 AND :DATA2 "
                                  "AND SITUACAO = 'T' AND FKEMPRESA = :EMPRESA"_s,
                                  de, ate)));
  ui_->Label8->setText(valor(soma(u"SELECT SUM(VL_RESTANTE) FROM CPAGAR WHERE DTVENCIMENTO BETWEEN :DATA1 AND :DATA2 "
                                  "AND SITUACAO <> 'T' AND FKEMPRESA = :EMPRESA"_s,
                                  de, ate)));
  ui_->Label2->setText(valor(soma(u"SELECT SUM(VL_RESTANTE) FROM CPAGAR WHERE DTVENCIMENTO < CURRENT_DATE "
                                  "AND SITUACAO <> 'T' AND FKEMPRESA = :EMPRESA"_s,
                                  {}, {}, false)));
}

void Tfrmdashboard::Card4() { ui_->Edit4->setText(valor(somaVendas(ui_->MaskInicio4, ui_->MaskFim4))); }

void Tfrmdashboard::Card5() {
  db::Query q(*Dados->Conexao);
  q.SetSQL(u"SELECT EXTRACT(HOUR FROM HORA) AS HORA FROM VENDAS_MASTER WHERE DATA_SAIDA BETWEEN :DATA1 AND :DATA2 "
           "AND SITUACAO = 'F' AND FKEMPRESA = :EMPRESA ORDER BY 1"_s);
  q.ParamByName(u"DATA1"_s).SetAsDate(dataDoCampo(ui_->MaskInicio5));
  q.ParamByName(u"DATA2"_s).SetAsDate(dataDoCampo(ui_->MaskFim5));
  q.ParamByName(u"EMPRESA"_s).SetAsInteger(Dados->idEmpresa);
  q.Open();
  // Without sales the count, the ticket and the chart keep what they showed.
  if (q.IsEmpty()) return;
  FDHoras.clear();
  int n = 0;
  for (; !q.Eof(); q.Next()) {
    const QString hora = q.Fields()[0]->IsNull() ? QString() : QString::number(q.Fields()[0]->AsInteger());
    auto it = std::find_if(FDHoras.begin(), FDHoras.end(), [&](const auto &h) { return h.first == hora; });
    if (it != FDHoras.end())
      it->second += 1;
    else
      FDHoras.append({hora, 1});
    ++n;
  }
  ui_->ttatend->setText(QString::number(n));
  const double vendas = ui_->edit3->text().replace(u',', u'.').toDouble();
  ui_->tickmedio->setText(valor(vendas / n));
  desenhaGrafico();
}

void Tfrmdashboard::desenhaGrafico() {
  PieSeries2->clear();
  QPieSlice *maior = nullptr;
  for (const auto &[hora, quanti] : std::as_const(FDHoras)) {
    QPieSlice *fatia = PieSeries2->append(hora, quanti);
    fatia->setLabel(hora);
    fatia->setLabelVisible(true);
    if (!maior || quanti > maior->value()) maior = fatia;
  }
  if (maior) {
    maior->setExploded(true);
    maior->setExplodeDistanceFactor(0.3);
  }
}

void Tfrmdashboard::cxImprimirClick() {
  QPrinter impressora(QPrinter::HighResolution);
  impressora.setPageOrientation(QPageLayout::Landscape);
  QPrintPreviewDialog previa(&impressora, this);
  connect(&previa, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) {
    QPainter pintor(p);
    ui_->DBChart1->render(&pintor);
  });
  previa.exec();
}

void Tfrmdashboard::cxSairClick() {
  PieSeries2->clear();
  FDHoras.clear();
  close();
}

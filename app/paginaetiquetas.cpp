#include "paginaetiquetas.h"

#include "core/dados.h"
#include "core/numerador.h"

#include "platform/db/connection.h"
#include "platform/device/vorudevice.h"
#include "platform/db/query.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include "ui_paginaetiquetas.h"

#include <QPrinterInfo>
#include <QTabBar>
#include <QTableView>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kBarra = u"CÓDIGO DE BARRA"_s;
const char *const kCodigosBarra[] = {"9788543105932", "9788543105933", "9788543105933"};

bool emEdicao(const db::Query &q) {
  return q.State() == db::DatasetState::Edit || q.State() == db::DatasetState::Insert;
}

struct Campo {
  QString descricao;
  int coluna, linha;
  QString fonte; // as stored; empty when there is none
};

} // namespace

TFrmPaginaEtiquetas::TFrmPaginaEtiquetas(QWidget *parent)
    : QWidget(parent), ui_(std::make_unique<Ui::FrmPaginaEtiquetas>()),
      qryEtiqueta_(std::make_unique<db::Query>(*Dados->Conexao)),
      qryEtq_Campos_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  qryEtiqueta_->SetSQL(u"SELECT * FROM ETIQUETAS ORDER BY CODIGO"_s);
  qryEtq_Campos_->SetSQL(u"SELECT * FROM ETIQUETA_CAMPOS WHERE FK_ETIQUETAS = :ID ORDER BY CODIGO"_s);
  // Each post is committed at once, as the other settings records do.
  auto commit = [](db::Query &) {
    if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
  };
  qryEtiqueta_->AfterPost = commit;
  qryEtq_Campos_->AfterPost = commit;
  qryEtq_Campos_->OnNewRecord = [this](db::Query &q) {
    q.FieldByName(u"CODIGO"_s)
        .SetAsInteger(Numerador(*Dados->Conexao, u"ETIQUETA_CAMPOS"_s, u"CODIGO"_s, u"N"_s, {}, {}));
    q.FieldByName(u"FK_ETIQUETAS"_s).SetAsInteger(qryEtiqueta_->FieldByName(u"CODIGO"_s).AsInteger());
    q.FieldByName(u"VISIVEL"_s).SetAsString(u"S"_s);
  };
  dtsEtiqueta_ = new ui::DataSource(qryEtiqueta_.get(), this);
  dtsCampos_ = new ui::DataSource(qryEtq_Campos_.get(), this);
  ui::bindControls(ui_->tsConfigEtq, dtsEtiqueta_);
  ui_->grdEtiquetas->setDataSource(dtsEtiqueta_);
  ui_->grdEtiquetas->setReadOnly(true);
  auto coluna = [](const char *campo, const char *titulo, int largura, bool editavel) {
    ui::GridColumn c;
    c.field = QString::fromLatin1(campo);
    c.title = QString::fromUtf8(titulo);
    c.width = largura;
    c.readOnly = !editavel;
    return c;
  };
  ui_->grdEtiquetas->setColumns({coluna("CODIGO", "Código", 80, false), coluna("DESCRICAO", "Descrição", 400, false)});
  ui_->grdCampos->setDataSource(dtsCampos_);
  const QList<ui::GridColumn> colunas{coluna("DESCRICAO", "Campo", 150, true), coluna("COLUNA", "Coluna", 60, true),
                                      coluna("LINHA", "Linha", 60, true), coluna("FONTES", "T.Fonte", 60, true),
                                      coluna("CARACTERES", "Caracteres", 70, true)};
  ui_->grdCampos->setColumns(colunas);
  ui_->pgcEtiquetas->tabBar()->hide();
  connect(ui_->btnAlterar, &QPushButton::clicked, this, [this] { Alterar(); });
  connect(ui_->btnNovo, &QPushButton::clicked, this, [this] { Novo(); });
  connect(ui_->btnGravarEtq, &QPushButton::clicked, this, [this] { Gravar(); });
  connect(ui_->btnIncluirCampo, &QPushButton::clicked, this, [this] { IncluirCampo(); });
  connect(ui_->btnVisualizar, &QPushButton::clicked, this, [this] { MostraPrevia(); });
  connect(ui_->btnImprimir, &QPushButton::clicked, this, [this] { ImprimirTeste(); });
  connect(ui_->grdEtiquetas->view(), &QAbstractItemView::doubleClicked, this, [this] { Alterar(); });
}

TFrmPaginaEtiquetas::~TFrmPaginaEtiquetas() = default;

std::function<QStringList()> TFrmPaginaEtiquetas::PortasSeriaisPresentes = [] { return device::portasSeriaisPresentes(64); };
std::function<QStringList()> TFrmPaginaEtiquetas::ImpressorasInstaladas = [] {
  return QPrinterInfo::availablePrinterNames();
};

QStringList TFrmPaginaEtiquetas::CarregaPortas() {
  QStringList portas = {u"LPT1"_s, u"LPT2"_s, u"COM1"_s, u"COM2"_s, u"COM3"_s,
                        u"\\\\localhost\\ZEBRA"_s, u"\\\\127.0.0.1\\ARGOX"_s, u"Digite a porta"_s};
  portas << PortasSeriaisPresentes();
  portas << u"LPT1"_s << u"LPT2"_s << u"LPT3"_s << u"/dev/ttyS0"_s << u"/dev/ttyS1"_s << u"/dev/ttyUSB0"_s
         << u"/dev/ttyUSB1"_s;
  for (const QString &impressora : ImpressorasInstaladas()) portas << u"RAW:"_s + impressora;
  return portas;
}

void TFrmPaginaEtiquetas::Preparar() {
  ui_->pgcEtiquetas->setCurrentWidget(ui_->tsLista);
  ui_->PORTA->setItems(CarregaPortas());
  qryEtiqueta_->Close();
  qryEtiqueta_->Open();
}

void TFrmPaginaEtiquetas::abrirCampos() {
  qryEtq_Campos_->Close();
  qryEtq_Campos_->ParamByName(u"ID"_s).SetAsInteger(qryEtiqueta_->FieldByName(u"CODIGO"_s).AsInteger());
  qryEtq_Campos_->Open();
}

void TFrmPaginaEtiquetas::Alterar() {
  if (!qryEtiqueta_->Active() || qryEtiqueta_->IsEmpty()) return;
  abrirCampos();
  qryEtiqueta_->Edit();
  ui_->pgcEtiquetas->setCurrentWidget(ui_->tsConfigEtq);
}

void TFrmPaginaEtiquetas::Novo() {
  if (!qryEtiqueta_->Active()) qryEtiqueta_->Open();
  qryEtiqueta_->Append();
  qryEtiqueta_->FieldByName(u"CODIGO"_s)
      .SetAsInteger(Numerador(*Dados->Conexao, u"ETIQUETAS"_s, u"CODIGO"_s, u"N"_s, {}, {}));
  for (const char *c : {"LARGURA", "ALTURA", "ESQUERDA", "TOPO", "COLUNAS", "ESPACAMENTO", "BARRA_ALTURA",
                        "BARRA_LARGURA", "BARRA_FINA"})
    qryEtiqueta_->FieldByName(QString::fromLatin1(c)).SetAsInteger(0);
  abrirCampos();
  ui_->pgcEtiquetas->setCurrentWidget(ui_->tsConfigEtq);
}

void TFrmPaginaEtiquetas::GravarEdicao() {
  if (emEdicao(*qryEtq_Campos_)) qryEtq_Campos_->Post();
  if (emEdicao(*qryEtiqueta_)) qryEtiqueta_->Post();
}

void TFrmPaginaEtiquetas::CancelarEdicao() {
  if (emEdicao(*qryEtq_Campos_)) qryEtq_Campos_->Cancel();
  if (emEdicao(*qryEtiqueta_)) qryEtiqueta_->Cancel();
}

void TFrmPaginaEtiquetas::Gravar() {
  GravarEdicao();
  ui_->pgcEtiquetas->setCurrentWidget(ui_->tsLista);
}

void TFrmPaginaEtiquetas::IncluirCampo() {
  // The fields belong to a stored label.
  if (emEdicao(*qryEtiqueta_)) qryEtiqueta_->Post();
  if (emEdicao(*qryEtq_Campos_)) qryEtq_Campos_->Post();
  if (!qryEtq_Campos_->Active()) abrirCampos();
  if (qryEtq_Campos_->RecordCount() >= 5) return;
  qryEtq_Campos_->Append();
}

QWidget *TFrmPaginaEtiquetas::painel(int k) const {
  return findChild<QWidget *>(u"pnlColuna%1"_s.arg(k));
}
QLabel *TFrmPaginaEtiquetas::texto(int k, int n) const {
  return findChild<QLabel *>(u"lblCol%1_%2"_s.arg(k).arg(n));
}
QLabel *TFrmPaginaEtiquetas::barra(int k) const { return findChild<QLabel *>(u"lblCol%1_Barra"_s.arg(k)); }

void TFrmPaginaEtiquetas::MostraPrevia() {
  GravarEdicao();
  for (int k = 1; k <= 3; ++k) {
    painel(k)->hide();
    for (int n = 1; n <= 5; ++n) texto(k, n)->hide();
    barra(k)->hide();
  }
  const int colunas = qryEtiqueta_->FieldByName(u"COLUNAS"_s).AsInteger();
  if (colunas < 0 || colunas > 3) return;
  for (int k = 1; k <= qMax(1, colunas); ++k) PreviaColuna(k);
}

void TFrmPaginaEtiquetas::PreviaColuna(int k) {
  db::Query &e = *qryEtiqueta_;
  QWidget *p = painel(k);
  const int largura = int(e.FieldByName(u"LARGURA"_s).AsFloat() * 3);
  const int altura = int(e.FieldByName(u"ALTURA"_s).AsFloat());
  const int esquerda = int(e.FieldByName(u"ESQUERDA"_s).AsFloat());
  const int topo = int(e.FieldByName(u"TOPO"_s).AsFloat());
  const int x = k == 1 ? esquerda : esquerda + painel(k - 1)->x() + painel(k - 1)->width();
  p->setGeometry(x, topo, largura, altura);
  p->show();
  barra(k)->resize(int(e.FieldByName(u"BARRA_LARGURA"_s).AsFloat() * 40),
                   int(e.FieldByName(u"BARRA_ALTURA"_s).AsFloat() * 5));
  if (!qryEtq_Campos_->Active()) abrirCampos();
  qryEtq_Campos_->First();
  int n = 0;
  while (!qryEtq_Campos_->Eof() && n < 5) {
    ++n;
    db::Query &c = *qryEtq_Campos_;
    const QPoint pos(c.FieldByName(u"COLUNA"_s).AsInteger() * 5, c.FieldByName(u"LINHA"_s).AsInteger() * 5);
    if (c.FieldByName(u"DESCRICAO"_s).AsString() == kBarra) {
      barra(k)->move(pos);
      barra(k)->show();
    } else {
      QLabel *t = texto(k, n);
      QFont f = t->font();
      f.setPointSize(qMax(1, c.FieldByName(u"FONTES"_s).AsInteger() * 5));
      t->setFont(f);
      t->adjustSize();
      t->move(pos);
      t->show();
    }
    p->update();
    qryEtq_Campos_->Next();
  }
}

void TFrmPaginaEtiquetas::ImprimirTeste() {
  const std::optional<QString> resposta =
      ui::inputValue(u"Quantidade"_s, u"Informe o numero de cópias"_s, u"1"_s);
  if (!resposta) return;
  bool ok = false;
  int copias = resposta->trimmed().toInt(&ok);
  if (!ok) copias = 1;
  try {
    db::Query &e = *qryEtiqueta_;
    etiquetadora_.Desativar();
    etiquetadora_.DPI = TEtqDPI(qMax(0, ui_->DPI->currentIndex()));
    etiquetadora_.Modelo = TEtqModelo(qMax(0, ui_->MODELO->currentIndex()));
    etiquetadora_.Porta = ui_->PORTA->currentText();
    etiquetadora_.LimparMemoria = true;
    etiquetadora_.Temperatura = 15;
    etiquetadora_.Velocidade = -1;
    etiquetadora_.BackFeed = TEtqBackFeed(qMax(0, ui_->BACKFEED->currentIndex()));
    etiquetadora_.Ativar();
    std::vector<Campo> campos;
    if (qryEtiqueta_->Active() && !qryEtiqueta_->IsEmpty()) {
      if (!qryEtq_Campos_->Active()) abrirCampos();
      for (qryEtq_Campos_->First(); !qryEtq_Campos_->Eof(); qryEtq_Campos_->Next()) {
        db::Query &c = *qryEtq_Campos_;
        campos.push_back({c.FieldByName(u"DESCRICAO"_s).AsString(), c.FieldByName(u"COLUNA"_s).AsInteger(),
                          c.FieldByName(u"LINHA"_s).AsInteger(),
                          c.FieldByName(u"FONTES"_s).IsNull() ? QString() : c.FieldByName(u"FONTES"_s).AsString()});
      }
    }
    const bool fonteNumero = etiquetadora_.Modelo == etqPpla || etiquetadora_.Modelo == etqPplb;
    const double largura = e.Active() && !e.IsEmpty() ? e.FieldByName(u"LARGURA"_s).AsFloat() : 0;
    for (int k = 1; k <= 3 && !campos.empty(); ++k) {
      if (painel(k)->isHidden()) continue;
      const double deslocamento = largura * (k - 1);
      size_t i = 0;
      if (!texto(k, 1)->isHidden() && campos[0].descricao != kBarra)
        etiquetadora_.ImprimirTexto(campos[0].coluna + deslocamento, campos[0].linha, campos[0].fonte,
                                    texto(k, 1)->text());
      for (int n = 2; n <= 5; ++n) {
        if (texto(k, n)->isHidden()) continue;
        if (i + 1 < campos.size()) ++i;
        bool numero = false;
        campos[i].fonte.toInt(&numero);
        const QString fonte = fonteNumero ? (numero ? campos[i].fonte : u"2"_s) : campos[i].fonte;
        etiquetadora_.ImprimirTexto(campos[i].coluna + deslocamento, campos[i].linha, fonte, texto(k, n)->text());
      }
      if (!barra(k)->isHidden()) {
        if (i + 1 < campos.size()) ++i;
        etiquetadora_.ImprimirBarrasEAN13(campos[i].coluna + deslocamento, campos[i].linha,
                                          e.FieldByName(u"BARRA_ALTURA"_s).AsFloat(),
                                          e.FieldByName(u"BARRA_LARGURA"_s).AsFloat(),
                                          e.FieldByName(u"BARRA_FINA"_s).AsFloat(),
                                          QString::fromLatin1(kCodigosBarra[k - 1]));
      }
    }
    etiquetadora_.Imprimir(copias);
    etiquetadora_.Desativar();
  } catch (const std::exception &ex) {
    etiquetadora_.Desativar();
    ui::error(QString::fromUtf8(ex.what()));
  }
}

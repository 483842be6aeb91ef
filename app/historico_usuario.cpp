#include "historico_usuario.h"

#include "ui_historico_usuario.h"

#include "core/dados.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

QDate dataDe(const QLineEdit *e) { return QDate::fromString(e->text(), kFormatoData); }

// Fills a lookup with code 0 ("all") first, then the rows of the statement
// (CODIGO, text), and chooses code 0.
void carregaLookup(QComboBox *cb, const QString &todos, const QString &sql) {
  const QSignalBlocker bloqueio(cb);
  cb->clear();
  cb->addItem(todos, 0);
  db::Query q(*Dados->Conexao);
  q.Open(sql);
  for (; !q.Eof(); q.Next())
    cb->addItem(q.Fields().at(1)->AsString(), q.Fields().at(0)->AsInteger());
  q.Close();
  cb->setCurrentIndex(0);
}

// An empty first item, then the distinct values of the column.
void carregaLista(QComboBox *cb, const QString &sql) {
  const QSignalBlocker bloqueio(cb);
  cb->clear();
  cb->addItem(QString());
  db::Query q(*Dados->Conexao);
  q.Open(sql);
  for (; !q.Eof(); q.Next()) cb->addItem(q.Fields().at(0)->AsString());
  q.Close();
  cb->setCurrentIndex(0);
}

} // namespace

TfrmHistorico_usuario::TfrmHistorico_usuario(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmHistorico_usuario>()) {
  setObjectName(QStringLiteral("frmHistorico_usuario"));
  setWindowTitle(QStringLiteral("Histórico de Usuários"));
  auto *corpo = new QWidget(body());
  ui_->setupUi(corpo);
  bodyLayout()->addWidget(corpo);
  resize(1018, 449);
  grdLog = ui_->grdLog;
  MaskInicio = ui_->MaskInicio;
  MaskFim = ui_->MaskFim;
  cbEmpresa = ui_->cbEmpresa;
  cbUsuario = ui_->cbUsuario;
  cbTela = ui_->cbTela;
  cbOperacao = ui_->cbOperacao;
  edtReg = ui_->edtReg;
  memHistorico = ui_->memHistorico;
  btnFiltrar = ui_->btnFiltrar;
  btnLimpar = ui_->btnLimpar;
  btnFiltrar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  btnLimpar->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));

  qryLog = std::make_unique<db::Query>(*Dados->Conexao);
  qryDetalhe = std::make_unique<db::Query>(*Dados->Conexao);
  qryDetalhe->SetSQL(QStringLiteral("SELECT * FROM LOG_DETALHE WHERE LOG_MASTER = :CODIGO ORDER BY CODIGO"));
  dsLog = new ui::DataSource(qryLog.get(), this);
  dsLog->autoEdit = false;
  grdLog->setDataSource(dsLog);
  grdLog->setReadOnly(true);
  auto coluna = [](const char *campo, const char *titulo, int largura, const QString &formato = {}) {
    ui::GridColumn c;
    c.field = QString::fromLatin1(campo);
    c.title = QString::fromUtf8(titulo);
    c.width = largura;
    c.format = formato;
    return c;
  };
  grdLog->setColumns({coluna("DATA", "Data", 80, QStringLiteral("dd/mm/yyyy")), coluna("HORA", "Hora", 70),
                      coluna("LOGIN", "Usuário", 100), coluna("TELA", "Tela", 150),
                      coluna("OPERACAO", "Operação", 120), coluna("REGISTRO", "Registro", 80),
                      coluna("DESCRICAO", "Descrição", 380)});
  connect(dsLog, &ui::DataSource::currentRecordChanged, this, [this] { CarregaDetalhe(); });
  connect(dsLog, &ui::DataSource::dataRefreshed, this, [this] { CarregaDetalhe(); });
  connect(btnFiltrar, &QToolButton::clicked, this, [this] { btnFiltrarClick(); });
  connect(btnLimpar, &QToolButton::clicked, this, [this] { btnLimparClick(); });
}

TfrmHistorico_usuario::~TfrmHistorico_usuario() = default;

void TfrmHistorico_usuario::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  if (!mostrado_) {
    mostrado_ = true;
    FormShow();
  }
}

bool TfrmHistorico_usuario::event(QEvent *event) {
  if (event->type() == QEvent::WindowActivate && Dados) {
    Dados->vForm = this;
    Dados->GetComponentes();
  }
  return ui::Form::event(event);
}

void TfrmHistorico_usuario::FormShow() {
  const QDate hoje = QDate::currentDate();
  MaskInicio->setText(QDate(hoje.year(), hoje.month(), 1).toString(kFormatoData));
  MaskFim->setText(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()).toString(kFormatoData));
  CarregaListas();
  btnFiltrarClick();
}

void TfrmHistorico_usuario::CarregaListas() {
  carregaLookup(cbEmpresa, QStringLiteral("<todas as empresas>"),
                QStringLiteral("SELECT CODIGO, FANTASIA FROM EMPRESA ORDER BY FANTASIA"));
  carregaLookup(cbUsuario, QStringLiteral("<Todos>"), QStringLiteral("SELECT CODIGO, LOGIN FROM USUARIOS ORDER BY LOGIN"));
  carregaLista(cbTela, QStringLiteral("SELECT DISTINCT TELA FROM LOG_MASTER WHERE TELA IS NOT NULL ORDER BY TELA"));
  carregaLista(cbOperacao,
               QStringLiteral("SELECT DISTINCT OPERACAO FROM LOG_MASTER WHERE OPERACAO IS NOT NULL ORDER BY OPERACAO"));
}

void TfrmHistorico_usuario::btnFiltrarClick() {
  // The statement is made of fixed fragments only; every value is a parameter.
  const int empresa = cbEmpresa->currentData().toInt();
  const int usuario = cbUsuario->currentData().toInt();
  const QString tela = cbTela->currentText();
  const QString operacao = cbOperacao->currentText();
  const QString registro = edtReg->text();
  QString filtro;
  if (empresa != 0) filtro += QStringLiteral(" AND L.FK_EMPRESA = :EMPRESA");
  if (usuario != 0) filtro += QStringLiteral(" AND L.FK_USUARIO = :USUARIO");
  if (!tela.isEmpty()) filtro += QStringLiteral(" AND L.TELA = :TELA");
  if (!operacao.isEmpty()) filtro += QStringLiteral(" AND L.OPERACAO = :OPERACAO");
  if (!registro.trimmed().isEmpty()) filtro += QStringLiteral(" AND L.REGISTRO = :REGISTRO");
  qryLog->Close();
  qryLog->SetSQL(QStringLiteral("SELECT L.*, U.LOGIN FROM LOG_MASTER L LEFT JOIN USUARIOS U ON U.CODIGO = L.FK_USUARIO "
                                "WHERE L.DATA BETWEEN :INICIO AND :FIM") +
                 filtro + QStringLiteral(" ORDER BY L.DATA DESC, L.HORA DESC, U.LOGIN"));
  const QDate inicio = dataDe(MaskInicio), fim = dataDe(MaskFim);
  auto &pInicio = qryLog->ParamByName(QStringLiteral("INICIO"));
  auto &pFim = qryLog->ParamByName(QStringLiteral("FIM"));
  if (inicio.isValid()) pInicio.SetAsDate(inicio); else pInicio.Clear();
  if (fim.isValid()) pFim.SetAsDate(fim); else pFim.Clear();
  if (empresa != 0) qryLog->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
  if (usuario != 0) qryLog->ParamByName(QStringLiteral("USUARIO")).SetAsInteger(usuario);
  if (!tela.isEmpty()) qryLog->ParamByName(QStringLiteral("TELA")).SetAsString(tela);
  if (!operacao.isEmpty()) qryLog->ParamByName(QStringLiteral("OPERACAO")).SetAsString(operacao);
  if (!registro.trimmed().isEmpty()) qryLog->ParamByName(QStringLiteral("REGISTRO")).SetAsString(registro);
  qryLog->Open();
  CarregaDetalhe();
}

void TfrmHistorico_usuario::btnLimparClick() {
  cbEmpresa->setCurrentIndex(cbEmpresa->findData(0));
  cbUsuario->setCurrentIndex(cbUsuario->findData(0));
  cbTela->setCurrentIndex(0);
  cbOperacao->setCurrentIndex(0);
  btnFiltrarClick();
}

void TfrmHistorico_usuario::CarregaDetalhe() {
  qryDetalhe->Close();
  memHistorico->clear();
  if (!qryLog->Active() || qryLog->IsEmpty()) return;
  qryDetalhe->ParamByName(QStringLiteral("CODIGO")).SetAsInteger(qryLog->FieldByName(QStringLiteral("CODIGO")).AsInteger());
  qryDetalhe->Open();
  QStringList textos;
  for (; !qryDetalhe->Eof(); qryDetalhe->Next())
    textos << qryDetalhe->FieldByName(QStringLiteral("HISTORICO")).AsString();
  memHistorico->setPlainText(textos.join(QLatin1Char('\n')));
}

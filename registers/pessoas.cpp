#include "pessoas.h"
#include "ui_pessoas.h"

#include "cadpessoa.h"
#include "regraspessoas.h"

#include "core/dados.h"
#include "core/numerador.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/preview/reportpreview.h"
#include "platform/report/report.h"
#include "platform/rtl/files.h"
#include "platform/ui/messages.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

const QStringList TfrmPessoas::Campos = {
    QStringLiteral("CODIGO"),    QStringLiteral("RAZAO"), QStringLiteral("FANTASIA"),
    QStringLiteral("CNPJ"),      QStringLiteral("IE"),    QStringLiteral("ENDERECO"),
    QStringLiteral("MUNICIPIO"), QStringLiteral("UF"),    QStringLiteral("TIPO_RECEBIMENTO")};
const QStringList TfrmPessoas::Legendas = {
    QStringLiteral("Código"),   QStringLiteral("Nome/Razão"), QStringLiteral("Apelido/Fantasia"),
    QStringLiteral("CPF/CNPJ"), QStringLiteral("RG/IE"),      QStringLiteral("Endereço"),
    QStringLiteral("Cidade"),   QStringLiteral("UF"),         QStringLiteral("Recebimento")};

std::function<void(TfrmCadPessoa &)> TfrmPessoas::MostraCadastro = [](TfrmCadPessoa &f) { f.showModal(); };
std::function<void(int, QWidget *)> TfrmPessoas::AbrirCreditos;
std::function<void(const QString &, QWidget *)> TfrmPessoas::MostraRelatorio;

namespace {

const char *const FiltroTipo[] = {" and cli='S'", " and fun='S'", " and forn='S'", " and adm='S'", " and parc='S'", ""};
const char *const FiltroSituacao[] = {" and ATIVO='S'", " and ATIVO='N'", ""};

} // namespace

TfrmPessoas::TfrmPessoas(QWidget *parent) : ui::Form(parent), ui(std::make_unique<Ui::TfrmPessoas>()) {
  setObjectName(QStringLiteral("frmPessoas"));
  auto *corpo = new QWidget(body());
  ui->setupUi(corpo);
  bodyLayout()->addWidget(corpo);
  setWindowTitle(corpo->windowTitle());

  // The rights of the logged-in user on the people screens decide the buttons.
  Dados->aMenu = QStringLiteral("MnPessoas");
  Dados->Habilitacoes(Dados->aMenu, objectName());
  setActions({
      {QStringLiteral("btnNovo"), QStringLiteral("F2 | Novo"), [this] { Novo(); }, QStringLiteral("INCLUIR")},
      {QStringLiteral("btnAlterar"), QStringLiteral("F3 | Alterar"), [this] { Alterar(); }, QStringLiteral("EDITAR")},
      {QStringLiteral("btnImprimir"), QStringLiteral("F4 | Imprimir"), [this] { Imprimir(); }, {}},
      {QStringLiteral("btnAtualizar"), QStringLiteral("F5 | Atualizar"), [this] { Atualizar(); }, {}},
      {QStringLiteral("btnCreditos"), QStringLiteral("F7 | Créditos"), [this] { Creditos(); }, {}},
      {QStringLiteral("btnFechar"), QStringLiteral("Fechar"), [this] { close(); }, {}},
  });

  qryPessoas = CriaQryPessoas(*Dados->Conexao, Dados->idEmpresa);
  // The company's own people only, as every other people screen shows them.
  vSql = QStringLiteral("select * from PESSOA where EMPRESA = :EMPRESA and CODIGO>0 /*where*/  ");

  connect(ui->edtLocalizar, &QLineEdit::textEdited, this, [this](const QString &t) {
    const int cursor = ui->edtLocalizar->cursorPosition();
    ui->edtLocalizar->setText(t.toUpper());
    ui->edtLocalizar->setCursorPosition(cursor);
    localiza();
  });
  connect(ui->tbsTipo, &QTabWidget::currentChanged, this, [this] { localiza(); });
  connect(ui->tbsSituacao, &QTabWidget::currentChanged, this, [this] { localiza(); });
  connect(ui->tbsTipo, &QTabWidget::tabBarClicked, this, [this] { localiza(); });
  connect(ui->tbsSituacao, &QTabWidget::tabBarClicked, this, [this] { localiza(); });
  connect(ui->grdPessoas->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmPessoas::EscolheColuna);
  connect(ui->grdPessoas, &QTableWidget::cellDoubleClicked, this, [this] {
    if (QPushButton *b = actionButton(QStringLiteral("btnAlterar")); b && b->isVisible() && b->isEnabled()) Alterar();
  });
  connect(ui->grdPessoas, &QTableWidget::currentCellChanged, this, [this](int linha) {
    if (linha >= 0 && qryPessoas->Active() && !qryPessoas->IsEmpty()) qryPessoas->SetRecNo(linha + 1);
  });
  ui->grdPessoas->verticalHeader()->hide();

  // Opening: widths by the screen, then the first title is clicked, which
  // turns the order around: the newest codes come first.
  idx = 0;
  vOrdem = QStringLiteral(" ASC");
  const int largura = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size().width() : 1366;
  const int porcento[] = {5, 25, 21, 10, 10, 25, 19, 2};
  for (int i = 0; i < int(std::size(porcento)); ++i)
    ui->grdPessoas->setColumnWidth(i, qMax(i == 0 ? 60 : 30, int(qRound(largura * porcento[i] / 100.0))));
  EscolheColuna(0);
  CriaConsumidorFinal();
}

TfrmPessoas::~TfrmPessoas() {
  if (qryPessoas && (qryPessoas->State() == db::DatasetState::Edit || qryPessoas->State() == db::DatasetState::Insert))
    qryPessoas->Cancel();
}

QString TfrmPessoas::Statement() const {
  QString resto = QString::fromLatin1(FiltroTipo[qBound(0, ui->tbsTipo->currentIndex(), 5)]) +
                  QString::fromLatin1(FiltroSituacao[qBound(0, ui->tbsSituacao->currentIndex(), 2)]) +
                  QStringLiteral(" order by ") + Campos[idx] + vOrdem;
  return resto;
}

void TfrmPessoas::localiza() {
  static const QStringList porNome = {QStringLiteral("RAZAO"), QStringLiteral("FANTASIA"), QStringLiteral("ENDERECO"),
                                      QStringLiteral("MUNICIPIO")};
  const QString coluna = Campos[idx];
  const QString parte =
      porNome.contains(coluna) && TEmpresaPessoas::Ler(*Dados->Conexao, Dados->idEmpresa).pesquisaPorParte
          ? QStringLiteral("%")
          : QString();
  AplicaBuscaPessoas(*qryPessoas, vSql, coluna, ui->edtLocalizar->text(), parte, QStringLiteral("%"), Statement());
  qryPessoas->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(Dados->idEmpresa);
  qryPessoas->Open();
  Lista();
}

void TfrmPessoas::Lista() {
  QTableWidget *g = ui->grdPessoas;
  QSignalBlocker bloqueio(g);
  g->setRowCount(0);
  if (!qryPessoas->Active()) return;
  const int atual = qryPessoas->RecNo();
  int linha = 0;
  for (qryPessoas->First(); !qryPessoas->Eof(); qryPessoas->Next(), ++linha) {
    g->insertRow(linha);
    const QColor fundo(linha % 2 == 0 ? QStringLiteral("#E7ECF1") : QStringLiteral("#F5F8FA"));
    for (int c = 0; c < Campos.size(); ++c) {
      auto *item = new QTableWidgetItem(qryPessoas->FieldByName(Campos[c]).AsString());
      item->setBackground(fundo);
      g->setItem(linha, c, item);
    }
  }
  if (g->rowCount() > 0) MoveCursor(qBound(1, atual, g->rowCount()) - 1);
}

void TfrmPessoas::MoveCursor(int linha) {
  if (linha < 0 || linha >= ui->grdPessoas->rowCount()) return;
  ui->grdPessoas->setCurrentCell(linha, 0);
  qryPessoas->SetRecNo(linha + 1);
}

int TfrmPessoas::CodigoAtual() const {
  if (!qryPessoas->Active() || qryPessoas->IsEmpty()) return 0;
  return qryPessoas->FieldByName(QStringLiteral("CODIGO")).AsInteger();
}

void TfrmPessoas::EscolheColuna(int coluna) {
  if (coluna < 0 || coluna >= Campos.size()) return;
  ui->edtLocalizar->clear();
  vOrdem = (coluna != idx || vOrdem != QLatin1String(" ASC")) ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
  idx = coluna;
  QFont normal = ui->grdPessoas->horizontalHeader()->font();
  normal.setBold(false);
  for (int i = 0; i < Legendas.size(); ++i) {
    auto *item = new QTableWidgetItem(i == idx ? QStringLiteral(">>") + Legendas[i] : Legendas[i]);
    QFont f = normal;
    f.setBold(i == idx);
    item->setFont(f);
    ui->grdPessoas->setHorizontalHeaderItem(i, item);
  }
  ui->grpLocalizar->setTitle(QStringLiteral("F6 | Localizar <<") + Legendas[idx] + QStringLiteral(">>"));
  localiza();
  ui->edtLocalizar->setFocus();
}

void TfrmPessoas::CriaConsumidorFinal() {
  if (!qryPessoas->Active() || !qryPessoas->IsEmpty()) return;
  // A new company starts with the final consumer every sale can fall back on.
  qryPessoas->Append();
  auto s = [this](const char *campo, const QString &v) {
    qryPessoas->FieldByName(QString::fromLatin1(campo)).SetAsString(v);
  };
  s("TIPO", QStringLiteral("FÍSICA"));
  s("RAZAO", QStringLiteral("CONSUMIDOR FINAL"));
  s("FANTASIA", QStringLiteral("CONSUMIDOR FINAL"));
  for (const char *campo : {"ENDERECO", "BAIRRO", "NUMERO", "CEP"})
    s(campo, QString());
  s("CNPJ", QStringLiteral(" "));
  s("IE", QStringLiteral(" "));
  qryPessoas->Post();
  Lista();
}

void TfrmPessoas::Novo() {
  QPushButton *b = actionButton(QStringLiteral("btnNovo"));
  if (b) b->setEnabled(false);
  try {
    IniciaNovaPessoa(*qryPessoas);
    auto s = [this](const char *campo, const QString &v) {
      qryPessoas->FieldByName(QString::fromLatin1(campo)).SetAsString(v);
    };
    for (const char *campo : {"TECNICO", "ATENDENTE"})
      s(campo, QStringLiteral("N"));
    TfrmCadPessoa cadastro(*qryPessoas, this);
    MostraCadastro(cadastro);
  } catch (const std::exception &e) {
    ui::error(QString::fromUtf8(e.what()));
  }
  if (qryPessoas->State() != db::DatasetState::Browse && qryPessoas->Active()) qryPessoas->Cancel();
  const int codigo = CodigoAtual();
  Lista();
  for (int i = 0; i < ui->grdPessoas->rowCount(); ++i)
    if (ui->grdPessoas->item(i, 0)->text().toInt() == codigo) MoveCursor(i);
  if (b) b->setEnabled(true);
  ui->edtLocalizar->setFocus();
}

void TfrmPessoas::Alterar() {
  if (CodigoAtual() == 0) return;
  QPushButton *b = actionButton(QStringLiteral("btnAlterar"));
  if (b) b->setEnabled(false);
  const int linha = ui->grdPessoas->currentRow();
  try {
    qryPessoas->Edit();
    TfrmCadPessoa cadastro(*qryPessoas, this);
    MostraCadastro(cadastro);
  } catch (const std::exception &e) {
    ui::error(QString::fromUtf8(e.what()));
  }
  if (qryPessoas->State() != db::DatasetState::Browse) qryPessoas->Cancel();
  Lista();
  MoveCursor(linha);
  if (b) b->setEnabled(true);
  ui->edtLocalizar->setFocus();
}

void TfrmPessoas::Atualizar() {
  QPushButton *b = actionButton(QStringLiteral("btnAtualizar"));
  if (b) b->setEnabled(false);
  const int codigo = CodigoAtual();
  localiza();
  for (int i = 0; i < ui->grdPessoas->rowCount(); ++i)
    if (ui->grdPessoas->item(i, 0)->text().toInt() == codigo) MoveCursor(i);
  if (b) b->setEnabled(true);
}

void TfrmPessoas::Imprimir() {
  if (!qryPessoas->Active() || qryPessoas->IsEmpty()) {
    ui::warning(QStringLiteral("Informações não encontradas!"));
    return;
  }
  QString parametro = QStringLiteral("TIPO:") + ui->tbsTipo->tabText(ui->tbsTipo->currentIndex()) +
                      QStringLiteral(" | SITUAÇÃO:") + ui->tbsSituacao->tabText(ui->tbsSituacao->currentIndex());
  if (!ui->edtLocalizar->text().trimmed().isEmpty())
    parametro += QStringLiteral(" | FILTRO:") + ui->edtLocalizar->text();
  parametro += QStringLiteral(" | ORDENADO: ") + ui->grdPessoas->horizontalHeaderItem(idx)->text().mid(2);
  try {
    db::Query empresa(*Dados->Conexao);
    empresa.SetSQL(QStringLiteral("select * from EMPRESA where CODIGO = :E"));
    empresa.ParamByName(QStringLiteral("E")).SetAsInteger(Dados->idEmpresa);
    const int linha = ui->grdPessoas->currentRow();
    report::QueryDataSource clientes(*qryPessoas);
    report::QueryDataSource dadosEmpresa(empresa);
    report::Report rel = report::Report::load(QStringLiteral("RelPessoas"));
    rel.setDataSource(QStringLiteral("frxDBClientes"), &clientes);
    rel.setDataSource(QStringLiteral("frxDBEmpresa"), &dadosEmpresa);
    rel.setVariable(QStringLiteral("PARAMETRO"), parametro);
    const report::Document doc = rel.prepare();
    MoveCursor(linha);
    if (MostraRelatorio) {
      QTemporaryDir pasta;
      const QString arquivo = pasta.path() + QStringLiteral("/RelPessoas.pdf");
      doc.savePdf(arquivo);
      MostraRelatorio(arquivo, this);
      return;
    }
    report::execPreviewDialog(doc, QStringLiteral("Relatório de Pessoas"), QSize(900, 700), this, [](const QString &m) { ui::error(m); });
  } catch (const std::exception &e) {
    ui::error(QString::fromUtf8(e.what()));
  }
}

void TfrmPessoas::Creditos() {
  const int codigo = CodigoAtual();
  if (codigo == 0) return;
  db::Query qryTemp(*Dados->Conexao);
  qryTemp.SetSQL(QStringLiteral("select count(*) QTD from CLIENTE_CREDITO where FK_CLIENTE = :CLI"));
  qryTemp.ParamByName(QStringLiteral("CLI")).SetAsInteger(codigo);
  try {
    qryTemp.Open();
  } catch (const std::exception &) {
    // No credit ledger in this database yet: no movements either.
    ui::information(QStringLiteral("Cliente sem movimentação de crédito."));
    return;
  }
  if (qryTemp.FieldByName(QStringLiteral("QTD")).AsInteger() == 0) {
    ui::information(QStringLiteral("Cliente sem movimentação de crédito."));
    return;
  }
  if (AbrirCreditos)
    AbrirCreditos(codigo, this);
  else
    ui::information(QStringLiteral("A tela de créditos do cliente ainda não está disponível."));
}

void TfrmPessoas::Excluir() {
  const int codigo = CodigoAtual();
  if (codigo == 0) return;
  if (!ui::confirmation(QStringLiteral("Tem certeza que deseja excluir esse registro?"),
                        QStringLiteral("Exclusão de Registro?")))
    return;
  if (!AutorizacaoSupervisor(this)) return;
  if (codigo == 1) {
    ui::warning(
        QStringLiteral("Para o sistema funcionar de forma correta,\no cliente \"Consumidor Final\" não pode ser "
                       "excluído!"));
    return;
  }
  try {
    db::Query qryTemp(*Dados->Conexao);
    qryTemp.SetSQL(QStringLiteral("SELECT COUNT(*) AS Total FROM VENDAS_MASTER WHERE ID_CLIENTE = :ID_CLIENTE"));
    qryTemp.ParamByName(QStringLiteral("ID_CLIENTE")).SetAsInteger(codigo);
    qryTemp.Open();
    if (qryTemp.FieldByName(QStringLiteral("TOTAL")).AsInteger() > 0) {
      ui::warning(QStringLiteral("Esse cliente possui movimentações e não pode ser excluído!"));
      return;
    }
    const int linha = ui->grdPessoas->currentRow();
    qryPessoas->Delete();
    Dados->Conexao->Commit();
    Lista();
    MoveCursor(qMin(linha, ui->grdPessoas->rowCount() - 1));
  } catch (const std::exception &e) {
    ui::error(QStringLiteral("Erro ao tentar excluir o cliente: ") + QString::fromUtf8(e.what()));
  }
}

bool TfrmPessoas::previewKey(QObject *receiver, QKeyEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    switch (event->key()) {
    case Qt::Key_F6:
      ui->edtLocalizar->setFocus();
      return true;
    case Qt::Key_Delete:
      if (receiver == ui->edtLocalizar && !ui->edtLocalizar->text().isEmpty()) break;
      Excluir();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (receiver == ui->edtLocalizar) {
        MoveCursor(ui->grdPessoas->currentRow() + (event->key() == Qt::Key_Up ? -1 : 1));
        return true;
      }
      break;
    default:
      // While searching by code only digits and the editing keys go in.
      if (receiver == ui->edtLocalizar && idx == 0 && !event->text().isEmpty() && event->text().at(0).isPrint() &&
          !event->text().at(0).isDigit())
        return true;
      break;
    }
  }
  return ui::Form::previewKey(receiver, event);
}

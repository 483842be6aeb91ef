#include "cadastrosimples.h"

#include "ui_cadastrosimples.h"

#include "core/dados.h"
#include "core/numerador.h"
#include "relatoriohtml.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/errors.h"
#include "platform/ui/messages.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

namespace {
enum { Lista = 0, Edicao = 1 };
}

TfrmCadastroSimples::TfrmCadastroSimples(const TConfigCadastro &config, db::Connection &conexao, int empresa,
                                         QWidget *parent)
    : ui::Form(parent), ui(std::make_unique<Ui::frmCadastroSimples>()), fCfg(config), fConexao(conexao),
      fEmpresa(empresa) {
  setObjectName(fCfg.forma);
  setWindowTitle(fCfg.legenda);
  auto *corpo = new QWidget(body());
  ui->setupUi(corpo);
  bodyLayout()->addWidget(corpo);

  fQuery = std::make_unique<db::Query>(fConexao);
  fQuery->SetSQL(QStringLiteral("SELECT * FROM ") + fCfg.tabela + QStringLiteral(" /*where*/"));
  fFonte = new ui::DataSource(fQuery.get(), this);
  fFonte->autoEdit = false;
  if (!fCfg.temAtivo) ui->DBCheckBox1->setDataField(QString());
  ui::bindControls(ui->tsEdicao, fFonte);
  fGrid = new ui::DBGrid(fFonte, ui->gridHost);
  fGrid->setObjectName(QStringLiteral("DBGrid1"));
  fGrid->setReadOnly(true);
  ui->gridHost->layout()->addWidget(fGrid);
  ui->DBEdit1->setReadOnly(!fCfg.codigoDigitado);
  ui->lblCodigo->setText(fCfg.titulo0);
  ui->DBCheckBox1->setVisible(fCfg.temAtivo);
  ui->lblDica->setVisible(fCfg.codigoDigitado);

  const QString sair = fCfg.escFechaLista ? QStringLiteral("Esc | Sair") : QStringLiteral("Sair");
  // The rights apply to the registers that have a menu entry.
  const bool direitos = fCfg.menu != QStringLiteral("-");
  setActions({{QStringLiteral("bbNovo"), QStringLiteral("F2 | Novo"), [this] { Novo(); },
               direitos ? QStringLiteral("INCLUIR") : QString()},
              {QStringLiteral("bbAlterar"), QStringLiteral("F3 | Alterar"), [this] { Alterar(); },
               direitos ? QStringLiteral("EDITAR") : QString()},
              {QStringLiteral("btnImp"), QStringLiteral("F4 | Imprimir"), [this] { Imprimir(); }, {}},
              {QStringLiteral("btnGravar"), QStringLiteral("F5 | Gravar"), [this] { Gravar(); }, {}},
              {QStringLiteral("btnCancelar"), QStringLiteral("Esc | Cancelar"), [this] { Cancelar(); }, {}},
              {QStringLiteral("bbSair"), sair, [this] { reject(); }, {}}});

  if (Dados && direitos) {
    if (!fCfg.menu.isEmpty()) Dados->aMenu = fCfg.menu;
    Dados->Habilitacoes(Dados->aMenu, objectName());
  }
  if (fCfg.parteNaDescricao) {
    db::Query e(fConexao);
    e.SetSQL(QStringLiteral("SELECT PESQUISA_POR_PARTE FROM EMPRESA WHERE CODIGO = :E"));
    e.ParamByName(QStringLiteral("E")).SetAsInteger(fEmpresa);
    e.Open();
    fParte = !e.IsEmpty() && e.FieldByName(QStringLiteral("PESQUISA_POR_PARTE")).AsString() == QStringLiteral("S");
    e.Close();
  }

  QHeaderView *titulos = fGrid->view()->horizontalHeader();
  disconnect(titulos, &QHeaderView::sectionClicked, fGrid, nullptr);
  connect(titulos, &QHeaderView::sectionClicked, this, &TfrmCadastroSimples::TituloClick);
  connect(fGrid->view(), &QTableView::doubleClicked, this, [this] {
    if (ui::hasRight(QStringLiteral("EDITAR")) || fCfg.menu == QStringLiteral("-")) Alterar();
  });
  connect(ui->edtLoc, &QLineEdit::textChanged, this, [this] { Pesquisar(); });
  ui->edtLoc->installEventFilter(this);
  mostraPagina(Lista);
}

TfrmCadastroSimples::~TfrmCadastroSimples() {
  delete fGrid;
  fGrid = nullptr;
  delete fFonte;
  fFonte = nullptr;
}

bool TfrmCadastroSimples::Editando() const {
  return fQuery->State() == db::DatasetState::Edit || fQuery->State() == db::DatasetState::Insert;
}

QString TfrmCadastroSimples::titulo(int coluna) const {
  return coluna == 0 ? fCfg.titulo0 : QStringLiteral("Descrição");
}

void TfrmCadastroSimples::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  idx = 0;
  mostraPagina(Lista);
  if (fCfg.escFechaLista)
    Pesquisar();
  else
    TituloClick(0);
}

void TfrmCadastroSimples::mostraPagina(int pagina) {
  ui->pgc->setCurrentIndex(pagina);
  const bool lista = pagina == Lista;
  actionButton(QStringLiteral("bbNovo"))->setVisible(lista && (fCfg.menu == QStringLiteral("-") || ui::hasRight(QStringLiteral("INCLUIR"))));
  actionButton(QStringLiteral("bbAlterar"))->setVisible(lista && (fCfg.menu == QStringLiteral("-") || ui::hasRight(QStringLiteral("EDITAR"))));
  actionButton(QStringLiteral("btnImp"))->setVisible(lista);
  actionButton(QStringLiteral("bbSair"))->setVisible(lista);
  actionButton(QStringLiteral("btnGravar"))->setVisible(!lista);
  actionButton(QStringLiteral("btnCancelar"))->setVisible(!lista);
  if (lista) ui->edtLoc->setFocus();
}

void TfrmCadastroSimples::TituloClick(int coluna) {
  if (coluna < 0 || coluna > 1) return;
  vOrdem = (coluna != idx || vOrdem != QStringLiteral(" ASC")) ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
  idx = coluna;
  ui->gbLocalizar->setTitle(QStringLiteral("F6 | Localizar <<") + titulo(idx) + QStringLiteral(">>"));
  {
    const QSignalBlocker calado(ui->edtLoc);
    ui->edtLoc->clear();
  }
  ui->edtLoc->setFocus();
  Pesquisar();
}

void TfrmCadastroSimples::Pesquisar() {
  const QString texto = ui->edtLoc->text().trimmed().toUpper();
  QStringList condicoes;
  if (fCfg.porEmpresa) condicoes << QStringLiteral("EMPRESA = :EMPRESA");
  if (!texto.isEmpty()) {
    // Typed text is always a parameter; only fixed fragments are statement text.
    if (idx == 0)
      condicoes << (fCfg.codigoDigitado ? QStringLiteral("CODIGO LIKE :TEXTO") : QStringLiteral("CODIGO = :NUMERO"));
    else
      condicoes << QStringLiteral("DESCRICAO LIKE :TEXTO");
  }
  QString sql;
  if (!condicoes.isEmpty()) sql = QStringLiteral("WHERE ") + condicoes.join(QStringLiteral(" AND "));
  sql += QStringLiteral(" ORDER BY ") + (idx == 0 ? QStringLiteral("CODIGO") : QStringLiteral("DESCRICAO")) +
         (vOrdem.trimmed().toUpper() == QStringLiteral("DESC") ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
  fQuery->DisableControls();
  try {
    fQuery->Close();
    fQuery->SetMacro(QStringLiteral("where"), sql);
    if (auto *p = fQuery->FindParam(QStringLiteral("EMPRESA"))) p->SetAsInteger(fEmpresa);
    if (auto *p = fQuery->FindParam(QStringLiteral("NUMERO"))) {
      bool ok = false;
      const qint64 n = texto.toLongLong(&ok);
      p->SetAsInt64(ok ? n : -1);
    }
    if (auto *p = fQuery->FindParam(QStringLiteral("TEXTO"))) {
      const QString parte = (idx == 1 && fParte) ? QStringLiteral("%") : QString();
      p->SetAsString(parte + texto + QStringLiteral("%"));
    }
    fQuery->Open();
  } catch (...) {
    fQuery->EnableControls();
    throw;
  }
  fQuery->EnableControls();
  QList<ui::GridColumn> colunas;
  for (int i = 0; i < 2; ++i) {
    ui::GridColumn c;
    c.field = i == 0 ? QStringLiteral("CODIGO") : QStringLiteral("DESCRICAO");
    c.title = (i == idx ? QStringLiteral(">>") : QString()) + titulo(i);
    c.width = i == 0 ? 90 : 360;
    colunas << c;
  }
  fGrid->setColumns(colunas);
  QFont negrito = fGrid->view()->horizontalHeader()->font();
  negrito.setBold(true);
  fGrid->view()->model()->setHeaderData(idx, Qt::Horizontal, negrito, Qt::FontRole);
}

void TfrmCadastroSimples::Novo() {
  if (!fQuery->Active()) Pesquisar();
  mostraPagina(Edicao);
  fQuery->Append();
  if (fCfg.temAtivo) fQuery->FieldByName(QStringLiteral("ATIVO")).SetAsString(QStringLiteral("S"));
  if (fCfg.porEmpresa) fQuery->FieldByName(QStringLiteral("EMPRESA")).SetAsInteger(fEmpresa);
  (fCfg.codigoDigitado ? ui->DBEdit1 : ui->DBEdit2)->setFocus();
}

void TfrmCadastroSimples::Alterar() {
  if (!fQuery->Active() || fQuery->IsEmpty()) return;
  mostraPagina(Edicao);
  fQuery->Edit();
  (fCfg.codigoDigitado ? ui->DBEdit1 : ui->DBEdit2)->setFocus();
}

void TfrmCadastroSimples::Gravar() {
  if (!Editando()) {
    mostraPagina(Lista);
    return;
  }
  try {
    // The last typed value reaches the row before the checks read it.
    fFonte->updateRecord();
  } catch (const std::exception &e) {
    ui::showFieldError(e);
    return;
  }
  if (!fCfg.msgCodigoVazio.isEmpty() && fQuery->FieldByName(QStringLiteral("CODIGO")).AsString().trimmed().isEmpty()) {
    ui::warning(fCfg.msgCodigoVazio);
    ui->DBEdit1->setFocus();
    return;
  }
  if (fQuery->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty()) {
    ui::warning(fCfg.msgDescricaoVazia);
    ui->DBEdit2->setFocus();
    return;
  }
  try {
    // The key is taken when the row is saved (largest plus one at that moment).
    if (fQuery->State() == db::DatasetState::Insert && !fCfg.codigoDigitado)
      fQuery->FieldByName(QStringLiteral("CODIGO"))
          .SetAsInteger(Numerador(fConexao, fCfg.tabela, QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {}));
    fQuery->Post();
    if (fConexao.InTransaction()) fConexao.Commit();
  } catch (const std::exception &e) {
    if (fConexao.InTransaction()) fConexao.Rollback();
    if (fCfg.msgErroGravar.isEmpty())
      ui::reportException(e);
    else
      ui::error(fCfg.msgErroGravar + QLatin1Char('\n') + QString::fromUtf8(e.what()));
    return;
  }
  const QString codigo = fQuery->FieldByName(QStringLiteral("CODIGO")).AsString();
  mostraPagina(Lista);
  if (fCfg.pesquisaAposGravar) {
    Pesquisar();
    if (fCfg.codigoDigitado)
      fQuery->Locate(QStringLiteral("CODIGO"), codigo);
    else
      fQuery->Locate(QStringLiteral("CODIGO"), codigo.toLongLong());
  }
}

void TfrmCadastroSimples::Cancelar() {
  if (Editando()) fQuery->Cancel();
  mostraPagina(Lista);
}

void TfrmCadastroSimples::Imprimir() {
  QPushButton *b = actionButton(QStringLiteral("btnImp"));
  b->setEnabled(false);
  if (!fQuery->Active() || fQuery->IsEmpty()) {
    ui::information(QStringLiteral("Informações não encontradas!"));
  } else {
    TRelatorioHtml rel(fCfg.relatorio, QString());
    rel.AddColuna(fCfg.titulo0, QStringLiteral("CODIGO"));
    rel.AddColuna(QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"));
    rel.CarregarDataset(*fQuery);
    rel.Abrir();
  }
  b->setEnabled(true);
}

void TfrmCadastroSimples::escapePressed() {
  if (ui->pgc->currentIndex() == Edicao) {
    if (!fCfg.confirmaSairEdicao.isEmpty() && !ui::confirmation(fCfg.confirmaSairEdicao)) return;
    Cancelar();
  } else if (fCfg.escFechaLista) {
    reject();
  }
}

bool TfrmCadastroSimples::previewKey(QObject *receiver, QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape) {
    escapePressed();
    return true;
  }
  if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
    // Only the unit register deletes from the keyboard; the others swallow the key.
    if (fCfg.ctrlDeleteApaga && ui->pgc->currentIndex() == Lista && fQuery->Active() && !fQuery->IsEmpty() &&
        ui::confirmation(QStringLiteral("Excluir registro?"))) {
      try {
        fQuery->Delete();
        if (fConexao.InTransaction()) fConexao.Commit();
      } catch (const std::exception &e) {
        if (fConexao.InTransaction()) fConexao.Rollback();
        ui::reportException(e);
        Pesquisar();
      }
    }
    return true;
  }
  if (event->key() == Qt::Key_F6 && ui->pgc->currentIndex() == Lista) {
    ui->edtLoc->setFocus();
    return true;
  }
  return ui::Form::previewKey(receiver, event);
}

bool TfrmCadastroSimples::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ui->edtLoc && event->type() == QEvent::KeyPress) {
    auto *k = static_cast<QKeyEvent *>(event);
    if (fQuery->Active() && k->key() == Qt::Key_Up) {
      fQuery->Prior();
      return true;
    }
    if (fQuery->Active() && k->key() == Qt::Key_Down) {
      fQuery->Next();
      return true;
    }
    // Searching by a numeric code takes digits only.
    if (idx == 0 && !fCfg.codigoDigitado && !k->text().isEmpty() && k->text().at(0).isPrint() &&
        !k->text().at(0).isDigit())
      return true;
  }
  return ui::Form::eventFilter(watched, event);
}

namespace {

TConfigCadastro configGrupo() {
  TConfigCadastro c;
  c.forma = QStringLiteral("frmGrupo");
  c.legenda = QStringLiteral("Grupos");
  c.tabela = QStringLiteral("GRUPO");
  c.menu = QStringLiteral("MnGrupo");
  c.porEmpresa = true;
  c.parteNaDescricao = true;
  c.temAtivo = true;
  c.titulo0 = QStringLiteral("Código");
  c.msgDescricaoVazia = QStringLiteral("Digite a descrição!");
  c.msgErroGravar = QStringLiteral("Não foi possível gravar o grupo.");
  c.pesquisaAposGravar = true;
  c.relatorio = QStringLiteral("Grupos");
  return c;
}

TConfigCadastro configUnidade() {
  TConfigCadastro c;
  c.forma = QStringLiteral("frmUnidade");
  c.legenda = QStringLiteral("Unidade");
  c.tabela = QStringLiteral("UNIDADE");
  c.codigoDigitado = true;
  c.titulo0 = QStringLiteral("Sigla");
  c.tamDescricao = 30;
  c.msgCodigoVazio = QStringLiteral("Digite a Sigla !");
  c.ctrlDeleteApaga = true;
  c.msgDescricaoVazia = QStringLiteral("Digite o Descrição!");
  c.relatorio = QStringLiteral("Unidades");
  return c;
}

TConfigCadastro configMarca() {
  TConfigCadastro c;
  c.forma = QStringLiteral("frmMarca");
  c.legenda = QStringLiteral("Marcas");
  c.tabela = QStringLiteral("MARCA");
  c.menu = QStringLiteral("MnMarca");
  c.parteNaDescricao = true;
  c.temAtivo = true;
  c.titulo0 = QStringLiteral("Código");
  c.msgDescricaoVazia = QStringLiteral("Digite o Descrição!");
  c.msgErroGravar = QStringLiteral("Não foi possível gravar a marca.");
  c.pesquisaAposGravar = true;
  c.relatorio = QStringLiteral("Marcas");
  return c;
}

TConfigCadastro configPrincipio() {
  TConfigCadastro c;
  c.forma = QStringLiteral("frmPrincipio");
  c.legenda = QStringLiteral("Cadastro de Princípios Ativo");
  c.tabela = QStringLiteral("PRINCIPIO_ATIVO");
  c.menu = QStringLiteral("-");
  c.titulo0 = QStringLiteral("Código");
  c.tamDescricao = 50;
  c.msgDescricaoVazia = QStringLiteral("Digite o Descrição!");
  c.escFechaLista = true;
  c.confirmaSairEdicao = QStringLiteral("Tem Certeza de que deseja sair do cadastro de Princípio?");
  c.relatorio = QStringLiteral("Princípios Ativos");
  return c;
}

} // namespace

TfrmGrupo::TfrmGrupo(db::Connection &conexao, int empresa, QWidget *parent)
    : TfrmCadastroSimples(configGrupo(), conexao, empresa, parent) {}
TfrmUnidade::TfrmUnidade(db::Connection &conexao, int empresa, QWidget *parent)
    : TfrmCadastroSimples(configUnidade(), conexao, empresa, parent) {}
TfrmMarca::TfrmMarca(db::Connection &conexao, int empresa, QWidget *parent)
    : TfrmCadastroSimples(configMarca(), conexao, empresa, parent) {}
TfrmPrincipio::TfrmPrincipio(db::Connection &conexao, int empresa, QWidget *parent)
    : TfrmCadastroSimples(configPrincipio(), conexao, empresa, parent) {}

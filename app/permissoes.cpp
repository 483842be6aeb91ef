#include "permissoes.h"

#include "core/dados.h"
#include "core/msgconfirmacao.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include "ui_permissoes.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

ui::GridColumn coluna(const QString &campo, const QString &titulo, int largura) {
  ui::GridColumn c;
  c.field = campo;
  c.title = titulo;
  c.width = largura;
  return c;
}

const QStringList kDireitos = {u"VISUALIZAR"_s, u"INCLUIR"_s, u"EDITAR"_s, u"EXCLUIR"_s};

// The right columns drawn as check boxes, ticked for 'S'.
class CheckDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    painter->fillRect(option.rect, option.palette.base());
    QStyleOptionButton box;
    box.rect = option.rect.adjusted(2, 2, -2, -2);
    box.state = QStyle::State_Enabled |
                (index.data().toString() == QLatin1String("S") ? QStyle::State_On : QStyle::State_Off);
    const QWidget *w = option.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_CheckBox, &box, painter, w);
  }
};

} // namespace

std::function<bool(const QString &, const QString &)> TfrmPermissoes::Confirmar = [](const QString &pergunta,
                                                                                      const QString &texto) {
  Tform_msg_confirmacao confirmacao;
  confirmacao.lbl_pergunta->setText(pergunta);
  confirmacao.lbl_texto->setText(texto);
  confirmacao.exec();
  return confirmacao.bResposta;
};

TfrmPermissoes::TfrmPermissoes(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmPermissoes>()),
      qryUsuarios_(std::make_unique<db::Query>(*Dados->Conexao)),
      qryPermissoes_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  qryUsuarios_->SetSQL(u"SELECT CODIGO, LOGIN FROM USUARIOS ORDER BY LOGIN"_s);
  qryPermissoes_->SetSQL(u"SELECT P.FKUSUARIO, P.FKTELA, T.NOME, T.PAI, P.VISUALIZAR, P.INCLUIR, P.EDITAR, "
                         "P.EXCLUIR FROM PEMISSOES P JOIN TELAS T ON T.CODIGO = P.FKTELA "
                         "WHERE P.FKUSUARIO = :FK AND (:TODOS = 'S' OR T.PAI = :PAI) ORDER BY T.NOME, T.CODIGO"_s);
  dsUsuarios_ = new ui::DataSource(qryUsuarios_.get(), this);
  dsPermissoes_ = new ui::DataSource(qryPermissoes_.get(), this);
  ui_->grdUsuarios->setDataSource(dsUsuarios_);
  ui_->grdPermissoes->setDataSource(dsPermissoes_);
  ui_->grdUsuarios->setColumns({coluna(u"LOGIN"_s, u"Usuários"_s, 200)});
  ui_->grdPermissoes->setColumns({coluna(u"NOME"_s, u"Tela"_s, 300), coluna(u"VISUALIZAR"_s, u"Ver"_s, 60),
                                  coluna(u"INCLUIR"_s, u"Incluir"_s, 60), coluna(u"EDITAR"_s, u"Editar"_s, 60),
                                  coluna(u"EXCLUIR"_s, u"Excluir"_s, 60)});
  ui_->grdPermissoes->setReadOnly(true);
  for (int c = 1; c <= 4; ++c)
    ui_->grdPermissoes->view()->setItemDelegateForColumn(c, new CheckDelegate(ui_->grdPermissoes->view()));

  setActions({{u"cxButton1"_s, {}, [this] { cxButton1Click(); }, {}}});
  connect(ui_->tabGrupos, &QTabBar::currentChanged, this, [this](int i) { TabChange(i); });
  connect(ui_->grdPermissoes->view(), &QTableView::clicked, this, [this](const QModelIndex &i) {
    if (i.column() >= 1 && i.column() <= 4) AlternaDireito(i.row(), kDireitos[i.column() - 1]);
  });
  const QList<QCheckBox *> caixas = {ui_->chkVer, ui_->chkIncluir, ui_->chkEditar, ui_->chkExcluir};
  for (int c = 0; c < 4; ++c)
    connect(caixas[c], &QCheckBox::clicked, this, [this, c](bool marcado) { MarcaColuna(kDireitos[c], marcado); });
  connect(dsUsuarios_, &ui::DataSource::currentRecordChanged, this, [this] { UsuarioChange(); });
}

TfrmPermissoes::~TfrmPermissoes() = default;

bool TfrmPermissoes::PodeAlterarPermissoes() {
  db::Query q(*Dados->Conexao);
  q.SetSQL(u"SELECT P.VISUALIZAR, P.EDITAR FROM PEMISSOES P JOIN TELAS T ON T.CODIGO = P.FKTELA "
           "WHERE P.FKUSUARIO = :USUARIO AND T.TELA = 'MnPermissoes'"_s);
  q.ParamByName(u"USUARIO"_s).SetAsInteger(Dados->idUsuario);
  q.Open();
  const bool pode = !q.IsEmpty() && q.FieldByName(u"VISUALIZAR"_s).AsString() == QLatin1String("S") &&
                    q.FieldByName(u"EDITAR"_s).AsString() == QLatin1String("S");
  q.Close();
  return pode;
}

void TfrmPermissoes::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  if (mostrado_) return;
  mostrado_ = true;
  FormShow();
}

void TfrmPermissoes::FormShow() {
  // Whoever edits the rights holds every right: this screen has its own.
  liberado_ = PodeAlterarPermissoes();
  if (!liberado_) {
    ui::warning(u"Usuário sem permissão para alterar permissões."_s);
    setEnabled(false);
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    return;
  }
  qryUsuarios_->Close();
  qryUsuarios_->Open();

  const QSignalBlocker bloqueio(ui_->tabGrupos);
  while (ui_->tabGrupos->count() > 0)
    ui_->tabGrupos->removeTab(0);
  ui_->tabGrupos->addTab(u"Todos"_s);
  db::Query grupos(*Dados->Conexao);
  grupos.Open(u"SELECT TELA FROM TELAS WHERE NIVEL = 0 ORDER BY PAI"_s);
  for (; !grupos.Eof(); grupos.Next())
    ui_->tabGrupos->addTab(grupos.FieldByName(u"TELA"_s).AsString().mid(2));
  grupos.Close();
  ui_->tabGrupos->setCurrentIndex(0);
  pai_ = -1;
  UsuarioChange();
}

void TfrmPermissoes::ReabrePermissoes() {
  qryPermissoes_->Close();
  qryPermissoes_->ParamByName(u"FK"_s).SetAsInteger(
      qryUsuarios_->Active() && !qryUsuarios_->IsEmpty() ? qryUsuarios_->FieldByName(u"CODIGO"_s).AsInteger() : -1);
  qryPermissoes_->ParamByName(u"TODOS"_s).SetAsString(pai_ < 0 ? u"S"_s : u"N"_s);
  qryPermissoes_->ParamByName(u"PAI"_s).SetAsInteger(qMax(pai_, 0));
  qryPermissoes_->Open();
}

void TfrmPermissoes::UsuarioChange() {
  if (!liberado_) return;
  ReabrePermissoes();
}

void TfrmPermissoes::TabChange(int indice) {
  if (!liberado_) return;
  // The tab after "Todos" is group PAI 0, the next PAI 1, and so on.
  pai_ = indice <= 0 ? -1 : indice - 1;
  ReabrePermissoes();
}

bool TfrmPermissoes::PodeGravar(const QString &novoValor) {
  if (!liberado_) return false;
  if (novoValor == QLatin1String("S") && qryPermissoes_->FieldByName(u"FKUSUARIO"_s).AsInteger() == Dados->idUsuario) {
    ui::warning(u"Você não pode aumentar as suas próprias permissões."_s);
    return false;
  }
  return true;
}

void TfrmPermissoes::Grava(int tela, const QString &campo, const QString &valor) {
  // The column name comes from the fixed list of rights, never from outside.
  Q_ASSERT(kDireitos.contains(campo));
  db::Query q(*Dados->Conexao);
  q.SetSQL(u"UPDATE PEMISSOES SET "_s + campo + u" = :VALOR WHERE FKUSUARIO = :USUARIO AND FKTELA = :TELA"_s);
  q.ParamByName(u"VALOR"_s).SetAsString(valor);
  q.ParamByName(u"USUARIO"_s).SetAsInteger(qryPermissoes_->FieldByName(u"FKUSUARIO"_s).AsInteger());
  q.ParamByName(u"TELA"_s).SetAsInteger(tela);
  q.ExecSQL();
  if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
}

void TfrmPermissoes::AlternaDireito(int linha, const QString &campo) {
  if (!kDireitos.contains(campo) || !qryPermissoes_->Active()) return;
  qryPermissoes_->SetRecNo(linha + 1);
  if (qryPermissoes_->RecNo() != linha + 1) return;
  const QString novo = qryPermissoes_->FieldByName(campo).AsString() == QLatin1String("S") ? u"N"_s : u"S"_s;
  if (!PodeGravar(novo)) return;
  Grava(qryPermissoes_->FieldByName(u"FKTELA"_s).AsInteger(), campo, novo);
  qryPermissoes_->Refresh();
}

void TfrmPermissoes::MarcaColuna(const QString &campo, bool marcado) {
  if (!kDireitos.contains(campo) || !qryPermissoes_->Active() || qryPermissoes_->IsEmpty()) return;
  const QString valor = marcado ? u"S"_s : u"N"_s;
  if (!PodeGravar(valor)) return;
  QList<int> telas;
  for (qryPermissoes_->First(); !qryPermissoes_->Eof(); qryPermissoes_->Next())
    telas << qryPermissoes_->FieldByName(u"FKTELA"_s).AsInteger();
  qryPermissoes_->First();
  for (int tela : telas)
    Grava(tela, campo, valor);
  qryPermissoes_->Refresh();
}

void TfrmPermissoes::cxButton1Click() {
  if (!Confirmar(u"Deseja reiniciar o sistema?"_s, u"Reinciar o sistema é necessário para aplicar as novas permissões."_s))
    return;
  Dados->AtualizaTerminal();
  Dados->vFechaPrograma = true;
  accept();
  if (TDados::EncerrarAplicacao) TDados::EncerrarAplicacao();
}

void TfrmPermissoes::closeEvent(QCloseEvent *event) {
  pai_ = -1;
  ui::Form::closeEvent(event);
}

#include "usuarios.h"

#include "camposenha.h"

#include "core/dados.h"
#include "core/senhas.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>

#include "ui_usuarios.h"

using namespace Qt::StringLiterals;

namespace {

enum Pagina { Lista = 0, DadosUsuario = 1 };

// The shared user list with the flags spelt out for the grid.
const char *SqlUsuariosDaTela = "SELECT U.*, "
                                "CASE WHEN U.ATIVO = 'S' THEN 'SIM' ELSE 'NÃO' END AS VIRTUAL_ATIVO, "
                                "CASE WHEN U.SUPERVISOR = 'S' THEN 'SIM' ELSE 'NÃO' END AS VIRTUAL_SUPERVISOR "
                                "FROM USUARIOS U ORDER BY U.LOGIN";

void commit() {
  if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
}

} // namespace

TFrmUsuarios::TFrmUsuarios(QWidget *parent) : ui::Form(parent), ui_(std::make_unique<Ui::FrmUsuarios>()) {
  ui_->setupUi(this);
  pgc = ui_->pgc;
  grdUsuarios = ui_->grdUsuarios;
  edtLogin = ui_->LOGIN;
  edtSenha = ui_->edtSenha;
  edtConfirma = ui_->edtConfirma;
  btnExibe = ui_->btnExibe;
  chkAtivo = ui_->ATIVO;
  chkSupervisor = ui_->SUPERVISOR;
  cbVendedor = ui_->FK_VENDEDOR;
  edtSenhaApp = ui_->edtSenhaApp; // kept as typed for the sales-force app, which reads it; never shown back
  chkCopiar = ui_->chkCopiar;
  grpCopiar = ui_->grpCopiar;
  grdCopiar = ui_->grdCopiar;

  db::Query &usuarios = *Dados->qryUsuarios;
  sqlUsuarios_ = usuarios.SQL();
  usuarios.Close();
  usuarios.SetSQL(QString::fromUtf8(SqlUsuariosDaTela));
  usuarios.SetUpdateTable(QStringLiteral("USUARIOS"));
  dsUsuarios = new ui::DataSource(&usuarios, this);

  qryVendedor = std::make_unique<db::Query>(*Dados->Conexao);
  qryVendedor->SetSQL(QStringLiteral("SELECT CODIGO, NOME FROM VENDEDORES WHERE EMPRESA = :ID ORDER BY NOME"));
  dsVendedor = new ui::DataSource(qryVendedor.get(), this);
  qry_usuarios = std::make_unique<db::Query>(*Dados->Conexao);
  qry_usuarios->SetSQL(QStringLiteral("SELECT CODIGO, LOGIN FROM USUARIOS ORDER BY LOGIN"));
  ds_usuarios = new ui::DataSource(qry_usuarios.get(), this);

  // The list to copy rights from has its own source; the rest shows the users.
  ui::bindControls(grpCopiar, ds_usuarios);
  ui::bindControls(this, dsUsuarios);
  cbVendedor->setList(qryVendedor.get());
  auto coluna = [](const char *campo, const QString &titulo, int largura) {
    ui::GridColumn c;
    c.field = QLatin1String(campo);
    c.title = titulo;
    c.width = largura;
    return c;
  };
  grdUsuarios->setColumns({coluna("CODIGO", QStringLiteral("Código"), 70),
                           coluna("VIRTUAL_ATIVO", QStringLiteral("Ativo"), 70),
                           coluna("LOGIN", QStringLiteral("Nome"), 380),
                           coluna("VIRTUAL_SUPERVISOR", QStringLiteral("Supervisor"), 90)});
  grdCopiar->setColumns({coluna("LOGIN", QStringLiteral("Nome"), 380)});
  connect(btnExibe, &QPushButton::clicked, this, &TFrmUsuarios::btnExibeClick);
  connect(chkCopiar, &QCheckBox::toggled, grdCopiar, &QWidget::setEnabled);
  grdCopiar->setEnabled(false);

  setActions({{u"cxNovo"_s, {}, [this] { cxNovoClick(); }, u"INCLUIR"_s},
              {u"cxEditar"_s, {}, [this] { cxEditarClick(); }, u"EDITAR"_s},
              {u"cxSalvar"_s, {}, [this] { cxSalvarClick(); }, {}},
              {u"cxSair"_s, {}, [this] { cxSairClick(); }, {}}});

  // The rights of the logged-in user on this screen.
  Dados->Habilitacoes(Dados->aMenu, objectName());
  podeIncluir_ = ui::hasRight(QStringLiteral("INCLUIR"));
  podeEditar_ = ui::hasRight(QStringLiteral("EDITAR"));
  mostraPagina(Lista);
}

TFrmUsuarios::~TFrmUsuarios() {
  db::Query &usuarios = *Dados->qryUsuarios;
  try {
    if (usuarios.State() == db::DatasetState::Edit || usuarios.State() == db::DatasetState::Insert) usuarios.Cancel();
  } catch (const std::exception &) {
  }
  // The shared query goes back to the data module's own statement.
  usuarios.Close();
  usuarios.SetSQL(sqlUsuarios_);
  // The grids and sources go with the widget, after the screen's own queries.
  grdCopiar->setDataSource(nullptr);
  ds_usuarios->setDataSet(nullptr);
  dsVendedor->setDataSet(nullptr);
}

void TFrmUsuarios::mostraPagina(int pagina) {
  pgc->setCurrentIndex(pagina);
  const bool naLista = pagina == Lista;
  actionButton(QStringLiteral("cxNovo"))->setVisible(naLista && podeIncluir_);
  actionButton(QStringLiteral("cxEditar"))->setVisible(naLista && podeEditar_);
  actionButton(QStringLiteral("cxSalvar"))->setVisible(!naLista);
  actionButton(QStringLiteral("cxSair"))->setVisible(!naLista);
}

void TFrmUsuarios::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  if (mostrado_) return;
  mostrado_ = true;
  db::Query &empresas = *Dados->qryEmpresa;
  qryVendedor->Close();
  qryVendedor->ParamByName(QStringLiteral("ID")).SetAsInteger(
      empresas.Active() && !empresas.IsEmpty() ? empresas.FieldByName(QStringLiteral("CODIGO")).AsInteger() : 0);
  qryVendedor->Open();
  cbVendedor->reloadList();
  Dados->qryUsuarios->Close();
  Dados->qryUsuarios->Open();
  btnExibe->setVisible(Dados->eSupervisor);
  qry_usuarios->Close();
  qry_usuarios->Open();
  if (Dados->aUsuario == QLatin1String("Novo"))
    cxNovoClick();
  else
    mostraPagina(Lista);
}

void TFrmUsuarios::cxNovoClick() {
  const bool modoNovo = Dados->aUsuario == QLatin1String("Novo");
  if (!modoNovo && !podeIncluir_) return;
  operacao = QStringLiteral("Novo");
  db::Query &q = *Dados->qryUsuarios;
  if (!q.Active()) q.Open();
  if (!qryVendedor->Active()) qryVendedor->Open();
  qryVendedor->First();
  const bool primeiro = q.IsEmpty();

  mostraPagina(DadosUsuario);
  q.Append();
  q.FieldByName(QStringLiteral("CODIGO"))
      .SetAsInteger(Dados->Numerador(QStringLiteral("USUARIOS"), QStringLiteral("CODIGO"), QStringLiteral("N"),
                                     QString(), QString()));
  q.FieldByName(QStringLiteral("ATIVO")).SetAsString(QStringLiteral("S"));
  q.FieldByName(QStringLiteral("SUPERVISOR")).SetAsString(QStringLiteral("N"));
  if (!qryVendedor->IsEmpty())
    q.FieldByName(QStringLiteral("FK_VENDEDOR")).SetAsInteger(qryVendedor->FieldByName(QStringLiteral("CODIGO")).AsInteger());
  edtSenha->clear();
  edtConfirma->clear();
  edtSenhaApp->clear();

  chkAtivo->setEnabled(true);
  chkSupervisor->setEnabled(true);
  if (primeiro) {
    // The first user is always an active supervisor.
    q.FieldByName(QStringLiteral("SUPERVISOR")).SetAsString(QStringLiteral("S"));
    chkAtivo->setEnabled(false);
    chkSupervisor->setEnabled(false);
  }
  chkCopiar->setChecked(false);
  grdCopiar->setEnabled(false);
  edtLogin->setFocus();
}

void TFrmUsuarios::cxEditarClick() {
  if (!podeEditar_) return;
  db::Query &q = *Dados->qryUsuarios;
  if (!q.Active() || q.IsEmpty()) return;
  operacao = QStringLiteral("Alterar");
  mostraPagina(DadosUsuario);
  q.Edit();
  edtSenha->clear();
  edtConfirma->clear();
  edtSenhaApp->clear();
  chkAtivo->setEnabled(true);
  chkSupervisor->setEnabled(true);
  chkCopiar->setChecked(false);
  grdCopiar->setEnabled(false);
  edtLogin->setFocus();
}

void TFrmUsuarios::btnExibeClick() {
  const bool exibir = btnExibe->text() == QLatin1String("Exibir");
  edtSenha->setExibir(exibir);
  edtConfirma->setExibir(exibir);
  btnExibe->setText(exibir ? QStringLiteral("Ocultar") : QStringLiteral("Exibir"));
}

void TFrmUsuarios::cxSalvarClick() {
  db::Query &q = *Dados->qryUsuarios;
  if (q.State() != db::DatasetState::Edit && q.State() != db::DatasetState::Insert) return;
  dsUsuarios->updateRecord();
  if (q.FieldByName(QStringLiteral("LOGIN")).AsString().trimmed().isEmpty()) {
    ui::warning(QStringLiteral("Digite o usuário!"));
    return;
  }
  const bool novo = operacao == QLatin1String("Novo");
  const bool senhaVazia = edtSenha->text().trimmed().isEmpty();
  const bool confirmaVazia = edtConfirma->text().trimmed().isEmpty();
  const bool mantemSenha = !novo && senhaVazia && confirmaVazia;
  if (!mantemSenha && (senhaVazia || confirmaVazia)) {
    ui::warning(QStringLiteral("Digite a senha!"));
    return;
  }
  if (edtSenha->text() != edtConfirma->text()) {
    ui::warning(QStringLiteral("Senhas são diferentes!\r\nSenhas devem ser iguais!"));
    edtSenha->setFocus();
    return;
  }
  if (!mantemSenha) q.FieldByName(QStringLiteral("SENHA")).SetAsString(GeraHashSenha(edtSenha->text()));
  q.FieldByName(QStringLiteral("ECAIXA")).SetAsString(QStringLiteral("C"));
  if (!edtSenhaApp->text().isEmpty()) q.FieldByName(QStringLiteral("SENHA_APP")).SetAsString(edtSenhaApp->text());
  const int salvo = q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
  q.Post();
  commit();
  edtSenha->clear();
  edtConfirma->clear();
  edtSenhaApp->clear();
  mostraPagina(Lista);

  const bool copiar = chkCopiar->isChecked() && qry_usuarios->Active() && !qry_usuarios->IsEmpty();
  const int origem = copiar ? qry_usuarios->FieldByName(QStringLiteral("CODIGO")).AsInteger() : 0;
  if (novo) {
    if (copiar)
      CopiaPermissoes(origem, salvo);
    else
      Dados->AjustaPermissoes();
    Dados->qryUsuarios->Locate(QStringLiteral("CODIGO"), qint64(salvo));
    ui::information(QStringLiteral("Feche o sistema, abra novamente e faça login com o novo usuário!"));
    if (Dados->aUsuario == QLatin1String("Novo")) close();
  } else if (copiar) {
    CopiaPermissoes(origem, salvo);
  }
  qry_usuarios->Refresh();
}

void TFrmUsuarios::CopiaPermissoes(int usuarioOriginal, int novoUsuario) {
  db::Query q(*Dados->Conexao);
  q.SetSQL(QStringLiteral(
      "UPDATE PEMISSOES T SET "
      "VISUALIZAR = (SELECT S.VISUALIZAR FROM PEMISSOES S WHERE S.FKUSUARIO = :USUARIO_ORIGINAL AND S.FKTELA = T.FKTELA), "
      "EXCLUIR = (SELECT S.EXCLUIR FROM PEMISSOES S WHERE S.FKUSUARIO = :USUARIO_ORIGINAL AND S.FKTELA = T.FKTELA), "
      "EDITAR = (SELECT S.EDITAR FROM PEMISSOES S WHERE S.FKUSUARIO = :USUARIO_ORIGINAL AND S.FKTELA = T.FKTELA), "
      "INCLUIR = (SELECT S.INCLUIR FROM PEMISSOES S WHERE S.FKUSUARIO = :USUARIO_ORIGINAL AND S.FKTELA = T.FKTELA), "
      "VISIVEL = (SELECT S.VISIVEL FROM PEMISSOES S WHERE S.FKUSUARIO = :USUARIO_ORIGINAL AND S.FKTELA = T.FKTELA) "
      "WHERE T.FKUSUARIO = :NOVO_USUARIO AND EXISTS "
      "(SELECT 1 FROM PEMISSOES S WHERE S.FKUSUARIO = :USUARIO_ORIGINAL AND S.FKTELA = T.FKTELA)"));
  q.ParamByName(QStringLiteral("USUARIO_ORIGINAL")).SetAsInteger(usuarioOriginal);
  q.ParamByName(QStringLiteral("NOVO_USUARIO")).SetAsInteger(novoUsuario);
  q.ExecSQL();
  q.SetSQL(QStringLiteral(
      "INSERT INTO PEMISSOES (FKUSUARIO, FKTELA, VISUALIZAR, EXCLUIR, EDITAR, INCLUIR, VISIVEL) "
      "SELECT CAST(:NOVO_USUARIO AS INTEGER), S.FKTELA, S.VISUALIZAR, S.EXCLUIR, S.EDITAR, S.INCLUIR, S.VISIVEL "
      "FROM PEMISSOES S WHERE S.FKUSUARIO = :USUARIO_ORIGINAL AND NOT EXISTS "
      "(SELECT 1 FROM PEMISSOES T WHERE T.FKUSUARIO = :NOVO_USUARIO AND T.FKTELA = S.FKTELA)"));
  q.ParamByName(QStringLiteral("USUARIO_ORIGINAL")).SetAsInteger(usuarioOriginal);
  q.ParamByName(QStringLiteral("NOVO_USUARIO")).SetAsInteger(novoUsuario);
  q.ExecSQL();
  commit();
}

void TFrmUsuarios::cancelaEdicao() {
  db::Query &q = *Dados->qryUsuarios;
  if (q.State() == db::DatasetState::Edit || q.State() == db::DatasetState::Insert) q.Cancel();
  edtSenha->clear();
  edtConfirma->clear();
  edtSenhaApp->clear();
}

void TFrmUsuarios::cxSairClick() {
  cancelaEdicao();
  if (Dados->aUsuario == QLatin1String("Novo")) {
    close();
    return;
  }
  mostraPagina(Lista);
}

void TFrmUsuarios::encerrarPrograma() {
  if (encerrando_) return;
  encerrando_ = true;
  Dados->AtualizaTerminal();
  Dados->vFechaPrograma = true;
  if (TDados::EncerrarAplicacao) TDados::EncerrarAplicacao();
}

void TFrmUsuarios::closeEvent(QCloseEvent *event) {
  cancelaEdicao();
  if (Dados->aUsuario == QLatin1String("Novo")) encerrarPrograma();
  ui::Form::closeEvent(event);
}

#include "trocasenha.h"

#include "camposenha.h"

#include "core/dados.h"
#include "core/senhas.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"

#include "ui_trocasenha.h"

using namespace Qt::StringLiterals;

TFrmTrocaSenha::TFrmTrocaSenha(QWidget *parent) : ui::Form(parent), ui_(std::make_unique<Ui::FrmTrocaSenha>()) {
  ui_->setupUi(this);
  edtSenhaAtual = ui_->edtSenhaAtual;
  edtNovaSenha = ui_->edtNovaSenha;
  edtConfirmar = ui_->edtConfirmar;
  setActions({{u"btnGravar"_s, {}, [this] { btnGravarClick(); }, {}}, {u"btnSair"_s, {}, [this] { btnSairClick(); }, {}}});
}

TFrmTrocaSenha::~TFrmTrocaSenha() = default;

void TFrmTrocaSenha::btnGravarClick() {
  db::Query atual(*Dados->Conexao);
  atual.SetSQL(QStringLiteral("SELECT SENHA FROM USUARIOS WHERE CODIGO = :CODIGO"));
  atual.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(Dados->idUsuario);
  atual.Open();
  const bool confere =
      !atual.IsEmpty() && ConfereSenha(edtSenhaAtual->text(), atual.FieldByName(QStringLiteral("SENHA")).AsString());
  atual.Close();
  if (!confere) {
    ui::warning(QStringLiteral("Senha atual incorreta!"));
    return;
  }
  if (edtNovaSenha->text() != edtConfirmar->text()) {
    ui::warning(QStringLiteral("Senhas não são iguais!"));
    return;
  }
  // An empty password would let anyone in under this user.
  if (edtNovaSenha->text().trimmed().isEmpty()) {
    ui::warning(QStringLiteral("Digite a senha!"));
    return;
  }
  db::Query &q = *Dados->qryUsuarios;
  if (!q.Active()) q.Open();
  if (!q.Locate(QStringLiteral("CODIGO"), qint64(Dados->idUsuario))) {
    q.Close();
    q.Open();
    q.Locate(QStringLiteral("CODIGO"), qint64(Dados->idUsuario));
  }
  q.Edit();
  q.FieldByName(QStringLiteral("SENHA")).SetAsString(GeraHashSenha(edtNovaSenha->text()));
  q.FieldByName(QStringLiteral("ECAIXA")).SetAsString(QStringLiteral("C"));
  q.Post();
  if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
  accept();
}

void TFrmTrocaSenha::btnSairClick() {
  if (ui::confirmation(QStringLiteral("Tem Certeza de que deseja sair da tela?"), QStringLiteral("Confirmação")))
    reject();
}

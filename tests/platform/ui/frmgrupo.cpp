#include "frmgrupo.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include "ui_frmgrupo.h"

#include <QPushButton>

TfrmGrupo::TfrmGrupo(db::Connection &conexao, QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmGrupo>()), conexao_(conexao),
      qryGrupo_(std::make_unique<db::Query>(conexao)) {
  ui_->setupUi(this);
  DBGrid = ui_->DBGrid;
  edtCodigo = ui_->edtCodigo;
  edtDescricao = ui_->edtDescricao;
  qryGrupo_->SetSQL(QStringLiteral("SELECT CODIGO, DESCRICAO FROM GRUPO /*ordem*/"));
  qryGrupo_->SetMacro(QStringLiteral("ordem"), QStringLiteral(" ORDER BY CODIGO"));
  dtsGrupo_ = new ui::DataSource(qryGrupo_.get(), this);
  dtsGrupo_->autoEdit = false;
  ui::bindControls(this, dtsGrupo_);
  DBGrid->setColumns({{"CODIGO", "Código", 80, {}, {}, true, ui::FooterKind::Count, {}},
                      {"DESCRICAO", "Descrição", 320, {}, {}, true, ui::FooterKind::None, {}}});

  setActions({{"btnNovo", {}, [this] { btnNovoClick(); }, {}},
              {"btnAlterar", {}, [this] { btnAlterarClick(); }, {}},
              {"btnExcluir", {}, [this] { btnExcluirClick(); }, "EXCLUIR_GRUPO"},
              {"btnGravar", {}, [this] { btnGravarClick(); }, {}},
              {"btnSair", {}, [this] { btnSairClick(); }, {}}});
  connect(dtsGrupo_, &ui::DataSource::datasetStateChanged, this, &TfrmGrupo::AtualizaBotoes);
  connect(dtsGrupo_, &ui::DataSource::dataRefreshed, this, &TfrmGrupo::AtualizaBotoes);
  qryGrupo_->Open();
  AtualizaBotoes();
}

TfrmGrupo::~TfrmGrupo() {
  // The grid and the data source go with the widget, after the query: they let go of it first.
  DBGrid->setDataSource(nullptr);
  dtsGrupo_->setDataSet(nullptr);
}

void TfrmGrupo::AtualizaBotoes() {
  const bool editando = dtsGrupo_->editing();
  const bool vazio = !qryGrupo_->Active() || qryGrupo_->IsEmpty();
  actionButton("btnNovo")->setEnabled(!editando);
  actionButton("btnAlterar")->setEnabled(!editando && !vazio);
  actionButton("btnExcluir")->setEnabled(!editando && !vazio);
  actionButton("btnGravar")->setEnabled(editando);
  edtDescricao->setReadOnly(!editando);
}

void TfrmGrupo::btnNovoClick() {
  qryGrupo_->Append();
  qryGrupo_->FieldByName("CODIGO").SetAsInt64(conexao_.GenId("GEN_GRUPO"));
  edtDescricao->setFocus();
}

void TfrmGrupo::btnAlterarClick() {
  qryGrupo_->Edit();
  edtDescricao->setFocus();
}

void TfrmGrupo::btnExcluirClick() {
  if (!ui::confirmation(
          QStringLiteral("Deseja excluir o grupo %1?").arg(qryGrupo_->FieldByName("DESCRICAO").AsString())))
    return;
  try {
    qryGrupo_->Delete();
  } catch (const std::exception &e) {
    ui::showFieldError(e);
  }
}

void TfrmGrupo::btnGravarClick() {
  try {
    dtsGrupo_->updateRecord();
    if (qryGrupo_->FieldByName("DESCRICAO").AsString().trimmed().isEmpty()) {
      ui::warning(QStringLiteral("Informe a descrição do grupo"));
      edtDescricao->setFocus();
      return;
    }
    qryGrupo_->Post();
  } catch (const std::exception &e) {
    ui::showFieldError(e);
  }
}

void TfrmGrupo::btnSairClick() { escapePressed(); }

void TfrmGrupo::escapePressed() {
  if (dtsGrupo_->editing())
    qryGrupo_->Cancel();
  else
    ui::Form::escapePressed();
}

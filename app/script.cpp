#include "script.h"

#include "backup.h"

#include "core/dados.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/script.h"
#include "platform/rtl/exception.h"
#include "platform/ui/messages.h"

#include "ui_script.h"

using namespace Qt::StringLiterals;

std::function<std::unique_ptr<TfrmBackup>()> TfrmScript::OfereceBackup = [] {
  auto frm = std::make_unique<TfrmBackup>();
  frm->showModal();
  return frm;
};

TfrmScript::TfrmScript(QWidget *parent) : ui::Form(parent), ui_(std::make_unique<Ui::frmScript>()) {
  ui_->setupUi(this);
  setActions({{u"btnExecutar"_s, {}, [this] { btnExecutarClick(); }, {}}});
}

TfrmScript::~TfrmScript() = default;

void TfrmScript::btnExecutarClick() {
  ui_->lblMsg->clear();
  // Any SQL at all reaches every table: only a supervisor may run it.
  if (!Dados->eSupervisor) {
    ui::warning(u"Somente o supervisor pode executar comandos SQL."_s);
    return;
  }
  try {
    const std::unique_ptr<TfrmBackup> backup = OfereceBackup();
    // Leaving without a backup is the technician's choice; a backup that was
    // tried and failed is not a safety net to run on.
    if (backup && backup->Tentado() && !backup->Concluido()) {
      ui_->lblMsg->setText(u"Backup não concluído: o SQL não foi executado."_s);
      return;
    }
  } catch (const Exception &e) {
    ui::error(u"Backup não concluído: o SQL não foi executado.\r\n"_s + e.message());
    return;
  }

  db::Transaction tr(*Dados->Conexao);
  try {
    tr.StartTransaction();
    db::Script script(*Dados->Conexao, &tr);
    // A failing command stops the run, and nothing of the script stays.
    script.ContinueOnError = false;
    if (!script.Execute(ui_->MemoSql->toPlainText())) {
      const auto &falhas = script.Failures();
      throw Exception(falhas.isEmpty() ? u"O script não foi executado."_s : falhas.first().message);
    }
    tr.Commit();
  } catch (const Exception &e) {
    if (tr.InTransaction()) {
      try {
        tr.Rollback();
      } catch (const Exception &) {
      }
    }
    ui_->lblMsg->setText(e.message());
    ui::error(e.message());
    return;
  }
  ui_->lblMsg->setText(u"SQL executado com sucesso!"_s);
  ui::information(u"SQL executado com sucesso!"_s);
}

#include "backup.h"

#include "core/dados.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/servicos.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/ui/messages.h"

#include "ui_backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QStorageInfo>

using namespace Qt::StringLiterals;

namespace {

QStringList unidadesDoComputador() {
  QStringList lista{programFolder()};
  QStringList volumes;
  for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
    if (!v.isValid() || !v.isReady() || v.isReadOnly()) continue;
    const QString raiz = includeTrailingPathDelimiter(v.rootPath());
    // Removable drives and mounted shares are where a copy leaves the computer.
    if (raiz.startsWith(u"/media/"_s) || raiz.startsWith(u"/mnt/"_s) || raiz.startsWith(u"/run/media/"_s))
      volumes << raiz;
  }
  volumes.sort();
  return lista + volumes;
}

} // namespace

std::function<QStringList()> TfrmBackup::Unidades = unidadesDoComputador;
std::function<QDateTime()> TfrmBackup::Agora = [] { return QDateTime::currentDateTime(); };

TfrmBackup::TfrmBackup(QWidget *parent) : ui::Form(parent), ui_(std::make_unique<Ui::frmBackup>()) {
  ui_->setupUi(this);
  setActions({{u"btnExecutar"_s, {}, [this] { btnExecutarClick(); }, {}}, {u"btnSair"_s, {}, [this] { reject(); }, {}}});
  connect(ui_->cbDrive, &QComboBox::activated, this, [this] { cbDriveChange(); });
}

TfrmBackup::~TfrmBackup() = default;

void TfrmBackup::changeEvent(QEvent *event) {
  ui::Form::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && Dados) {
    Dados->vForm = this;
    Dados->GetComponentes();
  }
}

void TfrmBackup::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  if (mostrado_) return;
  mostrado_ = true;
  tbDriveLetters();
  PropoeDestino();
  ui_->edtOrigem->setText(Dados && Dados->Conexao ? Dados->Conexao->Params().database : QString());
}

void TfrmBackup::tbDriveLetters() {
  ui_->cbDrive->clear();
  ui_->cbDrive->addItems(Unidades());
  ui_->cbDrive->setCurrentIndex(ui_->cbDrive->count() > 0 ? 0 : -1);
}

void TfrmBackup::PropoeDestino() {
  const QString arquivo = Agora().toString(u"dd MM hh mm ss"_s) + u".fbk"_s;
  ui_->Edit2->setText(ui_->cbDrive->currentIndex() == 0 ? u"backup/"_s + arquivo : arquivo);
}

void TfrmBackup::cbDriveChange() {
  try {
    ensureFolder(programFolder() + u"backup"_s);
  } catch (const Exception &) {
    // The server writes the file; its own error tells what is missing.
  }
  PropoeDestino();
}

QString TfrmBackup::ArquivoDestino() const { return ui_->cbDrive->currentText() + ui_->Edit2->text().trimmed(); }

void TfrmBackup::btnExecutarClick() {
  ui_->Memo->clear();
  concluido_ = false;
  ui_->btnExecutar->setEnabled(false);
  struct Reabilita {
    QPushButton *b;
    ~Reabilita() { b->setEnabled(true); }
  } reabilita{ui_->btnExecutar};

  if (ui_->edtOrigem->text().trimmed().isEmpty() || ui_->cbDrive->currentText().isEmpty() ||
      ui_->Edit2->text().trimmed().isEmpty())
    return;
  // Shown without changing the entry, the program folder's "backup" may not
  // exist yet, and the service cannot create folders.
  if (ui_->cbDrive->currentIndex() == 0) {
    try {
      ensureFolder(programFolder() + u"backup"_s);
    } catch (const Exception &) {
    }
  }
  tentado_ = true;
  db::ConnectionParams p = Dados->Conexao->Params();
  p.database = ui_->edtOrigem->text().trimmed();
  try {
    db::BackupDatabase(p, ArquivoDestino(), [this](const QString &linha) {
      ui_->Memo->appendPlainText(linha);
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    ui_->Memo->appendPlainText(u"Backup concluído com sucesso!"_s);
    concluido_ = true;
  } catch (const Exception &e) {
    ui::error(u"Erro a gerar backup\r\n"_s + e.message());
  }
}

#include "atualiza.h"

#include "atualizador.h"

#include "core/dados.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/ui/messages.h"

#include <QCoreApplication>

#include "ui_atualiza.h"

TFrmAtualiza::TFrmAtualiza(QWidget *parent) : ui::Form(parent), ui_(std::make_unique<Ui::FrmAtualiza>()) {
  ui_->setupUi(this);
  setActions({{QStringLiteral("btnAtualizar"), {}, [this] { btnAtualizarClick(); }, {}}});
  ui_->lblBaixando->hide();
  ui_->lblStatus->hide();
  Dados->qryTerminal->Close();
  Dados->qryTerminal->ParamByName(QStringLiteral("NOME")).SetAsString(TDados::Getcomputer());
  Dados->qryTerminal->Open();
  sNomeArquivoAtualizacao = programFolder() + QStringLiteral("atualiza.zip");
  LerEndereco();
}

TFrmAtualiza::~TFrmAtualiza() = default;

std::function<void(TAtualizador &)> &TFrmAtualiza::ConfigurarAtualizador() {
  static std::function<void(TAtualizador &)> f;
  return f;
}

void TFrmAtualiza::LerEndereco() {
  db::Query q(*Dados->Conexao);
  q.Open(QStringLiteral("SELECT FTP_SERVIDOR FROM CONFIG"));
  UrlUpdate = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("FTP_SERVIDOR")).AsString();
  q.Close();
  if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
}

QString TFrmAtualiza::DataLocal() const {
  db::Query q(*Dados->Conexao);
  q.SetSQL(QStringLiteral("SELECT DT_VERSAO FROM VENDAS_TERMINAIS WHERE NOME = :NOME"));
  q.ParamByName(QStringLiteral("NOME")).SetAsString(TDados::Getcomputer());
  q.Open();
  const QString dt = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("DT_VERSAO")).AsString().trimmed();
  q.Close();
  if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
  if (!dt.isEmpty()) return dt;
  return QDate::currentDate().addDays(-1000).toString(QStringLiteral("dd/MM/yyyy"));
}

bool TFrmAtualiza::PodeAtualizar() {
  FAtualizaUpdate = false;
  sNomeArquivoAtualizacao = programFolder() + QStringLiteral("atualiza.zip");
  LerEndereco();
  const QString local = DataLocal();
  TAtualizador a(UrlUpdate, programFolder());
  if (ConfigurarAtualizador()) ConfigurarAtualizador()(a);
  const QDateTime publicada = a.DataPublicada();
  fnDate = publicada.isValid() ? TextoDataVersao(publicada) : QString();
  if (!fnDate.isEmpty()) {
    const QDateTime dataLocal = LerDataVersao(local);
    if (!dataLocal.isValid()) throw Exception(QStringLiteral("'%1' não é uma data e hora válida").arg(local));
    if (LerDataVersao(fnDate) > dataLocal)
      FAtualizaUpdate = true;
    else
      ui::information(QStringLiteral("Versão já está atualizada!"));
  }
  return FAtualizaUpdate;
}

void TFrmAtualiza::btnAtualizarClick() {
  ui_->btnAtualizar->setEnabled(false);
  struct Reabilitar {
    QWidget *b;
    ~Reabilitar() { b->setEnabled(true); }
  } reabilitar{ui_->btnAtualizar};
  if (!PodeAtualizar()) return;
  ui_->lblBaixando->setText(QStringLiteral("Baixando..."));
  ui_->lblStatus->setText(QStringLiteral("Aguarde..."));
  QCoreApplication::processEvents();
  ui_->lblBaixando->setText(QStringLiteral("Aguarde!!! Baixando Arquivos..."));
  ui_->pbDownload->show();
  ui_->lblStatus->show();
  ui_->lblBaixando->show();
  TAtualizador a(UrlUpdate, programFolder());
  if (ConfigurarAtualizador()) ConfigurarAtualizador()(a);
  a.Progresso = [this](qint64 recebidos, qint64 total) {
    ui_->pbDownload->setMaximum(int(std::min<qint64>(total / 1024, INT_MAX)));
    ui_->pbDownload->setValue(int(std::min<qint64>(recebidos / 1024, INT_MAX)));
    ui_->lblStatus->setText(QStringLiteral("Taxa de Transferência:") +
                            QString::number(double(recebidos) / 1024 / 1024, 'f', 3) + QStringLiteral(" KBs"));
    setWindowTitle(QStringLiteral("Download em ... ") +
                   (total > 0 ? QString::number(recebidos * 100 / total) + QStringLiteral("%") : QString()));
    QCoreApplication::processEvents();
  };
  try {
    a.Instalar();
  } catch (const Exception &e) {
    FAtualizaUpdate = false;
    fnDate.clear();
    ui_->pbDownload->setValue(0);
    ui_->lblBaixando->clear();
    ui_->lblStatus->setText(e.message());
    ui::error(e.message());
    return;
  }
  // Said only now that the archive was verified and every file is in place.
  ui_->pbDownload->setValue(0);
  ui_->pbDownload->hide();
  setWindowTitle(QStringLiteral("Finalizado ..."));
  ui_->lblStatus->setText(QStringLiteral("Download Finalizado, reinicie o sistema!"));
  ui_->lblBaixando->clear();
  ui_->lblBaixando->hide();
  ui::information(ui_->lblStatus->text());
  if (!fnDate.isEmpty()) GravarDataVersao();
  ui_->lblBaixando->clear();
}

void TFrmAtualiza::GravarDataVersao() {
  db::Connection &c = *Dados->Conexao;
  db::Query q(c);
  q.SetSQL(QStringLiteral("UPDATE VENDAS_TERMINAIS SET DT_VERSAO = :DT WHERE NOME = :NOME"));
  q.ParamByName(QStringLiteral("DT")).SetAsString(TextoDataVersao(QDateTime::currentDateTime()));
  q.ParamByName(QStringLiteral("NOME")).SetAsString(TDados::Getcomputer());
  q.ExecSQL();
  if (c.InTransaction()) c.Commit();
}

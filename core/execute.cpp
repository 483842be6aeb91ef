#include "execute.h"

#include "dados.h"

#include "platform/db/connection.h"
#include "platform/rtl/exception.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include "ui_execute.h"

TfrmExecute *frmExecute = nullptr;

namespace {

const int kAlturaPainel = 200;

QStringList LinhasDaFonte(TMigrador &m) {
  m.CarregarFonte(TfrmExecute::RecursoMigracoes());
  return m.Comandos();
}

} // namespace

QString &TfrmExecute::RecursoMigracoes() {
  static QString recurso = QStringLiteral(":/MIGRACOES");
  return recurso;
}

int &TfrmExecute::EsperaMaximaTravaSegundos() {
  static int segundos = 600;
  return segundos;
}

TfrmExecute::TfrmExecute(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::frmExecute>()) {
  ui_->setupUi(this);
  pnlStatus = ui_->pnlStatus;
  lblTitulo = ui_->lblTitulo;
  lblEtapa = ui_->lblEtapa;
  lblOperacao = ui_->lblOperacao;
  progresso = ui_->progresso;
  lblTempo = ui_->lblTempo;
  btnDetalhes = ui_->btnDetalhes;
  btnFechar = ui_->btnFechar;
  MemoLog = ui_->MemoLog;
  MemoSql = ui_->MemoSql;
  // The title a third larger than the system's font, the log in its fixed font.
  QFont f = lblTitulo->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.3);
  lblTitulo->setFont(f);
  MemoLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

  tmrTempo = new QTimer(this);
  tmrTempo->setInterval(1000);
  connect(tmrTempo, &QTimer::timeout, this, [this] { tmrTempoTimer(); });
  connect(btnDetalhes, &QPushButton::clicked, this, [this] { btnDetalhesClick(); });
  connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });

  if (!Dados) throw Exception(QStringLiteral("O módulo de dados não foi criado."));
  FMigrador = std::make_unique<TMigrador>(*Dados->Conexao, ModoVerificacao, this);
  FMigrador->EsperaMaximaSegundos = EsperaMaximaTravaSegundos();
  FMigrador->CarregarFonte(RecursoMigracoes(), MemoSql->toPlainText());
  FMigrador->Preparar();
  if (!ModoVerificacao) FMigrador->Executar();
}

TfrmExecute::~TfrmExecute() {
  FMigrador.reset(); // releases the lock
  if (frmExecute == this) frmExecute = nullptr;
}

bool TfrmExecute::HaPendentes(int &AQtd) {
  AQtd = 0;
  ModoVerificacao = true;
  try {
    if (!Dados) throw Exception(QStringLiteral("O módulo de dados não foi criado."));
    TMigrador m(*Dados->Conexao, true);
    const bool r = TMigrador::HaPendentes(*Dados->Conexao, LinhasDaFonte(m), AQtd);
    ModoVerificacao = false;
    return r;
  } catch (const std::exception &) {
    ModoVerificacao = false;
    // The state is unknown: the program must not open as if it were up to date.
    try {
      TMigrador m(*Dados->Conexao, true);
      AQtd = int(LerMigracoes(LinhasDaFonte(m), {}).size());
    } catch (...) {
      AQtd = 0;
    }
    AQtd = qMax(1, AQtd);
    return true;
  }
}

QList<TLinhaEstado> TfrmExecute::LevantarEstado() {
  ModoVerificacao = true;
  try {
    TMigrador m(*Dados->Conexao, true);
    QList<TLinhaEstado> r = TMigrador::LevantarEstado(*Dados->Conexao, LinhasDaFonte(m));
    ModoVerificacao = false;
    return r;
  } catch (...) {
    ModoVerificacao = false;
    throw;
  }
}

void TfrmExecute::MostrarProgresso(int totalEtapas) {
  FInicio.start();
  FFecharSolicitado = false;
  FAtualizando = true;
  MemoLog->setPlainText(FMigrador->Log().join(QLatin1Char('\n')));
  pnlStatus->show();
  lblTitulo->setText(QStringLiteral("Atualizando estrutura do banco de dados"));
  lblEtapa->setText(QStringLiteral("Etapa: 0 de %1").arg(qMax(1, totalEtapas)));
  lblOperacao->setText(QStringLiteral("Preparando..."));
  lblTempo->setText(QStringLiteral("Tempo decorrido: 00:00"));
  progresso->setValue(0);
  AjustarAltura();
  if (const QScreen *s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
  show();
  tmrTempo->start();
  ProcessarMensagens();
}

void TfrmExecute::IniciarEtapa(int etapa, int totalEtapas, const QString &legenda) {
  lblEtapa->setText(QStringLiteral("Etapa: %1 de %2").arg(etapa).arg(totalEtapas));
  lblOperacao->setText(legenda);
  progresso->setValue(PosicaoInicialDaEtapa(etapa, totalEtapas));
  ProcessarMensagens();
}

void TfrmExecute::AvancarProgresso(int etapa, int totalEtapas, int percentual) {
  progresso->setValue(qMin(100, PosicaoNaEtapa(etapa, totalEtapas, percentual)));
  ProcessarMensagens();
}

void TfrmExecute::MostrarOperacao(const QString &texto) { lblOperacao->setText(texto); }

void TfrmExecute::LinhaDeLog(const QString &linha) { MemoLog->appendPlainText(linha); }

void TfrmExecute::ProcessarMensagens() { QCoreApplication::processEvents(); }

void TfrmExecute::FinalizarAtualizacao(int erros, bool desistiuDaTrava) {
  tmrTempo->stop();
  progresso->setValue(100);
  ProcessarMensagens();
  if (erros > 0 || desistiuDaTrava) {
    if (desistiuDaTrava && erros == 0) {
      lblTitulo->setText(QStringLiteral("Atualizacao nao realizada"));
      lblOperacao->setText(QStringLiteral("Outro terminal segue atualizando o banco - nada foi aplicado aqui. Sera "
                                          "tentado de novo no proximo login."));
    } else {
      lblTitulo->setText(QStringLiteral("Atualizacao concluida com %1 migracao(oes) com erro").arg(erros));
      lblOperacao->setText(QStringLiteral("Sera tentado de novo no proximo login - veja os detalhes"));
    }
    btnDetalhes->show();
    btnFechar->show();
    btnFechar->setFocus();
    while (!FFecharSolicitado) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      QThread::msleep(50);
    }
  } else {
    lblOperacao->setText(QStringLiteral("Concluido com sucesso"));
    ProcessarMensagens();
    QThread::msleep(400);
  }
  FAtualizando = false;
}

void TfrmExecute::tmrTempoTimer() {
  const qint64 s = FInicio.elapsed() / 1000;
  lblTempo->setText(QStringLiteral("Tempo decorrido: %1:%2")
                        .arg(s / 60, 2, 10, QLatin1Char('0'))
                        .arg(s % 60, 2, 10, QLatin1Char('0')));
}

void TfrmExecute::AjustarAltura() {
  const int altura = !MemoLog->isHidden() ? kAlturaPainel + MemoLog->height() + 24 : kAlturaPainel + 24;
  setFixedHeight(altura);
}

void TfrmExecute::btnDetalhesClick() {
  MemoLog->setVisible(MemoLog->isHidden());
  btnDetalhes->setText(!MemoLog->isHidden() ? QStringLiteral("Ocultar detalhes") : QStringLiteral("Ver detalhes"));
  AjustarAltura();
}

void TfrmExecute::btnFecharClick() { FFecharSolicitado = true; }

void TfrmExecute::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape && btnFechar->isHidden()) {
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    btnFecharClick();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfrmExecute::closeEvent(QCloseEvent *event) {
  // The run decides when the window goes; while errors are shown "Fechar" ends it.
  if (FAtualizando) {
    if (!btnFechar->isHidden()) btnFecharClick();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

#include "terminais.h"

#include "core/dados.h"
#include "core/impressao.h"
#include "core/rotinas.h"
#include "core/tef.h"

#include "dfe/sat/vorusat.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include "ui_terminais.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPrinterInfo>
#include <QStringListModel>
#include <QUrl>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace {

const QString kVelocidade = u"Selecione o campo velocidade de impressão!"_s;

bool emEdicao(const db::Query &q) {
  return q.State() == db::DatasetState::Edit || q.State() == db::DatasetState::Insert;
}

} // namespace

std::function<TRespostaSAT(const QString &, const QString &)> TfrmTerminais::InicializarSAT =
    [](const QString &tipo, const QString &caminho) {
      sat::TVORuSAT sat;
      sat.Tipo = tipo;
      sat.CaminhoDLL = caminho;
      sat.Inicializar();
      TRespostaSAT r{sat.Inicializado(), sat.RespostaComando()};
      if (!r.inicializado) {
        // The reason is kept for whoever looks at the device's log afterwards.
        sat.ArqLOG = u"SatMFE_log.TXT"_s;
        sat.GravaLog(u"SAT/MFE não Inicializado. Motivo: "_s + r.resposta);
      }
      return r;
    };

std::function<QStringList()> TfrmTerminais::PortasSeriais = [] {
  QStringList portas;
  for (const char *prefixo : {"/dev/ttyS", "/dev/ttyUSB", "/dev/ttyACM"})
    for (int i = 0; i < 64; ++i) {
      const QString p = QString::fromLatin1(prefixo) + QString::number(i);
      if (QFileInfo::exists(p)) portas << p;
    }
  return portas;
};

std::function<QStringList()> TfrmTerminais::Impressoras = [] { return QPrinterInfo::availablePrinterNames(); };

std::function<bool(const QString &)> TfrmTerminais::AbrirArquivo = [](const QString &arquivo) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
};

QStringList TfrmTerminais::ListaPortas() {
  QStringList lista = PortasSeriais();
  for (const QString &impressora : Impressoras())
    lista << u"RAW:"_s + impressora;
  lista << u"/dev/ttyS0"_s << u"/dev/ttyS1"_s << u"/dev/usb/lp0"_s << u"/dev/usb/lp1"_s;
  return lista;
}

QString TfrmTerminais::ArquivoLogTef(const QString &texto) {
  if (texto.contains(QLatin1Char('/'))) return texto;
  return PastaExecutavel() + texto;
}

TfrmTerminais::TfrmTerminais(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmTerminais>()),
      qryTerminal_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  qryTerminal_->SetSQL(u"SELECT * FROM VENDAS_TERMINAIS ORDER BY NOME"_s);
  qryTerminal_->OnNewRecord = [](db::Query &q) { q.FieldByName(u"TIPOIMPRESSORA"_s).SetAsString(u"1"_s); };
  // Every post, also the one of moving to another row, passes the same check.
  qryTerminal_->BeforePost = [](db::Query &q) {
    if (q.FieldByName(u"VELOCIDADE"_s).IsNull() || q.FieldByName(u"VELOCIDADE"_s).AsString().trimmed().isEmpty())
      throw Exception(kVelocidade);
  };
  dsTerminal_ = new ui::DataSource(qryTerminal_.get(), this);
  ui::bindControls(this, dsTerminal_);
  ui::GridColumn nome;
  nome.field = u"NOME"_s;
  nome.title = u"Terminal"_s;
  nome.width = 180;
  ui_->grdTerminais->setColumns({nome});

  setActions({{u"btnSalvar"_s, {}, [this] { btnSalvarClick(); }, {}},
              {u"btnExcluir"_s, {}, [this] { btnExcluirClick(); }, {}},
              {u"btnSair"_s, {}, [this] { btnSairClick(); }, {}},
              {u"btnTestarImpressora"_s, {}, [this] { btnTestarImpressoraClick(); }, {}},
              {u"btnTestarSat"_s, {}, [this] { btnTestarSatClick(); }, {}},
              {u"btnTestarTef"_s, {}, [this] { btnTestarTefClick(); }, {}},
              {u"btnImpressoraGrafico"_s, {}, [this] { btnImpressoraGraficoClick(); }, {}},
              {u"btnCarregaImpressoras"_s, {}, [this] { CarregaImpressoras(); }, {}},
              {u"btnAbreLogTef"_s, {}, [this] { btnAbreLogTefClick(); }, {}}});
  connect(ui_->TIPOFECHAMENTO, &QComboBox::currentIndexChanged, this, [this] { AjustaMeiaFolha(); });
  connect(ui_->pgcTerminal, &QTabWidget::currentChanged, this, [this] { AjustaMeiaFolha(); });
  connect(dsTerminal_, &ui::DataSource::currentRecordChanged, this, [this] {
    AjustaMeiaFolha();
    if (mostrado_ && qryTerminal_->State() == db::DatasetState::Browse && !qryTerminal_->IsEmpty()) {
      qryTerminal_->Edit();
      PreencheIdentificacaoTef();
    }
  });

  qryTerminal_->Open();
  // This computer's row, else the first one.
  if (!qryTerminal_->Locate(u"NOME"_s, TDados::Getcomputer())) qryTerminal_->First();
}

TfrmTerminais::~TfrmTerminais() = default;

void TfrmTerminais::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  if (mostrado_) return;
  FormShow();
  mostrado_ = true;
}

void TfrmTerminais::FormShow() {
  ui_->pgcTerminal->setCurrentIndex(0);
  if (!qryTerminal_->IsEmpty() && !emEdicao(*qryTerminal_)) qryTerminal_->Edit();
  AjustaMeiaFolha();
  PreencheIdentificacaoTef();
}

void TfrmTerminais::PreencheIdentificacaoTef() {
  if (!emEdicao(*qryTerminal_)) return;
  db::Query &q = *qryTerminal_;
  if (Dados->qryEmpresa && Dados->qryEmpresa->Active() && !Dados->qryEmpresa->IsEmpty())
    q.FieldByName(u"TEF_SOFT_HOUSE"_s).SetAsString(Dados->qryEmpresa->FieldByName(u"RAZAO"_s).AsString());
  if (Dados->qryConfig && Dados->qryConfig->Active() && !Dados->qryConfig->IsEmpty())
    q.FieldByName(u"TEF_APLICACAO"_s).SetAsString(Dados->qryConfig->FieldByName(u"TITULO_SISTEMA"_s).AsString());
  q.FieldByName(u"TEF_VERSAO"_s).SetAsString(VersaoDoArquivo(QCoreApplication::applicationFilePath(), true, false));
  q.FieldByName(u"TEF_LOG"_s).SetAsString(PastaExecutavel() + u"TEF/Tef.log"_s);
}

void TfrmTerminais::AjustaMeiaFolha() {
  ui_->MEIAFOLHA->setVisible(ui_->TIPOFECHAMENTO->currentIndex() <= 0);
}

bool TfrmTerminais::GravaLinha() {
  db::Query &q = *qryTerminal_;
  if (!emEdicao(q)) return true;
  dsTerminal_->updateRecord();
  if (q.FieldByName(u"TIPOFECHAMENTO"_s).AsString() != QLatin1String("0"))
    q.FieldByName(u"MEIAFOLHA"_s).SetAsString(u"N"_s);
  try {
    q.Post();
  } catch (const Exception &e) {
    if (e.message() != kVelocidade) throw;
    ui::warning(kVelocidade);
    return false;
  }
  return true;
}

void TfrmTerminais::btnSalvarClick() {
  if (!GravaLinha()) return;
  db::Query *par = Dados->qryParametro.get();
  if (par && emEdicao(*par)) {
    par->FieldByName(u"CFE_VERSAO"_s).SetAsString(ui_->cbVersaoSat->currentText());
    par->Post();
  }
  if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
  ui::information(u"Dados gravados com sucesso! Reinicie o sistema para aplicar as configurações."_s);
  accept();
}

void TfrmTerminais::btnSairClick() {
  // Leaving keeps what was typed only when it passes the same checks as saving.
  if (!GravaLinha()) {
    if (!ui::confirmation(u"Sair sem gravar as alterações deste terminal?"_s)) return;
    qryTerminal_->Cancel();
  }
  if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
  reject();
}

void TfrmTerminais::btnExcluirClick() {
  if (!qryTerminal_->IsEmpty() && ui::confirmation(u"Deseja realmente excluir terminal?"_s, u"Confirmação"_s)) {
    if (emEdicao(*qryTerminal_)) qryTerminal_->Cancel();
    qryTerminal_->Delete();
  }
  if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
}

void TfrmTerminais::CarregaImpressoras() {
  const QStringList lista = ListaPortas();
  for (QLineEdit *campo : {static_cast<QLineEdit *>(ui_->PORTA), static_cast<QLineEdit *>(ui_->CAMINHO_COZINHA),
                           static_cast<QLineEdit *>(ui_->CAMINHO_BAR)}) {
    // Any text may still be typed; the list only offers the entries.
    auto *completer = new QCompleter(lista, campo);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    delete campo->completer();
    campo->setCompleter(completer);
  }
  ui_->PORTA->setFocus();
}

QStringList TfrmTerminais::PortasOferecidas(const QString &campo) const {
  auto *edit = findChild<QLineEdit *>(campo);
  if (!edit || !edit->completer()) return {};
  auto *modelo = qobject_cast<QStringListModel *>(edit->completer()->model());
  return modelo ? modelo->stringList() : QStringList();
}

void TfrmTerminais::btnAbreLogTefClick() {
  const QString arquivo = ArquivoLogTef(ui_->TEF_LOG->text().trimmed());
  if (!AbrirArquivo(arquivo)) ui::warning(u"Não foi possível abrir o arquivo "_s + arquivo);
}

void TfrmTerminais::btnTestarImpressoraClick() {
  // The test prints what is stored: the row is saved first.
  if (!GravaLinha()) return;
  if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
  const QString nome = qryTerminal_->FieldByName(u"NOME"_s).AsString();
  try {
    TDMImpressao impressao(*Dados->Conexao, nome);
    impressao.TestaImpressora();
  } catch (const std::exception &e) {
    ui::error(u"Erro ao testar a impressora: \r\n"_s + QString::fromUtf8(e.what()));
  }
  if (!qryTerminal_->IsEmpty() && !emEdicao(*qryTerminal_)) qryTerminal_->Edit();
}

void TfrmTerminais::btnTestarSatClick() {
  // The device is started with the settings loaded at start-up, not the ones being edited.
  db::Query *t = Dados->qryTerminal.get();
  const bool temLinha = t && t->Active() && !t->IsEmpty();
  const QString tipo = temLinha ? t->FieldByName(u"TIPO_SAT_DLL"_s).AsString() : QString();
  const QString caminho = temLinha ? t->FieldByName(u"CAMINHO_SAT_DLL"_s).AsString() : QString();
  try {
    const TRespostaSAT r = InicializarSAT(tipo, caminho);
    if (r.inicializado)
      ui::information(u"SAT/MFE Inicializado"_s);
    else
      ui::warning(u"SAT/MFE não Inicializado. Motivo: \r\n"_s + r.resposta);
  } catch (const std::exception &e) {
    ui::error(u"Erro ao tentar inicializar o SAT/MFE: \r\n"_s + QString::fromUtf8(e.what()));
  }
}

void TfrmTerminais::btnTestarTefClick() {
  if (Dados->InicializaTef()) {
    if (FrmTef) FrmTef->Administrativo();
  } else {
    ui::error(u"Não foi possível inicializar o TEF com as configurações atuais. Verifique os dados."_s);
  }
}

void TfrmTerminais::btnImpressoraGraficoClick() {
  QPrinter printer;
  QPrintDialog dialogo(&printer, this);
  if (dialogo.exec() == QDialog::Accepted) {
    if (!emEdicao(*qryTerminal_)) qryTerminal_->Edit();
    qryTerminal_->FieldByName(u"IMPRESSORA_FORTESREPORT"_s).SetAsString(printer.printerName());
  } else {
    ui::information(u"Nenhuma impressora foi selecionada."_s);
  }
}

bool TfrmTerminais::previewKey(QObject *receiver, QKeyEvent *event) {
  if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier &&
      (receiver == ui_->FLAG || ui_->FLAG->isAncestorOf(qobject_cast<QWidget *>(receiver)))) {
    btnSalvarClick();
    return true;
  }
  return ui::Form::previewKey(receiver, event);
}

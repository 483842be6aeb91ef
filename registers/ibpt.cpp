#include "ibpt.h"

#include "core/rotinas.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/ui/messages.h"

#include "ui_ibpt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QStandardItemModel>

namespace {

void Status(QLabel *l, const QString &texto) {
  l->setText(texto);
  l->setVisible(true);
}

// Lets the status and the bar repaint between rows, as the loops promise.
void Repintar() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace

std::function<QString(QWidget *, const QString &)> &TfrmIBPT::EscolherArquivo() {
  static std::function<QString(QWidget *, const QString &)> escolher = [](QWidget *parent, const QString &pasta) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Abrir arquivo"), pasta,
                                        QStringLiteral("Tabela IBPTax (*.csv)"));
  };
  return escolher;
}

TfrmIBPT::TfrmIBPT(db::Connection &conexao, int empresa, QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::FrmIBPT>()), conexao_(conexao), empresa_(empresa),
      modelo_(new QStandardItemModel(this)) {
  setObjectName(QStringLiteral("frmIBPT"));
  setWindowTitle(QStringLiteral("IBPT"));
  auto *corpo = new QWidget(body());
  ui_->setupUi(corpo);
  bodyLayout()->addWidget(corpo);
  resize(832, 545);
  ui_->grdDados->setModel(modelo_);
  ui_->grdDados->verticalHeader()->hide();
  ui_->pgcIBPT->setCurrentWidget(ui_->tsDados);
  ui_->edURL->clear();
  MostrarStaging();
  tabela_.OnErroImportacao = [this](const QString &linha, const QString &erro) {
    ui_->memErros->appendPlainText(linha);
    ui_->memErros->appendPlainText(erro);
    ui_->memErros->appendPlainText(QString());
  };
  connect(ui_->btnDownload, &QPushButton::clicked, this, &TfrmIBPT::btnDownloadClick);
  connect(ui_->btnImportar, &QPushButton::clicked, this, &TfrmIBPT::btnImportarClick);
  connect(ui_->Button1, &QPushButton::clicked, this, &TfrmIBPT::Button1Click);
  connect(ui_->btnConfirmar, &QPushButton::clicked, this, &TfrmIBPT::btnConfirmarClick);
}

TfrmIBPT::~TfrmIBPT() = default;

QString TfrmIBPT::PastaIBPT() const { return QDir(PastaExecutavel()).filePath(QStringLiteral("IBPT")); }

void TfrmIBPT::MostrarStaging() {
  modelo_->clear();
  modelo_->setHorizontalHeaderLabels({QStringLiteral("NCM"), QStringLiteral("Ex"), QStringLiteral("Tipo"),
                                      QStringLiteral("Descrição"), QStringLiteral("AliqFedNacional"),
                                      QStringLiteral("AliqFedImportado"), QStringLiteral("AliqEstadual"),
                                      QStringLiteral("AliqMunicipal")});
  const QLocale br(QLocale::Portuguese, QLocale::Brazil);
  for (const TCadastroIBPT &l : tmpCadastro_)
    modelo_->appendRow({new QStandardItem(l.NCM), new QStandardItem(QString::number(l.Ex)),
                        new QStandardItem(QString::number(l.Tabela)), new QStandardItem(l.Descricao),
                        new QStandardItem(br.toString(l.AliqFedNacional, 'f', 2)),
                        new QStandardItem(br.toString(l.AliqFedImportado, 'f', 2)),
                        new QStandardItem(br.toString(l.AliqEstadual, 'f', 2)),
                        new QStandardItem(br.toString(l.AliqMunicipal, 'f', 2))});
  ui_->grdDados->setColumnWidth(3, 320);
}

void TfrmIBPT::btnDownloadClick() {
  const QString url = ui_->edURL->text().trimmed();
  if (url.isEmpty()) {
    ui::information(QStringLiteral("Favor informar a URL para download do arquivo."));
    return;
  }
  QString uf;
  {
    db::Query q(conexao_);
    q.SetSQL(QStringLiteral("SELECT UF FROM EMPRESA WHERE CODIGO = :C"));
    q.ParamByName(QStringLiteral("C")).SetAsInteger(empresa_);
    q.Open();
    if (!q.IsEmpty()) uf = q.FieldByName(QStringLiteral("UF")).AsString().trimmed();
    q.Close();
  }
  const QString nome = QStringLiteral("TabelaIBPTax") + uf + QStringLiteral(".csv");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Status(ui_->lblInformacaoDownload, QStringLiteral("Download em execução.... Aguarde!"));
  tabela_.Arquivo.clear();
  ui_->btnDownload->setEnabled(false);
  Repintar();
  try {
    tabela_.CNPJEmpresa = QStringLiteral(" ");
    tabela_.Token = QStringLiteral(" ");
    QDir().mkpath(PastaIBPT());
    tabela_.URLDownload = QString(url + nome).trimmed();
    ui_->edArquivo->clear();
    tabela_.DownloadTabela();
    const QString destino = QDir(PastaIBPT()).filePath(nome);
    QFile f(destino);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw Exception(QStringLiteral("Não foi possível gravar ") + destino);
    f.write(tabela_.Arquivo.join(QStringLiteral("\r\n")).toUtf8());
    f.close();
    ui_->edArquivo->setText(destino);
    QApplication::restoreOverrideCursor();
    ui_->lblInformacaoDownload->setVisible(false);
    ui_->btnDownload->setEnabled(true);
    Importar();
    return;
  } catch (const std::exception &e) {
    QApplication::restoreOverrideCursor();
    ui_->lblInformacaoDownload->setVisible(false);
    ui_->btnDownload->setEnabled(true);
    ui::error(QString::fromUtf8(e.what()));
  }
}

void TfrmIBPT::btnImportarClick() { Importar(); }

void TfrmIBPT::Button1Click() {
  const QString arquivo = EscolherArquivo()(this, PastaIBPT());
  if (arquivo.isEmpty()) {
    ui::warning(QStringLiteral("Arquivo Inválido!"));
    return;
  }
  ui_->edArquivo->setText(arquivo);
  Importar();
}

void TfrmIBPT::Importar() {
  QString arquivo = ui_->edArquivo->text().trimmed();
  if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) arquivo = EscolherArquivo()(this, PastaIBPT());
  if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) {
    ui::warning(QStringLiteral("Nenhum arquivo selecionado ou arquivo não encontrado!"));
    return;
  }
  ui_->memErros->clear();
  ui_->memErros->setUpdatesEnabled(false);
  ui_->edArquivo->setText(arquivo);
  const auto fim = [this] {
    ui_->grdDados->scrollToTop();
    ui_->lblQtdeItem->setText(QStringLiteral("Quantidade de itens: ") +
                              QLocale(QLocale::Portuguese, QLocale::Brazil).toString(tmpCadastro_.size()));
    ui_->btnConfirmar->setEnabled(!tmpCadastro_.isEmpty());
    ui_->prgImportacao->setValue(0);
    ui_->prgImportacao->setMaximum(qMax(1, int(tmpCadastro_.size())));
    ui_->memErros->setUpdatesEnabled(true);
  };
  // A file with bad lines is refused whole: replacing the table with part of
  // it would silently drop the NCMs of the lines that were lost.
  if (!tabela_.AbrirTabela(arquivo)) {
    tmpCadastro_.clear();
    MostrarStaging();
    fim();
    if (!ui_->memErros->toPlainText().isEmpty()) ui_->pgcIBPT->setCurrentWidget(ui_->tsErros);
    ui::error(QStringLiteral("Erro ao abrir o arquivo IBPT. Verifique o formato e tente novamente."));
    return;
  }
  if (tabela_.Itens.isEmpty()) {
    tmpCadastro_.clear();
    MostrarStaging();
    fim();
    ui::warning(QStringLiteral("O arquivo IBPT foi carregado, mas não contém registros para importar."));
    return;
  }
  Status(ui_->lblInformacaoImportacao, QStringLiteral("Importação em execução.... Aguarde!"));
  ui_->lblVersao->setText(QStringLiteral("Versão: ") + tabela_.VersaoArquivo);
  ui_->lblVigencia->setText(QStringLiteral("Vigência: %1 a %2")
                                .arg(tabela_.VigenciaInicio.toString(QStringLiteral("dd/MM/yyyy")),
                                     tabela_.VigenciaFim.toString(QStringLiteral("dd/MM/yyyy"))));
  ui_->lblChave->setText(QStringLiteral("Chave: ") + tabela_.ChaveArquivo);
  ui_->lblFonte->setText(QStringLiteral("Fonte: ") + tabela_.Fonte);
  tmpCadastro_.clear();
  ui_->lblQtdeItem->setText(QStringLiteral("Quantidade de itens: 0"));
  ui_->prgImportacao->setValue(0);
  ui_->prgImportacao->setMaximum(int(tabela_.Itens.size()));
  ui_->prgImportacao->setVisible(true);
  ui::information(QStringLiteral("Iniciando a importação de %1 registros...").arg(tabela_.Itens.size()));
  tmpCadastro_ = PrepararCadastroIBPT(tabela_, [this](int i) {
    // A repaint every few hundred rows keeps the bar moving without paying for one per row.
    if (i % 250 == 0) {
      ui_->lblInformacaoImportacao->setText(QStringLiteral("Importando \"%1\".... Aguarde!").arg(tabela_.Itens.at(i).NCM));
      ui_->prgImportacao->setValue(i + 1);
      Repintar();
    }
  });
  MostrarStaging();
  ui_->lblInformacaoImportacao->clear();
  fim();
}

void TfrmIBPT::btnConfirmarClick() {
  if (!ConfirmarSimNao(QStringLiteral("Confirmação"), QStringLiteral("Confirma a importação dos registros do arquivo?")))
    return;
  if (Gravar()) accept();
}

bool TfrmIBPT::Gravar() {
  if (tmpCadastro_.isEmpty()) return false;
  QApplication::setOverrideCursor(Qt::BusyCursor);
  Status(ui_->lblInformacaoImportacao, QStringLiteral("Inserindo no Banco.... Aguarde!"));
  ui_->prgImportacao->setValue(0);
  ui_->prgImportacao->setMaximum(int(tmpCadastro_.size()));
  ui_->prgImportacao->setVisible(true);
  bool ok = false;
  try {
    GravarIBPT(conexao_, tmpCadastro_, [this](int i, const TCadastroIBPT &l) {
      if (i % 250 == 0) {
        ui_->lblInformacaoImportacao->setText(QStringLiteral("Inserindo no Banco \"%1\".... Aguarde!").arg(l.NCM));
        ui_->prgImportacao->setValue(i + 1);
        Repintar();
      }
    });
    ok = true;
  } catch (const std::exception &e) {
    QApplication::restoreOverrideCursor();
    ui::error(QStringLiteral("Erro ao gravar registros: ") + QString::fromUtf8(e.what()));
    QApplication::setOverrideCursor(Qt::BusyCursor);
  }
  ui_->btnConfirmar->setEnabled(true);
  QApplication::restoreOverrideCursor();
  ui_->prgImportacao->setValue(0);
  ui_->lblInformacaoImportacao->clear();
  if (ok) ui::information(QStringLiteral("NCMS inseridos com sucesso! "));
  return ok;
}

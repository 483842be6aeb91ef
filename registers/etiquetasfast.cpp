#include "etiquetasfast.h"

#include "ui_etiquetasfast.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/datasource.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/inifile.h"
#include "platform/ui/messages.h"

#include <QButtonGroup>
#include <QFile>
#include <QPrinterInfo>
#include <QTableWidget>

namespace {

const QString kSecao = QStringLiteral("Etiquetas");

QString posicoes() { return programFolder() + QStringLiteral("Position.ini"); }

} // namespace

const QStringList &ModelosEtiqueta() {
  static const QStringList modelos = {QStringLiteral("Etiqueta 21"),
                                      QStringLiteral("Etiqueta 33"),
                                      QStringLiteral("Etiqueta 65"),
                                      QStringLiteral("Etiqueta Argox 20x40"),
                                      QStringLiteral("Etiqueta Argox 22x33"),
                                      QStringLiteral("Etiqueta Argox 30x50"),
                                      QStringLiteral("Etiqueta Argox 70x50"),
                                      QStringLiteral("Etiqueta Argox 105x12"),
                                      QStringLiteral("Etiqueta Argox 115x35"),
                                      QStringLiteral("Etiqueta Vertica l74x42"),
                                      QStringLiteral("Etiqueta Zebra 105x60"),
                                      QStringLiteral("etiqueta_gondula"),
                                      QStringLiteral("etiqueta 30"),
                                      QStringLiteral("etiqueta 60"),
                                      QStringLiteral("etiqueta 80")};
  return modelos;
}

QString ArquivoModeloEtiqueta(const QString &modelo, bool previa) {
  QString n = modelo;
  n.remove(QLatin1Char(' '));
  return previa ? n + QLatin1Char('P') : n;
}

std::function<void(const report::Document &, bool, const QString &, QWidget *)> &TfrmEtiquetasFast::Saida() {
  static std::function<void(const report::Document &, bool, const QString &, QWidget *)> saida =
      [](const report::Document &doc, bool previa, const QString &impressora, QWidget *parent) {
        MostrarEtiquetas(doc, previa, impressora, parent);
      };
  return saida;
}

TfrmEtiquetasFast::TfrmEtiquetasFast(db::Connection &conexao, QWidget *parent)
    : TTelaEtiquetas(conexao, parent), ui(std::make_unique<Ui::frmEtiquetasFast>()) {
  setObjectName(QStringLiteral("frmEtiquetasFast"));
  auto *corpo = new QWidget(body());
  ui->setupUi(corpo);
  bodyLayout()->addWidget(corpo);
  setWindowTitle(corpo->windowTitle());
  ui->cbModeloEtq->addItems(ModelosEtiqueta());
  ui->cbImpressoras->addItems(QPrinterInfo::availablePrinterNames());
  auto *tipos = new QButtonGroup(this);
  tipos->addButton(ui->rbCodBarra, tbeCodBarra);
  tipos->addButton(ui->rbCodigo, tbeCodigo);
  tipos->addButton(ui->rbDescricao, tbeDescricao);
  ligar(tipos, ui->edtBusca, ui->gridBusca, ui->edtQtdeEtq, ui->gridProdutos);
  botaoImprimir_ = ui->btnImprimir;
  connect(ui->btnLimpar, &QPushButton::clicked, this, [this] { btnLimparClick(); });
  connect(ui->btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
  connect(ui->Button2, &QPushButton::clicked, this, [this] { close(); });
  mostrarLista();
}

TfrmEtiquetasFast::~TfrmEtiquetasFast() = default;

void TfrmEtiquetasFast::showEvent(QShowEvent *event) {
  TTelaEtiquetas::showEvent(event);
  if (!mostrado_) {
    mostrado_ = true;
    LerPosicoes();
  }
}

void TfrmEtiquetasFast::LerPosicoes() {
  const IniFile ini(posicoes(), false);
  const QString f = QStringLiteral("TfrmEtiquetasFast.");
  ui->cbModeloEtq->setCurrentIndex(ini.ReadInteger(kSecao, f + QStringLiteral("cbModeloEtq"), 0));
  ui->cbImpressoras->setCurrentIndex(ini.ReadInteger(kSecao, f + QStringLiteral("cbImpressoras"), 0));
  SetTipoBusca(qBound(0, ini.ReadInteger(kSecao, f + QStringLiteral("rgTipoBusca"), 0), 2));
  ui->chkVisualizar->setChecked(ini.ReadBool(kSecao, f + QStringLiteral("chkVisualizar"), false));
  ui->edtQtdeEtq->setText(QString::number(ini.ReadInteger(kSecao, f + QStringLiteral("edtQtdeEtq"), 0)));
}

void TfrmEtiquetasFast::GravarPosicoes() {
  try {
    IniFile ini(posicoes(), true);
    const QString f = QStringLiteral("TfrmEtiquetasFast.");
    ini.WriteInteger(kSecao, f + QStringLiteral("cbModeloEtq"), ui->cbModeloEtq->currentIndex());
    ini.WriteInteger(kSecao, f + QStringLiteral("cbImpressoras"), ui->cbImpressoras->currentIndex());
    ini.WriteInteger(kSecao, f + QStringLiteral("rgTipoBusca"), TipoBusca());
    ini.WriteBool(kSecao, f + QStringLiteral("chkVisualizar"), ui->chkVisualizar->isChecked());
    ini.WriteInteger(kSecao, f + QStringLiteral("edtQtdeEtq"), ui->edtQtdeEtq->text().toInt());
  } catch (const std::exception &) {
    // The screen's places are a convenience: a folder without write access keeps none.
  }
}

bool TfrmEtiquetasFast::completarEtiqueta(TEtiquetaProduto &e) {
  if (ui->cbModeloEtq->currentText() != QLatin1String("etiqueta 60") || !Dados || !Dados->qryEmpresa ||
      !Dados->qryEmpresa->Active() || Dados->qryEmpresa->IsEmpty())
    return true;
  db::Field *pedir = Dados->qryEmpresa->FindField(QStringLiteral("PEDIR_COLE_ETIQUETA"));
  if (pedir && pedir->AsString() == QLatin1String("S"))
    e.COLECAO = ui::inputValue(QStringLiteral("Coleção"), QStringLiteral("Digite a coleção para sair na Etiqueta."))
                    .value_or(QString());
  return true;
}

void TfrmEtiquetasFast::btnImprimirClick() {
  if (lista_.isEmpty()) return;
  try {
    const QString modelo = ui->cbModeloEtq->currentText();
    const bool previa = ui->chkVisualizar->isChecked();
    QString arquivo = report::Report::templatePath(ArquivoModeloEtiqueta(modelo, false));
    if (previa) {
      const QString p = report::Report::templatePath(ArquivoModeloEtiqueta(modelo, true));
      if (QFile::exists(p)) arquivo = p;
    }
    report::Report rel = report::Report::fromFile(arquivo);
    report::ListDataSource fonte({QStringLiteral("CODIGO"), QStringLiteral("CODBARRA"), QStringLiteral("PR_VENDA"),
                                  QStringLiteral("DESCRICAO"), QStringLiteral("PRECO_ATACADO"),
                                  QStringLiteral("REFERENCIA"), QStringLiteral("APLICACAO"),
                                  QStringLiteral("DESC_GRUPO"), QStringLiteral("DESC_MARCA"), QStringLiteral("UNIDADE"),
                                  QStringLiteral("COLECAO")});
    for (const TEtiquetaProduto &e : lista_)
      fonte.AppendRow({report::Value(e.CODIGO), report::Value(e.CODBARRA), report::Value(e.PR_VENDA),
                       report::Value(e.DESCRICAO), report::Value(e.PRECO_ATACADO), report::Value(e.REFERENCIA),
                       report::Value(e.APLICACAO), report::Value(e.DESC_GRUPO), report::Value(e.DESC_MARCA),
                       report::Value(e.UNIDADE), report::Value(e.COLECAO)});
    rel.setDataSource(QStringLiteral("frxDBProduto"), &fonte);
    // One run over the whole list prints each label once.
    const report::Document doc = rel.prepare();
    if (Saida()) Saida()(doc, previa, ui->cbImpressoras->currentText(), this);
  } catch (const std::exception &e) {
    const auto *base = dynamic_cast<const Exception *>(&e);
    ui::error(QStringLiteral("Falha: \n") + (base ? base->message() : QString::fromUtf8(e.what())));
  }
}

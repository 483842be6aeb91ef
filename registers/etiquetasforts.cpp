#include "etiquetasforts.h"

#include "ui_etiquetasforts.h"

#include "core/dados.h"

#include "platform/report/datasource.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/report/templatereader.h"
#include "platform/rtl/exception.h"
#include "platform/ui/messages.h"

#include <QButtonGroup>
#include <QTableWidget>

namespace {

// Fields of one label column of the layouts' source.
const char *const kCampos[] = {"EAN",  "C39",    "PRECO", "DESCRICAO", "UNIDADE", "REFERENCIA",
                               "DATA", "ANTATU", "COR",   "LOTE",      "VALIDADE"};

enum Conteudo { Padrao45, Padrao40, Lote45, Gondola, Grande };

QString coluna(Conteudo c, double x, const QString &p) {
  const auto n = [x](double v) { return QString::number(x + v); };
  QString t;
  const auto barras = [&](double bx, double by, double w, double h) {
    t += QStringLiteral("  barcode x=%1 y=%2 w=%3 h=%4 type=ean13 \"[%5EAN]\"\n")
             .arg(n(bx))
             .arg(by)
             .arg(w)
             .arg(h)
             .arg(p);
    t += QStringLiteral("  barcode x=%1 y=%2 w=%3 h=%4 type=code39 \"[%5C39]\"\n")
             .arg(n(bx))
             .arg(by)
             .arg(w)
             .arg(h)
             .arg(p);
  };
  const auto texto = [&](double tx, double ty, double w, double h, double tam, bool negrito, const QString &v) {
    t += QStringLiteral("  text x=%1 y=%2 w=%3 h=%4 size=%5%6 shrink \"%7\"\n")
             .arg(n(tx))
             .arg(ty)
             .arg(w)
             .arg(h)
             .arg(tam)
             .arg(negrito ? QStringLiteral(" bold") : QString(), v);
  };
  const double L = c == Padrao40 ? 40 : 45;
  switch (c) {
  case Padrao45:
  case Padrao40:
    barras(1, 1, L - 15, 9);
    texto(L - 13, 1, 12, 5, 9, true, QStringLiteral("[%1PRECO]").arg(p));
    texto(1, 11, L - 2, 4, 6, false, QStringLiteral("[%1DESCRICAO]").arg(p));
    texto(1, 15, 8, 3.5, 6, false, QStringLiteral("[%1UNIDADE]").arg(p));
    texto(10, 15, L - 11, 3.5, 6, false, QStringLiteral("[%1REFERENCIA]").arg(p));
    texto(1, 19, L - 2, 3.5, 6, false, QStringLiteral("[FANTASIA]"));
    texto(1, 23, 13, 3.5, 6, false, QStringLiteral("[%1DATA]").arg(p));
    texto(15, 23, L - 16, 3.5, 6, false, QStringLiteral("[%1ANTATU]").arg(p));
    if (c == Padrao45) texto(1, 26.5, L - 2, 3, 6, false, QStringLiteral("[%1COR]").arg(p));
    break;
  case Lote45:
    barras(1, 1, 30, 9);
    texto(32, 1, 12, 5, 9, true, QStringLiteral("[%1PRECO]").arg(p));
    texto(1, 11, 43, 4, 6, false, QStringLiteral("[%1DESCRICAO]").arg(p));
    texto(1, 15, 43, 3.5, 6, false, QStringLiteral("[%1LOTE]").arg(p));
    texto(1, 19, 43, 3.5, 6, false, QStringLiteral("[FANTASIA]"));
    texto(1, 23, 43, 3.5, 6, false, QStringLiteral("[%1VALIDADE]").arg(p));
    break;
  case Gondola:
    texto(1, 1, 43, 5, 8, false, QStringLiteral("[%1DESCRICAO]").arg(p));
    texto(1, 6, 43, 7, 14, true, QStringLiteral("[%1PRECO]").arg(p));
    barras(1, 14, 30, 10);
    texto(1, 25, 43, 4, 6, false, QStringLiteral("[FANTASIA]"));
    break;
  case Grande:
    texto(1, 1, 101, 5, 9, false, QStringLiteral("[%1DESCRICAO]").arg(p));
    texto(1, 6, 55, 12, 24, true, QStringLiteral("[%1PRECO]").arg(p));
    barras(60, 7, 40, 11);
    texto(1, 20, 60, 4, 7, false, QStringLiteral("[FANTASIA]"));
    texto(1, 25, 60, 4, 7, false, QStringLiteral("[%1REFERENCIA]").arg(p));
    texto(62, 25, 38, 4, 7, false, QStringLiteral("[%1UNIDADE]").arg(p));
    break;
  }
  return t;
}

void linhaDe(std::vector<report::Value> &r, const TEtiquetaProduto *e) {
  if (!e) {
    for (size_t i = 0; i < std::size(kCampos); ++i)
      r.emplace_back(QString());
    return;
  }
  const QString barra = e->CODBARRA.trimmed();
  const bool ean = barra.size() > 12;
  r.emplace_back(ean ? barra : QString());
  r.emplace_back(ean ? QString() : barra);
  r.emplace_back(e->PR_VENDA.toFixed(2, QLatin1Char(',')));
  r.emplace_back(e->DESCRICAO);
  r.emplace_back(e->UNIDADE);
  r.emplace_back(e->REFERENCIA);
  r.emplace_back(e->dt_ult_com.isValid() ? e->dt_ult_com.toString(QStringLiteral("dd/MM/yy")) : QString());
  r.emplace_back(QStringLiteral("Ant/Atu: ") + e->antatu);
  r.emplace_back(e->Cor);
  r.emplace_back(QStringLiteral("Lote: ") + e->Tamanho);
  r.emplace_back(e->Validade);
}

} // namespace

QByteArray LayoutEtiquetaPadrao(const QString &tamanho, int colunas) {
  Conteudo c = Grande;
  if (tamanho == QLatin1String("25x45"))
    c = Padrao45;
  else if (tamanho == QLatin1String("25x40"))
    c = Padrao40;
  else if (tamanho == QLatin1String("25x45 Lote"))
    c = Lote45;
  else if (tamanho == QLatin1String("25x40 Gondola"))
    c = Gondola;
  const bool duas = colunas == 2;
  if (duas && c == Gondola) return {};
  if (!duas && c != Gondola) c = Grande;
  const double largura = duas ? (c == Padrao40 ? 90 : 103) : (c == Gondola ? 45 : 103);
  const double passo = (c == Padrao40 ? 40 : 45) + 2; // two millimetres between the columns
  QString t = QStringLiteral("report name=\"EtiquetaPadrao\"\npage size=custom width=%1 height=30 margins=0,0,0,0\n"
                             "band detail source=etiquetas height=30\n")
                  .arg(largura);
  t += coluna(c, 0, QStringLiteral("E_"));
  if (duas) t += coluna(c, passo, QStringLiteral("D_"));
  return t.toUtf8();
}

report::Document DocumentoEtiquetas(const QList<TEtiquetaProduto> &etiquetas, const QString &tamanho, int colunas,
                                    const QString &fantasia) {
  const QByteArray modelo = LayoutEtiquetaPadrao(tamanho, colunas);
  if (modelo.isEmpty()) throw Exception(QStringLiteral("Layout sem colunas para este tamanho"));
  QStringList nomes{QStringLiteral("FANTASIA")};
  for (const char *prefixo : {"E_", "D_"})
    for (const char *c : kCampos)
      nomes << QLatin1String(prefixo) + QLatin1String(c);
  report::ListDataSource fonte(nomes);
  const int passo = colunas == 2 ? 2 : 1;
  for (qsizetype i = 0; i < etiquetas.size(); i += passo) {
    std::vector<report::Value> linha{report::Value(fantasia.trimmed())};
    linhaDe(linha, &etiquetas[i]);
    linhaDe(linha, passo == 2 && i + 1 < etiquetas.size() ? &etiquetas[i + 1] : nullptr);
    fonte.AppendRow(std::move(linha));
  }
  report::Report rel(report::parseTemplate(modelo));
  rel.setDataSource(QStringLiteral("etiquetas"), &fonte);
  return rel.prepare();
}

std::function<void(const report::Document &, bool, QWidget *)> &TfrmEtiquetasForts::Saida() {
  static std::function<void(const report::Document &, bool, QWidget *)> saida = [](const report::Document &doc,
                                                                                   bool previa, QWidget *parent) {
    MostrarEtiquetas(doc, previa, QString(), parent);
  };
  return saida;
}

TfrmEtiquetasForts::TfrmEtiquetasForts(db::Connection &conexao, QWidget *parent)
    : TTelaEtiquetas(conexao, parent), ui(std::make_unique<Ui::frmEtiquetasForts>()) {
  setObjectName(QStringLiteral("frmEtiquetasForts"));
  auto *corpo = new QWidget(body());
  ui->setupUi(corpo);
  bodyLayout()->addWidget(corpo);
  setWindowTitle(corpo->windowTitle());
  ui->ComboBox1->setCurrentText(QStringLiteral("25x40"));
  auto *tipos = new QButtonGroup(this);
  tipos->addButton(ui->rbCodBarra, tbeCodBarra);
  tipos->addButton(ui->rbCodigo, tbeCodigo);
  tipos->addButton(ui->rbDescricao, tbeDescricao);
  ligar(tipos, ui->edtBusca, ui->gridBusca, ui->edtQtdeEtq, ui->gridProdutos);
  connect(ui->ComboBox1, &QComboBox::currentTextChanged, this, [this] { ComboBox1Change(); });
  botaoImprimir_ = ui->btnImprimir;
  // A click on the first column (the delete icon) asks, then deletes the label.
  connect(ui->gridProdutos, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
    if (coluna == 0 &&
        ui::confirmation(QStringLiteral("Tem certeza que Excluir Item ?"), QStringLiteral("Confirmação")))
      ExcluirLinha(linha);
  });
  connect(ui->btnLimpar, &QPushButton::clicked, this, [this] { btnLimparClick(); });
  connect(ui->btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
  connect(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(ui->Button2, &QPushButton::clicked, this, [this] { close(); });
  mostrarLista();
}

TfrmEtiquetasForts::~TfrmEtiquetasForts() = default;

void TfrmEtiquetasForts::showEvent(QShowEvent *event) {
  TTelaEtiquetas::showEvent(event);
  if (!mostrado_) {
    mostrado_ = true;
    CarregarFila();
  }
}

void TfrmEtiquetasForts::CarregarFila() {
  QList<TEtiquetaProduto> &fila = FilaEtiquetas();
  if (fila.isEmpty()) return;
  lista_ << fila;
  fila.clear();
  mostrarLista();
}

void TfrmEtiquetasForts::ComboBox1Change() {
  if (ui->ComboBox1->currentText() == QLatin1String("25x40 Gondola")) ui->qtcoluns->setValue(1);
}

void TfrmEtiquetasForts::btnImprimirClick() {
  if (lista_.isEmpty()) return;
  try {
    const QString tamanho = ui->ComboBox1->currentText();
    if (tamanho == QLatin1String("25x45 Lote")) {
      const std::optional<QString> validade =
          ui::inputValue(QStringLiteral("Validade"), QStringLiteral("Informe a Data Validade do Lote:"));
      for (TEtiquetaProduto &e : lista_)
        e.Validade = validade.value_or(QString());
    }
    const int colunas = ui->qtcoluns->value();
    if (colunas == 2 && tamanho == QLatin1String("25x40 Gondola")) return;
    const report::Document doc = DocumentoEtiquetas(lista_, tamanho, colunas, Fantasia());
    if (Saida()) Saida()(doc, colunas == 1 || ui->chkVisualizar->isChecked(), this);
  } catch (const std::exception &e) {
    const auto *base = dynamic_cast<const Exception *>(&e);
    ui::error(QStringLiteral("Falha: \n") + (base ? base->message() : QString::fromUtf8(e.what())));
  }
}

void TfrmEtiquetasForts::Button1Click() {
  if (lista_.isEmpty()) return;
  try {
    EnviarEPL2(ui->ComboBox2->currentText(), GerarEPL2(lista_, Fantasia()));
  } catch (const std::exception &e) {
    const auto *base = dynamic_cast<const Exception *>(&e);
    ui::error(base ? base->message() : QString::fromUtf8(e.what()));
    return;
  }
  ui::information(QStringLiteral("Etiquetas Geradas!"), QStringLiteral("Informação"));
}

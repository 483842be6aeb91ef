#include "buscaweb.h"

#include "ui_buscaweb.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

namespace {

struct Plataforma {
  const char *nome;
  const char *antes; // site and path before the text
  const char *depois;
  char branco;
};
const Plataforma kPlataformas[] = {
    {"Google Shopping", "https://www.google.com.br/search?q=", "&tbm=shop", '+'},
    {"Amazon Brasil", "https://www.amazon.com.br/s?k=", "", '+'},
    {"Mercado Livre", "https://lista.mercadolivre.com.br/", "", '-'},
    {"Buscapé", "https://www.buscape.com.br/search?q=", "", '+'},
    {"Zoom", "https://www.zoom.com.br/search?q=", "", '+'},
    {"Magazine Luiza", "https://www.magazineluiza.com.br/busca/", "", '-'},
    {"Americanas", "https://www.americanas.com.br/busca/", "", '-'},
    {"Casas Bahia", "https://www.casasbahia.com.br/", "", '-'},
    {"Ponto Frio", "https://www.pontofrio.com.br/", "/b", '-'},
    {"Extra", "https://www.extra.com.br/busca/", "/b", '-'},
    {"Kabum", "https://www.kabum.com.br/busca/", "", '-'},
    {"Shopee", "https://shopee.com.br/search?keyword=", "", '+'},
    {"Ali-Express", "https://pt.aliexpress.com/wholesale?catId=0&SearchText=", "", '+'},
    {"OLX", "https://www.olx.com.br/brasil?q=", "", '+'},
    {"Enjoei", "https://www.enjoei.com.br/busca/", "", '+'},
};

} // namespace

const QStringList &PlataformasBuscaWeb() {
  static const QStringList nomes = [] {
    QStringList r;
    for (const Plataforma &p : kPlataformas)
      r << QString::fromUtf8(p.nome);
    return r;
  }();
  return nomes;
}

QString EnderecoBuscaWeb(int posicao, const QString &texto) {
  if (posicao < 0 || posicao >= int(std::size(kPlataformas))) return {};
  const Plataforma &p = kPlataformas[posicao];
  // Blanks become the platform's separator; any other character that would end
  // the path or the value (&, #, ?, /, %, +, ...) is escaped, so the text is
  // searched as typed instead of cutting or extending the address.
  const QStringList pedacos = texto.split(QLatin1Char(' '));
  QString meio;
  for (qsizetype i = 0; i < pedacos.size(); ++i) {
    if (i > 0) meio += QLatin1Char(p.branco);
    meio += QString::fromLatin1(QUrl::toPercentEncoding(pedacos[i]));
  }
  return QString::fromUtf8(p.antes) + meio + QString::fromUtf8(p.depois);
}

std::function<void(const QString &)> &TFrmBuscaWeb::AbrirEndereco() {
  static std::function<void(const QString &)> abrir = [](const QString &endereco) {
    QDesktopServices::openUrl(QUrl(endereco, QUrl::StrictMode));
  };
  return abrir;
}

TFrmBuscaWeb::TFrmBuscaWeb(QWidget *parent) : ui::Form(parent), ui(std::make_unique<Ui::frmbuscaweb>()) {
  setObjectName(QStringLiteral("frmbuscaweb"));
  ui->setupUi(this);
  setWindowTitle(QStringLiteral("Busca Produto nas Plataformas Web"));
  ui->cmbSite->addItems(PlataformasBuscaWeb());
  ui->cmbSite->setCurrentIndex(0);
  connect(ui->edtbusca, &QLineEdit::textEdited, this, [this](const QString &t) {
    if (t != t.toUpper()) {
      const int pos = ui->edtbusca->cursorPosition();
      ui->edtbusca->setText(t.toUpper());
      ui->edtbusca->setCursorPosition(pos);
    }
  });
  connect(ui->ButtonBuscar, &QPushButton::clicked, this, &TFrmBuscaWeb::ButtonBuscarClick);
  connect(ui->SpeedButton1, &QToolButton::clicked, this, &TFrmBuscaWeb::SpeedButton1Click);
}

TFrmBuscaWeb::~TFrmBuscaWeb() = default;

void TFrmBuscaWeb::ButtonBuscarClick() { PesquisarNaPlataforma(ui->edtbusca->text()); }

void TFrmBuscaWeb::SpeedButton1Click() { close(); }

void TFrmBuscaWeb::PesquisarNaPlataforma(const QString &texto) {
  if (texto.trimmed().isEmpty()) return;
  // The entry shown is the one searched (the list opens on the first).
  const QString endereco = EnderecoBuscaWeb(ui->cmbSite->currentIndex(), texto);
  try {
    if (!endereco.isEmpty() && AbrirEndereco()) AbrirEndereco()(endereco);
  } catch (...) {
    // A browser that cannot start is not reported; the window closes all the same.
  }
  close();
}

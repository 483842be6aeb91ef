#include "paginabalanca.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"

#include "ui_paginabalanca.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {
constexpr int kDigitos = 13;
const QString kCodigoExemplo = u"2001100664593"_s;
const QString kAvancadoFechado = u"+ Avancado (raramente muda)"_s;
const QString kAvancadoAberto = u"- Avancado (raramente muda)"_s;
} // namespace

int NumeroLayoutBalanca(const QString &texto, int padrao) {
  bool ok = false;
  const int n = texto.trimmed().toInt(&ok);
  return ok ? n : padrao;
}

TLayoutBalanca LayoutBalancaDosTextos(const QString &posicao, const QString &tamanho) {
  return {NumeroLayoutBalanca(posicao, 8), NumeroLayoutBalanca(tamanho, 5)};
}

bool LayoutBalancaValido(int posicao, int tamanho) {
  // Compared as wide integers so that huge typed numbers cannot wrap around.
  return posicao >= 1 && posicao <= kDigitos && tamanho >= 1 && tamanho <= kDigitos &&
         qint64(posicao) + tamanho - 1 <= kDigitos;
}

QString MensagemLayoutBalancaInvalido(int posicao, int tamanho) {
  return u"Layout da etiqueta de balanca invalido: posicao ("_s + QString::number(posicao) + u") e tamanho ("_s +
         QString::number(tamanho) + u") do valor nao cabem no EAN-13 de 13 digitos. "_s +
         u"Layout NAO alterado (o restante da configuracao foi gravado)."_s;
}

int ModeloBalancaAoGravar(bool preco, int modeloAtual) {
  if (preco) return 3;
  return (modeloAtual == 1 || modeloAtual == 2 || modeloAtual == 4) ? modeloAtual : 1;
}

TLayoutBalanca CarregarLayoutBalanca(db::Connection &conexao) {
  TLayoutBalanca layout;
  try {
    db::Query q(conexao);
    q.SetSQL(u"SELECT FIRST 1 BAL_POS_VALOR, BAL_TAM_VALOR FROM VENDAS_PARAMETROS ORDER BY EMPRESA"_s);
    q.Open();
    if (!q.IsEmpty()) {
      const int pos = q.FieldByName(u"BAL_POS_VALOR"_s).AsInteger();
      const int tam = q.FieldByName(u"BAL_TAM_VALOR"_s).AsInteger();
      if (pos > 0) layout.posicao = pos;
      if (tam > 0) layout.tamanho = tam;
    }
  } catch (const std::exception &) {
    // A database without the columns yet shows the defaults.
  }
  return layout;
}

bool GravarLayoutBalanca(db::Connection &conexao, const QString &posicao, const QString &tamanho) {
  const TLayoutBalanca layout = LayoutBalancaDosTextos(posicao, tamanho);
  if (!LayoutBalancaValido(layout.posicao, layout.tamanho)) {
    ui::warning(MensagemLayoutBalancaInvalido(layout.posicao, layout.tamanho));
    return false;
  }
  try {
    db::Query q(conexao);
    q.SetSQL(u"UPDATE VENDAS_PARAMETROS SET BAL_POS_VALOR = :POS, BAL_TAM_VALOR = :TAM"_s);
    q.ParamByName(u"POS"_s).SetAsInteger(layout.posicao);
    q.ParamByName(u"TAM"_s).SetAsInteger(layout.tamanho);
    q.ExecSQL();
  } catch (const std::exception &e) {
    ui::warning(u"Nao foi possivel gravar o layout da etiqueta (a atualizacao do banco rodou?): "_s +
                QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

void DesenhaPreviaEtiqueta(QPainter &painter, const QSize &tamanho, const TLayoutBalanca &layout) {
  const int largura = tamanho.width() / kDigitos;
  if (largura == 0) return;
  int altura = tamanho.height() - 14;
  if (altura < 6) altura = tamanho.height();
  QFont fonteDigito(u"Consolas"_s, 11);
  fonteDigito.setStyleHint(QFont::Monospace);
  fonteDigito.setBold(true);
  QFont fonteIndice(u"Consolas"_s, 6);
  fonteIndice.setStyleHint(QFont::Monospace);
  const qint64 fim = qint64(layout.posicao) + layout.tamanho - 1;
  for (int i = 1; i <= kDigitos; ++i) {
    const QRect celula((i - 1) * largura, 0, largura, altura);
    QColor cor(232, 232, 232);
    if (i == 1 || i == kDigitos) cor = QColor(192, 192, 192);
    else if (layout.posicao <= i && i <= fim) cor = QColor(128, 224, 128);
    painter.fillRect(celula, cor);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(celula.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    painter.setFont(fonteDigito);
    painter.drawText(celula.adjusted(0, 3, 0, 0), Qt::AlignHCenter | Qt::AlignTop, kCodigoExemplo.mid(i - 1, 1));
    painter.setFont(fonteIndice);
    painter.drawText(QRect(celula.left() + 2, altura, largura - 2, tamanho.height() - altura),
                     Qt::AlignLeft | Qt::AlignTop, QString::number(i));
  }
}

TPreviaEtiqueta::TPreviaEtiqueta(QWidget *parent) : QWidget(parent) {}

void TPreviaEtiqueta::setLayoutBalanca(const TLayoutBalanca &layout) {
  layout_ = layout;
  update();
}

void TPreviaEtiqueta::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  DesenhaPreviaEtiqueta(painter, size(), layout_);
}

TFrmPaginaBalanca::TFrmPaginaBalanca(QWidget *parent) : QWidget(parent), ui_(std::make_unique<Ui::FrmPaginaBalanca>()) {
  ui_->setupUi(this);
  ui_->edtBalPosValor->setText(u"8"_s);
  ui_->edtBalTamValor->setText(u"5"_s);
  ui_->grpAvancado->setVisible(false);
  ui_->lblAvancado->setText(u"<a href=\"avancado\">"_s + kAvancadoFechado + u"</a>"_s);
  connect(ui_->edtBalPosValor, &QLineEdit::textChanged, this, [this] { atualizarPrevia(); });
  connect(ui_->edtBalTamValor, &QLineEdit::textChanged, this, [this] { atualizarPrevia(); });
  connect(ui_->lblAvancado, &QLabel::linkActivated, this, [this] { AlternarAvancado(); });
  atualizarPrevia();
}

TFrmPaginaBalanca::~TFrmPaginaBalanca() = default;

void TFrmPaginaBalanca::CarregarLayoutBalanca(db::Connection &conexao, int modeloBalanca) {
  (modeloBalanca == 3 ? ui_->rbPreco : ui_->rbPeso)->setChecked(true);
  ui_->edtBalPosValor->setText(u"8"_s);
  ui_->edtBalTamValor->setText(u"5"_s);
  const TLayoutBalanca layout = ::CarregarLayoutBalanca(conexao);
  ui_->edtBalPosValor->setText(QString::number(layout.posicao));
  ui_->edtBalTamValor->setText(QString::number(layout.tamanho));
}

bool TFrmPaginaBalanca::GravarLayoutBalanca(db::Connection &conexao) {
  return ::GravarLayoutBalanca(conexao, ui_->edtBalPosValor->text(), ui_->edtBalTamValor->text());
}

bool TFrmPaginaBalanca::EhPreco() const { return ui_->rbPreco->isChecked(); }

void TFrmPaginaBalanca::AlternarAvancado() {
  const bool mostrar = !ui_->grpAvancado->isVisibleTo(this);
  ui_->grpAvancado->setVisible(mostrar);
  ui_->lblAvancado->setText(u"<a href=\"avancado\">"_s + (mostrar ? kAvancadoAberto : kAvancadoFechado) + u"</a>"_s);
}

bool TFrmPaginaBalanca::AvancadoVisivel() const { return ui_->grpAvancado->isVisibleTo(this); }

void TFrmPaginaBalanca::atualizarPrevia() {
  ui_->pbPreviaEtiqueta->setLayoutBalanca(
      LayoutBalancaDosTextos(ui_->edtBalPosValor->text(), ui_->edtBalTamValor->text()));
}

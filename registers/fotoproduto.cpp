#include "fotoproduto.h"

#include "consultagtin.h"

#include "ui_fotoproduto.h"

#include "core/loading.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/errors.h"
#include "platform/ui/messages.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

TfrmFotoProduto::TfrmFotoProduto(db::Connection &conexao, db::Query &produto, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmFotoProduto>()), conexao_(conexao), produto_(produto) {
  ui->setupUi(this);
  servicos.CarregarDoPrograma();
  pastaImagens = PastaImagensProdutos();
  ui->FOTO->installEventFilter(this);
  connect(ui->btnLimparImagem, &QPushButton::clicked, this, &TfrmFotoProduto::btnLimparImagemClick);
  connect(ui->btnGoogleImagens, &QPushButton::clicked, this, &TfrmFotoProduto::btnGoogleImagensClick);
  connect(ui->btnUsarFotoReferencia, &QPushButton::clicked, this, &TfrmFotoProduto::btnUsarFotoReferenciaClick);
}

TfrmFotoProduto::~TfrmFotoProduto() = default;

void TfrmFotoProduto::setDataSource(ui::DataSource *fonte) { ui::bindControls(this, fonte); }

std::function<QString(QWidget *)> &TfrmFotoProduto::EscolherArquivo() {
  static std::function<QString(QWidget *)> escolher = [](QWidget *pai) {
    return QFileDialog::getOpenFileName(pai, QString(), QString(),
                                        QStringLiteral("Imagens (*.gif *.png *.jpg *.jpeg *.bmp *.ico *.emf *.wmf "
                                                       "*.tif *.tiff)"));
  };
  return escolher;
}

bool TfrmFotoProduto::Editando() const {
  return produto_.State() == db::DatasetState::Edit || produto_.State() == db::DatasetState::Insert;
}

// The lookup's warnings carry the register's caption.
void TfrmFotoProduto::Aviso(const QString &texto) { ui::warning(texto, window()->windowTitle()); }

void TfrmFotoProduto::ConsultarGTINClick(const QString &codigoBarras, int empresa) {
  const QString gtin = codigoBarras.trimmed();
  if (!GTINDigitadoValido(gtin)) {
    Aviso(QStringLiteral("Digite um código de barras válido (somente números)."));
    return;
  }
  QString token;
  try {
    token = TokenCosmos(conexao_, empresa);
  } catch (const std::exception &e) {
    ui::showFieldError(e);
    return;
  }
  if (token.isEmpty()) {
    Aviso(QStringLiteral("Token da Cosmos não configurado."));
    return;
  }
  MostrarLoading(QStringLiteral("Conectando á Cosmos API..."));
  consultando_ = true;
  // The request works on its own copies; the answer comes back to this
  // screen's thread (and is dropped when the screen is gone).
  QPointer<TfrmFotoProduto> tela(this);
  const TServicosWeb s = servicos;
  QThreadPool::globalInstance()->start([tela, s, gtin, token] {
    QMetaObject::invokeMethod(
        qApp, [gtin] { AtualizarLoading(QStringLiteral("Consultando Produto: ") + gtin + QStringLiteral("...")); },
        Qt::QueuedConnection);
    const TRespostaCosmos r = ConsultarGTIN(s, gtin, token);
    QMetaObject::invokeMethod(
        qApp,
        [tela, r, gtin] {
          FecharLoading();
          if (tela) tela->RespostaGTIN(r.sucesso, r.corpo, r.mensagem, gtin);
        },
        Qt::QueuedConnection);
  });
}

void TfrmFotoProduto::RespostaGTIN(bool sucesso, const QByteArray &corpo, const QString &mensagem,
                                   const QString &gtin) {
  consultando_ = false;
  if (!sucesso) {
    Aviso(mensagem);
    return;
  }
  const QJsonDocument doc = QJsonDocument::fromJson(corpo);
  // An answer that is no JSON object changes nothing.
  if (!doc.isObject()) return;
  try {
    PreencherDadosGTIN(doc.object(), gtin);
  } catch (const std::exception &e) {
    ui::showFieldError(e);
  }
}

void TfrmFotoProduto::PreencherDadosGTIN(const QJsonObject &resposta, const QString &gtin) {
  if (!produto_.Active()) return;
  PreencherCamposGTIN(produto_, resposta);
  const QString endereco = EnderecoImagemGTIN(resposta);
  if (endereco.isEmpty()) return;
  BaixarImagemProduto(endereco, gtin);
}

bool TfrmFotoProduto::BaixarImagemProduto(const QString &endereco, const QString &gtin) {
  try {
    const TImagemProduto imagem = ObterImagemProduto(servicos, pastaImagens, endereco, gtin);
    if (imagem.arquivo.isEmpty()) return false;
    if (Editando())
      ui->FOTO->loadFromData(imagem.dados);
    else
      ui->FOTO->setPixmap(QPixmap::fromImage(imagem.imagem).scaled(ui->FOTO->size(), Qt::KeepAspectRatio,
                                                                    Qt::SmoothTransformation));
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

void TfrmFotoProduto::FOTOClick() {
  if (!Editando()) return;
  const QString arquivo = EscolherArquivo()(this);
  if (arquivo.isEmpty()) return;
  QImageReader leitor(arquivo);
  const QImage origem = leitor.read();
  if (origem.isNull()) {
    ui::warning(QStringLiteral("Não foi possível ler a imagem %1").arg(QFileInfo(arquivo).fileName()));
    return;
  }
  // Drawn stretched onto 300 by 300.
  QImage quadro(300, 300, QImage::Format_RGB32);
  quadro.fill(Qt::white);
  {
    QPainter p(&quadro);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, 300, 300), origem);
  }
  QByteArray dados;
  QBuffer buffer(&dados);
  buffer.open(QIODevice::WriteOnly);
  quadro.save(&buffer, "JPEG", 90);
  ui->FOTO->loadFromData(dados);
}

void TfrmFotoProduto::btnLimparImagemClick() {
  if (Editando()) ui->FOTO->clearImage();
  ui->FOTO->clear();
  // The placeholder is only shown, never stored.
  const QString marcador = pastaImagens + QStringLiteral("/indisponivel.png");
  if (QFileInfo::exists(marcador)) {
    QPixmap pm(marcador);
    if (!pm.isNull()) ui->FOTO->setPixmap(pm.scaled(ui->FOTO->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
}

void TfrmFotoProduto::btnGoogleImagensClick() {
  const QString descricao = produto_.Active() && !produto_.IsEmpty()
                                ? produto_.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed()
                                : QString();
  if (descricao.isEmpty()) {
    ui::warning(QStringLiteral("Digite a descrição do produto primeiro!\nCampo: Descrição"));
    if (auto *campo = window()->findChild<QLineEdit *>(QStringLiteral("DESCRICAO"))) {
      campo->setFocus();
      campo->selectAll();
    }
    return;
  }
  QDesktopServices::openUrl(QUrl(servicos.UrlBuscaImagens + QString::fromUtf8(QUrl::toPercentEncoding(descricao))));
}

void TfrmFotoProduto::btnUsarFotoReferenciaClick() {
  if (!Editando()) return;
  const QPixmap mostrada = ui->FOTO->pixmap();
  db::Field &foto = produto_.FieldByName(QStringLiteral("FOTO"));
  QByteArray dados = foto.IsNull() ? QByteArray() : foto.AsBytes();
  if (dados.isEmpty() && !mostrada.isNull()) {
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    mostrada.save(&buffer, "JPEG", 90);
  }
  if (!dados.isEmpty()) foto.SetAsBytes(dados);
  try {
    const QString referencia = produto_.FieldByName(QStringLiteral("REFERENCIA")).AsString().trimmed();
    if (!dados.isEmpty() && !referencia.isEmpty() &&
        ui::confirmation(QStringLiteral("Salvar esta imagem para todos produtos da Referência ?"),
                         QStringLiteral("Confirmação"))) {
      db::Query u(conexao_);
      u.SetSQL(QStringLiteral("UPDATE PRODUTO SET FOTO = :FOTO WHERE ATIVO = 'S' AND TRIM(REFERENCIA) = :REFERENCIA"));
      u.ParamByName(QStringLiteral("FOTO")).SetAsBlob(dados);
      u.ParamByName(QStringLiteral("REFERENCIA")).SetAsString(referencia);
      u.ExecSQL();
    }
    if (conexao_.InTransaction()) conexao_.Commit();
  } catch (const std::exception &e) {
    if (conexao_.InTransaction()) conexao_.Rollback();
    ui::reportException(e);
  }
}

bool TfrmFotoProduto::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ui->FOTO && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
    FOTOClick();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

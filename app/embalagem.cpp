#include "embalagem.h"

#include "ui_embalagem.h"

#include "core/dados.h"
#include "core/numerador.h"
#include "registers/embalagens.h"
#include "registers/layoutsetiqueta.h"
#include "platform/report/document.h"
#include "platform/report/preview/reportpreview.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include <QDesktopServices>
#include <QLocale>
#include <QUrl>
#include <QTableView>

TfrmEmbalagem *frmEmbalagem = nullptr;

namespace {

QString textoErro(const std::exception &ex) {
  const auto *base = dynamic_cast<const Exception *>(&ex);
  return base ? base->message() : QString::fromUtf8(ex.what());
}

QString numeroSimples(double v) { return QLocale::c().toString(v, 'g', 15); }

} // namespace

TfrmEmbalagem::TfrmEmbalagem(QWidget *parent) : ui::Form(parent), ui(std::make_unique<Ui::frmEmbalagem>()) {
  setObjectName(QStringLiteral("frmEmbalagem"));
  setWindowTitle(QStringLiteral("Cadastro de Embalagem"));
  auto *corpo = new QWidget(body());
  ui->setupUi(corpo);
  bodyLayout()->addWidget(corpo);
  resize(760, 520);
  ui->edtCodigo->setReadOnly(true);
  ui->edtEmbalagem->setMaxLength(3);
  ui->edtAuxiliar->setMaxLength(16);
  ui->DBGridLista->setReadOnly(true);
  const auto coluna = [](const char *campo, const char *titulo, int largura, const char *formato = "") {
    ui::GridColumn c;
    c.field = QString::fromLatin1(campo);
    c.title = QString::fromUtf8(titulo);
    c.width = largura;
    c.format = QString::fromLatin1(formato);
    return c;
  };
  ui->DBGridLista->setColumns({coluna("EMBALAGEM", "Emb", 50), coluna("AUXILIAR", "Auxiliar", 130),
                               coluna("QUANTIDADE", "Qtd", 70), coluna("PRECO", "Preco", 80, "#,##0.00"),
                               coluna("EAN_TRIBUTAVEL", "EAN Trib", 60), coluna("ATIVO", "Ativo", 50),
                               coluna("EMPRESA_NOME", "Empresa", 200)});

  connect(ui->btnImprimirEtiquetas, &QPushButton::clicked, this, [this] { ImprimirEtiqueta(); });
  connect(ui->btnNovo, &QPushButton::clicked, this, [this] { NovaEmbalagem(); });
  connect(ui->btnSalvar, &QPushButton::clicked, this, [this] { Salvar(); });
  connect(ui->btnEditar, &QPushButton::clicked, this, [this] { EditarSelecionada(); });
  connect(ui->btnAtivar, &QPushButton::clicked, this, [this] { AlterarAtivo(QStringLiteral("S")); });
  connect(ui->btnDesativar, &QPushButton::clicked, this, [this] { AlterarAtivo(QStringLiteral("N")); });
  connect(ui->btnGerarAuxiliar, &QPushButton::clicked, this, [this] { GerarAuxiliar(); });
  connect(ui->btnFechar, &QPushButton::clicked, this, [this] { close(); });
  connect(ui->DBGridLista->view(), &QTableView::doubleClicked, this, [this] { EditarSelecionada(); });
  connect(ui->cbProduto, &QComboBox::activated, this, [this] { CarregarEmbalagens(); });
  connect(ui->cbEmpresa, &QComboBox::activated, this, [this] { CarregarEmbalagens(); });
  frmEmbalagem = this;
}

TfrmEmbalagem::~TfrmEmbalagem() {
  // The grid and its source let go of the query before it goes.
  ui->DBGridLista->setDataSource(nullptr);
  if (dtsLista_) dtsLista_->setDataSet(nullptr);
  if (frmEmbalagem == this) frmEmbalagem = nullptr;
}

void TfrmEmbalagem::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  if (!mostrado_) {
    mostrado_ = true;
    FormShow();
  }
}

void TfrmEmbalagem::FormShow() {
  if (!qryLista_) {
    qryLista_ = std::make_unique<db::Query>(*Dados->Conexao);
    dtsLista_ = new ui::DataSource(qryLista_.get(), this);
    dtsLista_->autoEdit = false;
    ui->DBGridLista->setDataSource(dtsLista_);
  }
  CarregarCombos();
  NovaEmbalagem();
  if (FEmpresaInicial > 0) ui->cbEmpresa->setCurrentIndex(ui->cbEmpresa->findData(FEmpresaInicial));
  if (FProdutoInicial > 0) ui->cbProduto->setCurrentIndex(ui->cbProduto->findData(FProdutoInicial));
  if (FEmpresaInicial > 0 || FProdutoInicial > 0) CarregarEmbalagens();
}

void TfrmEmbalagem::CarregarCombos() {
  db::Query q(*Dados->Conexao);
  ui->cbProduto->clear();
  q.SetSQL(QStringLiteral("SELECT CODIGO, DESCRICAO FROM PRODUTO ORDER BY DESCRICAO"));
  q.Open();
  for (; !q.Eof(); q.Next())
    ui->cbProduto->addItem(q.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                           q.FieldByName(QStringLiteral("CODIGO")).AsInteger());
  q.Close();
  ui->cbEmpresa->clear();
  q.SetSQL(QStringLiteral("SELECT CODIGO, COALESCE(NULLIF(TRIM(FANTASIA), ''), RAZAO) AS NOME FROM EMPRESA "
                          "ORDER BY 2"));
  q.Open();
  for (; !q.Eof(); q.Next())
    ui->cbEmpresa->addItem(q.FieldByName(QStringLiteral("NOME")).AsString(),
                           q.FieldByName(QStringLiteral("CODIGO")).AsInteger());
  q.Close();
}

int TfrmEmbalagem::ProximoCodigo() {
  return Numerador(*Dados->Conexao, QStringLiteral("EMBALAGEM"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {});
}

void TfrmEmbalagem::NovaEmbalagem() {
  FEditando = false;
  FCodigoEditando = 0;
  ui->btnSalvar->setText(QStringLiteral("Salvar"));
  ui->edtCodigo->setText(QString::number(ProximoCodigo()));
  ui->edtEmbalagem->clear();
  ui->edtunimedida->clear();
  ui->edtAuxiliar->clear();
  ui->edtPreco->clear();
  ui->edtQuantidade->setText(QStringLiteral("1"));
  ui->cbProduto->setCurrentIndex(-1);
  ui->chkEANTrib->setChecked(false);
  const int logada = Dados->idEmpresa >= 1 ? ui->cbEmpresa->findData(Dados->idEmpresa) : -1;
  ui->cbEmpresa->setCurrentIndex(logada >= 0 ? logada : (ui->cbEmpresa->count() > 0 ? 0 : -1));
  CarregarEmbalagens();
  ui->edtEmbalagem->setFocus();
}

void TfrmEmbalagem::CarregarEmbalagens() {
  if (!qryLista_) return;
  db::Query &q = *qryLista_;
  q.Close();
  const int produto = ui->cbProduto->currentIndex() >= 0 ? ui->cbProduto->currentData().toInt() : 0;
  if (produto <= 0) return;
  const int empresa = ui->cbEmpresa->currentIndex() >= 0 ? ui->cbEmpresa->currentData().toInt() : 0;
  q.SetSQL(QStringLiteral("SELECT E.CODIGO, E.FK_CODPRO, E.EMBALAGEM, E.UNI_MEDIDA, E.AUXILIAR, E.QUANTIDADE, E.PRECO, "
                          "E.FK_EMPRESA, E.EAN_TRIBUTAVEL, E.ATIVO, COALESCE(NULLIF(TRIM(EM.FANTASIA), ''), EM.RAZAO) "
                          "AS EMPRESA_NOME FROM EMBALAGEM E LEFT JOIN EMPRESA EM ON EM.CODIGO = E.FK_EMPRESA "
                          "WHERE E.FK_CODPRO = :PRODUTO AND (:EMPRESA < 1 OR E.FK_EMPRESA = :EMPRESA) "
                          "ORDER BY E.EMBALAGEM, E.AUXILIAR"));
  q.ParamByName(QStringLiteral("PRODUTO")).SetAsInteger(produto);
  q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
  q.Open();
}

void TfrmEmbalagem::GerarAuxiliar() {
  try {
    ui->edtAuxiliar->setText(GerarAuxiliarEmbalagem(*Dados->Conexao));
  } catch (const std::exception &ex) {
    ui::error(textoErro(ex));
  }
}

void TfrmEmbalagem::Salvar() {
  TEmbalagemDigitada e;
  e.codigo = ui->edtCodigo->text();
  e.embalagem = ui->edtEmbalagem->text();
  e.uniMedida = ui->edtunimedida->text();
  e.auxiliar = ui->edtAuxiliar->text();
  e.quantidade = ui->edtQuantidade->text();
  e.preco = ui->edtPreco->text();
  e.produto = ui->cbProduto->currentIndex() >= 0 ? ui->cbProduto->currentData().toInt() : 0;
  e.empresa = ui->cbEmpresa->currentIndex() >= 0 ? ui->cbEmpresa->currentData().toInt() : 0;
  e.eanTributavel = ui->chkEANTrib->isChecked();
  try {
    SalvarEmbalagem(*Dados->Conexao, e, FEditando);
  } catch (const std::exception &ex) {
    const QString msg = textoErro(ex);
    // A failed check puts the focus on its box.
    if (msg == QLatin1String("Codigo invalido.")) ui->edtCodigo->setFocus();
    else if (msg == QLatin1String("Informe a embalagem.")) ui->edtEmbalagem->setFocus();
    else if (msg == QLatin1String("Selecione o produto.")) ui->cbProduto->setFocus();
    else if (msg == QLatin1String("Selecione a empresa.")) ui->cbEmpresa->setFocus();
    else if (msg.startsWith(QLatin1String("Quantidade")) || msg.startsWith(QLatin1String("A quantidade")))
      ui->edtQuantidade->setFocus();
    else if (msg == QLatin1String("Preco invalido.")) ui->edtPreco->setFocus();
    if (msg.startsWith(QLatin1String("Erro ao salvar embalagem: ")) ||
        msg == QLatin1String("Nao foi possivel gerar um codigo auxiliar unico."))
      ui::error(msg);
    else
      ui::warning(msg);
    return;
  }
  ui->edtAuxiliar->setText(e.auxiliar);
  ui::information(FEditando ? QStringLiteral("Embalagem atualizada com sucesso.")
                            : QStringLiteral("Embalagem salva com sucesso."));
  CarregarEmbalagens();
  FEditando = false;
  FCodigoEditando = 0;
  ui->btnSalvar->setText(QStringLiteral("Salvar"));
  ui->edtEmbalagem->clear();
  ui->edtunimedida->clear();
  ui->edtAuxiliar->clear();
  ui->edtPreco->clear();
  ui->edtQuantidade->setText(QStringLiteral("1"));
  ui->edtCodigo->setText(QString::number(ProximoCodigo()));
  ui->edtEmbalagem->setFocus();
}

void TfrmEmbalagem::EditarSelecionada() {
  if (!qryLista_ || !qryLista_->Active() || qryLista_->IsEmpty()) return;
  db::Query &q = *qryLista_;
  FCodigoEditando = q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
  ui->edtCodigo->setText(QString::number(FCodigoEditando));
  ui->edtEmbalagem->setText(q.FieldByName(QStringLiteral("EMBALAGEM")).AsString().trimmed());
  ui->edtunimedida->setText(q.FieldByName(QStringLiteral("UNI_MEDIDA")).AsString().trimmed());
  ui->edtAuxiliar->setText(q.FieldByName(QStringLiteral("AUXILIAR")).AsString().trimmed());
  ui->edtQuantidade->setText(numeroSimples(q.FieldByName(QStringLiteral("QUANTIDADE")).AsFloat()));
  const double preco = q.FieldByName(QStringLiteral("PRECO")).AsFloat();
  ui->edtPreco->setText(preco > 0 ? QLocale::c().toString(preco, 'f', 2) : QString());
  ui->cbProduto->setCurrentIndex(ui->cbProduto->findData(q.FieldByName(QStringLiteral("FK_CODPRO")).AsInteger()));
  ui->cbEmpresa->setCurrentIndex(ui->cbEmpresa->findData(q.FieldByName(QStringLiteral("FK_EMPRESA")).AsInteger()));
  ui->chkEANTrib->setChecked(q.FieldByName(QStringLiteral("EAN_TRIBUTAVEL")).AsString().trimmed().toUpper() ==
                             QLatin1String("S"));
  FEditando = true;
  ui->btnSalvar->setText(QStringLiteral("Atualizar"));
  ui->edtEmbalagem->setFocus();
}

void TfrmEmbalagem::AlterarAtivo(const QString &ativo) {
  if (!qryLista_ || !qryLista_->Active() || qryLista_->IsEmpty()) {
    ui::warning(QStringLiteral("Selecione uma embalagem na lista."));
    return;
  }
  try {
    AlterarAtivoEmbalagem(*Dados->Conexao, qryLista_->FieldByName(QStringLiteral("CODIGO")).AsInteger(), ativo);
  } catch (const std::exception &ex) {
    ui::error(textoErro(ex));
    return;
  }
  CarregarEmbalagens();
}

void AbrirEmbalagem(int produto, int empresa) {
  TfrmEmbalagem tela;
  tela.FProdutoInicial = produto;
  tela.FEmpresaInicial = empresa;
  tela.showModal();
}

std::function<QString(std::function<report::Document(const QString &)>, QWidget *)> &TfrmEmbalagem::EscolherLayout() {
  static std::function<QString(std::function<report::Document(const QString &)>, QWidget *)> escolher =
      [](std::function<report::Document(const QString &)> previa, QWidget *parent) {
        return TfrmLayoutsEtiqueta::EscolherLayout(std::move(previa), parent);
      };
  return escolher;
}

std::function<void(const report::Document &, QWidget *)> &TfrmEmbalagem::MostrarEtiqueta() {
  static std::function<void(const report::Document &, QWidget *)> mostrar = [](const report::Document &doc,
                                                                              QWidget *parent) {
    report::execPreviewDialog(doc, QStringLiteral("Etiqueta de Embalagem"), QSize(800, 500), parent,
                              [](const QString &m) { ui::error(m); });
  };
  return mostrar;
}

std::function<void(const QString &)> &TfrmEmbalagem::EditarLayout() {
  // Layouts are text templates of the report layer: the system's editor opens them.
  static std::function<void(const QString &)> editar = [](const QString &arquivo) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
  };
  return editar;
}

void TfrmEmbalagem::ImprimirEtiqueta() {
  if (!qryLista_ || !qryLista_->Active() || qryLista_->IsEmpty()) {
    ui::warning(QStringLiteral("Selecione uma embalagem na lista para imprimir a etiqueta."));
    return;
  }
  const int codigo = qryLista_->FieldByName(QStringLiteral("CODIGO")).AsInteger();
  db::Connection &conexao = *Dados->Conexao;
  try {
    const QString padrao =
        PastaLayoutsEmbalagem() + QStringLiteral("Etiqueta_Padrao") + QLatin1String(ExtensaoLayoutEmbalagem);
    EtiquetaEmbalagem(conexao, codigo, padrao); // the packaging's data must be there before a layout is chosen
    const QString resposta = EscolherLayout()(
        [&conexao, codigo](const QString &layout) { return EtiquetaEmbalagem(conexao, codigo, layout); }, this);
    if (resposta.isEmpty()) return;
    const QString prefixo = QStringLiteral("EDITAR|");
    if (resposta.startsWith(prefixo, Qt::CaseInsensitive)) {
      const QString arquivo = resposta.mid(prefixo.size());
      NormalizarLayoutEmbalagem(arquivo);
      if (EditarLayout()) EditarLayout()(arquivo);
      return;
    }
    NormalizarLayoutEmbalagem(resposta);
    const report::Document doc = EtiquetaEmbalagem(conexao, codigo, resposta);
    if (MostrarEtiqueta()) MostrarEtiqueta()(doc, this);
  } catch (const std::exception &e) {
    const auto *base = dynamic_cast<const Exception *>(&e);
    ui::warning(base ? base->message() : QString::fromUtf8(e.what()));
  }
}

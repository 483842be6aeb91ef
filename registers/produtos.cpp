#include "produtos.h"

#include "ui_buscaweb.h"
#include "ui_produtos.h"

#include "acoesprodutos.h"
#include "buscaweb.h"
#include "cadproduto.h"
#include "cardex.h"
#include "etiquetasfast.h"
#include "etiquetasforts.h"
#include "movmanual.h"
#include "regraspessoas.h"

#include "core/dados.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/ui/actions.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/errors.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/document.h"
#include "platform/report/preview/reportpreview.h"
#include "platform/report/report.h"
#include "platform/ui/messages.h"

#include <QDialog>

#include <QCheckBox>
#include <QRadioButton>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

namespace {

const char *const kCriterios[] = {"Código Interno", "Código Barras", "Referência", "Descrição",
                                  "Marca",          "Grupo",         "Preço Venda", "Estoque Atual",
                                  "Estoque Fiscal", "Localização",   "Descrição + Codigo", "Data Cadastro"};
// Order of each criterion; a second column takes the direction, the first stays ascending.
const char *const kOrdens[][2] = {{"P.CODIGO", nullptr},     {"P.CODBARRA", nullptr},    {"P.REFERENCIA", nullptr},
                                  {"P.DESCRICAO", nullptr},  {"M.DESCRICAO", nullptr},   {"G.DESCRICAO", nullptr},
                                  {"P.PR_VENDA", nullptr},   {"P.QTD_ATUAL", nullptr},   {"P.QTD_FISCAL", nullptr},
                                  {"P.LOCALIZACAO", nullptr}, {"P.DESCRICAO", "P.CODIGO"}, {"P.DT_CADASTRO", "P.DESCRICAO"}};

struct ColunaGrade {
  const char *campo;
  const char *titulo;
  int largura;
};
const ColunaGrade kColunas[] = {
    {"EXCLUIR", "Excluir", 58},       {"ALT_SALDO", "Ajuste", 52},       {"ROTINA", "Etiqueta", 58},
    {"TIPO_RESTAURANTE", "Promoção", 64}, {"IMPRIME_TICKET", "Histórico", 64}, {"CHATBOOT", "Cons. Web", 66},
    {"CODIGO", "Código", 70},         {"CODBARRA", "Cód. Barras", 110},  {"REFERENCIA", "Referência", 90},
    {"DESCRICAO", "Descrição", 300},  {"COR", "Cor", 60},                {"MEDIDAS", "Tamanho", 60},
    {"DT_CADASTRO", "Data Cad.", 80}, {"PR_VENDA", "Preço", 80},         {"QTD_ATUAL", "Estoque", 70},
    {"ORDEM_TOUCH", "Touch", 50},     {"MARCA_SL", "Marca", 110},        {"GRUPO_SL", "Grupo", 110},
    {"QTD_FISCAL", "Qtd.Fiscal", 75}};
constexpr int ColunaQtdFiscal = 18;
// Hidden columns the promotion icon is decided from.
constexpr int ColunaQtdAtacado = 19;
constexpr int ColunaFimPromocao = 20;

} // namespace

// Draws the product grid: rows by record number, the selected and hovered row,
// a rounded frame per cell and the icons of the action columns.
class TDesenhoProdutos : public QStyledItemDelegate {
public:
  explicit TDesenhoProdutos(QObject *parent) : QStyledItemDelegate(parent) {}
  int linhaSobMouse = -1;

  static int iconePromocao(const QModelIndex &i) {
    const QAbstractItemModel *m = i.model();
    const double atacado =
        m->index(i.row(), ColunaQtdAtacado).data(Qt::EditRole).toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    const QString fim = m->index(i.row(), ColunaFimPromocao).data(Qt::EditRole).toString();
    return IconePromocao(atacado, QDate::fromString(fim, QStringLiteral("dd/MM/yyyy")), QDate::currentDate());
  }

  void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const bool selecionada = option.state & QStyle::State_Selected;
    QColor fundo = Qt::white;
    if (selecionada)
      fundo = QColor(255, 229, 204);
    else if (index.row() == linhaSobMouse)
      fundo = QColor(204, 242, 255);
    else if ((index.row() + 1) % 2 == 1)
      fundo = QColor(247, 247, 247);
    p->save();
    p->fillRect(option.rect, fundo);
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QColor(220, 220, 220));
    p->drawRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8, Qt::AbsoluteSize);
    QFont fonte = option.font;
    fonte.setPointSize(9);
    fonte.setBold(selecionada);
    p->setFont(fonte);
    p->setPen(selecionada ? QColor(Qt::black) : option.palette.color(QPalette::Text));
    const QString texto = index.data(Qt::DisplayRole).toString();
    const QRect r = option.rect.adjusted(2, 2, -2, -2);
    int icone = -1;
    switch (index.column()) {
    case 0: icone = 0; break;
    case 1: icone = 1; break;
    case 2: icone = 2; break;
    case 3: icone = iconePromocao(index); break;
    case 4: icone = 5; break;
    case 5: icone = 6; break;
    default: break;
    }
    if (index.column() <= 5) {
      const QPixmap pm = icone < 0 ? QPixmap() : imagem(icone).pixmap(16, 16);
      const QString t = texto.trimmed();
      const int largura = (pm.isNull() ? 0 : 16) + (t.isEmpty() ? 0 : 8 + p->fontMetrics().horizontalAdvance(t));
      int x = r.left() + (r.width() - largura) / 2;
      if (!pm.isNull()) {
        p->drawPixmap(x, r.top() + (r.height() - 16) / 2, pm);
        x += 24;
      }
      if (!t.isEmpty()) p->drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft, t);
    } else {
      const QVariant alinhamento = index.data(Qt::TextAlignmentRole);
      p->drawText(r, alinhamento.isValid() ? alinhamento.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter),
                  p->fontMetrics().elidedText(texto, Qt::ElideRight, r.width()));
    }
    p->restore();
  }

  // The seven pictures: close, rotate, barcode, check mark, flag, history, publish.
  static QIcon imagem(int i) {
    QStyle *s = QApplication::style();
    switch (i) {
    case 0: return s->standardIcon(QStyle::SP_DialogCloseButton);
    case 1: return s->standardIcon(QStyle::SP_BrowserReload);
    case 2: return s->standardIcon(QStyle::SP_FileDialogListView);
    case 3: return s->standardIcon(QStyle::SP_DialogApplyButton);
    case 4: return s->standardIcon(QStyle::SP_CommandLink);
    case 5: return s->standardIcon(QStyle::SP_FileDialogContentsView);
    default: return s->standardIcon(QStyle::SP_ArrowUp);
    }
  }
};

namespace {

QString direcao(const QString &vOrdem) {
  return vOrdem.trimmed().compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" DESC")
                                                                                    : QStringLiteral(" ASC");
}

QDate data(const QString &texto) {
  const QString t = texto.trimmed();
  QDate d = QLocale::system().toDate(t, QLocale::ShortFormat);
  for (const char *f : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy"})
    if (!d.isValid()) d = QDate::fromString(t, QLatin1String(f));
  if (!d.isValid()) throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(t));
  return d;
}

} // namespace

int IconePromocao(double qtdAtacado, const QDate &fimPromocao, const QDate &hoje) {
  if (qtdAtacado > 0 || (fimPromocao.isValid() && fimPromocao > hoje)) return 3; // check mark
  if (!fimPromocao.isValid() || fimPromocao < hoje) return 4;                   // flag
  return -1;                                                                     // ends today: none
}

QString SqlBaseProdutos() {
  return QStringLiteral(
      "SELECT P.EXCLUIR, P.ALT_SALDO, P.ROTINA, P.TIPO_RESTAURANTE, P.IMPRIME_TICKET, P.CHATBOOT, P.CODIGO, "
      "P.CODBARRA, P.REFERENCIA, P.DESCRICAO, P.COR, P.MEDIDAS, P.DT_CADASTRO, P.PR_VENDA, P.QTD_ATUAL, "
      "P.ORDEM_TOUCH, P.QTD_FISCAL, P.PR_CUSTO, P.MARGEM, P.APLICACAO, P.ATIVO, P.EMPRESA, P.GRUPO, P.FK_MARCA, "
      "P.QTD_ATACADO, P.FIM_PROMOCAO, P.LOCALIZACAO, P.ANTATU, P.CUSTO_MEDIO, P.DT_ULT_COMP, P.COMPLEMENTO, "
      "P.PR_CUSTO_ANTERIOR, P.ULTFORN, G.DESCRICAO AS GRUPO_SL, M.DESCRICAO AS MARCA_SL "
      "FROM PRODUTO P LEFT JOIN GRUPO G ON G.CODIGO = P.GRUPO LEFT JOIN MARCA M ON M.CODIGO = P.FK_MARCA "
      "WHERE P.EMPRESA = :ID");
}

void MontaPesquisaProduto(db::Query &q, int empresa, int criterio, const QString &texto, bool parte, int situacao,
                          const QString &vOrdem) {
  if (criterio < 0 || criterio > cpDataCadastro) criterio = cpDescricao;
  const QString t = texto.trimmed().toUpper().left(35);
  QString sql = SqlBaseProdutos();
  enum { Nada, Inteiro, Numero, Data, Texto } tipo = Nada;
  if (!t.isEmpty()) {
    // Only fixed fragments become statement text; what was typed is a value,
    // compared as plain text (a percent sign or a quote is just a character).
    auto comeco = [&](const char *coluna, bool podeParte) {
      tipo = Texto;
      return podeParte && parte ? QStringLiteral(" AND POSITION(:VALOR IN %1) > 0").arg(QLatin1String(coluna))
                                : QStringLiteral(" AND %1 STARTING WITH :VALOR").arg(QLatin1String(coluna));
    };
    switch (criterio) {
    case cpCodigo: sql += QStringLiteral(" AND P.CODIGO = :VALOR"); tipo = Inteiro; break;
    case cpCodBarra: sql += comeco("P.CODBARRA", false); break;
    case cpReferencia: sql += comeco("P.REFERENCIA", true); break;
    case cpDescricao:
    case cpDescricaoCodigo: sql += comeco("P.DESCRICAO", true); break;
    case cpMarca: sql += comeco("M.DESCRICAO", false); break;
    case cpGrupo: sql += comeco("G.DESCRICAO", false); break;
    case cpPrecoVenda: sql += QStringLiteral(" AND P.PR_VENDA >= :VALOR"); tipo = Numero; break;
    case cpEstoqueAtual: sql += QStringLiteral(" AND P.QTD_ATUAL >= :VALOR"); tipo = Numero; break;
    case cpEstoqueFiscal: sql += QStringLiteral(" AND P.QTD_FISCAL >= :VALOR"); tipo = Numero; break;
    case cpLocalizacao: sql += comeco("P.LOCALIZACAO", true); break;
    case cpDataCadastro: sql += QStringLiteral(" AND P.DT_CADASTRO = :VALOR"); tipo = Data; break;
    }
  }
  if (situacao == spAtivos) sql += QStringLiteral(" AND P.ATIVO = 'S'");
  if (situacao == spInativos) sql += QStringLiteral(" AND P.ATIVO = 'N'");
  const char *const *ordem = kOrdens[criterio];
  sql += QStringLiteral(" ORDER BY ") + QLatin1String(ordem[0]);
  if (ordem[1])
    sql += QStringLiteral(", ") + QLatin1String(ordem[1]) + direcao(vOrdem);
  else
    sql += direcao(vOrdem);
  if (t.isEmpty()) sql += QStringLiteral(" OFFSET 0 ROWS FETCH FIRST 500 ROWS ONLY");

  // Convert before the statement changes, so a bad text leaves the list as it was.
  db::ParamValue valor;
  switch (tipo) {
  case Inteiro: {
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(t));
    valor.v = qint64(n);
    break;
  }
  case Numero:
    valor.v = Currency::fromString(t);
    break;
  case Data: valor.v = data(t); break;
  case Texto: valor.v = t; break;
  case Nada: break;
  }
  q.Close();
  q.SetSQL(sql);
  q.ParamByName(QStringLiteral("ID")).SetAsInteger(empresa);
  if (tipo != Nada) q.ParamByName(QStringLiteral("VALOR")).SetValue(valor);
}

void MontaListagemEstoque(db::Query &q, int empresa, bool pesquisou, int criterio, const QString &texto, bool parte,
                          int situacao, const QString &vOrdem) {
  const QString base = SqlBaseProdutos();
  QString resto;
  if (pesquisou) {
    MontaPesquisaProduto(q, empresa, criterio, texto, parte, situacao, vOrdem);
    resto = q.SQL().mid(base.size());
  } else {
    q.Close();
  }
  const db::ParamValue valor = q.FindParam(QStringLiteral("VALOR")) ? q.ParamByName(QStringLiteral("VALOR")).Value()
                                                                    : db::ParamValue();
  const bool temValor = pesquisou && q.FindParam(QStringLiteral("VALOR"));
  // The listing repeats the search without its row limit.
  resto.remove(QStringLiteral(" OFFSET 0 ROWS FETCH FIRST 500 ROWS ONLY"));
  q.Close();
  q.SetSQL(QStringLiteral(
               "SELECT P.CODIGO, P.CODBARRA, P.DESCRICAO, P.REFERENCIA, P.UNIDADE, P.QTD_ATUAL, P.PR_CUSTO, P.PR_VENDA, "
               "CAST(COALESCE(P.QTD_ATUAL, 0) * COALESCE(P.PR_CUSTO, 0) AS NUMERIC(18,2)) AS TOTAL_COMPRA, "
               "CAST(COALESCE(P.QTD_ATUAL, 0) * COALESCE(P.PR_VENDA, 0) AS NUMERIC(18,2)) AS TOTAL_VENDA, "
               "G.DESCRICAO AS GRUPO_SL, F.RAZAO AS FORNECEDOR_SL "
               "FROM PRODUTO P LEFT JOIN GRUPO G ON G.CODIGO = P.GRUPO LEFT JOIN MARCA M ON M.CODIGO = P.FK_MARCA "
               "LEFT JOIN PESSOA F ON F.CODIGO = P.ULTFORN WHERE P.EMPRESA = :ID") +
           (pesquisou ? resto : QStringLiteral(" ORDER BY P.DESCRICAO")));
  q.ParamByName(QStringLiteral("ID")).SetAsInteger(empresa);
  if (temValor) q.ParamByName(QStringLiteral("VALOR")).SetValue(valor);
}

void MontaPesquisaSerial(db::Query &q, const QString &texto, bool parte, const QString &vOrdem) {
  const QString t = texto.trimmed().toUpper().left(35);
  QString sql = QStringLiteral("SELECT S.CODIGO, S.FK_PRODUTO AS ID_PRODUTO, S.SERIAL AS NUMERO_SERIE, S.DOC_SAIDA, "
                               "S.SITUACAO, S.DATA_BAIXA, P.DESCRICAO FROM PRODUTO_SERIAL S "
                               "LEFT JOIN PRODUTO P ON P.CODIGO = S.FK_PRODUTO");
  // The typed text is a value, never part of the statement.
  if (!t.isEmpty())
    sql += parte ? QStringLiteral(" WHERE POSITION(:TEXTO IN P.DESCRICAO) > 0")
                 : QStringLiteral(" WHERE P.DESCRICAO STARTING WITH :TEXTO");
  sql += QStringLiteral(" ORDER BY P.DESCRICAO") + direcao(vOrdem);
  q.Close();
  q.SetSQL(sql);
  if (!t.isEmpty()) q.ParamByName(QStringLiteral("TEXTO")).SetAsString(t);
}

QStringList PosicoesTouch() {
  QStringList r{QString()};
  for (char c = 'A'; c <= 'Z'; ++c)
    if (c != 'W') r << QString(QLatin1Char(c));
  for (int i = 1; i <= 100; ++i) r << QString::number(i);
  return r;
}

TfrmProdutos::TfrmProdutos(db::Connection &conexao, int empresa, QWidget *parent)
    : ui::Form(parent), ui(std::make_unique<Ui::frmProdutos>()), fConexao(conexao), fEmpresa(empresa) {
  setObjectName(QStringLiteral("frmProdutos"));
  setWindowTitle(QStringLiteral("Produtos"));
  resize(1200, 640);
  auto *corpo = new QWidget(body());
  ui->setupUi(corpo);
  bodyLayout()->addWidget(corpo);

  for (const char *c : kCriterios) ui->TabSet1->addTab(QString::fromUtf8(c));
  for (const char *c : {"Ativos", "Inativos", "Todos"}) ui->TabSet2->addTab(QString::fromLatin1(c));
  ui->TabSet1->setCurrentIndex(fCriterio);
  ui->TabSet2->setCurrentIndex(fSituacao);
  ui->cbTouch->addItems(PosicoesTouch());
  // The pick list floats over the grid where the cell was clicked.
  ui->cbTouch->setParent(this);
  ui->cbTouch->hide();

  db::TransactionOptions leitura;
  leitura.readOnly = true;
  fLeitura = std::make_unique<db::Transaction>(fConexao, leitura);
  fProdutos = std::make_unique<db::Query>(fConexao, fLeitura.get());
  fProdutos->SetSQL(SqlBaseProdutos());
  fSeriais = std::make_unique<db::Query>(fConexao, fLeitura.get());
  fEmpresas = std::make_unique<db::Query>(fConexao);
  fEmpresas->SetSQL(QStringLiteral("SELECT CODIGO, CNPJ, RAZAO, FANTASIA FROM EMPRESA ORDER BY CODIGO"));
  fFonte1 = new ui::DataSource(fProdutos.get(), this);
  fFonte2 = new ui::DataSource(fSeriais.get(), this);
  fFonte3 = new ui::DataSource(fEmpresas.get(), this);
  fGrid1 = new ui::DBGrid(fFonte1, ui->hostProdutos);
  fGrid2 = new ui::DBGrid(fFonte2, ui->hostSeriais);
  fGrid3 = new ui::DBGrid(fFonte3, ui->hostEmpresa);
  fGrid1->setObjectName(QStringLiteral("DBGrid1"));
  fGrid2->setObjectName(QStringLiteral("DBGrid2"));
  fGrid3->setObjectName(QStringLiteral("DBGrid3"));
  fGrid3->setToolTip(QStringLiteral("Duplo Click para Selecionar"));
  for (ui::DBGrid *g : {fGrid1, fGrid2, fGrid3}) g->setReadOnly(true);
  ui->hostProdutos->layout()->addWidget(fGrid1);
  ui->hostSeriais->layout()->addWidget(fGrid2);
  ui->hostEmpresa->layout()->addWidget(fGrid3);
  QList<ui::GridColumn> colunas;
  for (const ColunaGrade &c : kColunas) {
    ui::GridColumn g;
    g.field = QString::fromLatin1(c.campo);
    g.title = QString::fromUtf8(c.titulo);
    g.width = c.largura;
    colunas << g;
  }
  for (const char *oculto : {"QTD_ATACADO", "FIM_PROMOCAO"}) {
    ui::GridColumn g;
    g.field = QString::fromLatin1(oculto);
    g.title = g.field;
    colunas << g;
  }
  fGrid1->setColumns(colunas);
  fGrid1->view()->setColumnHidden(ColunaQtdAtacado, true);
  fGrid1->view()->setColumnHidden(ColunaFimPromocao, true);
  fDesenho = new TDesenhoProdutos(fGrid1->view());
  fGrid1->view()->setItemDelegate(fDesenho);
  fGrid1->view()->setMouseTracking(true);
  fGrid1->view()->viewport()->installEventFilter(this);
  fGrid2->setColumns({{QStringLiteral("DESCRICAO"), QStringLiteral("Produto>>"), 300, {}, {}, true, {}, {}},
                      {QStringLiteral("NUMERO_SERIE"), QStringLiteral("Número de Série"), 200, {}, {}, true, {}, {}},
                      {QStringLiteral("DATA_BAIXA"), QStringLiteral("Baixado Em"), 90, {}, {}, true, {}, {}},
                      {QStringLiteral("DOC_SAIDA"), QStringLiteral("Documento Baixa"), 140, {}, {}, true, {}, {}}});
  fGrid3->setColumns({{QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 140, {}, {}, true, {}, {}},
                      {QStringLiteral("RAZAO"), QStringLiteral("Razão"), 300, {}, {}, true, {}, {}},
                      {QStringLiteral("FANTASIA"), QStringLiteral("Fantasia"), 200, {}, {}, true, {}, {}}});
  ui->pgc->setTabVisible(2, false);

  // Actions of other screens that are not part of this list stay out of the bar until provided.
  setActions({{QStringLiteral("cxpesquisa"), QStringLiteral("Pesquisar"), [this] { cxpesquisaClick(); }, {}},
              {QStringLiteral("cxlimpar"), QStringLiteral("Limpar"), [this] { cxlimparClick(); }, {}},
              {QStringLiteral("cxtodos"), QStringLiteral("Geral"), [this] { cxtodosClick(); },
               QStringLiteral("VISUALIZAR")},
              {QStringLiteral("cxNovo"), QStringLiteral("F2 | Novo"), [this] { cxNovoClick(); }, QStringLiteral("INCLUIR")},
              {QStringLiteral("cxEditar"), QStringLiteral("F3 | Alterar"), [this] { cxEditarClick(); },
               QStringLiteral("EDITAR")},
              {QStringLiteral("cxImprimir"), QStringLiteral("F4 | Imprimir"), [this] { cxImprimirClick(); }, {}},
              {QStringLiteral("cxetiqueta"), QStringLiteral("F5 | Etiquetas"), [this] { cxetiquetaClick(); }, {}},
              {QStringLiteral("cxMagento"), QStringLiteral("F7 | Integrar e-commerce"), [this] { cxMagentoClick(); }, {}},
              {QStringLiteral("cxDuplicar"), QStringLiteral("F8 | Duplicar"), [this] {
                 if (fProdutos->Active() && !fProdutos->IsEmpty())
                   DuplicarProduto(fProdutos->FieldByName(QStringLiteral("CODIGO")).AsInteger());
               }, {}},
              {QStringLiteral("cxClonarGeral"), QStringLiteral("Clonar Geral"), [this] { cxClonarGeralClick(); },
               QStringLiteral("INCLUIR")},
              {QStringLiteral("cxSair"), QStringLiteral("Fechar"), [this] {
                 if (fConexao.InTransaction()) fConexao.Commit();
                 close();
               }, {}}});

  AbrirMovimentacao = [this](int produto) {
    TFrmMovManual f(fConexao, produto, this);
    f.MostrarInformacoes(busca_dados_produtos(fConexao, fEmpresa, produto, QDateTime::currentDateTime()));
    if (f.showModal() == QDialog::Accepted) Localizar();
  };
  AbrirBuscaWeb = [this](const QString &descricao) {
    TFrmBuscaWeb f(this);
    f.ui->edtbusca->setText(descricao);
    f.showModal();
  };
  MostrarCadastro = [](TFrmCadProduto &f) { return f.showModal(); };
  AutorizarSupervisor = [this] { return AutorizacaoSupervisor(this); };
  AbrirEtiquetas = [this](bool padrao) {
    if (padrao) {
      TfrmEtiquetasForts f(fConexao, this);
      f.showModal();
    } else {
      TfrmEtiquetasFast f(fConexao, this);
      f.showModal();
    }
  };
  Agora = [] { return QDateTime::currentDateTime(); };
  MostrarListagem = [this](const report::Document &doc) {
    report::execPreviewDialog(doc, QStringLiteral("Relação de Estoque"), QSize(900, 700), this, [](const QString &m) { ui::error(m); });
  };
  actionButton(QStringLiteral("cxMagento"))->hide();
  connect(ui->SpeedButton3, &QPushButton::clicked, this, &TfrmProdutos::SpeedButton3Click);
  connect(ui->SpeedButton4, &QPushButton::clicked, ui->pnlMagento, &QWidget::hide);
  connect(fGrid3->view(), &QTableView::doubleClicked, this, [this] {
    if (actionButton(QStringLiteral("cxDuplicar"))->isEnabled() && fProdutos->Active() && !fProdutos->IsEmpty())
      DuplicarProduto(fProdutos->FieldByName(QStringLiteral("CODIGO")).AsInteger());
  });
  connect(fGrid1->view(), &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
    if (i.column() > 5) cxEditarClick();
  });
  AbrirHistorico = [this](int produto) {
    TFrmCardex f(fConexao, fEmpresa, this);
    f.iCodProd = produto;
    f.findChild<QLabel *>(QStringLiteral("LBLNomeProd"))
        ->setText(fProdutos->FieldByName(QStringLiteral("CODBARRA")).AsString() + QStringLiteral(" - ") +
                  fProdutos->FieldByName(QStringLiteral("DESCRICAO")).AsString());
    f.showModal();
  };

  if (Dados) {
    Dados->aMenu = QStringLiteral("MnProdutos");
    Dados->Habilitacoes(Dados->aMenu, objectName());
  }
  AplicarPermissoes();
  leEmpresa();

  connect(ui->TabSet1, &QTabBar::tabBarClicked, this, &TfrmProdutos::SetCriterio);
  connect(ui->TabSet2, &QTabBar::tabBarClicked, this, &TfrmProdutos::SetSituacao);
  connect(ui->pgc, &QTabWidget::currentChanged, this, [this](int pagina) {
    if (pagina == 0) ui->pgc->setTabVisible(2, false);
  });
  QHeaderView *t1 = fGrid1->view()->horizontalHeader();
  disconnect(t1, &QHeaderView::sectionClicked, fGrid1, nullptr);
  connect(t1, &QHeaderView::sectionClicked, this, &TfrmProdutos::TituloProdutoClick);
  for (ui::DBGrid *g : {fGrid2, fGrid3}) {
    QHeaderView *t = g->view()->horizontalHeader();
    disconnect(t, &QHeaderView::sectionClicked, g, nullptr);
    connect(t, &QHeaderView::sectionClicked, this, &TfrmProdutos::TituloSerialClick);
  }
  connect(fGrid1->view(), &QTableView::clicked, this, &TfrmProdutos::CelulaClick);
  connect(ui->cbTouch, &QComboBox::activated, this,
          [this](int i) { GravaOrdemTouch(ui->cbTouch->itemText(i)); });
  ui->edtLoc->installEventFilter(this);
  ui->cbTouch->installEventFilter(this);
  connect(ui->edtLoc, &QLineEdit::textEdited, this, [this](const QString &t) {
    if (t != t.toUpper()) {
      const int pos = ui->edtLoc->cursorPosition();
      ui->edtLoc->setText(t.toUpper());
      ui->edtLoc->setCursorPosition(pos);
    }
  });
  fCarregando = false;
}

TfrmProdutos::~TfrmProdutos() {
  // The grids go first; their viewport stops reporting to this half-destroyed screen.
  fGrid1->view()->viewport()->removeEventFilter(this);
  ui::DBGrid *grades[] = {fGrid1, fGrid2, fGrid3};
  fGrid1 = fGrid2 = fGrid3 = nullptr;
  for (ui::DBGrid *g : grades) delete g;
  for (ui::DataSource *s : {fFonte1, fFonte2, fFonte3}) delete s;
  fProdutos.reset();
  fSeriais.reset();
}

QComboBox *TfrmProdutos::PickList() const { return ui->cbTouch; }

void TfrmProdutos::leEmpresa() {
  db::Query e(fConexao);
  e.SetSQL(QStringLiteral("SELECT PESQUISA_POR_PARTE, EXIBE_ESTOQUE_FISCAL FROM EMPRESA WHERE CODIGO = :E"));
  e.ParamByName(QStringLiteral("E")).SetAsInteger(fEmpresa);
  e.Open();
  fPesquisaPorParte =
      !e.IsEmpty() && e.FieldByName(QStringLiteral("PESQUISA_POR_PARTE")).AsString() == QStringLiteral("S");
  fExibeEstoqueFiscal =
      !e.IsEmpty() && e.FieldByName(QStringLiteral("EXIBE_ESTOQUE_FISCAL")).AsString() == QStringLiteral("S");
  e.Close();
  if (fConexao.InTransaction()) fConexao.Commit();
}

void TfrmProdutos::AplicarPermissoes() {
  const bool ver = ui::hasRight(QStringLiteral("VISUALIZAR"));
  actionButton(QStringLiteral("cxtodos"))->setVisible(ver);
  actionButton(QStringLiteral("cxpesquisa"))->setEnabled(ver);
  actionButton(QStringLiteral("cxlimpar"))->setEnabled(ver);
  actionButton(QStringLiteral("cxDuplicar"))->setEnabled(ver);
  actionButton(QStringLiteral("cxImprimir"))->setEnabled(ver);
}

void TfrmProdutos::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  fProdutos->Close();
  fCriterio = cpDescricao;
  fSituacao = spAtivos;
  ui->TabSet1->setCurrentIndex(fCriterio);
  ui->TabSet2->setCurrentIndex(fSituacao);
  vOrdem = QStringLiteral(" ASC");
  leEmpresa();
  fProdutos->Close();
  ui->edtLoc->setFocus();
}

void TfrmProdutos::LocalizaProduto() {
  if (fCarregando) return;
  parte = fPesquisaPorParte ? QStringLiteral("%") : QString();
  fProdutos->DisableControls();
  try {
    fProdutos->Close();
    MontaPesquisaProduto(*fProdutos, fEmpresa, fCriterio, ui->edtLoc->text(), !parte.isEmpty(), fSituacao, vOrdem);
    fProdutos->Open();
    fPesquisou = true;
    fTextoPesquisado = ui->edtLoc->text();
    fCriterioPesquisado = fCriterio;
    fSituacaoPesquisada = fSituacao;
    fOrdemPesquisada = vOrdem;
  } catch (...) {
    fProdutos->EnableControls();
    throw;
  }
  fProdutos->EnableControls();
}

void TfrmProdutos::LocalizaSerial() {
  parte = fPesquisaPorParte ? QStringLiteral("%") : QString();
  fSeriais->DisableControls();
  try {
    MontaPesquisaSerial(*fSeriais, ui->edtLoc->text(), !parte.isEmpty(), vOrdem);
    fSeriais->Open();
  } catch (...) {
    fSeriais->EnableControls();
    throw;
  }
  fSeriais->EnableControls();
}

void TfrmProdutos::Localizar() {
  try {
    if (ui->pgc->currentIndex() == 0)
      LocalizaProduto();
    else if (ui->pgc->currentIndex() == 1)
      LocalizaSerial();
  } catch (const std::exception &e) {
    ui::reportException(e);
  }
}

void TfrmProdutos::cxpesquisaClick() {
  if (!actionButton(QStringLiteral("cxpesquisa"))->isEnabled()) return;
  fProdutos->Close();
  Localizar();
}

void TfrmProdutos::cxlimparClick() {
  if (!actionButton(QStringLiteral("cxlimpar"))->isEnabled()) return;
  ui->edtLoc->clear();
  SetCriterio(cpDescricao);
  fProdutos->Close();
  fProdutos->SetSQL(SqlBaseProdutos());
}

void TfrmProdutos::cxtodosClick() {
  if (!ui::hasRight(QStringLiteral("VISUALIZAR"))) return;
  fProdutos->DisableControls();
  try {
    fProdutos->Close();
    fProdutos->SetSQL(SqlBaseProdutos() + QStringLiteral(" AND P.ATIVO = 'S' ORDER BY P.DESCRICAO ASC"));
    fProdutos->ParamByName(QStringLiteral("ID")).SetAsInteger(fEmpresa);
    fProdutos->Open();
  } catch (const std::exception &e) {
    fProdutos->EnableControls();
    ui::reportException(e);
    return;
  }
  fProdutos->EnableControls();
  SetCriterio(cpDescricao);
  SetSituacao(spAtivos);
  vOrdem = QStringLiteral(" ASC");
  {
    const QSignalBlocker calado(ui->edtLoc);
    ui->edtLoc->clear();
  }
  fGrid1->view()->setColumnHidden(ColunaQtdFiscal, !fExibeEstoqueFiscal);
  ui->pgc->setCurrentIndex(0);
}

void TfrmProdutos::SetCriterio(int tab) {
  if (tab < 0 || tab > cpDataCadastro || tab == fCriterio) return;
  // The search runs first, under the criterion being left.
  ui->edtLoc->clear();
  try {
    LocalizaProduto();
  } catch (const std::exception &e) {
    ui::reportException(e);
  }
  fCriterio = tab;
  const QSignalBlocker calado(ui->TabSet1);
  ui->TabSet1->setCurrentIndex(tab);
}

void TfrmProdutos::SetSituacao(int tab) {
  if (tab < 0 || tab > spTodos || tab == fSituacao) return;
  fSituacao = tab;
  {
    const QSignalBlocker calado(ui->TabSet2);
    ui->TabSet2->setCurrentIndex(tab);
  }
  Localizar();
}

void TfrmProdutos::TituloProdutoClick(int coluna) {
  if (coluna >= 7 && coluna <= ColunaQtdFiscal)
    vOrdem = (coluna == fCriterio && vOrdem == QStringLiteral(" ASC")) ? QStringLiteral(" DESC")
                                                                        : QStringLiteral(" ASC");
  if (coluna == ColunaQtdFiscal) return;
  SetCriterio(coluna >= 7 ? coluna - 6 : cpEstoqueFiscal);
  QHeaderView *h = fGrid1->view()->horizontalHeader();
  for (int i = 0; i < ColunaQtdFiscal; ++i) {
    QFont f = h->font();
    f.setItalic(i != idx);
    f.setBold(i == idx);
    fGrid1->view()->model()->setHeaderData(i, Qt::Horizontal, f, Qt::FontRole);
  }
  Localizar();
}

void TfrmProdutos::TituloSerialClick(int coluna) {
  {
    const QSignalBlocker calado(ui->edtLoc);
    ui->edtLoc->clear();
  }
  if (coluna != idx)
    vOrdem = QStringLiteral(" DESC");
  else
    vOrdem = vOrdem == QStringLiteral(" ASC") ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
  idx = 0;
  QFont f = fGrid2->view()->horizontalHeader()->font();
  f.setBold(true);
  fGrid2->view()->model()->setHeaderData(0, Qt::Horizontal, f, Qt::FontRole);
  Localizar();
}

void TfrmProdutos::CelulaClick(const QModelIndex &indice) {
  if (!fProdutos->Active() || fProdutos->IsEmpty() || !indice.isValid()) return;
  fGrid1->setToolTip(fProdutos->FieldByName(QStringLiteral("DT_CADASTRO")).AsDate().toString(QStringLiteral("dd/MM/yyyy")));
  const QString campo = fGrid1->columns().value(indice.column()).field;
  const int produto = fProdutos->FieldByName(QStringLiteral("CODIGO")).AsInteger();
  if (campo == QStringLiteral("ORDEM_TOUCH")) {
    const QRect r = fGrid1->view()->visualRect(indice);
    QPoint p = fGrid1->view()->viewport()->mapTo(this, r.topLeft()) + QPoint(-10, -1);
    ui->cbTouch->move(p);
    ui->cbTouch->setCurrentIndex(std::max(0, ui->cbTouch->findText(fProdutos->FieldByName(campo).AsString())));
    ui->cbTouch->show();
    ui->cbTouch->raise();
    ui->cbTouch->setFocus();
  } else if (campo == QStringLiteral("ALT_SALDO")) {
    if (ui::hasRight(QStringLiteral("EDITAR"))) Atualiza_saldo_pro();
  } else if (campo == QStringLiteral("IMPRIME_TICKET")) {
    if (AbrirHistorico) AbrirHistorico(produto);
  } else if (campo == QStringLiteral("EXCLUIR")) {
    cxExcluirProdutos();
  } else if (campo == QStringLiteral("ROTINA")) {
    incluir_etiquetas();
  } else if (campo == QStringLiteral("CHATBOOT")) {
    cxcomparaClick();
  }
}

void TfrmProdutos::GravaOrdemTouch(const QString &valor) {
  ui->cbTouch->hide();
  if (!fProdutos->Active() || fProdutos->IsEmpty()) return;
  const int produto = fProdutos->FieldByName(QStringLiteral("CODIGO")).AsInteger();
  try {
    db::Query u(fConexao);
    u.SetSQL(QStringLiteral("UPDATE PRODUTO SET ORDEM_TOUCH = :V WHERE CODIGO = :C"));
    u.ParamByName(QStringLiteral("V")).SetAsString(valor.left(4));
    u.ParamByName(QStringLiteral("C")).SetAsInteger(produto);
    u.ExecSQL();
    fConexao.Commit();
    fProdutos->Refresh();
    fProdutos->Locate(QStringLiteral("CODIGO"), qint64(produto));
  } catch (const std::exception &e) {
    if (fConexao.InTransaction()) fConexao.Rollback();
    ui::reportException(e);
  }
}

bool TfrmProdutos::previewKey(QObject *receiver, QKeyEvent *event) {
  if (event->key() == Qt::Key_F6) {
    ui->edtLoc->setFocus();
    return true;
  }
  if (event->key() == Qt::Key_F7) {
    // The export's button stays hidden; its key still opens the panel.
    cxMagentoClick();
    return true;
  }
  if (event->key() == Qt::Key_Escape && ui->cbTouch->isVisible()) {
    ui->cbTouch->hide();
    return true;
  }
  if (receiver == ui->edtLoc && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    cxpesquisaClick();
    return true;
  }
  return ui::Form::previewKey(receiver, event);
}

bool TfrmProdutos::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ui->edtLoc && event->type() == QEvent::KeyPress && fProdutos->Active()) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Up) {
      fProdutos->Prior();
      return true;
    }
    if (key == Qt::Key_Down) {
      fProdutos->Next();
      return true;
    }
  }
  if (watched == ui->cbTouch && event->type() == QEvent::FocusOut) ui->cbTouch->hide();
  if (fGrid1 && watched == fGrid1->view()->viewport() && event->type() == QEvent::MouseMove) {
    // At most one hover repaint every 66 ms, and only when the row changes.
    if (!FLastHoverTick.isValid() || FLastHoverTick.elapsed() >= 66) {
      FLastHoverTick.restart();
      const int linha = fGrid1->view()->rowAt(static_cast<QMouseEvent *>(event)->position().toPoint().y());
      if (linha != fDesenho->linhaSobMouse) {
        fDesenho->linhaSobMouse = linha;
        fGrid1->view()->viewport()->update();
      }
    }
  }
  return ui::Form::eventFilter(watched, event);
}

bool TfrmProdutos::autorizado() {
  if (Dados && Dados->eSupervisor) return true;
  return AutorizarSupervisor && AutorizarSupervisor();
}

void TfrmProdutos::aposCadastro(int codigo) {
  if (fProdutos->Active()) {
    fProdutos->DisableControls();
    try {
      fProdutos->Refresh();
    } catch (...) {
      fProdutos->EnableControls();
      throw;
    }
    fProdutos->EnableControls();
    if (codigo > 0 && !fProdutos->Locate(QStringLiteral("CODIGO"), qint64(codigo))) fProdutos->First();
  }
  ui->edtLoc->clear();
  ui->edtLoc->setFocus();
}

void TfrmProdutos::cxNovoClick() {
  QPushButton *botao = actionButton(QStringLiteral("cxNovo"));
  if (!botao->isVisibleTo(this)) return;
  botao->setEnabled(false);
  int codigo = 0;
  try {
    TFrmCadProduto f(fConexao, this);
    f.idEmpresa = fEmpresa;
    f.AbrirProduto(-1);
    PreencheNovoProduto(fConexao, f.qryProdutos(), fEmpresa);
    f.setProperty("Tag", 0);
    if (auto *w = f.findChild<QWidget *>(QStringLiteral("ESTOQUE_INICIAL"))) w->setEnabled(true);
    for (const char *n : {"GRADE", "COMPOSICAO"})
      if (auto *c = f.findChild<QWidget *>(QLatin1String(n))) c->setEnabled(false);
    if (auto *l = f.findChild<QWidget *>(QStringLiteral("Dtcadastro"))) l->hide();
    if (MostrarCadastro && MostrarCadastro(f) == QDialog::Accepted) codigo = f.vCodProduto;
  } catch (const std::exception &e) {
    botao->setEnabled(true);
    ui::reportException(e);
    return;
  }
  botao->setEnabled(true);
  aposCadastro(codigo);
}

void TfrmProdutos::cxEditarClick() {
  QPushButton *botao = actionButton(QStringLiteral("cxEditar"));
  if (!botao->isVisibleTo(this) || !fProdutos->Active() || fProdutos->IsEmpty() || !autorizado()) return;
  const int produto = fProdutos->FieldByName(QStringLiteral("CODIGO")).AsInteger();
  botao->setEnabled(false);
  try {
    TFrmCadProduto f(fConexao, this);
    f.idEmpresa = fEmpresa;
    f.qryProdutos().SetUpdateTable(QStringLiteral("PRODUTO"));
    f.AbrirProduto(produto);
    f.setProperty("Tag", 0);
    if (auto *w = f.findChild<QWidget *>(QStringLiteral("ESTOQUE_INICIAL"))) w->setEnabled(false);
    for (const char *n : {"GRADE", "COMPOSICAO"})
      if (auto *c = f.findChild<QWidget *>(QLatin1String(n))) c->setEnabled(true);
    if (MostrarCadastro) MostrarCadastro(f);
  } catch (const std::exception &e) {
    botao->setEnabled(true);
    ui::reportException(e);
    return;
  }
  botao->setEnabled(true);
  aposCadastro(Dados && Dados->vCodProduto > 0 ? Dados->vCodProduto : produto);
  ui->pgc->setCurrentIndex(0);
}

bool TfrmProdutos::DuplicarProduto(int codigo) {
  if (!autorizado()) return false;
  QPushButton *botao = actionButton(QStringLiteral("cxEditar"));
  try {
    TFrmCadProduto f(fConexao, this);
    f.idEmpresa = fEmpresa;
    f.qryProdutos().SetUpdateTable(QStringLiteral("PRODUTO"));
    f.AbrirProduto(-1);
    if (!CopiaProdutoDuplicado(fConexao, codigo, f.qryProdutos())) {
      f.qryProdutos().Cancel();
      ui->edtLoc->setFocus();
      return false;
    }
    const int novo = f.qryProdutos().FieldByName(QStringLiteral("CODIGO")).AsInteger();
    botao->setEnabled(false);
    f.setProperty("Tag", 0);
    if (auto *w = f.findChild<QWidget *>(QStringLiteral("ESTOQUE_INICIAL"))) w->setEnabled(false);
    for (const char *n : {"GRADE", "COMPOSICAO"})
      if (auto *c = f.findChild<QWidget *>(QLatin1String(n))) c->setEnabled(true);
    const bool gravou = MostrarCadastro && MostrarCadastro(f) == QDialog::Accepted;
    botao->setEnabled(true);
    aposCadastro(gravou ? novo : 0);
    return true;
  } catch (const std::exception &e) {
    botao->setEnabled(true);
    const auto *base = dynamic_cast<const Exception *>(&e);
    ui::error(QStringLiteral("Erro técnico ao clonar registro: ") +
              (base ? base->message() : QString::fromUtf8(e.what())));
    return false;
  }
}

int TfrmProdutos::EmpresaEscolhida() const {
  if (!fEmpresas->Active() || fEmpresas->IsEmpty()) return 0;
  return fEmpresas->FieldByName(QStringLiteral("CODIGO")).AsInteger();
}

void TfrmProdutos::cxClonarGeralClick() {
  // Creating products for another company needs the right to create them.
  if (!ui::hasRight(QStringLiteral("INCLUIR"))) return;
  if (ui->pgc->currentIndex() != 2) {
    ui::information(QStringLiteral("Selecione a Empresa que vai receber o(s) Produto(s)"));
    fEmpresas->Close();
    fEmpresas->Open();
    ui->pgc->setTabVisible(2, true);
    ui->pgc->setCurrentIndex(2);
    return;
  }
  if (!ui::confirmation(QStringLiteral("Confirma Duplicar Todos Produtos?"), QStringLiteral("Confirmação"))) {
    ui::information(QStringLiteral("Operação cancelada. Nenhum produto foi duplicado."));
    return;
  }
  const int destino = EmpresaEscolhida();
  if (destino <= 0) return;
  const QString fantasia = fEmpresas->FieldByName(QStringLiteral("FANTASIA")).AsString();
  try {
    // The target is only the chosen row of this list: the program's own company stays.
    ClonarProdutos(fConexao, fEmpresa, destino);
  } catch (const std::exception &e) {
    const auto *base = dynamic_cast<const Exception *>(&e);
    ui::error(QStringLiteral("Ocorreu um erro ao tentar clonar: ") +
              (base ? base->message() : QString::fromUtf8(e.what())));
    return;
  }
  ui::information(QStringLiteral("Produtos Clonados com Sucesso!\rEmpresa Atual: ") + fantasia);
  Localizar();
}

void TfrmProdutos::cxExcluirProdutos() {
  if (!ui::hasRight(QStringLiteral("EXCLUIR")) || !fProdutos->Active() || fProdutos->IsEmpty()) return;
  if (!ui::confirmation(QStringLiteral("Tem certeza que Excluir este Registro ?"), QStringLiteral("Confirmação")))
    return;
  if (!autorizado()) return;
  const int produto = fProdutos->FieldByName(QStringLiteral("CODIGO")).AsInteger();
  try {
    ExcluirProduto(fConexao, produto);
  } catch (const std::exception &e) {
    ui::reportException(e);
    return;
  }
  Localizar();
}

void TfrmProdutos::Atualiza_saldo_pro() {
  if (!fProdutos->Active() || fProdutos->IsEmpty()) return;
  if (fExibeEstoqueFiscal) {
    ui::warning(QStringLiteral("Não Permitido para empresas que controlam saldo Fiscal"));
    return;
  }
  if (!autorizado()) return;
  if (AbrirMovimentacao) AbrirMovimentacao(fProdutos->FieldByName(QStringLiteral("CODIGO")).AsInteger());
}

void TfrmProdutos::cxcomparaClick() {
  if (!fProdutos->Active() || fProdutos->IsEmpty()) return;
  if (AbrirBuscaWeb) AbrirBuscaWeb(fProdutos->FieldByName(QStringLiteral("DESCRICAO")).AsString());
}

void TfrmProdutos::incluir_etiquetas() {
  if (!fProdutos->Active() || fProdutos->IsEmpty()) {
    ui::information(QStringLiteral("Selecione um Item para Gerar Etiqueta."));
    return;
  }
  try {
    TEtiquetaProduto base;
    if (!LerEtiquetaProduto(fConexao, fProdutos->FieldByName(QStringLiteral("CODIGO")).AsInteger(), base)) return;
    const auto numero = [](const QString &texto) {
      bool ok = false;
      const int n = texto.trimmed().toInt(&ok);
      if (!ok) throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto.trimmed()));
      return n;
    };
    const QString parcelasPadrao = QString::number(ParcelasPadraoEtiqueta(fConexao));
    const std::optional<QString> p = ui::inputValue(QStringLiteral("Parcelas Etiqueta"), QStringLiteral("Parcelas Max:"),
                                                    parcelasPadrao);
    const int parcelas = numero(p && !p->trimmed().isEmpty() ? *p : parcelasPadrao);
    if (parcelas > 99 || parcelas < 1) {
      ui::warning(QStringLiteral("Parcela Invalida!"));
      return;
    }
    const Currency atual = fProdutos->FieldByName(QStringLiteral("QTD_ATUAL")).AsCurrency();
    const QString qtdPadrao = atual.isZero() ? QStringLiteral("1") : atual.toString();
    const std::optional<QString> q =
        ui::inputValue(base.DESCRICAO, QStringLiteral("Quantidade:"), qtdPadrao);
    const int quantidade = numero(q && !q->trimmed().isEmpty() ? *q : qtdPadrao);
    if (quantidade > 9999) {
      ui::warning(QStringLiteral("Quantidade Invalida !"));
      return;
    }
    Currency desconto;
    {
      db::Query e(fConexao);
      e.SetSQL(QStringLiteral("SELECT DESC_AVISTA_ETIQUETAS FROM EMPRESA WHERE CODIGO = :E"));
      e.ParamByName(QStringLiteral("E")).SetAsInteger(fEmpresa);
      e.Open();
      if (!e.IsEmpty()) desconto = e.FieldByName(QStringLiteral("DESC_AVISTA_ETIQUETAS")).AsCurrency();
    }
    if (fConexao.InTransaction()) fConexao.Commit();
    FilaEtiquetas() << EtiquetasDaLista(base, parcelas, quantidade, desconto);
  } catch (const std::exception &e) {
    ui::reportException(e);
  }
}

void TfrmProdutos::cxetiquetaClick() {
  const bool padrao =
      ui::confirmation(QStringLiteral("Usar Etiqueta Padrão Sistema  ?"), QStringLiteral("Confirmação"));
  if (Dados) Dados->aMenu = padrao ? QStringLiteral("MnEtiquetaFortes") : QStringLiteral("MnEtiquetaFast");
  if (AbrirEtiquetas) AbrirEtiquetas(padrao);
}

void TfrmProdutos::cxMagentoClick() {
  ui->lblStatusMagento->setText(QStringLiteral("Aguardando..."));
  ui->pnlMagento->show();
}

void TfrmProdutos::SpeedButton3Click() {
  const int opcao = ui->rbPrecos->isChecked() ? oePrecos : ui->rbProdutos->isChecked() ? oeProdutos : oeSaldo;
  try {
    db::Query e(fConexao);
    e.SetSQL(QStringLiteral("SELECT PASTA_MAGENTO FROM EMPRESA WHERE CODIGO = :E"));
    e.ParamByName(QStringLiteral("E")).SetAsInteger(fEmpresa);
    e.Open();
    QString pasta = e.IsEmpty() ? QString() : e.FieldByName(QStringLiteral("PASTA_MAGENTO")).AsString();
    e.Close();
    // Without a folder of its own the file goes beside the program, not wherever the program was started.
    if (pasta.trimmed().isEmpty()) pasta = programFolder();
    const QString arquivo = NomeArquivoEcommerce(pasta, Agora ? Agora() : QDateTime::currentDateTime());
    const int n = ExportarEcommerce(fConexao, fEmpresa, opcao, arquivo,
                                    [this](const QString &t) { ui->lblStatusMagento->setText(t); });
    ui->lblStatusMagento->setText(QStringLiteral("Atualizados: ") + QString::number(n));
  } catch (const std::exception &ex) {
    ui::reportException(ex);
    return;
  }
  ui::information(QStringLiteral("Exportação Encerrada !"));
}

QString TfrmProdutos::ParametroListagem() const {
  QString p = QStringLiteral(" | SITUAÇÃO:") + ui->TabSet2->tabText(ui->TabSet2->currentIndex());
  if (!ui->edtLoc->text().isEmpty()) p += QStringLiteral(" | FILTRO:") + ui->edtLoc->text();
  const QString titulo = fGrid1->columns().value(idx).title;
  return p + QStringLiteral(" | ORDENADO: ") + titulo.mid(2);
}

void TfrmProdutos::cxImprimirClick() {
  QPushButton *botao = actionButton(QStringLiteral("cxImprimir"));
  if (!botao->isEnabled()) return;
  try {
    db::Query listagem(fConexao);
    MontaListagemEstoque(listagem, fEmpresa, fPesquisou, fCriterioPesquisado, fTextoPesquisado,
                         fPesquisaPorParte, fSituacaoPesquisada, fOrdemPesquisada);
    listagem.Open();
    if (listagem.IsEmpty()) {
      ui::warning(QStringLiteral("Informações não encontradas!"));
      return;
    }
    botao->setEnabled(false);
    db::Query empresa(fConexao);
    empresa.SetSQL(QStringLiteral("SELECT * FROM EMPRESA WHERE CODIGO = :E"));
    empresa.ParamByName(QStringLiteral("E")).SetAsInteger(fEmpresa);
    report::QueryDataSource produtos(listagem);
    report::QueryDataSource dadosEmpresa(empresa);
    report::Report rel = report::Report::load(QStringLiteral("RelEstoque"));
    rel.setDataSource(QStringLiteral("frxDBProduto"), &produtos);
    rel.setDataSource(QStringLiteral("frxDBEmpresa"), &dadosEmpresa);
    rel.setVariable(QStringLiteral("PARAMETRO"), ParametroListagem());
    const report::Document doc = rel.prepare();
    listagem.Close();
    empresa.Close();
    if (fConexao.InTransaction()) fConexao.Commit();
    if (MostrarListagem) MostrarListagem(doc);
  } catch (const std::exception &e) {
    ui::reportException(e);
  }
  botao->setEnabled(true);
  ui->edtLoc->setFocus();
}

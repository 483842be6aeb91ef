#include "cadproduto.h"

#include "core/avisacx.h"

#include "cadastrosimples.h"
#include "cadpessoa.h"
#include "fotoproduto.h"
#include "gradeauto.h"
#include "pessoas.h"
#include "produto.h"
#include "produtorepository.h"
#include "produtotributacao.h"
#include "regraspessoas.h"
#include "tabela.h"
#include "tabelaprecoproduto.h"

#include "core/dados.h"
#include "core/numerador.h"
#include "core/precificadorproduto.h"
#include "core/produtos.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exception.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include "ui_cadproduto.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QTabBar>
#include <QDate>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

namespace {

// The notice window with a title and a text, modal; it frees itself when closed.
void MostrarInformacao(const QString &titulo, const QString &texto) {
  auto *aviso = new Tfrmavisa_cx;
  frmavisa_cx = aviso;
  aviso->lblTitulo->setText(titulo);
  aviso->lblMensagem->setText(texto);
  aviso->exec();
}

const QString kConfirmacao = QStringLiteral("Confirmação");

// The fields whose leaving recalculates the others.
const char *const kCamposPreco[] = {"PR_CUSTO", "PERC_CUSTO", "PR_CUSTO2", "MARGEM",
                                    "PR_VENDA", "QTD_ATACADO", "PRECO_ATACADO"};

// The code fields whose F2 opens the tax-code reference window, by the column they edit.
const QStringList kCamposInformacoesICMS = {
    QStringLiteral("CSTICMS"),           QStringLiteral("CST_EXTERNO"),        QStringLiteral("CST_IBS_CBS"),
    QStringLiteral("CRED_PRES_CBS_PERC"), QStringLiteral("CRED_PRES_IBS_PERC"), QStringLiteral("VIGENCIA_INI"),
    QStringLiteral("VIGENCIA_FIM"),       QStringLiteral("CST_IS"),             QStringLiteral("OBS_TRIBUT_REFORMA")};

enum ColunaComposicao { ColCodigo, ColDescricao, ColQtd, ColCusto, ColVenda, ColTotal };

QString numero(double v, int casas = 2) { return Currency::fromDouble(v).format(casas); }

} // namespace

TFrmCadProduto::TFrmCadProduto(db::Connection &conexao, QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::FrmCadProduto>()), conexao_(conexao),
      qryProdutos_(std::make_unique<db::Query>(conexao)), qryUltPrecos_(std::make_unique<db::Query>(conexao)) {
  ui_->setupUi(this);
  ui_->TIPO->setItems({QStringLiteral("00-MERCADORIA PARA REVENDA"), QStringLiteral("01-MATÉRIA PRIMA "),
                       QStringLiteral("02-EMBALAGEM"), QStringLiteral("03-PRODUTO EM PROCESSO"),
                       QStringLiteral("04-PRODUTO ACABADO"), QStringLiteral("05-SUBPRODUTO"),
                       QStringLiteral("06-PRODUTO INTERMEDIÁRIO"), QStringLiteral("07-MATERIAL DE USO/CONSUMO"),
                       QStringLiteral("08-ATIVO IMOBILIZADO"), QStringLiteral("09-SERVIÇOS"),
                       QStringLiteral("10-OUTROS INSUMOS"), QStringLiteral("99-OUTROS")});
  // The picture with its commands and the price-table page are forms of their own.
  foto_ = new TfrmFotoProduto(conexao_, *qryProdutos_, this);
  ui_->layPrecosEstoque->addWidget(foto_);
  tabPreco_ = new TfrmTabelaPrecoProduto(conexao_, this);
  ui_->layTsTabPreco->addWidget(tabPreco_);
  if (Dados) {
    idEmpresa = Dados->idEmpresa;
    usuario = Dados->vUsuario;
  }

  qryProdutos_->SetSQL(QStringLiteral("SELECT * FROM PRODUTO WHERE CODIGO = :id"));
  LigaEventosProduto(*qryProdutos_, [this] { return idEmpresa; });
  // The reference is kept as typed: entering edit mode never cuts it.
  qryProdutos_->BeforeCancel = [this](db::Query &q) {
    if (q.State() != db::DatasetState::Insert) return;
    db::Query del(conexao_);
    // Rows a never-saved product got at once go with it.
    for (const char *tabela : {"PRODUTO_GRADE", "TABELA_PRECO_PROD_DETALHE"}) {
      del.SetSQL(QStringLiteral("DELETE FROM %1 WHERE FK_PRODUTO = :P").arg(QLatin1String(tabela)));
      del.ParamByName(QStringLiteral("P")).SetAsInteger(q.FieldByName(QStringLiteral("CODIGO")).AsInteger());
      del.ExecSQL();
    }
    if (conexao_.InTransaction()) conexao_.Commit();
  };
  qryUltPrecos_->SetSQL(QStringLiteral("SELECT CODIGO, FKPRODUTO, ULTIMO_PRECO, DT_ULTIMO_PRECO, USUARIO "
                                       "FROM PROD_ULTIMOS_PRECOS WHERE FKPRODUTO = :id ORDER BY CODIGO DESC"));

  qryGrade_ = std::make_unique<db::Query>(conexao);
  qryGrade_->SetSQL(QStringLiteral("SELECT CODIGO, FK_PRODUTO, CODBARRAS, DESCRICAO, COR, TAMANHO, QTD, PRECO, "
                                   "PRECO_ATACADO, EXCLUIR FROM PRODUTO_GRADE WHERE FK_PRODUTO = :id "
                                   "ORDER BY DESCRICAO, COR, TAMANHO"));
  qryGrade_->OnNewRecord = [this](db::Query &g) {
    g.FieldByName(QStringLiteral("CODIGO"))
        .SetAsInteger(Numerador(conexao_, QStringLiteral("PRODUTO_GRADE"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {}));
    g.FieldByName(QStringLiteral("FK_PRODUTO"))
        .SetAsInteger(qryProdutos_->FieldByName(QStringLiteral("CODIGO")).AsInteger());
    g.FieldByName(QStringLiteral("PRECO")).SetAsFloat(0);
    g.FieldByName(QStringLiteral("PRECO_ATACADO")).SetAsFloat(0);
  };
  qryGrade_->BeforePost = [](db::Query &g) {
    for (const char *f : {"DESCRICAO", "COR", "TAMANHO"}) {
      db::Field &c = g.FieldByName(QLatin1String(f));
      if (!c.IsNull()) c.SetAsString(c.AsString().toUpper());
    }
    if (g.FieldByName(QStringLiteral("CODBARRAS")).AsString().trimmed().isEmpty())
      g.FieldByName(QStringLiteral("CODBARRAS")).SetAsString(GeraEANGD(g.FieldByName(QStringLiteral("CODIGO")).AsInteger()));
  };
  qryGrade_->AfterPost = [this](db::Query &) { AtualizaTotalGrade(); };
  qryGrade_->AfterDelete = [this](db::Query &) { AtualizaTotalGrade(); };
  qryLote_ = std::make_unique<db::Query>(conexao);
  qryLote_->SetSQL(QStringLiteral("SELECT * FROM ESTOQUE_LOTE WHERE FK_PRODUTO = :id AND "
                                  "(ATIVO IS NULL OR ATIVO = '' OR ATIVO = 'S') ORDER BY DT_VALIDADE"));
  qryLote_->SetUpdateTable(QStringLiteral("ESTOQUE_LOTE"));
  qryLote_->SetKeyFields(QStringLiteral("CODIGO"));
  qryLote_->OnNewRecord = [this](db::Query &l) {
    l.FieldByName(QStringLiteral("CODIGO"))
        .SetAsInteger(Numerador(conexao_, QStringLiteral("ESTOQUE_LOTE"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {}));
    l.FieldByName(QStringLiteral("FK_PRODUTO"))
        .SetAsInteger(qryProdutos_->FieldByName(QStringLiteral("CODIGO")).AsInteger());
    l.FieldByName(QStringLiteral("DATA_CADASTRO")).SetAsDate(QDate::currentDate());
    l.FieldByName(QStringLiteral("ATIVO")).SetAsString(QStringLiteral("S"));
    l.FieldByName(QStringLiteral("QTD")).SetAsFloat(0);
  };
  dtsGrade_ = new ui::DataSource(qryGrade_.get(), this);
  dtsLote_ = new ui::DataSource(qryLote_.get(), this);
  ui_->grdGrade->setDataSource(dtsGrade_);
  ui_->grdLote->setDataSource(dtsLote_);
  ui_->grdGrade->setColumns({{"EXCLUIR", "Excluir", 60, {}, {}, true, ui::FooterKind::None, {}},
                             {"CODBARRAS", "Cod.Barras", 120, {}, {}, false, ui::FooterKind::None, {}},
                             {"DESCRICAO", "Descrição", 260, {}, {}, false, ui::FooterKind::None, {}},
                             {"COR", "Cor / Tipo", 120, {}, {}, false, ui::FooterKind::None, {}},
                             {"TAMANHO", "Tam/Lote/Tempo", 110, {}, {}, false, ui::FooterKind::None, {}},
                             {"QTD", "Quant.", 80, "#,##0.000", {}, false, ui::FooterKind::None, {}},
                             {"PRECO", "Preço", 90, "#,##0.00", {}, false, ui::FooterKind::None, {}},
                             {"PRECO_ATACADO", "Atacado", 90, "#,##0.00", {}, false, ui::FooterKind::None, {}}});
  ui_->grdLote->setColumns({{"NUMERO_LOTE", "Lote", 140, {}, {}, false, ui::FooterKind::None, {}},
                            {"DT_FABRICACAO", "Fabricacao", 95, "dd/mm/yyyy", {}, false, ui::FooterKind::None, {}},
                            {"DT_VALIDADE", "Validade", 95, "dd/mm/yyyy", {}, false, ui::FooterKind::None, {}},
                            {"QTD", "Qtd", 80, "#,##0.000", {}, false, ui::FooterKind::None, {}}});
  connect(ui_->grdGrade->view(), &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
    if (i.column() == 0) ExcluirItemGrade(i.row());
  });
  connect(ui_->btnGerarAutomatico, &QPushButton::clicked, this, &TFrmCadProduto::btnGerarAutomaticoClick);
  connect(ui_->GRADE, &QCheckBox::clicked, this, [this](bool marcado) { AtualizaAbasEstoque(marcado ? ui_->tsGrade : nullptr); });
  connect(ui_->CONTROLA_LOTE, &QCheckBox::clicked, this,
          [this](bool marcado) { AtualizaAbasEstoque(marcado ? ui_->tsLote : nullptr); });
  connect(ui_->COMPOSICAO, &QCheckBox::clicked, this,
          [this](bool marcado) { AtualizaAbasEstoque(marcado ? ui_->tsComposicao : nullptr); });
  connect(ui_->SERVICO, &QCheckBox::clicked, this, &TFrmCadProduto::SERVICOClick);
  connect(ui_->btnLimpaPromocao, &QPushButton::clicked, this, &TFrmCadProduto::btnLimpaPromocaoClick);
  connect(ui_->btnValidadeIndefinida, &QPushButton::clicked, this, &TFrmCadProduto::btnValidadeIndefinidaClick);

  // Navigation is by the side menu; the pages keep no headers.
  ui_->pgcPrincipal->tabBar()->hide();
  auto *menu = new QButtonGroup(this);
  menu->setExclusive(true);
  for (QPushButton *b : {ui_->btnComplementar, ui_->btnTributacao, ui_->btnReforma, ui_->btnEstoque, ui_->btnGradeMenu,
                         ui_->btnComercial, ui_->btnSetorial, ui_->btnCombustivel, ui_->btnReferencias, ui_->btnAdicionais,
                         ui_->btnTabelaPrecos}) {
    menu->addButton(b);
    b->setFocusPolicy(Qt::NoFocus);
  }
  connect(ui_->btnComplementar, &QPushButton::clicked, this,
          [this] { ui_->pgcPrincipal->setCurrentWidget(ui_->tsPrincipal); });
  connect(ui_->btnComercial, &QPushButton::clicked, this, [this] {
    ui_->pgcPrincipal->setCurrentWidget(ui_->tsComercial);
    ui_->pgcComercial->setCurrentWidget(ui_->tsPromocao);
  });
  connect(ui_->btnEstoque, &QPushButton::clicked, this, [this] {
    AtualizaAbasEstoque(ui_->tsComposicao);
    ui_->pgcPrincipal->setCurrentWidget(ui_->tsEstoque);
  });
  connect(ui_->btnGradeMenu, &QPushButton::clicked, this, [this] {
    AtualizaAbasEstoque(ui_->tsGrade);
    ui_->pgcPrincipal->setCurrentWidget(ui_->tsEstoque);
  });
  connect(ui_->btnSetorial, &QPushButton::clicked, this, [this] {
    ui_->pgcPrincipal->setCurrentWidget(ui_->tsSetorial);
    ui_->pgcSetorial->setCurrentWidget(ui_->tsBalanca);
  });
  connect(ui_->btnCombustivel, &QPushButton::clicked, this, [this] {
    ui_->pgcPrincipal->setCurrentWidget(ui_->tsSetorial);
    if (ui_->pgcSetorial->isTabVisible(ui_->pgcSetorial->indexOf(ui_->tsCombustivel)))
      ui_->pgcSetorial->setCurrentWidget(ui_->tsCombustivel);
  });
  connect(ui_->pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
    QWidget *p = ui_->pgcPrincipal->currentWidget();
    QPushButton *b = p == tributacao_         ? ui_->btnTributacao
                     : p == ui_->tsEstoque    ? ui_->btnEstoque
                     : p == ui_->tsComercial  ? ui_->btnComercial
                     : p == ui_->tsSetorial   ? ui_->btnSetorial
                                              : ui_->btnComplementar;
    b->setChecked(true);
  });
  const struct {
    QToolButton *botao;
    const char *texto;
  } informacoes[] = {
      {ui_->btnInfoCodigo, "Codigo Interno do Produto. Gerado automaticamente \n"
                           "pelo sistema, unico e intransferivel. Toda checagem\n"
                           "de compra, venda, devolução, perca é feita atraves\n"
                           "do codigo interno."},
      {ui_->btnInfoCadastro, "Data em que o produto foi inserido no banco de dados\n"
                             "independente se ele teve uma compra ou uma movimentação\n"
                             "de saida nessa data"},
      {ui_->btnInfoUltCompra, "Data da ultima aquisição da mercadoria\n"
                              "seja por Lançamento da NF-e de compra,\n"
                              "importação XML, ou entrada manual"},
      {ui_->btnInfoAntAtu, "Estoque anterior e o Estoque atual do Produto\n"
                           "no momento da ultima aquisição"},
      {ui_->btnInfoTempoEstoque, "Tempo que a mercadoria esta no estoque da empresa.\n"
                                 "Esse tempo pode ser contado a partir do momento em \n"
                                 "em que foi inserido no banco de dados, ou, se teve\n"
                                 "alguma movimentação de compra."},
  };
  for (const auto &i : informacoes) {
    const QString texto = QString::fromUtf8(i.texto);
    connect(i.botao, &QToolButton::clicked, this,
            [texto] { MostrarInformacao(QStringLiteral("Informação"), texto); });
  }
  connect(ui_->btnInfoNutricional, &QToolButton::clicked, this, [] {
    MostrarInformacao(QStringLiteral("Informação"),
                      QStringLiteral("A lei que torna obrigatorio a rotulagem nutricional de produtos \n"
                                     "no Brasil é a Resolução ANVISA RDC 360/03, que estabelece regras\n"
                                     "para a rotulagem nutricional de alimentos e bebidas embalados.  \n"
                                     "Desde 2001, a rotulagem nutricional é obrigatória"));
  });
  connect(ui_->btnInfoAdRem, &QToolButton::clicked, this, [] {
    MostrarInformacao(
        QStringLiteral("A alíquota Ad Rem do imposto retido anteriormente"),
        QStringLiteral("Essa alíquota é de R$ 1,2571. E é aplicada na cláusula sétima, \n"
                       "inciso II e é único, do Convênio ICMS 199/2022.\n"
                       "O FCV para as operações realizadas no Estado de São Paulo é de 0,9976.\n"
                       "a formula é: R$ 0,9456 X quantidade (L) X FCV (aplicavel para abastecimentos em SP)"));
  });
  for (const char *campo : {"DESCRICAO", "REFERENCIA", "ESTOQUE_INICIAL"})
    findChild<QWidget *>(QLatin1String(campo))->installEventFilter(this);
  connect(ui_->pgcEstoque, &QTabWidget::currentChanged, this, [this] {
    if (!preparada_) return;
    if (ui_->pgcEstoque->currentWidget() == ui_->tsGrade) AbrirGrade();
    if (ui_->pgcEstoque->currentWidget() == ui_->tsLote) AbrirLotes();
  });

  dtsProdutos_ = new ui::DataSource(qryProdutos_.get(), this);
  dtsUltPrecos_ = new ui::DataSource(qryUltPrecos_.get(), this);
  ui_->grdUltPrecos->setDataSource(dtsUltPrecos_);
  ui::bindControls(this, dtsProdutos_);
  // The fiscal page is a form of its own, last in the page stack; its status
  // strip runs above the buttons and its copy button joins them.
  tributacao_ = new TProdutoTributacao(conexao_, *qryProdutos_, dtsProdutos_, [this] { return idEmpresa; },
                                       ui_->pgcPrincipal);
  ui_->pgcPrincipal->addTab(tributacao_, QStringLiteral("Tributação"));
  ui_->layFrmCadProduto->insertWidget(ui_->layFrmCadProduto->count() - 1, tributacao_->BarraStatus());
  if (auto *replicar = tributacao_->BarraStatus()->findChild<QPushButton *>(QStringLiteral("btnReplicarTributacao")))
    ui_->layComandos->insertWidget(ui_->layComandos->indexOf(ui_->cxSair), replicar);
  connect(ui_->btnTributacao, &QPushButton::clicked, this, [this] {
    ui_->pgcPrincipal->setCurrentWidget(tributacao_);
    tributacao_->MostrarImpostos();
  });
  connect(ui_->btnReforma, &QPushButton::clicked, this, [this] {
    ui_->pgcPrincipal->setCurrentWidget(tributacao_);
    tributacao_->MostrarReforma();
  });
  connect(ui_->pgcPrincipal, &QTabWidget::currentChanged, this, [this] { tributacao_->AtualizarStatusFiscal(); });
  qryReferencias_ = std::make_unique<db::Query>(conexao_);
  dtsReferencias_ = new ui::DataSource(qryReferencias_.get(), this);
  ui_->grdReferencias->setDataSource(dtsReferencias_);
  {
    const auto coluna = [](const char *campo, const char *titulo, int largura, const char *formato = "") {
      ui::GridColumn c;
      c.field = QString::fromLatin1(campo);
      c.title = QString::fromUtf8(titulo);
      c.width = largura;
      c.format = QString::fromLatin1(formato);
      return c;
    };
    ui_->grdReferencias->setColumns({coluna("CODIGO", "Código", 70), coluna("DESCRICAO", "Descrição", 260),
                                     coluna("COR", "Cor", 80), coluna("MEDIDAS", "Tamanho", 80),
                                     coluna("PR_CUSTO", "Custo", 80, "#,##0.00"),
                                     coluna("PR_VENDA", "Preço", 80, "#,##0.00"),
                                     coluna("QTD_ATUAL", "Saldo", 80, "#,##0.000")});
  }
  for (ui::DBGrid *g : {ui_->grdReferencias, ui_->grdUltPrecos}) {
    g->setReadOnly(true);
    g->setRowColor([](const ui::GridRow &linha) {
      return linha.position() % 2 == 0 ? QColor(Qt::white) : QColor(0xE7, 0xEC, 0xF1);
    });
    g->view()->setStyleSheet(QStringLiteral(
        "QTableView::item:selected { background: palette(tooltip-base); color: black; font-weight: bold; }"));
  }
  qryPrincipioAtivo_ = std::make_unique<db::Query>(conexao_);
  qryPrincipioAtivo_->SetSQL(QStringLiteral("SELECT CODIGO, DESCRICAO FROM PRINCIPIO_ATIVO ORDER BY DESCRICAO"));
  ui_->FK_PRINCIPIO_ATIVO->setList(qryPrincipioAtivo_.get());
  // The medicine box takes input only on a medicine.
  const auto caixaMedicamento = [this] {
    ui_->grpMedicamento->setEnabled(qryProdutos_->Active() && !qryProdutos_->IsEmpty() &&
                                    qryProdutos_->FieldByName(QStringLiteral("MEDICAMENTO")).AsString() ==
                                        QLatin1String("S"));
  };
  connect(dtsProdutos_, &ui::DataSource::fieldValueChanged, this, [caixaMedicamento](const QString &campo) {
    if (campo.compare(QLatin1String("MEDICAMENTO"), Qt::CaseInsensitive) == 0) caixaMedicamento();
  });
  connect(dtsProdutos_, &ui::DataSource::currentRecordChanged, this, caixaMedicamento);
  connect(dtsProdutos_, &ui::DataSource::dataRefreshed, this, caixaMedicamento);
  caixaMedicamento();
  connect(ui_->btnAdicionais, &QPushButton::clicked, this, [this] {
    ui_->pgcPrincipal->setCurrentWidget(ui_->tsPrincipal);
    ui_->pgcComplementar->setCurrentWidget(ui_->tsAdicionais);
  });
  connect(ui_->btnReferencias, &QPushButton::clicked, this, [this] {
    ui_->pgcPrincipal->setCurrentWidget(ui_->tsPrincipal);
    ui_->pgcComplementar->setCurrentWidget(ui_->tsReferencias);
  });
  connect(ui_->pgcComplementar, &QTabWidget::currentChanged, this, [this] {
    if (ui_->pgcComplementar->currentWidget() == ui_->tsReferencias) CarregarReferencias();
  });
  // The fuel page exists exactly while the product is a fuel.
  const auto abaCombustivel = [this] {
    const bool combustivel = qryProdutos_->Active() && !qryProdutos_->IsEmpty() &&
                             qryProdutos_->FieldByName(QStringLiteral("COMBUSTIVEL")).AsString() == QLatin1String("S");
    ui_->pgcSetorial->setTabVisible(ui_->pgcSetorial->indexOf(ui_->tsCombustivel), combustivel);
  };
  connect(dtsProdutos_, &ui::DataSource::fieldValueChanged, this, [abaCombustivel](const QString &campo) {
    if (campo.compare(QLatin1String("COMBUSTIVEL"), Qt::CaseInsensitive) == 0) abaCombustivel();
  });
  connect(dtsProdutos_, &ui::DataSource::currentRecordChanged, this, abaCombustivel);
  connect(dtsProdutos_, &ui::DataSource::dataRefreshed, this, abaCombustivel);
  abaCombustivel();
  ui_->grdUltPrecos->setColumns({{"CODIGO", "COD. ALTERAÇÃO", 110, {}, {}, true, ui::FooterKind::None, {}},
                                 {"FKPRODUTO", "COD. PRODUTO", 110, {}, {}, true, ui::FooterKind::None, {}},
                                 {"ULTIMO_PRECO", "PREÇO", 100, "#,##0.00", {}, true, ui::FooterKind::None, {}},
                                 {"DT_ULTIMO_PRECO", "DATA DA ALTERAÇÃO", 140, {}, {}, true, ui::FooterKind::None, {}},
                                 {"USUARIO", "USUARIO", 120, {}, {}, true, ui::FooterKind::None, {}}});
  ui_->grdUltPrecos->setReadOnly(true);
  ui_->grdUltPrecos->setAlternateRows(false);

  setActions({{"cxGravar", {}, [this] { cxGravarClick(); }, {}}, {"cxSair", {}, [this] { cxSairClick(); }, {}}});

  // Lookup lists, read on first use.
  qryGrupo_ = std::make_unique<db::Query>(conexao_);
  qryGrupo_->SetSQL(QStringLiteral("SELECT CODIGO, DESCRICAO FROM GRUPO WHERE EMPRESA = :EMPRESA ORDER BY DESCRICAO"));
  qryMarca_ = std::make_unique<db::Query>(conexao_);
  qryMarca_->SetSQL(QStringLiteral("SELECT CODIGO, DESCRICAO FROM MARCA ORDER BY DESCRICAO"));
  qryUnidade_ = std::make_unique<db::Query>(conexao_);
  qryUnidade_->SetSQL(QStringLiteral("SELECT CODIGO, DESCRICAO FROM UNIDADE ORDER BY CODIGO"));
  qryFornecedor_ = std::make_unique<db::Query>(conexao_);
  qryFornecedor_->SetSQL(QStringLiteral("SELECT CODIGO, RAZAO FROM PESSOA WHERE FORN = 'S' ORDER BY RAZAO"));
  ui_->GRUPO->setList(qryGrupo_.get());
  ui_->FK_MARCA->setList(qryMarca_.get());
  ui_->UNIDADE->setList(qryUnidade_.get());
  ui_->ULTFORN->setList(qryFornecedor_.get());
  connect(ui_->btnGrupo, &QToolButton::clicked, this, &TFrmCadProduto::btnGrupoClick);
  connect(ui_->btnMarca, &QToolButton::clicked, this, &TFrmCadProduto::btnMarcaClick);
  connect(ui_->btnUnidade, &QToolButton::clicked, this, &TFrmCadProduto::btnUnidadeClick);
  connect(ui_->btnPrincipio, &QToolButton::clicked, this, &TFrmCadProduto::btnPrincipioClick);
  connect(ui_->btnNovoFornecedor, &QToolButton::clicked, this, &TFrmCadProduto::btnNovoFornecedorClick);
  connect(ui_->btnConsultaGTIN, &QToolButton::clicked, this,
          [this] { foto_->ConsultarGTINClick(ui_->CODBARRA->text(), idEmpresa); });

  // "Tab. Preço" exists exactly while the product uses the price tables.
  connect(ui_->USA_TAB_PRECO, &QCheckBox::clicked, this, [this](bool marcado) { MostrarTabelaPreco(marcado); });
  connect(ui_->btnTabelaPrecos, &QPushButton::clicked, this, [this] { MostrarTabelaPreco(true); });
  connect(dtsProdutos_, &ui::DataSource::fieldValueChanged, this, [this](const QString &campo) {
    if (campo.compare(QLatin1String("USA_TAB_PRECO"), Qt::CaseInsensitive) == 0) MostrarTabelaPreco(false);
  });
  connect(dtsProdutos_, &ui::DataSource::currentRecordChanged, this, [this] { MostrarTabelaPreco(false); });
  connect(dtsProdutos_, &ui::DataSource::dataRefreshed, this, [this] { MostrarTabelaPreco(false); });
  MostrarTabelaPreco(false);
  connect(ui_->btnEmbalagem, &QPushButton::clicked, this, &TFrmCadProduto::btnEmbalagemClick);
  connect(ui_->btnIncluirComponente, &QPushButton::clicked, this, &TFrmCadProduto::btnIncluirComponenteClick);
  connect(ui_->btnExcluirComponente, &QPushButton::clicked, this,
          [this] { ExcluirComponente(ui_->grdComposicao->currentRow()); });
  connect(ui_->grdComposicao, &QTableWidget::cellChanged, this, &TFrmCadProduto::grdComposicaoCellChanged);
  for (const char *campo : kCamposPreco)
    if (auto *w = findChild<QWidget *>(QLatin1String(campo))) w->installEventFilter(this);
  ui_->grdComposicao->setColumnWidth(ColDescricao, 320);
  LigarEtiquetas();
}

TFrmCadProduto::~TFrmCadProduto() {
  // The sources are children, destroyed after the queries they observe.
  for (ui::DataSource *d : {dtsProdutos_, dtsUltPrecos_, dtsGrade_, dtsLote_, dtsReferencias_}) d->setDataSet(nullptr);
}

bool TFrmCadProduto::Editando() const {
  const auto s = qryProdutos_->State();
  return s == db::DatasetState::Edit || s == db::DatasetState::Insert;
}

void TFrmCadProduto::AbrirProduto(int id) {
  tributacao_->Carregando = true;
  qryProdutos_->Close();
  qryProdutos_->ParamByName(QStringLiteral("id")).SetAsInteger(id);
  qryProdutos_->Open();
  if (qryProdutos_->IsEmpty())
    qryProdutos_->Append();
  else
    qryProdutos_->Edit();
  // The groups are the company's: read again for the company now set.
  qryGrupo_->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(idEmpresa);
  if (qryGrupo_->Active()) RecarregarLista(ui_->GRUPO, *qryGrupo_);
  tabPreco_->AbrirProduto(qryProdutos_->FieldByName(QStringLiteral("CODIGO")).AsInteger());
  CarregarComposicao();
  tributacao_->Carregando = false;
  tributacao_->CarregarCodTribMunicipal();
  tributacao_->AtualizarStatusFiscal();
}

void TFrmCadProduto::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  if (!preparada_) PrepararTela();
}

void TFrmCadProduto::PrepararTela() {
  preparada_ = true;
  if (!qryProdutos_->Active()) AbrirProduto(-1);
  rUltimoPreco = 0;
  ui_->pgcPrincipal->setCurrentWidget(ui_->tsPrincipal);
  ui_->pgcComplementar->setCurrentWidget(ui_->tsParametros);
  ui_->pgcComercial->setCurrentWidget(ui_->tsPromocao);
  ui_->btnComplementar->setChecked(true);
  if (property("Tag").toInt() == 1)
    ui_->PR_CUSTO->setFocus();
  else
    ui_->DESCRICAO->setFocus();
  qryUltPrecos_->Close();
  qryUltPrecos_->ParamByName(QStringLiteral("id"))
      .SetAsInteger(qryProdutos_->FieldByName(QStringLiteral("CODIGO")).AsInteger());
  qryUltPrecos_->Open();
  AbrirGrade();
  try {
    AbrirLotes();
  } catch (const std::exception &) {
    // A database without batches: the page goes, the screen stays.
    loteDisponivel_ = false;
  }
  AtualizaAbasEstoque();
  PreencherInformacoes();
  tributacao_->CarregarCodTribMunicipal();
  tributacao_->AtualizaAbaServico();
  tributacao_->AtualizarStatusFiscal();
  const double venda = qryProdutos_->FieldByName(QStringLiteral("PR_VENDA")).AsFloat();
  rUltimoPreco = venda > 0 ? venda : 0;
  MostrarComposicao();
}

void TFrmCadProduto::PreencherInformacoes() {
  db::Query &q = *qryProdutos_;
  const QDate cadastro = q.FieldByName(QStringLiteral("DT_CADASTRO")).AsDate();
  const QDate ultCompra = q.FieldByName(QStringLiteral("DT_ULT_COMP")).AsDate();
  const QDate hoje = QDate::currentDate();
  ui_->Dtcadastro->setText(cadastro.isValid() ? cadastro.toString(QStringLiteral("dd/MM/yyyy")) : QString());
  if (!ultCompra.isValid()) {
    ui_->dtultcom->clear();
    ui_->LbTestoque->setText(QString::number(cadastro.isValid() ? cadastro.daysTo(hoje) : 0) +
                             QStringLiteral("dia(s)"));
  } else {
    ui_->dtultcom->setText(ultCompra.toString(QStringLiteral("dd/MM/yyyy")));
    ui_->LbTestoque->setText(QString::number(ultCompra.daysTo(hoje)) + QStringLiteral("dia(s)"));
  }
  const QString antatu = q.FieldByName(QStringLiteral("ANTATU")).AsString();
  ui_->Lblantatu->setText(antatu.isEmpty() ? QStringLiteral("0/") + numero(q.FieldByName(QStringLiteral("QTD_ATUAL")).AsFloat(), 3)
                                           : antatu);
  ui_->lblcodigo->setText(q.FieldByName(QStringLiteral("CODIGO")).AsString());
}

bool TFrmCadProduto::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::FocusOut && Editando()) {
    try {
      if (auto *c = dynamic_cast<ui::DataControl *>(watched)) c->commit();
      const QString nome = watched->objectName();
      if (nome == QLatin1String("DESCRICAO"))
        DESCRICAOExit();
      else if (nome == QLatin1String("REFERENCIA")) {
        if (qryProdutos_->FieldByName(nome).AsString().trimmed().isEmpty())
          qryProdutos_->FieldByName(nome).SetAsString(ui_->lblcodigo->text());
      } else if (nome == QLatin1String("ESTOQUE_INICIAL")) {
        if (qryProdutos_->State() == db::DatasetState::Insert)
          qryProdutos_->FieldByName(QStringLiteral("QTD_ATUAL")).SetAsFloat(qryProdutos_->FieldByName(nome).AsFloat());
      } else
        AtualizarPrecos(nome);
    } catch (const std::exception &e) {
      ui::showFieldError(e);
    }
  }
  return ui::Form::eventFilter(watched, event);
}

void TFrmCadProduto::AtualizarPrecos(const QString &campoDeixado) {
  db::Query &q = *qryProdutos_;
  auto valor = [&q](const char *f) { return q.FieldByName(QLatin1String(f)).AsFloat(); };
  auto grava = [&q](const char *f, double v) { q.FieldByName(QLatin1String(f)).SetAsFloat(v); };
  const double custo = valor("PR_CUSTO");
  if (campoDeixado == QLatin1String("PR_CUSTO") || campoDeixado == QLatin1String("PERC_CUSTO")) {
    if (custo > 0) {
      grava("PR_CUSTO2", CalcularCustoFinal(custo, valor("PERC_CUSTO")));
      grava("PR_VENDA", CalcularPrecoVenda(valor("PR_CUSTO2"), valor("MARGEM")));
    }
    if (campoDeixado == QLatin1String("PR_CUSTO")) grava("PR_CUSTO_ANTERIOR", custo);
  } else if (campoDeixado == QLatin1String("PR_CUSTO2")) {
    if (custo > 0) {
      grava("PERC_CUSTO", CalcularPercentualCusto(custo, valor("PR_CUSTO2")));
      grava("PR_VENDA", CalcularPrecoVenda(valor("PR_CUSTO2"), valor("MARGEM")));
    }
  } else if (campoDeixado == QLatin1String("MARGEM")) {
    if (valor("PR_CUSTO2") > 0) grava("PR_VENDA", CalcularPrecoVenda(valor("PR_CUSTO2"), valor("MARGEM")));
  } else if (valor("PR_CUSTO2") > 0) { // sale price and the wholesale fields
    grava("MARGEM", CalcularMargem(valor("PR_CUSTO2"), valor("PR_VENDA")));
  }
}

bool TFrmCadProduto::ProdutoEmBranco() {
  db::Query &q = *qryProdutos_;
  const QString referencia = q.FieldByName(QStringLiteral("REFERENCIA")).AsString().trimmed();
  return q.State() == db::DatasetState::Insert &&
         q.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty() &&
         // The reference becomes the code only when written, so an empty one is blank too.
         (referencia.isEmpty() || referencia == q.FieldByName(QStringLiteral("CODIGO")).AsString()) &&
         q.FieldByName(QStringLiteral("NCM")).AsString() == QLatin1String("00000000") &&
         q.FieldByName(QStringLiteral("GRUPO")).AsInteger() == 0;
}

bool TFrmCadProduto::cxGravarClick() { return Gravar(true); }

bool TFrmCadProduto::GravarSemFechar() { return Gravar(false); }

bool TFrmCadProduto::Gravar(bool fechar) {
  db::Query &q = *qryProdutos_;
  if (!Editando()) return false;
  try {
    dtsProdutos_->updateRecord();
    QString pendencias;
    if (!tributacao_->ValidarFiscal(pendencias)) {
      ui::warning(pendencias);
      return false;
    }
    for (db::Query *q2 : {qryGrade_.get(), qryLote_.get()})
      if (q2->State() == db::DatasetState::Edit || q2->State() == db::DatasetState::Insert) q2->Post();
    const bool novo = q.State() == db::DatasetState::Insert;
    const QString codigo = q.FieldByName(QStringLiteral("CODIGO")).AsString();
    if (novo) {
      const QString barra = q.FieldByName(QStringLiteral("CODBARRA")).AsString();
      if (barra != QLatin1String("SEM GTIN") && !barra.trimmed().isEmpty()) {
        const TProdutoConflito c = VerificarCodigoBarrasDuplicado(conexao_, barra, codigo);
        if (c.Existe) {
          ui::warning(QStringLiteral("Já existe produto cadastrado com este CÓDIGO DE BARRAS!\n%1-%2")
                          .arg(c.Codigo, c.Descricao));
          return false;
        }
      }
      const TProdutoConflito d =
          VerificarDescricaoDuplicada(conexao_, q.FieldByName(QStringLiteral("DESCRICAO")).AsString(), codigo);
      if (d.Existe && !ui::confirmation(QStringLiteral("Já existe produto cadastrado com esta DESCRIÇÃO!\nDeseja Continuar ?"),
                                        kConfirmacao))
        return false;
    }
    vCodProduto = codigo.toInt();
    if (Dados) Dados->vCodProduto = vCodProduto;
    GerarCodigoBalancaSeVazio();

    // The price the write will keep, so that the history sees the real change.
    const double custo = q.FieldByName(QStringLiteral("PR_CUSTO")).AsFloat();
    if (custo > 0) {
      const double custo2 = CalcularCustoFinal(custo, q.FieldByName(QStringLiteral("PERC_CUSTO")).AsFloat());
      q.FieldByName(QStringLiteral("PR_CUSTO2")).SetAsFloat(custo2);
      if (q.FieldByName(QStringLiteral("PR_VENDA")).AsFloat() == 0)
        q.FieldByName(QStringLiteral("PR_VENDA"))
            .SetAsFloat(CalcularPrecoVenda(custo2, q.FieldByName(QStringLiteral("MARGEM")).AsFloat()));
    }
    const double venda = q.FieldByName(QStringLiteral("PR_VENDA")).AsFloat();
    if (venda != rUltimoPreco && !GravaUltimoPreco(conexao_, vCodProduto, rUltimoPreco, usuario))
      ui::error(QStringLiteral("Falha ao gravar último preço"));

    const double estoqueInicial = q.FieldByName(QStringLiteral("ESTOQUE_INICIAL")).AsFloat();
    const int codigoAcerto =
        novo && estoqueInicial > 0
            ? Numerador(conexao_, QStringLiteral("ACERTA_ESTOQUE"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {})
            : 0;
    // The product, its kit components and its initial balance are written
    // together, or none of them.
    FInsertOperation = novo;
    conexao_.StartTransaction();
    try {
      GravarComposicao();
      if (codigoAcerto) {
        db::Query a(conexao_);
        a.SetSQL(QStringLiteral("INSERT INTO ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, QTD_A, QTD_F, E_S) "
                                "VALUES (:CODIGO, :PRODUTO, :DATA, :QTD, 0, 'E')"));
        a.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigoAcerto);
        a.ParamByName(QStringLiteral("PRODUTO")).SetAsInteger(vCodProduto);
        a.ParamByName(QStringLiteral("DATA")).SetAsDate(QDate::currentDate());
        a.ParamByName(QStringLiteral("QTD")).SetAsFloat(estoqueInicial);
        a.ExecSQL();
      }
      // A service's municipal codes go with the product; a company without a
      // municipality stops the save before anything is written.
      tributacao_->GravarClassificacaoNFSe();
      q.Post();
      if (q.FieldByName(QStringLiteral("GRADE")).AsString() == QLatin1String("N")) {
        db::Query g(conexao_);
        g.SetSQL(QStringLiteral("DELETE FROM PRODUTO_GRADE WHERE FK_PRODUTO = :P"));
        g.ParamByName(QStringLiteral("P")).SetAsInteger(vCodProduto);
        g.ExecSQL();
      }
      conexao_.Commit();
    } catch (...) {
      if (conexao_.InTransaction()) conexao_.Rollback();
      throw;
    }
  } catch (const std::exception &e) {
    ui::showFieldError(e);
    return false;
  }
  CarregarComposicao();
  if (!fechar) {
    // Written as a new product once: later saves are edits of it.
    FInsertOperation = false;
    rUltimoPreco = q.FieldByName(QStringLiteral("PR_VENDA")).AsFloat();
    q.Edit();
    PreencherInformacoes();
    return true;
  }
  ui::information(QStringLiteral("Gravado com Sucesso!"));
  Fechar();
  return true;
}

std::function<void(ui::Form &)> &TFrmCadProduto::MostrarRegistro() {
  static std::function<void(ui::Form &)> mostrar = [](ui::Form &f) { f.showModal(); };
  return mostrar;
}

void TFrmCadProduto::AbrirRegistro(QToolButton *botao, ui::Form &registro, db::Query &escolhida, const QString &campo,
                                   QWidget *foco) {
  botao->setEnabled(false);
  try {
    MostrarRegistro()(registro);
    // Whatever row is current when the register closes is the choice.
    if (Editando() && escolhida.Active() && !escolhida.IsEmpty()) {
      const db::Field &codigo = escolhida.FieldByName(QStringLiteral("CODIGO"));
      qryProdutos_->FieldByName(campo).SetAsString(codigo.AsString());
    }
  } catch (const std::exception &e) {
    ui::showFieldError(e);
  }
  botao->setEnabled(true);
  if (foco) foco->setFocus();
}

void TFrmCadProduto::RecarregarLista(ui::DBLookupCombo *lista, db::Query &linhas) {
  linhas.Close();
  lista->reloadList();
  if (conexao_.InTransaction() && !conexao_.DefaultTransaction().Explicit()) conexao_.Commit();
}

void TFrmCadProduto::btnGrupoClick() {
  TfrmGrupo registro(conexao_, idEmpresa, this);
  AbrirRegistro(ui_->btnGrupo, registro, registro.Consulta(), QStringLiteral("GRUPO"), ui_->GRUPO);
  RecarregarLista(ui_->GRUPO, *qryGrupo_);
  db::Query &g = registro.Consulta();
  if (!Editando() || !g.Active() || g.IsEmpty()) return;
  const db::Field *balanca = g.FindField(QStringLiteral("BAL_CHECK"));
  // Products of a weighed group are weighed.
  if (balanca && balanca->AsString() == QLatin1String("S"))
    qryProdutos_->FieldByName(QStringLiteral("PRODUTO_PESADO")).SetAsString(QStringLiteral("S"));
}

void TFrmCadProduto::btnMarcaClick() {
  TfrmMarca registro(conexao_, idEmpresa, this);
  AbrirRegistro(ui_->btnMarca, registro, registro.Consulta(), QStringLiteral("FK_MARCA"), ui_->FK_MARCA);
  RecarregarLista(ui_->FK_MARCA, *qryMarca_);
}

void TFrmCadProduto::btnUnidadeClick() {
  TfrmUnidade registro(conexao_, idEmpresa, this);
  AbrirRegistro(ui_->btnUnidade, registro, registro.Consulta(), QStringLiteral("UNIDADE"), ui_->PR_CUSTO);
  RecarregarLista(ui_->UNIDADE, *qryUnidade_);
}

void TFrmCadProduto::btnPrincipioClick() {
  TfrmPrincipio registro(conexao_, idEmpresa, this);
  AbrirRegistro(ui_->btnPrincipio, registro, registro.Consulta(), QStringLiteral("FK_PRINCIPIO_ATIVO"),
                ui_->FK_PRINCIPIO_ATIVO);
  RecarregarLista(ui_->FK_PRINCIPIO_ATIVO, *qryPrincipioAtivo_);
}

void TFrmCadProduto::btnNovoFornecedorClick() {
  try {
    auto pessoas = CriaQryPessoas(conexao_, idEmpresa);
    pessoas->SetMacro(QStringLiteral("where"), QStringLiteral("AND CODIGO = -1"));
    pessoas->Open();
    pessoas->Append();
    auto s = [&pessoas](const char *campo, const QString &v) {
      pessoas->FieldByName(QLatin1String(campo)).SetAsString(v);
    };
    // The code is the next number when the person is saved.
    s("ATIVO", QStringLiteral("S"));
    s("TIPO", QStringLiteral("JURÍDICA"));
    s("CLI", QStringLiteral("S"));
    s("FORN", QStringLiteral("S"));
    for (const char *campo : {"FAB", "FUN", "ADM", "TRAN", "TECNICO", "ATENDENTE", "CCF", "SPC", "FATURA", "CHEQUE"})
      s(campo, QStringLiteral("N"));
    s("REGIME_TRIBUTARIO", QStringLiteral("SIMPLES"));
    TfrmCadPessoa cadastro(*pessoas, this);
    TfrmPessoas::MostraCadastro(cadastro);
    if (pessoas->State() != db::DatasetState::Browse) pessoas->Cancel();
  } catch (const std::exception &e) {
    ui::showFieldError(e);
  }
  // The new supplier joins the list; the product's supplier stays as it was.
  RecarregarLista(ui_->ULTFORN, *qryFornecedor_);
}

void TFrmCadProduto::AbrirInformacoesICMS() {
  if (!frmTabela_) frmTabela_ = new TFrmTabela(this);
  frmTabela_->show();
  frmTabela_->raise();
}

TFrmTabela *TFrmCadProduto::InformacoesICMS() const { return frmTabela_; }

void TFrmCadProduto::MostrarTabelaPreco(bool abrir) {
  const bool usa = qryProdutos_->Active() && !qryProdutos_->IsEmpty() &&
                   qryProdutos_->FieldByName(QStringLiteral("USA_TAB_PRECO")).AsString() == QLatin1String("S");
  ui_->pgcComercial->setTabVisible(ui_->pgcComercial->indexOf(ui_->tsTabPreco), usa);
  if (usa && abrir) {
    ui_->pgcPrincipal->setCurrentWidget(ui_->tsComercial);
    ui_->pgcComercial->setCurrentWidget(ui_->tsTabPreco);
    tabPreco_->FocarGrade();
  }
}

std::function<void(int, int)> &TFrmCadProduto::AbrirEmbalagem() {
  static std::function<void(int, int)> abrir;
  return abrir;
}

void TFrmCadProduto::btnEmbalagemClick() {
  int produto = 0, empresa = 0;
  if (qryProdutos_->Active() && !qryProdutos_->IsEmpty()) {
    produto = qryProdutos_->FieldByName(QStringLiteral("CODIGO")).AsInteger();
    empresa = qryProdutos_->FieldByName(QStringLiteral("EMPRESA")).AsInteger();
  }
  if (AbrirEmbalagem()) AbrirEmbalagem()(produto, empresa);
}

void TFrmCadProduto::CarregarReferencias() {
  db::Query &q = *qryReferencias_;
  q.Close();
  const QString referencia = qryProdutos_->Active() && !qryProdutos_->IsEmpty()
                                 ? qryProdutos_->FieldByName(QStringLiteral("REFERENCIA")).AsString().trimmed()
                                 : QString();
  if (referencia.isEmpty()) return;
  q.SetSQL(QStringLiteral("SELECT CODIGO, DESCRICAO, COR, MEDIDAS, PR_CUSTO, PR_VENDA, QTD_ATUAL FROM PRODUTO "
                          "WHERE ATIVO = 'S' AND TRIM(REFERENCIA) = :REFERENCIA ORDER BY DESCRICAO"));
  q.ParamByName(QStringLiteral("REFERENCIA")).SetAsString(referencia);
  q.Open();
}

void TFrmCadProduto::cxSairClick() {
  if (Editando()) {
    if (ProdutoEmBranco()) {
      qryProdutos_->Cancel();
    } else if (ui::confirmation(QStringLiteral("Deseja salvar as alterações?"), kConfirmacao)) {
      cxGravarClick();
      if (Editando()) return;
    } else {
      qryProdutos_->Cancel();
    }
  }
  Fechar();
}

void TFrmCadProduto::Fechar() {
  fechando_ = true;
  if (isEmbedded())
    close();
  else
    accept();
}

void TFrmCadProduto::closeEvent(QCloseEvent *event) {
  tributacao_->Carregando = true;
  if (Editando()) {
    qryProdutos_->Cancel();
    vCodProduto = 0;
    if (Dados) Dados->vCodProduto = 0;
  }
  if (Dados) Dados->habilita_menu = true;
  ui::Form::closeEvent(event);
}

bool TFrmCadProduto::previewKey(QObject *receiver, QKeyEvent *event) {
  auto *w = qobject_cast<QWidget *>(receiver);
  auto dentro = [w](QWidget *area) { return w && (w == area || area->isAncestorOf(w)); };
  if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Insert) {
    // Insert adds a row to the grid or batch list that has the focus.
    for (auto [grade, q] : {std::pair{static_cast<QWidget *>(ui_->grdGrade), qryGrade_.get()},
                            std::pair{static_cast<QWidget *>(ui_->grdLote), qryLote_.get()}})
      if (dentro(grade) && q->Active()) {
        try {
          q->Append();
        } catch (const std::exception &e) {
          ui::showFieldError(e);
        }
        return true;
      }
  }
  // Rows of the grid go only through its "Excluir" column.
  if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Delete &&
      (event->modifiers() & Qt::ControlModifier) && dentro(ui_->grdGrade))
    return true;
  if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_F2) {
    // F2 in a lookup list opens its register; in a tax code field, the code reference.
    const std::pair<QWidget *, void (TFrmCadProduto::*)()> listas[] = {{ui_->GRUPO, &TFrmCadProduto::btnGrupoClick},
                                                                        {ui_->FK_MARCA, &TFrmCadProduto::btnMarcaClick},
                                                                        {ui_->UNIDADE, &TFrmCadProduto::btnUnidadeClick}};
    for (const auto &[lista, abrir] : listas)
      if (dentro(lista)) {
        (this->*abrir)();
        return true;
      }
    for (QWidget *p = w; p && p != this; p = p->parentWidget())
      if (auto *c = dynamic_cast<ui::DataControl *>(p); c && kCamposInformacoesICMS.contains(c->fieldName())) {
        AbrirInformacoesICMS();
        return true;
      }
  }
  if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape) {
    // Esc inside the kit grid belongs to the grid (it ends a cell's editing).
    if (w && (w == ui_->grdComposicao || ui_->grdComposicao->isAncestorOf(w))) return false;
    if (ui::confirmation(QStringLiteral("Sair do cadastro de produtos ?"), kConfirmacao)) cxSairClick();
    return true;
  }
  return ui::Form::previewKey(receiver, event);
}

// ---------------------------------------------------------------- kit

void TFrmCadProduto::CarregarComposicao() {
  componentes_.clear();
  db::Query c(conexao_);
  c.SetSQL(QStringLiteral("SELECT C.ID_PRODUTO, P.DESCRICAO, C.QUANTIDADE, P.PR_CUSTO, C.PRECO, C.TOTAL "
                          "FROM PRODUTO_COMPOSICAO C LEFT JOIN PRODUTO P ON P.CODIGO = C.ID_PRODUTO "
                          "WHERE C.FK_PRODUTO = :P ORDER BY P.DESCRICAO"));
  c.ParamByName(QStringLiteral("P")).SetAsInteger(qryProdutos_->FieldByName(QStringLiteral("CODIGO")).AsInteger());
  c.Open();
  for (; !c.Eof(); c.Next()) {
    TComponenteKitTela k;
    k.ID_PRODUTO = c.FieldByName(QStringLiteral("ID_PRODUTO")).AsInteger();
    k.descricao = c.FieldByName(QStringLiteral("DESCRICAO")).AsString();
    k.QUANTIDADE = c.FieldByName(QStringLiteral("QUANTIDADE")).AsFloat();
    k.custo = c.FieldByName(QStringLiteral("PR_CUSTO")).AsFloat();
    k.PRECO = c.FieldByName(QStringLiteral("PRECO")).AsFloat();
    k.TOTAL = c.FieldByName(QStringLiteral("TOTAL")).AsFloat();
    componentes_ << k;
  }
  c.Close();
  if (conexao_.InTransaction() && !conexao_.DefaultTransaction().Explicit()) conexao_.Commit();
  MostrarComposicao();
}

void TFrmCadProduto::MostrarComposicao() {
  preenchendoGrade_ = true;
  QTableWidget *g = ui_->grdComposicao;
  g->setRowCount(int(componentes_.size()));
  for (int i = 0; i < componentes_.size(); ++i) {
    const TComponenteKitTela &k = componentes_[i];
    const QStringList textos = {QString::number(k.ID_PRODUTO), k.descricao, numero(k.QUANTIDADE, 3),
                                numero(k.custo), numero(k.PRECO), numero(k.TOTAL)};
    for (int col = 0; col < textos.size(); ++col) {
      auto *item = new QTableWidgetItem(textos[col]);
      if (col != ColQtd) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      if (col != ColDescricao) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      g->setItem(i, col, item);
    }
  }
  preenchendoGrade_ = false;
  ui_->lblTotalCusto->setText(QStringLiteral("R$ ") + numero(TotalCustoKit()));
}

double TFrmCadProduto::TotalCustoKit() const {
  double total = 0;
  for (const TComponenteKitTela &k : componentes_) total += k.custo;
  return R2(total);
}

void TFrmCadProduto::RecalcularKit() {
  double soma = 0;
  for (const TComponenteKitTela &k : componentes_) soma += k.TOTAL;
  soma = R2(soma);
  db::Query &q = *qryProdutos_;
  if (!Editando()) q.Edit();
  q.FieldByName(QStringLiteral("PR_CUSTO")).SetAsFloat(soma > 0 ? soma : 0);
  q.FieldByName(QStringLiteral("PR_VENDA"))
      .SetAsFloat(CalcularPrecoVenda(q.FieldByName(QStringLiteral("PR_CUSTO")).AsFloat(),
                                     q.FieldByName(QStringLiteral("MARGEM")).AsFloat()));
  MostrarComposicao();
}

bool TFrmCadProduto::IncluirComponente(int idProduto, double quantidade) {
  const int kit = qryProdutos_->FieldByName(QStringLiteral("CODIGO")).AsInteger();
  try {
    if (idProduto == kit) throw Exception(QStringLiteral("O componente nao pode ser o proprio produto (auto-referencia)."));
    if (!(quantidade > 0)) throw Exception(QStringLiteral("Informe uma quantidade maior que zero para o componente."));
    db::Query p(conexao_);
    p.SetSQL(QStringLiteral("SELECT DESCRICAO, PR_CUSTO, PR_VENDA, COMPOSICAO FROM PRODUTO "
                            "WHERE CODIGO = :C AND ATIVO = 'S'"));
    p.ParamByName(QStringLiteral("C")).SetAsInteger(idProduto);
    p.Open();
    if (p.IsEmpty()) throw Exception(QStringLiteral("Produto não encontrado!"));
    if (p.FieldByName(QStringLiteral("COMPOSICAO")).AsString() == QLatin1String("S"))
      throw Exception(QStringLiteral("O componente tambem e uma composicao (kit). Nao e permitido kit dentro de kit."));
    TComponenteKitTela k;
    k.ID_PRODUTO = idProduto;
    k.descricao = p.FieldByName(QStringLiteral("DESCRICAO")).AsString();
    k.custo = p.FieldByName(QStringLiteral("PR_CUSTO")).AsFloat();
    k.PRECO = p.FieldByName(QStringLiteral("PR_VENDA")).AsFloat();
    p.Close();
    if (conexao_.InTransaction() && !conexao_.DefaultTransaction().Explicit()) conexao_.Commit();
    // One row per component (the table's key): the same product again adds
    // to the quantity already there.
    for (TComponenteKitTela &e : componentes_)
      if (e.ID_PRODUTO == idProduto) {
        e.QUANTIDADE += quantidade;
        e.PRECO = k.PRECO;
        e.custo = k.custo;
        e.TOTAL = R2(e.PRECO * e.QUANTIDADE);
        RecalcularKit();
        return true;
      }
    k.QUANTIDADE = quantidade;
    k.TOTAL = R2(k.PRECO * k.QUANTIDADE);
    componentes_ << k;
    RecalcularKit();
    return true;
  } catch (const std::exception &e) {
    ui::showFieldError(e);
    return false;
  }
}

bool TFrmCadProduto::AlterarQuantidadeComponente(int linha, double quantidade) {
  if (linha < 0 || linha >= componentes_.size()) return false;
  if (!(quantidade > 0)) {
    ui::error(QStringLiteral("Informe uma quantidade maior que zero para o componente."));
    MostrarComposicao();
    return false;
  }
  TComponenteKitTela &k = componentes_[linha];
  k.QUANTIDADE = quantidade;
  k.TOTAL = R2(k.PRECO * k.QUANTIDADE);
  RecalcularKit();
  return true;
}

void TFrmCadProduto::ExcluirComponente(int linha) {
  if (linha < 0 || linha >= componentes_.size()) return;
  componentes_.removeAt(linha);
  RecalcularKit();
}

void TFrmCadProduto::btnIncluirComponenteClick() {
  bool okId = false;
  const int id = ui_->edtIdComponente->text().trimmed().toInt(&okId);
  const double qtd = Currency::fromString(ui_->edtQtdComponente->text().trimmed(), Currency()).toDouble();
  if (!okId) {
    ui::error(QStringLiteral("Produto não encontrado!"));
    return;
  }
  if (IncluirComponente(id, qtd)) {
    ui_->edtIdComponente->clear();
    ui_->edtQtdComponente->setText(QStringLiteral("1"));
    ui_->edtIdComponente->setFocus();
  }
}

void TFrmCadProduto::grdComposicaoCellChanged(int row, int column) {
  if (preenchendoGrade_ || column != ColQtd) return;
  const QString texto = ui_->grdComposicao->item(row, column)->text();
  AlterarQuantidadeComponente(row, Currency::fromString(texto.trimmed(), Currency()).toDouble());
}

void TFrmCadProduto::GravarComposicao() {
  db::Query d(conexao_);
  d.SetSQL(QStringLiteral("DELETE FROM PRODUTO_COMPOSICAO WHERE FK_PRODUTO = :P"));
  d.ParamByName(QStringLiteral("P")).SetAsInteger(vCodProduto);
  d.ExecSQL();
  db::Query i(conexao_);
  i.SetSQL(QStringLiteral("INSERT INTO PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE, PRECO, CUSTO, TOTAL) "
                          "VALUES (:P, :C, :Q, :PRECO, :CUSTO, :TOTAL)"));
  for (const TComponenteKitTela &k : componentes_) {
    i.ParamByName(QStringLiteral("P")).SetAsInteger(vCodProduto);
    i.ParamByName(QStringLiteral("C")).SetAsInteger(k.ID_PRODUTO);
    i.ParamByName(QStringLiteral("Q")).SetAsFloat(k.QUANTIDADE);
    i.ParamByName(QStringLiteral("PRECO")).SetAsFloat(k.PRECO);
    i.ParamByName(QStringLiteral("CUSTO")).SetAsFloat(k.custo);
    i.ParamByName(QStringLiteral("TOTAL")).SetAsFloat(k.TOTAL);
    i.ExecSQL();
  }
}

// ---------------------------------------------------------------- grid and batches

void TFrmCadProduto::AbrirGrade() {
  qryGrade_->Close();
  qryGrade_->ParamByName(QStringLiteral("id"))
      .SetAsInteger(qryProdutos_->FieldByName(QStringLiteral("CODIGO")).AsInteger());
  qryGrade_->Open();
  AtualizaTotalGrade();
}

void TFrmCadProduto::AbrirLotes() {
  qryLote_->Close();
  qryLote_->ParamByName(QStringLiteral("id"))
      .SetAsInteger(qryProdutos_->FieldByName(QStringLiteral("CODIGO")).AsInteger());
  qryLote_->Open();
}

void TFrmCadProduto::AtualizaTotalGrade() {
  double total = 0;
  if (qryGrade_->Active()) {
    db::Query s(conexao_);
    s.SetSQL(QStringLiteral("SELECT COALESCE(SUM(QTD), 0) FROM PRODUTO_GRADE WHERE FK_PRODUTO = :P"));
    s.ParamByName(QStringLiteral("P")).SetAsInteger(qryProdutos_->FieldByName(QStringLiteral("CODIGO")).AsInteger());
    s.Open();
    total = s.Fields()[0]->AsFloat();
    s.Close();
  }
  ui_->lblTotalGrade->setText(numero(total, 3));
}

void TFrmCadProduto::AtualizaAbasEstoque(QWidget *abrir) {
  QTabWidget *p = ui_->pgcEstoque;
  const struct {
    QWidget *pagina;
    bool visivel;
  } paginas[] = {{ui_->tsGrade, ui_->GRADE->isChecked()},
                 {ui_->tsLote, ui_->CONTROLA_LOTE->isChecked() && loteDisponivel_},
                 {ui_->tsComposicao, ui_->COMPOSICAO->isChecked()}};
  QWidget *primeira = nullptr;
  bool atualVisivel = false;
  for (const auto &pg : paginas) {
    p->setTabVisible(p->indexOf(pg.pagina), pg.visivel);
    if (pg.visivel && !primeira) primeira = pg.pagina;
    if (pg.visivel && p->currentWidget() == pg.pagina) atualVisivel = true;
  }
  p->setTabVisible(p->indexOf(ui_->tsVazio), !primeira);
  if (abrir && p->isTabVisible(p->indexOf(abrir))) {
    ui_->pgcPrincipal->setCurrentWidget(ui_->tsEstoque);
    p->setCurrentWidget(abrir);
  } else if (!atualVisivel) {
    p->setCurrentWidget(primeira ? primeira : ui_->tsVazio);
  }
}

void TFrmCadProduto::ExcluirItemGrade(int linha) {
  if (linha < 0 || linha >= qryGrade_->RecordCount()) return;
  qryGrade_->SetRecNo(linha + 1);
  if (!ui::confirmation(QStringLiteral("Tem certeza que Excluir Item ?"), kConfirmacao)) return;
  try {
    qryGrade_->Delete();
  } catch (const std::exception &e) {
    ui::showFieldError(e);
  }
}

void TFrmCadProduto::btnGerarAutomaticoClick() {
  Tfrmgradeauto f(conexao_, *qryProdutos_, [this] { return GravarSemFechar(); }, this);
  f.showModal();
  AbrirGrade();
}

// ---------------------------------------------------------------- field reactions

void TFrmCadProduto::DESCRICAOExit() {
  const bool vale = qryProdutos_->FieldByName(QStringLiteral("DESCRICAO")).AsString().contains(QLatin1String("*GIFT-CARD*"));
  // A gift voucher is neither fuel nor a product of the other kinds.
  ui_->COMBUSTIVEL->setEnabled(!vale);
  ui_->USA_TAB_PRECO->setEnabled(!vale);
  if (vale)
    ui::information(QStringLiteral("GIFT CARD, ou, Vale presente, gera um voucher que sera utilizado como\n"
                                   "desconto em compras futuras. O voucher é gerado automaticamente ao\n"
                                   "finalizar uma venda contendo esse produto."));
  tributacao_->BuscaNCMAutomatica();
}

void TFrmCadProduto::SERVICOClick(bool marcado) {
  AtualizaAbasEstoque();
  if (!Editando()) return;
  db::Field &tipo = qryProdutos_->FieldByName(QStringLiteral("TIPO"));
  const bool servico = tipo.AsString().startsWith(QLatin1String("09"));
  if (marcado && !servico) tipo.SetAsString(QStringLiteral("09-SERVIÇOS"));
  if (!marcado && servico) tipo.SetAsString(QStringLiteral("00-MERCADORIA PARA REVENDA"));
}

void TFrmCadProduto::btnLimpaPromocaoClick() {
  if (!Editando() || !ui::confirmation(QStringLiteral("Confirma Limpar Promoção ?"), kConfirmacao)) return;
  db::Query &q = *qryProdutos_;
  for (const char *f : {"INICIO_PROMOCAO", "FIM_PROMOCAO", "PRECO_PROMO_VAREJO", "PRECO_PROMO_ATACADO"})
    q.FieldByName(QLatin1String(f)).Clear();
  // A product already in the database is written at once; a new one only
  // with its own save, never unchecked.
  if (q.State() != db::DatasetState::Edit) return;
  try {
    q.Post();
    if (conexao_.InTransaction()) conexao_.Commit();
    q.Edit();
  } catch (const std::exception &e) {
    ui::showFieldError(e);
  }
}

void TFrmCadProduto::btnValidadeIndefinidaClick() {
  if (!Editando()) return;
  const QDate hoje = QDate::currentDate();
  qryProdutos_->FieldByName(QStringLiteral("INICIO_PROMOCAO")).SetAsDate(hoje);
  qryProdutos_->FieldByName(QStringLiteral("FIM_PROMOCAO")).SetAsDate(hoje.addMonths(600));
}

#include "empresa.h"

#include "app/pixstatus.h"
#include "core/dados.h"
#include "core/segredos.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/validador.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "registers/buscacep.h"
#include "registers/dmrotinas.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <utility>

#include "ui_empresa.h"

using namespace Qt::StringLiterals;

namespace {

const QString Juridica = QStringLiteral("JURÍDICA");
const QString Fisica = QStringLiteral("FÍSICA");









// Defaults of a new company: integer, text and flag columns.
const std::pair<const char *, int> PadraoInteiros[] = {
    {"USU_CAD", 0},
    {"USU_ATU", 0},
    {"ID_CAIXA_GERAL", 1},
    {"ID_PLANO_VENDA", 2},
    {"ID_PLANO_TRANSFERENCIA_C", 3},
    {"ID_PLANO_TRANSFERENCIA_D", 4},
    {"ID_PLANO_TAXA_CARTAO", 8},
    {"ID_PLANO_CONTA_DEVOLUCAO", 9},
    {"ID_PLA_CONTA_FICHA_CLI", 10},
    {"ID_PLANO_CONTA_RETIRADA", 11},
    {"ID_PLANO_ABERTURA", 14},
    {"ID_PLANO_COMPRA", 15},
    {"ID_PLANO_BOLETO", 16},
    {"EMPRESA_PADRAO", 1},
    {"COD_FPG_DINHEIRO", 1},
    {"CRT", 1},
    {"CODIGO_PAIS", 1058},
    {"ALIQ_ICMS", 0},
    {"ALIQ_ICMS_EXTERNO", 0},
    {"ALIQ_PIS", 0},
    {"ALIQ_COF", 0},
    {"ALIQ_IPI", 0},
    {"DIFAL_ORIGEM", 0},
    {"DIFAL_DESTINO", 100},
    {"DESCONTO_MAXIMO", 0},
    {"JUROS_DIA", 0},
    {"CARENCIA_JUROS", 0},
    {"LUCRO_PADRAO", 0},
    {"LIMITE_DIARIO", 1},
    {"PRAZO_MAXIMO", 1},
    {"N_INICIAL_NFCE", 1},
    {"N_INICIAL_NFE", 1},
    {"NFE_SERIE", 1},
};
const std::pair<const char *, const char *> PadraoTextos[] = {
    {"IE", ""},
    {"CFOP", "5102"},
    {"CFOP_EXTERNO", "6102"},
    {"CSOSN", "102"},
    {"CSOSN_EXTERNO", "102"},
    {"CST_ICMS", "041"},
    {"CST_EXTERNO", "041"},
    {"CST_ENTRADA", "07"},
    {"CST_SAIDA", "07"},
    {"CST_IPI", "53"},
    {"ULTIMONSU", "0"},
    {"OBS_CARNE", "OBRIGADO PELA PREFERÊNCIA!"},
};
const char *const PadraoSim[] = {"PESQUISA_POR_PARTE",
                                 "IMP_F5",
                                 "IMP_F6",
                                 "MOSTRA_RESUMO_CAIXA",
                                 "USA_PDV",
                                 "CHECA_ESTOQUE_FISCAL",
                                 "EXIBE_RESUMO_CAIXA",
                                 "PAGAMENTO_DINHEIRO"};
const char *const PadraoNao[] = {"BLOQUEAR_ESTOQUE_NEGATIVO",
                                 "RESPONSAVEL_TECNICO",
                                 "MULTI_IDIOMA",
                                 "SEGUNDA_VIA_NFCE",
                                 "REPLICAR_DADOS",
                                 "HABILITA_ACRESCIMO",
                                 "EXIBE_F3",
                                 "EXIBE_F4",
                                 "RECIBO_VIAS",
                                 "CAIXA_UNICO",
                                 "BLOQUEAR_PRECO",
                                 "RECOLHE_FCP",
                                 "CAIXA_RAPIDO",
                                 "ENVIAR_EMAIL_NFE",
                                 "LANCAR_CARTAO_CREDITO",
                                 "TABELA_PRECO",
                                 "EXCLUI_PDV",
                                 "DESCONTO_PROD_PROMO",
                                 "TRANSPORTADORA",
                                 "VENDA_SEMENTE",
                                 "INFORMAR_GTIN",
                                 "PESQUISA_REFERENCIA",
                                 "RESTAURANTE",
                                 "RESTAURANTE_AGRUPAR_ITENS",
                                 "FARMACIA",
                                 "LER_PESO",
                                 "LANCAR_CARTAO_CR",
                                 "PUXA_CFOP_PRODUTO",
                                 "HABILITA_DESCONTO_PDV",
                                 "CHECA_LIMITE",
                                 "LOJA_ROUPA"};

const std::tuple<int, const char *, const char *> TiposTributacao[] = {
    {1, "T", "TRIBUTADO"},
    {2, "F", "SUBSTITUIÇÃO TRIBUTARIA"},
    {3, "I", "ISENTO"},
    {4, "N", "NÃO TRIBUTADO"},
};

void preencheNovaEmpresa(db::Query &q) {
  q.FieldByName(QStringLiteral("FUNDACAO")).SetAsDateTime(QDateTime::currentDateTime());
  for (const auto &[campo, valor] : PadraoInteiros)
    q.FieldByName(QString::fromLatin1(campo)).SetAsInteger(valor);
  for (const auto &[campo, valor] : PadraoTextos)
    q.FieldByName(QString::fromLatin1(campo)).SetAsString(QString::fromUtf8(valor));
  for (const char *campo : PadraoSim)
    q.FieldByName(QString::fromLatin1(campo)).SetAsString(QStringLiteral("S"));
  for (const char *campo : PadraoNao)
    q.FieldByName(QString::fromLatin1(campo)).SetAsString(QStringLiteral("N"));
  q.FieldByName(QStringLiteral("ATIVAR_REFORMA")).SetAsBoolean(true);
}

// The IBGE code of a town: first by name and state as they stand, then by the
// trimmed name without regard to case; 0 when neither finds it.
int codigoIbge(db::Connection &conexao, const QString &cidade, const QString &uf) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT CODIGO FROM CIDADE WHERE DESCRICAO = :DESCRI AND UF = :UF"));
  q.ParamByName(QStringLiteral("DESCRI")).SetAsString(cidade);
  q.ParamByName(QStringLiteral("UF")).SetAsString(uf);
  q.Open();
  if (!q.IsEmpty()) return q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
  q.Close();
  q.SetSQL(QStringLiteral("SELECT CODIGO, DESCRICAO FROM CIDADE WHERE UF = :UF"));
  q.ParamByName(QStringLiteral("UF")).SetAsString(uf);
  q.Open();
  for (q.First(); !q.Eof(); q.Next())
    if (q.FieldByName(QStringLiteral("DESCRICAO"))
            .AsString()
            .trimmed()
            .compare(cidade.trimmed(), Qt::CaseInsensitive) == 0)
      return q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
  return 0;
}


} // namespace

TfrmEmpresa::TfrmEmpresa(QWidget *parent)
    : ui::Form(parent), BuscaCEP(std::make_unique<TBuscaCEP>()), ui_(std::make_unique<Ui::frmEmpresa>()) {
  ui_->setupUi(this);
  Hoje = QDate::currentDate();

  db::Connection &conexao = *Dados->Conexao;
  qryEmpresa = std::make_unique<db::Query>(conexao);
  qryEmpresa->SetSQL(QStringLiteral("SELECT * FROM EMPRESA WHERE CODIGO = :COD"));
  qryEmpresa->OnNewRecord = [](db::Query &q) { preencheNovaEmpresa(q); };
  qryEmpresa->BeforePost = [](db::Query &q) {
    ValidaCNAE(q.FieldByName(QStringLiteral("CNAE")).AsString());
    if (q.State() == db::DatasetState::Edit) {
      db::Field &cnpj = q.FieldByName(QStringLiteral("CNPJ"));
      cnpj.SetAsString(validador::semMascara(cnpj.AsString()));
    }
  };
  qryEmpresa->AfterPost = [this](db::Query &) { posGravacao(); };

  qryProdImpPadrao = std::make_unique<db::Query>(conexao);
  qryProdImpPadrao->SetSQL(
      QStringLiteral("SELECT * FROM PRODUTO_IMPOSTOS_PADRAO WHERE EMPRESA = :EMPRESA ORDER BY CODIGO"));
  qryProdImpPadrao->AfterPost = [this](db::Query &) { posGravacao(); };

  qryCidade = std::make_unique<db::Query>(conexao);
  qryCidade->SetSQL(QStringLiteral("SELECT CODIGO, DESCRICAO, UF, CODUF, "
                                   "TRIM(DESCRICAO) || ' - ' || COALESCE(UF, '') AS CIDADE_UF "
                                   "FROM CIDADE ORDER BY DESCRICAO, UF"));
  qryPaises = std::make_unique<db::Query>(conexao);
  qryPaises->SetSQL(QStringLiteral("SELECT CODIGO, NOME FROM PAISES ORDER BY NOME"));
  qryContador = std::make_unique<db::Query>(conexao);
  qryContador->SetSQL(QStringLiteral("SELECT CODIGO, NOME, CNPJ, EMAIL FROM CONTADOR ORDER BY NOME"));
  qryCClassTrib = std::make_unique<db::Query>(conexao);
  qryCClassTrib->SetSQL(QStringLiteral("SELECT DISTINCT CCLASSTRIB, CST_IBSCBS, DESCR_CST_IBSCBS, NOME_CCLASSTRIB "
                                       "FROM CCLASSTRIB_OFICIAL WHERE CCLASSTRIB IS NOT NULL ORDER BY CCLASSTRIB"));

  dtsEmpresa = new ui::DataSource(qryEmpresa.get(), this);
  dtsProdImpPadrao = new ui::DataSource(qryProdImpPadrao.get(), this);

  // The default taxes by taxation type show their own rows; the rest the company.
  ui::bindControls(ui_->tsTributacao, dtsProdImpPadrao);
  ui::bindControls(this, dtsEmpresa);
  ligaDadosBasico();
  ligaParametros();
  ligaImpostos();
  ligaPix();
  ligaVinculacao();
  pgcPrincipal = ui_->pgcPrincipal;
  tsDadosBasico = ui_->tsDadosBasico;
  tsVinculacao = ui_->tsVinculacao;
  memoCobranca = ui_->MENSAGEM_COBRANCA;
  connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int) {
    if (pgcPrincipal->currentWidget() == tsVinculacao) AtualizaStatusVinculacao();
  });

  setActions({{u"cxGravar"_s, {}, [this] { cxGravarClick(); }, {}}, {u"CxSair"_s, {}, [this] { CxSairClick(); }, {}}});

  // Creation: the first page, and the lists read afresh.
  pgcPrincipal->setCurrentWidget(tsDadosBasico);
  for (db::Query *lista : {qryCidade.get(), qryPaises.get(), qryContador.get()}) {
    lista->Close();
    lista->Open();
  }
}

TfrmEmpresa::~TfrmEmpresa() {
  // The sources let go of their datasets before the datasets go.
  grdTributacao->setDataSource(nullptr);
  delete dtsEmpresa;
  delete dtsProdImpPadrao;
}

void TfrmEmpresa::ligaDadosBasico() {
  primeiroCampo = ui_->TIPO;
  edtCNPJ = ui_->CNPJ;
  // Digits and letters only: the alphanumeric CNPJ has letters.
  edtCNPJ->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9A-Za-z]*"_s), edtCNPJ));
  connect(ui_->btnBuscaCNPJ, &QPushButton::clicked, this, [this] { BuscaDocumento(); });
  edtFantasia = ui_->FANTASIA;
  edtFantasia->installEventFilter(this);
  edtCEP = ui_->CEP;
  connect(ui_->btnBuscaCEP, &QPushButton::clicked, this, [this] { BuscarCEP(); });
  cbxCidade = ui_->ID_CIDADE;
  cbxCidade->setList(qryCidade.get());
  cbxCidade->installEventFilter(this);
  connect(cbxCidade, &QComboBox::activated, this, [this](int) { saiCampoCidade(); });
  ui_->CODIGO_PAIS->setList(qryPaises.get());
  edtCNAE = ui_->CNAE;
  edtCNPJRepresentante = ui_->CNPJ_REPRESENTANTE;
  edtEmailContador = ui_->EMAIL_CONTADOR;
  for (QWidget *w : {static_cast<QWidget *>(edtCNAE), static_cast<QWidget *>(edtCNPJRepresentante),
                     static_cast<QWidget *>(edtEmailContador)})
    w->installEventFilter(this);
  imgLogomarca = ui_->LOGOMARCA;
  imgLogomarca->installEventFilter(this);
  connect(ui_->btnLimparImagem, &QPushButton::clicked, this, [this] {
    if (dtsEmpresa->edit()) imgLogomarca->clearImage();
  });
}

void TfrmEmpresa::ligaParametros() {
  pgcParametros = ui_->pgcParametros;
  tsConfigPDV = ui_->tsConfigPDV;
  connect(ui_->btnReiniciarSenha, &QPushButton::clicked, this, [this] { ReiniciarSenhaClick(); });
  edtTokenTEF = ui_->edtTokenTEF;
  edtTokenCosmos = ui_->edtTokenCosmos;
  connect(ui_->lblCosmos, &QLabel::linkActivated, this, [] {
    TServicosWeb servicos;
    servicos.CarregarDoPrograma();
    QDesktopServices::openUrl(QUrl(servicos.UrlCadastroCosmos));
  });
  connect(pgcParametros, &QTabWidget::currentChanged, this, [this](int) {
    if (pgcParametros->currentWidget() == tsConfigPDV) mostraNormal = true;
  });
}

void TfrmEmpresa::ligaImpostos() {
  pgcImpostos = ui_->pgcImpostos;
  tsNormal = ui_->tsNormal;
  tsTributacao = ui_->tsTributacao;
  // Three lists on the same column, each showing the classification another way.
  for (ui::DBLookupCombo *lista : {ui_->CCLASSTRIB_CCLASSTRIB, ui_->CCLASSTRIB_NOME_CCLASSTRIB,
                                   ui_->CCLASSTRIB_DESCR_CST_IBSCBS})
    lista->setList(qryCClassTrib.get());
  grdTributacao = ui_->grdTributacao;
  ui::GridColumn sigla;
  sigla.field = u"SIGLA"_s;
  sigla.title = u"Sigla"_s;
  sigla.width = 50;
  ui::GridColumn descricao;
  descricao.field = u"DESCRICAO"_s;
  descricao.title = u"Descrição"_s;
  descricao.width = 260;
  grdTributacao->setColumns({sigla, descricao});
  for (ui::DBEdit *edit : {ui_->CFOP_DENTRO, ui_->CFOP_FORA, ui_->CST_DENTRO, ui_->CST_FORA, ui_->CSOSN_DENTRO,
                           ui_->CSOSN_FORA, ui_->ALIQ_ICMS_P_DENTRO, ui_->ALIQ_ICMS_P_FORA, ui_->CSTIPI}) {
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edit));
    const QString nome = edit->fieldName();
    if (nome.startsWith(QLatin1String("CST_")))
      connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        saiCodigoTributacao(edit, 3, QStringLiteral("CST Inválido.\r\nSegue a lista de CSTs válidos\r\n") + ListaCST());
      });
    else if (nome.startsWith(QLatin1String("CSOSN_")))
      connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        saiCodigoTributacao(edit, 3,
                            QStringLiteral("CSOSN Inválido.\r\nSegue a lista de CSOSNs válidos\r\n") + ListaCSOSN());
      });
    else if (nome == QLatin1String("CSTIPI"))
      connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        saiCodigoTributacao(edit, 2, QStringLiteral("IPI Inválido.\r\nSegue a lista de IPIs válidos\r\n") + ListaIPI());
      });
  }
  connect(pgcImpostos, &QTabWidget::currentChanged, this, [this](int) {
    if (pgcImpostos->currentWidget() == tsTributacao) MostraTributacao();
  });
  connect(pgcParametros, &QTabWidget::currentChanged, this, [this](int) {
    if (pgcParametros->currentWidget() != pgcImpostos) return;
    if (mostraNormal) {
      mostraNormal = false;
      pgcImpostos->setCurrentWidget(tsNormal);
    } else if (pgcImpostos->currentWidget() == tsTributacao) {
      MostraTributacao();
    }
  });
}

void TfrmEmpresa::ligaPix() {
  connect(ui_->API_PIX_BANCO, &QComboBox::activated, this, [this](int) { AtualizaStatusPix(); });
  connect(ui_->btnCredenciaisPix, &QPushButton::clicked, this, [this] {
    PixStatus().ConfigurarCredenciais(qryEmpresa->FieldByName(QStringLiteral("API_PIX_BANCO")).AsInteger());
    AtualizaStatusPix();
  });
  lblStatusPix = ui_->lblStatusPix;
  lblExplicacaoPix = ui_->lblExplicacaoPix;
}

void TfrmEmpresa::ligaVinculacao() {
  connect(ui_->OBRIG_VINC_PAG, &QCheckBox::clicked, this, [this] { AtualizaStatusVinculacao(); });
  edtVigencia = ui_->DT_VIGENCIA_VINC_PAG;
  edtVigencia->installEventFilter(this);
  lblStatusVinculacao = ui_->lblStatusVinculacao;
}

// ------------------------------------------------------------------ showing

void TfrmEmpresa::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  if (!primeiraExibicao) return;
  primeiraExibicao = false;
  if (!qryCClassTrib->Active()) qryCClassTrib->Open();
  focaTipo();
  lblExplicacaoPix->setText(
      QStringLiteral("Como funciona:\n"
                     "- PIX Estático: o QR Code leva a sua chave Pix e o valor; a confirmação do pagamento é manual.\n"
                     "- Demais instituições: cobranças dinâmicas com confirmação automática pela API do banco.\n"
                     "- As credenciais de cada instituição ficam em \"Configurar credenciais...\"."));
  AtualizaStatusPix();
}

void TfrmEmpresa::focaTipo() {
  pgcPrincipal->setCurrentWidget(tsDadosBasico);
  primeiroCampo->setFocus();
}

void TfrmEmpresa::AtualizaStatusPix() {
  if (!qryEmpresa->Active()) return;
  QPalette cor = lblStatusPix->palette();
  try {
    const int codigo = qryEmpresa->FieldByName(QStringLiteral("API_PIX_BANCO")).AsInteger();
    QString mensagem;
    if (PixStatus().ConfiguracaoValida(codigo, mensagem)) {
      cor.setColor(QPalette::WindowText, Qt::darkGreen);
      lblStatusPix->setText(QStringLiteral("Credenciais OK para ") + PixStatus().NomePSP(codigo) + QLatin1Char('.'));
    } else {
      cor.setColor(QPalette::WindowText, Qt::darkRed);
      lblStatusPix->setText(mensagem);
    }
  } catch (const std::exception &e) {
    cor.setColor(QPalette::WindowText, Qt::darkRed);
    lblStatusPix->setText(QString::fromUtf8(e.what()));
  }
  lblStatusPix->setPalette(cor);
}

void TfrmEmpresa::AtualizaStatusVinculacao() {
  if (!qryEmpresa->Active()) return;
  dtsEmpresa->updateRecord();
  if (qryEmpresa->FieldByName(QStringLiteral("OBRIG_VINC_PAG")).AsString().trimmed() != QLatin1String("S")) {
    lblStatusVinculacao->setText(QStringLiteral("Vinculação desativada nesta empresa"));
    return;
  }
  const QDate vigencia = qryEmpresa->FieldByName(QStringLiteral("DT_VIGENCIA_VINC_PAG")).AsDate();
  if (!vigencia.isValid() || vigencia <= Hoje)
    lblStatusVinculacao->setText(QStringLiteral("ATIVA: exigida nas vendas de cartão a partir de agora"));
  else
    lblStatusVinculacao->setText(QStringLiteral("Agendada: passa a valer em ") +
                                 vigencia.toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmEmpresa::MostraTributacao() {
  const int empresa = qryEmpresa->FieldByName(QStringLiteral("CODIGO")).AsInteger();
  qryProdImpPadrao->Close();
  qryProdImpPadrao->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
  qryProdImpPadrao->Open();
  if (qryProdImpPadrao->IsEmpty()) {
    // posGravacao would commit after each row; the rows go in together.
    const auto depois = std::exchange(qryProdImpPadrao->AfterPost, nullptr);
    try {
      for (const auto &[codigo, sigla, descricao] : TiposTributacao) {
        qryProdImpPadrao->Append();
        qryProdImpPadrao->FieldByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
        qryProdImpPadrao->FieldByName(QStringLiteral("SIGLA")).SetAsString(QString::fromLatin1(sigla));
        qryProdImpPadrao->FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QString::fromUtf8(descricao));
        qryProdImpPadrao->FieldByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
        qryProdImpPadrao->Post();
      }
      Dados->Conexao->Commit();
    } catch (...) {
      qryProdImpPadrao->AfterPost = depois;
      throw;
    }
    qryProdImpPadrao->AfterPost = depois;
    qryProdImpPadrao->First();
  }
  grdTributacao->view()->setFocus();
}

// ------------------------------------------------------------------ keys and fields

bool TfrmEmpresa::previewKey(QObject *receiver, QKeyEvent *event) {
  const int key = event->key();
  // In the collection-message memo F5 and Esc neither save nor leave.
  if (memoCobranca && receiver == memoCobranca && (key == Qt::Key_F5 || key == Qt::Key_Escape)) return true;
  if (key == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
    if (receiver == edtCNPJ) {
      BuscaDocumento();
      return true;
    }
    if (receiver == edtCEP) {
      BuscarCEP();
      return true;
    }
  }
  return ui::Form::previewKey(receiver, event);
}

bool TfrmEmpresa::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == edtFantasia)
      saiCampoFantasia();
    else if (watched == cbxCidade)
      saiCampoCidade();
    else if (watched == edtCNPJRepresentante)
      saiCampoCNPJRepresentante();
    else if (watched == edtEmailContador)
      saiCampoEmailContador();
    else if (watched == edtVigencia)
      AtualizaStatusVinculacao();
    else if (watched == edtCNAE && dtsEmpresa->editing())
      try {
        ValidaCNAE(edtCNAE->text());
      } catch (const std::exception &e) {
        ui::showFieldError(e);
      }
  } else if (event->type() == QEvent::MouseButtonPress && watched == imgLogomarca) {
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Logomarca"), QString(),
                                                         QStringLiteral("Imagens (*.png *.jpg *.jpeg)"));
    if (!arquivo.isEmpty() && dtsEmpresa->edit()) {
      try {
        imgLogomarca->loadFromFile(arquivo);
      } catch (const std::exception &e) {
        ui::showFieldError(e);
      }
    }
    return true;
  }
  return ui::Form::eventFilter(watched, event);
}

void TfrmEmpresa::saiCampoFantasia() {
  if (!dtsEmpresa->editing()) return;
  dtsEmpresa->updateRecord();
  db::Field &fantasia = qryEmpresa->FieldByName(QStringLiteral("FANTASIA"));
  if (fantasia.AsString().trimmed().isEmpty())
    fantasia.SetAsString(qryEmpresa->FieldByName(QStringLiteral("RAZAO")).AsString());
}

void TfrmEmpresa::saiCampoCidade() {
  if (!dtsEmpresa->editing() || !qryCidade->Active()) return;
  const db::Field &id = qryEmpresa->FieldByName(QStringLiteral("ID_CIDADE"));
  if (id.IsNull() || !qryCidade->Locate(QStringLiteral("CODIGO"), qint64(id.AsInteger()))) return;
  qryEmpresa->FieldByName(QStringLiteral("CIDADE"))
      .SetAsString(qryCidade->FieldByName(QStringLiteral("DESCRICAO")).AsString().left(35));
  qryEmpresa->FieldByName(QStringLiteral("ID_UF")).SetValue(qryCidade->FieldByName(QStringLiteral("CODUF")).Value());
  qryEmpresa->FieldByName(QStringLiteral("UF")).SetAsString(qryCidade->FieldByName(QStringLiteral("UF")).AsString());
}

void TfrmEmpresa::saiCampoCNPJRepresentante() {
  const QString texto = edtCNPJRepresentante->text();
  if (texto.trimmed().isEmpty() || ValidaCNPJ(texto)) return;
  ui::warning(QStringLiteral("CNPJ inválido."));
  if (dtsEmpresa->edit()) {
    edtCNPJRepresentante->clear();
    qryEmpresa->FieldByName(QStringLiteral("CNPJ_REPRESENTANTE")).Clear();
  }
}

void TfrmEmpresa::saiCampoEmailContador() {
  const QString email = edtEmailContador->text();
  db::Query q(*Dados->Conexao);
  q.SetSQL(QStringLiteral("SELECT CNPJ FROM CONTADOR WHERE EMAIL = :EMAIL"));
  q.ParamByName(QStringLiteral("EMAIL")).SetAsString(email);
  q.Open();
  Dados->CNPJcontador = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("CNPJ")).AsString();
  if (q.IsEmpty()) ui::warning(QStringLiteral("Contador nao Cadastrado !"));
}

void TfrmEmpresa::saiCodigoTributacao(QLineEdit *edit, int tamanho, const QString &mensagem) {
  const QString valor = edit->text();
  if (valor.isEmpty() || valor.size() == tamanho) return;
  ui::warning(mensagem);
  edit->clear();
  auto *controle = dynamic_cast<ui::DBEdit *>(edit);
  if (controle && controle->field() && dtsProdImpPadrao->edit()) controle->field()->Clear();
  edit->setFocus();
}

// ------------------------------------------------------------------ lookups

void TfrmEmpresa::BuscaDocumento() {
  dtsEmpresa->updateRecord();
  const QString cnpj = validador::semMascara(edtCNPJ->text());
  if (qryEmpresa->FieldByName(QStringLiteral("TIPO")).AsString() == Juridica) {
    const QString erro = validador::validarCNPJ(cnpj);
    if (!erro.isEmpty()) {
      ui::error(erro);
      return;
    }
  } else {
    ui::warning(QStringLiteral("Não é possivel buscar informações de pessoas físicas!"));
    return;
  }
  try {
    TDMRotinas *rotinas = DMRotinas;
    std::unique_ptr<TDMRotinas> propria;
    if (!rotinas) {
      propria = std::make_unique<TDMRotinas>();
      rotinas = propria.get();
    }
    rotinas->Pessoa.Clear();
    if (!rotinas->BuscaCNPJ(cnpj)) return;
    if (!dtsEmpresa->edit()) return;
    const TPessoa &p = rotinas->Pessoa;
    const std::pair<const char *, QString> copia[] = {{"RAZAO", p.razao},
                                                      {"FANTASIA", p.fantasia},
                                                      {"ENDERECO", p.logradouro},
                                                      {"NUMERO", p.numero},
                                                      {"BAIRRO", p.bairro},
                                                      {"CIDADE", p.municipio},
                                                      {"UF", p.uf},
                                                      {"CEP", validador::semMascara(p.cep)},
                                                      {"EMAIL", p.email}};
    // What the answer leaves out keeps what was typed; a town missing from
    // the city table leaves the chosen city alone.
    for (const auto &[campo, valor] : copia) {
      if (valor.trimmed().isEmpty()) continue;
      db::Field &f = qryEmpresa->FieldByName(QString::fromLatin1(campo));
      f.SetAsString(f.Size() > 0 ? valor.toUpper().left(f.Size()) : valor.toUpper());
    }
    if (const int ibge = codigoIbge(*Dados->Conexao, p.municipio, p.uf); ibge > 0)
      qryEmpresa->FieldByName(QStringLiteral("ID_CIDADE")).SetAsInteger(ibge);
  } catch (const std::exception &e) {
    ui::error(QString::fromUtf8(e.what()));
  }
}

void TfrmEmpresa::BuscarCEP() {
  dtsEmpresa->updateRecord();
  QList<TEnderecoCEP> enderecos;
  try {
    enderecos = BuscaCEP->BuscarPorCEP(edtCEP->text());
  } catch (const std::exception &e) {
    ui::error(QString::fromUtf8(e.what()));
    return;
  }
  if (enderecos.isEmpty()) {
    ui::warning(QStringLiteral("Nenhum Endereço encontrado"));
    return;
  }
  if (!dtsEmpresa->edit()) return;
  const TEnderecoCEP &e = enderecos.front();
  auto grava = [this](const char *campo, const QString &valor) {
    if (valor.trimmed().isEmpty()) return; // what the answer leaves out keeps what was typed
    db::Field &f = qryEmpresa->FieldByName(QString::fromLatin1(campo));
    f.SetAsString(f.Size() > 0 ? valor.toUpper().left(f.Size()) : valor.toUpper());
  };
  grava("ENDERECO", QString(e.Tipo_Logradouro + QLatin1Char(' ') + e.Logradouro).trimmed());
  grava("BAIRRO", e.Bairro);
  grava("CIDADE", e.Municipio);
  grava("UF", e.UF);
  bool ok = false;
  const int ibge = e.IBGE_Municipio.toInt(&ok);
  if (ok && ibge > 0) qryEmpresa->FieldByName(QStringLiteral("ID_CIDADE")).SetAsInteger(ibge);
}

// ------------------------------------------------------------------ save and leave

bool TfrmEmpresa::exige(const QString &campo, const QString &mensagem) {
  if (!qryEmpresa->FieldByName(campo).AsString().trimmed().isEmpty()) return true;
  ui::warning(mensagem);
  pgcPrincipal->setCurrentWidget(tsDadosBasico);
  if (campo == QLatin1String("CIDADE"))
    cbxCidade->setFocus();
  else if (QWidget *w = tsDadosBasico->findChild<QWidget *>(campo))
    w->setFocus();
  return false;
}

void TfrmEmpresa::gravaSegredo(QLineEdit *edit, const QString &campo) {
  // An empty box keeps what is stored; the value is never shown back and is
  // stored enciphered (readers use DecifraSegredo).
  if (edit->text().isEmpty()) return;
  qryEmpresa->FieldByName(campo).SetAsString(CifraSegredo(edit->text()));
}

void TfrmEmpresa::cxGravarClick() {
  focaTipo();
  if (!dtsEmpresa->editing()) return;
  try {
    dtsEmpresa->updateRecord();
    const std::pair<const char *, const char *> obrigatorios[] = {{"RAZAO", "Digite o Nome ou Razão Social!"},
                                                                  {"FANTASIA", "Digite o Apelido ou Nome Fantasia!"},
                                                                  {"ENDERECO", "Digite o Endereço!"},
                                                                  {"NUMERO", "Digite o Número do endereço!"},
                                                                  {"BAIRRO", "Digite o Bairro!"},
                                                                  {"CIDADE", "Digite o Cidade!"},
                                                                  {"CNPJ", "Digite o CPF ou CNPJ!"},
                                                                  {"FONE", "Digite o Telefone!"}};
    for (const auto &[campo, mensagem] : obrigatorios)
      if (!exige(QString::fromLatin1(campo), QString::fromUtf8(mensagem))) return;
    const QString tipo = qryEmpresa->FieldByName(QStringLiteral("TIPO")).AsString();
    if (tipo == Juridica && !exige(QStringLiteral("CNAE"), QStringLiteral("Digite o CNAE!"))) return;

    const QString cnpj = qryEmpresa->FieldByName(QStringLiteral("CNPJ")).AsString();
    QString erro;
    if (tipo == Fisica)
      erro = validador::validarCPF(cnpj);
    else if (tipo == Juridica && cnpj.trimmed() != QLatin1String("11111111111111"))
      erro = validador::validarCNPJ(cnpj);
    const QString ie = qryEmpresa->FieldByName(QStringLiteral("IE")).AsString().trimmed();
    if (erro.isEmpty() && tipo == Juridica && !ie.isEmpty() && ie != QLatin1String("111111111111"))
      erro = validador::validarIE(ie, qryEmpresa->FieldByName(QStringLiteral("UF")).AsString());
    if (!erro.isEmpty()) throw Exception(erro);

    if (qryEmpresa->FieldByName(QStringLiteral("CNPJ_REPRESENTANTE")).AsString().isEmpty())
      qryEmpresa->FieldByName(QStringLiteral("CNPJ_REPRESENTANTE")).SetAsString(QStringLiteral("00000000000000"));
    gravaSegredo(edtTokenTEF, QStringLiteral("SUPER_TEF_CLIENTKEY"));
    gravaSegredo(edtTokenCosmos, QStringLiteral("TOKEN_COSMOS"));

    qryEmpresa->Post();
    if (qryProdImpPadrao->State() == db::DatasetState::Edit || qryProdImpPadrao->State() == db::DatasetState::Insert)
      qryProdImpPadrao->Post();
    Dados->Conexao->Commit();
    accept();
  } catch (const std::exception &e) {
    ui::showFieldError(e);
  }
}

void TfrmEmpresa::posGravacao() {
  Dados->Conexao->Commit();
  Dados->qryEmpresa->Close();
  Dados->qryEmpresa->Open();
  Dados->qryEmpresa->Locate(QStringLiteral("CODIGO"), qint64(Dados->idEmpresa));
}

void TfrmEmpresa::CxSairClick() {
  if (!ui::confirmation(QStringLiteral("Deseja Sair da Tela?"), QStringLiteral("Confirmação"))) return;
  for (db::Query *q : {qryEmpresa.get(), qryProdImpPadrao.get()})
    if (q->State() == db::DatasetState::Edit || q->State() == db::DatasetState::Insert) q->Cancel();
  reject();
}

void TfrmEmpresa::escapePressed() { CxSairClick(); }

void TfrmEmpresa::ReiniciarSenhaClick() {
  if (!dtsEmpresa->edit()) return;
  qryEmpresa->FieldByName(QStringLiteral("SENHADIA")).SetAsInteger(0);
}

// ------------------------------------------------------------------ checks and lists

void TfrmEmpresa::ValidaCNAE(const QString &cnae) {
  // Empty passes: a natural person has no CNAE, and the save asks for it when needed.
  if (!cnae.isEmpty() && cnae.size() != 7) throw Exception(QStringLiteral("Tamanho do CNAE inválido!"));
}

bool TfrmEmpresa::ValidaCNPJ(const QString &cnpj) {
  const QString v = cnpj.trimmed().toUpper();
  return v.size() == 14 && validador::cnpjValido(v);
}

QString TfrmEmpresa::ListaCST() {
  return QStringLiteral("000 Tributada integralmente\r\n"
                        "010 Tributada e com cobrança do ICMS por substituição tributaria\r\n"
                        "020 Com redução de base de calculo\r\n"
                        "030 Isenta ou não tributada e com cobrança de ICMS por substituição\r\n"
                        "040 Isenta\r\n"
                        "041 Não tributada\r\n"
                        "050 Com suspensão\r\n"
                        "051 Com diferimento\r\n"
                        "060 ICMS cobrado anteriormente por substituição tributaria\r\n"
                        "070 Com redução da base de calculo e cobrança do ICMS por substituição tributaria\r\n"
                        "090 Outras\r\n");
}

QString TfrmEmpresa::ListaCSOSN() {
  return QStringLiteral(
      "101 Tributada pelo Simples Nacional com permissão de crédito\r\n"
      "102 Tributada pelo Simples Nacional sem permissão de crédito\r\n"
      "103 Isenção do ICMS no Simples Nacional para faixa de receita bruta\r\n"
      "201 Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por substituição "
      "tributária\r\n"
      "202 Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por substituição "
      "tributária\r\n"
      "203 Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança do ICMS por substituição "
      "tributária\r\n"
      "300 Imune\r\n"
      "400 Não tributada pelo Simples Nacional\r\n"
      "500 ICMS cobrado anteriormente por substituição tributária (substituído) ou por antecipação\r\n"
      "900 Outros\r\n");
}

QString TfrmEmpresa::ListaIPI() {
  return QStringLiteral("00\tEntrada com Recuperação de Crédito\r\n"
                        "01\tEntrada Tributável com Alíquota Zero\r\n"
                        "02\tEntrada Isenta\r\n"
                        "03\tEntrada Não-Tributada\r\n"
                        "04\tEntrada Imune\r\n"
                        "05\tEntrada com Suspensão\r\n"
                        "49\tOutras Entradas\r\n"
                        "50\tSaída Tributada\r\n"
                        "51\tSaída Tributável com Alíquota Zero\r\n"
                        "52\tSaída Isenta\r\n"
                        "53\tSaída Não-Tributada\r\n"
                        "54\tSaída Imune\r\n"
                        "55\tSaída com Suspensão\r\n"
                        "99\tOutras Saídas\r\n");
}

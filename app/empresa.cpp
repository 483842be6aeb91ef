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
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

namespace {

const QString Juridica = QStringLiteral("JURÍDICA");
const QString Fisica = QStringLiteral("FÍSICA");

// A check box of the screen: caption, column, and what it stores ticked and unticked.
struct Opcao {
  const char *legenda;
  const char *campo;
  const char *marcado = "S";
  const char *desmarcado = "N";
};

const Opcao AjustesGerais[] = {
    {"Informar GTIN", "INFORMAR_GTIN"},
    {"Usar PDV no Tarvendo", "USA_PDV"},
    {"Bloquear Cadastro de CPF repetido", "BLOQUEAR_CPF"},
    {"Bloquear Estoque Negativo", "BLOQUEAR_ESTOQUE_NEGATIVO"},
    {"Cadastrar Produtos Auto", "AUTO_CADASTRO_PRODUTO"},
    {"Atualizar Grade Produtos pelo XML ", "NAO_ATUALIZA_GRADE"},
    {"Ratear Preço de Custo (Compra XML)", "RATEAR_FRETE"},
    {"Dar Desconto Prod. Promoção", "DESCONTO_PROD_PROMO"},
    {"Solicitar Login Pré Venda", "LOGIN_OPERADOR_PRE_VENDA"},
    {"Impressão Itens  2 Linhas", "PETSHOP"},
    {"Usar Transportadora", "TRANSPORTADORA"},
    {"Transmitir Cartão Auto", "TRANSMITIR_CARTAO_AUTO"},
    {"Lançar Cartão no Caixa", "LANCAR_CARTAO_CR"},
    {"Ocultar Saldo Anterior no Livro Caixa", "OCULTAR_SALDO_ANTERIOR"},
};

const Opcao AjustesFiscais[] = {
    {"Usar Nº Inicial da NFe", "USAR_NUMERO_INICIAL"},
    {"Puxar CFOP do Produto", "PUXA_CFOP_PRODUTO"},
    {"Usar Crédito ICMS ", "USA_CREDITO_SIMPLES"},
    {"Empresa Recolhe FCP", "RECOLHE_FCP"},
    {"Controlar Estoque Fiscal", "EXIBE_ESTOQUE_FISCAL"},
    {"Baixar Estoque pela NFe", "BAIXAR_ESTOQUE_NFE"},
    {"Informar Responsável Técnico XML NFe/NFCe", "RESPONSAVEL_TECNICO"},
    {"Mostra Info Complementares na DANFE", "INFADPROD", "T", "F"},
    {"Perguntar - Imprimir Segunda via NFC-e", "SEGUNDA_VIA_NFCE"},
    {"Enviar Email  NFe", "ENVIAR_EMAIL_NFE"},
    {"Catálogo: abrir no WhatsApp Web (manual)", "USA_WHATS_WEB"},
};

const Opcao OutrasConfiguracoes[] = {
    {"Usar Servidor SMTP próprio", "SERVIDOR_SMTP_PROPRIO"},
    {"Noticação na Tela Principal", "NOTIFICA_PRINCIPAL", "", ""},
};

const Opcao AjustesPDV[] = {
    {"Habilitar Tabela Preço", "TABELA_PRECO"},
    {"Exibir Resumo Caixa", "EXIBE_RESUMO_CAIXA"},
    {"Caixa Rápido (sem enter)", "CAIXA_RAPIDO"},
    {"Pagamento Padrão Dinheiro", "PAGAMENTO_DINHEIRO"},
    {"Ler Peso de Balança (legado)", "LER_PESO"},
    {"Pesquisar por Parte no PDV", "PESQUISA_POR_PARTE"},
    {"Pedido em Duas Vias (PDV)", "SEGUNDA_VIA_NFCE"},
    {"Habilitar Acréscimo no PDV", "HABILITA_ACRESCIMO"},
    {"Habilitar Desconto no PDV", "HABILITA_DESCONTO_PDV"},
    {"Permitir Desconto Item (PDV)", "DESCONTO_ITEM_PDV"},
    {"Permitir Alterar preço do Item (CTRL+U)", "ALTERA_PRECO_ITEM_PDV"},
    {"Bloquear Preço no PDV", "BLOQUEAR_PRECO"},
    {"Mostra Rateio por pessoa no PDV", "MOSTRA_RATEIO"},
    {"Agrupar Itens Iguais (Restaurante)", "RESTAURANTE_AGRUPAR_ITENS"},
    {"Exibir Produto c/ Estoque Negativo - PDV", "CHECA_ESTOQUE_FISCAL"},
    {"Checar Limite de Cliente", "CHECA_LIMITE"},
    {"Pedir Autorização  p/ Excluir Item PDV", "EXCLUI_PDV"},
    {"Bloquear PDV Aberto Ontem", "TRAVAR_CAIXA_DEONTEM"},
    {"Exibir Foto do Produto no PDV", "EXIBIR_FOTO_PRODUTO"},
};

// The edits of the page "Parâmetros": caption and column.
const std::pair<const char *, const char *> EditsParametros[] = {
    {"Código do Caixa Geral", "ID_CAIXA_GERAL"},
    {"Plano de Contas Transferência (Crédito)", "ID_PLANO_TRANSFERENCIA_C"},
    {"Plano de Contas Transferência (Débito)", "ID_PLANO_TRANSFERENCIA_D"},
    {"Empresa Padrão Relatórios", "EMPRESA_PADRAO"},
    {"Prazo Máximo da Nota Cliente", "PRAZO_MAXIMO"},
    {"Cód. Plano de Conta Ficha Cliente", "ID_PLA_CONTA_FICHA_CLI"},
    {"Último NSU", "ULTIMONSU"},
    {"Pasta Integração Magento Web", "PASTA_MAGENTO"},
    {"Lucro Padrão", "LUCRO_PADRAO"},
    {"Plano de Contas Abertura de Caixa", "ID_PLANO_ABERTURA"},
    {"Código Padrão Dinheiro - FPG", "COD_FPG_DINHEIRO"},
    {"Nº Inicial NFe", "N_INICIAL_NFE"},
    {"NFe Série", "NFE_SERIE"},
    {"Plano de Contas Sangria", "ID_PLANO_CONTA_RETIRADA"},
    {"Plano de Contas Venda", "ID_PLANO_VENDA"},
    {"Plano de Contas Taxa Cartão", "ID_PLANO_TAXA_CARTAO"},
    {"Plano de Contas Devolução", "ID_PLANO_CONTA_DEVOLUCAO"},
    {"Plano de Contas de Compra", "ID_PLANO_COMPRA"},
    {"Plano de Conta Boleto", "ID_PLANO_BOLETO"},
    {"Carência Juros", "CARENCIA_JUROS"},
    {"% de Juros Diário", "JUROS_DIA"},
    {"Desconto Máximo", "DESCONTO_MAXIMO"},
    {"% Desc. Etiqueta Preço", "DESC_AVISTA_ETIQUETAS"},
};

const QStringList AtividadesMostradas{
    QStringLiteral("Informática"),
    QStringLiteral("Calçados e Confecção"),
    QStringLiteral("Materiais de Construção"),
    QStringLiteral("Mercado/Mercearia"),
    QStringLiteral("Prestador de Serviços"),
    QStringLiteral("Comércio em Geral"),
    QStringLiteral("Food Todas as Areas"),
    QStringLiteral("Bazar/Armarinhos"),
    QStringLiteral("Clinica Veterinaria | Pet Shop"),
    QStringLiteral("Caça e Pesca"),
    QStringLiteral("Escritório Contabil"),
    QStringLiteral("Sitios e Fazendas"),
    QStringLiteral("Auto Peças/Moto Peças"),
};
const QStringList AtividadesGravadas{
    QStringLiteral("Informatica"),
    QStringLiteral("Calcados e Confeccao"),
    QStringLiteral("Materiais de Construcao"),
    QStringLiteral("Mercado/Mercearia"),
    QStringLiteral("Prestador de Serviços"),
    QStringLiteral("Comercio em Geral"),
    QStringLiteral("Restaurante/Lanchonete"),
    QStringLiteral("Bazar/Armarinhos"),
    QStringLiteral("veterinaria"),
    QStringLiteral("Caca e Pesca"),
    QStringLiteral("Escritorio Contabil"),
    QStringLiteral("Sitios e Fazendas"),
    QStringLiteral("Auto Pecas/Moto Pecas"),
};

const QStringList InstituicoesPix{
    QStringLiteral("Banco do Brasil"), QStringLiteral("GerenciaNet / Efí"),
    QStringLiteral("Santander"),       QStringLiteral("Sicoob"),
    QStringLiteral("Bradesco"),        QStringLiteral("PIX Estático (QR fixo, confirmação manual)"),
    QStringLiteral("Mercado Pago"),    QStringLiteral("Itaú"),
    QStringLiteral("Sicredi"),         QStringLiteral("Banco Inter"),
    QStringLiteral("C6 Bank"),         QStringLiteral("Banrisul"),
    QStringLiteral("Ailos"),           QStringLiteral("PagSeguro (PagBank)"),
    QStringLiteral("Cielo"),           QStringLiteral("Shipay"),
};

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

QWidget *rolavel(QWidget *conteudo) {
  auto *area = new QScrollArea;
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidget(conteudo);
  return area;
}

} // namespace

TfrmEmpresa::TfrmEmpresa(QWidget *parent) : ui::Form(parent), BuscaCEP(std::make_unique<TBuscaCEP>()) {
  setObjectName(QStringLiteral("frmEmpresa"));
  setWindowTitle(QStringLiteral("Dados da Empresa"));
  resize(1040, 700);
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

  pgcPrincipal = new QTabWidget(body());
  pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
  bodyLayout()->addWidget(pgcPrincipal, 1);
  tsDadosBasico = criaDadosBasico();
  pgcPrincipal->addTab(tsDadosBasico, QStringLiteral("Dados Básico"));
  pgcPrincipal->addTab(criaParametros(), QStringLiteral("Parâmetros"));
  pgcPrincipal->addTab(criaMemo(QStringLiteral("OBSFISCO")), QStringLiteral("Observação Fisco"));
  pgcPrincipal->addTab(criaMemo(QStringLiteral("OBS_CARNE")), QStringLiteral("Observação Carnê"));
  pgcPrincipal->addTab(criaMemo(QStringLiteral("OBSNFCE")), QStringLiteral("Observações NFC-e"));
  QWidget *cobranca = criaMemo(QStringLiteral("MENSAGEM_COBRANCA"));
  memoCobranca = cobranca->findChild<ui::DBMemo *>(QStringLiteral("MENSAGEM_COBRANCA"));
  pgcPrincipal->addTab(cobranca, QStringLiteral("Mensagem de Cobrança (WhatsApp)"));
  tsVinculacao = criaVinculacao();
  pgcPrincipal->addTab(tsVinculacao, QStringLiteral("Vinculação Pag. (CE)"));
  connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int) {
    if (pgcPrincipal->currentWidget() == tsVinculacao) AtualizaStatusVinculacao();
  });

  auto *obrigatorios = new QLabel(QStringLiteral("Campos com asterisco (*) são obrigatórios !"), body());
  obrigatorios->setObjectName(QStringLiteral("lblObrigatorios"));
  bodyLayout()->addWidget(obrigatorios);

  setActions({{QStringLiteral("cxGravar"), QStringLiteral("F5 | Gravar"), [this] { cxGravarClick(); }, {}},
              {QStringLiteral("CxSair"), QStringLiteral("ESC | Sair"), [this] { CxSairClick(); }, {}}});

  // Creation: the first page, and the lists read afresh.
  pgcPrincipal->setCurrentWidget(tsDadosBasico);
  for (db::Query *lista : {qryCidade.get(), qryPaises.get(), qryContador.get()}) {
    lista->Close();
    lista->Open();
  }
}

TfrmEmpresa::~TfrmEmpresa() {
  // The sources let go of their datasets before the datasets go.
  delete dtsEmpresa;
  delete dtsProdImpPadrao;
}

QWidget *TfrmEmpresa::criaDadosBasico() {
  auto *pagina = new QWidget;
  auto *grade = new QGridLayout(pagina);
  auto *esquerda = new QFormLayout;
  auto *direita = new QFormLayout;
  grade->addLayout(esquerda, 0, 0);
  grade->addLayout(direita, 0, 1);

  auto *codigo = new ui::DBEdit(dtsEmpresa, QStringLiteral("CODIGO"));
  codigo->setReadOnly(true);
  codigo->setFocusPolicy(Qt::NoFocus);
  esquerda->addRow(QStringLiteral("Código"), codigo);

  auto *tipo = new ui::DBComboBox(dtsEmpresa, QStringLiteral("TIPO"));
  tipo->setItems({Fisica, Juridica});
  primeiroCampo = tipo;
  esquerda->addRow(QStringLiteral("Tipo Pessoa *"), tipo);

  edtCNPJ = new ui::DBEdit(dtsEmpresa, QStringLiteral("CNPJ"));
  // Digits and letters only: the alphanumeric CNPJ has letters.
  edtCNPJ->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z]*")), edtCNPJ));
  auto *btnCNPJ = new QPushButton(QStringLiteral("Buscar"));
  btnCNPJ->setObjectName(QStringLiteral("btnBuscaCNPJ"));
  btnCNPJ->setFocusPolicy(Qt::NoFocus);
  connect(btnCNPJ, &QPushButton::clicked, this, [this] { BuscaDocumento(); });
  auto *linhaCNPJ = new QHBoxLayout;
  linhaCNPJ->addWidget(edtCNPJ, 1);
  linhaCNPJ->addWidget(btnCNPJ);
  esquerda->addRow(QStringLiteral("F2 | CPF/CNPJ *"), linhaCNPJ);

  esquerda->addRow(QStringLiteral("RG / IE"), new ui::DBEdit(dtsEmpresa, QStringLiteral("IE")));
  esquerda->addRow(QStringLiteral("IM"), new ui::DBEdit(dtsEmpresa, QStringLiteral("IM")));
  esquerda->addRow(QStringLiteral("Nome / Razão Social *"), new ui::DBEdit(dtsEmpresa, QStringLiteral("RAZAO")));
  edtFantasia = new ui::DBEdit(dtsEmpresa, QStringLiteral("FANTASIA"));
  edtFantasia->installEventFilter(this);
  esquerda->addRow(QStringLiteral("Apelido / Nome Fantasia * "), edtFantasia);

  edtCEP = new ui::DBEdit(dtsEmpresa, QStringLiteral("CEP"));
  auto *btnCEP = new QPushButton(QStringLiteral("Buscar"));
  btnCEP->setObjectName(QStringLiteral("btnBuscaCEP"));
  btnCEP->setFocusPolicy(Qt::NoFocus);
  connect(btnCEP, &QPushButton::clicked, this, [this] { BuscarCEP(); });
  auto *linhaCEP = new QHBoxLayout;
  linhaCEP->addWidget(edtCEP, 1);
  linhaCEP->addWidget(btnCEP);
  esquerda->addRow(QStringLiteral("F2 | CEP *"), linhaCEP);
  esquerda->addRow(QStringLiteral("Endereço *"), new ui::DBEdit(dtsEmpresa, QStringLiteral("ENDERECO")));
  esquerda->addRow(QStringLiteral("Número *"), new ui::DBEdit(dtsEmpresa, QStringLiteral("NUMERO")));
  esquerda->addRow(QStringLiteral("Complemento"), new ui::DBEdit(dtsEmpresa, QStringLiteral("COMPLEMENTO")));
  esquerda->addRow(QStringLiteral("Bairro *"), new ui::DBEdit(dtsEmpresa, QStringLiteral("BAIRRO")));

  cbxCidade = new ui::DBLookupCombo(dtsEmpresa, QStringLiteral("ID_CIDADE"));
  cbxCidade->setList(qryCidade.get(), QStringLiteral("CODIGO"), QStringLiteral("CIDADE_UF"));
  cbxCidade->installEventFilter(this);
  connect(cbxCidade, &QComboBox::activated, this, [this](int) { saiCampoCidade(); });
  esquerda->addRow(QStringLiteral("Cidade *"), cbxCidade);
  esquerda->addRow(QStringLiteral("UF *"), new ui::DBEdit(dtsEmpresa, QStringLiteral("UF")));
  auto *pais = new ui::DBLookupCombo(dtsEmpresa, QStringLiteral("CODIGO_PAIS"));
  pais->setList(qryPaises.get(), QStringLiteral("CODIGO"), QStringLiteral("NOME"));
  esquerda->addRow(QStringLiteral("País *"), pais);

  direita->addRow(QStringLiteral("Telefone *"), new ui::DBEdit(dtsEmpresa, QStringLiteral("FONE")));
  direita->addRow(QStringLiteral("Email"), new ui::DBEdit(dtsEmpresa, QStringLiteral("EMAIL")));
  direita->addRow(QStringLiteral("Site"), new ui::DBEdit(dtsEmpresa, QStringLiteral("SITE")));
  auto *crt = new ui::DBComboBox(dtsEmpresa, QStringLiteral("CRT"));
  crt->setItems({QStringLiteral("SIMPLES NACIONAL"), QStringLiteral("EXCESSO SUBLIMITE"), QStringLiteral("NORMAL"),
                 QStringLiteral("MEI")},
                {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
  direita->addRow(QStringLiteral("Regime Tributário *"), crt);
  edtCNAE = new ui::DBEdit(dtsEmpresa, QStringLiteral("CNAE"));
  edtCNAE->installEventFilter(this);
  direita->addRow(QStringLiteral("CNAE *"), edtCNAE);
  direita->addRow(QStringLiteral("Responsável pela empresa"),
                  new ui::DBEdit(dtsEmpresa, QStringLiteral("RESPONSAVEL_EMPRESA")));
  edtCNPJRepresentante = new ui::DBEdit(dtsEmpresa, QStringLiteral("CNPJ_REPRESENTANTE"));
  edtCNPJRepresentante->installEventFilter(this);
  direita->addRow(QStringLiteral("CNPJ Software House"), edtCNPJRepresentante);
  edtEmailContador = new ui::DBEdit(dtsEmpresa, QStringLiteral("EMAIL_CONTADOR"));
  edtEmailContador->installEventFilter(this);
  direita->addRow(QStringLiteral("Email Contador "), edtEmailContador);
  auto *atividade = new ui::DBComboBox(dtsEmpresa, QStringLiteral("AUTOPECAS"));
  atividade->setItems(AtividadesMostradas, AtividadesGravadas);
  direita->addRow(QStringLiteral("Informe o tipo de atividade da empresa"), atividade);

  imgLogomarca = new ui::DBImage(dtsEmpresa, QStringLiteral("LOGOMARCA"));
  imgLogomarca->setFixedSize(180, 120);
  imgLogomarca->setFrameShape(QFrame::Box);
  imgLogomarca->setCursor(Qt::PointingHandCursor);
  imgLogomarca->installEventFilter(this);
  auto *limpar = new QPushButton(QStringLiteral("Limpar Imagem"));
  limpar->setObjectName(QStringLiteral("btnLimparImagem"));
  connect(limpar, &QPushButton::clicked, this, [this] {
    if (dtsEmpresa->edit()) imgLogomarca->clearImage();
  });
  auto *logo = new QVBoxLayout;
  logo->addWidget(imgLogomarca);
  logo->addWidget(limpar);
  direita->addRow(QStringLiteral("Logomarca"), logo);
  grade->setRowStretch(1, 1);
  return rolavel(pagina);
}

QWidget *TfrmEmpresa::criaParametros() {
  auto *pagina = new QWidget;
  auto *coluna = new QVBoxLayout(pagina);
  auto *edits = new QGridLayout;
  int i = 0;
  for (const auto &[legenda, campo] : EditsParametros) {
    const QString nome = QString::fromLatin1(campo);
    QWidget *edit = (nome == QLatin1String("ULTIMONSU") || nome == QLatin1String("PASTA_MAGENTO"))
                        ? static_cast<QWidget *>(new ui::DBEdit(dtsEmpresa, nome))
                        : static_cast<QWidget *>(new ui::DBNumberEdit(dtsEmpresa, nome));
    edits->addWidget(new QLabel(QString::fromUtf8(legenda)), i / 3, (i % 3) * 2);
    edits->addWidget(edit, i / 3, (i % 3) * 2 + 1);
    ++i;
  }
  coluna->addLayout(edits);

  pgcParametros = new QTabWidget;
  pgcParametros->setObjectName(QStringLiteral("pgcParametros"));
  coluna->addWidget(pgcParametros, 1);

  auto grupo = [this](const QString &titulo, const auto &opcoes) {
    auto *g = new QGroupBox(titulo);
    auto *l = new QGridLayout(g);
    int n = 0;
    for (const Opcao &o : opcoes) {
      auto *caixa = new ui::DBCheckBox(QString::fromUtf8(o.legenda), dtsEmpresa, QString::fromLatin1(o.campo));
      if (*o.marcado) caixa->setValues(QString::fromLatin1(o.marcado), QString::fromLatin1(o.desmarcado));
      l->addWidget(caixa, n / 2, n % 2);
      ++n;
    }
    return g;
  };
  auto *permissoes = new QWidget;
  auto *lp = new QVBoxLayout(permissoes);
  lp->addWidget(grupo(QStringLiteral("Ajustes Gerais"), AjustesGerais));
  lp->addWidget(grupo(QStringLiteral("Ajustes Fiscais"), AjustesFiscais));
  lp->addWidget(grupo(QStringLiteral("Outras Configurações"), OutrasConfiguracoes));
  lp->addStretch(1);
  pgcParametros->addTab(rolavel(permissoes), QStringLiteral("Permissões"));

  tsConfigPDV = new QWidget;
  auto *lpdv = new QVBoxLayout(tsConfigPDV);
  lpdv->addWidget(grupo(QStringLiteral("Ajustes no PDV"), AjustesPDV));
  lpdv->addStretch(1);
  pgcParametros->addTab(tsConfigPDV, QStringLiteral("Config. PDV"));

  pgcParametros->addTab(criaImpostos(), QStringLiteral("Imposto Padrão "));

  auto *difal = new QWidget;
  auto *fd = new QFormLayout(difal);
  fd->addRow(QStringLiteral("UF Origem"), new ui::DBNumberEdit(dtsEmpresa, QStringLiteral("DIFAL_ORIGEM")));
  fd->addRow(QStringLiteral("UF Destino"), new ui::DBNumberEdit(dtsEmpresa, QStringLiteral("DIFAL_DESTINO")));
  pgcParametros->addTab(difal, QStringLiteral("DIFAL"));

  pgcParametros->addTab(criaPix(), QStringLiteral("API PIX"));

  // Loyalty: each pair of boxes writes one column, so ticking one unticks the
  // other and unticking one ticks the other.
  auto *fidelidade = new QWidget;
  auto *ff = new QFormLayout(fidelidade);
  ff->addRow(QStringLiteral("A PARTIR DE:"), new ui::DBNumberEdit(dtsEmpresa, QStringLiteral("FIDEL_APARTIR")));
  ff->addRow(QStringLiteral("% OU R$ REFERENCIA"), new ui::DBNumberEdit(dtsEmpresa, QStringLiteral("FIDEL_VALPER")));
  auto par = [this, ff](const QString &campo, const QString &legenda1, const QString &valor1, const QString &legenda2,
                        const QString &valor2) {
    auto *a = new ui::DBCheckBox(legenda1, dtsEmpresa, campo);
    a->setValues(valor1, valor2);
    a->setObjectName(campo + QStringLiteral("_") + valor1);
    auto *b = new ui::DBCheckBox(legenda2, dtsEmpresa, campo);
    b->setValues(valor2, valor1);
    b->setObjectName(campo + QStringLiteral("_") + valor2);
    auto *linha = new QHBoxLayout;
    linha->addWidget(a);
    linha->addWidget(b);
    ff->addRow(QString(), linha);
  };
  par(QStringLiteral("FIDELVQ"), QStringLiteral("ACUMULADO VALORES"), QStringLiteral("V"),
      QStringLiteral("QUANTIDADE COMPRAS"), QStringLiteral("Q"));
  par(QStringLiteral("FIDEL_PERVAL"), QStringLiteral("PERCENTUAL %"), QStringLiteral("P"), QStringLiteral("VALOR R$"),
      QStringLiteral("V"));
  pgcParametros->addTab(fidelidade, QStringLiteral("Fidelidade"));

  auto *senha = new QWidget;
  auto *fs = new QFormLayout(senha);
  auto *gera =
      new ui::DBCheckBox(QStringLiteral("Ativar Por Numero do Pedido ?"), dtsEmpresa, QStringLiteral("GERASENHA"));
  gera->setValues(QStringLiteral("P"), QStringLiteral("N"));
  fs->addRow(gera);
  auto *sequencia = new ui::DBNumberEdit(dtsEmpresa, QStringLiteral("SENHADIA"));
  sequencia->setReadOnly(true);
  fs->addRow(QStringLiteral("Senha do dia"), sequencia);
  auto *reiniciar = new QPushButton(QStringLiteral("Reiniciar senha"));
  reiniciar->setObjectName(QStringLiteral("btnReiniciarSenha"));
  connect(reiniciar, &QPushButton::clicked, this, [this] { ReiniciarSenhaClick(); });
  fs->addRow(reiniciar);
  pgcParametros->addTab(senha, QStringLiteral("Chamada por Senha "));

  auto *tef = new QWidget;
  auto *ft = new QFormLayout(tef);
  ft->addRow(QStringLiteral("URL API TEF:"), new ui::DBEdit(dtsEmpresa, QStringLiteral("SUPER_TEF_BASEURL")));
  edtTokenTEF = new QLineEdit;
  edtTokenTEF->setObjectName(QStringLiteral("edtTokenTEF"));
  edtTokenTEF->setEchoMode(QLineEdit::Password);
  ft->addRow(QStringLiteral("Token TEF Cliente:"), edtTokenTEF);
  ft->addRow(new ui::DBCheckBox(QStringLiteral("Habilitar T.E.F."), dtsEmpresa, QStringLiteral("USA_TEF")));
  auto *superTef = new ui::DBCheckBox(QStringLiteral("SuperTef Ativo"), dtsEmpresa, QStringLiteral("SUPER_TEF_ATIVO"));
  superTef->setValues(QStringLiteral("1"), QStringLiteral("0"));
  ft->addRow(superTef);
  pgcParametros->addTab(tef, QStringLiteral("TEF"));

  auto *servicos = new QWidget;
  auto *ls = new QVBoxLayout(servicos);
  auto *cosmos = new QGroupBox(QStringLiteral("Parâmetros de Consulta Cosmos BlueSoft"));
  auto *fc = new QFormLayout(cosmos);
  edtTokenCosmos = new QLineEdit;
  edtTokenCosmos->setObjectName(QStringLiteral("edtTokenCosmos"));
  edtTokenCosmos->setEchoMode(QLineEdit::Password);
  fc->addRow(QStringLiteral("Token"), edtTokenCosmos);
  auto *link =
      new QLabel(QStringLiteral("<a href=\"cadastro\">Clique aqui para criar sua conta gratuita no Cosmos</a>"));
  link->setObjectName(QStringLiteral("lblCosmos"));
  connect(link, &QLabel::linkActivated, this, [] {
    TServicosWeb servicos;
    servicos.CarregarDoPrograma();
    QDesktopServices::openUrl(QUrl(servicos.UrlCadastroCosmos));
  });
  fc->addRow(link);
  ls->addWidget(cosmos);
  ls->addStretch(1);
  pgcParametros->addTab(servicos, QStringLiteral("API de Serviços"));

  connect(pgcParametros, &QTabWidget::currentChanged, this, [this](int) {
    if (pgcParametros->currentWidget() == tsConfigPDV) mostraNormal = true;
  });
  return rolavel(pagina);
}

QWidget *TfrmEmpresa::criaImpostos() {
  pgcImpostos = new QTabWidget;
  pgcImpostos->setObjectName(QStringLiteral("pgcImpostos"));
  tsNormal = new QWidget;
  auto *grade = new QGridLayout(tsNormal);
  auto grupo = [this](const QString &titulo, const QList<QPair<QString, QString>> &campos) {
    auto *g = new QGroupBox(titulo);
    auto *f = new QFormLayout(g);
    for (const auto &[legenda, campo] : campos) {
      QWidget *w = campo.startsWith(QLatin1String("ALIQ"))
                       ? static_cast<QWidget *>(new ui::DBNumberEdit(dtsEmpresa, campo))
                       : static_cast<QWidget *>(new ui::DBEdit(dtsEmpresa, campo));
      f->addRow(legenda, w);
    }
    return g;
  };
  grade->addWidget(grupo(QStringLiteral("ICMS Interno"), {{QStringLiteral("CFOP"), QStringLiteral("CFOP")},
                                                          {QStringLiteral("CST"), QStringLiteral("CST_ICMS")},
                                                          {QStringLiteral("CSOSN"), QStringLiteral("CSOSN")},
                                                          {QStringLiteral("Alíquota"), QStringLiteral("ALIQ_ICMS")}}),
                   0, 0);
  grade->addWidget(
      grupo(QStringLiteral("ICMS Externo"), {{QStringLiteral("CFOP"), QStringLiteral("CFOP_EXTERNO")},
                                             {QStringLiteral("CST"), QStringLiteral("CST_EXTERNO")},
                                             {QStringLiteral("CSOSN"), QStringLiteral("CSOSN_EXTERNO")},
                                             {QStringLiteral("Alíquota"), QStringLiteral("ALIQ_ICMS_EXTERNO")}}),
      0, 1);
  grade->addWidget(
      grupo(QStringLiteral("PIS/COFINS"), {{QStringLiteral("CST Entrada"), QStringLiteral("CST_ENTRADA")},
                                           {QStringLiteral("CST Saída"), QStringLiteral("CST_SAIDA")},
                                           {QStringLiteral("Alíquota PIS"), QStringLiteral("ALIQ_PIS")},
                                           {QStringLiteral("Alíquota COFINS"), QStringLiteral("ALIQ_COF")}}),
      0, 2);
  grade->addWidget(grupo(QStringLiteral("IPI"), {{QStringLiteral("CST"), QStringLiteral("CST_IPI")},
                                                 {QStringLiteral("Alíquota"), QStringLiteral("ALIQ_IPI")}}),
                   1, 0);
  grade->addWidget(
      grupo(QStringLiteral("Simples Nacional"), {{QStringLiteral("Alíquota"), QStringLiteral("ALIQUOTA_SIMPLES")}}), 1,
      1);
  auto *reforma = new QGroupBox(QStringLiteral("Reforma Tributária - Padrão para Produto Novo"));
  auto *fr = new QFormLayout(reforma);
  // Three lists on the same column, each showing the classification another way.
  const std::pair<const char *, const char *> listas[] = {
      {"cClassTrib", "CCLASSTRIB"}, {"Classificação", "NOME_CCLASSTRIB"}, {"CST IBS/CBS", "DESCR_CST_IBSCBS"}};
  for (const auto &[legenda, mostra] : listas) {
    auto *lista = new ui::DBLookupCombo(dtsEmpresa, QStringLiteral("CCLASSTRIB"));
    lista->setObjectName(QStringLiteral("CCLASSTRIB_") + QString::fromLatin1(mostra));
    lista->setList(qryCClassTrib.get(), QStringLiteral("CCLASSTRIB"), QString::fromLatin1(mostra));
    fr->addRow(QString::fromUtf8(legenda), lista);
  }
  fr->addRow(QStringLiteral("Alíquota IBS"), new ui::DBNumberEdit(dtsEmpresa, QStringLiteral("ALIQ_IBS")));
  fr->addRow(QStringLiteral("Alíquota CBS"), new ui::DBNumberEdit(dtsEmpresa, QStringLiteral("ALIQ_CBS")));
  fr->addRow(new ui::DBCheckBox(QStringLiteral("Ativar Reforma"), dtsEmpresa, QStringLiteral("ATIVAR_REFORMA")));
  grade->addWidget(reforma, 1, 2);
  pgcImpostos->addTab(tsNormal, QStringLiteral("Normal"));

  tsTributacao = new QWidget;
  auto *lt = new QVBoxLayout(tsTributacao);
  grdTributacao = new ui::DBGrid(dtsProdImpPadrao);
  grdTributacao->setObjectName(QStringLiteral("grdTributacao"));
  ui::GridColumn sigla;
  sigla.field = QStringLiteral("SIGLA");
  sigla.title = QStringLiteral("Sigla");
  sigla.width = 50;
  ui::GridColumn descricao;
  descricao.field = QStringLiteral("DESCRICAO");
  descricao.title = QStringLiteral("Descrição");
  descricao.width = 260;
  grdTributacao->setColumns({sigla, descricao});
  lt->addWidget(grdTributacao, 1);
  auto *ft = new QGridLayout;
  const std::pair<const char *, const char *> campos[] = {{"CFOP Dentro", "CFOP_DENTRO"},
                                                          {"CFOP Fora", "CFOP_FORA"},
                                                          {"CST Dentro", "CST_DENTRO"},
                                                          {"CST Fora", "CST_FORA"},
                                                          {"CSOSN Dentro", "CSOSN_DENTRO"},
                                                          {"CSOSN Fora", "CSOSN_FORA"},
                                                          {"% ICMS Dentro", "ALIQ_ICMS_P_DENTRO"},
                                                          {"% ICMS Fora", "ALIQ_ICMS_P_FORA"},
                                                          {"CST IPI", "CSTIPI"}};
  int i = 0;
  for (const auto &[legenda, campo] : campos) {
    auto *edit = new ui::DBEdit(dtsProdImpPadrao, QString::fromLatin1(campo));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    const QString nome = QString::fromLatin1(campo);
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
    ft->addWidget(new QLabel(QString::fromUtf8(legenda)), i / 2, (i % 2) * 2);
    ft->addWidget(edit, i / 2, (i % 2) * 2 + 1);
    ++i;
  }
  lt->addLayout(ft);
  pgcImpostos->addTab(tsTributacao, QStringLiteral("Por Tipo de Tributação"));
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
  return pgcImpostos;
}

QWidget *TfrmEmpresa::criaPix() {
  auto *pagina = new QWidget;
  auto *f = new QFormLayout(pagina);
  auto *banco = new ui::DBComboBox(dtsEmpresa, QStringLiteral("API_PIX_BANCO"));
  QStringList codigos;
  for (int i = 0; i < InstituicoesPix.size(); ++i)
    codigos << QString::number(i);
  banco->setItems(InstituicoesPix, codigos);
  connect(banco, &QComboBox::activated, this, [this](int) { AtualizaStatusPix(); });
  f->addRow(QStringLiteral("Instituição"), banco);
  auto *ambiente = new ui::DBComboBox(dtsEmpresa, QStringLiteral("API_PIX_AMBIENTE"));
  ambiente->setItems({QStringLiteral("Produção"), QStringLiteral("Homologação")},
                     {QStringLiteral("0"), QStringLiteral("1")});
  f->addRow(QStringLiteral("Ambiente"), ambiente);
  auto *credenciais = new QPushButton(QStringLiteral("Configurar credenciais..."));
  credenciais->setObjectName(QStringLiteral("btnCredenciaisPix"));
  connect(credenciais, &QPushButton::clicked, this, [this] {
    PixStatus().ConfigurarCredenciais(qryEmpresa->FieldByName(QStringLiteral("API_PIX_BANCO")).AsInteger());
    AtualizaStatusPix();
  });
  f->addRow(credenciais);
  lblStatusPix = new QLabel;
  lblStatusPix->setObjectName(QStringLiteral("lblStatusPix"));
  lblStatusPix->setWordWrap(true);
  f->addRow(lblStatusPix);
  lblExplicacaoPix = new QLabel;
  lblExplicacaoPix->setObjectName(QStringLiteral("lblExplicacaoPix"));
  lblExplicacaoPix->setWordWrap(true);
  f->addRow(lblExplicacaoPix);
  return pagina;
}

QWidget *TfrmEmpresa::criaVinculacao() {
  auto *pagina = new QWidget;
  auto *f = new QFormLayout(pagina);
  auto *exigir = new ui::DBCheckBox(QStringLiteral("Exigir vinculação do pagamento (somente CE)"), dtsEmpresa,
                                    QStringLiteral("OBRIG_VINC_PAG"));
  connect(exigir, &QCheckBox::clicked, this, [this] { AtualizaStatusVinculacao(); });
  f->addRow(exigir);
  edtVigencia = new ui::DBDateEdit(dtsEmpresa, QStringLiteral("DT_VIGENCIA_VINC_PAG"));
  edtVigencia->installEventFilter(this);
  f->addRow(QStringLiteral("Data de vigência (vazio = vale já)"), edtVigencia);
  lblStatusVinculacao = new QLabel;
  lblStatusVinculacao->setObjectName(QStringLiteral("lblStatusVinculacao"));
  f->addRow(lblStatusVinculacao);
  auto *texto = new QLabel(QStringLiteral(
      "No Ceará, as vendas pagas com cartão devem informar na NFC-e e na NF-e o vínculo do pagamento com a "
      "transação da maquininha (CNPJ da credenciadora, bandeira e autorização).\n"
      "Com a opção marcada, o PDV exige esses dados antes de emitir o documento."));
  texto->setWordWrap(true);
  f->addRow(texto);
  return pagina;
}

QWidget *TfrmEmpresa::criaMemo(const QString &campo) {
  auto *pagina = new QWidget;
  auto *l = new QVBoxLayout(pagina);
  l->addWidget(new ui::DBMemo(dtsEmpresa, campo));
  return pagina;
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

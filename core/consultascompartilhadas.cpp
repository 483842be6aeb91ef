#include "consultascompartilhadas.h"

#include "numerador.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exception.h"

#include <QDate>

namespace {

int novaChave(db::Connection &c, const QString &tabela) {
  return Numerador(c, tabela, QStringLiteral("CODIGO"), QStringLiteral("N"), QString(), QString());
}

bool emInsercao(const db::Query &q) { return q.State() == db::DatasetState::Insert; }
bool emEdicao(const db::Query &q) {
  return q.State() == db::DatasetState::Insert || q.State() == db::DatasetState::Edit;
}

db::Field &f(db::Query &q, const char *nome) { return q.FieldByName(QLatin1String(nome)); }

std::unique_ptr<db::Query> consulta(db::Connection &c, const char *sql) {
  auto q = std::make_unique<db::Query>(c);
  q->SetSQL(QString::fromUtf8(sql));
  return q;
}

} // namespace

void ComitaConsulta(db::Query &DataSet) {
  db::Transaction &tr = DataSet.GetTransaction();
  if (tr.InTransaction()) tr.Commit();
}

TConsultasCompartilhadas::TConsultasCompartilhadas(db::Connection &conexao, int empresa, int *codGrupo, int usuario)
    : idEmpresa(empresa), vCodGrupo(codGrupo), idUsuario(usuario), conexao_(conexao) {
  auto &c = conexao;
  qryPessoas = consulta(c, "SELECT * FROM PESSOA WHERE EMPRESA = :ID ORDER BY RAZAO");
  qryGrupo = consulta(c, "SELECT * FROM GRUPO ORDER BY DESCRICAO");
  qrySabores = consulta(c, "SELECT * FROM SABORES ORDER BY DESCRICAO");
  qryEntregador = consulta(c, "SELECT * FROM ENTREGADOR ORDER BY NOME");
  qryTransp = consulta(c, "SELECT * FROM TRANSPORTADORA WHERE EMPRESA = :ID ORDER BY NOME");
  qryMotorista = consulta(c, "SELECT * FROM TRANSPORTADORA_MOTORISTA WHERE FK_TRANSPORTADORA = :CODIGO ORDER BY NOME");
  qryVeiculos_cavalo = consulta(c, "SELECT * FROM VEICULOS_CAVALO ORDER BY PLACA");
  qryVeiculos_Reboque = consulta(c, "SELECT * FROM VEICULOS_REBOQUE WHERE PLACA_CAVALO = :PLACA ORDER BY PLACA");
  qryEtiqueta = consulta(c, "SELECT * FROM ETIQUETAS ORDER BY CODIGO");
  qryEtq_Campos = consulta(c, "SELECT * FROM ETIQUETA_CAMPOS WHERE FK_ETIQUETAS = :ID ORDER BY CODIGO");
  qryEtq_impressao = consulta(c, "SELECT * FROM ETIQUETA_IMPRESSAO ORDER BY CODIGO");
  qryIdiomas = consulta(c, "SELECT * FROM IDIOMAS ORDER BY DESCRICAO");
  qryFPG = consulta(c, "SELECT * FROM FORMA_PAGAMENTO WHERE DESCRICAO LIKE :DESCRICAO ORDER BY DESCRICAO");
  qryPlano = consulta(c, "SELECT * FROM PLANO ORDER BY CODIGO");
  qryVendedor = consulta(c, "SELECT * FROM VENDEDORES ORDER BY CODIGO");
  qryFichaCliente = consulta(c, "SELECT * FROM PESSOA_CONTA ORDER BY CODIGO");
  qryNFCE_M = consulta(c, "SELECT * FROM NFCE_MASTER WHERE FK_VENDA = :ID");
  QRYNFCE_D = consulta(c, "SELECT * FROM NFCE_DETALHE WHERE NFE = :NFE ORDER BY CODIGO");
  QryXmlDetail = consulta(c, "SELECT * FROM XML_DETAIL WHERE FK_XML_MASTER = :ID ORDER BY CODIGO");
  qryXmlMaster = consulta(c, "SELECT * FROM XML_MASTER WHERE EMPRESA = :ID AND FK_USUARIO = :USU");
  qryXMLProduto = consulta(c, "SELECT * FROM XMLPRODUTO ORDER BY ID_FORNECEDOR, ID_PRODUTO_FORN");
  qryCR = consulta(c, "SELECT * FROM CRECEBER ORDER BY CODIGO");
  qryContasReceberDash = consulta(c, "SELECT * FROM CRECEBER ORDER BY DTVENCIMENTO, CODIGO");
  qryCRRecebimento = consulta(c, "SELECT CR.* FROM CRRECEBIMENTO CR WHERE CR.FKRECEBER = :CODIGO ORDER BY CR.CODIGO");
  qryCP = consulta(c, "SELECT * FROM CPAGAR ORDER BY CODIGO");
  qryProdutos = consulta(c, "SELECT * FROM PRODUTO WHERE EMPRESA = :ID ORDER BY DESCRICAO");
  qryProd = consulta(c, "SELECT * FROM PRODUTO WHERE EMPRESA = :ID ORDER BY DESCRICAO");
  qryUnidade = consulta(c, "SELECT * FROM UNIDADE");
  qryFornecedor = consulta(c, "SELECT * FROM PESSOA WHERE FORN = 'S' ORDER BY RAZAO");
  qryContasPagarDash = consulta(c, "SELECT * FROM CPAGAR ORDER BY CODIGO");
  qryCPPagamento = consulta(c, "SELECT CP.* FROM CPPAGAMENTO CP WHERE CP.FKPAGAR = :CODIGO ORDER BY CP.CODIGO");

  using Q = db::Query;
  const auto liga = [this](auto metodo) { return [this, metodo](Q &d) { (this->*metodo)(d); }; };
  using T = TConsultasCompartilhadas;

  qryPessoas->OnNewRecord = liga(&T::qryPessoasNewRecord);
  qryPessoas->BeforePost = liga(&T::qryPessoasBeforePost);
  qryPessoas->AfterPost = ComitaConsulta;

  // Each gives its own new row its own key (a SABORES row never takes a GRUPO key).
  qryGrupo->BeforePost = liga(&T::qryGrupoBeforePost);
  qrySabores->BeforePost = liga(&T::qryGrupoBeforePost);
  qryGrupo->AfterPost = qrySabores->AfterPost = qryEntregador->AfterPost = ComitaConsulta;

  qryTransp->BeforePost = liga(&T::qryTranspBeforePost);
  qryTransp->AfterPost = ComitaConsulta;
  qryMotorista->BeforeInsert = liga(&T::qryMotoristaBeforeInsert);
  qryMotorista->OnNewRecord = liga(&T::qryMotoristaNewRecord);
  qryMotorista->BeforePost = liga(&T::qryMotoristaBeforePost);
  qryMotorista->AfterPost = qryMotorista->AfterDelete = ComitaConsulta;
  qryVeiculos_Reboque->OnNewRecord = liga(&T::qryVeiculos_ReboqueNewRecord);

  qryEtiqueta->OnNewRecord = liga(&T::qryEtiquetaNewRecord);
  qryEtiqueta->AfterPost = ComitaConsulta;
  qryEtq_Campos->BeforeInsert = qryEtq_impressao->BeforeInsert = liga(&T::qryEtq_CamposBeforeInsert);
  qryEtq_Campos->OnNewRecord = qryEtq_impressao->OnNewRecord = liga(&T::qryEtq_CamposNewRecord);
  qryEtq_Campos->BeforePost = liga(&T::qryEtq_CamposBeforePost);
  qryEtq_Campos->AfterPost = qryEtq_impressao->AfterPost = ComitaConsulta;

  qryIdiomas->OnNewRecord = liga(&T::qryIdiomasNewRecord);
  qryIdiomas->AfterPost = ComitaConsulta;
  qryFPG->BeforePost = liga(&T::qryFPGBeforePost);
  qryFPG->AfterPost = qryPlano->AfterPost = qryVendedor->AfterPost = ComitaConsulta;
  qryFichaCliente->AfterPost = qryFichaCliente->AfterDelete = ComitaConsulta;

  qryNFCE_M->BeforePost = liga(&T::qryNFCE_MBeforePost);
  qryNFCE_M->AfterPost = qryNFCE_M->AfterDelete = ComitaConsulta;
  QRYNFCE_D->BeforePost = liga(&T::QRYNFCE_DBeforePost);

  QryXmlDetail->AfterOpen = liga(&T::QryXmlDetailAfterOpen);
  QryXmlDetail->AfterEdit = liga(&T::QryXmlDetailAfterEdit);
  QryXmlDetail->BeforePost = liga(&T::QryXmlDetailBeforePost);
  QryXmlDetail->AfterPost = liga(&T::QryXmlDetailAfterPost);
  QryXmlDetail->AfterDelete = ComitaConsulta;
  qryXmlMaster->AfterPost = qryXmlMaster->AfterDelete = ComitaConsulta;
  qryXMLProduto->AfterPost = qryXMLProduto->AfterDelete = ComitaConsulta;

  qryProdutos->BeforeOpen = liga(&T::ReabreLookupsProdutos);
  qryCR->AfterOpen = qryContasReceberDash->AfterOpen = liga(&T::ReabreRecebimentos);
  qryCR->AfterPost = qryContasReceberDash->AfterPost = [this](Q &d) {
    ReabreRecebimentos(d);
    ComitaConsulta(d);
  };
  qryCP->AfterOpen = qryContasPagarDash->AfterOpen = liga(&T::ReabrePagamentos);
  qryCP->AfterPost = qryContasPagarDash->AfterPost = [this](Q &d) {
    ReabrePagamentos(d);
    ComitaConsulta(d);
  };
}

namespace {
void reabreDetalhe(db::Query &mestre, db::Query &detalhe) {
  detalhe.Close();
  detalhe.ParamByName(QStringLiteral("CODIGO"))
      .SetAsInteger(mestre.IsEmpty() ? -1 : mestre.FieldByName(QStringLiteral("CODIGO")).AsInteger());
  detalhe.Open();
}
} // namespace

void TConsultasCompartilhadas::ReabreLookupsProdutos(db::Query &) {
  for (db::Query *q : {qryGrupo.get(), qryUnidade.get(), qryFornecedor.get()}) {
    q->Close();
    q->Open();
  }
}

void TConsultasCompartilhadas::ReabreRecebimentos(db::Query &d) { reabreDetalhe(d, *qryCRRecebimento); }
void TConsultasCompartilhadas::ReabrePagamentos(db::Query &d) { reabreDetalhe(d, *qryCPPagamento); }

TConsultasCompartilhadas::~TConsultasCompartilhadas() = default;

void TConsultasCompartilhadas::qryPessoasNewRecord(db::Query &d) {
  f(d, "CODIGO").SetAsInteger(novaChave(conexao_, QStringLiteral("PESSOA")));
  f(d, "ATIVO").SetAsString(QStringLiteral("S"));
  f(d, "CLI").SetAsString(QStringLiteral("S"));
  f(d, "EMPRESA").SetAsInteger(idEmpresa);
  for (const char *n : {"FORN", "FAB", "FUN", "ADM", "CCF", "SPC", "TRAN", "FATURA", "CHEQUE"})
    f(d, n).SetAsString(QStringLiteral("N"));
  f(d, "IE").SetAsString(QString());
  f(d, "LIMITE").SetAsCurrency(Currency());
  f(d, "SALARIO").SetAsCurrency(Currency());
  f(d, "ISENTO").SetAsString(QStringLiteral("2"));
  db::Query e(conexao_);
  e.SetSQL(QStringLiteral("SELECT UF, ID_CIDADE, CIDADE FROM EMPRESA WHERE CODIGO = :CODIGO"));
  e.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(idEmpresa);
  e.Open();
  if (!e.IsEmpty()) {
    f(d, "UF").SetValue(f(e, "UF").Value());
    f(d, "CODMUN").SetValue(f(e, "ID_CIDADE").Value());
    f(d, "MUNICIPIO").SetValue(f(e, "CIDADE").Value());
  }
  e.Close();
  f(d, "DT_CADASTRO").SetAsDate(QDate::currentDate());
}

void TConsultasCompartilhadas::qryPessoasBeforePost(db::Query &d) {
  // The number drawn at posting time is the one stored.
  if (emInsercao(d)) f(d, "CODIGO").SetAsInteger(novaChave(conexao_, QStringLiteral("PESSOA")));
  if (f(d, "REFERENCIA").AsString().isEmpty()) f(d, "REFERENCIA").SetAsString(f(d, "CODIGO").AsString());
}

void TConsultasCompartilhadas::qryGrupoBeforePost(db::Query &d) {
  if (emInsercao(d)) f(d, "CODIGO").SetAsInteger(novaChave(conexao_, d.UpdateTable()));
}

void TConsultasCompartilhadas::qryTranspBeforePost(db::Query &d) {
  if (emInsercao(d)) f(d, "CODIGO").SetAsInteger(novaChave(conexao_, QStringLiteral("TRANSPORTADORA")));
}

void TConsultasCompartilhadas::qryMotoristaBeforeInsert(db::Query &) {
  if (emEdicao(*qryTransp)) qryTransp->Post();
}

void TConsultasCompartilhadas::qryMotoristaNewRecord(db::Query &d) {
  f(d, "FK_TRANSPORTADORA").SetValue(f(*qryTransp, "CODIGO").Value());
}

void TConsultasCompartilhadas::qryMotoristaBeforePost(db::Query &d) {
  if (emInsercao(d)) f(d, "CODIGO").SetAsInteger(novaChave(conexao_, QStringLiteral("TRANSPORTADORA_MOTORISTA")));
}

void TConsultasCompartilhadas::qryVeiculos_ReboqueNewRecord(db::Query &d) {
  f(d, "CODIGO").SetAsInteger(novaChave(conexao_, QStringLiteral("VEICULOS_REBOQUE")));
  if (qryVeiculos_cavalo->Active() && !qryVeiculos_cavalo->IsEmpty())
    f(d, "PLACA_CAVALO").SetValue(f(*qryVeiculos_cavalo, "PLACA").Value());
}

void TConsultasCompartilhadas::qryEtiquetaNewRecord(db::Query &d) {
  f(d, "CODIGO").SetAsInteger(novaChave(conexao_, QStringLiteral("ETIQUETAS")));
}

void TConsultasCompartilhadas::qryEtq_CamposBeforeInsert(db::Query &d) {
  if (emEdicao(*qryEtiqueta)) qryEtiqueta->Post();
  // The field limit is the label model's; print rows are not fields.
  if (&d == qryEtq_Campos.get() && d.Active() && d.RecordCount() >= MaxCamposEtiqueta) throw EAbort();
}

void TConsultasCompartilhadas::qryEtq_CamposNewRecord(db::Query &d) {
  // Each query's own new row gets its own key and the label it belongs to.
  f(d, "CODIGO").SetAsInteger(novaChave(conexao_, d.UpdateTable()));
  f(d, "FK_ETIQUETAS").SetValue(f(*qryEtiqueta, "CODIGO").Value());
}

void TConsultasCompartilhadas::qryEtq_CamposBeforePost(db::Query &d) {
  f(d, "CAMPO").SetAsString(CampoDaEtiqueta(f(d, "DESCRICAO").AsString(), f(d, "CAMPO").AsString()));
}

void TConsultasCompartilhadas::qryIdiomasNewRecord(db::Query &d) {
  f(d, "CODIGO").SetAsInteger(novaChave(conexao_, QStringLiteral("IDIOMAS")));
}

void TConsultasCompartilhadas::qryFPGBeforePost(db::Query &d) {
  if (f(d, "INTERVALO").IsNull()) f(d, "INTERVALO").SetAsInteger(0);
  if (f(d, "PARCELAS").IsNull()) f(d, "PARCELAS").SetAsInteger(1);
  f(d, "DIAS").SetAsInteger(f(d, "INTERVALO").AsInteger());
}

void TConsultasCompartilhadas::qryNFCE_MBeforePost(db::Query &d) {
  if (emInsercao(d)) f(d, "CODIGO").SetAsInteger(novaChave(conexao_, QStringLiteral("NFCE_MASTER")));
}

void TConsultasCompartilhadas::QRYNFCE_DBeforePost(db::Query &d) {
  if (emInsercao(d)) f(d, "CODIGO").SetAsInteger(novaChave(conexao_, QStringLiteral("NFCE_DETALHE")));
}

void TConsultasCompartilhadas::QryXmlDetailAfterOpen(db::Query &d) {
  // Exact decimals: the quantities and prices are NUMERIC columns.
  auto total = [&d](db::Field &) {
    f(d, "QTD_TOTAL").SetAsCurrency(f(d, "EMBALAGEM").AsCurrency() * f(d, "QUANT_S").AsCurrency());
  };
  f(d, "QUANT_S").OnChange = total;
  f(d, "EMBALAGEM").OnChange = total;
  f(d, "QTD_TOTAL").OnChange = [&d](db::Field &q) {
    if (q.AsCurrency() > Currency()) f(d, "PRECO_S").SetAsCurrency(f(d, "VL_ITEM").AsCurrency() / q.AsCurrency());
  };
}

void TConsultasCompartilhadas::QryXmlDetailAfterEdit(db::Query &d) {
  if (f(d, "FK_GRUPO").IsNull() && vCodGrupo) f(d, "FK_GRUPO").SetAsInteger(*vCodGrupo);
}

void TConsultasCompartilhadas::QryXmlDetailBeforePost(db::Query &d) {
  if (emInsercao(d)) f(d, "CODIGO").SetAsInteger(novaChave(conexao_, QStringLiteral("XML_DETAIL")));
  const bool checar = f(d, "DESCRICAO_LOCAL").AsString() != f(d, "VIRTUAL_DESCRICAO").AsString() &&
                      f(d, "CODBARRA").AsString() != f(d, "VIRTUAL_BARRA").AsString();
  f(d, "CHECAR").SetAsString(checar ? QStringLiteral("S") : QStringLiteral("N"));
}

void TConsultasCompartilhadas::QryXmlDetailAfterPost(db::Query &d) {
  if (vCodGrupo) *vCodGrupo = f(d, "FK_GRUPO").AsInteger();
  ComitaConsulta(d);
}

QString SituacaoConta(const QString &s) {
  if (s == QLatin1String("A")) return QStringLiteral("ABERTO");
  if (s == QLatin1String("F")) return QStringLiteral("FECHADO");
  return {};
}

QString SituacaoOrcamento(const QString &s) {
  if (s == QLatin1String("C")) return QStringLiteral("CANCELADO");
  return SituacaoConta(s);
}

QString SituacaoMesa(const QString &s) {
  if (s == QLatin1String("L")) return QStringLiteral("LIVRE");
  if (s == QLatin1String("O")) return QStringLiteral("OCUPADA");
  return {};
}

QString NomeMesa(const QString &DESCRICAO, int CODIGO) {
  const QString numero = QStringLiteral("%1").arg(CODIGO, 3, 10, QLatin1Char('0'));
  if (DESCRICAO.contains(QLatin1String("COMANDA"))) return QStringLiteral("COMANDA ") + numero;
  if (DESCRICAO.contains(QLatin1String("MESA"))) return QStringLiteral("MESA ") + numero;
  return {};
}

QString CampoDaEtiqueta(const QString &DESCRICAO, const QString &Atual) {
  static const QList<QPair<QString, QString>> mapa = {
      {QStringLiteral("CÓDIGO"), QStringLiteral("FK_PRODUTO")},
      {QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO")},
      {QStringLiteral("CÓDIGO DE BARRA"), QStringLiteral("CODBARRA")},
      {QStringLiteral("REFERÊNCIA"), QStringLiteral("REFERENCIA")},
      {QStringLiteral("PREÇO"), QStringLiteral("PR_VENDA")},
      {QStringLiteral("PREÇO ATACADO"), QStringLiteral("PRECO_ATACADO")},
      {QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE")},
      {QStringLiteral("GRUPO"), QStringLiteral("GRUPO")},
      {QStringLiteral("LOCALIZAÇÃO"), QStringLiteral("LOCALIZACAO")}};
  for (const auto &[d, c] : mapa)
    if (d == DESCRICAO) return c;
  return Atual;
}

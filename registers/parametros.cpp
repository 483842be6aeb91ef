#include "parametros.h"
#include "ui_parametros.h"

#include "core/dados.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/preview/reportpreview.h"
#include "platform/report/report.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QTemporaryDir>

std::function<void(const QString &, QWidget *)> TFrmParametros::MostraRelatorio;

namespace {

const QString Juntos = QStringLiteral("dd/MM/yyyy");

void enche(QComboBox *c, db::Connection &conexao, const QString &sql, const QString &todos, int empresa) {
  c->clear();
  c->addItem(todos, 0);
  db::Query q(conexao);
  q.SetSQL(sql);
  if (q.FindParam(QStringLiteral("EMPRESA"))) q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
  q.Open();
  for (; !q.Eof(); q.Next())
    c->addItem(q.Fields()[1]->AsString(), q.Fields()[0]->AsInteger());
}

} // namespace

TFrmParametros::TFrmParametros(QWidget *parent) : ui::Form(parent), ui(std::make_unique<Ui::TFrmParametros>()) {
  setObjectName(QStringLiteral("FrmParametros"));
  auto *corpo = new QWidget(body());
  ui->setupUi(corpo);
  bodyLayout()->addWidget(corpo);
  setActions({
      {QStringLiteral("btnImprimir"), QStringLiteral("F4 | Imprimir"), [this] { Imprimir(); }, {}},
      {QStringLiteral("btnSair"), QStringLiteral("Esc | Sair"), [this] { reject(); }, {}},
  });
  ui->pnlSituacao->hide();
  AbreListas();
  SetVtipo(QStringLiteral("1"));
}

TFrmParametros::~TFrmParametros() = default;

void TFrmParametros::AbreListas() {
  db::Connection &c = *Dados->Conexao;
  enche(ui->cbxCliente, c,
        QStringLiteral("select CODIGO, RAZAO from PESSOA where (CLI = 'S' or PARC = 'S') and EMPRESA = :EMPRESA "
                       "order by RAZAO"),
        QStringLiteral("<todos os clientes>"), Dados->idEmpresa);
  enche(ui->cbxVendedor, c, QStringLiteral("select CODIGO, NOME from VENDEDORES order by NOME"),
        QStringLiteral("<Todos os vendedores>"), Dados->idEmpresa);
  enche(ui->cbxFornecedor, c,
        QStringLiteral("select CODIGO, RAZAO from PESSOA where FORN = 'S' and EMPRESA = :EMPRESA order by RAZAO"),
        QStringLiteral("<todos os fornecedores>"), Dados->idEmpresa);
  ui->cbxCliente->setCurrentIndex(qMax(0, ui->cbxCliente->findData(clientePreset_)));
  const QDate hoje = QDate::currentDate();
  ui->dtInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  ui->dtFim->setDate(hoje);
}

void TFrmParametros::showEvent(QShowEvent *event) {
  AbreListas();
  AjustaModo();
  ui::Form::showEvent(event);
}

void TFrmParametros::SetVtipo(const QString &tipo) {
  vtipo = tipo;
  AjustaModo();
}

void TFrmParametros::DefinirCliente(int codigo) {
  clientePreset_ = codigo;
  ui->cbxCliente->setCurrentIndex(qMax(0, ui->cbxCliente->findData(codigo)));
}

void TFrmParametros::AjustaModo() {
  struct Modo {
    const char *tipo, *titulo;
    bool cliente, vendedor, fornecedor;
  };
  static const Modo modos[] = {{"1", "Rel. de Vendas p/ Cliente", true, false, false},
                               {"2", "Rel. de Vendas p/ Vendedor", false, true, false},
                               {"3", "Histórico de Compras", false, false, true},
                               {"4", "Histórico de Vendas", true, true, false}};
  for (const Modo &m : modos) {
    if (vtipo != QLatin1String(m.tipo)) continue;
    setWindowTitle(QString::fromUtf8(m.titulo));
    ui->pnlCliente->setVisible(m.cliente);
    ui->pnlVendedor->setVisible(m.vendedor);
    ui->pnlFornecedor->setVisible(m.fornecedor);
  }
  ui->cbxOrdem->clear();
  if (vtipo == QLatin1String("3"))
    ui->cbxOrdem->addItems({QStringLiteral("EMISSÃO"), QStringLiteral("ENTRADA"), QStringLiteral("VALOR")});
  else
    ui->cbxOrdem->addItems({QStringLiteral("DATA"), QStringLiteral("VALOR")});
  ui->cbxOrdem->setCurrentIndex(0);
}

int TFrmParametros::codigo(const QComboBox *lista) const {
  return lista->currentIndex() < 0 ? 0 : lista->currentData().toInt();
}

QString TFrmParametros::Parametro() const {
  QString p;
  if (vtipo == QLatin1String("1"))
    p = QStringLiteral(" CLIENTE:") + ui->cbxCliente->currentText();
  else if (vtipo == QLatin1String("2"))
    p = QStringLiteral(" VENDEDOR:") + ui->cbxVendedor->currentText();
  else if (vtipo == QLatin1String("3"))
    p = QStringLiteral(" FORNECEDOR:") + ui->cbxFornecedor->currentText();
  else
    p = QStringLiteral(" CLIENTE:") + ui->cbxCliente->currentText() + QStringLiteral(" VENDEDOR:") +
        ui->cbxVendedor->currentText();
  if (ui->chkPeriodo->isChecked())
    p += QStringLiteral(" | PERÍODO DE:") + ui->dtInicio->date().toString(Juntos) + QStringLiteral(" ATÉ ") +
         ui->dtFim->date().toString(Juntos);
  return p;
}

// Counter sales and NF-e issued without a sale that moved stock, one row each;
// the detailed report has one row per item, with the payments of its sale.
QString TFrmParametros::SqlVendas() const {
  const bool detalhado = ui->rbDetalhado->isChecked();
  QString pdv = QStringLiteral(" AND vm.ID_CLIENTE = :CLIENTE_PDV");
  QString nfe = QStringLiteral(" AND nm.ID_CLIENTE = :CLIENTE_NFE");
  QString condPdv = codigo(ui->cbxCliente) > 0 ? pdv : QString();
  QString condNfe = codigo(ui->cbxCliente) > 0 ? nfe : QString();
  if (codigo(ui->cbxVendedor) > 0) {
    condPdv += QStringLiteral(" AND vm.FK_VENDEDOR = :VENDEDOR_PDV");
    condNfe += QStringLiteral(" AND nm.FK_VENDEDOR = :VENDEDOR_NFE");
  }
  const QString itensPdv =
      detalhado ? QStringLiteral(", vd.ITEM, pr.DESCRICAO AS PRODUTO, vd.QTD, vd.PRECO, vd.TOTAL AS TOTAL_ITEM, "
                                 "(SELECT LIST(f.DESCRICAO || ': ' || CAST(vf.VALOR AS VARCHAR(20)), ', ') "
                                 "FROM VENDAS_FPG vf LEFT JOIN FORMA_PAGAMENTO f ON f.CODIGO = vf.ID_FORMA "
                                 "WHERE vf.VENDAS_MASTER = vm.CODIGO AND vf.VALOR > 0) AS PAGAMENTOS")
                : QString();
  const QString joinPdv = detalhado ? QStringLiteral(" LEFT JOIN VENDAS_DETALHE vd ON vd.FKVENDA = vm.CODIGO "
                                                     "LEFT JOIN PRODUTO pr ON pr.CODIGO = vd.ID_PRODUTO")
                                    : QString();
  const QString itensNfe =
      detalhado ? QStringLiteral(
                      ", nd.ITEM, COALESCE(nd.DESCRICAO, pr.DESCRICAO) AS PRODUTO, nd.QTD, nd.PRECO, "
                      "nd.TOTAL AS TOTAL_ITEM, "
                      "TRIM(IIF((SELECT COALESCE(SUM(cx.ENTRADA), 0) FROM CAIXA cx WHERE cx.FK_NFE = nm.CODIGO) > 0, "
                      "'A VISTA: ' || CAST((SELECT SUM(cx.ENTRADA) FROM CAIXA cx WHERE cx.FK_NFE = nm.CODIGO) AS "
                      "VARCHAR(20)), '') || ' ' || "
                      "IIF((SELECT COALESCE(SUM(cr.VALOR), 0) FROM CRECEBER cr WHERE cr.FK_NFE = nm.CODIGO) > 0, "
                      "'A PRAZO: ' || CAST((SELECT SUM(cr.VALOR) FROM CRECEBER cr WHERE cr.FK_NFE = nm.CODIGO) AS "
                      "VARCHAR(20)), '')) AS PAGAMENTOS")
                : QString();
  const QString joinNfe = detalhado ? QStringLiteral(" LEFT JOIN NFE_DETALHE nd ON nd.FKNFE = nm.CODIGO "
                                                     "LEFT JOIN PRODUTO pr ON pr.CODIGO = nd.ID_PRODUTO")
                                    : QString();
  const QString ordem = ui->cbxOrdem->currentText() == QLatin1String("VALOR")
                            ? QStringLiteral(" order by TOTAL DESC, NUMERO")
                            : QStringLiteral(" order by EMISSAO, NUMERO");
  return QStringLiteral("SELECT * FROM ("
                        "SELECT CAST('PDV' AS VARCHAR(3)) AS TIPO, vm.DATA_EMISSAO AS EMISSAO, vm.CODIGO AS NUMERO, "
                        "p.RAZAO AS CLIENTE, v.NOME AS VENDEDOR, vm.SUBTOTAL, vm.DESCONTO, vm.ACRESCIMO, vm.TOTAL") +
         itensPdv +
         QStringLiteral(" FROM VENDAS_MASTER vm LEFT JOIN PESSOA p ON p.CODIGO = vm.ID_CLIENTE "
                        "LEFT JOIN VENDEDORES v ON v.CODIGO = vm.FK_VENDEDOR") +
         joinPdv +
         QStringLiteral(" WHERE vm.SITUACAO NOT IN ('C', 'A') AND vm.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2") +
         condPdv +
         QStringLiteral(" UNION ALL "
                        "SELECT CAST('NFE' AS VARCHAR(3)), nm.DATA_EMISSAO, nm.NUMERO, p.RAZAO, v.NOME, nm.SUBTOTAL, "
                        "nm.DESCONTO, COALESCE(nm.DESPESAS, 0) + COALESCE(nm.FRETE, 0) + COALESCE(nm.OUTROS, 0) + "
                        "COALESCE(nm.TOTAL_IPI, 0) + COALESCE(nm.SEGURO, 0), nm.TOTAL") +
         itensNfe +
         QStringLiteral(" FROM NFE_MASTER nm LEFT JOIN PESSOA p ON p.CODIGO = nm.ID_CLIENTE "
                        "LEFT JOIN VENDEDORES v ON v.CODIGO = nm.FK_VENDEDOR") +
         joinNfe +
         QStringLiteral(" WHERE nm.SITUACAO = '2' AND nm.FKVENDA IS NULL AND nm.GERA_ES = 'S' "
                        "AND nm.DATA_EMISSAO BETWEEN :NDATA1 AND :NDATA2") +
         condNfe + QStringLiteral(")") + ordem + (detalhado ? QStringLiteral(", TIPO, ITEM") : QString());
}

// Finished purchases. The period filters the emission date, or the entry date
// when ordered by entry; ordered by value it filters the emission date too.
QString TFrmParametros::SqlCompras() const {
  const bool detalhado = ui->rbDetalhado->isChecked();
  const QString ordem = ui->cbxOrdem->currentText();
  const QString data =
      ordem == QLatin1String("ENTRADA") ? QStringLiteral("CO.DTENTRADA") : QStringLiteral("CO.DTEMISSAO");
  QString sql =
      QStringLiteral("SELECT CO.ID AS CODIGO, CO.NUMERO, CO.DTEMISSAO, CO.DTENTRADA, CO.TOTAL, P.RAZAO AS FORNECEDOR");
  if (detalhado)
    sql += QStringLiteral(", CI.ITEM, COALESCE(CI.DESCRICAO, PR.DESCRICAO) AS PRODUTO, CI.QTD, CI.PRECO, "
                          "CI.TOTAL AS TOTAL_ITEM");
  sql += QStringLiteral(" FROM COMPRA CO LEFT JOIN PESSOA P ON P.CODIGO = CO.FORNECEDOR");
  if (detalhado)
    sql += QStringLiteral(" LEFT JOIN COMPRA_ITENS CI ON CI.FK_COMPRA = CO.ID "
                          "LEFT JOIN PRODUTO PR ON PR.CODIGO = CI.FK_PRODUTO");
  sql += QStringLiteral(" WHERE CO.STATUS = 'F' AND ") + data + QStringLiteral(" BETWEEN :DATA1 AND :DATA2");
  if (!detalhado) sql += QStringLiteral(" AND P.FORN = 'S'");
  if (codigo(ui->cbxFornecedor) > 0) sql += QStringLiteral(" AND CO.FORNECEDOR = :FORNECEDOR");
  if (ordem == QLatin1String("ENTRADA"))
    sql += QStringLiteral(" order by CO.DTENTRADA");
  else if (ordem == QLatin1String("VALOR"))
    sql += QStringLiteral(" order by CO.TOTAL DESC");
  else
    sql += QStringLiteral(" order by CO.DTEMISSAO");
  if (detalhado) sql += QStringLiteral(", CO.ID, CI.ITEM");
  return sql;
}

void TFrmParametros::Imprimir() {
  try {
    if (vtipo == QLatin1String("3"))
      RelatorioCompras();
    else
      RelatorioVendas();
  } catch (const std::exception &e) {
    ui::error(QString::fromUtf8(e.what()));
  }
}

namespace {

void mostra(const report::Report &rel, const QString &nome, QWidget *parent,
            const std::function<void(const QString &, QWidget *)> &destino) {
  const report::Document doc = rel.prepare();
  if (destino) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.path() + QLatin1Char('/') + nome + QStringLiteral(".pdf");
    doc.savePdf(arquivo);
    destino(arquivo, parent);
    return;
  }
  report::execPreviewDialog(doc, parent->windowTitle(), QSize(900, 700), parent, [](const QString &m) { ui::error(m); });
}

} // namespace

void TFrmParametros::RelatorioVendas() {
  QDate inicio(1900, 1, 1), fim(9999, 12, 31);
  if (ui->chkPeriodo->isChecked()) {
    inicio = ui->dtInicio->date();
    fim = ui->dtFim->date();
  }
  const QString nome =
      ui->rbDetalhado->isChecked() ? QStringLiteral("RelHist_Vendas_D") : QStringLiteral("RelHist_Vendas");
  report::Report rel = report::Report::load(nome);
  db::Query vendas(*Dados->Conexao);
  vendas.SetSQL(SqlVendas());
  for (const char *p : {"DATA1", "NDATA1"})
    vendas.ParamByName(QString::fromLatin1(p)).SetAsDate(inicio);
  for (const char *p : {"DATA2", "NDATA2"})
    vendas.ParamByName(QString::fromLatin1(p)).SetAsDate(fim);
  for (const char *p : {"CLIENTE_PDV", "CLIENTE_NFE"})
    if (vendas.FindParam(QString::fromLatin1(p)))
      vendas.ParamByName(QString::fromLatin1(p)).SetAsInteger(codigo(ui->cbxCliente));
  for (const char *p : {"VENDEDOR_PDV", "VENDEDOR_NFE"})
    if (vendas.FindParam(QString::fromLatin1(p)))
      vendas.ParamByName(QString::fromLatin1(p)).SetAsInteger(codigo(ui->cbxVendedor));
  vendas.Open();
  db::Query empresa(*Dados->Conexao);
  empresa.SetSQL(QStringLiteral("select * from EMPRESA where CODIGO = :E"));
  empresa.ParamByName(QStringLiteral("E")).SetAsInteger(Dados->idEmpresa);
  report::QueryDataSource fonte(vendas), fonteEmpresa(empresa);
  rel.setDataSource(QStringLiteral("frxDBRel"), &fonte);
  rel.setDataSource(QStringLiteral("frxDBEmpresa"), &fonteEmpresa);
  rel.setVariable(QStringLiteral("PARAMETRO"), Parametro());
  mostra(rel, nome, this, MostraRelatorio);
}

void TFrmParametros::RelatorioCompras() {
  QDate inicio, fim;
  if (ui->chkPeriodo->isChecked()) {
    inicio = ui->dtInicio->date();
    fim = ui->dtFim->date();
  } else {
    db::Query faixa(*Dados->Conexao);
    faixa.Open(QStringLiteral("select min(dtemissao) menor, max(dtemissao) maior from COMPRA CO where STATUS='F'"));
    inicio = faixa.FieldByName(QStringLiteral("MENOR")).AsDate();
    fim = faixa.FieldByName(QStringLiteral("MAIOR")).AsDate();
    // Entry dates may fall after the last emission: the range then runs to the last entry.
    db::Query entrada(*Dados->Conexao);
    entrada.Open(QStringLiteral("select max(dtentrada) maior from COMPRA CO where STATUS='F'"));
    if (ui->cbxOrdem->currentText() == QLatin1String("ENTRADA") &&
        entrada.FieldByName(QStringLiteral("MAIOR")).AsDate() > fim)
      fim = entrada.FieldByName(QStringLiteral("MAIOR")).AsDate();
  }
  const QString nome =
      ui->rbDetalhado->isChecked() ? QStringLiteral("RelHist_ComprasD") : QStringLiteral("RelHist_Compras");
  report::Report rel = report::Report::load(nome);
  db::Query compras(*Dados->Conexao);
  compras.SetSQL(SqlCompras());
  compras.ParamByName(QStringLiteral("DATA1")).SetAsDate(inicio.isValid() ? inicio : QDate(1900, 1, 1));
  compras.ParamByName(QStringLiteral("DATA2")).SetAsDate(fim.isValid() ? fim : QDate(1900, 1, 1));
  if (compras.FindParam(QStringLiteral("FORNECEDOR")))
    compras.ParamByName(QStringLiteral("FORNECEDOR")).SetAsInteger(codigo(ui->cbxFornecedor));
  compras.Open();
  db::Query empresa(*Dados->Conexao);
  empresa.SetSQL(QStringLiteral("select * from EMPRESA where CODIGO = :E"));
  empresa.ParamByName(QStringLiteral("E")).SetAsInteger(Dados->idEmpresa);
  report::QueryDataSource fonte(compras), fonteEmpresa(empresa);
  rel.setDataSource(ui->rbDetalhado->isChecked() ? QStringLiteral("frxDBCompraD") : QStringLiteral("frxDBCompra"),
                    &fonte);
  rel.setDataSource(QStringLiteral("frxDBEmpresa"), &fonteEmpresa);
  rel.setVariable(QStringLiteral("PARAMETRO"), Parametro());
  mostra(rel, nome, this, MostraRelatorio);
}

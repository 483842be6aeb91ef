#include "cardex.h"

#include "ui_cardex.h"

#include "core/rotinas.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exception.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QUrl>

namespace {

const char *const kSql[7] = {
    // Purchases: every status is listed; STATUS_COMPRA keeps the letter for the totals.
    "SELECT I.FK_COMPRA AS COD_COMPRA, PR.DESCRICAO AS VIRUAL_PRODUTO, C.DTENTRADA, C.DTEMISSAO, C.NR_NOTA, "
    "C.FORNECEDOR, F.RAZAO AS FORNECEDOR_RAZAO, I.QTD, I.VL_UNITARIO, I.TOTAL, C.EHFISCAL, "
    "CAST(CASE C.STATUS WHEN 'F' THEN 'Fechada' WHEN 'A' THEN 'Aberta' WHEN 'C' THEN 'Cancelada' "
    "ELSE 'Desconhecido' END AS VARCHAR(20)) AS STATUS, C.STATUS AS STATUS_COMPRA "
    "FROM COMPRA_ITENS I JOIN COMPRA C ON C.ID = I.FK_COMPRA LEFT JOIN PESSOA F ON F.CODIGO = C.FORNECEDOR "
    "LEFT JOIN PRODUTO PR ON PR.CODIGO = I.FK_PRODUTO WHERE I.FK_PRODUTO = :PROD ORDER BY C.DTENTRADA, I.ID",
    // Finished sales, then the finished sales where the product is a component of the item sold.
    "SELECT V.CODIGO, V.DATA_EMISSAO, CL.RAZAO AS CLIENTE_RAZAO, D.QTD, D.VALOR_ITEM, D.TOTAL "
    "FROM VENDAS_DETALHE D JOIN VENDAS_MASTER V ON V.CODIGO = D.FKVENDA LEFT JOIN PESSOA CL ON CL.CODIGO = "
    "V.ID_CLIENTE WHERE V.SITUACAO = 'F' AND D.ID_PRODUTO = :PROD "
    "UNION ALL "
    "SELECT V.CODIGO, V.DATA_EMISSAO, CL.RAZAO, VC.QTD, VC.PRECO, 0 FROM VENDAS_COMPOSICAO VC "
    "JOIN VENDAS_DETALHE D ON D.CODIGO = VC.FK_VENDA_DETALHE JOIN VENDAS_MASTER V ON V.CODIGO = D.FKVENDA "
    "LEFT JOIN PESSOA CL ON CL.CODIGO = V.ID_CLIENTE WHERE V.SITUACAO = 'F' AND VC.ID_PRODUTO = :PROD",
    "SELECT N.CODIGO, N.NUMERO, N.FKVENDA, N.DATA_EMISSAO, N.HORA_EMISSAO, P.RAZAO AS CLIENTE_RAZAO, D.QTD, "
    "D.PRECO, D.TOTAL, CAST(CASE N.SITUACAO WHEN 1 THEN 'Aberta' WHEN 2 THEN 'Transmitida' WHEN 3 THEN 'Cancelada' "
    "WHEN 4 THEN 'Duplicidade' WHEN 5 THEN 'Inutilizada' WHEN 6 THEN 'Denegada' WHEN 7 THEN 'Contingência' "
    "ELSE '' END AS VARCHAR(20)) AS SITUACAO, N.SITUACAO AS SITUACAO_NFE "
    "FROM NFE_DETALHE D JOIN NFE_MASTER N ON N.CODIGO = D.FKNFE LEFT JOIN PESSOA P ON P.CODIGO = N.ID_EMITENTE "
    "WHERE D.ID_PRODUTO = :PROD AND COALESCE(N.MOVIMENTO, '') IN ('S', '') ORDER BY N.DATA_EMISSAO, D.CODIGO",
    "SELECT N.CODIGO, N.NUMERO, N.FK_VENDA, N.DATA_EMISSAO, N.HORA_EMISSAO, CAST(NULL AS VARCHAR(150)) AS "
    "CLIENTE_RAZAO, D.QTD, D.PRECO, D.TOTAL, CAST(CASE N.SITUACAO WHEN 'T' THEN 'Transmitida' WHEN 'D' THEN "
    "'Duplicidade' WHEN 'I' THEN 'Inutilizada' WHEN 'G' THEN 'Gravada' WHEN 'O' THEN 'Contingência' WHEN 'C' THEN "
    "'Cancelada' WHEN 'X' THEN 'Denegada' ELSE '' END AS VARCHAR(20)) AS SITUACAO "
    "FROM NFCE_DETALHE D JOIN NFCE_MASTER N ON N.CODIGO = D.FKVENDA WHERE D.ID_PRODUTO = :PROD "
    "ORDER BY N.DATA_EMISSAO, D.CODIGO",
    "SELECT CODIGO, DATA, QTD_A, QTD_F, TRANSACAO FROM ACERTA_ESTOQUE WHERE FKPRODUTO = :PROD AND E_S = 'E' "
    "ORDER BY CODIGO",
    "SELECT CODIGO, DATA, QTD_A, QTD_F, TRANSACAO FROM ACERTA_ESTOQUE WHERE FKPRODUTO = :PROD AND E_S = 'S' "
    "AND COALESCE(TRANSACAO, '') NOT CONTAINING 'PERDAS' ORDER BY CODIGO",
    "SELECT CODIGO, DATA, QTD_A, QTD_F, TRANSACAO FROM ACERTA_ESTOQUE WHERE FKPRODUTO = :PROD "
    "AND TRANSACAO STARTING WITH 'PERDAS' ORDER BY CODIGO",
};

struct Coluna {
  const char *titulo;
  const char *campo;
};
using Colunas = std::initializer_list<Coluna>;

const Colunas kColCompras = {{"Cód Compra", "COD_COMPRA"}, {"Virtual Produto", "VIRUAL_PRODUTO"},
                             {"Dt Entrada", "DTENTRADA"},  {"Fornecedor", "FORNECEDOR"},
                             {"Fornecedor Razão", "FORNECEDOR_RAZAO"}, {"Qtd", "QTD"},
                             {"Vl Unitário", "VL_UNITARIO"}, {"Total", "TOTAL"},
                             {"Dt Emissão", "DTEMISSAO"}, {"Nr Nota", "NR_NOTA"}, {"Status", "STATUS"}};
const Colunas kColManual = {{"Código", "CODIGO"}, {"Data", "DATA"}, {"Qtd", "QTD_A"}, {"Transação", "TRANSACAO"}};
const Colunas kColVendas = {{"Código", "CODIGO"}, {"Data Emissão", "DATA_EMISSAO"}, {"Cliente", "CLIENTE_RAZAO"},
                            {"Qtd", "QTD"}, {"Valor Item", "VALOR_ITEM"}, {"Total", "TOTAL"}};
const Colunas kColNotas = {{"Código", "CODIGO"}, {"Data Emissão", "DATA_EMISSAO"}, {"Cliente", "CLIENTE_RAZAO"},
                           {"Qtd", "QTD"}, {"Preço", "PRECO"}, {"Total", "TOTAL"}, {"Número", "NUMERO"},
                           {"Hora Emissão", "HORA_EMISSAO"}, {"Situação", "SITUACAO"}};

// Nearest whole number, ties to even.
qint64 inteiro(Currency v) {
  const qint64 r = v.raw();
  const qint64 escala = 10000;
  qint64 q = r / escala;
  const qint64 resto = r % escala;
  const qint64 dobro = 2 * (resto < 0 ? -resto : resto);
  if (dobro > escala || (dobro == escala && (q % 2 != 0))) q += r < 0 ? -1 : 1;
  return q;
}

// A row that counts in the totals: cancelled purchases and NF-e do not.
bool conta(db::Query &q, int fonte) {
  if (fonte == 0) return q.FieldByName(QStringLiteral("STATUS_COMPRA")).AsString() != QStringLiteral("C");
  if (fonte == 2) return q.FieldByName(QStringLiteral("SITUACAO_NFE")).AsInteger() != 3;
  return true;
}

QString escapa(const QString &s) { return s.toHtmlEscaped(); }

} // namespace

TFrmCardex::TFrmCardex(db::Connection &conexao, int empresa, QWidget *parent)
    : ui::Form(parent), ui(std::make_unique<Ui::FrmCardex>()), fConexao(conexao), fEmpresa(empresa) {
  setObjectName(QStringLiteral("FrmCardex"));
  setWindowTitle(QStringLiteral("Histórico de Movimentação"));
  auto *corpo = new QWidget(body());
  ui->setupUi(corpo);
  bodyLayout()->addWidget(corpo);
  PastaRelatorio = PastaExecutavel();

  QWidget *hosts[7] = {ui->hostCompras, ui->hostVendas, ui->hostNFe, ui->hostNFCe,
                       ui->hostEntradaManual, ui->hostSaidaManual, ui->hostPerdas};
  const Colunas *colunas[7] = {&kColCompras, &kColVendas, &kColNotas, &kColNotas, &kColManual, &kColManual, &kColManual};
  for (int i = 0; i < 7; ++i) {
    fQuerys[i] = std::make_unique<db::Query>(fConexao);
    fQuerys[i]->SetSQL(QString::fromUtf8(kSql[i]));
    fFontes[i] = new ui::DataSource(fQuerys[i].get(), this);
    fGrades[i] = new ui::DBGrid(fFontes[i], hosts[i]);
    fGrades[i]->setReadOnly(true);
    QList<ui::GridColumn> cols;
    for (const Coluna &c : *colunas[i]) {
      ui::GridColumn g;
      g.field = QString::fromLatin1(c.campo);
      g.title = QString::fromUtf8(c.titulo);
      if (i >= 4 && g.field == QStringLiteral("QTD_A")) g.title = QStringLiteral("Estoque");
      if (i >= 4 && g.field == QStringLiteral("TRANSACAO")) g.title = QStringLiteral("Observação");
      cols << g;
    }
    if (i >= 4) cols.insert(3, ui::GridColumn{QStringLiteral("QTD_F"), QStringLiteral("Contábil"), 0, {}, {}, true, {}, {}});
    fGrades[i]->setColumns(cols);
    hosts[i]->layout()->addWidget(fGrades[i]);
  }
  setActions({{QStringLiteral("BitBtn1"), QStringLiteral("Imprimir"), [this] { GerarRelatorioHTML(); }, {}},
              {QStringLiteral("SpeedButton2"), QStringLiteral("Esc | Sair"), [this] { reject(); }, {}}});
}

TFrmCardex::~TFrmCardex() {
  for (int i = 0; i < 7; ++i) {
    delete fGrades[i];
    delete fFontes[i];
  }
}

void TFrmCardex::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  AbrirQuerys(iCodProd);
}

bool TFrmCardex::previewKey(QObject *receiver, QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    AbrirQuerys(iCodProd);
    return true;
  }
  return ui::Form::previewKey(receiver, event);
}

void TFrmCardex::AbrirQuerys(int iCod) {
  for (auto &q : fQuerys) {
    q->Close();
    q->ParamByName(QStringLiteral("PROD")).SetAsInteger(iCod);
    q->Open();
  }
  if (fConexao.InTransaction()) fConexao.Commit();
  calculaTotais();
}

void TFrmCardex::calculaTotais() {
  const QString zero = QStringLiteral("0,00");
  for (QLabel *l : {ui->lblTotCompras, ui->lblTotVendas, ui->lblTotNFe, ui->lblTotNFCe, ui->lblSubTotVendas,
                    ui->lblperdas})
    l->setText(zero);
  ui->lbCompras->setText(QStringLiteral("Compras"));
  ui->lbVendas->setText(QStringLiteral("Vendas"));
  ui->lbNFe->setText(QStringLiteral("NF-e"));
  ui->lbNFCe->setText(QStringLiteral("NFC-e"));
  ui->lbEntradaManual->setText(QStringLiteral("Entrada Manual"));

  struct Soma {
    Currency valor;
    qint64 qtd = 0;
    qint64 transmitidas = 0;
  };
  auto soma = [this](int fonte, const QStringList &transmitida) {
    Soma s;
    db::Query &q = *fQuerys[fonte];
    for (q.First(); !q.Eof(); q.Next()) {
      if (!conta(q, fonte)) continue;
      s.valor += q.FieldByName(QStringLiteral("TOTAL")).AsCurrency();
      const qint64 n = inteiro(q.FieldByName(QStringLiteral("QTD")).AsCurrency());
      s.qtd += n;
      const QString situacao = transmitida.isEmpty() ? QString() : q.FieldByName(QStringLiteral("SITUACAO")).AsString();
      for (const QString &t : transmitida)
        if (situacao.contains(t)) {
          s.transmitidas += n;
          break;
        }
    }
    q.First();
    return s;
  };
  Currency vendas;
  if (!qryProdEntrada().IsEmpty()) {
    const Soma s = soma(0, {});
    ui->lblTotCompras->setText(s.valor.format(2));
    ui->lbCompras->setText(QStringLiteral("Compras [Qtd: %1]").arg(s.qtd));
  }
  if (!qryVendas().IsEmpty()) {
    const Soma s = soma(1, {});
    ui->lblTotVendas->setText(s.valor.format(2));
    ui->lbVendas->setText(QStringLiteral("Vendas [Qtd: %1]").arg(s.qtd));
    vendas += s.valor;
  }
  if (!qryNFe().IsEmpty()) {
    const Soma s = soma(2, {QStringLiteral("Transmitida"), QStringLiteral("Contingência")});
    ui->lblTotNFe->setText(s.valor.format(2));
    ui->lbNFe->setText(QStringLiteral("NFe [Qtd: %1] [Transmitida: %2]").arg(s.qtd).arg(s.transmitidas));
    vendas += s.valor;
  }
  if (!qryNFCe().IsEmpty()) {
    const Soma s = soma(3, {QStringLiteral("Transmitida")});
    ui->lblTotNFCe->setText(s.valor.format(2));
    ui->lbNFCe->setText(QStringLiteral("NFCe [Qtd: %1] [Transmitida: %2]").arg(s.qtd).arg(s.transmitidas));
    vendas += s.valor;
  }
  ui->lblSubTotVendas->setText(vendas.format(2));
  if (!qryEntradaManual().IsEmpty()) {
    qint64 estoque = 0, contabil = 0;
    db::Query &q = qryEntradaManual();
    for (q.First(); !q.Eof(); q.Next()) {
      estoque += inteiro(q.FieldByName(QStringLiteral("QTD_A")).AsCurrency());
      contabil += inteiro(q.FieldByName(QStringLiteral("QTD_F")).AsCurrency());
    }
    q.First();
    ui->lbEntradaManual->setText(QStringLiteral("Entrada Manual  [Est: %1] [Cont: %2]").arg(estoque).arg(contabil));
  }
  if (!Qryperdas().IsEmpty()) {
    Currency perdas;
    db::Query &q = Qryperdas();
    for (q.First(); !q.Eof(); q.Next()) perdas += q.FieldByName(QStringLiteral("QTD_A")).AsCurrency();
    q.First();
    ui->lblperdas->setText(perdas.toString().replace(QLatin1Char('.'), QLatin1Char(',')));
  }
}

TTotaisCardex TFrmCardex::Totais() const {
  TTotaisCardex t;
  t.lblTotCompras = ui->lblTotCompras->text();
  t.lblTotVendas = ui->lblTotVendas->text();
  t.lblTotNFe = ui->lblTotNFe->text();
  t.lblTotNFCe = ui->lblTotNFCe->text();
  t.lblSubTotVendas = ui->lblSubTotVendas->text();
  t.lblperdas = ui->lblperdas->text();
  t.lbCompras = ui->lbCompras->text();
  t.lbVendas = ui->lbVendas->text();
  t.lbNFe = ui->lbNFe->text();
  t.lbNFCe = ui->lbNFCe->text();
  t.lbEntradaManual = ui->lbEntradaManual->text();
  return t;
}

QString TFrmCardex::MontarRelatorioHTML() {
  QStringList h;
  h << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<html lang=\"pt-BR\">") << QStringLiteral("<head>")
    << QStringLiteral("<meta charset=\"UTF-8\">") << QStringLiteral("<title>Relatório</title>")
    << QStringLiteral("<style>")
    << QStringLiteral("body{font-family:Arial,sans-serif;margin:20px;}")
    << QStringLiteral(".btn-print{background:#1e6fd9;color:#fff;border:none;padding:8px 16px;border-radius:4px;"
                      "cursor:pointer;margin-bottom:12px;}")
    << QStringLiteral("@media print{.btn-print{display:none;}}")
    << QStringLiteral(".grid{display:flex;flex-wrap:wrap;gap:16px;}")
    << QStringLiteral(".col{flex:0 0 calc(33.333% - 16px);box-sizing:border-box;}")
    << QStringLiteral("@media (max-width:1200px){.col{flex:0 0 calc(50% - 16px);}}")
    << QStringLiteral("@media (max-width:700px){.col{flex:0 0 100%;}}")
    << QStringLiteral("table{width:100%;border-collapse:collapse;font-size:13px;}")
    << QStringLiteral("th,td{border:1px solid #999;padding:4px;}") << QStringLiteral("th{background:#ddd;}")
    << QStringLiteral("td.total{font-weight:bold;text-align:right;}") << QStringLiteral("</style>")
    << QStringLiteral("<script>function imprimir(){window.print();}</script>") << QStringLiteral("</head>")
    << QStringLiteral("<body>")
    << QStringLiteral("<button class=\"btn-print\" onclick=\"imprimir()\">&#128424; Imprimir</button>");
  db::Query e(fConexao);
  e.SetSQL(QStringLiteral("SELECT RAZAO, CNPJ FROM EMPRESA WHERE CODIGO = :E"));
  e.ParamByName(QStringLiteral("E")).SetAsInteger(fEmpresa);
  e.Open();
  h << QStringLiteral("<h1>%1</h1>").arg(escapa(e.IsEmpty() ? QString() : e.FieldByName(QStringLiteral("RAZAO")).AsString()))
    << QStringLiteral("<div>CNPJ: %1</div>").arg(escapa(e.IsEmpty() ? QString() : e.FieldByName(QStringLiteral("CNPJ")).AsString()));
  e.Close();
  h << QStringLiteral("<div class=\"grid\">");

  struct Secao {
    const char *titulo;
    int fonte;
    const Colunas *colunas;
    const char *quantidade;
  };
  const Secao secoes[] = {{"Entrada por XML", 0, &kColCompras, "QTD"},    {"Entrada Manual", 4, &kColManual, "QTD_A"},
                          {"Vendas PDV", 1, &kColVendas, "QTD"},          {"Saídas NFE", 2, &kColNotas, "QTD"},
                          {"Emissão NFC-e", 3, &kColNotas, "QTD"},        {"Saídas Manual", 5, &kColManual, "QTD_A"},
                          {"Perdas e Danos", 6, &kColManual, "QTD_A"}};
  Currency geral;
  for (const Secao &s : secoes) {
    db::Query &q = *fQuerys[s.fonte];
    if (!q.Active()) {
      q.ParamByName(QStringLiteral("PROD")).SetAsInteger(iCodProd);
      q.Open();
    }
    h << QStringLiteral("<div class=\"col\">") << QStringLiteral("<h3>%1</h3>").arg(QString::fromUtf8(s.titulo))
      << QStringLiteral("<table>");
    QString cab = QStringLiteral("<thead><tr>");
    for (const Coluna &c : *s.colunas) cab += QStringLiteral("<th>%1</th>").arg(QString::fromUtf8(c.titulo));
    h << cab + QStringLiteral("</tr></thead>") << QStringLiteral("<tbody>");
    Currency total;
    for (q.First(); !q.Eof(); q.Next()) {
      QString linha = QStringLiteral("<tr>");
      for (const Coluna &c : *s.colunas) {
        db::Field &f = q.FieldByName(QString::fromLatin1(c.campo));
        linha += QStringLiteral("<td>%1</td>").arg(f.IsNull() ? QString() : escapa(f.AsString()));
      }
      h << linha + QStringLiteral("</tr>");
      if (conta(q, s.fonte)) total += q.FieldByName(QString::fromLatin1(s.quantidade)).AsCurrency();
    }
    q.First();
    h << QStringLiteral("</tbody>")
      << QStringLiteral("<tfoot><tr><td class=\"total\" colspan=\"%1\">Total seção: %2</td></tr></tfoot>")
             .arg(int(s.colunas->size()))
             .arg(total.toFixed(3))
      << QStringLiteral("</table>") << QStringLiteral("</div>");
    geral += total;
  }
  if (fConexao.InTransaction()) fConexao.Commit();
  h << QStringLiteral("</div>") << QStringLiteral("<h2>Total geral de quantidades: %1</h2>").arg(geral.toFixed(3))
    << QStringLiteral("</body></html>");
  return h.join(QLatin1Char('\n'));
}

QString TFrmCardex::GerarRelatorioHTML(bool abrir) {
  const QString caminho = QDir(PastaRelatorio).filePath(QStringLiteral("relatorio.html"));
  QFile f(caminho);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EInOutError(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, f.errorString()));
  f.write(MontarRelatorioHTML().toUtf8());
  f.close();
  if (abrir) QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
  return caminho;
}

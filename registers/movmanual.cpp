#include "movmanual.h"

#include "acoesprodutos.h"

#include "ui_movmanual.h"

#include "core/dados.h"
#include "core/numerador.h"
#include "core/produtos.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/ui/messages.h"

#include <QButtonGroup>
#include <QDate>
#include <QTime>

namespace {

Currency numero(const QString &texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) throw EConvertError(QStringLiteral("'' não é um valor numérico válido"));
  return Currency::fromString(t);
}

// "##0.00" with the comma as decimal separator.
QString duasCasas(Currency v) { return v.toFixed(2, QLatin1Char(',')); }
// "####0.00" of the log history.
QString valorLog(Currency v) { return v.toFixed(2, QLatin1Char(',')); }

void gravarLog(db::Connection &c, db::Transaction &tr, const TMovManual &mov, const QString &descricao,
               const QString &operacao, const QString &historico) {
  const int mestre = Numerador(c, QStringLiteral("LOG_MASTER"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {});
  db::Query m(c, &tr);
  m.SetSQL(QStringLiteral("INSERT INTO LOG_MASTER (CODIGO, DATA, HORA, FK_USUARIO, TELA, OPERACAO, FK_EMPRESA, "
                          "DESCRICAO, REGISTRO) VALUES (:C, :D, :H, :U, 'REAJUSTE', :O, :E, :DESCR, :R)"));
  m.ParamByName(QStringLiteral("C")).SetAsInteger(mestre);
  m.ParamByName(QStringLiteral("D")).SetAsDate(QDate::currentDate());
  m.ParamByName(QStringLiteral("H")).SetAsTime(QTime::currentTime());
  m.ParamByName(QStringLiteral("U")).SetAsInteger(mov.usuario);
  m.ParamByName(QStringLiteral("O")).SetAsString(operacao.left(30));
  m.ParamByName(QStringLiteral("E")).SetAsInteger(mov.empresa);
  m.ParamByName(QStringLiteral("DESCR")).SetAsString(descricao.left(100));
  m.ParamByName(QStringLiteral("R")).SetAsString(QString::number(mov.produto));
  m.ExecSQL();
  const int detalhe =
      Numerador(c, QStringLiteral("LOG_DETALHE"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {});
  db::Query d(c, &tr);
  d.SetSQL(QStringLiteral("INSERT INTO LOG_DETALHE (CODIGO, LOG_MASTER, HISTORICO) VALUES (:C, :M, :H)"));
  d.ParamByName(QStringLiteral("C")).SetAsInteger(detalhe);
  d.ParamByName(QStringLiteral("M")).SetAsInteger(mestre);
  d.ParamByName(QStringLiteral("H")).SetAsString(historico);
  d.ExecSQL();
}

} // namespace

Currency CustoMedio(Currency s0, Currency c0, Currency q, Currency c1) {
  const Currency s1 = s0 + q;
  if (s1.isZero()) return c1;
  const Currency media = (s0 * c0 + c1 * q) / s1;
  return media.isZero() ? c1 : media;
}

QString GravarMovimentacaoManual(db::Connection &conexao, const TMovManual &mov) {
  // Every input is read and checked before anything is written.
  const Currency q = numero(mov.quantidade);
  if (q < Currency()) throw Exception(QStringLiteral("A quantidade não pode ser negativa!"));
  const bool ajuste = mov.tipo == TTipoMovManual::AjustePreco;
  const Currency c1 = numero(mov.custo);
  std::optional<Currency> venda;
  if (ajuste && !mov.venda.trimmed().isEmpty()) {
    const Currency v = numero(mov.venda);
    if (v > Currency()) venda = v;
  }

  db::Transaction tr(conexao);
  Currency vendaAnterior;
  bool gravaHistoricoPreco = false;
  try {
    tr.StartTransaction();
    db::Query p(conexao, &tr);
    p.SetSQL(QStringLiteral("SELECT DESCRICAO, QTD_ATUAL, PR_CUSTO, PR_VENDA FROM PRODUTO WHERE CODIGO = :C WITH LOCK"));
    p.ParamByName(QStringLiteral("C")).SetAsInteger(mov.produto);
    p.Open();
    if (p.IsEmpty()) throw Exception(QStringLiteral("Produto não encontrado!"));
    const QString descricao = p.FieldByName(QStringLiteral("DESCRICAO")).AsString();
    const Currency s0 = p.FieldByName(QStringLiteral("QTD_ATUAL")).AsCurrency();
    const Currency c0 = p.FieldByName(QStringLiteral("PR_CUSTO")).AsCurrency();
    vendaAnterior = p.FieldByName(QStringLiteral("PR_VENDA")).AsCurrency();
    p.Close();

    db::Query u(conexao, &tr);
    auto entrada = [&](QString &sets) {
      const Currency s1 = s0 + q;
      sets += QStringLiteral(", ANTATU = :ANTATU, CUSTO_MEDIO = :MEDIO, DT_ULT_COMP = :HOJE, QTD_ATUAL = :S1");
      return s1;
    };
    QString sets;
    bool comEntrada = false;
    switch (mov.tipo) {
    case TTipoMovManual::Entrada:
      comEntrada = true;
      sets = QStringLiteral("COMPLEMENTO = :OBS, PR_CUSTO_ANTERIOR = :C0");
      break;
    case TTipoMovManual::Saida:
    case TTipoMovManual::Perdas:
      sets = QStringLiteral("QTD_ATUAL = :S1");
      break;
    case TTipoMovManual::AjustePreco:
      comEntrada = q > Currency();
      sets = QStringLiteral("COMPLEMENTO = :OBS, PR_CUSTO_ANTERIOR = :C0, PR_CUSTO = :C1");
      if (venda) sets += QStringLiteral(", PR_VENDA = :VENDA");
      break;
    }
    Currency s1 = mov.tipo == TTipoMovManual::Saida || mov.tipo == TTipoMovManual::Perdas ? s0 - q : s0;
    if (comEntrada) s1 = entrada(sets);
    if (mov.fornecedor > 0 && (mov.tipo == TTipoMovManual::Entrada || ajuste)) sets += QStringLiteral(", ULTFORN = :FORN");
    u.SetSQL(QStringLiteral("UPDATE PRODUTO SET ") + sets + QStringLiteral(" WHERE CODIGO = :C"));
    u.ParamByName(QStringLiteral("C")).SetAsInteger(mov.produto);
    if (auto *x = u.FindParam(QStringLiteral("OBS"))) x->SetAsString(mov.observacao);
    if (auto *x = u.FindParam(QStringLiteral("C0"))) x->SetAsCurrency(c0);
    if (auto *x = u.FindParam(QStringLiteral("C1"))) x->SetAsCurrency(c1);
    if (auto *x = u.FindParam(QStringLiteral("VENDA"))) x->SetAsCurrency(*venda);
    if (auto *x = u.FindParam(QStringLiteral("S1"))) x->SetAsCurrency(s1);
    if (auto *x = u.FindParam(QStringLiteral("HOJE"))) x->SetAsDate(QDate::currentDate());
    if (auto *x = u.FindParam(QStringLiteral("FORN"))) x->SetAsInteger(mov.fornecedor);
    if (auto *x = u.FindParam(QStringLiteral("ANTATU"))) x->SetAsString(duasCasas(s0) + QLatin1Char('/') + duasCasas(s1));
    if (auto *x = u.FindParam(QStringLiteral("MEDIO"))) x->SetAsCurrency(CustoMedio(s0, c0, q, c1));
    u.ExecSQL();

    if (ajuste) {
      if (venda)
        gravarLog(conexao, tr, mov, descricao, QStringLiteral("AJUSTE PRECO/VENDA/SALDO"),
                  QStringLiteral("ALTERACAO PRECO R$ ") + valorLog(*venda) + QStringLiteral(" | CUSTO R$ ") +
                      valorLog(c1));
      else
        gravarLog(conexao, tr, mov, descricao, QStringLiteral("AJUSTE CUSTO/SALDO"),
                  QStringLiteral("ALTERACAO CUSTO R$ ") + valorLog(c1) + QStringLiteral(" | VENDA MANTIDA R$ ") +
                      valorLog(vendaAnterior));
      gravaHistoricoPreco = true;
    }

    const int codigo =
        Numerador(conexao, QStringLiteral("ACERTA_ESTOQUE"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {});
    db::Query a(conexao, &tr);
    a.SetSQL(QStringLiteral("INSERT INTO ACERTA_ESTOQUE (CODIGO, DATA, FKPRODUTO, E_S, QTD_A, TRANSACAO) "
                            "VALUES (:C, :D, :P, :ES, :Q, :T)"));
    a.ParamByName(QStringLiteral("C")).SetAsInteger(codigo);
    a.ParamByName(QStringLiteral("D")).SetAsDate(QDate::currentDate());
    a.ParamByName(QStringLiteral("P")).SetAsInteger(mov.produto);
    a.ParamByName(QStringLiteral("ES"))
        .SetAsString(mov.tipo == TTipoMovManual::Saida || mov.tipo == TTipoMovManual::Perdas ? QStringLiteral("S")
                                                                                             : QStringLiteral("E"));
    a.ParamByName(QStringLiteral("Q")).SetAsCurrency(q);
    a.ParamByName(QStringLiteral("T"))
        .SetAsString((ajuste ? QStringLiteral("PRECO |") + mov.venda : mov.observacao).left(40));
    a.ExecSQL();
    tr.Commit();
  } catch (...) {
    if (tr.InTransaction()) tr.Rollback();
    throw;
  }
  // The price in force before the change goes to the price history, as the
  // product register records it.
  if (gravaHistoricoPreco) GravaUltimoPreco(conexao, mov.produto, vendaAnterior.toDouble(), mov.nomeUsuario);
  if (ajuste)
    return QStringLiteral("Preco de custo e estoque atualizados com sucesso!\r\rAlteracoes salvas e registradas no "
                          "sistema.");
  return QStringLiteral("Movimentacao de estoque registrada com sucesso!");
}

TFrmMovManual::TFrmMovManual(db::Connection &conexao, int produto, QWidget *parent)
    : ui::Form(parent), ui(std::make_unique<Ui::FrmMovManual>()), fConexao(conexao), fProduto(produto) {
  setObjectName(QStringLiteral("FrmMovManual"));
  setWindowTitle(QStringLiteral("Movimentação de Produtos "));
  auto *corpo = new QWidget(body());
  ui->setupUi(corpo);
  bodyLayout()->addWidget(corpo);
  setActions({{QStringLiteral("SpeedButton1"), QStringLiteral("Gravar"), [this] { SpeedButton1Click(); }, {}},
              {QStringLiteral("SpeedButton2"), QStringLiteral("Esc | Voltar"), [this] { SpeedButton2Click(); }, {}}});

  auto *grupo = new QButtonGroup(this);
  grupo->addButton(ui->rbEntrada, 0);
  grupo->addButton(ui->rbSaida, 1);
  grupo->addButton(ui->rbPerdas, 2);
  grupo->addButton(ui->rbAjuste, 3);
  connect(grupo, &QButtonGroup::idClicked, this, &TFrmMovManual::RadioGroup1Click);

  db::Query p(fConexao);
  p.SetSQL(QStringLiteral("SELECT P.CODBARRA, P.DESCRICAO, P.PR_CUSTO, P.PR_VENDA, P.QTD_ATUAL, P.MARGEM, "
                          "P.DT_CADASTRO, P.ULTFORN FROM PRODUTO P WHERE P.CODIGO = :C"));
  p.ParamByName(QStringLiteral("C")).SetAsInteger(fProduto);
  p.Open();
  int ultimoFornecedor = 0;
  if (!p.IsEmpty()) {
    ui->lblProduto->setText(p.FieldByName(QStringLiteral("CODBARRA")).AsString() + QStringLiteral(" - ") +
                            p.FieldByName(QStringLiteral("DESCRICAO")).AsString());
    ui->lblCadastro->setText(p.FieldByName(QStringLiteral("DT_CADASTRO")).AsDate().toString(QStringLiteral("dd/MM/yyyy")));
    ui->lblCusto->setText(p.FieldByName(QStringLiteral("PR_CUSTO")).AsCurrency().format(2));
    ui->lblMarkup->setText(p.FieldByName(QStringLiteral("MARGEM")).AsCurrency().format(2));
    ui->lblSaldo->setText(p.FieldByName(QStringLiteral("QTD_ATUAL")).AsCurrency().format(2));
    ui->Edit4->setText(p.FieldByName(QStringLiteral("PR_CUSTO")).AsCurrency().toFixed(2, QLatin1Char(',')));
    ui->Edit2->setText(p.FieldByName(QStringLiteral("PR_VENDA")).AsCurrency().toFixed(2, QLatin1Char(',')));
    ultimoFornecedor = p.FieldByName(QStringLiteral("ULTFORN")).AsInteger();
  }
  p.Close();
  db::Query f(fConexao);
  f.Open(QStringLiteral("SELECT CODIGO, RAZAO FROM PESSOA ORDER BY RAZAO"));
  ui->DBLookupComboBox1->addItem(QString(), 0);
  for (; !f.Eof(); f.Next())
    ui->DBLookupComboBox1->addItem(f.FieldByName(QStringLiteral("RAZAO")).AsString(),
                                   f.FieldByName(QStringLiteral("CODIGO")).AsInteger());
  f.Close();
  if (fConexao.InTransaction()) fConexao.Commit();
  ui->DBLookupComboBox1->setCurrentIndex(std::max(0, ui->DBLookupComboBox1->findData(ultimoFornecedor)));
  ui->rbEntrada->setChecked(true);
  RadioGroup1Click(0);
}

TFrmMovManual::~TFrmMovManual() = default;

TTipoMovManual TFrmMovManual::Tipo() const {
  if (ui->rbSaida->isChecked()) return TTipoMovManual::Saida;
  if (ui->rbPerdas->isChecked()) return TTipoMovManual::Perdas;
  if (ui->rbAjuste->isChecked()) return TTipoMovManual::AjustePreco;
  return TTipoMovManual::Entrada;
}

void TFrmMovManual::RadioGroup1Click(int tipo) {
  const bool fornecedor = tipo == 0 || tipo == 3;
  ui->DBLookupComboBox1->setVisible(fornecedor);
  ui->lblFornecedor->setVisible(fornecedor);
  ui->Edit2->setEnabled(tipo == 3);
  ui->Edit3->setEnabled(tipo != 2);
  switch (tipo) {
  case 1: ui->Edit3->setText(QStringLiteral("SAIDA MANUAL CAD.PRODUTO")); break;
  case 2: ui->Edit3->setText(QStringLiteral("PERDAS/DISCARTES")); break;
  default: ui->Edit3->setText(QStringLiteral("ENTRADA MANUAL CAD.PRODUTO")); break;
  }
}

void TFrmMovManual::SpeedButton1Click() {
  TMovManual mov;
  mov.produto = fProduto;
  mov.tipo = Tipo();
  mov.quantidade = ui->Edit1->text();
  mov.custo = ui->Edit4->text();
  mov.venda = ui->Edit2->text();
  mov.observacao = ui->Edit3->text();
  mov.fornecedor = ui->DBLookupComboBox1->currentData().toInt();
  if (Dados) {
    mov.usuario = Dados->idUsuario;
    mov.nomeUsuario = Dados->vUsuario;
    mov.empresa = Dados->idEmpresa;
  }
  QString mensagem;
  try {
    mensagem = GravarMovimentacaoManual(fConexao, mov);
  } catch (const Exception &e) {
    ui::warning(e.message());
    return;
  }
  ui::information(mensagem);
  accept();
}

void TFrmMovManual::SpeedButton2Click() { reject(); }

void TFrmMovManual::MostrarInformacoes(const TInformacoesMovimentacao &info) {
  ui->ultcom->setText(info.ultcom);
  ui->ultnf->setText(info.ultnf);
  ui->ultqtc->setText(info.ultqtc);
  ui->prcust->setText(info.prcust);
  ui->Ultsaid->setText(info.Ultsaid);
  ui->numultve->setText(info.numultve);
  ui->qtdven->setText(info.qtdven);
  ui->infosai->setText(info.infosai.trimmed());
  ui->Temultven->setText(info.Temultven);
  ui->tempest->setText(info.tempest);
}

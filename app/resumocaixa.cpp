#include "resumocaixa.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"

#include "core/dados.h"
#include "core/financeiro.h"
#include "core/rotinas.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"
#include "platform/rtl/exception.h"

#include <QFile>
#include <QLocale>
#include <QTableWidgetItem>

#include "ui_resumocaixa.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Each part is grouped by its history and type; only lines with an amount stay.
const char *const SqlConsulta = R"(SELECT HISTORICO, TIPO, ENTRADA, SAIDA FROM (
SELECT CAST('ABERTURA DE CAIXA' AS VARCHAR(200)) AS HISTORICO, CAST('D' AS CHAR(1)) AS TIPO,
       CAST(SUM(CM.ENTRADA) AS NUMERIC(18,2)) AS ENTRADA, CAST(0 AS NUMERIC(18,2)) AS SAIDA
FROM CONTAS_MOVIMENTO CM
WHERE CM.ID_USUARIO = :ID AND CM.LOTE = :LOTE AND CM.FKVENDA = 0 AND TRIM(CM.HISTORICO) = 'ABERTURA DE CAIXA'
UNION ALL
SELECT 'SUPRIMENTO DE CAIXA', 'D', SUM(CM.ENTRADA), 0
FROM CONTAS_MOVIMENTO CM
WHERE CM.ID_USUARIO = :ID AND CM.LOTE = :LOTE AND CM.FKVENDA = 0 AND TRIM(CM.HISTORICO) <> 'ABERTURA DE CAIXA'
  AND CM.HISTORICO NOT STARTING WITH 'RECEBIMENTO OS' AND CM.HISTORICO NOT STARTING WITH 'SINAL OS'
  AND CM.HISTORICO NOT STARTING WITH 'ESTORNO'
UNION ALL
SELECT CX.HISTORICO, COALESCE(FP.TIPO, 'D'), SUM(CX.ENTRADA), SUM(CX.SAIDA)
FROM CAIXA CX LEFT JOIN FORMA_PAGAMENTO FP ON FP.CODIGO = CX.FPG
WHERE CX.ID_USUARIO = :ID AND CX.ID_SUBCAIXA = :LOTE AND CX.TIPO_MOVIMENTO = 'OS'
GROUP BY CX.HISTORICO, COALESCE(FP.TIPO, 'D')
UNION ALL
SELECT CM.HISTORICO, 'D', 0, SUM(CM.SAIDA)
FROM CONTAS_MOVIMENTO CM
WHERE CM.ID_USUARIO = :ID AND CM.LOTE = :LOTE AND CM.FKVENDA = 0
  AND CM.HISTORICO NOT STARTING WITH 'RECEBIMENTO OS' AND CM.HISTORICO NOT STARTING WITH 'SINAL OS'
  AND CM.HISTORICO NOT STARTING WITH 'ESTORNO PAGTO OS' AND CM.HISTORICO NOT STARTING WITH 'ESTORNO RECEB. OS'
GROUP BY CM.HISTORICO
UNION ALL
SELECT 'REC.' || P.RAZAO, COALESCE(FP.TIPO, 'D'), SUM(R.VALOR_RECEBIDO), 0
FROM CRRECEBIMENTO R JOIN CRECEBER CR ON CR.CODIGO = R.FKRECEBER
LEFT JOIN PESSOA P ON P.CODIGO = CR.FKCLIENTE LEFT JOIN FORMA_PAGAMENTO FP ON FP.CODIGO = R.FPG
WHERE R.FKUSUARIO = :ID AND R.ID_SUBCAIXA = :LOTE
GROUP BY P.RAZAO, COALESCE(FP.TIPO, 'D')
UNION ALL
SELECT FP.DESCRICAO, FP.TIPO, SUM(F.VALOR - COALESCE(F.TROCO, 0)), 0
FROM VENDAS_FPG F JOIN FORMA_PAGAMENTO FP ON FP.CODIGO = F.ID_FORMA
WHERE F.VALOR > 0 AND F.SITUACAO = 'F' AND F.VENDAS_MASTER IN
      (SELECT CM.FKVENDA FROM CONTAS_MOVIMENTO CM WHERE CM.ID_USUARIO = :ID AND CM.LOTE = :LOTE AND CM.FKVENDA > 0)
GROUP BY FP.DESCRICAO, FP.TIPO
) WHERE ENTRADA > 0 OR SAIDA > 0)";

const QLocale Brasil(QLocale::Portuguese, QLocale::Brazil);

QString moeda(Currency v) { return Brasil.toString(v.toDouble(), 'f', 2); }

void bindTurno(db::Query &q, int lote, int usuario) {
  q.ParamByName(u"LOTE"_s).SetAsInteger(lote);
  q.ParamByName(u"USUARIO"_s).SetAsInteger(usuario);
}

} // namespace

int TResumo::proximoCodigo(db::Transaction &tr) {
  db::Query q(conexao_, &tr);
  q.Open(u"SELECT NEXT VALUE FOR GEN_RESUMO_CAIXA FROM RDB$DATABASE"_s);
  return int(q.Fields()[0]->AsInt64());
}

void TResumo::LimpaResumo(int lote, int usuario, db::Transaction &tr) {
  db::Query q(conexao_, &tr);
  q.SetSQL(u"DELETE FROM RESUMO_CAIXA WHERE LOTE = :LOTE AND USUARIO = :USUARIO"_s);
  bindTurno(q, lote, usuario);
  q.ExecSQL();
}

void TResumo::GetResumo(int lote, int usuario, db::Query &linha, db::Transaction &tr) {
  Codigo = proximoCodigo(tr);
  Lote = lote;
  Usuario = usuario;
  Fpg = 0;
  Caixa = Dados->idCaixa;
  FkEmpresa = Dados->idEmpresa;
  Data = QDateTime::currentDateTime();
  Flag = u"A"_s;
  Historico = linha.FieldByName(u"HISTORICO"_s).AsString();
  Tipo = linha.FieldByName(u"TIPO"_s).AsString();
  Entrada = linha.FieldByName(u"ENTRADA"_s).AsCurrency();
  Saida = linha.FieldByName(u"SAIDA"_s).AsCurrency();
}

void TResumo::LimpaFechamento(int lote, int usuario, db::Transaction &tr) {
  db::Query q(conexao_, &tr);
  q.SetSQL(u"DELETE FROM RESUMO_CAIXA WHERE LOTE = :LOTE AND USUARIO = :USUARIO AND FLAG = 'B'"_s);
  bindTurno(q, lote, usuario);
  q.ExecSQL();
}

void TResumo::InsereResumo(db::Transaction &tr) {
  LimpaFechamento(Lote, Usuario, tr);
  db::Query q(conexao_, &tr);
  q.SetSQL(u"INSERT INTO RESUMO_CAIXA (CODIGO, LOTE, USUARIO, FPG, CAIXA, FKEMPRESA, DATA_HORA, HISTORICO, TIPO, "
           "ENTRADA, SAIDA, FLAG) VALUES (:CODIGO, :LOTE, :USUARIO, :FPG, :CAIXA, :FKEMPRESA, :DATA_HORA, :HISTORICO, "
           ":TIPO, :ENTRADA, :SAIDA, :FLAG)"_s);
  q.ParamByName(u"CODIGO"_s).SetAsInteger(Codigo);
  bindTurno(q, Lote, Usuario);
  q.ParamByName(u"FPG"_s).SetAsInteger(Fpg);
  q.ParamByName(u"CAIXA"_s).SetAsInteger(Caixa);
  q.ParamByName(u"FKEMPRESA"_s).SetAsInteger(FkEmpresa);
  q.ParamByName(u"DATA_HORA"_s).SetAsDateTime(Data);
  q.ParamByName(u"HISTORICO"_s).SetAsString(Historico.left(200));
  q.ParamByName(u"TIPO"_s).SetAsString(Tipo);
  q.ParamByName(u"ENTRADA"_s).SetAsCurrency(Entrada);
  q.ParamByName(u"SAIDA"_s).SetAsCurrency(Saida);
  q.ParamByName(u"FLAG"_s).SetAsString(Flag);
  q.ExecSQL();
}

void TResumo::FechaCaixa(int lote, int usuario, Currency contado, db::Transaction &tr) {
  Codigo = proximoCodigo(tr);
  Lote = lote;
  Usuario = usuario;
  Fpg = Dados->buscafpg(u"D"_s);
  Caixa = Dados->idCaixa;
  FkEmpresa = Dados->idEmpresa;
  Data = QDateTime::currentDateTime();
  Flag = u"B"_s;
  Historico = u"FECHAMENTO DE CAIXA"_s;
  Tipo = u"D"_s;
  Entrada = Currency();
  Saida = Currency::fromDouble(std::round(contado.toDouble() * 100.0) / 100.0);
}

Currency TResumo::Dinheiro(int lote, int usuario) {
  db::Query q(conexao_);
  q.SetSQL(u"SELECT SUM(ENTRADA - SAIDA) FROM RESUMO_CAIXA WHERE LOTE = :LOTE AND USUARIO = :USUARIO "
           "AND TIPO = 'D' AND FLAG = 'A'"_s);
  bindTurno(q, lote, usuario);
  q.Open();
  return q.Fields()[0]->IsNull() ? Currency() : q.Fields()[0]->AsCurrency();
}

void TResumo::GeraCaixa(int lote, int usuario) {
  db::Query grupos(conexao_);
  grupos.SetSQL(u"SELECT R.FPG, FP.FKCONTADESTINO, SUM(R.ENTRADA) AS ENTRADA, SUM(R.SAIDA) AS SAIDA "
                "FROM RESUMO_CAIXA R JOIN FORMA_PAGAMENTO FP ON FP.DESCRICAO = R.HISTORICO AND FP.GERACR IN ('X', 'D') "
                "WHERE R.LOTE = :LOTE AND R.USUARIO = :USUARIO GROUP BY R.FPG, FP.FKCONTADESTINO"_s);
  bindTurno(grupos, lote, usuario);
  grupos.Open();
  db::Query plano(conexao_);
  plano.SetSQL(u"SELECT ID_PLANO_VENDA FROM EMPRESA WHERE CODIGO = :CODIGO"_s);
  plano.ParamByName(u"CODIGO"_s).SetAsInteger(Dados->idEmpresa);
  plano.Open();
  const int idPlano = plano.IsEmpty() ? 0 : plano.Fields()[0]->AsInteger();
  db::Query qryCaixa(conexao_);
  qryCaixa.SetSQL(u"SELECT * FROM CAIXA WHERE CODIGO = -1"_s);
  LigaEventosCaixa(qryCaixa);
  qryCaixa.Open();
  for (; !grupos.Eof(); grupos.Next()) {
    const QDateTime agora = QDateTime::currentDateTime();
    qryCaixa.Append();
    auto campo = [&](const char *nome) -> db::Field & { return qryCaixa.FieldByName(QLatin1String(nome)); };
    campo("EMISSAO").SetAsDate(agora.date());
    campo("HORA_EMISSAO").SetAsTime(agora.time());
    campo("EMPRESA").SetAsInteger(Dados->idEmpresa);
    campo("ID_USUARIO").SetAsInteger(Dados->idUsuario);
    campo("TIPO_MOVIMENTO").SetAsString(u"VA"_s);
    campo("DOC").SetAsString(u"CX."_s + QString::number(Dados->idCaixa));
    const QString historico = u"FECHAMENTO DO CX:"_s + Dados->vConta + u"-"_s + Dados->vUsuario + u"-"_s +
                              agora.toString(u"dd/MM/yyyy hh:mm:ss"_s);
    campo("HISTORICO").SetAsString(historico.left(50));
    campo("ENTRADA").SetAsCurrency(grupos.FieldByName(u"ENTRADA"_s).AsCurrency());
    campo("SAIDA").SetAsCurrency(grupos.FieldByName(u"SAIDA"_s).AsCurrency());
    campo("FKPLANO").SetAsInteger(idPlano);
    campo("FKCONTA").SetAsInteger(grupos.FieldByName(u"FKCONTADESTINO"_s).AsInteger());
    campo("FPG").SetAsInteger(grupos.FieldByName(u"FPG"_s).AsInteger());
    campo("RESUMO_CAIXA").SetAsString(u"S"_s);
    campo("TRANSFERENCIA").SetAsInteger(0);
    qryCaixa.Post();
  }
}

void TResumo::Reconstroi(int lote, int usuario) {
  db::Transaction tr(conexao_);
  tr.StartTransaction();
  try {
    // Touching the shift's movements first makes a second terminal rebuilding
    // the same shift wait for this one, so the two sets of lines never mix.
    db::Query trava(conexao_, &tr);
    trava.SetSQL(u"UPDATE CONTAS_MOVIMENTO SET LOTE = LOTE WHERE LOTE = :LOTE AND ID_USUARIO = :USUARIO"_s);
    bindTurno(trava, lote, usuario);
    trava.ExecSQL();
    LimpaResumo(lote, usuario, tr);
    db::Query qryConsulta(conexao_, &tr);
    qryConsulta.SetSQL(QString::fromUtf8(SqlConsulta));
    qryConsulta.ParamByName(u"ID"_s).SetAsInteger(usuario);
    qryConsulta.ParamByName(u"LOTE"_s).SetAsInteger(lote);
    qryConsulta.Open();
    for (; !qryConsulta.Eof(); qryConsulta.Next()) {
      GetResumo(lote, usuario, qryConsulta, tr);
      InsereResumo(tr);
    }
    tr.Commit();
  } catch (const std::exception &e) {
    if (tr.InTransaction()) tr.Rollback();
    throw Exception(QString::fromUtf8(e.what()));
  }
}

TfrmResumoCaixa::TfrmResumoCaixa(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmResumoCaixa>()), Resumo(*Dados->Conexao) {
  ui_->setupUi(this);
  ui_->DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  setActions({{u"btnImprimir"_s, {}, [this] { btnImprimirClick(); }, {}},
              {u"btnRecibo"_s, {}, [this] { btnReciboClick(); }, {}},
              {u"btnVisualizar"_s, {}, [this] { Imprime(); }, {}},
              {u"btnFinalizar"_s, {}, [this] { btnFinalizarClick(); }, {}},
              {u"btnSair"_s, {}, [this] { close(); }, {}}});
}

TfrmResumoCaixa::~TfrmResumoCaixa() = default;

int TfrmResumoCaixa::modo() const { return property("Tag").toInt(); }

void TfrmResumoCaixa::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  if (mostrado_) return;
  mostrado_ = true;
  const bool fechando = modo() == 1;
  bool exibe = true;
  if (fechando) {
    db::Query e(*Dados->Conexao);
    e.SetSQL(u"SELECT EXIBE_RESUMO_CAIXA FROM EMPRESA WHERE CODIGO = :CODIGO"_s);
    e.ParamByName(u"CODIGO"_s).SetAsInteger(Dados->idEmpresa);
    e.Open();
    // Otherwise the till is closed blind: the operator never sees the expected amounts.
    exibe = !e.IsEmpty() && e.Fields()[0]->AsString() == u"S";
    ui_->btnImprimir->setVisible(exibe);
  }
  ui_->pnlValor->setVisible(fechando && !VwResumo);
  ui_->btnFinalizar->setVisible(fechando && !VwResumo);
  ui_->pnlTotais->setVisible(exibe);
  ui_->DBGrid1->setColumnHidden(1, !exibe);
  ui_->DBGrid1->setColumnHidden(2, !exibe);
  ui_->btnRecibo->setVisible(fechando && !exibe && !VwResumo);
  if (VwResumo) ui_->btnImprimir->hide();
  ExecutaSql();
}

void TfrmResumoCaixa::ExecutaSql() {
  if (modo() == 1) Resumo.Reconstroi(FLote, FUsuario);
  OpenTabela();
  Dinheiro();
}

void TfrmResumoCaixa::OpenTabela() {
  db::Query q(*Dados->Conexao);
  q.SetSQL(u"SELECT HISTORICO, ENTRADA, SAIDA FROM RESUMO_CAIXA WHERE LOTE = :LOTE AND USUARIO = :USUARIO "
           "ORDER BY FLAG, HISTORICO"_s);
  bindTurno(q, FLote, FUsuario);
  q.Open();
  Currency entrada, saida;
  ui_->DBGrid1->setRowCount(0);
  for (; !q.Eof(); q.Next()) {
    const int r = ui_->DBGrid1->rowCount();
    ui_->DBGrid1->insertRow(r);
    const Currency e = q.FieldByName(u"ENTRADA"_s).AsCurrency(), s = q.FieldByName(u"SAIDA"_s).AsCurrency();
    entrada += e;
    saida += s;
    ui_->DBGrid1->setItem(r, 0, new QTableWidgetItem(q.FieldByName(u"HISTORICO"_s).AsString()));
    for (const auto &[coluna, valor] : {std::pair{1, e}, std::pair{2, s}}) {
      auto *item = new QTableWidgetItem(moeda(valor));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      ui_->DBGrid1->setItem(r, coluna, item);
    }
  }
  ui_->TENTRADA->setText(moeda(entrada));
  ui_->TSAIDA->setText(moeda(saida));
  ui_->TTOTAL->setText(moeda(entrada - saida));
}

Currency TfrmResumoCaixa::Dinheiro() {
  vDinheiro = Resumo.Dinheiro(FLote, FUsuario);
  ui_->lblDinheiro->setText(moeda(vDinheiro));
  return vDinheiro;
}

Currency TfrmResumoCaixa::valorContado() const {
  const QString texto = ui_->edtValor->text().trimmed();
  if (texto.isEmpty()) return {};
  bool ok = false;
  double v = Brasil.toDouble(texto, &ok);
  if (!ok) v = texto.toDouble(&ok);
  if (!ok) throw Exception(u"'"_s + texto + u"' não é um valor válido"_s);
  return Currency::fromDouble(v);
}

void TfrmResumoCaixa::registraFechamento() {
  const Currency contado = valorContado();
  if (Dinheiro() == Currency() && contado != Currency())
    throw Exception(u"Atenção! Total em dinheiro no caixa à zero!!"_s);
  db::Transaction tr(*Dados->Conexao);
  tr.StartTransaction();
  try {
    Resumo.LimpaFechamento(FLote, FUsuario, tr);
    Resumo.FechaCaixa(FLote, FUsuario, contado, tr);
    Resumo.InsereResumo(tr);
    tr.Commit();
  } catch (const std::exception &e) {
    if (tr.InTransaction()) tr.Rollback();
    throw Exception(QString::fromUtf8(e.what()));
  }
  Dinheiro();
  OpenTabela();
}

void TfrmResumoCaixa::btnFinalizarClick() {
  if (modo() != 1 || !ui_->btnFinalizar->isVisible()) return;
  const Currency contado = valorContado();
  const Currency esperado = Dinheiro();
  if (esperado == Currency() && contado != Currency())
    throw Exception(u"Atenção! Total em dinheiro no caixa à zero!!"_s);
  if (esperado != Currency() && contado == Currency())
    throw Exception(u"Atenção! Informe o total em dinheiro no caixa!!"_s);
  registraFechamento();
  Resumo.GeraCaixa(FLote, FUsuario);
  Dados->vPodeFecharCaixa = true;
  // A failed print leaves the ledger rows and the form open.
  Imprime();
  close();
}

void TfrmResumoCaixa::btnImprimirClick() {
  if (modo() == 1) {
    registraFechamento();
    if (ui_->DBGrid1->rowCount() == 0) return;
  }
  Imprime();
}

void TfrmResumoCaixa::btnReciboClick() {
  if (modo() == 1) registraFechamento();
  const QString caminho = report::Report::templatePath(u"RelReciboCaixaBobina"_s);
  if (!QFile::exists(caminho)) throw Exception(u"Relatório não encontrado: "_s + caminho);
  db::Query resumo(*Dados->Conexao);
  QString mensagem;
  if (!CarregarResumoCaixa(0, FLote, FUsuario, resumo, mensagem)) throw Exception(mensagem);
  report::Report rel = report::Report::load(u"RelReciboCaixaBobina"_s);
  report::QueryDataSource dados(resumo);
  rel.setDataSource(u"frxDBResumo"_s, &dados);
  publicaVariaveis(rel);
  ExibirRelatorio()(rel.prepare());
}

void TfrmResumoCaixa::publicaVariaveis(report::Report &rel) {
  PublicaEmpresa(rel);
  for (const char *v : {"CAIXA", "USUARIO", "VALOR", "ENTRADAD", "SAIDAD", "TOTALD", "ENTRADAT", "SAIDAT", "TOTALT"})
    rel.setVariable(QString::fromLatin1(v), Variavel(QString::fromLatin1(v)));
  const QString parametros = u"DATA: "_s + DataRel(QDate::currentDate()) + u" | USUÁRIO: "_s + Dados->vUsuario +
                             u" | CAIXA: "_s + QString::number(Dados->idCaixa);
  rel.setVariable(u"PARAMETROS"_s, parametros);
}

QString TfrmResumoCaixa::Variavel(const QString &nome) {
  if (nome == u"CAIXA") return Dados->vConta;
  if (nome == u"USUARIO") return Dados->vUsuario;
  if (nome == u"VALOR") return moeda(valorContado());
  db::Query q(*Dados->Conexao);
  q.SetSQL(u"SELECT CASE WHEN TIPO = 'D' THEN 'D' ELSE 'T' END AS GRUPO, SUM(ENTRADA) AS ENTRADA, SUM(SAIDA) AS SAIDA "
           "FROM RESUMO_CAIXA WHERE LOTE = :LOTE AND USUARIO = :USUARIO GROUP BY 1"_s);
  bindTurno(q, FLote, FUsuario);
  q.Open();
  Currency ent[2], sai[2];
  for (; !q.Eof(); q.Next()) {
    const int i = q.Fields()[0]->AsString() == u"D" ? 0 : 1;
    ent[i] = q.Fields()[1]->AsCurrency();
    sai[i] = q.Fields()[2]->AsCurrency();
  }
  if (nome == u"ENTRADAD") return moeda(ent[0]);
  if (nome == u"SAIDAD") return moeda(sai[0]);
  // After the closing line: counted less expected cash.
  if (nome == u"TOTALD") return moeda(sai[0] - ent[0]);
  if (nome == u"ENTRADAT") return moeda(ent[1]);
  if (nome == u"SAIDAT") return moeda(sai[1]);
  if (nome == u"TOTALT") return moeda(ent[1] - sai[1]);
  return {};
}

void TfrmResumoCaixa::Imprime() {
  db::Query t(*Dados->Conexao);
  t.SetSQL(u"SELECT TIPOFECHAMENTO, MEIAFOLHA FROM VENDAS_TERMINAIS WHERE NOME = :NOME"_s);
  t.ParamByName(u"NOME"_s).SetAsString(Dados->nometerminal);
  t.Open();
  const QString tipo = t.IsEmpty() ? QString() : t.Fields()[0]->AsString().trimmed();
  const QString meia = t.IsEmpty() ? QString() : t.Fields()[1]->AsString().trimmed();
  QString sufixo;
  if (tipo == u"0" && meia == u"N")
    sufixo = u"Padrao"_s;
  else if (tipo == u"0" && meia == u"S")
    sufixo = u"_Meia"_s;
  else if (tipo == u"1")
    sufixo = u"A4_D"_s;
  else if (tipo == u"2")
    sufixo = u"80_D"_s;
  else if (tipo == u"3")
    sufixo = u"80mm"_s;
  else
    throw Exception(u"Tipo de fechamento inválido: "_s + tipo);
  const QString nome = u"RelResumoCaixa"_s + sufixo;
  const QString caminho = report::Report::templatePath(nome);
  if (!QFile::exists(caminho)) throw Exception(u"Relatório não encontrado: "_s + caminho);

  db::Query resumo(*Dados->Conexao), produtos(*Dados->Conexao), vendas(*Dados->Conexao);
  QString mensagem;
  if (!CarregarResumoCaixa(0, FLote, FUsuario, resumo, mensagem)) throw Exception(mensagem);
  report::Report rel = report::Report::load(nome);
  report::QueryDataSource dResumo(resumo), dProdutos(produtos), dVendas(vendas);
  rel.setDataSource(u"frxDBResumo"_s, &dResumo);
  if (tipo == u"1" || tipo == u"2") {
    try {
      if (!CarregarResumoCaixa(1, FLote, FUsuario, produtos, mensagem))
        throw Exception(mensagem.isEmpty() ? u"Erro interno: Fechamento sem produtos, use o da bobina!!!"_s : mensagem);
      vendas.SetSQL(u"SELECT VM.CODIGO, VM.DATA_EMISSAO AS DATA, VM.DESCONTO, VM.ACRESCIMO, P.RAZAO, VM.TOTAL, "
                    "COUNT(VD.CODIGO) AS ITENS, SUM(VD.TOTAL) AS TOTAL_GERAL FROM VENDAS_MASTER VM "
                    "JOIN VENDAS_DETALHE VD ON VD.FKVENDA = VM.CODIGO LEFT JOIN PESSOA P ON P.CODIGO = VM.ID_CLIENTE "
                    "WHERE VM.LOTE = :LOTE AND VM.FK_USUARIO = :USUARIO AND VM.SITUACAO = 'F' "
                    "GROUP BY VM.CODIGO, VM.DATA_EMISSAO, VM.DESCONTO, VM.ACRESCIMO, P.RAZAO, VM.TOTAL "
                    "ORDER BY VM.DATA_EMISSAO"_s);
      bindTurno(vendas, FLote, FUsuario);
      vendas.Open();
    } catch (const std::exception &e) {
      throw Exception(u"Erro ao executar fechamento de produtos: "_s + QString::fromUtf8(e.what()));
    }
    rel.setDataSource(u"frxDBProdutos"_s, &dProdutos);
    rel.setDataSource(u"frxDBVendas"_s, &dVendas);
  }
  publicaVariaveis(rel);
  ExibirRelatorio()(rel.prepare());
}

#include "acoesprodutos.h"

#include "cardex.h"

#include "core/numerador.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/textcodec.h"

#include <QDate>
#include <QDir>

namespace {

int proximoCodigo(db::Connection &c) {
  return Numerador(c, QStringLiteral("PRODUTO"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {});
}

void commitLeitura(db::Connection &c) {
  if (c.InTransaction() && !c.DefaultTransaction().Explicit()) c.Commit();
}

// A field of the export: its separator and line breaks would split the record.
QString campo(const QString &v) {
  QString t = v.trimmed();
  t.replace(QLatin1Char(';'), QLatin1Char(','));
  t.replace(QLatin1Char('\r'), QLatin1Char(' '));
  t.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return t;
}

QString numero(Currency v) { return v.toFixed(2); }

} // namespace

void PreencheNovoProduto(db::Connection &conexao, db::Query &q, int empresa) {
  db::Query e(conexao);
  e.SetSQL(QStringLiteral("SELECT CODIGO, CFOP, ALIQ_ICMS, ALIQ_PIS, ALIQ_COF, ALIQ_IPI, CST_ICMS, CST_ENTRADA, "
                          "CST_SAIDA, CST_IPI, CSOSN, CCLASSTRIB FROM EMPRESA WHERE CODIGO = :E"));
  e.ParamByName(QStringLiteral("E")).SetAsInteger(empresa);
  e.Open();
  auto f = [&q](const char *nome) -> db::Field & { return q.FieldByName(QLatin1String(nome)); };
  auto de = [&e](const char *nome) {
    return e.IsEmpty() ? db::ParamValue() : e.FieldByName(QLatin1String(nome)).Value();
  };
  if (f("CODIGO").IsNull() || f("CODIGO").AsInteger() == 0) f("CODIGO").SetAsInteger(proximoCodigo(conexao));
  f("TIPO").SetAsString(QStringLiteral("00-MERCADORIA PARA REVENDA"));
  f("ATIVO").SetAsString(QStringLiteral("S"));
  for (const char *n : {"REMEDIO", "FABRICADO", "GRADE", "COMPOSICAO", "CONTROLA_ESTOQUE_GRADE", "COMBUSTIVEL"})
    f(n).SetAsString(QStringLiteral("N"));
  f("UNIDADE").SetAsString(QStringLiteral("UN"));
  for (const char *n : {"PR_CUSTO2", "PERC_CUSTO", "PR_VENDA", "PR_CUSTO"})
    f(n).SetAsCurrency(Currency());
  f("QTD_MIN").SetAsCurrency(Currency(1));
  for (const char *n :
       {"ESTOQUE_INICIAL", "E_MEDIO", "MARGEM", "QTD_ATUAL", "QTD_ATACADO", "PR_CUSTO_ANTERIOR", "PR_VENDA_ANTERIOR",
        "ULT_COMPRA", "ULT_COMPRA_ANTERIOR", "PRECO_ATACADO", "COMISSAO", "DESCONTO", "REDUCAO_BASE", "FCP"})
    f(n).SetAsCurrency(Currency());
  f("NCM").SetAsString(QStringLiteral("00000000"));
  f("EMPRESA").SetAsInteger(empresa);
  f("CFOP").SetValue(de("CFOP"));
  f("ALIQ_ICM").SetValue(de("ALIQ_ICMS"));
  f("ALIQ_PIS").SetValue(de("ALIQ_PIS"));
  f("ALIQ_COF").SetValue(de("ALIQ_COF"));
  f("ALIQ_IPI").SetValue(de("ALIQ_IPI"));
  f("CSTICMS").SetValue(de("CST_ICMS"));
  f("CSTE").SetValue(de("CST_ENTRADA"));
  f("CSTS").SetValue(de("CST_SAIDA"));
  f("CSTIPI").SetValue(de("CST_IPI"));
  f("CSOSN").SetValue(de("CSOSN"));
  for (const char *n : {"PRECO_VARIAVEL", "IMPCOZ", "PAGA_COMISSAO", "SERVICO", "PRODUTO_PESADO", "USA_TAB_PRECO",
                        "INTERNET", "TRIBUTACAO_MONOFASICA", "IND_MONOFASICO_IBSCBS"})
    f(n).SetAsString(QStringLiteral("N"));
  f("APLICACAO").SetAsString(QString());
  f("EFISCAL").SetAsString(QStringLiteral("S"));
  f("RESTAUTANTE").SetAsString(QStringLiteral("S"));
  f("TEMPO_ESPERA").SetAsInteger(1);
  f("ORDEM_TOUCH").SetAsString(QStringLiteral("A"));
  QString cclass = e.IsEmpty() ? QString() : e.FieldByName(QStringLiteral("CCLASSTRIB")).AsString().trimmed();
  if (cclass.isEmpty()) cclass = QStringLiteral("000001");
  f("CCLASSTRIB").SetAsString(cclass);
  f("CST_IBS_CBS").SetAsString(cclass.left(3));
  e.Close();
}

bool CopiaProdutoDuplicado(db::Connection &conexao, int codigo, db::Query &destino) {
  db::Query o(conexao);
  o.SetSQL(QStringLiteral("SELECT * FROM PRODUTO WHERE CODIGO = :C"));
  o.ParamByName(QStringLiteral("C")).SetAsInteger(codigo);
  o.Open();
  if (o.IsEmpty()) {
    o.Close();
    return false;
  }
  const QStringList deFora = {QStringLiteral("CODIGO"), QStringLiteral("QTD_ATUAL"), QStringLiteral("CODBARRA")};
  for (const auto &origem : o.Fields()) {
    const QString nome = origem->FieldName().toUpper();
    if (deFora.contains(nome)) continue;
    db::Field *d = destino.FindField(nome);
    if (!d || d->ReadOnly()) continue;
    try {
      d->SetValue(origem->Value());
    } catch (const std::exception &) {
      // A column of another type or size in the register's query is left as it is.
    }
  }
  o.Close();
  db::Field &cod = destino.FieldByName(QStringLiteral("CODIGO"));
  if (cod.IsNull() || cod.AsInteger() == 0) cod.SetAsInteger(proximoCodigo(conexao));
  destino.FieldByName(QStringLiteral("CODBARRA")).Clear();
  destino.FieldByName(QStringLiteral("QTD_ATUAL")).SetAsCurrency(Currency());
  if (db::Field *cad = destino.FindField(QStringLiteral("DATA_CADASTRO"))) cad->SetAsDate(QDate::currentDate());
  return true;
}

int ClonarProdutos(db::Connection &conexao, int origem, int destino) {
  if (conexao.InTransaction()) conexao.Commit();
  conexao.StartTransaction();
  int copiados = 0;
  try {
    db::Query o(conexao);
    o.SetSQL(QStringLiteral("SELECT * FROM PRODUTO WHERE EMPRESA = :E ORDER BY CODIGO"));
    o.ParamByName(QStringLiteral("E")).SetAsInteger(origem);
    o.Open();
    db::Query n(conexao);
    n.SetSQL(QStringLiteral("SELECT * FROM PRODUTO WHERE CODIGO = -1"));
    n.SetUpdateTable(QStringLiteral("PRODUTO"));
    n.Open();
    for (o.First(); !o.Eof(); o.Next()) {
      n.Append();
      for (const auto &c : o.Fields()) {
        db::Field *d = n.FindField(c->FieldName());
        if (d && !d->ReadOnly()) d->SetValue(c->Value());
      }
      n.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(proximoCodigo(conexao));
      n.FieldByName(QStringLiteral("EMPRESA")).SetAsInteger(destino);
      for (const char *z : {"PR_CUSTO", "PR_VENDA", "QTD_ATUAL"})
        n.FieldByName(QLatin1String(z)).SetAsCurrency(Currency());
      n.Post();
      ++copiados;
    }
    o.Close();
    n.Close();
    conexao.Commit();
  } catch (...) {
    if (conexao.InTransaction()) conexao.Rollback();
    throw;
  }
  return copiados;
}

void ExcluirProduto(db::Connection &conexao, int codigo) {
  const QString recusa = QStringLiteral("O produto possui movimentações e não pode ser excluído!\n");
  // Documents and stock rows name the product without a foreign key: they are
  // looked for, so that a sold or bought product never loses its history.
  db::Query m(conexao);
  m.SetSQL(QStringLiteral("SELECT FIRST 1 1 FROM RDB$DATABASE WHERE "
                          "EXISTS (SELECT 1 FROM VENDAS_DETALHE WHERE ID_PRODUTO = :C) OR "
                          "EXISTS (SELECT 1 FROM VENDAS_COMPOSICAO WHERE ID_PRODUTO = :C) OR "
                          "EXISTS (SELECT 1 FROM NFE_DETALHE WHERE ID_PRODUTO = :C) OR "
                          "EXISTS (SELECT 1 FROM NFCE_DETALHE WHERE ID_PRODUTO = :C) OR "
                          "EXISTS (SELECT 1 FROM COMPRA_ITENS WHERE FK_PRODUTO = :C) OR "
                          "EXISTS (SELECT 1 FROM ACERTA_ESTOQUE WHERE FKPRODUTO = :C)"));
  m.ParamByName(QStringLiteral("C")).SetAsInteger(codigo);
  bool movimentado = false;
  try {
    m.Open();
    movimentado = !m.IsEmpty();
    m.Close();
  } catch (const std::exception &) {
    if (conexao.InTransaction()) conexao.Rollback();
    throw Exception(recusa);
  }
  if (movimentado) {
    commitLeitura(conexao);
    throw Exception(recusa);
  }
  try {
    db::Query d(conexao);
    d.SetSQL(QStringLiteral("DELETE FROM PRODUTO WHERE CODIGO = :C"));
    d.ParamByName(QStringLiteral("C")).SetAsInteger(codigo);
    d.ExecSQL();
    if (conexao.InTransaction()) conexao.Commit();
  } catch (const std::exception &) {
    if (conexao.InTransaction()) conexao.Rollback();
    throw Exception(recusa);
  }
}

QList<TEtiquetaProduto> EtiquetasDaLista(const TEtiquetaProduto &base, int parcelas, int quantidade,
                                         Currency desconto) {
  if (parcelas > 99 || parcelas < 1) throw Exception(QStringLiteral("Parcela Invalida!"));
  if (quantidade > 9999) throw Exception(QStringLiteral("Quantidade Invalida !"));
  TEtiquetaProduto e = base;
  e.COLECAO.clear();
  e.prazo_etiq = parcelas;
  e.preco_vista = PrecoVistaEtiqueta(base.PR_VENDA, desconto);
  e.valor_parcela = ValorParcelaEtiqueta(base.PR_VENDA, parcelas);
  QList<TEtiquetaProduto> r;
  for (int i = 0; i < quantidade; ++i)
    r << e;
  return r;
}

QString NomeArquivoEcommerce(const QString &pasta, const QDateTime &momento) {
  QString p = pasta.trimmed();
  if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')) && !p.endsWith(QLatin1Char('\\'))) p += QLatin1Char('/');
  return p + QString::number(momento.date().day()) + QString::number(momento.date().month()) +
         momento.time().toString(QStringLiteral("HHmm")) + QStringLiteral(".txt");
}

int ExportarEcommerce(db::Connection &conexao, int empresa, int opcao, const QString &arquivo,
                      const std::function<void(const QString &)> &status) {
  db::Query p(conexao);
  p.SetSQL(QStringLiteral("SELECT CODIGO, DESCRICAO, CODBARRA, QTD_ATUAL, PR_VENDA, GRADE FROM PRODUTO "
                          "WHERE INTERNET = 'S' AND EMPRESA = :E ORDER BY CODIGO"));
  p.ParamByName(QStringLiteral("E")).SetAsInteger(empresa);
  p.Open();
  if (p.IsEmpty()) {
    p.Close();
    commitLeitura(conexao);
    throw Exception(QStringLiteral("Não Existem Produtos Marcados para integração Magento web"));
  }
  QString texto;
  const auto linha = [&texto](const QString &l) { texto += l + QStringLiteral("\r\n"); };
  switch (opcao) {
  case oeSaldo:
    linha(QStringLiteral("EstoqueSimples;sku;Estoquesimples"));
    break;
  case oePrecos:
    linha(QStringLiteral("Produto;Preco;Precosimples"));
    break;
  default:
    linha(QStringLiteral("sku;Produto;Preco;Precosimples"));
    break;
  }
  const auto escreve = [&](const QString &barra, const QString &descricao, Currency qtd, Currency preco) {
    switch (opcao) {
    case oeSaldo:
      linha(QStringLiteral("1;") + campo(barra) + QLatin1Char(';') + numero(qtd));
      break;
    case oePrecos:
      linha(campo(barra) + QLatin1Char(';') + numero(preco));
      break;
    default:
      linha(campo(barra) + QLatin1Char(';') + campo(descricao) + QLatin1Char(';') + numero(preco) + QLatin1Char(';') +
            numero(preco));
      break;
    }
  };
  db::Query g(conexao);
  g.SetSQL(QStringLiteral("SELECT DESCRICAO, TAMANHO, QTD, CODBARRAS, PRECO FROM PRODUTO_GRADE "
                          "WHERE FK_PRODUTO = :P ORDER BY CODIGO"));
  int contados = 0;
  for (p.First(); !p.Eof(); p.Next()) {
    const QString descricao = p.FieldByName(QStringLiteral("DESCRICAO")).AsString();
    if (status) status(descricao);
    if (p.FieldByName(QStringLiteral("GRADE")).AsString() != QLatin1String("S")) {
      ++contados;
      escreve(p.FieldByName(QStringLiteral("CODBARRA")).AsString(), descricao,
              p.FieldByName(QStringLiteral("QTD_ATUAL")).AsCurrency(),
              p.FieldByName(QStringLiteral("PR_VENDA")).AsCurrency());
      continue;
    }
    g.Close();
    g.ParamByName(QStringLiteral("P")).SetAsInteger(p.FieldByName(QStringLiteral("CODIGO")).AsInteger());
    g.Open();
    for (g.First(); !g.Eof(); g.Next()) {
      const QString variante = g.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed();
      if (status) status(variante + QStringLiteral(" No: ") + g.FieldByName(QStringLiteral("TAMANHO")).AsString());
      escreve(g.FieldByName(QStringLiteral("CODBARRAS")).AsString(), variante.isEmpty() ? descricao : variante,
              g.FieldByName(QStringLiteral("QTD")).AsCurrency(), g.FieldByName(QStringLiteral("PRECO")).AsCurrency());
      ++contados;
    }
  }
  g.Close();
  p.Close();
  commitLeitura(conexao);
  // Written whole or not at all: a failure never leaves a partial file behind.
  writeFileAtomic(arquivo, toWindows1252(texto));
  return contados;
}

TInformacoesMovimentacao busca_dados_produtos(db::Connection &conexao, int empresa, int produto,
                                              const QDateTime &agora) {
  TInformacoesMovimentacao r;
  const auto dinheiro = [](Currency v) { return v.toFixed(2, QLatin1Char(',')); };
  const auto data = [](const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
  Currency custo;
  QDate cadastro;
  {
    db::Query p(conexao);
    p.SetSQL(QStringLiteral("SELECT DT_CADASTRO, PR_CUSTO FROM PRODUTO WHERE CODIGO = :C"));
    p.ParamByName(QStringLiteral("C")).SetAsInteger(produto);
    p.Open();
    if (!p.IsEmpty()) {
      cadastro = p.FieldByName(QStringLiteral("DT_CADASTRO")).AsDate();
      custo = p.FieldByName(QStringLiteral("PR_CUSTO")).AsCurrency();
    }
  }
  r.dtcad = cadastro.isValid() ? data(cadastro) : QString();
  // The stock card's queries, never shown.
  TFrmCardex cardex(conexao, empresa);
  cardex.iCodProd = produto;
  cardex.AbrirQuerys(produto);
  const QDate nenhuma(1900, 1, 1);
  QDate D = nenhuma;
  db::Query &compras = cardex.qryProdEntrada();
  if (!compras.IsEmpty()) {
    compras.Last();
    D = compras.FieldByName(QStringLiteral("DTENTRADA")).AsDate();
    if (!D.isValid()) D = nenhuma;
    r.ultcom = data(compras.FieldByName(QStringLiteral("DTENTRADA")).AsDate());
    r.ultnf = compras.FieldByName(QStringLiteral("NR_NOTA")).AsString();
    r.ultqtc = compras.FieldByName(QStringLiteral("QTD")).AsString();
    r.prcust = dinheiro(compras.FieldByName(QStringLiteral("VL_UNITARIO")).AsCurrency());
  }
  db::Query &entradas = cardex.qryEntradaManual();
  if (!entradas.IsEmpty()) {
    entradas.Last();
    const QDate d = entradas.FieldByName(QStringLiteral("DATA")).AsDate();
    if (d > D) {
      D = d;
      r.ultcom = data(d);
      r.ultnf = entradas.FieldByName(QStringLiteral("TRANSACAO")).AsString();
      r.ultqtc = entradas.FieldByName(QStringLiteral("QTD_A")).AsString();
      r.prcust = dinheiro(custo);
    }
  }
  db::Query &vendas = cardex.qryVendas();
  if (!vendas.IsEmpty()) {
    vendas.Last();
    D = vendas.FieldByName(QStringLiteral("DATA_EMISSAO")).AsDate();
    r.Ultsaid = data(D);
    r.numultve = vendas.FieldByName(QStringLiteral("CODIGO")).AsString();
    r.qtdven = vendas.FieldByName(QStringLiteral("QTD")).AsString();
    r.infosai += QStringLiteral("\nSaida PDV");
  }
  db::Query &notas = cardex.qryNFe();
  if (!notas.IsEmpty()) {
    notas.Last();
    const QDate d = notas.FieldByName(QStringLiteral("DATA_EMISSAO")).AsDate();
    if (d > D) {
      D = d;
      r.Ultsaid = data(d);
      r.infosai += QStringLiteral("\nSaida NF-e");
      r.numultve = notas.FieldByName(QStringLiteral("CODIGO")).AsString();
      r.qtdven = notas.FieldByName(QStringLiteral("QTD")).AsString();
    }
  }
  db::Query &saidas = cardex.qrySaidaManual();
  if (!saidas.IsEmpty()) {
    saidas.Last();
    const QDate d = saidas.FieldByName(QStringLiteral("DATA")).AsDate();
    if (d > D) {
      D = d;
      r.Ultsaid = data(d);
      r.infosai += QLatin1Char('\n') + saidas.FieldByName(QStringLiteral("TRANSACAO")).AsString();
      r.numultve = saidas.FieldByName(QStringLiteral("CODIGO")).AsString();
      r.qtdven = saidas.FieldByName(QStringLiteral("QTD_A")).AsString();
    }
  }
  const QDate hoje = agora.date();
  r.Temultven =
      QString::number(D != nenhuma && D.isValid() && D <= hoje ? D.daysTo(hoje) : 0) + QStringLiteral(" Dia(s)");
  r.tempest = QString::number(cadastro.isValid() ? cadastro.daysTo(hoje) : 0) + QStringLiteral(" Dia(s)");
  db::Query &perdas = cardex.Qryperdas();
  if (!perdas.IsEmpty()) {
    perdas.First();
    r.infosai += QStringLiteral("Perda/Discate | ") + data(perdas.FieldByName(QStringLiteral("DATA")).AsDate()) +
                 QStringLiteral(" | ") + perdas.FieldByName(QStringLiteral("QTD_A")).AsString();
  }
  for (db::Query *q : {&compras, &entradas, &vendas, &notas, &saidas, &perdas})
    q->Close();
  commitLeitura(conexao);
  return r;
}

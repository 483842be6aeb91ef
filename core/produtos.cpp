#include "produtos.h"

#include "numerador.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"

#include <QDate>

#include <cmath>

double R2(double x) {
  if (x >= 0) return std::trunc(x * 100 + 0.5) / 100;
  return -std::trunc(-x * 100 + 0.5) / 100;
}

bool DeveExplodirKitFiscal(db::Connection &conexao, int aIdProduto) {
  if (aIdProduto < 1) return false;
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT COMPOSICAO, EXPLODIR_NF FROM PRODUTO WHERE CODIGO = :C"));
  q.ParamByName(QStringLiteral("C")).SetAsInteger(aIdProduto);
  q.Open();
  return !q.IsEmpty() && q.FieldByName(QStringLiteral("COMPOSICAO")).AsString().trimmed() == QLatin1String("S") &&
         q.FieldByName(QStringLiteral("EXPLODIR_NF")).AsString().trimmed() == QLatin1String("S");
}

TItensKitFiscal DivideKit(const QList<TComponenteKit> &componentes, double aValorItem, double aDesconto,
                          double aAcrescimo) {
  TItensKitFiscal itens;
  if (componentes.isEmpty()) return itens;
  QList<double> pesos;
  double total = 0;
  for (const TComponenteKit &c : componentes) {
    double peso = c.preco * c.qtd;
    if (peso <= 0) peso = c.qtd;
    if (peso <= 0) peso = 1;
    pesos << peso;
    total += peso;
  }
  if (total <= 0) total = componentes.size();
  double somaValor = 0, somaDesconto = 0, somaAcrescimo = 0;
  for (int k = 0; k < componentes.size(); ++k) {
    TItemKitFiscal i;
    i.ID_PRODUTO = componentes[k].produto;
    i.QTD = componentes[k].qtd;
    if (k < componentes.size() - 1) {
      i.VALOR_ITEM = R2(aValorItem * pesos[k] / total);
      i.VDESCONTO = R2(aDesconto * pesos[k] / total);
      i.ACRESCIMO = R2(aAcrescimo * pesos[k] / total);
      somaValor += i.VALOR_ITEM;
      somaDesconto += i.VDESCONTO;
      somaAcrescimo += i.ACRESCIMO;
    } else {
      i.VALOR_ITEM = R2(aValorItem - somaValor);
      i.VDESCONTO = R2(aDesconto - somaDesconto);
      i.ACRESCIMO = R2(aAcrescimo - somaAcrescimo);
    }
    i.PRECO = i.QTD != 0 ? i.VALOR_ITEM / i.QTD : i.VALOR_ITEM;
    itens << i;
  }
  return itens;
}

namespace {

QList<TComponenteKit> componentes(db::Query &q, const QString &qtd, double fator) {
  QList<TComponenteKit> lista;
  for (q.First(); !q.Eof(); q.Next()) {
    TComponenteKit c;
    c.produto = q.FieldByName(QStringLiteral("ID_PRODUTO")).AsInteger();
    c.qtd = q.FieldByName(qtd).AsFloat() * fator;
    c.preco = q.FieldByName(QStringLiteral("PRECO_RECEITA")).AsFloat();
    if (c.preco <= 0) c.preco = q.FieldByName(QStringLiteral("PR_VENDA")).AsFloat();
    lista << c;
  }
  return lista;
}

} // namespace

TItensKitFiscal ExplodirKitFiscal(db::Connection &conexao, int aFkVendaDetalhe, int aIdKit, double aValorItem,
                                  double aDesconto, double aAcrescimo) {
  if (aFkVendaDetalhe < 1) return {};
  db::Query q(conexao);
  q.SetSQL(QStringLiteral(
      "select vc.id_produto, vc.qtd, coalesce(pc.preco, 0) as preco_receita, coalesce(p.pr_venda, 0) as pr_venda "
      "from vendas_composicao vc left join produto_composicao pc on (pc.fk_produto = :idkit and pc.id_produto = "
      "vc.id_produto) left join produto p on (p.codigo = vc.id_produto) where vc.fk_venda_detalhe = :fkvd order by "
      "vc.codigo"));
  q.ParamByName(QStringLiteral("idkit")).SetAsInteger(aIdKit);
  q.ParamByName(QStringLiteral("fkvd")).SetAsInteger(aFkVendaDetalhe);
  q.Open();
  return DivideKit(componentes(q, QStringLiteral("QTD"), 1), aValorItem, aDesconto, aAcrescimo);
}

TItensKitFiscal ExplodirKitFiscalPorReceita(db::Connection &conexao, int aIdKit, double aQtdKit, double aValorItem,
                                            double aDesconto, double aAcrescimo) {
  if (aIdKit < 1) return {};
  db::Query q(conexao);
  q.SetSQL(QStringLiteral(
      "select pc.id_produto, pc.quantidade as qtd_receita, coalesce(pc.preco, 0) as preco_receita, "
      "coalesce(p.pr_venda, 0) as pr_venda from produto_composicao pc left join produto p on (p.codigo = "
      "pc.id_produto) where pc.fk_produto = :idkit order by pc.id_produto"));
  q.ParamByName(QStringLiteral("idkit")).SetAsInteger(aIdKit);
  q.Open();
  return DivideKit(componentes(q, QStringLiteral("QTD_RECEITA"), aQtdKit), aValorItem, aDesconto, aAcrescimo);
}

namespace {

struct Custos {
  double custo = 0, perc = 0, custo2 = 0, margem = 0, venda = 0;
};

// Reads, computes and writes one product in a transaction of its own; any
// error leaves the product as it was and reaches the caller.
void ajusta(db::Connection &conexao, int produto, const std::function<void(Custos &)> &calcula,
            const QString &sqlUpdate, const std::function<void(db::Query &, const Custos &)> &grava) {
  db::Transaction tr(conexao);
  tr.StartTransaction();
  try {
    db::Query q(conexao, &tr);
    q.SetSQL(QStringLiteral("SELECT PR_CUSTO, PERC_CUSTO, PR_CUSTO2, MARGEM, PR_VENDA FROM PRODUTO "
                            "WHERE CODIGO = :C WITH LOCK"));
    q.ParamByName(QStringLiteral("C")).SetAsInteger(produto);
    q.Open();
    if (q.IsEmpty()) throw Exception(QStringLiteral("Produto não encontrado!"));
    Custos c;
    c.custo = q.FieldByName(QStringLiteral("PR_CUSTO")).AsFloat();
    c.perc = q.FieldByName(QStringLiteral("PERC_CUSTO")).AsFloat();
    c.custo2 = q.FieldByName(QStringLiteral("PR_CUSTO2")).AsFloat();
    c.margem = q.FieldByName(QStringLiteral("MARGEM")).AsFloat();
    c.venda = q.FieldByName(QStringLiteral("PR_VENDA")).AsFloat();
    q.Close();
    calcula(c);
    for (double v : {c.custo, c.perc, c.custo2, c.margem, c.venda})
      if (!std::isfinite(v)) throw Exception(QStringLiteral("Divisão por zero."));
    db::Query u(conexao, &tr);
    u.SetSQL(sqlUpdate);
    u.ParamByName(QStringLiteral("C")).SetAsInteger(produto);
    grava(u, c);
    u.ExecSQL();
    tr.Commit();
  } catch (const std::exception &e) {
    if (tr.InTransaction()) tr.Rollback();
    throw Exception(QStringLiteral("Não foi possível ajustar o custo e o preço do produto %1:\r\n%2")
                        .arg(produto)
                        .arg(QString::fromUtf8(e.what())));
  }
}

} // namespace

void AjustaPreco(db::Connection &conexao, int produto, int compra, double preco, double venda, bool bAjusteCompra) {
  ajusta(
      conexao, produto,
      [&](Custos &c) {
        c.custo = preco;
        c.custo2 = R2(c.custo + c.perc * c.custo / 100);
        if (bAjusteCompra || c.margem <= 0) {
          c.venda = R2(venda);
          c.margem = (c.venda / c.custo2 - 1) * 100;
        } else {
          c.venda = R2(c.custo2 + c.margem / 100 * c.custo2);
        }
      },
      QStringLiteral("UPDATE PRODUTO SET PR_CUSTO = :CUSTO, PR_CUSTO2 = :CUSTO2, PR_VENDA = :VENDA, MARGEM = "
                     ":MARGEM, ULT_COMPRA = :COMPRA WHERE CODIGO = :C"),
      [&](db::Query &u, const Custos &c) {
        u.ParamByName(QStringLiteral("CUSTO")).SetAsFloat(c.custo);
        u.ParamByName(QStringLiteral("CUSTO2")).SetAsFloat(c.custo2);
        u.ParamByName(QStringLiteral("VENDA")).SetAsFloat(c.venda);
        u.ParamByName(QStringLiteral("MARGEM")).SetAsFloat(c.margem);
        u.ParamByName(QStringLiteral("COMPRA")).SetAsInteger(compra);
      });
}

void AjustaCusto(db::Connection &conexao, int produto, double compra, double custo) {
  ajusta(
      conexao, produto,
      [&](Custos &c) {
        c.custo = compra;
        c.custo2 = custo;
        if (custo <= 0) {
          c.custo2 = R2(c.custo + c.perc * c.custo / 100);
        } else if (c.custo > 0) {
          c.perc = R2(c.custo2 * 100 / c.custo - 100);
          if (c.perc < 0) c.perc = 0;
        }
        if (c.custo > 0) {
          c.margem = c.venda * 100 / c.custo2 - 100;
          if (c.margem < 0) c.margem = 0;
        }
      },
      QStringLiteral("UPDATE PRODUTO SET PR_CUSTO = :CUSTO, PR_CUSTO2 = :CUSTO2, PERC_CUSTO = :PERC, MARGEM = "
                     ":MARGEM WHERE CODIGO = :C"),
      [&](db::Query &u, const Custos &c) {
        u.ParamByName(QStringLiteral("CUSTO")).SetAsFloat(c.custo);
        u.ParamByName(QStringLiteral("CUSTO2")).SetAsFloat(c.custo2);
        u.ParamByName(QStringLiteral("PERC")).SetAsFloat(c.perc);
        u.ParamByName(QStringLiteral("MARGEM")).SetAsFloat(c.margem);
      });
}

void AtualizaEstoqueProduto(db::Connection &conexao, double Qtd, int IdProduto) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("update produto set qtd_atual = qtd_atual + :qtd where (codigo=:cod) and "
                          "((servico is null) or servico='N')"));
  q.ParamByName(QStringLiteral("qtd")).SetAsFloat(Qtd);
  q.ParamByName(QStringLiteral("cod")).SetAsInteger(IdProduto);
  q.ExecSQL();
}

void EstornaEstoque(db::Connection &conexao, int Codigo, double QtdAtual, double QtdFiscal, int op) {
  if (op != 0) return;
  db::Query q(conexao);
  q.SetSQL(
      QStringLiteral("update produto set qtd_atual = qtd_atual + :qtd, e_medio = e_medio + :qtd1 where codigo=:cod"));
  q.ParamByName(QStringLiteral("qtd")).SetAsFloat(QtdAtual);
  q.ParamByName(QStringLiteral("qtd1")).SetAsFloat(QtdFiscal);
  q.ParamByName(QStringLiteral("cod")).SetAsInteger(Codigo);
  q.ExecSQL();
  if (conexao.InTransaction()) conexao.Commit();
}

bool GravaUltimoPreco(db::Connection &conexao, int IdProduto, double UltimoPreco, const QString &usuario) {
  db::Transaction tr(conexao);
  try {
    const int codigo = Numerador(conexao, QStringLiteral("PROD_ULTIMOS_PRECOS"), QStringLiteral("CODIGO"),
                                 QStringLiteral("N"), {}, {});
    tr.StartTransaction();
    db::Query q(conexao, &tr);
    q.SetSQL(QStringLiteral("INSERT INTO PROD_ULTIMOS_PRECOS (CODIGO, FKPRODUTO, ULTIMO_PRECO, DT_ULTIMO_PRECO, "
                            "USUARIO) VALUES (:CODIGO, :PRODUTO, :PRECO, :DATA, :USUARIO)"));
    q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    q.ParamByName(QStringLiteral("PRODUTO")).SetAsInteger(IdProduto);
    q.ParamByName(QStringLiteral("PRECO")).SetAsFloat(UltimoPreco);
    q.ParamByName(QStringLiteral("DATA")).SetAsDate(QDate::currentDate());
    q.ParamByName(QStringLiteral("USUARIO")).SetAsString(usuario.left(10));
    q.ExecSQL();
    tr.Commit();
    return true;
  } catch (...) {
    if (tr.InTransaction()) tr.Rollback();
    return false;
  }
}

bool DeletarUltimoPreco(db::Connection &conexao, int IdProduto) {
  try {
    db::Query q(conexao);
    q.SetSQL(QStringLiteral("delete from PROD_ULTIMOS_PRECOS where FKPRODUTO = :P"));
    q.ParamByName(QStringLiteral("P")).SetAsInteger(IdProduto);
    q.ExecSQL();
    if (conexao.InTransaction()) conexao.Commit();
    return true;
  } catch (...) {
    return false;
  }
}

void AlteraDataPreco(db::Connection &conexao, int Codigo) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("update produto set data_preco=current_date where codigo=:codigo"));
  q.ParamByName(QStringLiteral("codigo")).SetAsInteger(Codigo);
  q.ExecSQL();
  if (conexao.InTransaction()) conexao.Commit();
}

QString SufixoGrade(db::Connection &conexao, int aProduto, int aGrade) {
  QString texto;
  db::Query q(conexao);
  if (aGrade > 0) {
    q.SetSQL(QStringLiteral("SELECT TAMANHO, COR FROM PRODUTO_GRADE WHERE CODIGO = :G"));
    q.ParamByName(QStringLiteral("G")).SetAsInteger(aGrade);
    q.Open();
    if (q.IsEmpty()) return {};
    texto = q.FieldByName(QStringLiteral("TAMANHO")).AsString().trimmed();
    const QString cor = q.FieldByName(QStringLiteral("COR")).AsString().trimmed();
    if (!cor.isEmpty()) texto += QLatin1Char(' ') + cor;
    texto = texto.trimmed();
  } else if (aProduto > 0) {
    q.SetSQL(QStringLiteral("SELECT MEDIDAS FROM PRODUTO WHERE CODIGO = :P"));
    q.ParamByName(QStringLiteral("P")).SetAsInteger(aProduto);
    q.Open();
    if (q.IsEmpty()) return {};
    texto = q.FieldByName(QStringLiteral("MEDIDAS")).AsString().trimmed();
  }
  return texto.isEmpty() ? QString() : QStringLiteral(" - ") + texto;
}

QString GradeGetText(db::Connection &conexao, db::Field &Sender, bool DisplayText) {
  QString texto = Sender.AsString();
  if (!DisplayText) return texto;
  if (db::Field *grade = Sender.Dataset().FindField(QStringLiteral("FK_GRADE")); grade && grade->AsInteger() > 0)
    texto += SufixoGrade(conexao, 0, grade->AsInteger());
  return texto;
}

bool ValidaGTIN(const QString &AGTIN) {
  const int n = int(AGTIN.size());
  if (n != 8 && n != 12 && n != 13 && n != 14) return false;
  for (QChar c : AGTIN)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  int soma = 0;
  // The digit next to the check digit weighs 3, then 1, 3, ... leftwards.
  for (int i = n - 2, peso = 3; i >= 0; --i, peso = 4 - peso)
    soma += (AGTIN[i].unicode() - '0') * peso;
  return (10 - soma % 10) % 10 == AGTIN[n - 1].unicode() - '0';
}

void estornaserial(db::Connection &conexao, int idSerial) {
  db::Query q(conexao);
  q.SetSQL(
      QStringLiteral("update produto_serial set DOC_SAIDA=null, SITUACAO=null, DATA_BAIXA=null where codigo=:codigo"));
  q.ParamByName(QStringLiteral("codigo")).SetAsInteger(idSerial);
  q.ExecSQL();
  if (conexao.InTransaction()) conexao.Commit();
}

QString BuscaDescricaoProduto(db::Connection &conexao, int Codigo) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT DESCRICAO FROM PRODUTO WHERE CODIGO = :C"));
  q.ParamByName(QStringLiteral("C")).SetAsInteger(Codigo);
  q.Open();
  return q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("DESCRICAO")).AsString();
}

QString BuscaDescricaoProdutoBarra(db::Connection &conexao, const QString &Codigo) {
  db::Query q(conexao);
  q.SetSQL(QStringLiteral("SELECT DESCRICAO FROM PRODUTO WHERE CODBARRA = :C"));
  q.ParamByName(QStringLiteral("C")).SetAsString(Codigo);
  q.Open();
  return q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("DESCRICAO")).AsString();
}

int buscacodigoProduto(db::Connection &conexao, const QString &sql, const QString &parametro) {
  db::Query q(conexao);
  q.SetSQL(sql);
  if (!q.Params().empty()) q.Params().front()->SetAsString(parametro);
  q.Open();
  if (q.IsEmpty()) throw Exception(QStringLiteral("Produto não encontrado!"));
  return q.Fields().front()->AsInteger();
}

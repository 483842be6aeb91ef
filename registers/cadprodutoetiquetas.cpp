// The product register's labels and made-up codes: internal bar codes for
// blank bar-code fields, the scale code, the product's label rows and the
// labels of its variant grid.
#include "cadproduto.h"

#include "acoesprodutos.h"
#include "etiquetas.h"
#include "etiquetasfast.h"
#include "etiquetasforts.h"

#include "core/dados.h"
#include "core/numerador.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/errors.h"
#include "platform/ui/messages.h"

#include "ui_cadproduto.h"

#include <QDate>
#include <QEvent>
#include <QPushButton>

namespace {

// Fields whose leaving fills a weighed product's blank bar code.
const char *const kCamposPesado[] = {"CODBARRA", "PREFIXO_BALANCA", "PORCAO",    "MEDIDA_CASEIRA",
                                     "CALORIAS", "CARBOIDRATOS",    "PROTEINAS", "GORDURAS"};

class TSaidaCodigoBarras : public QObject {
public:
  TSaidaCodigoBarras(TFrmCadProduto *tela) : QObject(tela), tela_(tela) {}

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::FocusOut) {
      try {
        if (auto *c = dynamic_cast<ui::DataControl *>(watched)) c->commit();
        tela_->CodigoBarrasDeixado(watched->objectName());
      } catch (const std::exception &e) {
        ui::showFieldError(e);
      }
    }
    return false;
  }

private:
  TFrmCadProduto *tela_;
};

int inteiro(const QString &texto) {
  bool ok = false;
  const int n = texto.trimmed().toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto.trimmed()));
  return n;
}

} // namespace

std::function<void(bool, QWidget *)> &TFrmCadProduto::AbrirTelaEtiquetas() {
  static std::function<void(bool, QWidget *)> abrir = [](bool padrao, QWidget *parent) {
    db::Connection &c = *Dados->Conexao;
    if (padrao) {
      TfrmEtiquetasForts f(c, parent);
      f.showModal();
    } else {
      TfrmEtiquetasFast f(c, parent);
      f.showModal();
    }
  };
  return abrir;
}

void TFrmCadProduto::LigarEtiquetas() {
  auto *saida = new TSaidaCodigoBarras(this);
  for (const char *campo : kCamposPesado)
    if (auto *w = findChild<QWidget *>(QLatin1String(campo))) w->installEventFilter(saida);
  ui_->COD_BARRA_ATACADO->installEventFilter(saida);
  connect(ui_->btnEtiquetas, &QPushButton::clicked, this, &TFrmCadProduto::incluir_etiquetas);
  connect(ui_->btnEtiquetasGrade, &QPushButton::clicked, this, &TFrmCadProduto::btnEtiquetasGradeClick);
  connect(ui_->btnGerarPrefixo, &QPushButton::clicked, this, &TFrmCadProduto::btnGerarPrefixoClick);
}

void TFrmCadProduto::CodigoBarrasDeixado(const QString &campo) {
  if (!Editando()) return;
  db::Query &q = *qryProdutos_;
  db::Field &barra = q.FieldByName(QStringLiteral("CODBARRA"));
  const QString interno = GerarCodigoBarrasInterno(q.FieldByName(QStringLiteral("CODIGO")).AsInteger());
  if (campo == QLatin1String("COD_BARRA_ATACADO")) {
    db::Field &caixa = q.FieldByName(campo);
    if (caixa.AsString().trimmed().isEmpty()) caixa.SetAsString(interno);
    if (barra.AsString().trimmed().isEmpty()) barra.SetAsString(caixa.AsString());
    return;
  }
  if (q.FieldByName(QStringLiteral("PRODUTO_PESADO")).AsString() != QLatin1String("S")) return;
  if (barra.AsString().trimmed().isEmpty()) barra.SetAsString(interno);
}

void TFrmCadProduto::GerarCodigoBalancaSeVazio() {
  db::Query &q = *qryProdutos_;
  if (!Editando() || q.FieldByName(QStringLiteral("PRODUTO_PESADO")).AsString() != QLatin1String("S") ||
      !q.FieldByName(QStringLiteral("PREFIXO_BALANCA")).AsString().trimmed().isEmpty() ||
      q.FieldByName(QStringLiteral("CODIGO")).IsNull())
    return;
  const QString codigo = Gera_prefixo(conexao_, idEmpresa, q.FieldByName(QStringLiteral("CODIGO")).AsInteger());
  if (!codigo.isEmpty()) q.FieldByName(QStringLiteral("PREFIXO_BALANCA")).SetAsString(codigo);
}

void TFrmCadProduto::btnGerarPrefixoClick() {
  db::Query &q = *qryProdutos_;
  if (!q.Active() || q.IsEmpty() || q.FieldByName(QStringLiteral("CODIGO")).IsNull()) return;
  try {
    const QString codigo = Gera_prefixo(conexao_, idEmpresa, q.FieldByName(QStringLiteral("CODIGO")).AsInteger());
    if (!codigo.isEmpty()) {
      if (!Editando()) q.Edit();
      q.FieldByName(QStringLiteral("PREFIXO_BALANCA")).SetAsString(codigo);
    } else if (Editando() && q.FieldByName(QStringLiteral("PREFIXO_BALANCA")).AsString().trimmed().isEmpty()) {
      ui::warning(
          QStringLiteral("O Cód. Balança não foi gerado: nenhum modelo de balança configurado.\n"
                         "Configure em Cadastros > Config. Fiscais > aba Balança e marque o produto novamente.\n"
                         "Sem esse código o produto NÃO entra na carga da balança (Cadastros > Balança)."));
    }
  } catch (const std::exception &e) {
    ui::reportException(e);
  }
}

void TFrmCadProduto::incluir_etiquetas() {
  db::Query &q = *qryProdutos_;
  if (!q.Active() || q.IsEmpty() || q.FieldByName(QStringLiteral("CODIGO")).IsNull()) {
    ui::information(QStringLiteral("Selecione um Item para Gerar Etiqueta."));
    return;
  }
  try {
    const int produto = q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
    TEtiquetaProduto base;
    // The label shows what the screen holds, with the group and brand of the stored row.
    LerEtiquetaProduto(conexao_, produto, base);
    base.CODIGO = base.fk_produto = produto;
    base.CODBARRA = q.FieldByName(QStringLiteral("CODBARRA")).AsString();
    base.DESCRICAO = q.FieldByName(QStringLiteral("DESCRICAO")).AsString().left(100);
    base.PR_VENDA = q.FieldByName(QStringLiteral("PR_VENDA")).AsCurrency();
    base.PRECO_ATACADO = q.FieldByName(QStringLiteral("PRECO_ATACADO")).AsCurrency();
    base.REFERENCIA = q.FieldByName(QStringLiteral("REFERENCIA")).AsString();
    base.APLICACAO = q.FieldByName(QStringLiteral("APLICACAO")).AsString().left(50);
    base.UNIDADE = q.FieldByName(QStringLiteral("UNIDADE")).AsString().left(3);
    base.qtd_atacado = int(q.FieldByName(QStringLiteral("QTD_ATACADO")).AsFloat());
    base.Tamanho = q.FieldByName(QStringLiteral("MEDIDAS")).AsString().left(6);

    const QString parcelasPadrao = QString::number(ParcelasPadraoEtiqueta(conexao_));
    const QString p =
        ui::inputValue(QStringLiteral("Parcelas Etiqueta"), QStringLiteral("Parcelas Max:"), parcelasPadrao)
            .value_or(QString());
    const int parcelas = inteiro(p.trimmed().isEmpty() ? parcelasPadrao : p);
    if (parcelas > 99 || parcelas < 1) {
      ui::warning(QStringLiteral("Parcela Inválida!"));
      return;
    }
    const Currency atual = q.FieldByName(QStringLiteral("QTD_ATUAL")).AsCurrency();
    QString qtdPadrao = atual.toString();
    if (atual.isZero()) {
      qtdPadrao = QStringLiteral("1");
      if (q.State() != db::DatasetState::Insert &&
          ui::confirmation(QStringLiteral("Atualizar o Saldo do Produto ?"), QStringLiteral("Confirmação"))) {
        // The balance and its adjustment row land together.
        if (conexao_.InTransaction()) conexao_.Commit();
        conexao_.StartTransaction();
        try {
          db::Query u(conexao_);
          u.SetSQL(QStringLiteral("UPDATE PRODUTO SET QTD_ATUAL = COALESCE(QTD_ATUAL, 0) + 1 WHERE CODIGO = :C"));
          u.ParamByName(QStringLiteral("C")).SetAsInteger(produto);
          u.ExecSQL();
          db::Query a(conexao_);
          a.SetSQL(QStringLiteral("INSERT INTO ACERTA_ESTOQUE (CODIGO, DATA, FKPRODUTO, E_S, QTD_A, TRANSACAO) "
                                  "VALUES (:CODIGO, :DATA, :PRODUTO, 'E', 1, :TRANSACAO)"));
          a.ParamByName(QStringLiteral("CODIGO"))
              .SetAsInteger(Numerador(conexao_, QStringLiteral("ACERTA_ESTOQUE"), QStringLiteral("CODIGO"),
                                      QStringLiteral("N"), {}, {}));
          a.ParamByName(QStringLiteral("DATA")).SetAsDate(QDate::currentDate());
          a.ParamByName(QStringLiteral("PRODUTO")).SetAsInteger(produto);
          a.ParamByName(QStringLiteral("TRANSACAO")).SetAsString(QStringLiteral("IMPLANTAÇÃO DE SALDO"));
          a.ExecSQL();
          conexao_.Commit();
        } catch (...) {
          if (conexao_.InTransaction()) conexao_.Rollback();
          throw;
        }
        if (!Editando()) q.Edit();
        q.FieldByName(QStringLiteral("QTD_ATUAL")).SetAsCurrency(atual + Currency(1));
      }
    }
    const QString t = ui::inputValue(base.DESCRICAO, QStringLiteral("Quantidade:"), qtdPadrao).value_or(QString());
    const int quantidade = inteiro(t.trimmed().isEmpty() ? qtdPadrao : t);
    if (quantidade > 9999) {
      ui::warning(QStringLiteral("Quantidade Inválida !"));
      return;
    }
    Currency desconto;
    {
      db::Query e(conexao_);
      e.SetSQL(QStringLiteral("SELECT DESC_AVISTA_ETIQUETAS FROM EMPRESA WHERE CODIGO = :E"));
      e.ParamByName(QStringLiteral("E")).SetAsInteger(idEmpresa);
      e.Open();
      if (!e.IsEmpty()) desconto = e.FieldByName(QStringLiteral("DESC_AVISTA_ETIQUETAS")).AsCurrency();
    }
    if (conexao_.InTransaction() && !conexao_.DefaultTransaction().Explicit()) conexao_.Commit();
    FilaEtiquetas() << EtiquetasDaLista(base, parcelas, quantidade, desconto);
  } catch (const std::exception &e) {
    ui::reportException(e);
    return;
  }
  const bool padrao =
      ui::confirmation(QStringLiteral("Usar Etiqueta Padrão Sistema  ?"), QStringLiteral("Confirmação"));
  if (Dados) Dados->aMenu = QStringLiteral("MnEtiquetaFast");
  if (AbrirTelaEtiquetas()) AbrirTelaEtiquetas()(padrao, this);
}

void TFrmCadProduto::btnEtiquetasGradeClick() {
  if (Dados) Dados->aMenu = QStringLiteral("MnEtiquetaFast");
  if (!ui::confirmation(QStringLiteral("Etiqueta de Grade ?"), QStringLiteral("Confirmação"))) {
    ui::information(QStringLiteral("A etiqueta Individual deve ser emitida Na Lista de produtos"));
    return;
  }
  db::Query &q = *qryProdutos_;
  db::Query &g = *qryGrade_;
  if (!q.Active() || q.IsEmpty() || !g.Active() || g.IsEmpty()) return;
  const bool gondola = ui::confirmation(QStringLiteral("Etiqueta de Gondola ?"), QStringLiteral("Confirmação"));
  try {
    TEtiquetaProduto base;
    LerEtiquetaProduto(conexao_, q.FieldByName(QStringLiteral("CODIGO")).AsInteger(), base);
    base.DESCRICAO = q.FieldByName(QStringLiteral("DESCRICAO")).AsString();
    base.PR_VENDA = q.FieldByName(QStringLiteral("PR_VENDA")).AsCurrency();
    base.PRECO_ATACADO = q.FieldByName(QStringLiteral("PRECO_ATACADO")).AsCurrency();
    base.REFERENCIA = q.FieldByName(QStringLiteral("REFERENCIA")).AsString();
    base.APLICACAO = q.FieldByName(QStringLiteral("APLICACAO")).AsString();
    base.UNIDADE = q.FieldByName(QStringLiteral("UNIDADE")).AsString();
    base.Tamanho = q.FieldByName(QStringLiteral("MEDIDAS")).AsString();
    base.Cor = q.FieldByName(QStringLiteral("COR")).AsString();
    base.COLECAO.clear();
    const QString barraProduto = q.FieldByName(QStringLiteral("CODBARRA")).AsString();
    // From the current grid row to the last.
    for (int linha = g.RecNo(); linha <= g.RecordCount(); ++linha) {
      g.SetRecNo(linha);
      TEtiquetaProduto e = base;
      e.CODIGO = e.fk_produto = g.FieldByName(QStringLiteral("FK_PRODUTO")).AsInteger();
      if (gondola) {
        e.CODBARRA = g.FieldByName(QStringLiteral("CODBARRAS")).AsString();
        FilaEtiquetas() << e;
      } else {
        e.CODBARRA = barraProduto;
        const int n = int(g.FieldByName(QStringLiteral("QTD")).AsFloat());
        for (int i = 0; i < n; ++i)
          FilaEtiquetas() << e;
      }
    }
  } catch (const std::exception &e) {
    ui::reportException(e);
    return;
  }
  if (AbrirTelaEtiquetas()) AbrirTelaEtiquetas()(true, this);
}

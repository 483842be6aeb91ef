#include "gradeauto.h"

#include "core/numerador.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"

#include "ui_gradeauto.h"

#include <QDate>
#include <cmath>

namespace {

// Columns of the parent that a product made per size never copies.
const QStringList kNaoCopiar = {"CODIGO", "MEDIDAS", "CODBARRA", "COD_BARRA_ATACADO", "CODIGO_AUX", "GRADE",
                                "QTD_ATUAL", "QTD_FISCAL", "DT_CADASTRO", "FOTO", "EXCLUIR"};

int proximo(db::Connection &c, const char *tabela) {
  return Numerador(c, QLatin1String(tabela), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {});
}

void commit(db::Connection &c) {
  if (c.InTransaction()) c.Commit();
}

int digitoEAN(const QString &doze) {
  int soma = 0;
  for (int i = 0; i < 12; ++i) soma += doze[i].digitValue() * (i % 2 == 0 ? 1 : 3);
  return (10 - soma % 10) % 10;
}

} // namespace

QStringList TamanhosGradeAutomatica(bool roupa, const QString &lista, int inicial, int final, bool dupla) {
  QStringList r;
  if (roupa) {
    for (const QString &p : lista.split(QLatin1Char(',')))
      if (!p.trimmed().isEmpty()) r << p.trimmed();
    return r;
  }
  for (int n = inicial; n <= final; ++n)
    r << (dupla ? QStringLiteral("%1/%2").arg(n).arg(n + 1) : QString::number(n));
  return r;
}

QString GeraEANGD(int Codigo) {
  // "7898888" and five digits of the code make the twelve digits of an EAN-13;
  // a longer code moves to the in-store range (prefix 2), eleven digits wide,
  // so that no two codes share a bar code.
  const QString corpo = Codigo <= 99999 ? QStringLiteral("7898888") + QStringLiteral("%1").arg(Codigo, 5, 10, QLatin1Char('0'))
                                        : QStringLiteral("2") + QStringLiteral("%1").arg(Codigo, 11, 10, QLatin1Char('0'));
  return corpo + QString::number(digitoEAN(corpo));
}

Tfrmgradeauto::Tfrmgradeauto(db::Connection &conexao, db::Query &produto, std::function<bool()> gravarProduto,
                             QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmgradeauto>()), conexao_(conexao), produto_(produto),
      gravarProduto_(std::move(gravarProduto)) {
  ui_->setupUi(this);
  setActions({{"BitBtn1", {}, [this] { BitBtn1Click(); }, {}}, {"btnsair", {}, [this] { btnsairClick(); }, {}}});
}

Tfrmgradeauto::~Tfrmgradeauto() = default;

void Tfrmgradeauto::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  ui_->Edit1->setText(produto_.FieldByName(QStringLiteral("COR")).AsString().toUpper());
  ui_->lproduto->setText(produto_.FieldByName(QStringLiteral("DESCRICAO")).AsString());
}

void Tfrmgradeauto::btnsairClick() { reject(); }

void Tfrmgradeauto::BitBtn1Click() {
  const int inicial = ui_->JvSpinEdit1->value();
  const int final = ui_->JvSpinEdit2->value();
  const double qtd = ui_->JvSpinEdit3->value();
  const bool agrupado = ui_->rbAgrupado->isChecked();
  bool atualizaSaldo = false;
  if (agrupado) atualizaSaldo = ui::confirmation(QStringLiteral("Deseja atualizar Saldo do Produto Pai ?"),
                                                 QStringLiteral("Confirmação"));
  const QStringList tamanhos = TamanhosGradeAutomatica(ui_->rbRoupa->isChecked(), ui_->Edit2->text(), inicial, final,
                                                       ui_->rbDuplaSim->isChecked());
  if (tamanhos.isEmpty()) {
    ui::warning(QStringLiteral("Informe ao menos um tamanho para gerar a grade."));
    return;
  }
  gerados_ = 0;
  // Grid rows belong to a product that exists: a product never saved goes
  // through the register's save first, with its checks and initial stock.
  if (agrupado && produto_.State() == db::DatasetState::Insert && !gravarProduto_()) return;
  try {
    // A refused save has said why; the rows written stay, as each is committed.
    if (agrupado && !GerarAgrupado(tamanhos, qtd, atualizaSaldo)) return;
    if (!agrupado)
      GerarIndividual(tamanhos, qtd);
  } catch (const std::exception &e) {
    if (conexao_.InTransaction()) conexao_.Rollback();
    ui::error(QString::fromUtf8(e.what()));
    return;
  }
  if (agrupado)
    ui::information(QStringLiteral("%1 tamanho(s) gerado(s) na grade do produto.").arg(tamanhos.size()));
  else
    ui::information(QStringLiteral("%1 produto(s) gerado(s) com sucesso (um por tamanho).").arg(tamanhos.size()));
  accept();
}

void Tfrmgradeauto::AcertoSaldo(int produto, double qtd, const QString &transacao) {
  const int codigo = proximo(conexao_, "ACERTA_ESTOQUE");
  db::Query a(conexao_);
  a.SetSQL(QStringLiteral("INSERT INTO ACERTA_ESTOQUE (CODIGO, DATA, FKPRODUTO, E_S, QTD_A, TRANSACAO) "
                          "VALUES (:CODIGO, :DATA, :PRODUTO, 'E', :QTD, :TRANSACAO)"));
  a.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
  a.ParamByName(QStringLiteral("DATA")).SetAsDate(QDate::currentDate());
  a.ParamByName(QStringLiteral("PRODUTO")).SetAsInteger(produto);
  a.ParamByName(QStringLiteral("QTD")).SetAsFloat(qtd);
  a.ParamByName(QStringLiteral("TRANSACAO")).SetAsString(transacao);
  a.ExecSQL();
  commit(conexao_);
}

bool Tfrmgradeauto::GerarAgrupado(const QStringList &tamanhos, double qtd, bool atualizaSaldo) {
  const int produto = produto_.FieldByName(QStringLiteral("CODIGO")).AsInteger();
  db::Query g(conexao_);
  g.SetSQL(QStringLiteral("INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, PRECO, PRECO_ATACADO, DESCRICAO, COR, "
                          "TAMANHO, QTD) VALUES (:CODIGO, :PRODUTO, :PRECO, :ATACADO, :DESCRICAO, :COR, :TAMANHO, :QTD)"));
  for (const QString &t : tamanhos) {
    g.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(proximo(conexao_, "PRODUTO_GRADE"));
    g.ParamByName(QStringLiteral("PRODUTO")).SetAsInteger(produto);
    g.ParamByName(QStringLiteral("PRECO")).SetAsFloat(produto_.FieldByName(QStringLiteral("PR_VENDA")).AsFloat());
    g.ParamByName(QStringLiteral("ATACADO"))
        .SetAsFloat(produto_.FieldByName(QStringLiteral("PRECO_ATACADO")).AsFloat());
    g.ParamByName(QStringLiteral("DESCRICAO"))
        .SetAsString(produto_.FieldByName(QStringLiteral("DESCRICAO")).AsString().left(40));
    g.ParamByName(QStringLiteral("COR")).SetAsString(ui_->Edit1->text().left(70));
    g.ParamByName(QStringLiteral("TAMANHO")).SetAsString(t.left(15));
    g.ParamByName(QStringLiteral("QTD")).SetAsFloat(qtd);
    g.ExecSQL();
    commit(conexao_);
    AcertoSaldo(produto, qtd, QStringLiteral("IMPLANTAÇÃO DE SALDO GRADE"));
    ++gerados_;
  }
  const bool editando = produto_.State() == db::DatasetState::Edit || produto_.State() == db::DatasetState::Insert;
  if (!editando) produto_.Edit();
  if (produto_.FieldByName(QStringLiteral("GRADE")).AsString() != QLatin1String("S"))
    produto_.FieldByName(QStringLiteral("GRADE")).SetAsString(QStringLiteral("S"));
  if (atualizaSaldo) {
    db::Query s(conexao_);
    s.SetSQL(QStringLiteral("SELECT COALESCE(SUM(QTD), 0) FROM PRODUTO_GRADE WHERE FK_PRODUTO = :P"));
    s.ParamByName(QStringLiteral("P")).SetAsInteger(produto);
    s.Open();
    const double total = s.Fields()[0]->AsFloat();
    s.Close();
    commit(conexao_);
    AcertoSaldo(produto, total, QStringLiteral("IMPLANTAÇÃO DE SALDO"));
    produto_.FieldByName(QStringLiteral("QTD_ATUAL")).SetAsFloat(total);
  }
  // The product record is written with the grid it now has, through the
  // register's save, and stays open there for the person to go on.
  return gravarProduto_();
}

void Tfrmgradeauto::GerarIndividual(const QStringList &tamanhos, double qtd) {
  db::Query novo(conexao_);
  novo.Open(QStringLiteral("SELECT * FROM PRODUTO WHERE CODIGO = 0"));
  for (const QString &t : tamanhos) {
    novo.Append();
    const int codigo = proximo(conexao_, "PRODUTO");
    novo.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    novo.FieldByName(QStringLiteral("MEDIDAS")).SetAsString(t);
    novo.FieldByName(QStringLiteral("GRADE")).SetAsString(QStringLiteral("N"));
    novo.FieldByName(QStringLiteral("QTD_ATUAL")).SetAsFloat(qtd);
    novo.FieldByName(QStringLiteral("DT_CADASTRO")).SetAsDate(QDate::currentDate());
    novo.FieldByName(QStringLiteral("CODBARRA")).SetAsString(GeraEANGD(codigo));
    for (const auto &origem : produto_.Fields()) {
      if (kNaoCopiar.contains(origem->FieldName(), Qt::CaseInsensitive)) continue;
      try {
        db::Field *destino = novo.FindField(origem->FieldName());
        if (destino && !destino->ReadOnly() && !origem->ReadOnly()) destino->SetValue(origem->Value());
      } catch (...) {
        // A column that cannot be copied is left at its default.
      }
    }
    novo.Post();
    commit(conexao_);
    AcertoSaldo(codigo, qtd, QStringLiteral("IMPLANTAÇÃO DE SALDO GRADE"));
    ++gerados_;
  }
}

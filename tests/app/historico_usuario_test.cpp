// The user-activity history: the current month newest first, and each filter
// finding exactly the seeded rows it should.
#include "acessofixture.h"

#include "app/historico_usuario.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

class HistoricoUsuarioTest : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    criaEmpresa(1, QStringLiteral("LOJA"));
    criaEmpresa(2, QStringLiteral("FILIAL"));
    criaUsuario(7, QStringLiteral("ANA"), QStringLiteral("x"));
    criaUsuario(8, QStringLiteral("BIA"), QStringLiteral("x"));
    const QDate hoje = QDate::currentDate();
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    // code, day, time, user, screen, operation, company, register
    log(1, primeiro, "08:00:00", 7, "Movimento Manual", "Entrada", 1, "100");
    log(2, primeiro, "09:30:00", 8, "Movimento Manual", "Saida", 2, "200");
    log(3, primeiro, "09:30:00", 7, "D'Ávila Produtos", "Alteracao", 1, " 300 ");
    log(4, primeiro.addDays(-1), "10:00:00", 7, "Movimento Manual", "Entrada", 1, "100"); // last month
    exec("INSERT INTO LOG_DETALHE (CODIGO, LOG_MASTER, HISTORICO) VALUES (1, 3, 'Quantidade: 5 -> 3')");
    abrirDados();
  }
  void log(int codigo, const QDate &dia, const char *hora, int usuario, const char *tela, const char *operacao,
           int empresa, const char *registro) {
    db::Query q(conn());
    q.SetSQL(QStringLiteral("INSERT INTO LOG_MASTER (CODIGO, DATA, HORA, FK_USUARIO, TELA, OPERACAO, FK_EMPRESA, "
                            "DESCRICAO, REGISTRO) VALUES (:C, :D, :H, :U, :T, :O, :E, 'x', :R)"));
    q.ParamByName(QStringLiteral("C")).SetAsInteger(codigo);
    q.ParamByName(QStringLiteral("D")).SetAsDate(dia);
    q.ParamByName(QStringLiteral("H")).SetAsTime(QTime::fromString(QString::fromLatin1(hora)));
    q.ParamByName(QStringLiteral("U")).SetAsInteger(usuario);
    q.ParamByName(QStringLiteral("T")).SetAsString(QString::fromUtf8(tela));
    q.ParamByName(QStringLiteral("O")).SetAsString(QString::fromLatin1(operacao));
    q.ParamByName(QStringLiteral("E")).SetAsInteger(empresa);
    q.ParamByName(QStringLiteral("R")).SetAsString(QString::fromLatin1(registro));
    q.ExecSQL();
    conn().Commit();
  }
  static QStringList codigos(TfrmHistorico_usuario &f) {
    QStringList r;
    for (f.qryLog->First(); !f.qryLog->Eof(); f.qryLog->Next())
      r << f.qryLog->FieldByName(QStringLiteral("CODIGO")).AsString();
    f.qryLog->First();
    return r;
  }
};

TEST_F(HistoricoUsuarioTest, OpensOnTheCurrentMonthNewestFirstWithDetails) {
  TfrmHistorico_usuario f;
  f.FormShow();
  EXPECT_EQ(codigos(f), (QStringList{"3", "2", "1"})); // the same moment: by login
  EXPECT_EQ(f.cbEmpresa->currentText(), QStringLiteral("<todas as empresas>"));
  EXPECT_EQ(f.cbUsuario->currentText(), QStringLiteral("<Todos>"));
  EXPECT_EQ(f.cbTela->itemText(0), QString());
  EXPECT_EQ(f.cbTela->count(), 3);
  EXPECT_EQ(f.grdLog->cellText(0, 2), QStringLiteral("ANA"));
  EXPECT_EQ(f.memHistorico->toPlainText(), QStringLiteral("Quantidade: 5 -> 3"));
}

TEST_F(HistoricoUsuarioTest, EachFilterFindsTheSeededRows) {
  TfrmHistorico_usuario f;
  f.FormShow();
  const struct {
    const char *nome;
    std::function<void()> escolhe;
    QStringList esperado;
  } casos[] = {
      {"empresa", [&] { f.cbEmpresa->setCurrentIndex(f.cbEmpresa->findData(2)); }, {"2"}},
      {"usuario", [&] { f.cbUsuario->setCurrentIndex(f.cbUsuario->findData(7)); }, {"3", "1"}},
      {"tela com apostrofo", [&] { f.cbTela->setCurrentText(QStringLiteral("D'Ávila Produtos")); }, {"3"}},
      {"operacao", [&] { f.cbOperacao->setCurrentText(QStringLiteral("Entrada")); }, {"1"}},
      {"registro como digitado", [&] { f.edtReg->setText(QStringLiteral(" 300 ")); }, {"3"}},
      {"registro sem os brancos", [&] { f.edtReg->setText(QStringLiteral("300")); }, {}},
      {"registro em branco", [&] { f.edtReg->setText(QStringLiteral("   ")); }, {"3", "2", "1"}},
      {"periodo", [&] {
         const QDate d = QDate::currentDate();
         f.MaskInicio->setText(QDate(d.year(), d.month(), 1).addMonths(-1).toString(QStringLiteral("dd/MM/yyyy")));
         f.cbUsuario->setCurrentIndex(f.cbUsuario->findData(7));
         f.cbOperacao->setCurrentText(QStringLiteral("Entrada"));
       }, {"1", "4"}},
  };
  for (const auto &c : casos) {
    f.FormShow(); // back to the month and no filter
    f.edtReg->clear();
    c.escolhe();
    f.btnFiltrarClick();
    EXPECT_EQ(codigos(f), c.esperado) << c.nome;
  }
  // Clearing keeps the period and the register box, drops the rest.
  f.FormShow();
  f.edtReg->setText(QStringLiteral("100"));
  f.cbUsuario->setCurrentIndex(f.cbUsuario->findData(8));
  f.btnFiltrarClick();
  EXPECT_TRUE(codigos(f).isEmpty());
  f.btnLimparClick();
  EXPECT_EQ(f.cbUsuario->currentData().toInt(), 0);
  EXPECT_EQ(codigos(f), (QStringList{"1"}));
}

} // namespace

// The ICMS rate matrix: searched by origin, edited in place and read back,
// rows neither added nor removed, read-only without the edit right.
#include "acessofixture.h"

#include "app/icms.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/ui/dbgrid.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

class IcmsTest : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    for (const char *uf : {"SP", "RJ", "SE", "SC", "MG"})
      exec(QStringLiteral("INSERT INTO TABELA_ICMS (ORIGEM, SP, RJ, P_I, T_O) VALUES ('%1', 12, 12, 7, 7)")
               .arg(QLatin1String(uf)));
    criaTela(30, QStringLiteral("MnTabelaICMS"));
    criaUsuario(7, QStringLiteral("ANA"), QStringLiteral("x"));
    criaUsuario(8, QStringLiteral("BIA"), QStringLiteral("x"));
    direito(7, 30, QStringLiteral("SNSN")); // VISUALIZAR, INCLUIR, EDITAR, EXCLUIR
    direito(8, 30, QStringLiteral("SNNN"));
    abrirDados();
    Dados->aMenu = QStringLiteral("MnTabelaICMS");
  }
  static int coluna(ui::DBGrid *g, const QString &titulo) {
    for (int i = 0; i < g->columns().size(); ++i)
      if (g->columns()[i].title == titulo) return i;
    return -1;
  }
};

TEST_F(IcmsTest, SearchEditAndReadBack) {
  Dados->idUsuario = 7;
  TFrmICMS form;
  form.FormShow();
  EXPECT_EQ(form.DBGrid1->rowCount(), 5);
  EXPECT_EQ(form.DBGrid1->columns().size(), 28);
  EXPECT_EQ(form.DBGrid1->columns()[0].title, QStringLiteral("UF>>"));
  EXPECT_EQ(form.DBGrid1->cellText(0, 0), QStringLiteral("MG")); // ordered by origin

  form.edtLoc->setText(QStringLiteral("s"));
  EXPECT_EQ(form.edtLoc->text(), QStringLiteral("S"));
  ASSERT_EQ(form.DBGrid1->rowCount(), 3);
  EXPECT_EQ(form.DBGrid1->cellText(0, 0), QStringLiteral("SC"));
  EXPECT_EQ(form.DBGrid1->cellText(2, 0), QStringLiteral("SP"));

  // SE -> PI becomes 4,5; the origin itself cannot be typed over.
  QAbstractItemModel *m = form.DBGrid1->view()->model();
  const int pi = coluna(form.DBGrid1, QStringLiteral("PI"));
  ASSERT_GT(pi, 0);
  EXPECT_FALSE(m->flags(m->index(1, 0)) & Qt::ItemIsEditable);
  ASSERT_TRUE(m->setData(m->index(1, pi), QStringLiteral("4,5"), Qt::EditRole));
  form.qryICMS->Post();
  // Committed at once: another connection reads it.
  EXPECT_EQ(valor("SELECT CAST(P_I AS NUMERIC(15,2)) FROM TABELA_ICMS WHERE ORIGEM = 'SE'"), QStringLiteral("4,5"));
  EXPECT_EQ(valor("SELECT CAST(P_I AS NUMERIC(15,2)) FROM TABELA_ICMS WHERE ORIGEM = 'SC'"), QStringLiteral("7"));

  // No row is added or removed.
  EXPECT_THROW(form.qryICMS->Append(), EAbort);
  EXPECT_THROW(form.qryICMS->Delete(), EAbort);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM TABELA_ICMS"), QStringLiteral("5"));
}

TEST_F(IcmsTest, WithoutTheEditRightTheTableIsReadOnly) {
  Dados->idUsuario = 8;
  TFrmICMS form;
  form.FormShow();
  QAbstractItemModel *m = form.DBGrid1->view()->model();
  const int sp = coluna(form.DBGrid1, QStringLiteral("SP"));
  EXPECT_FALSE(m->flags(m->index(0, sp)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->setData(m->index(0, sp), QStringLiteral("1"), Qt::EditRole));
  EXPECT_EQ(valor("SELECT CAST(SP AS NUMERIC(15,2)) FROM TABELA_ICMS WHERE ORIGEM = 'MG'"), QStringLiteral("12"));
}

} // namespace

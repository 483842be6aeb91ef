// The small product registers (groups, units, brands, active principles) on a
// migrated database, driven as a person would.
#include "registers/cadastrosimples.h"
#include "registers/tabela.h"

#include "support/migrado.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using ui::testing::ScriptedMessages;

class CadastroSimplesTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    DbTest::SetUp();
    exec("INSERT INTO EMPRESA (CODIGO, PESQUISA_POR_PARTE) VALUES (1, 'S')");
    exec("INSERT INTO EMPRESA (CODIGO, PESQUISA_POR_PARTE) VALUES (2, 'N')");
  }
  void TearDown() override {
    ui::setRightCheck({});
    DbTest::TearDown();
  }
  static QStringList codigos(TfrmCadastroSimples &f) {
    QStringList r;
    db::Query &q = f.Consulta();
    const int atual = q.RecNo();
    for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName("CODIGO").AsString();
    if (atual > 0) q.SetRecNo(atual);
    return r;
  }
  static void digita(TfrmCadastroSimples &f, const QString &texto) {
    auto *loc = ui::testing::find<QLineEdit>(&f, "edtLoc");
    loc->clear();
    QTest::keyClicks(loc, texto);
  }
  // Types as a person would: the bound field takes what was typed.
  static void digitaCampo(TfrmCadastroSimples &f, const char *nome, const char *texto) {
    QLineEdit *e = campo(f, nome);
    e->selectAll();
    if (*texto)
      QTest::keyClicks(e, QString::fromUtf8(texto));
    else
      QTest::keyClick(e, Qt::Key_Backspace);
  }
  static QLineEdit *campo(TfrmCadastroSimples &f, const char *nome) {
    return ui::testing::find<QLineEdit>(&f, QString::fromLatin1(nome));
  }
};

struct CasoRegistro {
  const char *nome;
  std::function<std::unique_ptr<TfrmCadastroSimples>(db::Connection &)> cria;
  const char *tabela;
  bool codigoDigitado;
  const char *erroDuplicado; // part of the box a duplicate shows
  bool mensagemPropria;
};

TEST_F(CadastroSimplesTest, EachRegisterAddsEditsAndRefusesADuplicate) {
  const QList<CasoRegistro> casos = {
      {"grupos", [](db::Connection &c) { return std::make_unique<TfrmGrupo>(c, 1); }, "GRUPO", false,
       "Não foi possível gravar o grupo.", true},
      {"unidades", [](db::Connection &c) { return std::make_unique<TfrmUnidade>(c, 1); }, "UNIDADE", true,
       "", false},
      {"marcas", [](db::Connection &c) { return std::make_unique<TfrmMarca>(c, 1); }, "MARCA", false,
       "Não foi possível gravar a marca.", true},
      {"principios", [](db::Connection &c) { return std::make_unique<TfrmPrincipio>(c, 1); }, "PRINCIPIO_ATIVO",
       false, "", false},
  };
  for (const CasoRegistro &caso : casos) {
    SCOPED_TRACE(caso.nome);
    auto f = caso.cria(conn());
    ui::testing::showActive(f.get());
    // Add.
    ASSERT_TRUE(ui::testing::clickButton(f.get(), "F2 | Novo"));
    if (caso.codigoDigitado) digitaCampo(*f, "DBEdit1", "KG");
    digitaCampo(*f, "DBEdit2", "primeiro");
    ASSERT_TRUE(ui::testing::clickButton(f.get(), "F5 | Gravar"));
    EXPECT_EQ(ui::testing::find<QStackedWidget>(f.get(), "pgc")->currentIndex(), 0);
    const QString chave = caso.codigoDigitado ? QStringLiteral("'KG'") : QStringLiteral("1");
    EXPECT_EQ(scalar(QStringLiteral("SELECT DESCRICAO FROM %1 WHERE CODIGO = %2").arg(caso.tabela, chave)),
              "PRIMEIRO");
    // A second new row takes the next key.
    if (!caso.codigoDigitado) {
      ASSERT_TRUE(ui::testing::clickButton(f.get(), "F2 | Novo"));
      digitaCampo(*f, "DBEdit2", "segundo");
      ASSERT_TRUE(ui::testing::clickButton(f.get(), "F5 | Gravar"));
      EXPECT_EQ(scalar(QStringLiteral("SELECT DESCRICAO FROM %1 WHERE CODIGO = 2").arg(caso.tabela)), "SEGUNDO");
    }
    // Edit the first.
    f->TituloClick(0);
    ASSERT_TRUE(f->Consulta().Locate("CODIGO", caso.codigoDigitado ? QStringLiteral("KG") : QStringLiteral("1")));
    ASSERT_TRUE(ui::testing::clickButton(f.get(), "F3 | Alterar"));
    EXPECT_EQ(campo(*f, "DBEdit2")->text(), "PRIMEIRO");
    EXPECT_EQ(campo(*f, "DBEdit1")->isReadOnly(), !caso.codigoDigitado);
    digitaCampo(*f, "DBEdit2", "alterado");
    ASSERT_TRUE(ui::testing::clickButton(f.get(), "F5 | Gravar"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DESCRICAO FROM %1 WHERE CODIGO = %2").arg(caso.tabela, chave)),
              "ALTERADO");
    // A blank description is refused before anything is posted.
    {
      ScriptedMessages msgs;
      msgs.expectWarning(caso.codigoDigitado || QString(caso.nome) != "grupos" ? "Digite o Descrição!"
                                                                               : "Digite a descrição!");
      ASSERT_TRUE(ui::testing::clickButton(f.get(), "F2 | Novo"));
      if (caso.codigoDigitado) digitaCampo(*f, "DBEdit1", "UN");
      digitaCampo(*f, "DBEdit2", "   ");
      ASSERT_TRUE(ui::testing::clickButton(f.get(), "F5 | Gravar"));
      EXPECT_EQ(ui::testing::find<QStackedWidget>(f.get(), "pgc")->currentIndex(), 1);
      ASSERT_TRUE(ui::testing::clickButton(f.get(), "Esc | Cancelar"));
    }
    // A duplicate key is refused with the register's message; the edit page stays.
    if (caso.codigoDigitado) {
      ScriptedMessages msgs;
      msgs.expectError();
      ASSERT_TRUE(ui::testing::clickButton(f.get(), "F2 | Novo"));
      digitaCampo(*f, "DBEdit1", "kg");
      digitaCampo(*f, "DBEdit2", "quilo de novo");
      ASSERT_TRUE(ui::testing::clickButton(f.get(), "F5 | Gravar"));
      EXPECT_EQ(ui::testing::find<QStackedWidget>(f.get(), "pgc")->currentIndex(), 1);
      EXPECT_EQ(scalar("SELECT COUNT(*) FROM UNIDADE"), "1");
      EXPECT_EQ(scalar("SELECT DESCRICAO FROM UNIDADE WHERE CODIGO = 'KG'"), "ALTERADO");
      ASSERT_TRUE(ui::testing::clickButton(f.get(), "Esc | Cancelar"));
    } else {
      // Another terminal takes the key between the two saves of this one.
      ScriptedMessages msgs;
      if (caso.mensagemPropria)
        msgs.expectError(caso.erroDuplicado);
      else
        msgs.expectError();
      ASSERT_TRUE(ui::testing::clickButton(f.get(), "F2 | Novo"));
      digitaCampo(*f, "DBEdit2", "terceiro");
      exec(QStringLiteral("CREATE EXCEPTION E_DUP_%1 'duplicado'").arg(caso.tabela));
      exec(QStringLiteral("CREATE TRIGGER T_DUP_%1 FOR %1 BEFORE INSERT AS BEGIN EXCEPTION E_DUP_%1; END")
               .arg(caso.tabela));
      ASSERT_TRUE(ui::testing::clickButton(f.get(), "F5 | Gravar"));
      EXPECT_EQ(ui::testing::find<QStackedWidget>(f.get(), "pgc")->currentIndex(), 1);
      EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(caso.tabela)), "2");
      ASSERT_TRUE(ui::testing::clickButton(f.get(), "Esc | Cancelar"));
    }
    ui::testing::shotPoint(f.get(), f->objectName());
    f->close();
  }
}

TEST_F(CadastroSimplesTest, SearchByCodeOrDescriptionAndTitleOrder) {
  exec("INSERT INTO GRUPO (CODIGO, EMPRESA, DESCRICAO, ATIVO) VALUES (10, 1, 'BEBIDAS', 'S')");
  exec("INSERT INTO GRUPO (CODIGO, EMPRESA, DESCRICAO, ATIVO) VALUES (11, 1, 'ALIMENTOS', 'S')");
  exec("INSERT INTO GRUPO (CODIGO, EMPRESA, DESCRICAO, ATIVO) VALUES (12, 2, 'BEBIDAS OUTRA', 'S')");
  exec("INSERT INTO MARCA (CODIGO, DESCRICAO, ATIVO) VALUES (1, 'ACME', 'S')");
  exec("INSERT INTO MARCA (CODIGO, DESCRICAO, ATIVO) VALUES (2, 'ZETA', 'S')");
  exec("INSERT INTO UNIDADE (CODIGO, DESCRICAO) VALUES ('UN', 'UNIDADE')");
  exec("INSERT INTO UNIDADE (CODIGO, DESCRICAO) VALUES ('KG', 'QUILO')");
  exec("INSERT INTO PRINCIPIO_ATIVO (CODIGO, DESCRICAO) VALUES (1, 'DIPIRONA')");

  TfrmGrupo g(conn(), 1);
  ui::testing::showActive(&g);
  EXPECT_EQ(codigos(g), QStringList({"10", "11"})); // only the current company's
  digita(g, "1a0"); // letters are dropped while searching by code
  EXPECT_EQ(ui::testing::find<QLineEdit>(&g, "edtLoc")->text(), "10");
  EXPECT_EQ(codigos(g), QStringList({"10"}));
  g.TituloClick(1);
  EXPECT_EQ(ui::testing::find<QGroupBox>(&g, "gbLocalizar")->title(), "F6 | Localizar <<Descrição>>");
  EXPECT_EQ(codigos(g), QStringList({"11", "10"}));
  g.TituloClick(1);
  EXPECT_EQ(codigos(g), QStringList({"10", "11"})); // twice: descending
  g.TituloClick(0);
  EXPECT_EQ(codigos(g), QStringList({"10", "11"}));
  EXPECT_EQ(g.vOrdem, " ASC");
  // The typed text is a value, never statement text.
  g.TituloClick(1);
  digita(g, "' OR 1=1 --");
  EXPECT_TRUE(codigos(g).isEmpty());

  TfrmMarca m(conn(), 1); // PESQUISA_POR_PARTE 'S': anywhere in the description
  ui::testing::showActive(&m);
  m.TituloClick(1);
  digita(m, "cm");
  EXPECT_EQ(codigos(m), QStringList({"1"}));
  TfrmMarca m2(conn(), 2); // 'N': only the beginning
  ui::testing::showActive(&m2);
  m2.TituloClick(1);
  digita(m2, "CM");
  EXPECT_TRUE(codigos(m2).isEmpty());

  TfrmUnidade u(conn(), 1); // units match the beginning only, whatever the company says
  ui::testing::showActive(&u);
  EXPECT_EQ(codigos(u), QStringList({"KG", "UN"}));
  digita(u, "u");
  EXPECT_EQ(codigos(u), QStringList({"UN"}));
  u.TituloClick(1);
  digita(u, "NID");
  EXPECT_TRUE(codigos(u).isEmpty());

  TfrmPrincipio p(conn(), 1);
  ui::testing::showActive(&p);
  EXPECT_EQ(codigos(p), QStringList({"1"}));
  {
    ScriptedMessages msgs;
    msgs.answerConfirmation(true, "Tem Certeza de que deseja sair do cadastro de Princípio?");
    ASSERT_TRUE(ui::testing::clickButton(&p, "F2 | Novo"));
    ui::testing::pressKey(ui::testing::find<QLineEdit>(&p, "DBEdit2"), Qt::Key_Escape);
    EXPECT_EQ(ui::testing::find<QStackedWidget>(&p, "pgc")->currentIndex(), 0);
  }
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PRINCIPIO_ATIVO"), "1");
}

TEST_F(CadastroSimplesTest, CtrlDeleteOnlyInUnitsAndPrintingAnEmptyList) {
  exec("INSERT INTO UNIDADE (CODIGO, DESCRICAO) VALUES ('UN', 'UNIDADE')");
  exec("INSERT INTO MARCA (CODIGO, DESCRICAO, ATIVO) VALUES (1, 'ACME', 'S')");
  TfrmMarca m(conn(), 1);
  ui::testing::showActive(&m);
  ui::testing::pressKey(m.Grade()->view(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM MARCA"), "1");
  TfrmUnidade u(conn(), 1);
  ui::testing::showActive(&u);
  {
    ScriptedMessages msgs;
    msgs.answerConfirmation(false, "Excluir registro?");
    ui::testing::pressKey(u.Grade()->view(), Qt::Key_Delete, Qt::ControlModifier);
  }
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM UNIDADE"), "1");
  {
    ScriptedMessages msgs;
    msgs.answerConfirmation(true, "Excluir registro?");
    ui::testing::pressKey(u.Grade()->view(), Qt::Key_Delete, Qt::ControlModifier);
  }
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM UNIDADE"), "0");
  {
    ScriptedMessages msgs;
    msgs.expectInformation("Informações não encontradas!");
    ASSERT_TRUE(ui::testing::clickButton(&u, "F4 | Imprimir"));
  }
  EXPECT_TRUE(u.actionButton("btnImp")->isEnabled());
}

TEST_F(CadastroSimplesTest, WithoutTheEditRightNoEditByKeyOrDoubleClick) {
  exec("INSERT INTO GRUPO (CODIGO, EMPRESA, DESCRICAO, ATIVO) VALUES (10, 1, 'BEBIDAS', 'S')");
  ui::setRightCheck([](const QString &direito) { return direito != "EDITAR"; });
  TfrmGrupo g(conn(), 1);
  ui::testing::showActive(&g);
  ui::testing::pressKey(g.Grade()->view(), Qt::Key_F3);
  EXPECT_EQ(ui::testing::find<QStackedWidget>(&g, "pgc")->currentIndex(), 0);
  QTableView *v = g.Grade()->view();
  const QRect r = v->visualRect(v->model()->index(0, 1));
  QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(ui::testing::find<QStackedWidget>(&g, "pgc")->currentIndex(), 0);
  EXPECT_FALSE(g.Editando());
}

} // namespace

namespace {

TEST(TabelaFiscal, FiveTablesInOrderEachCodeOnItsLine) {
  TFrmTabela f;
  const QString texto = ui::testing::find<QPlainTextEdit>(&f, "Memo1")->toPlainText();
  EXPECT_EQ(f.windowTitle(), "Informações ICMS");
  const QStringList titulos = {"TABELA A - ORIGEM DA MERCADORIA", "TABELA B - CST ICMS (REGIME NORMAL)",
                               "TABELA C - CSOSN (SIMPLES NACIONAL)", "TABELA D - CST PIS E COFINS (SAÍDAS)",
                               "TABELA E - CST IBS E CBS (REFORMA TRIBUTÁRIA)"};
  const QList<QStringList> codigos = {
      {"0", "1", "2", "3", "4", "5", "6", "7", "8"},
      {"00", "10", "20", "30", "40", "41", "50", "51", "60", "70", "90", "02", "15", "53", "61"},
      {"101", "102", "103", "201", "202", "203", "300", "400", "500", "900"},
      {"01", "04", "06", "07", "08", "09", "49"},
      {"000", "010", "011", "200", "220", "300", "400", "500", "800", "830", "900"}};
  // Each table: heading, blank line, one line per code, a blank line before the next.
  const QStringList linhas = texto.split(QLatin1Char('\n'));
  int l = 0;
  for (int t = 0; t < titulos.size(); ++t) {
    SCOPED_TRACE(titulos[t].toStdString());
    ASSERT_LT(l + 1, linhas.size());
    EXPECT_EQ(linhas[l++], titulos[t]);
    EXPECT_EQ(linhas[l++], "");
    for (const QString &c : codigos[t]) {
      ASSERT_LT(l, linhas.size());
      EXPECT_TRUE(linhas[l].startsWith(c + " - ")) << linhas[l].toStdString();
      ++l;
    }
    if (t + 1 < titulos.size()) {
      EXPECT_EQ(linhas[l++], "");
    }
  }
  EXPECT_TRUE(texto.contains("02 - Tributacao monofasica propria sobre combustiveis (NT 2023.001)\n"));
  EXPECT_TRUE(texto.contains("61 - Monofasica cobrada anteriormente - revenda/varejo (GLP)\n"));
}

} // namespace

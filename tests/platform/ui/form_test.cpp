#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <memory>

using namespace ui::testing;

TEST(CaptionKey, ReadsTheKeyBeforeTheBar) {
  const struct {
    const char *caption;
    int key;
  } cases[] = {{"F2 | Novo", Qt::Key_F2},
               {"F5 | Gravar", Qt::Key_F5},
               {"F11 | Cancelar", Qt::Key_F11},
               {"Esc | Sair", Qt::Key_Escape},
               {"ESC|Sair", Qt::Key_Escape},
               {"f6 | Localizar", Qt::Key_F6},
               {"Novo", 0},
               {"F13 | Nada", 0},
               {"Gravar F5 |", 0},
               {"Confirma (Enter)", 0}};
  for (const auto &c : cases)
    EXPECT_EQ(ui::captionKey(QString::fromUtf8(c.caption)), c.key) << c.caption;
}

namespace {

// A form with an action table and three fields, for the key tests.
struct KeyForm {
  std::unique_ptr<ui::Form> form = std::make_unique<ui::Form>();
  QLineEdit *codigo = nullptr, *nome = nullptr;
  QPlainTextEdit *obs = nullptr;
  QCheckBox *ativo = nullptr;
  QLineEdit *ultimo = nullptr;
  int novo = 0, gravar = 0, localizar = 0, sair = 0;

  KeyForm() {
    ui::setRightCheck([](const QString &right) { return right != "LOCALIZAR"; });
    form->setObjectName("frmTeste");
    ui::FieldList fields(form->body());
    codigo = fields.add("Código", new QLineEdit);
    nome = fields.add("Nome", new QLineEdit);
    obs = fields.add("Observação", new QPlainTextEdit);
    ativo = fields.add("", new QCheckBox("Ativo"));
    ultimo = fields.add("Último", new QLineEdit);
    codigo->setObjectName("edtCodigo");
    nome->setObjectName("edtNome");
    form->setActions({{"btnNovo", "F2 | Novo", [this] { ++novo; }, {}},
                      {"btnGravar", "F5 | Gravar", [this] { ++gravar; }, {}},
                      {"btnLocalizar", "F6 | Localizar", [this] { ++localizar; }, "LOCALIZAR"},
                      {"btnSair", "Esc | Sair", [this] { ++sair; }, {}}});
    ui::setRightCheck({});
    showActive(form.get());
    codigo->setFocus();
  }
};

} // namespace

TEST(Form, FunctionKeysActOnlyThroughVisibleEnabledButtons) {
  KeyForm f;
  f.form->actionButton("btnGravar")->setEnabled(false);
  pressKey(f.form.get(), Qt::Key_F2);
  pressKey(f.form.get(), Qt::Key_F5); // disabled
  pressKey(f.form.get(), Qt::Key_F6); // hidden: no right
  pressKey(f.form.get(), Qt::Key_F2, Qt::ControlModifier);
  EXPECT_EQ(f.novo, 1);
  EXPECT_EQ(f.gravar, 0);
  EXPECT_EQ(f.localizar, 0);
  EXPECT_FALSE(f.form->actionButton("btnLocalizar")->isVisible());

  f.form->actionButton("btnGravar")->setEnabled(true);
  f.nome->setFocus();
  pressKey(f.form.get(), Qt::Key_F5);
  EXPECT_EQ(f.gravar, 1);
  // A caption changed at run time carries its new key.
  f.form->actionButton("btnNovo")->setText("F8 | Novo");
  pressKey(f.form.get(), Qt::Key_F2);
  pressKey(f.form.get(), Qt::Key_F8);
  EXPECT_EQ(f.novo, 2);
  pressKey(f.form.get(), Qt::Key_Escape);
  EXPECT_EQ(f.sair, 1);
  EXPECT_TRUE(f.form->isVisible()); // the Esc button decides, not the form
}

TEST(Form, EnterMovesToTheNextFieldExceptInMultiLineText) {
  KeyForm f;
  pressKey(f.form.get(), Qt::Key_Return);
  EXPECT_EQ(focused(f.form.get()), f.nome);
  pressKey(f.form.get(), Qt::Key_Enter);
  EXPECT_EQ(focused(f.form.get()), f.obs);
  typeText(f.obs, "linha 1");
  pressKey(f.form.get(), Qt::Key_Return);
  typeText(f.obs, "linha 2");
  EXPECT_EQ(focused(f.form.get()), f.obs);
  EXPECT_EQ(f.obs->toPlainText(), "linha 1\nlinha 2");
  f.nome->setFocus();
  pressKey(f.form.get(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(focused(f.form.get()), f.nome);
  f.ativo->setFocus();
  pressKey(f.form.get(), Qt::Key_Return);
  EXPECT_EQ(focused(f.form.get()), f.ultimo);
}

TEST(Form, EnterInAGridStaysInTheGrid) {
  ui::Form form;
  auto *grid = new QTableWidget(3, 2);
  auto *after = new QLineEdit;
  form.bodyLayout()->addWidget(grid);
  form.bodyLayout()->addWidget(after);
  showActive(&form);
  grid->setFocus();
  grid->setCurrentCell(0, 0);
  ASSERT_TRUE(grid->hasFocus()) << focused(&form)->metaObject()->className();
  pressKey(&form, Qt::Key_Return);
  EXPECT_TRUE(grid->hasFocus() || grid->isAncestorOf(focused(&form))) << focused(&form)->metaObject()->className();
}

TEST(Form, EscWithoutAnEscButtonCancelsAModalFormOrClosesAnEmbeddedOne) {
  ui::Form modal;
  modal.setObjectName("frmModal");
  new QLineEdit(modal.body());
  const int result = runModal(&modal, [](ui::Form *f) { pressKey(f, Qt::Key_Escape); });
  EXPECT_EQ(result, QDialog::Rejected);

  QWidget host;
  showActive(&host);
  auto *inner = new ui::Form;
  inner->embed(&host);
  EXPECT_EQ(inner->parentWidget(), &host);
  EXPECT_FALSE(inner->isWindow());
  EXPECT_TRUE(inner->isVisible());
  inner->setFocus();
  pressKey(inner, Qt::Key_Escape);
  EXPECT_FALSE(inner->isVisible());
}

TEST(Form, KeysGoToTheInnermostFormAndNeverCrossAWindow) {
  KeyForm outer;
  auto *area = new QWidget;
  outer.form->bodyLayout()->addWidget(area);
  area->show();
  auto *inner = new ui::Form;
  int innerNovo = 0;
  inner->setActions({{"btnNovoInterno", "F2 | Novo", [&] { ++innerNovo; }, {}}});
  auto *field = new QLineEdit(inner->body());
  inner->embed(area);
  field->setFocus();
  pressKey(field, Qt::Key_F2); // the inner form has F2
  pressKey(field, Qt::Key_F5); // only the outer form has F5
  EXPECT_EQ(innerNovo, 1);
  EXPECT_EQ(outer.novo, 0);
  EXPECT_EQ(outer.gravar, 1);

  // A modal window over the form does not hand its keys to the form below.
  ui::Form child(outer.form.get());
  new QLineEdit(child.body());
  runModal(&child, [](ui::Form *f) {
    pressKey(f, Qt::Key_F5);
    f->accept();
  });
  EXPECT_EQ(outer.gravar, 1);
}

TEST(Form, AConfirmationNobodyAnsweredFailsInsteadOfBlocking) {
  ui::Form form;
  form.setObjectName("frmExclui");
  bool excluiu = false;
  form.setActions({{"btnExcluir", "F4 | Excluir", [&] { excluiu = ui::confirmation("Deseja excluir?"); }, {}}});
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessages script;
        runModal(&form, [](ui::Form *f) {
          clickButton(f, "Excluir");
          f->reject();
        });
      },
      "unexpected confirmation box");
  EXPECT_FALSE(excluiu);
}

TEST(Form, DriverFindsControlsAndButtonsByNameAndCaption) {
  KeyForm f;
  typeInto(f.form.get(), "edtNome", "MARIA");
  EXPECT_EQ(f.nome->text(), "MARIA");
  EXPECT_EQ(find<QLineEdit>(f.form.get(), "edtCodigo"), f.codigo);
  EXPECT_TRUE(clickButton(f.form.get(), "Novo"));
  EXPECT_TRUE(clickButton(f.form.get(), "F5 | Gravar"));
  EXPECT_EQ(f.novo, 1);
  EXPECT_EQ(f.gravar, 1);
  EXPECT_NONFATAL_FAILURE(find<QLineEdit>(f.form.get(), "edtNada"), "no control \"edtNada\"");
  EXPECT_NONFATAL_FAILURE(clickButton(f.form.get(), "Localizar"), "no visible button \"Localizar\"");
}

TEST(FieldList, LabelsLeadToTheirFieldsAlsoSideBySide) {
  ui::Form form;
  ui::FieldList fields(form.body());
  auto *nome = fields.add("Nome", new QLineEdit);
  auto *cidade = new QLineEdit;
  auto *uf = new QLineEdit;
  fields.addLine({{"Cidade", cidade}, {"UF", uf}});
  ASSERT_EQ(fields.layout()->rowCount(), 2);
  const auto buddyOf = [&](const QString &text) -> QWidget * {
    for (QLabel *l : form.findChildren<QLabel *>())
      if (l->text() == text) return l->buddy();
    return nullptr;
  };
  EXPECT_EQ(buddyOf("Nome"), nome);
  EXPECT_EQ(buddyOf("Cidade"), cidade);
  EXPECT_EQ(buddyOf("UF"), uf);
  // Both fields of the line sit on the second row, in order.
  showActive(&form);
  EXPECT_EQ(cidade->geometry().top(), uf->geometry().top());
  EXPECT_LT(cidade->geometry().left(), uf->geometry().left());
  EXPECT_GT(cidade->mapTo(&form, QPoint()).y(), nome->mapTo(&form, QPoint()).y());
}

TEST(FormOnScreen, AModalFormLargerThanTheScreenOpensWithinIt) {
  const QRect livre = QGuiApplication::primaryScreen()->availableGeometry();
  struct Caso {
    QSize desenho;
    bool cabe;
  };
  for (const Caso &c : {Caso{{livre.width() + 400, livre.height() + 300}, false}, Caso{{320, 200}, true}}) {
    ui::Form form;
    form.resize(c.desenho);
    QRect aberta, moldura;
    runModal(&form, [&](ui::Form *f) {
      aberta = f->geometry();
      moldura = f->frameGeometry(); // the window with its frame
      f->reject();
    });
    EXPECT_TRUE(livre.contains(moldura)) << moldura.width() << "x" << moldura.height();
    EXPECT_EQ(aberta.size() == c.desenho, c.cabe);
  }
}

#include "uidb.h"

#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTableView>
#include <QAbstractItemView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

// A product screen with one control of each kind over PRODUTO.
class DataControls : public UiDbTest {
protected:
  void SetUp() override {
    UiDbTest::SetUp();
    qry = std::make_unique<db::Query>(conn());
    qry->SetSQL("SELECT * FROM PRODUTO WHERE CODIGO = :CODIGO");
    qryGrupo = std::make_unique<db::Query>(conn());
    qryGrupo->SetSQL("SELECT CODIGO, DESCRICAO FROM GRUPO ORDER BY DESCRICAO");
    form = std::make_unique<ui::Form>();
    form->setObjectName("frmProduto");
    ds = new ui::DataSource(qry.get(), form.get());
    ui::FieldList fields(form->body());
    nome = fields.add("Nome", new ui::DBEdit(ds, "NOME"));
    preco = fields.add("Preço", new ui::DBNumberEdit(ds, "PRECO"));
    qtd = fields.add("Quantidade", new ui::DBNumberEdit(ds, "QTD"));
    cadastro = fields.add("Cadastro", new ui::DBDateEdit(ds, "CADASTRO"));
    ativo = fields.add("", new ui::DBCheckBox("Ativo", ds, "ATIVO"));
    bloqueado = fields.add("", new ui::DBCheckBox("Bloqueado", ds, "BLOQUEADO"));
    tipo = fields.add("Tipo", new ui::DBComboBox(ds, "TIPO"));
    tipo->setItems({"Revenda", "Serviço"}, {"R", "S"});
    grupo = fields.add("Grupo", new ui::DBLookupCombo(ds, "FK_GRUPO"));
    grupo->setList(qryGrupo.get(), "CODIGO", "DESCRICAO");
    cnpj = fields.add("CNPJ", new ui::DBEdit(ds, "CNPJ"));
    cnpj->setMask(ui::MaskKind::CNPJ);
    obs = fields.add("Observação", new ui::DBMemo(ds, "OBS"));
    foto = fields.add("Foto", new ui::DBImage(ds, "FOTO"));
    showActive(form.get());
  }

  void open(int codigo) {
    qry->Close();
    qry->ParamByName("CODIGO").SetAsInteger(codigo);
    qry->Open();
  }

  // PRODUTO's row as another connection reads it.
  std::unique_ptr<db::Connection> other;
  std::unique_ptr<db::Query> stored(int codigo) {
    other = newConnection();
    auto q = std::make_unique<db::Query>(*other);
    q->SetSQL("SELECT * FROM PRODUTO WHERE CODIGO = :C");
    q->ParamByName("C").SetAsInteger(codigo);
    q->Open();
    return q;
  }

  static void retype(QLineEdit *edit, const QString &text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }

  std::unique_ptr<db::Query> qry, qryGrupo;
  std::unique_ptr<ui::Form> form;
  ui::DataSource *ds = nullptr;
  ui::DBEdit *nome = nullptr, *cnpj = nullptr;
  ui::DBNumberEdit *preco = nullptr, *qtd = nullptr;
  ui::DBDateEdit *cadastro = nullptr;
  ui::DBCheckBox *ativo = nullptr, *bloqueado = nullptr;
  ui::DBComboBox *tipo = nullptr;
  ui::DBLookupCombo *grupo = nullptr;
  ui::DBMemo *obs = nullptr;
  ui::DBImage *foto = nullptr;
};

QByteArray png() {
  QImage img(8, 6, QImage::Format_RGB32);
  img.fill(Qt::red);
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  return bytes;
}

} // namespace

TEST_F(DataControls, ShowTheCurrentRowAndReadTheLookupListOnlyWhenNeeded) {
  EXPECT_FALSE(grupo->listLoaded()); // closed dataset: nothing to show yet
  open(1);
  nome->setFocus();
  EXPECT_EQ(nome->text(), "AGUA");
  EXPECT_EQ(nome->maxLength(), 20);
  EXPECT_EQ(preco->text(), "1.234,50");
  EXPECT_EQ(qtd->text(), "10");
  EXPECT_EQ(cadastro->text(), "15/01/2026");
  EXPECT_TRUE(ativo->isChecked());
  EXPECT_FALSE(bloqueado->isChecked());
  EXPECT_EQ(tipo->currentText(), "Revenda");
  EXPECT_TRUE(grupo->listLoaded());
  EXPECT_EQ(grupo->currentText(), "BEBIDAS");
  EXPECT_FALSE(foto->hasImage());
  shotPoint(form.get(), "frmProduto");

  preco->setFocus(); // typed without grouping, with a comma
  EXPECT_EQ(preco->text(), "1234,50");

  open(2);
  EXPECT_EQ(nome->text(), "SABAO");
  EXPECT_EQ(cadastro->text(), "//"); // NULL date: the empty mask
  EXPECT_FALSE(ativo->isChecked());
  EXPECT_TRUE(bloqueado->isChecked());
  EXPECT_EQ(tipo->currentText(), "Serviço");
  EXPECT_EQ(grupo->currentText(), "LIMPEZA");
}

TEST_F(DataControls, WriteWhatIsTypedAndPostItToTheDatabase) {
  open(1);
  ScriptedMessages messages;
  retype(nome, "AGUA MINERAL");
  EXPECT_EQ(qry->State(), db::DatasetState::Edit); // typing starts editing
  retype(preco, "12,5");
  retype(qtd, "7");
  retype(cadastro, "28022026");
  QTest::mouseClick(ativo, Qt::LeftButton, {}, QPoint(6, ativo->height() / 2));
  bloqueado->setFocus();
  QTest::keyClick(bloqueado, Qt::Key_Space);
  tipo->setFocus();
  QTest::keyClick(tipo, Qt::Key_Down); // a person picking the next item
  grupo->setFocus();
  QTest::keyClick(grupo, Qt::Key_Down); // LIMPEZA comes after BEBIDAS
  retype(cnpj, "11222333000181");
  obs->setFocus();
  QTest::keyClicks(obs, "linha 1");
  QTest::keyClick(obs, Qt::Key_Return);
  QTest::keyClicks(obs, "linha 2");
  foto->loadFromData(png());
  nome->setFocus(); // the money box keeps its text until posted
  retype(preco, "99,99");
  ds->post();

  auto row = stored(1);
  EXPECT_EQ(row->FieldByName("NOME").AsString(), "AGUA MINERAL");
  EXPECT_EQ(row->FieldByName("PRECO").AsCurrency(), Currency::fromString("99.99"));
  EXPECT_EQ(row->FieldByName("QTD").AsInteger(), 7);
  EXPECT_EQ(row->FieldByName("CADASTRO").AsDate(), QDate(2026, 2, 28));
  EXPECT_EQ(row->FieldByName("ATIVO").AsString(), "N");
  EXPECT_TRUE(row->FieldByName("BLOQUEADO").AsBoolean());
  EXPECT_EQ(row->FieldByName("TIPO").AsString(), "S");
  EXPECT_EQ(row->FieldByName("FK_GRUPO").AsInteger(), 20);
  EXPECT_EQ(row->FieldByName("CNPJ").AsString(), "11.222.333/0001-81");
  EXPECT_EQ(row->FieldByName("OBS").AsString(), "linha 1\nlinha 2");
  EXPECT_EQ(row->FieldByName("FOTO").AsBytes(), png());
  EXPECT_TRUE(foto->hasImage());

  // Emptied boxes are NULL, also when code posts the dataset itself: the money
  // box still holds its text, and the post must take it.
  retype(cadastro, "");
  retype(preco, "");
  qry->Post();
  row = stored(1);
  EXPECT_TRUE(row->FieldByName("CADASTRO").IsNull());
  EXPECT_TRUE(row->FieldByName("PRECO").IsNull());
}

TEST_F(DataControls, RefuseWhatIsNotAValue) {
  open(1);
  const struct {
    QLineEdit *edit;
    const char *typed;
    const char *message;
  } cases[] = {
      {cadastro, "31022026", "'31/02/2026' não é uma data válida"},
      {cnpj, "1122233300", "Digite um CNPJ válido"},
      {cnpj, "11222333000180", "Digite um CNPJ válido"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    retype(c.edit, c.typed);
    try {
      ds->post();
      ADD_FAILURE() << "posted";
    } catch (const Exception &e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(qry->State(), db::DatasetState::Edit);
    qry->Cancel();
  }
  // The money box does not even take letters or a second comma.
  retype(preco, "1a2,3,4");
  EXPECT_EQ(preco->text(), "12,34");
  // An image must be JPEG or PNG.
  EXPECT_THROW(foto->loadFromData("not an image"), Exception);
  qry->Cancel();
  EXPECT_EQ(stored(1)->FieldByName("NOME").AsString(), "AGUA");
}

TEST_F(DataControls, WithoutAutoEditTypingDoesNotStartEditing) {
  open(1);
  ds->autoEdit = false;
  retype(nome, "OUTRO");
  EXPECT_EQ(qry->State(), db::DatasetState::Browse);
  EXPECT_EQ(nome->text(), "AGUA");
  QTest::mouseClick(ativo, Qt::LeftButton, {}, QPoint(6, ativo->height() / 2));
  EXPECT_TRUE(ativo->isChecked());
  EXPECT_EQ(qry->State(), db::DatasetState::Browse);
}

namespace {

class GridOverDataset : public UiDbTest {
protected:
  void SetUp() override {
    UiDbTest::SetUp();
    qry = std::make_unique<db::Query>(conn());
    qry->SetSQL("SELECT CODIGO, NOME, PRECO, QTD, CADASTRO, ATIVO FROM PRODUTO /*ordem*/");
    qry->SetMacro("ordem", " ORDER BY CODIGO");
    host = std::make_unique<QWidget>();
    ds = new ui::DataSource(qry.get(), host.get());
    grid = new ui::DBGrid(ds, host.get());
    auto *l = new QVBoxLayout(host.get());
    l->addWidget(grid);
    host->resize(640, 300);
    grid->setColumns({{"CODIGO", "Código", 60, {}, {}, true, ui::FooterKind::Count, {}},
                      {"NOME", "Nome", 160, {}, {}, true, ui::FooterKind::None, {}},
                      {"PRECO", "Preço", 100, "#,##0.00", {}, true, ui::FooterKind::Sum, {}},
                      {"QTD", "Qtd", 60, {}, {}, false, ui::FooterKind::Sum, {}},
                      {"CADASTRO", "Cadastro", 90, "dd/mm/yyyy", Qt::AlignCenter, true, ui::FooterKind::None, {}},
                      {"ATIVO", "Ativo", 40, {}, {}, true, ui::FooterKind::None, "CODIGO; DELETE FROM PRODUTO"}});
    qry->Open();
    showActive(host.get());
  }
  QModelIndex index(int row, int column) { return grid->view()->model()->index(row, column); }

  std::unique_ptr<db::Query> qry;
  std::unique_ptr<QWidget> host;
  ui::DataSource *ds = nullptr;
  ui::DBGrid *grid = nullptr;
};

} // namespace

TEST_F(GridOverDataset, ShowsFormattedAlignedColumnsAndFooterTotals) {
  ASSERT_EQ(grid->rowCount(), 3);
  const struct {
    int row, column;
    const char *text;
    Qt::Alignment align;
  } cells[] = {
      {0, 0, "1", Qt::AlignRight},    {0, 1, "AGUA", Qt::AlignLeft},  {0, 2, "1.234,50", Qt::AlignRight},
      {1, 2, "7,25", Qt::AlignRight}, {2, 2, "0,50", Qt::AlignRight}, {0, 4, "15/01/2026", Qt::AlignHCenter},
      {1, 4, "", Qt::AlignHCenter},   {1, 5, "N", Qt::AlignLeft},
  };
  for (const auto &c : cells) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    EXPECT_EQ(grid->cellText(c.row, c.column), QString::fromUtf8(c.text));
    const int align = index(c.row, c.column).data(Qt::TextAlignmentRole).toInt();
    EXPECT_EQ(align & Qt::AlignHorizontal_Mask, int(c.align));
  }
  EXPECT_EQ(grid->footerText(0), "3");
  EXPECT_EQ(grid->footerText(1), "");
  EXPECT_EQ(grid->footerText(2), "1.242,25");
  EXPECT_EQ(grid->footerText(3), "13,00");
  EXPECT_EQ(grid->view()->columnWidth(1), 160);
  EXPECT_EQ(grid->view()->model()->headerData(2, Qt::Horizontal).toString(), "Preço");
}

TEST_F(GridOverDataset, ColoursRowsByRuleOverTheAlternateGrey) {
  EXPECT_FALSE(grid->rowBackground(0).isValid());
  EXPECT_EQ(grid->rowBackground(1), QColor(225, 225, 225));
  grid->setRowColor([](const ui::GridRow &r) { return r.text("ATIVO") == "N" ? QColor(Qt::red) : QColor(); });
  EXPECT_FALSE(grid->rowBackground(0).isValid());
  EXPECT_EQ(grid->rowBackground(1), QColor(Qt::red));
  EXPECT_EQ(grid->rowBackground(2), QColor());
  grid->setAlternateRows(false);
  grid->setRowColor({});
  EXPECT_FALSE(grid->rowBackground(1).isValid());
}

TEST_F(GridOverDataset, FollowsTheCurrentRowBothWaysWithoutFiringScrollHandlers) {
  int scrolls = 0;
  qry->AfterScroll = [&](db::Query &) { ++scrolls; };
  qry->SetRecNo(2);
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(grid->view()->currentIndex().row(), 1);
  qry->Refresh(); // the grid reads all rows again
  EXPECT_EQ(qry->RecNo(), 2);
  EXPECT_EQ(scrolls, 1); // none for the grid's walk over the rows
  QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, grid->view()->visualRect(index(2, 1)).center());
  EXPECT_EQ(qry->RecNo(), 3);
  EXPECT_EQ(qry->FieldByName("NOME").AsString(), "SUCO");
}

TEST_F(GridOverDataset, EditsOnlyEditableCellsAndKeepsTheTotalsLive) {
  ScriptedMessages messages;
  EXPECT_FALSE(index(0, 1).flags() & Qt::ItemIsEditable);
  EXPECT_TRUE(index(0, 3).flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(grid->view()->model()->setData(index(0, 1), "X"));
  ASSERT_TRUE(grid->view()->model()->setData(index(1, 3), "5"));
  EXPECT_EQ(qry->RecNo(), 2);
  EXPECT_EQ(qry->State(), db::DatasetState::Edit);
  EXPECT_EQ(grid->footerText(3), "15,00");
  qry->Post();
  auto other = newConnection();
  db::Query q(*other);
  q.Open("SELECT QTD FROM PRODUTO WHERE CODIGO = 2");
  EXPECT_EQ(q.FieldByName("QTD").AsInteger(), 5);
}

TEST_F(GridOverDataset, SortsOnlyByPlainColumnNames) {
  grid->sortByColumn(1);
  EXPECT_TRUE(qry->FinalSQL().contains("ORDER BY NOME"));
  EXPECT_EQ(grid->cellText(0, 1), "AGUA");
  grid->sortByColumn(1);
  EXPECT_EQ(grid->cellText(0, 1), "SUCO");
  grid->sortByColumn(5); // its sort expression is not a column name
  EXPECT_TRUE(qry->FinalSQL().contains("ORDER BY NOME DESC"));
  EXPECT_EQ(grid->sortColumn(), 1);
  EXPECT_EQ(grid->rowCount(), 3);
}

namespace {

// Controls made as a Designer form makes them: parent only, the binding in
// their properties; one call binds them all.
class DesignerControls : public UiDbTest {};

TEST_F(DesignerControls, OneCallBindsEveryPlacedControlByItsProperties) {
  db::Query qry(conn()), grupos(conn()), outra(conn());
  qry.SetSQL("SELECT * FROM PRODUTO ORDER BY CODIGO");
  grupos.SetSQL("SELECT CODIGO, DESCRICAO FROM GRUPO ORDER BY DESCRICAO");
  outra.SetSQL("SELECT CODIGO, DESCRICAO FROM GRUPO ORDER BY CODIGO");
  ui::Form form;
  auto *nome = new ui::DBEdit(&form);
  nome->setProperty("dataField", "NOME");
  nome->setProperty("upperCase", true);
  auto *preco = new ui::DBNumberEdit(&form);
  preco->setProperty("dataField", "PRECO");
  auto *cadastro = new ui::DBDateEdit(&form);
  cadastro->setProperty("dataField", "CADASTRO");
  auto *ativo = new ui::DBCheckBox(&form);
  ativo->setProperty("dataField", "ATIVO");
  ativo->setProperty("checkedValue", "N"); // ticked means 'N' here
  auto *grupo = new ui::DBLookupCombo(&form);
  grupo->setProperty("dataField", "FK_GRUPO");
  grupo->setProperty("keyField", "CODIGO");
  grupo->setProperty("listField", "DESCRICAO");
  grupo->setList(&grupos);
  auto *obs = new ui::DBMemo(&form);
  obs->setProperty("dataField", "OBS");
  auto *semCampo = new ui::DBEdit(&form); // no dataField: left alone
  auto *grade = new ui::DBGrid(&form);
  // A control already bound to another source keeps it.
  ui::DataSource dsOutra(&outra);
  auto *jaLigado = new ui::DBEdit(&dsOutra, "DESCRICAO", &form);

  ui::DataSource ds(&qry);
  ui::bindControls(&form, &ds);
  qry.Open();
  outra.Open();
  grade->setColumns({{"NOME", "Nome", 100, {}, {}, true, ui::FooterKind::None, {}}});

  EXPECT_EQ(nome->dataSource(), &ds);
  EXPECT_EQ(nome->text(), "AGUA");
  EXPECT_EQ(preco->text(), "1.234,50");
  EXPECT_EQ(cadastro->text(), "15/01/2026");
  EXPECT_FALSE(ativo->isChecked()); // 'S' is not the ticked value
  EXPECT_EQ(grupo->currentText(), "BEBIDAS");
  EXPECT_EQ(semCampo->dataSource(), nullptr);
  EXPECT_EQ(jaLigado->dataSource(), &dsOutra);
  EXPECT_EQ(jaLigado->text(), "BEBIDAS");
  EXPECT_EQ(grade->dataSource(), &ds);
  EXPECT_EQ(grade->rowCount(), 3);
  qry.Next();
  EXPECT_EQ(nome->text(), "SABAO");
  EXPECT_TRUE(ativo->isChecked()); // 'N'
  EXPECT_EQ(grupo->currentText(), "LIMPEZA");
  // Typing writes back through the bound field, upper case as its property says.
  showActive(&form);
  nome->selectAll();
  QTest::keyClicks(nome, "sabonete");
  EXPECT_EQ(qry.FieldByName("NOME").AsString(), "SABONETE");
  qry.Cancel();
  // A grid let go of its source shows nothing and survives the query.
  grade->setDataSource(nullptr);
  EXPECT_EQ(grade->rowCount(), 0);
}

} // namespace
TEST_F(DataControls, TypingOnTheClosedLookupPicksByTheStartOfTheTextOrByTheWholeKey) {
  open(-1);
  qry->Append();
  ASSERT_FALSE(grupo->listLoaded());
  grupo->setFocus();
  QTest::keyClicks(grupo, "lim"); // the list is read on the first key
  EXPECT_EQ(grupo->currentText(), "LIMPEZA");
  EXPECT_EQ(qry->FieldByName("FK_GRUPO").AsInteger(), 20);

  QTest::qWait(QApplication::keyboardInputInterval() + 50);
  QTest::keyClicks(grupo, "10"); // "1" is no key yet; "10" is BEBIDAS's
  EXPECT_EQ(grupo->currentText(), "BEBIDAS");
  EXPECT_EQ(qry->FieldByName("FK_GRUPO").AsInteger(), 10);

  QTest::qWait(QApplication::keyboardInputInterval() + 50);
  QTest::keyClicks(grupo, "99"); // no such key: nothing changes
  EXPECT_EQ(grupo->currentText(), "BEBIDAS");
  EXPECT_EQ(qry->FieldByName("FK_GRUPO").AsInteger(), 10);
}

// A click opens the list first: the key typed there picks the row too.
TEST_F(DataControls, TypingTheKeyIntoTheOpenListMovesToItsRowAndEnterChoosesIt) {
  open(-1);
  qry->Append();
  grupo->setFocus();
  grupo->showPopup();
  QAbstractItemView *lista = grupo->view();
  ASSERT_TRUE(lista->isVisible());
  QTest::keyClicks(lista, "20");
  EXPECT_EQ(lista->currentIndex().data().toString(), "LIMPEZA");
  QTest::keyClick(lista, Qt::Key_Return);
  EXPECT_EQ(grupo->currentText(), "LIMPEZA");
  EXPECT_EQ(qry->FieldByName("FK_GRUPO").AsInteger(), 20);
}

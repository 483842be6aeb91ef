// Packagings: the checks of a save, the auxiliary code generator, the look-up
// by auxiliary code and the folder of label layouts.
#include "registers/embalagens.h"
#include "platform/report/document.h"
#include "platform/report/model.h"

#include "support/migrado.h"

#include "platform/db/connection.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class EmbalagemTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    DbTest::SetUp();
    exec("INSERT INTO EMPRESA (CODIGO, FANTASIA) VALUES (1, 'LOJA')");
    exec("INSERT INTO PRODUTO (CODIGO, DESCRICAO) VALUES (5, 'REFRIGERANTE LATA')");
  }
  static TEmbalagemDigitada digitada() {
    TEmbalagemDigitada e;
    e.codigo = "0";
    e.embalagem = "fd";
    e.quantidade = "12";
    e.produto = 5;
    e.empresa = 1;
    return e;
  }
  static QString mensagem(const std::function<void()> &f) {
    try {
      f();
    } catch (const Exception &e) {
      return e.message();
    }
    return {};
  }
};

TEST_F(EmbalagemTest, EachCheckOfTheSaveStopsWithItsMessage) {
  struct {
    std::function<void(TEmbalagemDigitada &)> muda;
    const char *mensagem;
  } casos[] = {
      {[](TEmbalagemDigitada &e) { e.codigo = " "; }, "Codigo invalido."},
      {[](TEmbalagemDigitada &e) { e.embalagem = " "; }, "Informe a embalagem."},
      {[](TEmbalagemDigitada &e) { e.produto = 0; }, "Selecione o produto."},
      {[](TEmbalagemDigitada &e) { e.empresa = 0; }, "Selecione a empresa."},
      {[](TEmbalagemDigitada &e) { e.quantidade = "doze"; }, "Quantidade invalida."},
      {[](TEmbalagemDigitada &e) { e.quantidade = "0"; }, "A quantidade deve ser maior que zero."},
      {[](TEmbalagemDigitada &e) { e.preco = "1,2,3"; }, "Preco invalido."},
      {[](TEmbalagemDigitada &e) { e.preco = "-1"; }, "Preco invalido."},
      {[](TEmbalagemDigitada &e) { e.empresa = 99; }, "Erro ao salvar embalagem: "}, // no such company
  };
  for (const auto &c : casos) {
    TEmbalagemDigitada e = digitada();
    c.muda(e);
    EXPECT_TRUE(mensagem([&] { SalvarEmbalagem(conn(), e, false); }).startsWith(QString::fromUtf8(c.mensagem)))
        << c.mensagem;
  }
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM EMBALAGEM"), "0");
}

TEST_F(EmbalagemTest, APackagingIsFoundByItsAuxiliaryCodeWhileActive) {
  TEmbalagemDigitada e = digitada();
  e.quantidade = "2,5";
  e.preco = "";
  const int codigo = SalvarEmbalagem(conn(), e, false);
  EXPECT_TRUE(QRegularExpression("^[0-9]{10}$").match(e.auxiliar).hasMatch()) << e.auxiliar.toStdString();
  EXPECT_EQ(scalar(QStringLiteral("SELECT EMBALAGEM || '|' || QUANTIDADE || '|' || PRECO || '|' || ATIVO || '|' || "
                                  "EAN_TRIBUTAVEL FROM EMBALAGEM WHERE CODIGO = %1")
                       .arg(codigo)),
            "FD |2.50|0.00|S|N");

  TEmbalagemDigitada cx = digitada();
  cx.embalagem = "cx";
  cx.auxiliar = " cx-24b ";
  cx.quantidade = "24";
  cx.preco = "89,90";
  const int caixa = SalvarEmbalagem(conn(), cx, false);
  const auto achada = BuscarEmbalagemPorAuxiliar(conn(), "CX-24B");
  ASSERT_TRUE(achada);
  EXPECT_EQ(achada->CODIGO, caixa);
  EXPECT_EQ(achada->FK_CODPRO, 5);
  EXPECT_DOUBLE_EQ(achada->QUANTIDADE, 24);
  EXPECT_DOUBLE_EQ(achada->PRECO, 89.9);
  EXPECT_EQ(BuscarEmbalagemPorAuxiliar(conn(), e.auxiliar)->CODIGO, codigo);
  EXPECT_FALSE(BuscarEmbalagemPorAuxiliar(conn(), "7891000315507"));

  AlterarAtivoEmbalagem(conn(), caixa, "N");
  EXPECT_FALSE(BuscarEmbalagemPorAuxiliar(conn(), "cx-24b"));
  // Updating keeps the code and changes the values.
  cx.quantidade = "36";
  SalvarEmbalagem(conn(), cx, true);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) || '|' || MAX(QUANTIDADE) FROM EMBALAGEM WHERE CODIGO = %1").arg(caixa)),
            "1|36.00");
}

TEST_F(EmbalagemTest, TheGeneratorSkipsTakenCodesAndGivesUp) {
  exec("INSERT INTO EMBALAGEM (CODIGO, AUXILIAR, FK_CODPRO, FK_EMPRESA, ATIVO) VALUES (1, ' 1111111111 ', 5, 1, 'N')");
  // First try all ones (taken, even inactive and padded), then all twos.
  int n = 0;
  EXPECT_EQ(GerarAuxiliarEmbalagem(conn(), [&n] { return n++ < 10 ? 1 : 2; }), "2222222222");
  exec("INSERT INTO EMBALAGEM (CODIGO, AUXILIAR, FK_CODPRO, FK_EMPRESA, ATIVO) VALUES (2, '0000000000', 5, 1, 'S')");
  EXPECT_EQ(mensagem([&] { GerarAuxiliarEmbalagem(conn(), [] { return 0; }); }),
            "Nao foi possivel gerar um codigo auxiliar unico.");
}

TEST_F(EmbalagemTest, LayoutNamesStayInTheLayoutsFolder) {
  setProgramFolder(dir());
  const QString pasta = PastaLayoutsEmbalagem();
  EXPECT_EQ(pasta, includeTrailingPathDelimiter(dir()) + "Etiquetas_emb/");
  EXPECT_TRUE(QFile::exists(pasta + "Etiqueta_Padrao.trep"));
  const QString novo = NovoLayoutEmbalagem("  Promocao ");
  EXPECT_EQ(novo, pasta + "Promocao.trep");
  EXPECT_EQ(readFileBytes(novo), readFileBytes(pasta + "Etiqueta_Padrao.trep"));
  for (const char *nome : {"", "   ", "../fora", "..", "sub/nome", "sub\\nome", "/tmp/x", "a..b"})
    EXPECT_EQ(NovoLayoutEmbalagem(nome), QString()) << nome;
  EXPECT_FALSE(QFile::exists(includeTrailingPathDelimiter(dir()) + "fora.trep"));
  EXPECT_EQ(LayoutsEmbalagem(), QStringList({pasta + "Etiqueta_Padrao.trep", pasta + "Promocao.trep"}));
  setProgramFolder(QCoreApplication::applicationDirPath());
}

TEST_F(EmbalagemTest, LabelOnTheDefaultLayout) {
  setProgramFolder(dir());
  exec("INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA) VALUES (7, 'MERCADO SETE LTDA', '')");
  exec("INSERT INTO EMBALAGEM (CODIGO, EMBALAGEM, AUXILIAR, FK_CODPRO, QUANTIDADE, PRECO, FK_EMPRESA, ATIVO) "
       "VALUES (9, 'CX', '4455667788', 5, 12, 59.9, 7, 'S')");
  const QString padrao = PastaLayoutsEmbalagem() + "Etiqueta_Padrao.trep";
  const report::Document doc = EtiquetaEmbalagem(conn(), 9, padrao);
  ASSERT_EQ(doc.pageCount(), 1);
  EXPECT_DOUBLE_EQ(doc.model().page.width, 90);
  EXPECT_DOUBLE_EQ(doc.model().page.height, 30);
  const QString texto = doc.pageText(0);
  for (const char *parte : {"REFRIGERANTE LATA", "Emb: CX", "Qtd: 12", "Preco: 59,90", "MERCADO SETE LTDA", "4455667788"})
    EXPECT_TRUE(texto.contains(QLatin1String(parte))) << parte << " in " << texto.toStdString();
  EXPECT_EQ(mensagem([&] { EtiquetaEmbalagem(conn(), 99, padrao); }),
            "Nenhum dado encontrado para a embalagem selecionada.");
  // References written with the data set's name become the bare form.
  const QString outro = NovoLayoutEmbalagem("outro");
  writeFileAtomic(outro, QString::fromUtf8(readFileBytes(outro))
                             .replace("[PRODUTO]", "[frxDBEtiquetas.\"PRODUTO\"]")
                             .replace("[EMPRESA]", "[frxDBEtiquetas.EMPRESA]")
                             .toUtf8());
  NormalizarLayoutEmbalagem(outro);
  EXPECT_EQ(readFileBytes(outro), readFileBytes(padrao));
  setProgramFolder(QCoreApplication::applicationDirPath());
}

} // namespace

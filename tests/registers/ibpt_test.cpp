// The IBPT import driven as a person would: a file in the public layout read,
// its goods rows listed, and IBPT replaced whole only on confirmation.
#include "registers/ibpt.h"

#include "support/migrado.h"
#include "fakes/fakehttpserver.h"
#include "support/fuzzrunner.h"

#include "core/rotinas.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include "ui_ibpt.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

const char *const kCabecalho =
    "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;vigenciafim;chave;"
    "versao;fonte\r\n";

// Goods with and without exception, an ex-tariff row, a service (NBS) row and an LC 116 item.
QByteArray ArquivoSP() {
  QByteArray a = kCabecalho;
  a += "01012100;;0;Cavalos reprodutores de ra\xe7" "a pura;4.20;12.45;18.00;0.00;01/01/2027;31/03/2027;A1B2C3;27.1.A;"
       "IBPT/empresometro.com.br\r\n";
  a += "22030000;0;0;Cervejas de malte;13.45;15.45;25.00;0.00;01/01/2027;31/03/2027;A1B2C3;27.1.A;"
       "IBPT/empresometro.com.br\r\n";
  a += "22030000;01;0;Cervejas de malte em recipientes de 5 litros;13.45;15.45;25.00;0.00;01/01/2027;31/03/2027;"
       "A1B2C3;27.1.A;IBPT/empresometro.com.br\r\n";
  a += "101010100;;1;Servicos de construcao;13.45;0.00;0.00;2.00;01/01/2027;31/03/2027;A1B2C3;27.1.A;"
       "IBPT/empresometro.com.br\r\n";
  a += "0101;;2;Analise e desenvolvimento de sistemas;13.45;0.00;0.00;2.00;01/01/2027;31/03/2027;A1B2C3;27.1.A;"
       "IBPT/empresometro.com.br\r\n";
  return a;
}

class IbptTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    DbTest::SetUp();
    exec(QStringLiteral("INSERT INTO EMPRESA (CODIGO, RAZAO, UF) VALUES (1, 'LOJA', 'SP')"));
    exec(QStringLiteral("INSERT INTO IBPT (CODIGO, EX, TIPO, DESCRICAO, VERSAO) VALUES ('99999999', 0, 0, 'VELHO', "
                        "'26.2.B')"));
    TfrmIBPT::EscolherArquivo() = [](QWidget *, const QString &) { return QString(); };
  }
  QString lido(const QString &sql) {
    auto outra = newConnection();
    db::Query q(*outra);
    q.Open(sql);
    QStringList linhas;
    for (; !q.Eof(); q.Next()) linhas << q.Fields()[0]->AsString();
    q.Close();
    if (outra->InTransaction()) outra->Commit();
    return linhas.join(QLatin1Char('\n'));
  }
  // The file typed in the box and "Atualizar".
  static void importa(TfrmIBPT &f, const QString &arquivo) {
    f.Tela().edArquivo->setText(arquivo);
    clickButton(&f, QStringLiteral("Atualizar"));
  }
};

TEST_F(IbptTest, ARealLayoutFileReplacesTheTableWithItsGoodsRows) {
  const QString arquivo = writeFile(QStringLiteral("TabelaIBPTaxSP.csv"), ArquivoSP());
  ScriptedMessages m;
  TfrmIBPT f(conn(), 1);
  const int r = runModal(&f, [&](ui::Form *) {
    m.expectInformation(QStringLiteral("Iniciando a importação de 5 registros..."));
    importa(f, arquivo);
    // Kept: the goods rows whose exception is empty or 0; not the ex-tariff, the NBS or the LC 116 rows.
    ASSERT_EQ(f.tmpCadastro().size(), 2);
    EXPECT_EQ(f.tmpCadastro().at(0).NCM, "01012100");
    EXPECT_EQ(f.tmpCadastro().at(0).Descricao, QString::fromUtf8("Cavalos reprodutores de raça pura"));
    EXPECT_EQ(f.Tela().lblQtdeItem->text(), "Quantidade de itens: 2");
    EXPECT_EQ(f.Tela().lblVigencia->text(), QString::fromUtf8("Vigência: 01/01/2027 a 31/03/2027"));
    EXPECT_EQ(f.Tela().lblVersao->text(), QString::fromUtf8("Versão: 27.1.A"));
    EXPECT_EQ(f.Tela().grdDados->model()->rowCount(), 2);
    EXPECT_TRUE(f.Tela().btnConfirmar->isEnabled());
    EXPECT_TRUE(f.Tela().memErros->toPlainText().isEmpty());
    shotPoint(&f, QStringLiteral("frmIBPT"));
    m.answerConfirmation(true, QStringLiteral("Confirma a importação dos registros do arquivo?"))
        .expectInformation(QStringLiteral("NCMS inseridos com sucesso! "));
    clickButton(&f, QStringLiteral("Confirma"));
  });
  EXPECT_EQ(r, QDialog::Accepted);
  EXPECT_EQ(lido(QStringLiteral("SELECT CODIGO || '|' || EX || '|' || TIPO || '|' || CAST(NACIONALFEDERAL AS "
                                "NUMERIC(9,2)) || '|' || CAST(IMPORTADOSFEDERAL AS NUMERIC(9,2)) || '|' || "
                                "CAST(ESTADUAL AS NUMERIC(9,2)) || '|' || CAST(MUNICIPAL AS NUMERIC(9,2)) || '|' || "
                                "VIGENCIAINICIO || '|' || VIGENCIAFIM || '|' || CHAVE || '|' || VERSAO || '|' || FONTE "
                                "FROM IBPT ORDER BY CODIGO"))
                .toStdString(),
            "01012100|0|0|4.20|12.45|18.00|0.00|01/01/2027|31/03/2027|A1B2C3|27.1.A|IBPT/empresometro.com.br\n"
            "22030000|0|0|13.45|15.45|25.00|0.00|01/01/2027|31/03/2027|A1B2C3|27.1.A|IBPT/empresometro.com.br");
}

TEST_F(IbptTest, ABrokenFileReportsItsLineAndKeepsTheOldRows) {
  QByteArray a = ArquivoSP();
  a.replace("13.45;15.45;25.00", "13.45;quinze;25.00");
  const QString arquivo = writeFile(QStringLiteral("quebrado.csv"), a);
  ScriptedMessages m;
  TfrmIBPT f(conn(), 1);
  runModal(&f, [&](ui::Form *form) {
    m.expectError(QStringLiteral("Erro ao abrir o arquivo IBPT. Verifique o formato e tente novamente."));
    importa(f, arquivo);
    EXPECT_TRUE(f.tmpCadastro().isEmpty());
    EXPECT_FALSE(f.Tela().btnConfirmar->isEnabled());
    EXPECT_EQ(f.Tela().pgcIBPT->currentWidget(), f.Tela().tsErros);
    const QStringList erros = f.Tela().memErros->toPlainText().split('\n');
    ASSERT_GE(erros.size(), 3);
    EXPECT_TRUE(erros.at(0).startsWith("Linha 3: 22030000;0;0;Cervejas de malte;13.45;quinze")) << erros.at(0).toStdString();
    EXPECT_EQ(erros.at(1), QString::fromUtf8("Alíquota inválida"));
    EXPECT_EQ(erros.at(2), "");
    // The line with exception 01 is broken the same way and reported too.
    EXPECT_TRUE(f.Tela().memErros->toPlainText().contains("Linha 4: 22030000;01;"));
    pressKey(form, Qt::Key_Escape);
  });
  EXPECT_EQ(lido(QStringLiteral("SELECT CODIGO || '|' || VERSAO FROM IBPT")), "99999999|26.2.B");

  // Not an IBPT table at all: its header is the line reported.
  const QString outro = writeFile(QStringLiteral("outro.csv"), "ncm;aliquota\r\n22030000;10\r\n");
  TfrmIBPT g(conn(), 1);
  runModal(&g, [&](ui::Form *form) {
    m.expectError(QStringLiteral("Erro ao abrir o arquivo IBPT."));
    importa(g, outro);
    EXPECT_TRUE(g.Tela().memErros->toPlainText().startsWith("Linha 1: ncm;aliquota"));
    pressKey(form, Qt::Key_Escape);
  });
  EXPECT_EQ(lido(QStringLiteral("SELECT COUNT(*) FROM IBPT")), "1");
}

TEST_F(IbptTest, OnlyServiceAndExTariffRowsStageNothing) {
  QByteArray a = kCabecalho;
  for (const QByteArray &l : ArquivoSP().split('\n'))
    if (l.startsWith("101010100") || l.startsWith("0101;") || l.startsWith("22030000;01")) a += l + '\n';
  const QString arquivo = writeFile(QStringLiteral("servicos.csv"), a);
  ScriptedMessages m;
  TfrmIBPT f(conn(), 1);
  runModal(&f, [&](ui::Form *form) {
    m.expectInformation(QStringLiteral("Iniciando a importação de 3 registros..."));
    importa(f, arquivo);
    EXPECT_TRUE(f.tmpCadastro().isEmpty());
    EXPECT_FALSE(f.Tela().btnConfirmar->isEnabled());
    EXPECT_EQ(f.Tela().lblQtdeItem->text(), "Quantidade de itens: 0");
    pressKey(form, Qt::Key_Escape);
  });
}

TEST_F(IbptTest, AFailureInTheMiddleOfTheBatchLeavesThePreviousTable) {
  QByteArray a = ArquivoSP();
  a.replace("Cervejas de malte;", QByteArray(QByteArray("Cervejas ") + QByteArray(2100, 'X') + ";"));
  const QString arquivo = writeFile(QStringLiteral("longo.csv"), a);
  ScriptedMessages m;
  TfrmIBPT f(conn(), 1);
  runModal(&f, [&](ui::Form *form) {
    m.expectInformation(QStringLiteral("Iniciando a importação"));
    importa(f, arquivo);
    ASSERT_EQ(f.tmpCadastro().size(), 2);
    m.answerConfirmation(true).expectError(QStringLiteral("Erro ao gravar registros: "));
    clickButton(&f, QStringLiteral("Confirma"));
    // Still open with the rows staged, ready for another try.
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(f.Tela().btnConfirmar->isEnabled());
    pressKey(form, Qt::Key_Escape);
  });
  EXPECT_EQ(lido(QStringLiteral("SELECT CODIGO FROM IBPT")), "99999999");
}

TEST_F(IbptTest, DownloadSavesTheStatesFileBesideTheProgramAndImportsIt) {
  fakes::FakeHttpServer servidor;
  fakes::FakeAnswer arquivo;
  arquivo.body = ArquivoSP();
  servidor.answer("GET", QStringLiteral("/ibpt/TabelaIBPTaxSP.csv"), arquivo);
  const QString salvo = QDir(PastaExecutavel()).filePath(QStringLiteral("IBPT/TabelaIBPTaxSP.csv"));
  QFile::remove(salvo);
  ScriptedMessages m;
  TfrmIBPT f(conn(), 1);
  runModal(&f, [&](ui::Form *form) {
    // No address: nothing happens but the message.
    m.expectInformation(QStringLiteral("Favor informar a URL para download do arquivo."));
    f.Tela().btnDownload->click();
    EXPECT_TRUE(servidor.requests().isEmpty());
    EXPECT_TRUE(f.Tela().edArquivo->text().isEmpty());

    f.Tela().edURL->setText(QStringLiteral("  ") + servidor.url(QStringLiteral("/ibpt/")) + QStringLiteral(" "));
    m.expectInformation(QStringLiteral("Iniciando a importação de 5 registros..."));
    f.Tela().btnDownload->click();
    EXPECT_EQ(f.Tela().edArquivo->text(), salvo);
    EXPECT_EQ(f.tmpCadastro().size(), 2);
    EXPECT_TRUE(f.Tela().btnDownload->isEnabled());
    pressKey(form, Qt::Key_Escape);
  });
  EXPECT_TRUE(QFile::exists(salvo));
  QFile::remove(salvo);
}

} // namespace

int FuzzIBPT(const std::uint8_t *data, std::size_t size);

TEST(IbptFuzz, SeededMutations) {
  const fuzz::Corpus corpus{
      {QByteArray(kCabecalho) + "22030000;;0;Cerveja;13.45;15.45;25.00;0.00;01/01/2027;31/03/2027;A;27.1.A;IBPT\n",
       QByteArray(kCabecalho) + "22030000;01;0;Cerveja;1e308;nan;inf;-0;31/02/2027;;A;B;C\n", "codigo;ex\n", ""},
      {";", "\n", "\r\n", "22030000", "01/01/2027", "nan", "inf", "1e999", "-", ",", ".", "0", "01", "\xe7"}};
  RecordProperty("inputs", fuzz::RunSeeded(FuzzIBPT, corpus, 20270205));
}

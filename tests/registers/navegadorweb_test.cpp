// The report page in the real embedded browser: the page finds its host, its
// buttons reach the viewer, and the page prints to PDF.
#include "support/tempdir.h"

#include "registers/fabricanavegador.h"
#include "registers/navegadorhtml.h"
#include "registers/relatoriohtml.h"

#include "platform/rtl/files.h"
#include "platform/ui/testing/driver.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QUrl>
#include <QWidget>
#include <unistd.h>

namespace {

class NavegadorWebTest : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // Tests run as root on CI, where the engine only starts without its sandbox;
    // the page is our own local file.
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The browser comes from its plugin, as in the program.
    ASSERT_NE(FabricaNavegador(), nullptr);
    if (!FabricaNavegador()->Disponivel()) GTEST_SKIP() << "Qt WebEngine's helper process is not installed";
    pastaAnterior_ = programFolder();
    setProgramFolder(dir());
    TSessaoRelatorio s;
    s.vUsuario = QStringLiteral("MARIA");
    TRelatorioHtml r(QStringLiteral("Teste Navegador"), QStringLiteral("sub"), s);
    r.AddColuna(QStringLiteral("Nome"), QStringLiteral("NOME"));
    arquivo_ = r.GerarArquivo();
  }
  void TearDown() override {
    if (!pastaAnterior_.isEmpty()) setProgramFolder(pastaAnterior_);
    TempDirTest::TearDown();
  }
  QString pastaAnterior_;
  QString arquivo_;
};

TEST_F(NavegadorWebTest, ThePageTalksToItsHost) {
  std::unique_ptr<TNavegadorHtml> navegador = FabricaNavegador()->Criar(nullptr);
  TNavegadorHtml &nav = *navegador;
  std::unique_ptr<QWidget> janela(nav.Controle());
  janela->resize(800, 600);
  janela->show();
  QSignalSpy navegou(&nav, &TNavegadorHtml::NavegacaoConcluida);
  QSignalSpy mensagens(&nav, &TNavegadorHtml::MensagemRecebida);
  QSignalSpy scripts(&nav, &TNavegadorHtml::ScriptConcluido);
  QSignalSpy pdfs(&nav, &TNavegadorHtml::PdfConcluido);
  // The engine's network service may still write its state after the test has
  // ended, so its data folder is the build's, not the test's temporary one.
  nav.Iniciar(testBuildDir() + QStringLiteral("/Tarvendo.WebView2"), QUrl::fromLocalFile(arquivo_).toString());
  ASSERT_TRUE(ui::testing::waitUntil([&] { return navegou.count() > 0; }, 30000));
  ASSERT_TRUE(navegou.at(0).at(0).toBool());

  // Inside the viewer the WhatsApp button shows.
  nav.ExecutarScript(QStringLiteral("document.getElementById(\"bzap\").style.display"));
  ASSERT_TRUE(ui::testing::waitUntil([&] { return scripts.count() > 0; }, 10000));
  EXPECT_EQ(scripts.at(0).at(0).toString(), QString());

  nav.ExecutarScript(QStringLiteral("imprimir('80');enviarZap();"));
  ASSERT_TRUE(ui::testing::waitUntil([&] { return mensagens.count() >= 2; }, 10000));
  EXPECT_EQ(mensagens.at(0).at(0).toString(), QStringLiteral("termica80"));
  EXPECT_EQ(mensagens.at(1).at(0).toString(), QStringLiteral("whatsapp"));

  nav.ExecutarScript(QStringLiteral("(function(){modo(\"80\");return document.body.scrollHeight;})()"));
  ASSERT_TRUE(ui::testing::waitUntil([&] { return scripts.count() > 2; }, 10000));
  EXPECT_GT(scripts.last().at(0).toString().toInt(), 0);

  const QString pdf = dir() + QStringLiteral("/r.pdf");
  ASSERT_TRUE(nav.ImprimirPdf(pdf));
  ASSERT_TRUE(ui::testing::waitUntil([&] { return pdfs.count() > 0; }, 30000));
  EXPECT_TRUE(pdfs.at(0).at(1).toBool());
  EXPECT_TRUE(readFileBytes(pdf).startsWith("%PDF"));
}

} // namespace

// The terminals screen: a workstation's settings saved, the required speed,
// leaving with Esc, deleting, and the device tests (fake printer, SAT answer).
#include "acessofixture.h"

#include "app/terminais.h"

#include "core/dados.h"
#include "core/rotinas.h"

#include "dfe/print/posfixture.h"
#include "fakes/fakeposprinter.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/testing/driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

class TerminaisTest : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    exec("DELETE FROM VENDAS_TERMINAIS");
    exec("INSERT INTO VENDAS_TERMINAIS (NOME, VELOCIDADE, TIPOFECHAMENTO, MEIAFOLHA, TIPOIMPRESSORA) "
         "VALUES ('AAA-OUTRO', 9600, '0', 'S', '1')");
    abrirDados();
    Dados->Conexao->Open(params());
  }
  void TearDown() override {
    TfrmTerminais::InicializarSAT = saveSat_;
    TfrmTerminais::PortasSeriais = savePortas_;
    TfrmTerminais::Impressoras = saveImpressoras_;
    TfrmTerminais::AbrirArquivo = saveAbrir_;
    AppTest::TearDown();
  }
  void esteComputador(const QString &velocidade) {
    exec(QString("INSERT INTO VENDAS_TERMINAIS (NOME, VELOCIDADE, TIPOFECHAMENTO, MEIAFOLHA, TIPOIMPRESSORA) "
                 "VALUES ('%1', %2, '0', 'S', '1')")
             .arg(TDados::Getcomputer(), velocidade.isEmpty() ? "NULL" : velocidade));
  }
  QString campo(const QString &coluna, const QString &nome = TDados::Getcomputer()) {
    return valor(QString("SELECT %1 FROM VENDAS_TERMINAIS WHERE NOME = '%2'").arg(coluna, nome));
  }
  template <class T> T *ctl(QWidget *f, const char *nome) { return find<T>(f, nome); }
  // A choice in a list, as a person makes it.
  void escolhe(QWidget *f, const char *nome, int indice) {
    auto *c = find<QComboBox>(f, nome);
    c->setCurrentIndex(indice);
    Q_EMIT c->activated(indice);
  }
  void escolhe(QWidget *f, const char *nome, const char *texto) {
    escolhe(f, nome, find<QComboBox>(f, nome)->findText(texto));
  }
  std::function<TRespostaSAT(const QString &, const QString &)> saveSat_ = TfrmTerminais::InicializarSAT;
  std::function<QStringList()> savePortas_ = TfrmTerminais::PortasSeriais;
  std::function<QStringList()> saveImpressoras_ = TfrmTerminais::Impressoras;
  std::function<bool(const QString &)> saveAbrir_ = TfrmTerminais::AbrirArquivo;
};

TEST_F(TerminaisTest, SavesThisComputersRowAndTheHalfSheetFollowsTheClosingType) {
  esteComputador("9600");
  TfrmTerminais frm;
  runModal(&frm, [&](ui::Form *) {
    EXPECT_EQ(frm.qryTerminal()->FieldByName("NOME").AsString(), TDados::Getcomputer());
    EXPECT_EQ(frm.qryTerminal()->State(), db::DatasetState::Edit);
    // The TEF identification is the screen's, not typed.
    EXPECT_TRUE(ctl<QLineEdit>(&frm, "TEF_VERSAO")->isReadOnly());
    EXPECT_TRUE(ctl<QLineEdit>(&frm, "TEF_LOG")->text().endsWith("TEF/Tef.log"));
    EXPECT_TRUE(ctl<QWidget>(&frm, "MEIAFOLHA")->isVisibleTo(&frm));

    escolhe(&frm, "MODELO", "EPSON");
    escolhe(&frm, "TIPOIMPRESSORA", 1);
    typeInto(&frm, "PORTA", "/dev/usb/lp0");
    typeInto(&frm, "MARGEM_INFERIOR", "1,25");
    typeInto(&frm, "MARGEM_SUPERIOR", "3,5");
    escolhe(&frm, "BALANCA_MARCA", 2);
    escolhe(&frm, "TEF_GERENCIADOR", 4);
    ctl<QCheckBox>(&frm, "LER_PESO")->click();
    escolhe(&frm, "TIPO_SAT_DLL", "mfe_Integrador_XML");
    escolhe(&frm, "TIPOFECHAMENTO", 0);
    EXPECT_TRUE(ctl<QWidget>(&frm, "MEIAFOLHA")->isVisibleTo(&frm));
    escolhe(&frm, "TIPOFECHAMENTO", 2); // "Bobina - Detalhado"
    EXPECT_FALSE(ctl<QWidget>(&frm, "MEIAFOLHA")->isVisibleTo(&frm));
    // F5 saves too while the operation-type list has the focus.
    msgs->expectInformation("Dados gravados com sucesso! Reinicie o sistema para aplicar as configurações.");
    ctl<QWidget>(&frm, "FLAG")->setFocus();
    pressKey(ctl<QWidget>(&frm, "FLAG"), Qt::Key_F5);
  });
  EXPECT_EQ(campo("MODELO"), "EPSON");
  EXPECT_EQ(campo("TIPOIMPRESSORA"), "2");
  EXPECT_EQ(campo("PORTA"), "/dev/usb/lp0");
  EXPECT_EQ(campo("CAST(MARGEM_INFERIOR * 100 AS INTEGER)"), "125");
  EXPECT_EQ(campo("CAST(MARGEM_SUPERIOR * 100 AS INTEGER)"), "350");
  EXPECT_EQ(campo("BALANCA_MARCA"), "2");
  EXPECT_EQ(campo("TEF_GERENCIADOR"), "4");
  EXPECT_EQ(campo("LER_PESO"), "S");
  EXPECT_EQ(campo("TIPO_SAT_DLL"), "mfe_Integrador_XML");
  EXPECT_EQ(campo("TIPOFECHAMENTO"), "2");
  EXPECT_EQ(campo("MEIAFOLHA"), "N"); // whatever the hidden box held
  EXPECT_TRUE(campo("TEF_LOG").endsWith("TEF/Tef.log"));
  EXPECT_EQ(campo("MODELO", "AAA-OUTRO"), ""); // the other row untouched
}

TEST_F(TerminaisTest, WithoutSpeedNeitherSaveNorEscPostsTheEdits) {
  esteComputador("");
  TfrmTerminais frm;
  runModal(&frm, [&](ui::Form *) {
    typeInto(&frm, "SERIE", "7");
    msgs->expectWarning("Selecione o campo velocidade de impressão!");
    pressKey(&frm, Qt::Key_F10);
    EXPECT_TRUE(frm.isVisible());
    EXPECT_EQ(campo("SERIE"), "");
    // Esc checks the same; staying keeps the edits on screen.
    msgs->expectWarning("Selecione o campo velocidade de impressão!");
    msgs->answerConfirmation(false, "Sair sem gravar");
    pressKey(&frm, Qt::Key_Escape);
    EXPECT_TRUE(frm.isVisible());
    EXPECT_EQ(ctl<QLineEdit>(&frm, "SERIE")->text(), "7");
    // Leaving without saving drops them.
    msgs->expectWarning("Selecione o campo velocidade de impressão!");
    msgs->answerConfirmation(true, "Sair sem gravar");
    pressKey(&frm, Qt::Key_Escape);
  });
  EXPECT_EQ(campo("SERIE"), "");

  // With the speed, Esc posts without asking.
  exec(QString("UPDATE VENDAS_TERMINAIS SET VELOCIDADE = 115200 WHERE NOME = '%1'").arg(TDados::Getcomputer()));
  TfrmTerminais outra;
  runModal(&outra, [&](ui::Form *) {
    typeInto(&outra, "SERIE", "9");
    pressKey(&outra, Qt::Key_Escape);
  });
  EXPECT_EQ(campo("SERIE"), "9");
}

TEST_F(TerminaisTest, F4DeletesTheCurrentRowOnlyOnYes) {
  // No row of this computer: the first row by name is the one edited.
  TfrmTerminais frm;
  runModal(&frm, [&](ui::Form *) {
    EXPECT_EQ(frm.qryTerminal()->FieldByName("NOME").AsString(), "AAA-OUTRO");
    msgs->answerConfirmation(false, "Deseja realmente excluir terminal?");
    ctl<QWidget>(&frm, "FLAG")->setFocus();
    pressKey(ctl<QWidget>(&frm, "FLAG"), Qt::Key_F4);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VENDAS_TERMINAIS"), "1");
    msgs->answerConfirmation(true, "Deseja realmente excluir terminal?");
    pressKey(ctl<QWidget>(&frm, "FLAG"), Qt::Key_F4);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VENDAS_TERMINAIS"), "0");
    pressKey(&frm, Qt::Key_Escape);
  });
}

TEST_F(TerminaisTest, ThePrinterTestReachesThePrinterOfTheRow) {
  fakes::FakePosPrinter fake;
  esteComputador("9600");
  exec(QString("UPDATE VENDAS_TERMINAIS SET COLUNAS = 42, LINHAS_ENTRE_CUPOM = '1', ESPACO_ENTRE_LINHAS = '0' "
               "WHERE NOME = '%1'").arg(TDados::Getcomputer()));
  TfrmTerminais frm;
  runModal(&frm, [&](ui::Form *) {
    escolhe(&frm, "TIPOIMPRESSORA", 1);
    escolhe(&frm, "MODELO", "EPSON");
    typeInto(&frm, "PORTA", fake.porta());
    find<QTabWidget>(&frm, "pgcTerminal")->setCurrentIndex(3);
    clickButton(&frm, "Testar Impressora");
    const QByteArray golden = postest::lerGolden("pagina_teste_42.hex");
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(postest::mostrar(fake.esperar(golden.size())), postest::mostrar(golden));
    pressKey(&frm, Qt::Key_Escape);
  });
  EXPECT_EQ(campo("PORTA"), fake.porta());
}

TEST_F(TerminaisTest, TheSatTestReportsTheDevicesAnswer) {
  struct Caso {
    const char *nome;
    std::function<TRespostaSAT(const QString &, const QString &)> sat;
    const char *mensagem;
  };
  QString tipoVisto;
  const QList<Caso> casos = {
      {"started", [&](const QString &t, const QString &) { tipoVisto = t; return TRespostaSAT{true, {}}; },
       "SAT/MFE Inicializado"},
      {"refused", [](const QString &, const QString &) { return TRespostaSAT{false, "999|Sem comunicação"}; },
       "SAT/MFE não Inicializado. Motivo: \r\n999|Sem comunicação"},
      {"error", [](const QString &, const QString &) -> TRespostaSAT { throw Exception("porta ocupada"); },
       "Erro ao tentar inicializar o SAT/MFE: \r\nporta ocupada"},
  };
  esteComputador("9600");
  exec(QString("UPDATE VENDAS_TERMINAIS SET TIPO_SAT_DLL = 'satDinamico_cdecl' WHERE NOME = '%1'")
           .arg(TDados::Getcomputer()));
  // The row as the program loaded it at start.
  Dados->qryTerminal->ParamByName("NOME").SetAsString(TDados::Getcomputer());
  Dados->qryTerminal->Open();
  TfrmTerminais frm;
  runModal(&frm, [&](ui::Form *) {
    find<QTabWidget>(&frm, "pgcTerminal")->setCurrentIndex(2);
    for (const Caso &c : casos) {
      SCOPED_TRACE(c.nome);
      TfrmTerminais::InicializarSAT = c.sat;
      if (QString(c.nome) == "started") msgs->expectInformation(c.mensagem);
      else if (QString(c.nome) == "refused") msgs->expectWarning(c.mensagem);
      else msgs->expectError(c.mensagem);
      clickButton(&frm, "Testar SAT");
    }
    pressKey(&frm, Qt::Key_Escape);
  });
  EXPECT_EQ(tipoVisto, "satDinamico_cdecl");
}

TEST_F(TerminaisTest, TheSatTestStartsTheConfiguredDevice) {
  // The screen's own start: the simulator answers in operation; a vendor's
  // Windows library is refused with the reason shown.
  struct Caso {
    const char *tipo;
    const char *caminho;
    bool inicializado;
    const char *mensagem;
  };
  const QList<Caso> casos = {
      {"SIMULADOR", "", true, "SAT/MFE Inicializado"},
      {"satDinamico_cdecl", "SIMULADOR", true, "SAT/MFE Inicializado"},
      {"satDinamico_stdcall", "C:\\SAT\\SAT.dll", false,
       "SAT/MFE não Inicializado. Motivo: \r\nA biblioteca do SAT/MFE é uma DLL do Windows e não pode ser "
       "carregada neste sistema: C:\\SAT\\SAT.dll"},
  };
  esteComputador("9600");
  const QString antes = QDir::currentPath();
  QTemporaryDir pasta; // the refusal is also written to the device's log in the working folder
  ASSERT_TRUE(QDir::setCurrent(pasta.path()));
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.tipo);
    db::Query u(conn());
    u.SetSQL("UPDATE VENDAS_TERMINAIS SET TIPO_SAT_DLL = :T, CAMINHO_SAT_DLL = :C WHERE NOME = :N");
    u.ParamByName("T").SetAsString(c.tipo);
    u.ParamByName("C").SetAsString(c.caminho);
    u.ParamByName("N").SetAsString(TDados::Getcomputer());
    u.ExecSQL();
    if (conn().InTransaction()) conn().Commit();
    Dados->qryTerminal->Close();
    Dados->qryTerminal->ParamByName("NOME").SetAsString(TDados::Getcomputer());
    Dados->qryTerminal->Open();
    TfrmTerminais frm;
    runModal(&frm, [&](ui::Form *) {
      find<QTabWidget>(&frm, "pgcTerminal")->setCurrentIndex(2);
      if (c.inicializado) msgs->expectInformation(c.mensagem);
      else msgs->expectWarning(c.mensagem);
      clickButton(&frm, "Testar SAT");
      pressKey(&frm, Qt::Key_Escape);
    });
  }
  QFile log(pasta.filePath("SatMFE_log.TXT"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("SAT/MFE não Inicializado. Motivo: A biblioteca do SAT/MFE é uma DLL"));
  QDir::setCurrent(antes);
}

TEST_F(TerminaisTest, PortListsTefTestAndTefLog) {
  TfrmTerminais::PortasSeriais = [] { return QStringList{"/dev/ttyUSB0"}; };
  TfrmTerminais::Impressoras = [] { return QStringList{"Cozinha", "Laser"}; };
  QStringList abertos;
  TfrmTerminais::AbrirArquivo = [&](const QString &f) { abertos << f; return true; };
  esteComputador("9600");
  TfrmTerminais frm;
  runModal(&frm, [&](ui::Form *) {
    // Nothing is offered until the button is used; then the three lists hold the same entries.
    EXPECT_TRUE(frm.PortasOferecidas("CAMINHO_BAR").isEmpty());
    find<QAbstractButton>(&frm, "btnCarregaImpressoras")->click();
    const QStringList esperado{"/dev/ttyUSB0", "RAW:Cozinha", "RAW:Laser", "/dev/ttyS0", "/dev/ttyS1",
                               "/dev/usb/lp0", "/dev/usb/lp1"};
    for (const char *campo : {"PORTA", "CAMINHO_COZINHA", "CAMINHO_BAR"})
      EXPECT_EQ(frm.PortasOferecidas(campo), esperado) << campo;

    // The log button opens the file the text names.
    find<QTabWidget>(&frm, "pgcTerminal")->setCurrentIndex(4);
    find<QAbstractButton>(&frm, "btnAbreLogTef")->click();
    // No card-payment library: the manager's own refusal, then the screen's message.
    msgs->expectError("não disponível");
    msgs->expectError("Não foi possível inicializar o TEF com as configurações atuais. Verifique os dados.");
    clickButton(&frm, "Testar TEF");
    pressKey(&frm, Qt::Key_Escape);
  });
  ASSERT_EQ(abertos.size(), 1);
  EXPECT_TRUE(abertos[0].endsWith("TEF/Tef.log"));
  EXPECT_EQ(TfrmTerminais::ArquivoLogTef("Tef.log"), PastaExecutavel() + "Tef.log");
  EXPECT_EQ(TfrmTerminais::ArquivoLogTef("/var/log/tef/x.log"), "/var/log/tef/x.log");
}

} // namespace

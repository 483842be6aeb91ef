// The backup screen and the SQL script runner that offers it, driven as a
// person would, against the program's database.
#include "acessofixture.h"

#include "app/backup.h"
#include "app/script.h"

#include "core/dados.h"

#include "platform/ui/testing/driver.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

class BackupTest : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    abrirDados();
    Dados->Conexao->Open(params());
    raiz_ = dir() + "/";
    outra_ = raiz_ + "outra-unidade/";
    QDir().mkpath(outra_);
    TfrmBackup::Unidades = [this] { return QStringList{raiz_, outra_}; };
    TfrmBackup::Agora = [] { return QDateTime(QDate(2026, 12, 17), QTime(14, 30, 5)); };
  }
  void TearDown() override {
    TfrmBackup::Unidades = nullptr;
    TfrmBackup::Agora = [] { return QDateTime::currentDateTime(); };
    AppTest::TearDown();
  }
  QString raiz_;
  QString outra_;
};

TEST_F(BackupTest, ProposesTheDestinationAndF10WritesTheBackup) {
  TfrmBackup frm;
  runModal(&frm, [&](ui::Form *) {
    EXPECT_EQ(find<QLineEdit>(&frm, "edtOrigem")->text(), databasePath());
    auto *drive = find<QComboBox>(&frm, "cbDrive");
    ASSERT_EQ(drive->count(), 2);
    EXPECT_EQ(drive->currentText(), raiz_);
    EXPECT_EQ(find<QLineEdit>(&frm, "Edit2")->text(), "backup/17 12 14 30 05.fbk");
    // Showing proposes the folder without creating it.
    EXPECT_FALSE(QDir(raiz_ + "backup").exists());

    // Another volume: the file goes to its root; the program's folder is made anyway.
    drive->setCurrentIndex(1);
    Q_EMIT drive->activated(1);
    EXPECT_EQ(find<QLineEdit>(&frm, "Edit2")->text(), "17 12 14 30 05.fbk");
    EXPECT_TRUE(QDir(raiz_ + "backup").exists());
    drive->setCurrentIndex(0);
    Q_EMIT drive->activated(0);

    pressKey(&frm, Qt::Key_F10);
    const QString memo = find<QPlainTextEdit>(&frm, "Memo")->toPlainText();
    EXPECT_TRUE(memo.endsWith("Backup concluído com sucesso!")) << memo.toStdString();
    EXPECT_GT(memo.count('\n'), 3); // the service's own progress lines came first
    EXPECT_TRUE(findButton(&frm, "F10 | Executar")->isEnabled());
    pressKey(&frm, Qt::Key_Escape);
  });
  EXPECT_TRUE(frm.Concluido());
  EXPECT_GT(QFileInfo(raiz_ + "backup/17 12 14 30 05.fbk").size(), 1000);
}

TEST_F(BackupTest, AFailedBackupSaysSoAndTheButtonComesBack) {
  TfrmBackup::Unidades = [this] { return QStringList{raiz_ + "nao-existe/"}; };
  TfrmBackup frm;
  runModal(&frm, [&](ui::Form *) {
    msgs->expectError("Erro a gerar backup\r\n");
    pressKey(&frm, Qt::Key_F10);
    EXPECT_FALSE(find<QPlainTextEdit>(&frm, "Memo")->toPlainText().contains("sucesso"));
    EXPECT_TRUE(findButton(&frm, "F10 | Executar")->isEnabled());
    pressKey(&frm, Qt::Key_Escape);
  });
  EXPECT_TRUE(frm.Tentado());
  EXPECT_FALSE(frm.Concluido());
}

class ScriptTest : public BackupTest {
protected:
  void SetUp() override {
    BackupTest::SetUp();
    exec("CREATE TABLE TESTE_SCRIPT (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))");
    exec("INSERT INTO TESTE_SCRIPT VALUES (1, 'um')");
    Dados->eSupervisor = true;
    // The backup offer: left with Esc, or run with F10 first.
    TfrmScript::OfereceBackup = [this] {
      ++ofertas;
      auto frm = std::make_unique<TfrmBackup>();
      runModal(frm.get(), [&](ui::Form *f) {
        if (fazBackup) {
          if (!backupFunciona) msgs->expectError("Erro a gerar backup");
          pressKey(f, Qt::Key_F10);
        }
        pressKey(f, Qt::Key_Escape);
      });
      return frm;
    };
  }
  void TearDown() override {
    TfrmScript::OfereceBackup = nullptr;
    BackupTest::TearDown();
  }
  void executa(const QString &sql) {
    TfrmScript frm;
    find<QPlainTextEdit>(&frm, "MemoSql")->setPlainText(sql);
    frm.btnExecutarClick();
    lblMsg = find<QLabel>(&frm, "lblMsg")->text();
  }
  int ofertas = 0;
  bool fazBackup = false;
  bool backupFunciona = true;
  QString lblMsg;
};

TEST_F(ScriptTest, RunsAfterTheBackupOfferWhetherOrNotABackupWasMade) {
  for (bool backup : {false, true}) {
    SCOPED_TRACE(backup);
    fazBackup = backup;
    msgs->expectInformation("SQL executado com sucesso!");
    executa(QString("INSERT INTO TESTE_SCRIPT VALUES (%1, 'a');\nUPDATE TESTE_SCRIPT SET NOME = 'b' WHERE ID = %1;")
                .arg(backup ? 3 : 2));
    EXPECT_EQ(lblMsg, "SQL executado com sucesso!");
  }
  EXPECT_EQ(ofertas, 2);
  EXPECT_EQ(valor("SELECT LIST(ID || NOME) FROM (SELECT ID, NOME FROM TESTE_SCRIPT ORDER BY ID)"), "1um,2b,3b");
}

TEST_F(ScriptTest, AFailingScriptShowsTheEnginesErrorAndChangesNothing) {
  msgs->expectError("violation of PRIMARY or UNIQUE KEY");
  executa("INSERT INTO TESTE_SCRIPT VALUES (5, 'cinco');\n"
          "UPDATE TESTE_SCRIPT SET NOME = 'mudou';\n"
          "INSERT INTO TESTE_SCRIPT VALUES (1, 'repetido');\n"
          "INSERT INTO TESTE_SCRIPT VALUES (6, 'seis');");
  EXPECT_NE(lblMsg, "SQL executado com sucesso!");
  EXPECT_TRUE(lblMsg.contains("PRIMARY")) << lblMsg.toStdString();
  EXPECT_EQ(valor("SELECT LIST(ID || NOME) FROM TESTE_SCRIPT"), "1um");

  msgs->expectError("Token unknown");
  executa("INSERT INTO TESTE_SCRIPT VALUES (7, 'sete');\nSELEC * FROM TESTE_SCRIPT;");
  EXPECT_EQ(valor("SELECT COUNT(*) FROM TESTE_SCRIPT"), "1");
}

TEST_F(ScriptTest, NothingRunsForANonSupervisorOrAfterAFailedBackup) {
  Dados->eSupervisor = false;
  msgs->expectWarning("supervisor");
  executa("DELETE FROM TESTE_SCRIPT");
  EXPECT_EQ(ofertas, 0); // refused before anything was offered

  Dados->eSupervisor = true;
  TfrmBackup::Unidades = [this] { return QStringList{raiz_ + "nao-existe/"}; };
  fazBackup = true;
  backupFunciona = false;
  executa("DELETE FROM TESTE_SCRIPT");
  EXPECT_EQ(ofertas, 1);
  EXPECT_TRUE(lblMsg.contains("não foi executado")) << lblMsg.toStdString();
  EXPECT_EQ(valor("SELECT COUNT(*) FROM TESTE_SCRIPT"), "1");
}

} // namespace

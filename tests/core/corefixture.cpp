#include "corefixture.h"

#include "core/dados.h"
#include "core/execute.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>


void SpineTest::SetUp() {
  DbTest::SetUp();
  setProgramFolder(dir());
  TDados::TemConexaoInternet = [] { return true; };
  msgs = std::make_unique<ui::testing::ScriptedMessages>();
}

void SpineTest::TearDown() {
  delete closer.data();
  delete Dados;
  Dados = nullptr;
  EmailConfig = TEmail();
  msgs.reset();
  TfrmExecute::RecursoMigracoes() = QStringLiteral(":/MIGRACOES");
  TfrmExecute::EsperaMaximaTravaSegundos() = 600;
  setProgramFolder(QCoreApplication::applicationDirPath());
  DbTest::TearDown();
}

void SpineTest::writeBancoIni(const QString &extra) {
  writeFile(QStringLiteral("Banco.ini"), (QStringLiteral("[BD]\r\nUSER=SYSDBA\r\nPORT=3050\r\nIP=\r\nPath=") +
                                          databasePath() + QStringLiteral("\r\n") + extra)
                                             .toUtf8());
}

void SpineTest::abrirDados() { Dados = new TDados(); }

void SpineTest::usarScript(const QString &texto) {
  TfrmExecute::RecursoMigracoes() = writeFile(QStringLiteral("script.sql"), texto.toUtf8());
}

void SpineTest::fecharQuandoPedir() {
  auto *t = new QTimer(qApp);
  closer = t;
  t->setInterval(50);
  QObject::connect(t, &QTimer::timeout, t, [t] {
    for (QWidget *w : QApplication::topLevelWidgets()) {
      if (w->objectName() != QLatin1String("frmExecute")) continue;
      if (auto *b = w->findChild<QPushButton *>(QStringLiteral("btnFechar")); b && !b->isHidden()) {
        b->click();
        t->deleteLater();
      }
    }
  });
  t->start();
}



// An exception that leaves an event handler (a button, a show event) stops at
// the application object: shown with its details, logged, and the window
// still answers.
#include "platform/db/databaseerror.h"
#include "platform/ui/errors.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <ibase.h>
#include <iberror.h>

using namespace ui::testing;

namespace {

db::DatabaseError paginaDanificada() {
  return db::DatabaseError(QStringLiteral("database file appears corrupt ()"), db::ErrorCategory::Other,
                           QStringLiteral("XX001"), {isc_db_corrupt}, -902,
                           QStringLiteral("database file appears corrupt ()\n-wrong page type"));
}

// A screen whose show event reads the database (as the company screen does).
class TelaQueFalhaAoAbrir : public QWidget {
public:
  bool falhar = true;
  int mostrada = 0;

protected:
  void showEvent(QShowEvent *event) override {
    QWidget::showEvent(event);
    ++mostrada;
    if (falhar) throw paginaDanificada();
  }
};

class EventErrors : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(dynamic_cast<ui::Application *>(QCoreApplication::instance()), nullptr);
    ui::setErrorLog([this](const QString &line) { log << line; });
  }
  void TearDown() override {
    ui::setErrorLog({});
    ui::setReconnect({});
  }
  QStringList log;
};

} // namespace

TEST_F(EventErrors, ADatabaseErrorFromAButtonIsShownWithItsDetailsAndTheWindowStillAnswers) {
  ScriptedMessages msgs;
  QWidget janela;
  auto *layout = new QVBoxLayout(&janela);
  auto *gravar = new QPushButton(QStringLiteral("Gravar"), &janela);
  auto *outro = new QPushButton(QStringLiteral("Outro"), &janela);
  layout->addWidget(gravar);
  layout->addWidget(outro);
  int gravacoes = 0, outros = 0;
  QObject::connect(gravar, &QPushButton::clicked, [&] {
    ++gravacoes;
    throw paginaDanificada();
  });
  QObject::connect(outro, &QPushButton::clicked, [&] { ++outros; });
  janela.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));

  msgs.expectError(QStringLiteral("database file appears corrupt"));
  QTest::mouseClick(gravar, Qt::LeftButton);
  ASSERT_EQ(msgs.shown().size(), 1);
  EXPECT_TRUE(msgs.shown()[0].details.contains(QStringLiteral("Categoria: erro do banco de dados")));
  EXPECT_TRUE(
      msgs.shown()[0].details.contains(QStringLiteral("Firebird: database file appears corrupt ()\n-wrong page type")));
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].contains(QStringLiteral("wrong page type")));

  // The program goes on: both buttons still answer, the failing one fails again the same way.
  QTest::mouseClick(outro, Qt::LeftButton);
  EXPECT_EQ(outros, 1);
  msgs.expectError(QStringLiteral("database file appears corrupt"));
  QTest::mouseClick(gravar, Qt::LeftButton);
  EXPECT_EQ(gravacoes, 2);
  EXPECT_TRUE(janela.isVisible());
}

TEST_F(EventErrors, ADatabaseErrorFromAShowEventIsShownAndTheScreenOpensAnyway) {
  ScriptedMessages msgs;
  TelaQueFalhaAoAbrir tela;
  auto *botao = new QPushButton(QStringLiteral("OK"), &tela);
  int cliques = 0;
  QObject::connect(botao, &QPushButton::clicked, [&] { ++cliques; });
  msgs.expectError(QStringLiteral("database file appears corrupt"));
  tela.show();
  EXPECT_EQ(tela.mostrada, 1);
  EXPECT_TRUE(tela.isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
  QTest::mouseClick(botao, Qt::LeftButton);
  EXPECT_EQ(cliques, 1);
  EXPECT_EQ(log.size(), 1);
}

TEST_F(EventErrors, ALostConnectionIsOfferedAReconnection) {
  struct Caso {
    const char *nome;
    bool aceita;
    bool reconexaoFalha;
  } casos[] = {{"reconnects", true, false}, {"declined", false, false}, {"fails again", true, true}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    ScriptedMessages msgs;
    int reconexoes = 0;
    ui::setReconnect([&] {
      ++reconexoes;
      if (c.reconexaoFalha)
        throw db::DatabaseError(QStringLiteral("Unable to complete network request to host \"10.0.0.9\"."),
                                db::ErrorCategory::ConnectionLost);
    });
    QPushButton botao(QStringLiteral("Consultar"));
    QObject::connect(&botao, &QPushButton::clicked, [] {
      throw db::DatabaseError(QStringLiteral("connection lost to database"), db::ErrorCategory::ConnectionLost,
                              QStringLiteral("08006"), {isc_conn_lost}, -902,
                              QStringLiteral("connection lost to database"));
    });
    botao.show();
    msgs.answerConfirmation(c.aceita, QStringLiteral("Deseja conectar novamente?"));
    if (c.aceita && !c.reconexaoFalha) msgs.expectInformation(QStringLiteral("restabelecida"));
    if (c.reconexaoFalha) msgs.expectError(QStringLiteral("Não foi possível conectar novamente"));
    QTest::mouseClick(&botao, Qt::LeftButton);
    EXPECT_EQ(reconexoes, c.aceita ? 1 : 0);
    if (c.reconexaoFalha) {
      EXPECT_TRUE(msgs.shown().last().details.contains(QStringLiteral("10.0.0.9")));
    }
  }
}

TEST_F(EventErrors, ALockConflictReadsAsTheRowInUseWithTheServersTextInTheDetails) {
  const db::DatabaseError e(db::LockConflictMessage(), db::ErrorCategory::LockConflict, QStringLiteral("40001"),
                            {isc_lock_timeout}, -901, QStringLiteral("lock time-out on wait transaction"));
  const QString detalhes = ui::errorDetails(e);
  EXPECT_TRUE(detalhes.contains(QStringLiteral("Categoria: registro em uso por outro terminal")));
  EXPECT_TRUE(detalhes.contains(QStringLiteral("Firebird: lock time-out on wait transaction")));
  EXPECT_TRUE(ui::errorDetails(std::runtime_error("x")).isEmpty());
}

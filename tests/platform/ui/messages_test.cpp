#include "platform/ui/messages.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using ui::MessageKind;
using ui::testing::ScriptedMessages;

TEST(ScriptedMessages, AnswersInOrderAndRecordsWhatWasShown) {
  ScriptedMessages script;
  script.expectInformation("gravado")
      .answerConfirmation(true, "excluir")
      .answerConfirmation(false, "sair")
      .answerInput(QStringLiteral("12"), "Quantidade")
      .answerPassword(QStringLiteral("SEGREDO"), "Senha")
      .answerInput(std::nullopt)
      .expectWarning("Informe")
      .expectError("falhou");

  ui::information("Registro gravado");
  EXPECT_TRUE(ui::confirmation("Deseja excluir o registro?"));
  EXPECT_FALSE(ui::confirmation("Deseja sair?"));
  EXPECT_EQ(ui::inputValue("Produto", "Quantidade"), QStringLiteral("12"));
  EXPECT_EQ(ui::inputPassword("Supervisor", "Senha"), QStringLiteral("SEGREDO"));
  EXPECT_EQ(ui::inputValue("Produto", "Preço"), std::nullopt);
  ui::warning("Informe o nome");
  ui::error("A gravação falhou");

  EXPECT_EQ(script.pending(), 0);
  ASSERT_EQ(script.shown().size(), 8);
  const struct {
    MessageKind kind;
    const char *title;
  } expected[] = {{MessageKind::Information, "Informação"},   {MessageKind::Confirmation, "Confirmação"},
                  {MessageKind::Confirmation, "Confirmação"}, {MessageKind::Input, "Produto"},
                  {MessageKind::Password, "Supervisor"},      {MessageKind::Input, "Produto"},
                  {MessageKind::Warning, "Atenção"},          {MessageKind::Error, "Erro"}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(script.shown()[i].kind, expected[i].kind) << i;
    EXPECT_EQ(script.shown()[i].title, QString::fromUtf8(expected[i].title)) << i;
  }
  EXPECT_EQ(script.shown()[1].text, "Deseja excluir o registro?");
}

TEST(ScriptedMessages, AForgottenAnswerFailsTheTestAndSaysNo) {
  bool answer = true;
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessages script;
        answer = ui::confirmation("Deseja excluir o registro?");
      },
      "unexpected confirmation box \"Confirmação\": Deseja excluir o registro?");
  EXPECT_FALSE(answer);
}

TEST(ScriptedMessages, UnusedOrMismatchedEntriesFailTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessages script;
        script.answerConfirmation(true, "excluir");
      },
      "expected confirmation box was never shown: \"excluir\"");
  bool answer = true;
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessages script;
        script.expectInformation("gravado");
        answer = ui::confirmation("Deseja excluir?");
      },
      "expected information box containing \"gravado\", shown confirmation");
  EXPECT_FALSE(answer);
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessages script;
        script.expectError("gravar");
        ui::error("Falha ao excluir");
      },
      "expected error box containing \"gravar\"");
}

TEST(ScriptedMessages, ScopesNestAndRestoreThePreviousService) {
  ScriptedMessages outer;
  outer.expectInformation("fora");
  {
    ScriptedMessages inner;
    inner.expectInformation("dentro");
    ui::information("dentro");
    EXPECT_EQ(&ui::messageService(), &inner);
  }
  EXPECT_EQ(&ui::messageService(), &outer);
  ui::information("fora");
}

TEST(DialogMessages, ABoxWithoutAScriptEndsTheTestProgramInsteadOfWaiting) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(ui::confirmation("Deseja excluir o registro?"),
               "box \"Confirmação\" shown offscreen with nobody to answer it: Deseja excluir o registro\\?");
  EXPECT_DEATH(ui::information("Registro gravado"), "nobody to answer it: Registro gravado");
}

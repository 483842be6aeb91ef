#pragma once
// The program's database brought to the shipped schema, Banco.ini beside the
// program pointing at it, the central data module over it, scripted message
// boxes, and the program's end counted instead of carried out.
#include "support/dbfixture.h"

#include "platform/ui/testing/scriptedmessages.h"

#include <memory>

class AppTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override;
  void SetUp() override;
  void TearDown() override;

  // The central data module, as the program creates it at start.
  void abrirDados();
  QString valor(const QString &sql);
  // A user with a password hash made cheaply (few iterations), as any hash reads.
  void criaUsuario(int codigo, const QString &login, const QString &senha, bool supervisor = false,
                   bool ativo = true);
  void criaEmpresa(int codigo, const QString &fantasia);
  // This computer's terminal row.
  void criaTerminal(const QString &logado = QStringLiteral("N"));
  void criaTela(int codigo, const QString &tela);
  void direito(int usuario, int tela, const QString &flags);

  std::unique_ptr<ui::testing::ScriptedMessages> msgs;
  int encerramentos = 0;
};

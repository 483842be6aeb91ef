#pragma once
// A program folder with Banco.ini pointing at a migrated database, the central
// data module over it, scripted message boxes, and the main window's windows
// replaced by scripted ones that record what was asked of them.
#include "support/dbfixture.h"

#include "platform/ui/testing/scriptedmessages.h"

#include <QStringList>
#include <memory>

class TfrmPrincipal;
class TServicosPrincipalScope;

class PrincipalTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override;
  void SetUp() override;
  void TearDown() override;

  // Creates the data module and the main window, as the program does, and shows it.
  TfrmPrincipal *iniciar();
  // Ends the run: the window and the data module go.
  void encerrar();

  // Rows the windows would create.
  void criarEmpresa(int codigo, const QString &razao, const QString &fantasia);
  int criarUsuario(const QString &login);
  // The user's right to see an entry, after the registry made the rows.
  void definirDireito(int usuario, const QString &tela, const QString &visualizar);

  std::unique_ptr<ui::testing::ScriptedMessages> msgs;
  std::unique_ptr<TServicosPrincipalScope> servicos;
  std::unique_ptr<TfrmPrincipal> principal;
  QStringList pedidos;      // windows asked for, in order
  bool criaEmpresa = true;  // the company window saves a company
  QString loginUsuario;     // who the login window logs in ("" : the first user)
  int encerramentos = 0;    // times the application was told to terminate
  bool respostaSair = true; // answer to "Deseja sair do sistema?"
};

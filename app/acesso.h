#pragma once
// The login window: user, password and company. It closes only on a
// successful login (the data module then knows who works in which company) or
// on "Cancelar", which ends the program.
#include "platform/ui/form.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TSWHDBLookupComboBox;

namespace db {
class Query;
}
namespace Ui {
class frmAcesso;
}

class TfrmAcesso : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmAcesso(QWidget *parent = nullptr);
  ~TfrmAcesso() override;

  void cxButtonConfirmaClick();
  void cxButtonCancelarClick();

  TSWHDBLookupComboBox *CbUsuario;
  QLineEdit *edtsenha;
  TSWHDBLookupComboBox *CbEmpresa;
  QPushButton *cxButtonConfirma;
  QPushButton *cxButtonCancelar;
  QWidget *pnl_principal;
  // True once the window may close.
  bool fechar = false;

public Q_SLOTS:
  void reject() override;

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  // Ends the program from the login: the main window's start-up must not go on.
  void encerrar();
  bool PodeSerCaixa(int idUsuario);
  void MarcaTerminalLogado(bool &encontrado);

  std::unique_ptr<Ui::frmAcesso> ui_;
  std::unique_ptr<db::Query> qrySupervisor;
  std::unique_ptr<db::Query> qryEmpresa;
  std::unique_ptr<db::Query> qryUsuarios;
  std::unique_ptr<db::Query> qryPermissao;
};

#pragma once
// The users screen: the list of users, a new or changed user with his
// password, default seller and app password, and the copy of one user's
// screen rights to another. Opened from the menu ("Principal") or, on an
// empty database, to create the first user ("Novo"), after which the program
// ends.
#include "platform/ui/form.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QStackedWidget;
class TCampoSenha;

namespace db {
class Query;
}
namespace Ui {
class FrmUsuarios;
}
namespace ui {
class DataSource;
class DBCheckBox;
class DBEdit;
class DBGrid;
class DBLookupCombo;
} // namespace ui

class TFrmUsuarios : public ui::Form {
  Q_OBJECT
public:
  explicit TFrmUsuarios(QWidget *parent = nullptr);
  ~TFrmUsuarios() override;

  void cxNovoClick();
  void cxEditarClick();
  void cxSalvarClick();
  void cxSairClick();
  void btnExibeClick();
  // Gives user novoUsuario the rights that usuarioOriginal has; screens the
  // latter has no row for stay as they were.
  static void CopiaPermissoes(int usuarioOriginal, int novoUsuario);

  QStackedWidget *pgc;
  ui::DBGrid *grdUsuarios;
  ui::DBEdit *edtLogin;
  TCampoSenha *edtSenha;
  TCampoSenha *edtConfirma;
  QPushButton *btnExibe;
  ui::DBCheckBox *chkAtivo;
  ui::DBCheckBox *chkSupervisor;
  ui::DBLookupCombo *cbVendedor;
  TCampoSenha *edtSenhaApp;
  QCheckBox *chkCopiar;
  QGroupBox *grpCopiar;
  ui::DBGrid *grdCopiar;
  // "Novo" or "Alterar": the operation in progress.
  QString operacao;

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  void mostraPagina(int pagina);
  std::unique_ptr<Ui::FrmUsuarios> ui_;
  void encerrarPrograma();
  void cancelaEdicao();

  std::unique_ptr<db::Query> qryVendedor;
  std::unique_ptr<db::Query> qry_usuarios;
  ui::DataSource *dsUsuarios;
  ui::DataSource *dsVendedor;
  ui::DataSource *ds_usuarios;
  QString sqlUsuarios_;
  bool podeIncluir_ = false;
  bool podeEditar_ = false;
  bool mostrado_ = false;
  bool encerrando_ = false;
};

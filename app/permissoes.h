#pragma once
// Rights per user and screen (PEMISSOES): see, include, edit and delete. The
// menu reads them at start, so changes apply after the program is restarted.
#include "platform/ui/form.h"

#include <functional>
#include <memory>

namespace Ui {
class frmPermissoes;
}
namespace db {
class Query;
}
namespace ui {
class DataSource;
}

class TfrmPermissoes : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmPermissoes(QWidget *parent = nullptr);
  ~TfrmPermissoes() override;

  // The shared confirmation window (tests answer it): question, text -> yes.
  static std::function<bool(const QString &, const QString &)> Confirmar;

  // Whether the logged-in user holds this screen's own right (its menu
  // entry's row, VISUALIZAR and EDITAR).
  static bool PodeAlterarPermissoes();

  void FormShow();
  void UsuarioChange();
  void TabChange(int indice);
  // Toggles the right of the column ("VISUALIZAR", "INCLUIR", "EDITAR",
  // "EXCLUIR") on the shown row at position linha (from 0).
  void AlternaDireito(int linha, const QString &campo);
  // Sets the right on every shown row.
  void MarcaColuna(const QString &campo, bool marcado);
  void cxButton1Click();

  db::Query *qryPermissoes() const { return qryPermissoes_.get(); }
  db::Query *qryUsuarios() const { return qryUsuarios_.get(); }

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  bool PodeGravar(const QString &novoValor);
  void Grava(int tela, const QString &campo, const QString &valor);
  void ReabrePermissoes();

  std::unique_ptr<Ui::frmPermissoes> ui_;
  std::unique_ptr<db::Query> qryUsuarios_;
  std::unique_ptr<db::Query> qryPermissoes_;
  ui::DataSource *dsUsuarios_ = nullptr;
  ui::DataSource *dsPermissoes_ = nullptr;
  int pai_ = -1; // tab filter: -1 for "Todos"
  bool mostrado_ = false;
  bool liberado_ = false;
};

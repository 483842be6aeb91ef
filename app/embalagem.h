#pragma once
// "Cadastro de Embalagem": the packagings of a product (packs sold with a code
// of their own), created, edited and switched active or inactive. Opened from
// the product register with that product and company preselected; one global
// instance is also created at start-up and not shown.
#include "platform/ui/form.h"

#include <QString>
#include <functional>
#include <memory>

namespace db {
class Query;
}
namespace report {
class Document;
}
namespace ui {
class DataSource;
}
namespace Ui {
class frmEmbalagem;
}

class TfrmEmbalagem : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmEmbalagem(QWidget *parent = nullptr);
  ~TfrmEmbalagem() override;

  int FProdutoInicial = 0;
  int FEmpresaInicial = 0;
  bool FEditando = false;
  int FCodigoEditando = 0;

  void NovaEmbalagem();
  void Salvar();
  void EditarSelecionada();
  void AlterarAtivo(const QString &ativo);
  void GerarAuxiliar();
  void CarregarEmbalagens();
  // "Imprimir Etiquetas": the listed packaging's label on a layout the user chooses.
  void ImprimirEtiqueta();

  // The layout chooser, the label's print preview and the layout editor; tests replace them.
  static std::function<QString(std::function<report::Document(const QString &)> previa, QWidget *parent)> &
  EscolherLayout();
  static std::function<void(const report::Document &, QWidget *parent)> &MostrarEtiqueta();
  static std::function<void(const QString &arquivo)> &EditarLayout();

  db::Query &qryLista() { return *qryLista_; }
  std::unique_ptr<Ui::frmEmbalagem> ui;

protected:
  void showEvent(QShowEvent *event) override;

private:
  void FormShow();
  void CarregarCombos();
  int ProximoCodigo();
  std::unique_ptr<db::Query> qryLista_;
  ui::DataSource *dtsLista_ = nullptr;
  bool mostrado_ = false;
};

// Creates the screen for the product and company (0 for none), shows it modally and frees it.
void AbrirEmbalagem(int produto, int empresa);

extern TfrmEmbalagem *frmEmbalagem;

#pragma once
// "Layouts de Etiqueta": the packaging label layouts of the layouts folder,
// each previewed with the packaging's data, to print, edit, create or delete.
#include "platform/ui/form.h"

#include <functional>
#include <memory>

namespace Ui {
class frmLayoutsEtiqueta;
}
namespace report {
class Document;
}

class TfrmLayoutsEtiqueta : public ui::Form {
  Q_OBJECT
public:
  // previa lays the packaging's label out on a layout file.
  explicit TfrmLayoutsEtiqueta(std::function<report::Document(const QString &layout)> previa,
                               QWidget *parent = nullptr);
  ~TfrmLayoutsEtiqueta() override;

  void CarregarLayouts();
  void Previa();
  void btnImprimirClick();
  void btnEditarClick();
  void btnNovoLayoutClick();
  void btnExcluirClick();
  // The chosen file, "EDITAR|" followed by the file to edit, or empty.
  QString Resposta() const { return resposta_; }
  // The selected layout file (empty when none).
  QString Selecionado() const;

  // Shows the chooser modally and answers as Resposta.
  static QString EscolherLayout(std::function<report::Document(const QString &)> previa, QWidget *parent);

  std::unique_ptr<Ui::frmLayoutsEtiqueta> ui;

private:
  std::function<report::Document(const QString &)> previa_;
  QString resposta_;
};

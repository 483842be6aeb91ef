#pragma once
// The label screen of label templates: products searched and listed one row
// per label, printed through the chosen model's report template of the
// program's Relatorio folder (the templates are data, not part of the program).
#include "telaetiquetas.h"

#include <QStringList>
#include <functional>

namespace Ui {
class frmEtiquetasFast;
}
namespace report {
class Document;
}

// The models, in the order of the list.
const QStringList &ModelosEtiqueta();
// The template of a model: its name without blanks ("Etiqueta Argox 20x40" ->
// EtiquetaArgox20x40), "P" added for the preview template.
QString ArquivoModeloEtiqueta(const QString &modelo, bool previa);

class TfrmEtiquetasFast : public TTelaEtiquetas {
  Q_OBJECT
public:
  explicit TfrmEtiquetasFast(db::Connection &conexao, QWidget *parent = nullptr);
  ~TfrmEtiquetasFast() override;

  void btnImprimirClick();
  void LerPosicoes();
  void GravarPosicoes();

  // Shows the document in the preview (previa) or prints it on the printer
  // named; tests replace it.
  static std::function<void(const report::Document &, bool previa, const QString &impressora, QWidget *)> &Saida();

  std::unique_ptr<Ui::frmEtiquetasFast> ui;

protected:
  void showEvent(QShowEvent *event) override;
  void imprimir() override { btnImprimirClick(); }
  bool completarEtiqueta(TEtiquetaProduto &e) override;
  void aoFechar() override { GravarPosicoes(); }

private:
  bool mostrado_ = false;
};

#pragma once
// The standard label screen: products searched and listed one row per label,
// printed on the five label layouts built into the program, or sent straight
// to a label printer in EPL2 ("Zebra Serial").
#include "telaetiquetas.h"

#include <functional>

namespace Ui {
class frmEtiquetasForts;
}
namespace report {
class Document;
}

// The built-in layout of a size ("25x45", "25x40", "25x45 Lote",
// "25x40 Gondola", any other) for one or two columns, as a report template;
// empty for two columns of "25x40 Gondola", which prints nothing.
QByteArray LayoutEtiquetaPadrao(const QString &tamanho, int colunas);
// The labels as rows of that layout's source "etiquetas" (two labels a row for
// two columns) and the laid-out document.
report::Document DocumentoEtiquetas(const QList<TEtiquetaProduto> &etiquetas, const QString &tamanho, int colunas,
                                    const QString &fantasia);

class TfrmEtiquetasForts : public TTelaEtiquetas {
  Q_OBJECT
public:
  explicit TfrmEtiquetasForts(db::Connection &conexao, QWidget *parent = nullptr);
  ~TfrmEtiquetasForts() override;

  void btnImprimirClick();
  // "Zebra Serial": the list in EPL2 to the chosen port.
  void Button1Click();
  void ComboBox1Change();
  // Takes the rows of the program's label queue into the list and empties it.
  void CarregarFila();

  // Shows a document in the preview, or prints it when `previa` is false;
  // tests replace it.
  static std::function<void(const report::Document &, bool previa, QWidget *)> &Saida();

  std::unique_ptr<Ui::frmEtiquetasForts> ui;

protected:
  void showEvent(QShowEvent *event) override;
  void imprimir() override { btnImprimirClick(); }

private:
  bool mostrado_ = false;
};

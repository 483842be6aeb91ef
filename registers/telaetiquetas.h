#pragma once
// What the two label printing screens share: the product search by bar code,
// code or description, the list of labels (one row per label) filled from the
// results, and the keys of both screens.
#include "etiquetas.h"

#include "platform/ui/form.h"

#include <QList>
#include <memory>

namespace db {
class Connection;
class Query;
} // namespace db
namespace ui {
class DataSource;
class DBGrid;
} // namespace ui
namespace report {
class Document;
}
class QButtonGroup;
class QLineEdit;
class QTableWidget;

enum TTipoBuscaEtiqueta { tbeCodBarra = 0, tbeCodigo = 1, tbeDescricao = 2 };

// Sets the search statement of the label screens on q: by bar code or
// description anywhere in it, or by the code; the text is a bound value.
void MontaBuscaEtiqueta(db::Query &q, int tipo, const QString &texto);

class TTelaEtiquetas : public ui::Form {
  Q_OBJECT
public:
  TTelaEtiquetas(db::Connection &conexao, QWidget *parent = nullptr);
  ~TTelaEtiquetas() override;

  // Every change of the search box.
  void edtBuscaChange();
  // Double click or Enter on a result: asks the quantity and adds that many labels.
  void gridBuscaDblClick();
  // Deletes list row `linha`.
  void ExcluirLinha(int linha);
  void btnLimparClick();
  int TipoBusca() const;
  void SetTipoBusca(int tipo);

  QList<TEtiquetaProduto> &Lista() { return lista_; }
  db::Query &qryBusca() const { return *busca_; }
  // The company's trade name printed on the labels.
  QString Fantasia() const;
  // Prints the labels to that printer (empty: the default one), or shows them
  // in a preview window first.
  static void MostrarEtiquetas(const report::Document &doc, bool previa, const QString &impressora, QWidget *parent);

protected:
  // The derived screen hands its controls over after setupUi.
  void ligar(QButtonGroup *tipos, QLineEdit *busca, ui::DBGrid *resultado, QLineEdit *quantidade, QTableWidget *lista);
  // Fills a new label from the current result (the screens add fields of their own).
  virtual TEtiquetaProduto etiquetaDoResultado() const;
  // Asked after the quantity, before the rows are added; false stops.
  virtual bool completarEtiqueta(TEtiquetaProduto &) { return true; }
  virtual void imprimir() = 0;
  void mostrarLista();
  bool previewKey(QObject *receiver, QKeyEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  virtual void aoFechar() {}

  db::Connection &conexao_;
  QList<TEtiquetaProduto> lista_;
  // Enter in the quantity moves here.
  QWidget *botaoImprimir_ = nullptr;

private:
  std::unique_ptr<db::Query> busca_;
  ui::DataSource *fonte_ = nullptr;
  QButtonGroup *tipos_ = nullptr;
  QLineEdit *edtBusca_ = nullptr;
  ui::DBGrid *gridBusca_ = nullptr;
  QLineEdit *edtQtde_ = nullptr;
  QTableWidget *gridLista_ = nullptr;
};

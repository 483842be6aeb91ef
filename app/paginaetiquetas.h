#pragma once
// The "Etiquetas" page of the configuration screen: the layouts of product
// labels for thermal label printers (ETIQUETAS, with up to five fields in
// ETIQUETA_CAMPOS), a preview with sample products and a test print.
#include "etiquetadora.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

namespace db {
class Query;
}
namespace ui {
class DataSource;
}
namespace Ui {
class FrmPaginaEtiquetas;
}
class QLabel;

class TFrmPaginaEtiquetas : public QWidget {
  Q_OBJECT
public:
  explicit TFrmPaginaEtiquetas(QWidget *parent = nullptr);
  ~TFrmPaginaEtiquetas() override;

  // Shows the list and reopens the layouts (when the configuration screen shows).
  void Preparar();
  void Alterar();
  void Novo();
  void Gravar();
  // A new field row of the current label; a label keeps at most five.
  void IncluirCampo();
  // Posts the label and lays the sample columns out as it says.
  void MostraPrevia();
  // Asks the copies and prints the sample columns shown.
  void ImprimirTeste();
  // Posts or cancels the label being edited (the configuration screen's save and leave).
  void GravarEdicao();
  void CancelarEdicao();

  // The ports offered in the port list: fixed names, the serial ports
  // present, the usual device names, then "RAW:" + each installed printer.
  static QStringList CarregaPortas();
  // What the machine has (tests answer them).
  static std::function<QStringList()> PortasSeriaisPresentes;
  static std::function<QStringList()> ImpressorasInstaladas;

  db::Query &qryEtiqueta() const { return *qryEtiqueta_; }
  db::Query &qryEtq_Campos() const { return *qryEtq_Campos_; }
  TEtiquetadora &Etiquetadora() { return etiquetadora_; }

private:
  void abrirCampos();
  void PreviaColuna(int k);
  QLabel *texto(int k, int n) const;
  QLabel *barra(int k) const;
  QWidget *painel(int k) const;

  std::unique_ptr<Ui::FrmPaginaEtiquetas> ui_;
  std::unique_ptr<db::Query> qryEtiqueta_;
  std::unique_ptr<db::Query> qryEtq_Campos_;
  ui::DataSource *dtsEtiqueta_ = nullptr;
  ui::DataSource *dtsCampos_ = nullptr;
  TEtiquetadora etiquetadora_;
};

#pragma once
// The parameter window of the history reports: by `vtipo`, "1" sales by
// customer, "2" sales by salesperson, "3" purchase history, "4" sales list;
// F4 runs the report through its template in Relatorio/.
#include "platform/ui/form.h"

#include <QDate>
#include <functional>
#include <memory>

namespace Ui {
class TFrmParametros;
}

class TFrmParametros : public ui::Form {
  Q_OBJECT
  Q_PROPERTY(QString vtipo READ Vtipo WRITE SetVtipo)
public:
  explicit TFrmParametros(QWidget *parent = nullptr);
  ~TFrmParametros() override;

  QString Vtipo() const { return vtipo; }
  void SetVtipo(const QString &tipo);
  // Opened from the person window: this customer stays selected.
  void DefinirCliente(int codigo);

  // F4: runs the report of the mode.
  void Imprimir();
  // The statement and the PARAMETRO text the report would run with now.
  QString SqlVendas() const;
  QString SqlCompras() const;
  QString Parametro() const;

  std::unique_ptr<Ui::TFrmParametros> ui;
  QString vtipo;

  // Where the report goes instead of the preview: the PDF, removed once this returns.
  static std::function<void(const QString &pdf, QWidget *parent)> MostraRelatorio;

protected:
  void showEvent(QShowEvent *event) override;

private:
  void AbreListas();
  void AjustaModo();
  void RelatorioVendas();
  void RelatorioCompras();
  int codigo(const class QComboBox *lista) const;
  int clientePreset_ = 0;
};

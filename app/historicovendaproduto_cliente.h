#pragma once
// Sales history by product per client: one row per item sold, or per client and product.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
class QCheckBox;
class QComboBox;
class QDateEdit;
namespace Ui {
class frmHistoricoVendaProduto_Cliente;
}
class TSeletorProduto;
struct TFiltrosHistorico;

class TfrmHistoricoVendaProduto_Cliente : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmHistoricoVendaProduto_Cliente(QWidget *parent = nullptr);
  ~TfrmHistoricoVendaProduto_Cliente() override;

  void btnImpClick();
  QString Parametro() const;
  TSeletorProduto &Seletor() { return *seletor_; }

private:
  TFiltrosHistorico filtros() const;
  std::unique_ptr<Ui::frmHistoricoVendaProduto_Cliente> ui_;
  std::unique_ptr<db::Query> qry_;
  TSeletorProduto *seletor_ = nullptr;
};

// The history statements: per seller or per client, summary or detail.
QString SqlHistoricoVendaProduto(bool vendedor, bool resumido);

// The choices both sales-history screens share; cbVendedor only on the seller's.
struct TFiltrosHistorico {
  QDateEdit *MaskInicio = nullptr, *MaskFim = nullptr;
  QCheckBox *chkPeriodo = nullptr;
  QComboBox *cbTipo = nullptr, *cbCliente = nullptr, *cbGrupo = nullptr, *cbVendedor = nullptr;
  QComboBox *cbCodigo = nullptr, *cbRef = nullptr, *cbProduto = nullptr;
};
// Fills the lists and the period, and makes the product selector (owned by parent).
TSeletorProduto *PrepararFiltrosHistorico(const TFiltrosHistorico &f, QObject *parent);
// Runs the history with the choices and shows the report with that parameter line.
void ImprimirHistoricoVendaProduto(const TFiltrosHistorico &f, TSeletorProduto &seletor, db::Query &q,
                                   const QString &parametro);

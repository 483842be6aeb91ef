#pragma once
// What the invoice list asks of a DANFE/DANFCe layout. The layouts
// themselves are built with the print layouts; a null document means every
// document of the component's list.
#include "dfe/core/vorudfeconversao.h"
#include "dfe/core/vorudfereport.h"
#include "dfe/nfe/pcnnfe.h"

#include <QIODevice>
#include <QString>

namespace nfe {

class TVORuDFeDANFeReport : public dfe::TVORuDFeReport {
public:
  virtual QString ClassName() const = 0;
  dfe::TVORuTipoImpressao TipoDANFE = dfe::tiRetrato;

  virtual void ImprimirDANFE(const TNFe *NFE = nullptr) = 0;
  virtual void ImprimirDANFECancelado(const TNFe *NFE = nullptr) = 0;
  virtual void ImprimirDANFEResumido(const TNFe *NFE = nullptr) = 0;
  virtual void ImprimirDANFEPDF(const TNFe *NFE = nullptr) = 0;
  virtual void ImprimirDANFEResumidoPDF(const TNFe *NFE = nullptr) = 0;
  virtual void ImprimirDANFEPDF(QIODevice &AStream, const TNFe *NFE = nullptr) = 0;
  virtual void ImprimirDANFEResumidoPDF(QIODevice &AStream, const TNFe *NFE = nullptr) = 0;
};

} // namespace nfe

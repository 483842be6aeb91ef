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

class TVORuNFe;

class TVORuDFeDANFeReport : public dfe::TVORuDFeReport {
public:
  // Forgets the component's link to this layout when it goes first.
  ~TVORuDFeDANFeReport() override;
  virtual QString ClassName() const = 0;

  // The NF-e component this layout prints for; setting it links both ways.
  TVORuNFe *VORuNFe() const { return FVORuNFe; }
  void setVORuNFe(TVORuNFe *AValue);
  dfe::TVORuTipoImpressao TipoDANFE = dfe::tiRetrato;

  virtual void ImprimirDANFE(const TNFe *NFE = nullptr) = 0;
  virtual void ImprimirDANFECancelado(const TNFe *NFE = nullptr) = 0;
  virtual void ImprimirDANFEResumido(const TNFe *NFE = nullptr) = 0;
  virtual void ImprimirDANFEPDF(const TNFe *NFE = nullptr) = 0;
  virtual void ImprimirDANFEResumidoPDF(const TNFe *NFE = nullptr) = 0;
  virtual void ImprimirDANFEPDF(QIODevice &AStream, const TNFe *NFE = nullptr) = 0;
  virtual void ImprimirDANFEResumidoPDF(QIODevice &AStream, const TNFe *NFE = nullptr) = 0;

  // Events and disablements; an empty text prints the component's own
  // event batch or disablement. A layout without them raises.
  virtual void ImprimirEVENTO(const QString &AXML = QString());
  virtual void ImprimirEVENTOPDF(const QString &AXML = QString());
  virtual void ImprimirINUTILIZACAO(const QString &AXML = QString());
  virtual void ImprimirINUTILIZACAOPDF(const QString &AXML = QString());

private:
  TVORuNFe *FVORuNFe = nullptr;
};

} // namespace nfe

#pragma once
// The NF-e/NFC-e component as far as its settings and the document rules
// need it: it owns the NF-e settings and names its model. The web services
// and the invoice list join it later.
#include "dfe/core/vorudfe.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/nfe/pcnconversaonfe.h"
#include "dfe/nfe/vorunfeconfiguracoes.h"

namespace nfe {

class EVORuNFeException : public dfe::EVORuDFeException {
public:
  using dfe::EVORuDFeException::EVORuDFeException;
};

class TVORuNFe : public dfe::TVORuDFe {
public:
  TVORuNFe();

  TConfiguracoesNFe &Configuracoes() const { return static_cast<TConfiguracoesNFe &>(dfe::TVORuDFe::Configuracoes()); }
  TStatusVORuNFe Status() const { return status_; }
  void SetStatus(TStatusVORuNFe AValue);

  // "NFCe" when the settings handle NFC-e, "NFe" otherwise.
  QString GetNomeModeloDFe() override;
  QString GetNameSpaceURI() override;

  static bool CstatConfirmada(int AValue);
  static bool CstatProcessado(int AValue);
  static bool CstatCancelada(int AValue);
  static bool EhAutorizacao(TpcnVersaoDF AVersaoDF, TpcnModeloDF AModeloDF, int AUFCodigo);

private:
  TStatusVORuNFe status_ = stIdle;
};

} // namespace nfe

#pragma once
// What the company screen asks of the Pix module: whether the credentials of
// an institution are complete, and the institution's name. Until a Pix module
// is linked, every institution answers that Pix is not configured.
#include <QString>

class TPixStatus {
public:
  virtual ~TPixStatus() = default;
  // True when the credentials of the institution (API_PIX_BANCO, 0-15) are
  // complete; otherwise false with the reason in mensagem.
  virtual bool ConfiguracaoValida(int codigoPSP, QString &mensagem) = 0;
  // The institution's name in capitals.
  virtual QString NomePSP(int codigoPSP) = 0;
  // Opens the credentials screen of the institution, modally.
  virtual void ConfigurarCredenciais(int codigoPSP) = 0;
};

// The module in use: the one installed last, else the one that answers "not configured".
TPixStatus &PixStatus();
// Installs a module (not owned); nullptr puts back the default.
void SetPixStatus(TPixStatus *status);

#include "telas.h"

#include "config.h"
#include "consempresa.h"
#include "menu.h"
#include "trocasenha.h"
#include "usuarios.h"

void RegistrarTelasDoPrograma() {
  RegistrarTela(QStringLiteral("TFrmUsuarios"), [] { return std::make_unique<TFrmUsuarios>(); });
  RegistrarTela(QStringLiteral("TFrmTrocaSenha"), [] { return std::make_unique<TFrmTrocaSenha>(); });
  RegistrarTela(QStringLiteral("TfrmConfig"), [] { return std::make_unique<TfrmConfig>(); });
  RegistrarTela(QStringLiteral("TfrmConsEmpresa"), [] { return std::make_unique<TfrmConsEmpresa>(); });
}

#include "telas.h"

#include "backup.h"
#include "consempresa.h"
#include "script.h"
#include "terminais.h"
#include "menu.h"
#include "permissoes.h"
#include "trocasenha.h"
#include "usuarios.h"

void RegistrarTelasDoPrograma() {
  RegistrarTela(QStringLiteral("TFrmUsuarios"), [] { return std::make_unique<TFrmUsuarios>(); });
  RegistrarTela(QStringLiteral("TFrmTrocaSenha"), [] { return std::make_unique<TFrmTrocaSenha>(); });
  RegistrarTela(QStringLiteral("TfrmConsEmpresa"), [] { return std::make_unique<TfrmConsEmpresa>(); });
  RegistrarTela(QStringLiteral("TfrmBackup"), [] { return std::make_unique<TfrmBackup>(); });
  RegistrarTela(QStringLiteral("TfrmPermissoes"), [] { return std::make_unique<TfrmPermissoes>(); });
  RegistrarTela(QStringLiteral("TfrmTerminais"), [] { return std::make_unique<TfrmTerminais>(); });
  RegistrarTela(QStringLiteral("TfrmScript"), [] { return std::make_unique<TfrmScript>(); });
}

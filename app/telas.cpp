#include "telas.h"

#include "consempresa.h"
#include "menu.h"
#include "registers/parametros.h"
#include "registers/pessoas.h"
#include "transferencia.h"
#include "trocasenha.h"
#include "usuarios.h"

void RegistrarTelasDoPrograma() {
  RegistrarTela(QStringLiteral("TFrmUsuarios"), [] { return std::make_unique<TFrmUsuarios>(); });
  RegistrarTela(QStringLiteral("TFrmTrocaSenha"), [] { return std::make_unique<TFrmTrocaSenha>(); });
  RegistrarTela(QStringLiteral("TfrmConsEmpresa"), [] { return std::make_unique<TfrmConsEmpresa>(); });
  RegistrarTela(QStringLiteral("TfrmTransferencia"), [] { return std::make_unique<TfrmTransferencia>(); });
  RegistrarTela(QStringLiteral("TfrmPessoas"), [] { return std::make_unique<TfrmPessoas>(); });
  RegistrarTela(QStringLiteral("TFrmParametros"), [] { return std::make_unique<TFrmParametros>(); });
}

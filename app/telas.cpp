#include "telas.h"

#include "consempresa.h"
#include "embalagem.h"
#include "menu.h"
#include "transferencia.h"
#include "trocasenha.h"
#include "usuarios.h"

#include "core/dados.h"
#include "registers/cadproduto.h"

#include "platform/db/connection.h"

void RegistrarTelasDoPrograma() {
  RegistrarTela(QStringLiteral("TFrmUsuarios"), [] { return std::make_unique<TFrmUsuarios>(); });
  RegistrarTela(QStringLiteral("TFrmTrocaSenha"), [] { return std::make_unique<TFrmTrocaSenha>(); });
  // Opened by the product list and by the screens that register a product on
  // the spot; with no product chosen it starts a new one.
  RegistrarTela(QStringLiteral("TFrmCadProduto"), [] { return std::make_unique<TFrmCadProduto>(*Dados->Conexao); });
  TFrmCadProduto::AbrirEmbalagem() = [](int produto, int empresa) { ::AbrirEmbalagem(produto, empresa); };
  RegistrarTela(QStringLiteral("TfrmConsEmpresa"), [] { return std::make_unique<TfrmConsEmpresa>(); });
  RegistrarTela(QStringLiteral("TfrmTransferencia"), [] { return std::make_unique<TfrmTransferencia>(); });
}

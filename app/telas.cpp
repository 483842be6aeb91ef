#include "telas.h"

#include "consempresa.h"
#include "menu.h"
#include "transferencia.h"
#include "trocasenha.h"
#include "usuarios.h"

#include "core/dados.h"
#include "registers/cadastrosimples.h"
#include "registers/produtos.h"

void RegistrarTelasDoPrograma() {
  RegistrarTela(QStringLiteral("TFrmUsuarios"), [] { return std::make_unique<TFrmUsuarios>(); });
  RegistrarTela(QStringLiteral("TFrmTrocaSenha"), [] { return std::make_unique<TFrmTrocaSenha>(); });
  RegistrarTela(QStringLiteral("TfrmGrupo"),
                [] { return std::make_unique<TfrmGrupo>(*Dados->Conexao, Dados->idEmpresa); });
  RegistrarTela(QStringLiteral("TfrmUnidade"),
                [] { return std::make_unique<TfrmUnidade>(*Dados->Conexao, Dados->idEmpresa); });
  RegistrarTela(QStringLiteral("TfrmMarca"),
                [] { return std::make_unique<TfrmMarca>(*Dados->Conexao, Dados->idEmpresa); });
  RegistrarTela(QStringLiteral("TfrmProdutos"),
                [] { return std::make_unique<TfrmProdutos>(*Dados->Conexao, Dados->idEmpresa); });
  RegistrarTela(QStringLiteral("TfrmPrincipio"),
                [] { return std::make_unique<TfrmPrincipio>(*Dados->Conexao, Dados->idEmpresa); });
  RegistrarTela(QStringLiteral("TfrmConsEmpresa"), [] { return std::make_unique<TfrmConsEmpresa>(); });
  RegistrarTela(QStringLiteral("TfrmTransferencia"), [] { return std::make_unique<TfrmTransferencia>(); });
}

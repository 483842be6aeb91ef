#include "telas.h"

#include "aniversariante.h"
#include "consempresa.h"
#include "menu.h"
#include "parbalanco.h"
#include "parcaixa.h"
#include "pardiario.h"
#include "parfinanceiro.h"
#include "parfinanceirocartao.h"
#include "parpagar.h"
#include "parplanoconta.h"
#include "parreceber.h"
#include "transferencia.h"
#include "trocasenha.h"
#include "usuarios.h"
#include "vendedor.h"

void RegistrarTelasDoPrograma() {
  RegistrarTela(QStringLiteral("TFrmUsuarios"), [] { return std::make_unique<TFrmUsuarios>(); });
  RegistrarTela(QStringLiteral("TFrmTrocaSenha"), [] { return std::make_unique<TFrmTrocaSenha>(); });
  RegistrarTela(QStringLiteral("TfrmConsEmpresa"), [] { return std::make_unique<TfrmConsEmpresa>(); });
  RegistrarTela(QStringLiteral("TFrmAniversariante"), [] { return std::make_unique<TFrmAniversariante>(); });
  RegistrarTela(QStringLiteral("TfrmParBalanco"), [] { return std::make_unique<TfrmParBalanco>(); });
  RegistrarTela(QStringLiteral("TfrmParDiario"), [] { return std::make_unique<TfrmParDiario>(); });
  RegistrarTela(QStringLiteral("TfrmParCaixa"), [] { return std::make_unique<TfrmParCaixa>(); });
  RegistrarTela(QStringLiteral("TfrmParFinanceiroCartao"), [] { return std::make_unique<TfrmParFinanceiroCartao>(); });
  RegistrarTela(QStringLiteral("TfrmParFinanceiro"), [] { return std::make_unique<TfrmParFinanceiro>(); });
  RegistrarTela(QStringLiteral("TfrmParPlanoConta"), [] { return std::make_unique<TfrmParPlanoConta>(); });
  RegistrarTela(QStringLiteral("TfrmParPagar"), [] { return std::make_unique<TfrmParPagar>(); });
  RegistrarTela(QStringLiteral("TfrmParReceber"), [] { return std::make_unique<TfrmParReceber>(); });
  RegistrarTela(QStringLiteral("TfrmVendedor"), [] { return std::make_unique<TfrmVendedor>(); });
  RegistrarTela(QStringLiteral("TfrmTransferencia"), [] { return std::make_unique<TfrmTransferencia>(); });
}

#include "telas.h"

#include "aniversariante.h"
#include "atualiza.h"
#include "backup.h"
#include "config.h"
#include "consempresa.h"
#include "dashboard.h"
#include "historico_usuario.h"
#include "historicovendaproduto_cliente.h"
#include "historicovendaproduto_vdd.h"
#include "icms.h"
#include "embalagem.h"
#include "menu.h"
#include "parbalanco.h"
#include "parcaixa.h"
#include "parcomissao.h"
#include "parcurvaabc.h"
#include "parcsosn_cfop.h"
#include "parcsosncst.h"
#include "parestoquefi.h"
#include "pardiario.h"
#include "parfinanceiro.h"
#include "parfinanceirocartao.h"
#include "parfpg.h"
#include "parorcamento.h"
#include "parpagar.h"
#include "parplanoconta.h"
#include "parproduto.h"
#include "parresumocaixa.h"
#include "parprodutomono.h"
#include "parreceber.h"
#include "permissoes.h"
#include "precoalterado.h"
#include "resptecnico.h"
#include "script.h"
#include "terminais.h"
#include "transferencia.h"
#include "trocasenha.h"
#include "usuarios.h"
#include "vendedor.h"

#include "core/dados.h"
#include "platform/db/connection.h"
#include "registers/cadastrosimples.h"
#include "registers/cadproduto.h"
#include "registers/cfop.h"
#include "registers/etiquetasfast.h"
#include "registers/etiquetasforts.h"
#include "registers/ibpt.h"
#include "registers/parametros.h"
#include "registers/pessoas.h"
#include "registers/produtos.h"

void RegistrarTelasDoPrograma() {
  RegistrarTela(QStringLiteral("TFrmUsuarios"), [] { return std::make_unique<TFrmUsuarios>(); });
  RegistrarTela(QStringLiteral("TFrmTrocaSenha"), [] { return std::make_unique<TFrmTrocaSenha>(); });
  // Opened by the product list and by the screens that register a product on
  // the spot; with no product chosen it starts a new one.
  RegistrarTela(QStringLiteral("TFrmCadProduto"), [] { return std::make_unique<TFrmCadProduto>(*Dados->Conexao); });
  RegistrarTela(QStringLiteral("TFrmAtualiza"), [] { return std::make_unique<TFrmAtualiza>(); });
  RegistrarTela(QStringLiteral("TfrmConfig"), [] { return std::make_unique<TfrmConfig>(); });
  RegistrarTela(QStringLiteral("TfrmGrupo"),
                [] { return std::make_unique<TfrmGrupo>(*Dados->Conexao, Dados->idEmpresa); });
  RegistrarTela(QStringLiteral("TfrmUnidade"),
                [] { return std::make_unique<TfrmUnidade>(*Dados->Conexao, Dados->idEmpresa); });
  RegistrarTela(QStringLiteral("TfrmMarca"),
                [] { return std::make_unique<TfrmMarca>(*Dados->Conexao, Dados->idEmpresa); });
  RegistrarTela(QStringLiteral("TfrmProdutos"),
                [] { return std::make_unique<TfrmProdutos>(*Dados->Conexao, Dados->idEmpresa); });
  RegistrarTela(QStringLiteral("TfrmEtiquetasFast"),
                [] { return std::make_unique<TfrmEtiquetasFast>(*Dados->Conexao); });
  RegistrarTela(QStringLiteral("TfrmEtiquetasForts"),
                [] { return std::make_unique<TfrmEtiquetasForts>(*Dados->Conexao); });
  RegistrarTela(QStringLiteral("TfrmPrincipio"),
                [] { return std::make_unique<TfrmPrincipio>(*Dados->Conexao, Dados->idEmpresa); });
  TFrmCadProduto::AbrirEmbalagem() = [](int produto, int empresa) { ::AbrirEmbalagem(produto, empresa); };
  RegistrarTela(QStringLiteral("TfrmConsEmpresa"), [] { return std::make_unique<TfrmConsEmpresa>(); });
  RegistrarTela(QStringLiteral("TFrmICMS"), [] { return std::make_unique<TFrmICMS>(); });
  RegistrarTela(QStringLiteral("TfrmIBPT"), [] { return std::make_unique<TfrmIBPT>(*Dados->Conexao, Dados->idEmpresa); });
  RegistrarTela(QStringLiteral("TfrmHistorico_usuario"), [] { return std::make_unique<TfrmHistorico_usuario>(); });
  RegistrarTela(QStringLiteral("TfrmRespTecnico"), [] { return std::make_unique<TfrmRespTecnico>(); });
  RegistrarTela(QStringLiteral("TFrmAniversariante"), [] { return std::make_unique<TFrmAniversariante>(); });
  RegistrarTela(QStringLiteral("TfrmParBalanco"), [] { return std::make_unique<TfrmParBalanco>(); });
  RegistrarTela(QStringLiteral("TfrmParDiario"), [] { return std::make_unique<TfrmParDiario>(); });
  RegistrarTela(QStringLiteral("TfrmParCaixa"), [] { return std::make_unique<TfrmParCaixa>(); });
  RegistrarTela(QStringLiteral("TfrmParFinanceiroCartao"), [] { return std::make_unique<TfrmParFinanceiroCartao>(); });
  RegistrarTela(QStringLiteral("TfrmParFinanceiro"), [] { return std::make_unique<TfrmParFinanceiro>(); });
  RegistrarTela(QStringLiteral("TfrmParPlanoConta"), [] { return std::make_unique<TfrmParPlanoConta>(); });
  RegistrarTela(QStringLiteral("TfrmParPagar"), [] { return std::make_unique<TfrmParPagar>(); });
  RegistrarTela(QStringLiteral("TfrmParReceber"), [] { return std::make_unique<TfrmParReceber>(); });
  RegistrarTela(QStringLiteral("TfrmParFPG"), [] { return std::make_unique<TfrmParFPG>(); });
  RegistrarTela(QStringLiteral("TfrmParComissao"), [] { return std::make_unique<TfrmParComissao>(); });
  RegistrarTela(QStringLiteral("TfrmParOrcamento"), [] { return std::make_unique<TfrmParOrcamento>(); });
  RegistrarTela(QStringLiteral("TfrmParProduto"), [] { return std::make_unique<TfrmParProduto>(); });
  RegistrarTela(QStringLiteral("TfrmParCurvaABC"), [] { return std::make_unique<TfrmParCurvaABC>(); });
  RegistrarTela(QStringLiteral("TfrmPrecoAlterado"), [] { return std::make_unique<TfrmPrecoAlterado>(); });
  RegistrarTela(QStringLiteral("TfrmParCSOSNCST"), [] { return std::make_unique<TfrmParCSOSNCST>(); });
  RegistrarTela(QStringLiteral("TfrmParCSOSN_CFOP"), [] { return std::make_unique<TfrmParCSOSN_CFOP>(); });
  RegistrarTela(QStringLiteral("TfrmParEstoqueFI"), [] { return std::make_unique<TfrmParEstoqueFI>(); });
  RegistrarTela(QStringLiteral("TfrmParProdutoMono"), [] { return std::make_unique<TfrmParProdutoMono>(); });
  RegistrarTela(QStringLiteral("TfrmHistoricoVendaProduto_Cliente"),
                [] { return std::make_unique<TfrmHistoricoVendaProduto_Cliente>(); });
  RegistrarTela(QStringLiteral("TfrmHistoricoVendaProduto_VDD"),
                [] { return std::make_unique<TfrmHistoricoVendaProduto_VDD>(); });
  RegistrarTela(QStringLiteral("Tfrmdashboard"), [] { return std::make_unique<Tfrmdashboard>(); });
  RegistrarTela(QStringLiteral("TfrmParResumoCaixa"), [] { return std::make_unique<TfrmParResumoCaixa>(); });
  RegistrarTela(QStringLiteral("TfrmVendedor"), [] { return std::make_unique<TfrmVendedor>(); });
  RegistrarTela(QStringLiteral("TfrmTransferencia"), [] { return std::make_unique<TfrmTransferencia>(); });
  RegistrarTela(QStringLiteral("TfrmPessoas"), [] { return std::make_unique<TfrmPessoas>(); });
  RegistrarTela(QStringLiteral("TFrmParametros"), [] { return std::make_unique<TFrmParametros>(); });
  RegistrarTela(QStringLiteral("TfrmBackup"), [] { return std::make_unique<TfrmBackup>(); });
  RegistrarTela(QStringLiteral("TfrmPermissoes"), [] { return std::make_unique<TfrmPermissoes>(); });
  RegistrarTela(QStringLiteral("TfrmTerminais"), [] { return std::make_unique<TfrmTerminais>(); });
  RegistrarTela(QStringLiteral("TfrmScript"), [] { return std::make_unique<TfrmScript>(); });
  RegistrarTela(QStringLiteral("TfrmCFOP"), [] { return std::make_unique<TfrmCFOP>(*Dados->Conexao, Dados->idEmpresa); });
}

#include "menu.h"

#include "correcoes.h"

#include <QHash>
#include <QWidget>

namespace {

using T = TTipoEntrada;

struct Linha {
  const char *nome;
  const char *legenda;
  const char *pai;
  T tipo;
  const char *tela = nullptr;
  const char *menu = nullptr; // nullptr: the menu gives no value
};

// Groups and entries in menu order; separators carry the names N1, N2, ...
const Linha kLinhas[] = {
    {"MnAcesso", "Acesso", "", T::Grupo},
    {"MnPessoas", "Pessoas", "", T::Grupo},
    {"MnEstoque", "Estoque", "", T::Grupo},
    {"MnCompras", "Compras", "", T::Grupo},
    {"MnVendas", "Vendas", "", T::Grupo},
    {"MnFinanceiro", "Financeiro", "", T::Grupo},
    {"MnFiscal", "Fiscal", "", T::Grupo},
    {"MnOS", "OS", "", T::Grupo},
    {"MnForcaVenda", "Força de Venda", "", T::Grupo},
    {"MnRelatorios", "Relatórios", "", T::Grupo},
    {"MnConfigurações", "Configurações", "", T::Grupo},
    {"MnAjuda", "Ajuda", "", T::Grupo},

    {"MnUsuarios", "Usuários", "MnAcesso", T::Modal, "TFrmUsuarios", "MnUsuarios"},
    {"MnHistoricodeUsurios", "Histórico de Usuários", "MnAcesso", T::Modal, "TfrmHistorico_usuario",
     "MnHistoricodeUsurios"},
    {"MnPermissoes", "Permissões", "MnAcesso", T::Modal, "TfrmPermissoes"},
    {"N1", "-", "MnAcesso", T::Separador},
    {"MnAlterarSenha", "Alterar Senha", "MnAcesso", T::Modal, "TFrmTrocaSenha"},
    {"MnTroca", "Trocar de Usuário", "MnAcesso", T::Acao},

    {"MnContatos", "Contatos", "MnPessoas", T::Embutida, "TfrmPessoas", "MnPessoas"},
    {"MnVendedores", "Vendedores", "MnPessoas", T::Modal, "TfrmVendedor", "MnVendedores"},
    {"MnEntregador", "Entregador", "MnPessoas", T::Modal, "TfrmEntregador", "MnEntregador"},
    {"MnContador", "Contador", "MnPessoas", T::Modal, "TfrmContador", "MnContador"},
    {"N2", "-", "MnPessoas", T::Separador},
    {"MnListaSPCCCF", "Lista SPC/CCF", "MnPessoas", T::Acao, nullptr, "MnListaSPCCCF"},
    {"MnListaAniver", "Lista Aniversariantes", "MnPessoas", T::Modal, "TFrmAniversariante", "MnListaAniver"},

    {"MnProdutos", "Produtos", "MnEstoque", T::Embutida, "TfrmProdutos", "MnProdutos"},
    {"MnGrupo", "Grupo", "MnEstoque", T::Modal, "TfrmGrupo", "MnGrupo"},
    {"MnUnidades", "Unidades", "MnEstoque", T::Modal, "TfrmUnidade", "MnUnidades"},
    {"MnMarca", "Marcas", "MnEstoque", T::Modal, "TfrmMarca", "MnMarca"},
    {"MnEtiquetaFast", "Impressão Etiquetas PDF", "MnEstoque", T::Modal, "TfrmEtiquetasFast", "MnEtiquetaFast"},
    {"ImpressoEtiquetasFortes1", "Impressão Etiqueta Padrão", "MnEstoque", T::Modal, "TfrmEtiquetasForts",
     "MnEtiquetaForts"},
    {"MnImpressaoEtiquetas", "Impressão Etiquetas POS", "MnEstoque", T::Modal, "TfrmEtiquetas", "MnImpressaoEtiquetas"},
    {"N3", "-", "MnEstoque", T::Separador},
    {"MnAjustaPreco", "Ajusta Preço", "MnEstoque", T::Modal, "TFrmAjustaPreco", "MnAjustaPreco"},
    {"MnAcerta", "Ajusta Estoque", "MnEstoque", T::Modal, "TfrmAcerta", "MnAcerta"},
    {"MnAjustaEstGrupo", "Ajuste Estoque Grupo", "MnEstoque", T::Modal, "TFrmAcertaGrupo", "MnAjustaEstGrupo"},
    {"MnSaldo", "Ajusta Saldo de Estoque ", "MnEstoque", T::Modal, "TfrmAcertaSaldo"},
    {"MnZeraEstoqueNegativo", "Zera Estoque Negativo", "MnEstoque", T::Modal, "TfrmZeraNegativo"},
    {"MnEstoqueAvariado", "Estoque Avariado", "MnEstoque", T::Embutida, "TfrmEstoqueAvariado", "MnEstoqueAvariado"},
    {"RepasseNCmPorGrupo1", "Repasse NCm Por Grupo", "MnEstoque", T::Embutida, "TFrmRepasseNCM", "MnRepasseNCM"},
    {"N4", "-", "MnEstoque", T::Separador},
    {"MnAjustaEstoqueFiscal", "Ajusta Estoque Fiscal", "MnEstoque", T::Modal, "TfrmAcerta", "MnAjustaEstoqueFiscal"},
    {"MnAjustaSaldodeEstoqueFiscal", "Ajusta Saldo de Estoque Fiscal", "MnEstoque", T::Modal, "TfrmAcertaSaldo",
     "MnAjustaSaldodeEstoqueFiscal"},
    {"MnInventario", "Inventário de Produtos Fiscal", "MnEstoque", T::Modal, "TFrmInventario", "MnInventario"},
    {"MnFabricarProduto", "Fabricar Produto", "MnEstoque", T::Modal, "TfrmFabricar", "MnFabricarProduto"},

    {"MnCompra", "Lista Compras", "MnCompras", T::Embutida, "TfrmCompra", "MnCompra"},
    {"MnNotasFornecedorLerXML", "Notas de Fornecedores", "MnCompras", T::Embutida, "TFrmManifesto",
     "MnNotasFornecedorLerXML"},
    {"MnDevolucaodeCompra", "Devolução de Compra", "MnCompras", T::Embutida, "TfrmDevolucaoCompra",
     "MnDevolucaodeCompra"},

    {"MnOrcamento", "Orçamento", "MnVendas", T::Embutida, "TfrmOrcamento", "MnOrcamento"},
    {"MnPDV", "PDV", "MnVendas", T::Acao},
    {"MnDelivery", "Delivery", "MnVendas", T::Acao},
    {"MnRestaurante", "Restaurante", "MnVendas", T::Acao},
    {"MnListadeVendas", "Lista de Vendas", "MnVendas", T::Embutida, "TfrmPedidoVenda", "MnListadeVendas"},
    {"MnDevolucaodeVenda", "Devolução de Venda", "MnVendas", T::Embutida, "TfrmDevolucao", "MnDevolucaodeVenda"},
    {"Promoes1", "Promoções", "MnVendas", T::Embutida, "TFrmPromocoes"},

    {"MnFormadePagamento", "Forma de Pagamentos", "MnFinanceiro", T::Modal, "TfrmFPG", "MnFormadePagamento"},
    {"MnTabelaPreco", "Tabela de Preço", "MnFinanceiro", T::Modal, "TfrmTabelaPreco", "MnTabelaPreco"},
    {"MnPlanoContas", "Plano de Contas", "MnFinanceiro", T::Modal, "TfrmPlano", "MnPlanoContas"},
    {"MnContas", "Contas", "MnFinanceiro", T::Modal, "TfrmContas", "MnContas"},
    {"MnContasPagar", "Contas à Pagar", "MnFinanceiro", T::Embutida, "TfrmConsPagar", "MnContasPagar"},
    {"MnContasReceber", "Contas à Receber", "MnFinanceiro", T::Embutida, "TfrmConsReceber", "MnContasReceber"},
    {"MnFichadeCliente", "Ficha de Clientes", "MnFinanceiro", T::Embutida, "TfrmFichaCliente", "MnFichadeCliente"},
    {"MnLivroCaixa", "Livro Caixa", "MnFinanceiro", T::Embutida, "TfrmCaixa", "MnLivroCaixa"},
    {"MnTransfConta", "Transferência de Contas", "MnFinanceiro", T::Modal, "TfrmTransferencia"},
    {"N5", "-", "MnFinanceiro", T::Separador},
    {"MnRecibo", "Impressão de Recibo", "MnFinanceiro", T::Embutida, "TfrmRecibo"},
    {"N6", "-", "MnFinanceiro", T::Separador},
    {"MnBoleto", "Boleto", "MnFinanceiro", T::SubMenu},
    {"MnBoletoConfig", "Configuração", "MnBoleto", T::Modal, "TfrmCBRconfig"},
    {"MnBoletoRemessa", "Remessa", "MnBoleto", T::Embutida, "TfrmREMESSAmanutencao", "MnBoletoRemessa"},
    {"MnBoletoRetorno", "Retorno", "MnBoleto", T::Embutida, "TfrmRETORNOmanutencao", "MnBoletoRetorno"},
    {"MnBoletoGerenciador", "Boletos Emitidos", "MnBoleto", T::Embutida, "TfrmGERENCIADORconsulta",
     "MnBoletoGerenciador"},
    {"N7", "-", "MnFinanceiro", T::Separador},
    {"MnPixConciliacao", "PIX - Conciliação e Devolução", "MnFinanceiro", T::Embutida, "TfrmPixConciliacao",
     "MnPixConciliacao"},
    {"MnConcFinanceira", "Conciliação Financeira (ECONF)", "MnFinanceiro", T::Embutida, "TfrmConcFinanceira",
     "MnConcFinanceira"},
    {"MnMaquinaCartao", "Maquinas de Cartao", "MnFinanceiro", T::Modal, "TfrmMaquinaCartao", "MnMaquinaCartao"},

    {"MnNFCe", "NFC-e", "MnFiscal", T::Embutida, "TfrmNFCe", "MnNFCe"},
    {"MnNFe", "NF-e", "MnFiscal", T::Embutida, "TfrmConsNFe", "MnNFe"},
    {"MnCTEOS", "CTe-OS", "MnFiscal", T::Embutida, "TfrmConsCTe", "MnCTEOS"},
    {"MnCTE", "CTe", "MnFiscal", T::Embutida, "TfrmConsCTe_Rodo", "MnCTE"},
    {"MnMDFe", "MDFe", "MnFiscal", T::Embutida, "TfrmConsMDFe", "MnMDFe"},
    {"DocumentosFiscaisEmitidos1", "Documentos Fiscais Emitidos", "MnFiscal", T::Embutida, "TFrmdfe", "MnNFe"},
    {"N8", "-", "MnFiscal", T::Separador},
    {"MnImportarNFCe", "Lote XML NFC-e", "MnFiscal", T::Modal, "TfrmImportaXML", "MnImportarNFCe"},
    {"MnImportaXMLCo", "Lote XML NF-e (Compra)", "MnFiscal", T::Modal, "TfrmImportaCompra", "MnImportaXMLCo"},
    {"MnImportarNFeVenda", "Lote XML NF-e (Venda)", "MnFiscal", T::Modal, "TfrmImportaXMLNFe", "MnImportarNFeVenda"},
    {"MnCFOP", "CFOP", "MnFiscal", T::Modal, "TfrmCFOP", "MnCFOP"},
    {"MnIBPT", "IBPT", "MnFiscal", T::Modal, "TfrmIBPT", "MnIBPT"},
    {"MnTabelaICMS", "Tabela ICMS", "MnFiscal", T::Modal, "TFrmICMS", "MnTabelaICMS"},
    {"abelaClassificacaoFiscal1", "Tabela Classificacao Fiscal", "MnFiscal", T::Modal, "Tfrmibs", "Mnclasstrib"},
    {"N9", "-", "MnFiscal", T::Separador},
    {"MnSpedFiscal", "Sped Fiscal", "MnFiscal", T::Modal, "TFrmSpedSf"},
    {"MnSpedContribuicoes", "Sped Contribuições", "MnFiscal", T::Modal, "TFrmSpedSP"},
    {"MnSintegra", "Sintegra", "MnFiscal", T::Modal, "TfrmSintegra"},
    {"MnEnviarSped", "Enviar Sped", "MnFiscal", T::Modal, "TFrmEmail", "MnEnviarSped"},
    {"N10", "-", "MnFiscal", T::Separador},
    {"MnInventarioporCSOSN", "Inventário por CSOSN / CST", "MnFiscal", T::Modal, "TfrmParCSOSNCST",
     "MnInventarioporCSOSN"},
    {"MnTransportadora", "Transportadora", "MnFiscal", T::SubMenu},
    {"MnMotorista", "Motorista / Transportador", "MnTransportadora", T::Embutida, "TfrmTransportadora", "MnMotorista"},
    {"MnVeiculos", "Veículos", "MnTransportadora", T::Modal, "TfrmVeiculos", "MnVeiculos"},
    {"MnTomador", "Tomador de Serviço", "MnTransportadora", T::Modal, "TfrmTomador", "MnTomador"},
    {"MnDestinatario", "Destinatário", "MnTransportadora", T::Modal, "TfrmDestinatario", "MnDestinatario"},
    {"MnRemetente", "Remetente", "MnTransportadora", T::Modal, "TfrmRemetente", "MnRemetente"},

    {"MnServicos", "Ordem de Serviço", "MnOS", T::Embutida, "TfrmConsOS", "MnServicos"},
    {"MnRecorrenciaOS", "Contratos de Recorrência", "MnOS", T::Modal, "TfrmRecorrenciaOS"},
    {"MnAgendaOS", "Agenda de Técnicos", "MnOS", T::Modal, "TfrmAgendaOS"},
    {"N11", "-", "MnOS", T::Separador},
    {"MnOSNFSe", "NFS-e", "MnOS", T::SubMenu},
    {"MnNFSeEmitidas", "NFS-e Emitidas", "MnOSNFSe", T::Embutida, "TfrmConsNFSe", "MnNFSeEmitidas"},
    {"MnConfigNFSe", "Config. NFS-e", "MnOSNFSe", T::Modal, "TfrmConfigNFSe"},
    {"MnOSConfig", "Configurações", "MnOS", T::SubMenu},
    {"MnTiposOS", "Tipos de OS", "MnOSConfig", T::Modal, "TfrmCadTipoOS"},
    {"MnMsgOS", "Mensagens de OS (WhatsApp)", "MnOSConfig", T::Modal, "TfrmCadMsgOS"},
    {"MnOSRel", "Relatórios", "MnOS", T::SubMenu},
    {"MnRelOS", "Relatórios de Ordem de Serviço", "MnOSRel", T::Modal, "TfrmRelOS"},

    {"MnPedidosWeb", "Pedidos", "MnForcaVenda", T::Modal, "TFrmPedidoWeb"},
    {"MnSincronizar", "Sincronizar", "MnForcaVenda", T::Modal, "TFrmSincronizar"},

    {"Produtos1", "Produtos", "MnRelatorios", T::SubMenu},
    {"MnCurvaABC", "Curva ABC", "Produtos1", T::Modal, "TfrmParCurvaABC"},
    {"MnHistoricoProdutos", "Histórico de Produtos", "Produtos1", T::Modal, "TfrmHistoricoProduto"},
    {"MnListagemdeCompras", "Histórico de Compras", "Produtos1", T::Modal, "TFrmParametros"},
    {"MnHistoricodeCompras", "Histórico de Compras p/ Fornecedor", "Produtos1", T::Modal, "TFrmParametros"},
    {"ProdutosLucratividades1", "Produtos Lucratividade", "Produtos1", T::Modal, "TfrmParProduto"},
    {"MnProdutosmenoslucrativos", "Produtos menos lucrativos", "Produtos1", T::Modal, "TfrmParProduto"},
    {"MnProdutosmaislucrativos", "Produtos mais lucrativos", "Produtos1", T::Modal, "TfrmParProduto"},
    {"MnProdutosmenosvendidos", "Produtos menos vendidos", "Produtos1", T::Modal, "TfrmParProduto"},
    {"MnProdutosMaisVendidos", "Produtos mais vendidos", "Produtos1", T::Modal, "TfrmParProduto"},
    {"MnRelProdPrecoAlterados", "Relatório de Produtos com Preço Alterado", "Produtos1", T::Modal, "TfrmPrecoAlterado"},
    {"MnRelatoriodeEstoqueComposicao", "Relatório de Estoque - Composição", "Produtos1", T::Acao},
    {"MnRelatoriodeEstoqueGrade", "Relatório de Estoque - Grade", "Produtos1", T::Acao},
    {"MnEstoqueMinimo", "Relatório de Estoque - Mínimo", "Produtos1", T::Acao},
    {"MnEstoqueNegativo", "Relatório de Estoque  - Negativo", "Produtos1", T::Acao},
    {"MnRelEstoqueFiscal", "Relatório de Estoque Fiscal", "Produtos1", T::Modal, "TfrmParEstoqueFI"},
    {"N12", "-", "Produtos1", T::Separador},
    {"MnListaConfEstoque", "Listagem - Conferência de Estoque", "Produtos1", T::Acao},
    {"Vendas1", "Vendas", "MnRelatorios", T::SubMenu},
    {"MnListagemdeVendas", "Histórico de Vendas", "Vendas1", T::Modal, "TFrmParametros"},
    {"MnListadeOrcamento", "Histórico de Orçamentos", "Vendas1", T::Modal, "TfrmParOrcamento"},
    {"MnHistoricodeVendas", "Histórico de Vendas p/ Cliente", "Vendas1", T::Modal, "TFrmParametros"},
    {"MnHistoricodeVendas2", "Histórico de Vendas p/ Vendedor", "Vendas1", T::Modal, "TFrmParametros"},
    {"MnDiariodeCaixa", "Relatório de Vendas por PDV", "Vendas1", T::Modal, "TfrmParDiario", "MnDiariodeCaixa"},
    {"MnComissaodeVendedores", "Relatório Comissão de  Vendedores  ", "Vendas1", T::Modal, "TfrmParComissao"},
    {"MnMapadeAnaliseFinanceira", "Relatório Vendas por Forma de Pagamento", "Vendas1", T::Modal, "TfrmParFPG"},
    {"MnRelvendaProd", "Relatório de Vendas por Produtos - Geral", "Vendas1", T::Modal, "TfrmHistoricoVendaProduto"},
    {"MnRelVendasProdClie", "Relatório de Vendas de Produtos - Clientes", "Vendas1", T::Modal,
     "TfrmHistoricoVendaProduto_Cliente"},
    {"MnRelVendasProdVdd", "Relatório de Vendas de Produtos - Vendedores", "Vendas1", T::Modal,
     "TfrmHistoricoVendaProduto_VDD"},
    {"MnRelVendasCFOPCSOSN1", "Relatório de Vendas Por CFOP/CSOSN", "Vendas1", T::Modal, "TfrmParCSOSN_CFOP"},
    {"MnRelaVdProdMono", "Relatório de Vendas de Produtos c/ Trib.Monofásica", "Vendas1", T::Modal,
     "TfrmParProdutoMono"},
    {"Financeiro1", "Financeiro", "MnRelatorios", T::SubMenu},
    {"MnRelatoriodeContasReceber", "Relatório de Contas à Receber", "Financeiro1", T::Modal, "TfrmParReceber"},
    {"MnRelatoriodeContasPagar", "Relatório de Contas à Pagar", "Financeiro1", T::Modal, "TfrmParPagar"},
    {"MnResumoCaixa", "Relatório Resumo Caixa", "Financeiro1", T::Modal, "TfrmParResumoCaixa"},
    {"MnRelatoriodeLivroCaixa", "Relatório de Movimento Caixa", "Financeiro1", T::Modal, "TfrmParCaixa"},
    {"MnBalancoFinanceiro", "Relatório Balanço Financeiro", "Financeiro1", T::Modal, "TfrmParBalanco"},
    {"MnFluxodeCaixa", "Relatório Resumo Financeiro p/ Conta", "Financeiro1", T::Modal, "TfrmParFinanceiro",
     "MnFluxodeCaixa"},
    {"MnRelatoriodeCartao", "Relatório Financeiro  - Cartão", "Financeiro1", T::Modal, "TfrmParFinanceiroCartao"},
    {"MnRelatorioporPlanodeContas", "Relatório por Plano de Contas", "Financeiro1", T::Modal, "TfrmParPlanoConta"},
    {"NovoDashboard1", "Ticket Médio c/ Horários", "MnRelatorios", T::Embutida, "Tfrmdashboard"},
    {"MnNovos2026", "Novos 2026", "MnRelatorios", T::SubMenu},
    {"MnRelDevolucao", "Relatórios de Devolução", "MnNovos2026", T::Modal, "TfrmRelDevolucao", "MnRelDevolucao"},
    {"MnRelProdVendNcm", "Relatório Sintético de Produtos Vendidos (NCM)", "MnNovos2026", T::Modal,
     "TfrmRelProdutosVendidos", "MnRelProdVendNcm"},
    {"MnAuditoriaCancelamentos", "Auditoria de Cancelamentos (PDV)", "MnNovos2026", T::Modal,
     "TfrmAuditoriaCancelamentos"},

    {"MnEmpresa", "Empresa", "MnConfigurações", T::Embutida, "TfrmConsEmpresa", "MnEmpresa"},
    {"MnTerminais", "Terminais", "MnConfigurações", T::Modal, "TfrmTerminais", "MnTerminais"},
    {"MnMesas", "Mesas", "MnConfigurações", T::Modal, "TfrmMesas", "MnMesas"},
    {"MnConfigFiscais", "Config. Fiscais", "MnConfigurações", T::Modal, "TfrmConfig", "MnConfigFiscais"},
    {"MnBalanca", "Balança", "MnConfigurações", T::Modal, "TfrmBalanca"},
    {"MnSoftHouse", "SoftHouse", "MnConfigurações", T::Modal, "TfrmRespTecnico", "MnSoftHouse"},
    {"MnBackup", "Backup", "MnConfigurações", T::Modal, "TfrmBackup"},
    {"MnWhatsApp", "Abrir WhatsApp", "MnConfigurações", T::Acao},
    {"N13", "-", "MnConfigurações", T::Separador},
    {"Comandos1", "Comandos", "MnConfigurações", T::SubMenu},
    {"MnAjustaMenu", "Ajusta Menu", "Comandos1", T::Acao},
    {"MnAjustaCampos", "Ajusta Campos", "Comandos1", T::Acao, nullptr, "MnAjustaCampos"},
    {"MnTabelasCampos", "Atualiza Tabelas e Campos", "Comandos1", T::Acao},
    {"MnEstadoBanco", "Estado do Banco (Migrações)", "Comandos1", T::Acao, nullptr, "MnEstadoBanco"},
    {"MnExecuteScript", "Execute Script", "Comandos1", T::Modal, "TfrmScript", "MnExecuteScript"},

    {"MnTeinamentos", "Vídeos de Treinamento", "MnAjuda", T::Acao},
    {"MnListaCorrecoes", "Lista de Updates", "MnAjuda", T::Modal, "TfrmCorrecoes"},
    {"N14", "-", "MnAjuda", T::Separador},
    {"MnAtualiza", "Atualizar Sistema", "MnAjuda", T::Modal, "TFrmAtualiza", "MnAtualiza"},
};

// Values set on a screen before it shows, and the status-bar exceptions.
void completar(TEntradaMenu &e) {
  const QString &n = e.nome;
  auto telaCom = [&](int tag, const char *legenda) {
    e.tag = tag;
    e.legendaTela = QString::fromUtf8(legenda);
  };
  if (n == u"MnListaAniver" || n == u"MnAcerta" || n == u"MnSaldo")
    e.tag = 1;
  else if (n == u"MnAjustaEstoqueFiscal" || n == u"MnAtualiza")
    e.tag = 0;
  else if (n == u"MnAjustaSaldodeEstoqueFiscal")
    e.tag = 2;
  else if (n == u"ProdutosLucratividades1")
    telaCom(5, "Produtos - Lucratividade");
  else if (n == u"MnProdutosmenoslucrativos")
    telaCom(4, "Produtos - Menos Lucrativos");
  else if (n == u"MnProdutosmaislucrativos")
    telaCom(3, "Produtos - Mais Lucrativo");
  else if (n == u"MnProdutosmenosvendidos")
    telaCom(2, "Produtos - Menos Vendidos");
  else if (n == u"MnProdutosMaisVendidos")
    telaCom(1, "Produtos - Mais Vendidos");
  else if (n == u"MnListagemdeCompras" || n == u"MnHistoricodeCompras")
    e.vtipo = QStringLiteral("3");
  else if (n == u"MnListagemdeVendas")
    e.vtipo = QStringLiteral("4");
  else if (n == u"MnHistoricodeVendas")
    e.vtipo = QStringLiteral("1");
  else if (n == u"MnHistoricodeVendas2")
    e.vtipo = QStringLiteral("2");
  if (n == u"RepasseNCmPorGrupo1" || n == u"Promoes1" || n == u"DocumentosFiscaisEmitidos1")
    e.status = TStatusEntrada::NaoEscreve;
  if (n == u"MnConcFinanceira") {
    e.status = TStatusEntrada::Texto;
    e.textoStatus = QStringLiteral("Conciliacao Financeira (ECONF)");
  }
}

QList<TEntradaMenu> montar() {
  QList<TEntradaMenu> r;
  for (const Linha &l : kLinhas) {
    TEntradaMenu e;
    e.nome = QString::fromUtf8(l.nome);
    e.legenda = QString::fromUtf8(l.legenda);
    e.pai = QString::fromUtf8(l.pai);
    e.tipo = l.tipo;
    if (l.tela) e.tela = QString::fromUtf8(l.tela);
    if (l.menu) e.menu = QString::fromUtf8(l.menu);
    completar(e);
    r.append(e);
  }
  return r;
}

// The screens built so far, by class; later screens add themselves here.
QHash<QString, TFabricaTela> &fabricas() {
  static QHash<QString, TFabricaTela> f = {
      {QStringLiteral("TfrmCorrecoes"), [] { return std::unique_ptr<QWidget>(new TfrmCorrecoes); }},
  };
  return f;
}

} // namespace

const QList<TEntradaMenu> &EntradasMenu() {
  static const QList<TEntradaMenu> entradas = montar();
  return entradas;
}

const TEntradaMenu *EntradaMenu(const QString &nome) {
  for (const TEntradaMenu &e : EntradasMenu())
    if (e.nome == nome) return &e;
  return nullptr;
}

int NivelEntrada(const TEntradaMenu &e) {
  int nivel = 0;
  for (const TEntradaMenu *p = &e; !p->pai.isEmpty(); p = EntradaMenu(p->pai))
    ++nivel;
  return nivel;
}

int GrupoEntrada(const TEntradaMenu &e) {
  const TEntradaMenu *p = &e;
  while (!p->pai.isEmpty())
    p = EntradaMenu(p->pai);
  int i = 0;
  for (const TEntradaMenu &g : EntradasMenu()) {
    if (g.tipo != TTipoEntrada::Grupo) continue;
    if (g.nome == p->nome) return i;
    ++i;
  }
  return -1;
}

QString MenuDaEntrada(const TEntradaMenu &e) { return e.menu.value_or(e.nome); }

void RegistrarTela(const QString &classe, TFabricaTela fabrica) { fabricas().insert(classe, std::move(fabrica)); }

void RemoverTela(const QString &classe) { fabricas().remove(classe); }

TFabricaTela FabricaDaTela(const QString &classe) { return fabricas().value(classe); }

bool AcaoConstruida(const QString &nome) {
  static const QStringList construidas = {QStringLiteral("MnTroca"),        QStringLiteral("MnAjustaMenu"),
                                          QStringLiteral("MnAjustaCampos"), QStringLiteral("MnTabelasCampos"),
                                          QStringLiteral("MnEstadoBanco"),  QStringLiteral("MnWhatsApp"),
                                          QStringLiteral("MnTeinamentos")};
  return construidas.contains(nome);
}

bool EntradaConstruida(const TEntradaMenu &e) {
  switch (e.tipo) {
  case TTipoEntrada::Embutida:
  case TTipoEntrada::Modal:
    if (e.nome == u"MnNFCe") // the SAT list takes its place where the company issues SAT receipts
      return bool(FabricaDaTela(e.tela)) || bool(FabricaDaTela(QStringLiteral("TfrmSat")));
    return bool(FabricaDaTela(e.tela));
  case TTipoEntrada::Acao:
    return AcaoConstruida(e.nome);
  case TTipoEntrada::Separador:
    return false;
  case TTipoEntrada::Grupo:
  case TTipoEntrada::SubMenu:
    for (const TEntradaMenu &f : EntradasMenu())
      if (f.pai == e.nome && EntradaConstruida(f)) return true;
    return false;
  }
  return false;
}

QString RemoveAcentos(const QString &texto) {
  static const QString com = QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
  static const QString sem = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
  QString r = texto;
  for (QChar &c : r) {
    const qsizetype i = com.indexOf(c);
    if (i >= 0) c = sem.at(i);
  }
  return r;
}

// The data module's entry points to the cash, product and WhatsApp services,
// over the program's one connection.
#include "dados.h"
#include "financeiro.h"
#include "produtos.h"
#include "whatsapp.h"

#include "platform/db/connection.h"
#include "platform/rtl/currency.h"

void TDados::InsereCaixa(int Empresa, int IDCR, int FKPLANO, int FKCONTA, int ID_USUARIO, const QString &TIPO_MOVIMENTO,
                         const QString &FPG, const QString &DOC, const QString &HISTORICO, const QString &TRANSFERENCIA,
                         const QString &ECARTAO, double ENTRADA) {
  ::InsereCaixa(*Conexao, Empresa, IDCR, FKPLANO, FKCONTA, ID_USUARIO, TIPO_MOVIMENTO, FPG, DOC, HISTORICO,
                TRANSFERENCIA, ECARTAO, Currency::fromDouble(ENTRADA));
}

void TDados::EstornaFinanceiro(int Codigo) { ::EstornaFinanceiro(*Conexao, Codigo, idUsuario); }

void TDados::DeletaRemessa(const QString &Caminho, const QString &Arquivo) {
  ::DeletaRemessa(*Conexao, Caminho, Arquivo);
}

void TDados::LimpaCaixa(int Codigo) { ::LimpaCaixa(*Conexao, Codigo); }
void TDados::limpaFlagCR(int Codigo) { ::limpaFlagCR(*Conexao, Codigo); }
void TDados::limpaFlagCP(int Codigo) { ::limpaFlagCP(*Conexao, Codigo); }

void TDados::LimpaReservadasVazias(int ACaixa, int ACodigoCorrente) {
  ::LimpaReservadasVazias(*Conexao, ACaixa, ACodigoCorrente);
}

bool TDados::VendaTemDevolucaoAtiva(int aVenda) { return ::VendaTemDevolucaoAtiva(*Conexao, aVenda); }
bool TDados::checanfce(int Codigo) { return ::checanfce(*Conexao, Codigo); }
QString TDados::GetParcelas(int Codigo) { return ::GetParcelas(*Conexao, Codigo); }

double TDados::DiasAtraso(const QDate &DataVencimento, const QDate &DataAtual, int Carencia) {
  return ::DiasAtraso(DataVencimento, DataAtual, Carencia);
}

double TDados::CalculaJuros(const QDate &DTVENCIMENTO) { return ::CalculaJuros(*Conexao, idEmpresa, DTVENCIMENTO); }
double TDados::BuscaValor(int Codigo, const QString &tp) { return ::BuscaValor(*Conexao, Codigo, tp); }
double TDados::BuscaTaxaCartao(int id) { return ::BuscaTaxaCartao(*Conexao, id); }
int TDados::RetornoNumeroBoleto() { return ::RetornoNumeroBoleto(*Conexao); }
void TDados::UpdateTipoBoleto(int Codigo) { ::UpdateTipoBoleto(*Conexao, Codigo); }
bool TDados::VinculacaoPagObrigatoriaCE() { return ::VinculacaoPagObrigatoriaCE(*Conexao); }

bool TDados::GravaUltimoPreco(int IdProduto, double UltimoPreco) {
  return ::GravaUltimoPreco(*Conexao, IdProduto, UltimoPreco, vUsuario);
}

bool TDados::DeletarUltimoPreco(int IdProduto) { return ::DeletarUltimoPreco(*Conexao, IdProduto); }

void TDados::AjustaPreco(int produto, int compra, double preco, double venda, bool bAjusteCompra) {
  ::AjustaPreco(*Conexao, produto, compra, preco, venda, bAjusteCompra);
}

void TDados::AjustaCusto(int produto, double compra, double custo) { ::AjustaCusto(*Conexao, produto, compra, custo); }
QString TDados::SufixoGrade(int aProduto, int aGrade) { return ::SufixoGrade(*Conexao, aProduto, aGrade); }

void TDados::InsereMensagemZap(const QString &anexo, const QString &fone, const QString &Mensagem,
                               const QString &MensagemPadrao, const QString &Pessoa, const QString &Empresa,
                               const QString &Origem) {
  ::InsereMensagemZap(*Conexao, anexo, fone, Mensagem, MensagemPadrao, Pessoa, Empresa, Origem);
}

#pragma once
// VFP-e card-payment messages sent to the tax authority's payment validator
// through the fiscal Integrador, with their writers and the readers of the
// answers.
#include "dfe/core/pcngerador.h"
#include "dfe/core/voruintegrador.h"

#include <QString>

namespace dfe {

// The validator's published test access key: with it the sale total goes as text.
inline constexpr const char *ChaveAcessoValidadorTeste = "7A41B0E2-95DC-4F18-A6E7-0B2D94C7E15F";

class TEnviarPagamento {
public:
  TEnviarPagamento() { Clear(); }
  int Identificador = 0;
  QString ChaveAcessoValidador;
  QString ChaveRequisicao;
  QString Estabelecimento;
  QString SerialPOS;
  QString CNPJ;
  double IcmsBase = 0;
  double ValorTotalVenda = 0;
  bool HabilitarMultiplosPagamentos = false;
  bool HabilitarControleAntiFraude = false;
  QString CodigoMoeda;
  bool EmitirCupomNFCE = false;
  QString OrigemPagamento;
  void Clear();
  QString AsXMLString() const;
  // Reads a flat XML of the request's fields.
  void setAsXMLString(const QString &AValue);
};

class TStatusPagamento {
public:
  TStatusPagamento() { Clear(); }
  int Identificador = 0;
  QString ChaveAcessoValidador;
  QString CodigoAutorizacao;
  QString Bin;
  QString DonoCartao;
  QString DataExpiracao;
  QString InstituicaoFinanceira;
  int Parcelas = 0;
  QString CodigoPagamento;
  double ValorPagamento = 0;
  int IDFila = 0;
  QString Tipo;
  int UltimosQuatroDigitos = 0;
  void Clear();
  QString AsXMLString() const;
};

class TVerificarStatusValidador {
public:
  TVerificarStatusValidador() { Clear(); }
  int Identificador = 0;
  QString ChaveAcessoValidador;
  int IDFila = 0;
  QString CNPJ;
  void Clear();
  QString AsXMLString() const;
};

class TRespostaFiscal {
public:
  TRespostaFiscal() { Clear(); }
  int Identificador = 0;
  QString ChaveAcessoValidador;
  int IDFila = 0;
  QString ChaveAcesso, Nsu, NumerodeAprovacao, Bandeira, Adquirente, CNPJ, ImpressaoFiscal, NumeroDocumento;
  void Clear();
  QString AsXMLString() const;
};

// Answers: setting XML keeps the text and reads it.
class TRespostaVFPe {
public:
  virtual ~TRespostaVFPe() = default;
  TIntegradorResposta IntegradorResposta;
  const QString &XML() const { return xml_; }
  void setXML(const QString &AValue);

protected:
  virtual void Ler() = 0;
  QString xml_;
};

class TRespostaPagamento : public TRespostaVFPe {
public:
  int IDPagamento = 0;
  QString Mensagem, StatusPagamento, Retorno;

protected:
  void Ler() override;
};

class TRespostaStatusPagamento : public TRespostaVFPe {
public:
  QString Retorno;

protected:
  void Ler() override;
};

class TRespostaVerificarStatusValidador : public TRespostaVFPe {
public:
  QString CodigoAutorizacao, Bin, DonoCartao, DataExpiracao, InstituicaoFinanceira;
  int Parcelas = 0;
  int UltimosQuatroDigitos = 0;
  QString CodigoPagamento;
  double ValorPagamento = 0;
  int IDFila = 0;
  QString Tipo, Retorno;

protected:
  void Ler() override;
};

class TRetornoRespostaFiscal : public TRespostaVFPe {
public:
  QString IdRespostaFiscal;

protected:
  void Ler() override;
};

// Writers: one Integrador command per request; GerarXml is true when the
// writer recorded no alert.
class TEnviarPagamentoW {
public:
  explicit TEnviarPagamentoW(const TEnviarPagamento &AMensagem) : mensagem_(AMensagem) {}
  pcn::TGerador Gerador;
  bool GerarXml();

private:
  const TEnviarPagamento &mensagem_;
};

class TStatusPagamentoW {
public:
  explicit TStatusPagamentoW(const TStatusPagamento &AMensagem) : mensagem_(AMensagem) {}
  pcn::TGerador Gerador;
  bool GerarXml();

private:
  const TStatusPagamento &mensagem_;
};

class TVerificarStatusValidadorW {
public:
  explicit TVerificarStatusValidadorW(const TVerificarStatusValidador &AMensagem) : mensagem_(AMensagem) {}
  pcn::TGerador Gerador;
  bool GerarXml();

private:
  const TVerificarStatusValidador &mensagem_;
};

class TRespostaFiscalW {
public:
  explicit TRespostaFiscalW(const TRespostaFiscal &AMensagem) : mensagem_(AMensagem) {}
  pcn::TGerador Gerador;
  bool GerarXml();

private:
  const TRespostaFiscal &mensagem_;
};

// Readers: each resets its message and fills it from the message's text.
class TEnviarPagamentoR {
public:
  explicit TEnviarPagamentoR(TEnviarPagamento &AMensagem) : mensagem_(AMensagem) {}
  bool LerXml(const QString &AXml);

private:
  TEnviarPagamento &mensagem_;
};

class TRespostaPagamentoR {
public:
  explicit TRespostaPagamentoR(TRespostaPagamento &AMensagem) : mensagem_(AMensagem) {}
  bool LerXml();

private:
  TRespostaPagamento &mensagem_;
};

class TRespostaStatusPagamentoR {
public:
  explicit TRespostaStatusPagamentoR(TRespostaStatusPagamento &AMensagem) : mensagem_(AMensagem) {}
  bool LerXml();

private:
  TRespostaStatusPagamento &mensagem_;
};

class TRespostaVerificarStatusValidadorR {
public:
  explicit TRespostaVerificarStatusValidadorR(TRespostaVerificarStatusValidador &AMensagem) : mensagem_(AMensagem) {}
  bool LerXml();

private:
  TRespostaVerificarStatusValidador &mensagem_;
};

class TRetornoRespostaFiscalR {
public:
  explicit TRetornoRespostaFiscalR(TRetornoRespostaFiscal &AMensagem) : mensagem_(AMensagem) {}
  bool LerXml();

private:
  TRetornoRespostaFiscal &mensagem_;
};

} // namespace dfe

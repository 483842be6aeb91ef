#pragma once
// The bank-slip component as the program's data module uses it: the list of
// titles, the settings read from an INI file, the bank's barcode and
// our-number, the registration at the bank's web service with its answers,
// and the PDF of the slips through the report layer. No database, no widgets.
#include "platform/rtl/currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace boleto {

enum TACBrAceiteTitulo { atSim, atNao };
// The order is the component's: the second kind is toRemessaBaixar.
enum TACBrTipoOcorrencia { toRemessaRegistrar, toRemessaBaixar, toRemessaAlterarVencimento };
enum TACBrCodigoJuros { cjValorDia, cjTaxaMensal, cjIsento };
enum TTipo_Pagamento {
  tpAceita_Qualquer_Valor,
  tpAceita_Valores_entre_Minimo_Maximo,
  tpNao_Aceita_Valor_Divergente,
  tpSomente_Valor_Minimo
};
enum TACBrTipoCobranca {
  cobNenhum,
  cobBancoDoBrasil,
  cobBradesco,
  cobCaixaEconomica,
  cobItau,
  cobSantander,
  cobSicredi,
  cobSicoob,
  cobBancoInter
};
enum TOperacao { tpInclui, tpAltera, tpBaixa, tpConsulta };
// The print layouts, in the component's order (0..10).
enum TACBrBolLayOut {
  lPadrao,
  lCarne,
  lFatura,
  lPadraoEntrega,
  lReciboTopo,
  lPadraoEntrega2,
  lFaturaDetal,
  lTermica80mm,
  lPadraoPIX,
  lPrestaServicos,
  lCarneA5
};
// The layout's name ("lFaturaDetal"); LayoutPorNome answers lPadrao for an
// unknown name (letter case ignored), LayoutPorNumero for a number out of range.
QString NomeLayout(TACBrBolLayOut l);
TACBrBolLayOut LayoutPorNome(const QString &nome);
TACBrBolLayOut LayoutPorNumero(int n);
// The web-service name of an operation ("INCLUI_BOLETO").
QString NomeOperacao(TOperacao o);

struct TSacado {
  QString NomeSacado, CNPJCPF, Logradouro, Numero, Bairro, Cidade, UF, CEP;
};

struct TOcorrencia {
  TACBrTipoOcorrencia Tipo = toRemessaRegistrar;
};

struct TVORuTitulo {
  QDate Vencimento, DataDocumento, DataProcessamento;
  QString NumeroDocumento, EspecieDoc = QStringLiteral("DM"), Carteira, LocalPagamento;
  TACBrAceiteTitulo Aceite = atNao;
  Currency ValorDocumento, ValorAbatimento, ValorMoraJuros, ValorDesconto;
  QDate DataMoraJuros, DataDesconto, DataAbatimento, DataProtesto, DataLimitePagto;
  double PercentualMulta = 0;
  TACBrCodigoJuros CodigoMoraJuros = cjValorDia;
  TOcorrencia OcorrenciaOriginal;
  QString Instrucao1, Instrucao2;
  int QtdePagamentoParcial = 0;
  TTipo_Pagamento TipoPagamento = tpAceita_Qualquer_Valor;
  Currency ValorMinPagamento, ValorMaxPagamento;
  double PercentualMinPagamento = 0, PercentualMaxPagamento = 0;
  QString NossoNumero, SeuNumero;
  TSacado Sacado;
  QStringList Detalhamento;
  QString ArquivoLogoEmp;
  bool Verso = false;
};

struct TRejeicao {
  QString Campo, Codigo, Versao, Mensagem, Ocorrencia, Valor;
};

struct THeaderRetorno {
  QString Versao, Autenticacao, Usuario_Servico, Usuario, Indice, Sistema_Origem, Agencia, Id_Origem, Id_Processo;
  TOperacao Operacao = tpInclui;
  QDateTime Data_Hora;
};

struct TTituloRetorno {
  QString NumeroDocumento, CodBarras, Carteira, NossoNumero, SeuNumero, EspecieDoc, LinhaDig, Mensagem, UsoBanco,
      Informativo;
  QDate Vencimento, DataProcessamento, DataDocumento;
  Currency ValorDocumento, ValorDesconto, ValorDespesaCobranca, ValorMoraJuros, ValorOutrosCreditos, ValorPago;
};

struct TDadosRetorno {
  QString Excecao;
  struct {
    QString OriRetorno, NSU, CodRetorno, Retorno;
  } ControleNegocial;
  struct {
    QDate Data;
    QString Hora;
  } Comprovante;
  struct {
    QString CodBarras, LinhaDig, NossoNum, URL;
  } IDBoleto;
  TTituloRetorno TituloRet;
};

struct TRetornoWeb {
  QString CodRetorno, MsgRetorno, OriRetorno, JSON;
  int HTTPResultCode = 0;
  QList<TRejeicao> ListaRejeicao;
  THeaderRetorno Header;
  TDadosRetorno DadosRet;
};

class TVORuBoleto;

class TBanco {
public:
  TACBrTipoCobranca TipoCobranca = cobNenhum;
  QString Numero = QStringLiteral("000"); // the bank's three-digit code
  int TamanhoMaximoNossoNum = 10;
  int CasasDecimaisMoraJuros = 2;
  // The 44-digit barcode: bank, currency 9, check digit, due factor, amount
  // in cents and the 25-digit free field (agency, wallet, our-number, account).
  QString MontarCodigoBarras(const TVORuTitulo &t) const;
  // "wallet/our-number" with the our-number padded to its size.
  QString MontarCampoNossoNumero(const TVORuTitulo &t) const;
  // The 47-digit typed line of a barcode.
  static QString LinhaDigitavel(const QString &codigoBarras);

private:
  friend class TVORuBoleto;
  const TVORuBoleto *dono_ = nullptr;
};

struct TCedente {
  QString Nome, CNPJCPF, Agencia, Conta;
};

struct TConfiguracoes {
  struct {
    QString PathGravarRegistro;
  } Arquivos;
  struct {
    TOperacao Operacao = tpInclui;
    QString URL;
    QString Versao = QStringLiteral("1.2");
    QString Usuario;
    QString Senha; // sent only as HTTP basic authentication; never logged
    int TimeOutMs = 30000;
  } WebService;
};

// The print-layout component: the layout to draw and the PDF to write.
class TVORuBoletoFC {
public:
  TACBrBolLayOut LayOut = lPadrao;
  QString NomeArquivo;
  TVORuBoleto *VORuBoleto = nullptr;
};

class TVORuBoleto {
public:
  TVORuBoleto();
  ~TVORuBoleto();

  std::vector<std::unique_ptr<TVORuTitulo>> ListadeBoletos;
  QList<TRetornoWeb> ListaConsultaRetornoWeb;
  TBanco Banco;
  TCedente Cedente;
  TConfiguracoes Configuracoes;
  TVORuBoletoFC *VORuBoletoFC = nullptr; // attached layout, not owned

  TVORuTitulo &CriarTituloNaLista();
  // Settings file: [Banco] TipoCobranca, Numero; [Cedente] Nome, CNPJCPF,
  // Agencia, Conta; [WebService] URL, TimeOut. Credentials are never read from
  // this plain file: the program hands them over from its protected settings.
  void LerConfiguracao(const QString &arquivo);
  // Sends each title to the bank's web service; one answer per title. Raises
  // on transport errors. Each request and answer is logged under
  // PathGravarRegistro when it is set.
  void EnviarBoleto();
  // Renders every title through the attached layout into its NomeArquivo.
  void GerarPDF();
  // Paper printing needs a printer driver of the desktop; not offered here.
  void Imprimir();
};

} // namespace boleto

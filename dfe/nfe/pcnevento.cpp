#include "dfe/nfe/pcnevento.h"

#include <QHash>

namespace nfe {

using namespace dfe;

const QString XCondUsoCCe = QStringLiteral(
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 e "
    "pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao "
    "esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de calculo, "
    "aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de dados "
    "cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.");

void TDetEvento::setxCondUso(const QString &AValue) { xCondUso_ = AValue.isEmpty() ? XCondUsoCCe : AValue; }

namespace {

struct TextosEvento {
  const char *desc;
  const char *titulo; // null: the title is the descEvento text
};

const QHash<int, TextosEvento> &textosEventos() {
  static const QHash<int, TextosEvento> t = {
      {teCCe, {"Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"}},
      {teCancelamento, {"Cancelamento", "CANCELAMENTO DE NF-e"}},
      {teCancSubst, {"Cancelamento por substituicao", nullptr}},
      {teEPECNFe, {"EPEC", "EPEC"}},
      {tePedProrrog1, {"Pedido de Prorrogacao", nullptr}},
      {tePedProrrog2, {"Pedido de Prorrogacao", nullptr}},
      {teCanPedProrrog1, {"Cancelamento de Pedido de Prorrogacao", nullptr}},
      {teCanPedProrrog2, {"Cancelamento de Pedido de Prorrogacao", nullptr}},
      {teManifDestConfirmacao, {"Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"}},
      {teManifDestCiencia, {"Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"}},
      {teManifDestDesconhecimento, {"Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"}},
      {teManifDestOperNaoRealizada, {"Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"}},
      {teComprEntregaNFe, {"Comprovante de Entrega da NF-e", nullptr}},
      {teCancComprEntregaNFe, {"Cancelamento Comprovante de Entrega da NF-e", nullptr}},
      {teAtorInteressadoNFe, {"Ator interessado na NF-e", nullptr}},
      {teInsucessoEntregaNFe, {"Insucesso na Entrega da NF-e", nullptr}},
      {teCancInsucessoEntregaNFe, {"Cancelamento Insucesso na Entrega da NF-e", nullptr}},
      {teConcFinanceira, {"ECONF", "ECONF"}},
      {teCancConcFinanceira, {"Cancelamento Conciliação Financeira", nullptr}},
      {teCancGenerico, {"Cancelamento de Evento", "Evento de Cancelamento"}},
      {tePagIntegLibCredPresAdq,
       {"Informação de efetivo pagamento integral para liberar crédito presumido do adquirente", nullptr}},
      {teImporALCZFM, {"Importação em ALC/ZFM não convertida em isenção", nullptr}},
      {tePerecPerdaRouboFurtoTranspContratFornec,
       {"Perecimento, perda, roubo ou furto durante o transporte contratado pelo fornecedor", nullptr}},
      {teFornecNaoRealizPagAntec, {"Fornecimento não realizado com pagamento antecipado", nullptr}},
      {teAtualizacaoDataPrevisaoEntrega, {"Atualização da Data de Previsão de Entrega", nullptr}},
      {teSolicApropCredPres, {"Solicitação de Apropriação de crédito presumido", nullptr}},
      {teDestItemConsPessoal, {"Destinação de item para consumo pessoal", nullptr}},
      {tePerecPerdaRouboFurtoTranspContratAqu,
       {"Perecimento, perda, roubo ou furto durante o transporte contratado pelo adquirente", nullptr}},
      {teAceiteDebitoApuracaoNotaCredito, {"Aceite de débito na apuração por emissão de nota de crédito", nullptr}},
      {teImobilizacaoItem, {"Imobilização de Item", nullptr}},
      {teSolicApropCredCombustivel, {"Solicitação de Apropriação de Crédito de Combustível", nullptr}},
      {teSolicApropCredBensServicos,
       {"Solicitação de Apropriação de Crédito para bens e serviços que dependem de atividade do adquirente", nullptr}},
      {teManifPedTransfCredIBSSucessao,
       {"Manifestação sobre Pedido de Transferência de Crédito de IBS em Operação de Sucessão", nullptr}},
      {teManifPedTransfCredCBSSucessao,
       {"Manifestação sobre Pedido de Transferência de Crédito de CBS em Operação de Sucessão", nullptr}},
      // Registered on an NF-e by others and read back.
      {teRegistroCTe, {"CT-e Autorizado para NF-e", nullptr}},
      {teCTeCancelado, {"CT-e Cancelado", nullptr}},
      {teMDFeAutorizado, {"MDF-e Autorizado", nullptr}},
      {teRegistroPassagemNFe, {"Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e"}},
      {teVistoriaSuframa, {"Vistoria SUFRAMA", nullptr}},
      {teConfInternalizacao, {"Confirmacao de Internalizacao da Mercadoria na SUFRAMA", nullptr}},
      {teComprEntrega, {"Comprovante de Entrega do CT-e", nullptr}},
      // Other families' members that keep their texts.
      {teEncerramento, {"Encerramento", "ENCERRAMENTO"}},
      {teEPEC, {"EPEC", "EPEC"}},
      {teInclusaoCondutor, {"Inclusao Condutor", "INCLUSAO CONDUTOR"}},
      {teMultiModal, {"Registro Multimodal", "REGISTRO MULTIMODAL"}},
      {teRegistroPassagem, {"Registro de Passagem", "REGISTRO DE PASSAGEM"}},
      {teRegistroPassagemBRId, {"Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"}},
      {teRegistroPassagemNFeCancelado, {"Registro de Passagem para NF-e Cancelado", nullptr}},
      {teRegistroPassagemNFeRFID, {"Registro de Passagem para NF-e RFID", nullptr}},
      {teMDFeCancelado, {"MDF-e Cancelado", nullptr}},
      {teMDFeCancelado2, {"MDF-e Cancelado", nullptr}},
      {teMDFeAutorizado2, {"MDF-e Autorizado", nullptr}},
      {teCTeAutorizado, {"CT-e Autorizado", nullptr}},
      {teEventoFiscoPP1, {"Evento Fisco", nullptr}},
      {teEventoFiscoPP2, {"Evento Fisco", nullptr}},
      {teEventoFiscoCPP1, {"Evento Fisco", nullptr}},
      {teEventoFiscoCPP2, {"Evento Fisco", nullptr}},
  };
  return t;
}

} // namespace

QString DescEventoDoTipo(TVORuTipoEvento ATipoEvento) {
  const auto it = textosEventos().constFind(int(ATipoEvento));
  return it == textosEventos().cend() ? QString() : QString::fromUtf8(it->desc);
}

QString TInfEvento::DescricaoTipoEvento(TVORuTipoEvento ATipoEvento) {
  const auto it = textosEventos().constFind(int(ATipoEvento));
  if (it == textosEventos().cend()) return QStringLiteral("Não Definido");
  return QString::fromUtf8(it->titulo ? it->titulo : it->desc);
}

int TInfEvento::cOrgao() const {
  if (cOrgao_ != 0) return cOrgao_;
  if (chNFe.size() < 2 || !chNFe.at(0).isDigit() || !chNFe.at(1).isDigit()) return 0;
  return chNFe.left(2).toInt();
}

QString TInfEvento::TipoEvento() const {
  try {
    return TipoEventoToStr(tpEvento);
  } catch (...) {
    return QString();
  }
}

QString TInfEvento::DescEvento() const { return DescEventoDoTipo(tpEvento); }

} // namespace nfe

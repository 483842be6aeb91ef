#include "dfe/nfe/vorunfe.h"

#include "dfe/nfe/vorunfenotasfiscais.h"

namespace nfe {

TVORuNFe::TVORuNFe()
    : dfe::TVORuDFe([](dfe::TVORuDFe *owner) -> std::unique_ptr<dfe::TConfiguracoes> {
        return TConfiguracoesNFe::Criar(owner);
      }),
      notasFiscais_(std::make_unique<TNotasFiscais>(this)) {}

TVORuNFe::~TVORuNFe() = default;

void TVORuNFe::SetStatus(TStatusVORuNFe AValue) {
  if (status_ == AValue) return;
  status_ = AValue;
  if (OnStatusChange) OnStatusChange();
}

QString TVORuNFe::GetNomeModeloDFe() { return ModeloDFToNome(Configuracoes().Geral().ModeloDF()); }

QString TVORuNFe::GetNameSpaceURI() { return QStringLiteral("http://www.portalfiscal.inf.br/nfe"); }

bool TVORuNFe::CstatConfirmada(int AValue) { return AValue == 100 || AValue == 120 || AValue == 150; }

bool TVORuNFe::CstatProcessado(int AValue) { return AValue == 100 || AValue == 120 || AValue == 150; }

bool TVORuNFe::CstatCancelada(int AValue) { return AValue == 101 || AValue == 135 || AValue == 151 || AValue == 155; }

bool TVORuNFe::EhAutorizacao(TpcnVersaoDF AVersaoDF, TpcnModeloDF AModeloDF, int AUFCodigo) {
  if (AModeloDF == moNFCe && AVersaoDF == ve310) return AUFCodigo != 13;
  return AVersaoDF == ve310 || AVersaoDF == ve400;
}

} // namespace nfe

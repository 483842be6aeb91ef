#include "dfe/nfe/vorunfe.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/voruservicos.h"
#include "dfe/nfe/pcnenvevento.h"
#include "dfe/nfe/pcninutnfe.h"
#include "dfe/nfe/vorunfenotasfiscais.h"
#include "dfe/nfe/vorunfewebservices.h"

namespace nfe {

TVORuNFe::TVORuNFe()
    : dfe::TVORuDFe(
          [](dfe::TVORuDFe *owner) -> std::unique_ptr<dfe::TConfiguracoes> { return TConfiguracoesNFe::Criar(owner); }),
      notasFiscais_(std::make_unique<TNotasFiscais>(this)), cartaCorrecao_(std::make_unique<TCartaCorrecao>()),
      eventoNFe_(std::make_unique<TEventoNFe>()), inutNFe_(std::make_unique<TinutNFe>()),
      webServices_(std::make_unique<TWebServices>(*this)) {}

TVORuNFe::~TVORuNFe() = default;

void TVORuNFe::SetStatus(TStatusVORuNFe AValue) {
  if (status_ == AValue) return;
  status_ = AValue;
  if (OnStatusChange) OnStatusChange();
}

QString TVORuNFe::GetNomeModeloDFe() { return ModeloDFToNome(Configuracoes().Geral().ModeloDF()); }

QString TVORuNFe::GetNameSpaceURI() { return QStringLiteral("http://www.portalfiscal.inf.br/nfe"); }

void TVORuNFe::LerServicoDeParams(TLayOut LayOutServico, double &Versao, QString &URL, QString &Servico,
                                  QString &SoapAction) {
  const TConfiguracoesNFe &c = Configuracoes();
  QString uf = c.WebServices().UF();
  if (c.Geral().FormaEmissao == dfe::teSVCAN)
    uf = QStringLiteral("SVC-AN");
  else if (c.Geral().FormaEmissao == dfe::teSVCRS)
    uf = QStringLiteral("SVC-RS");
  Versao = VersaoDFToDbl(c.Geral().VersaoDF());
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  dfe::TVORuDFe::LerServicoDeParams(GetNomeModeloDFe(), uf, c.WebServices().Ambiente, LayOutToServico(LayOutServico),
                                    Versao, URL, Servico, SoapAction);
}

QString TVORuNFe::LerVersaoDeParams(TLayOut LayOutServico) {
  const TConfiguracoesNFe &c = Configuracoes();
  return dfe::FormatarVersaoDFe(
      dfe::TVORuDFe::LerVersaoDeParams(GetNomeModeloDFe(), c.WebServices().UF(), c.WebServices().Ambiente,
                                       LayOutToServico(LayOutServico), VersaoDFToDbl(c.Geral().VersaoDF())));
}

bool TVORuNFe::CstatConfirmada(int AValue) { return AValue == 100 || AValue == 120 || AValue == 150; }

bool TVORuNFe::CstatProcessado(int AValue) { return AValue == 100 || AValue == 120 || AValue == 150; }

bool TVORuNFe::CstatCancelada(int AValue) { return AValue == 101 || AValue == 135 || AValue == 151 || AValue == 155; }

bool TVORuNFe::EhAutorizacao(TpcnVersaoDF AVersaoDF, TpcnModeloDF AModeloDF, int AUFCodigo) {
  if (AModeloDF == moNFCe && AVersaoDF == ve310) return AUFCodigo != 13;
  return AVersaoDF == ve310 || AVersaoDF == ve400;
}

} // namespace nfe

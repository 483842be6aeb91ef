#pragma once
// The NF-e/NFC-e XML writer: the frame of the document (access key and the
// identity of infNFe, the root NFe or the processed wrapper nfeProc, the
// NFC-e supplementary group, the signature element) and the closing groups
// infRespTec and protNFe. The groups of ide, parties, items, totals,
// transport, billing and additional information join GerarInfNFe with
// their own writers.
#include "dfe/core/voruxmlwriter.h"
#include "dfe/nfe/pcnnfe.h"

namespace nfe {

class TNFeXmlWriterOptions : public dfe::TVORuXmlWriterOptions {
public:
  bool AjustarTagNro = false;
  bool GerarTagIPIparaNaoTributado = true;
  bool NormatizarMunicipios = false;
  dfe::TVORuTagAssinatura GerarTagAssinatura = dfe::taSomenteSeAssinada;
  QString PathArquivoMunicipios;
  bool ValidarInscricoes = false;
  bool ValidarListaServicos = false;
  bool CamposFatObrigatorios = true;
  TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;
  TForcarGeracaoTag ForcarGerarTagRejeicao906 = fgtNunca;
};

// "4.00" for 4, "3.10" for 3.1.
QString VersaoNFeToStr(double AVersao);

class TNFeXmlWriter : public dfe::TVORuXmlWriter {
public:
  // The document is not owned.
  explicit TNFeXmlWriter(TNFe &AOwner);

  TNFe &NFe;
  int IdCSRT = 0;
  // Never written; only its hash leaves the system.
  QString CSRT;

  TNFeXmlWriterOptions &Opcoes() { return static_cast<TNFeXmlWriterOptions &>(dfe::TVORuXmlWriter::Opcoes()); }

  // Rebuilds the whole document; alerts in ListaDeAlertas. Sets infNFe.ID,
  // Ide.cDV, Ide.cNF (a code of 0 or -1 drawn at random, -2 or less zeros)
  // and the signature's URI.
  bool GerarXml() override;
  // The access key + "-nfe.xml".
  QString ObterNomeArquivo() const override;

  // The 44-digit key of the document being written.
  const QString &ChaveNFe() const { return pChaveNFe; }

protected:
  std::unique_ptr<dfe::TVORuXmlWriterOptions> CreateOptions() override;

  std::unique_ptr<dfe::TVORuXmlNode> GerarInfNFe();
  std::unique_ptr<dfe::TVORuXmlNode> GerarInfNFeSupl();
  std::unique_ptr<dfe::TVORuXmlNode> GerarInfRespTec();
  std::unique_ptr<dfe::TVORuXmlNode> GerarProtNFe();
  // True when the protocol belongs to this document and reads as an answer
  // of the authority; otherwise alerts, and the document stays unwrapped.
  bool ProtocoloValido();

  bool pUsar_tcDe4 = false;
  dfe::TVORuTipoCampo FormatoValor4ou2 = dfe::tcDe4;
  dfe::TVORuTipoCampo FormatoValor10ou4 = dfe::tcDe10;
  QString pChaveNFe;
};

} // namespace nfe

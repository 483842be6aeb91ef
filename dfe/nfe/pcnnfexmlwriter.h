#pragma once
// The NF-e/NFC-e XML writer: the frame of the document (access key and the
// identity of infNFe, the root NFe or the processed wrapper nfeProc, the
// NFC-e supplementary group, the signature element) and the closing groups
// infRespTec and protNFe. The groups of ide, parties, items, totals,
// transport, billing and additional information join GerarInfNFe with
// their own writers.
#include "dfe/core/voruxmlwriter.h"
#include "dfe/nfe/pcnnfe.h"

#include <vector>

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

// The QString of a string literal, converted once (the literal's address is
// the key, so only literals may be passed).
const QString &TextoFixo(const char *literal);

// "4.00" for 4, "3.10" for 3.1.
QString VersaoNFeToStr(double AVersao);

class TNFeXmlWriter : public dfe::TVORuXmlWriter {
public:
  // The document is not owned.
  explicit TNFeXmlWriter(TNFe &AOwner);

  using No = std::unique_ptr<dfe::TVORuXmlNode>;
  using Nos = std::vector<No>;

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

  // Field rule on a parent: the element goes in unless AddNode's rule drops
  // it. ID, TAG and Descricao are UTF-8 literals.
  void Campo(dfe::TVORuXmlNode *Pai, dfe::TVORuTipoCampo Tipo, const char *ID, const char *TAG, int min, int max,
             int ocorrencias, const QVariant &valor, const char *Descricao = "");

protected:
  std::unique_ptr<dfe::TVORuXmlWriterOptions> CreateOptions() override;

  std::unique_ptr<dfe::TVORuXmlNode> GerarInfNFe();
  std::unique_ptr<dfe::TVORuXmlNode> GerarInfNFeSupl();
  std::unique_ptr<dfe::TVORuXmlNode> GerarInfRespTec();
  std::unique_ptr<dfe::TVORuXmlNode> GerarProtNFe();
  // True when the protocol belongs to this document and reads as an answer
  // of the authority; otherwise alerts, and the document stays unwrapped.
  bool ProtocoloValido();

  No GerarIde();
  Nos GerarNFref();
  No GerarEmit();
  No GerarEnderEmit();
  No GerarAvulsa();
  No GerarDest();
  No GerarEnderDest(QString &UF);
  No GerarLocal(const TLocal &ALocal, const QString &ANome, QChar APrefixo);
  Nos GerarautXML();
  Nos GerarDet();
  No GerarProd(int Index);
  No GerarVeicProd(int Index);
  Nos GerarMed(int Index);
  Nos GerarArma(int Index);
  No GerarComb(int Index);
  No GerarImposto(int Index);
  No GerarICMS(int Index);
  No GerarICMSUFDest(int Index);
  No GerarIPI(int Index);
  No GerarII(int Index);
  No GerarPIS(int Index);
  No GerarPISST(int Index);
  No GerarCOFINS(int Index);
  No GerarCOFINSST(int Index);
  No GerarISSQN(int Index);
  No GerarIS(const TgIS &IS);
  No GerarIBSCBS(const TIBSCBS &IBSCBS);
  No GerarImpostoDevol(int Index);
  No GerarObsItem(int Index);
  No GerarDFeReferenciado(int Index);
  No GerarGCompraGov();
  No GerarGPagAntecipado();
  No GerarTotal();
  No GerarIBSCBSTot();
  No GerarTransp();
  No GerarCobr();
  Nos GerarPag();
  No GerarInfIntermed();
  No GerarInfAdic();
  No GerarExporta();
  No GerarCompra();
  No GerarCana();
  No GerarAgropecuario();

  // The list-limit alert: all items are still written.
  void AlertaMaximo(const char *ID, const char *TAG, const char *Descricao, int Maximo);
  // Date-time of the layout: 25 characters with the configured UTC offset.
  QString DataHoraFuso(const QDateTime &dt) const;
  bool CompraGovernamental() const;
  // Element ICMS of one variant, empty when none applies.
  void GerarVarianteICMS(dfe::TVORuXmlNode *Icms, int Index);

  bool pGerarGrupoIBSCBSTot = false;

  bool pUsar_tcDe4 = false;
  dfe::TVORuTipoCampo FormatoValor4ou2 = dfe::tcDe4;
  dfe::TVORuTipoCampo FormatoValor10ou4 = dfe::tcDe10;
  QString pChaveNFe;
};

} // namespace nfe

#pragma once
// The national DF-e distribution: the request by last NSU, by one NSU or by
// one access key, and the answer's batch of compressed documents, decoded,
// read into summaries, documents and events, and named for saving.
#include "dfe/core/vorudfeconversao.h"
#include "platform/rtl/currency.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

namespace dfe {

class TVORuDFe;
class TVORuXmlNode;

class TDistDFeInt {
public:
  TDistDFeInt(const QString &AVersao, const QString &ANameSpace, const QString &AtagGrupoMsg,
              const QString &AtagconsChDFe, const QString &AtagchDFe, bool AGerarcUFAutor);
  TVORuTipoAmbiente tpAmb = taHomologacao;
  int cUFAutor = 0;
  QString CNPJCPF, ultNSU, NSU, Chave;
  QString GerarXML();
  static QString ObterNomeArquivo();

private:
  QString versao_, nameSpace_, tagGrupoMsg_, tagconsChDFe_, tagchDFe_;
  bool gerarcUFAutor_;
};

struct TresDFe {
  QString chDFe, CNPJCPF, xNome, IE;
  QDateTime dhEmi;
  TTipoNFe tpNF = tnEntrada;
  Currency vNF;
  QString digVal;
  QDateTime dhRecbto;
  QString nProt;
  TSituacaoDFe cSitDFe = snAutorizado;
};

struct TresEvento {
  int cOrgao = 0;
  QString CNPJCPF, chDFe;
  QDateTime dhEvento;
  TVORuTipoEvento tpEvento = teNaoMapeado;
  short nSeqEvento = 0;
  QString xEvento;
  QDateTime dhRecbto;
  QString nProt;
};

struct TDetEventoCTe {
  QString chCTe;
  TModal modal = mdRodoviario;
  QDateTime dhEmi;
  QString nProt;
  QDateTime dhRecbto;
};

struct TDetEventoEmit {
  QString CNPJ, IE, xNome;
};

struct TitensAverbadosCollectionItem {
  QDateTime dhEmbarque, dhAverbacao;
  int nDue = 0, nItem = 0, nItemDue = 0;
  double qItem = 0;
  int motAlteracao = 0;
};

struct TprocEvento_DetEvento {
  QString versao, descEvento, nProt, xJust, xCorrecao;
  int tpAutor = 0;
  QString verAplic;
  TDetEventoCTe CTe;
  TDetEventoEmit emit;
  std::vector<TitensAverbadosCollectionItem> itensAverbados;
};

struct TprocEvento_RetInfEvento {
  QString Id;
  TVORuTipoAmbiente tpAmb = taProducao;
  QString verAplic;
  int cOrgao = 0;
  int cStat = 0;
  QString xMotivo, chDFe;
  TVORuTipoEvento tpEvento = teNaoMapeado;
  QString xEvento;
  int nSeqEvento = 0;
  QString CNPJDest, emailDest;
  int cOrgaoAutor = 0;
  QDateTime dhRegEvento;
  QString nProt;
};

struct TprocEvento {
  QString Id;
  int cOrgao = 0;
  TVORuTipoAmbiente tpAmb = taProducao;
  QString CNPJ, chDFe;
  QDateTime dhEvento;
  TVORuTipoEvento tpEvento = teNaoMapeado;
  int nSeqEvento = 0;
  QString verEvento;
  TprocEvento_DetEvento detEvento;
  TprocEvento_RetInfEvento RetinfEvento;
};

struct TdocZipCollectionItem {
  QString NSU;
  TSchemaDFe schema = schresNFe;
  QString InfZip;
  TresDFe resDFe;
  TresEvento resEvento;
  TprocEvento procEvento;
  QString XML;
  QString NomeArq;
};

class TRetDistDFeInt {
public:
  TRetDistDFeInt(TVORuDFe &AOwner, const QString &AtpDFe);
  ~TRetDistDFeInt();

  QString versao;
  TVORuTipoAmbiente tpAmb = taProducao;
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  QDateTime dhResp;
  QString ultNSU, maxNSU;
  std::vector<std::unique_ptr<TdocZipCollectionItem>> docZip;
  QString XML;
  QString XmlRetorno;

  bool LerXml();
  bool LerXMLFromFile(const QString &CaminhoArquivo, const QString &AtpDFe);
  void CarregarArquivo(const QString &CaminhoArquivo);
  QString GerarPathDistribuicao(const TdocZipCollectionItem &AItem);
  QString GerarNomeArquivo(const TdocZipCollectionItem &AItem) const;

private:
  void LerLoteDistDFeInt(const TVORuXmlNode *ANode);
  void LerDocumentoDecodificado(const QString &ATexto, TdocZipCollectionItem &AItem);
  void LerResumo(const TVORuXmlNode *ANode, TdocZipCollectionItem &AItem);
  void LerResumoEvento(const TVORuXmlNode *ANode, TdocZipCollectionItem &AItem);
  void LerDocumento(const TVORuXmlNode *ANode, TdocZipCollectionItem &AItem);
  void LerEvento(const TVORuXmlNode *ANode, TdocZipCollectionItem &AItem);
  void LerGrupo_detEvento(const TVORuXmlNode *ANode, TdocZipCollectionItem &AItem);
  void LerGrupo_retEvento(const TVORuXmlNode *ANode, TdocZipCollectionItem &AItem);
  TVORuTipoEvento tipoEvento(const QString &ACodigo) const;
  TVORuDFe &owner_;
  QString tpDFe_;
};

// The gzip stream inflated; raises EVORuDFeException on a damaged stream or
// one that would grow beyond the limit.
QByteArray DescompactarGZip(const QByteArray &ADados, qsizetype ALimite = 64 * 1024 * 1024);
// The bytes as a gzip stream (RFC 1952), as the zipped batches are sent.
QByteArray CompactarGZip(const QByteArray &ADados);

} // namespace dfe

#pragma once
// Number-range disablement: the request inutNFe (built here, signed by the
// service, read back from stored files), the answer retInutNFe, and the
// processed file ProcInutNFe that pairs them.
#include "dfe/core/vorudfeconversao.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace dfe {
class TSignature;
}

namespace nfe {

class TRetInutNFe {
public:
  QString versao;
  QString Id;
  dfe::TVORuTipoAmbiente tpAmb = dfe::taProducao;
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  QString xJust;
  int cUF = 0;
  int ano = 0;
  QString CNPJ;
  int Modelo = 0;
  int Serie = 0;
  int nNFIni = 0;
  int nNFFin = 0;
  QDateTime dhRecbto;
  QString nProt;
  // The answer text LerXml reads.
  QString XmlRetorno;

  // False when XmlRetorno is empty or is no XML; never raises.
  bool LerXml();
};

class TinutNFe {
public:
  TinutNFe();
  ~TinutNFe();
  TinutNFe(const TinutNFe &) = delete;
  TinutNFe &operator=(const TinutNFe &) = delete;

  dfe::TVORuTipoAmbiente tpAmb = dfe::taProducao;
  int cUF = 0;
  int ano = 0;
  QString CNPJ;
  int modelo = 0;
  int serie = 0;
  int nNFIni = 0;
  int nNFFin = 0;
  QString xJust;
  QString ID;
  QString Versao;
  QString XML;

  TRetInutNFe &RetInutNFe() const { return *retInutNFe_; }
  dfe::TSignature &signature() const { return *signature_; }

  // Builds the request; also sets ID and leaves a four-digit year as two digits.
  QString GerarXML();
  // ID without its "ID" prefix, then "-ped-inu.xml".
  QString ObterNomeArquivo() const;
  // Raises EInOutError when the file cannot be read.
  bool LerXML(const QString &CaminhoArquivo);
  // A stored request, bare or inside ProcInutNFe; False on bad XML, never raises.
  bool LerXMLFromString(const QString &AXML);

private:
  std::unique_ptr<TRetInutNFe> retInutNFe_;
  std::unique_ptr<dfe::TSignature> signature_;
};

// The disablement identifier: "ID", state, two-digit year, document, model,
// series, first and last number (a CPF in state 51 gets "000" in front).
QString GerarIdInutilizacao(int cUF, int ano, const QString &CNPJ, int modelo, int serie, int nNFIni, int nNFFin);

// The message a disablement justification fails with, or empty when it
// passes (at least 15 characters once trimmed).
QString ValidarJustificativaInutilizacao(const QString &AJustificativa);

// The processed file: declaration, then ProcInutNFe holding the signed
// request and the answer as they are.
QString GerarProcInutNFe(const QString &AVersao, const QString &ARequisicaoAssinada, const QString &ARetorno);

} // namespace nfe

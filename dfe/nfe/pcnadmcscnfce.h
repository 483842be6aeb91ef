#pragma once
// The NFC-e security-code (CSC) administration messages: the request that
// queries, asks for or revokes a code, and the answer with the codes. A CSC
// token is a secret: these classes only carry it between the caller and the
// authority; nothing here saves or logs it.
#include "dfe/core/vorudfeconversao.h"
#include "dfe/nfe/pcnconversaonfe.h"
#include "dfe/nfe/voruobjectlist.h"

#include <QString>

namespace nfe {

class TAdmCSCNFCe {
public:
  QString Versao;
  dfe::TVORuTipoAmbiente tpAmb = dfe::taProducao;
  TpcnIndOperacao indOP = ioConsultaCSC;
  QString raizCNPJ;
  int idCsc = 0;
  QString codigoCsc;

  // admCscNFCe; the code group goes only into a revocation.
  QString GerarXML() const;
  static QString ObterNomeArquivo();
};

struct TRetdadosCscCollectionItem {
  int idCsc = 0;
  QString codigoCsc;
};

class TRetdadosCscCollection : public TVORuObjectList<TRetdadosCscCollectionItem> {};

class TRetAdmCSCNFCe {
public:
  QString versao;
  dfe::TVORuTipoAmbiente tpAmb = dfe::taProducao;
  TpcnIndOperacao indOP = ioConsultaCSC;
  int cStat = 0;
  QString xMotivo;
  TRetdadosCscCollection dadosCsc;
  QString XmlRetorno;

  // False on an empty or unreadable answer.
  bool LerXml();
};

} // namespace nfe

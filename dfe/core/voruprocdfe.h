#pragma once
// The file of an authorised document: the signed document and the
// authorisation protocol under one root (nfeProc, cteProc, mdfeProc).
#include "dfe/core/vorudfeconversao.h"

#include <QDateTime>
#include <QString>

namespace dfe {

class TProcDFe {
public:
  TProcDFe(const QString &AVersao, const QString &ANameSpace, const QString &AtagGrupo, const QString &AtagDFe);

  QString PathDFe;
  QString PathRetConsReciDFe;
  QString PathRetConsSitDFe;
  QString Id;
  TVORuTipoAmbiente tpAmb = taProducao;
  QString verAplic;
  QString chDFe;
  QDateTime dhRecbto;
  QString nProt;
  QString digVal;
  int cStat = 0;
  QString xMotivo;
  int cMsg = 0;
  QString xMsg;
  QString XML_DFe;
  QString XML_prot;

  void Assign(const TProcDFe &Source);
  // The whole file text, or '' when it cannot be built.
  QString GerarXML();

private:
  QString protocoloDosCampos() const;
  QString protocoloDoRecibo();
  QString protocoloDaSituacao() const;
  QString versao_, nameSpace_, tagGrupo_, tagDFe_;
};

} // namespace dfe

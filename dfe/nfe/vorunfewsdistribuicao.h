#pragma once
// The national DF-e distribution for the NF-e: the documents in which the
// company is a party, asked after the last NSU seen, by one NSU or by one
// access key; each returned document is named, listed and, with saving on,
// stored as its own file.
#include "dfe/core/vorudistdfeint.h"
#include "dfe/nfe/vorunfewebservices.h"

#include <QStringList>
#include <memory>

namespace nfe {

class TDistribuicaoDFe : public TNFeWebService {
public:
  explicit TDistribuicaoDFe(TVORuNFe &AOwner);
  QString ClassName() const override { return QStringLiteral("TDistribuicaoDFe"); }
  void Clear() override;

  // 0: not sent.
  int cUFAutor = 0;
  QString CNPJCPF;
  QString ultNSU;
  QString NSU;
  QString chNFe;
  // The last document's file name, without its folder.
  QString NomeArq;
  // Full file names of the last call's documents, in answer order.
  const QStringList &ListaArqs() const { return listaArqs_; }
  dfe::TRetDistDFeInt &retDistDFeInt() const { return *retDistDFeInt_; }

  // The folder of one returned document.
  QString GerarPathDistribuicao(const dfe::TdocZipCollectionItem &AItem);

protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString GerarMsgLog() override;
  QString GerarMsgErro(const std::exception &E) override;

private:
  std::unique_ptr<dfe::TRetDistDFeInt> retDistDFeInt_;
  QStringList listaArqs_;
};

} // namespace nfe

#pragma once
// The number-range disablement service: builds and signs the inutNFe
// request, sends it, reads retInutNFe and, when the range is disabled (or
// was already asked for), builds and saves the processed ProcInutNFe file.
#include "dfe/nfe/vorunfewebservices.h"

#include <QDateTime>
#include <QString>

namespace nfe {

class TNFeInutilizacao : public TNFeWebService {
public:
  explicit TNFeInutilizacao(TVORuNFe &AOwner);
  QString ClassName() const override { return QStringLiteral("TNFeInutilizacao"); }
  void Clear() override;

  // The request, set before Executar.
  int Modelo = 0;
  int Serie = 0;
  QString CNPJ;
  int Ano = 0;
  int NumeroInicial = 0;
  int NumeroFinal = 0;
  const QString &Justificativa() const { return FJustificativa; }
  // Trimmed; an empty or short text fails (through the component's error path).
  void setJustificativa(const QString &AValue);

  // The answer: True from Executar only for 102.
  const QString &ID() const { return FID; }
  QString Protocolo;
  QString versao;
  dfe::TVORuTipoAmbiente TpAmb = dfe::taHomologacao;
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  int cUF = 0;
  QDateTime dhRecbto;
  // Built for 102 and 563; saved when the settings save files.
  QString XML_ProcInutNFe;
  QString NomeArquivo;

  // The folder of the processed file.
  QString ObterPathInutilizacao();

protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosIntegrador() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString GerarMsgLog() override;
  QString GerarPrefixoArquivo() override;

private:
  TpcnModeloDF modelo() const;
  QString FJustificativa;
  QString FID;
};

} // namespace nfe

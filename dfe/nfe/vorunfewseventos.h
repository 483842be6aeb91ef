#pragma once
// The NF-e event service: routes a batch by its first event, writes it,
// signs every event on its own, checks the message and each event's detail
// against their schemas, sends it, gives every event its own result and
// builds, saves and keeps the processed procEventoNFe of each accepted one.
#include "dfe/nfe/pcnconversaonfe.h"
#include "dfe/nfe/vorunfewebservices.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace nfe {

class TEventoNFe;
class TRetEventoNFe;

// Where a batch goes, from its first event.
struct TRotaEvento {
  TLayOut Layout = LayNFeEvento;
  QString UF; // a state, "AN", "SVRS", "SVC-AN" or "SVC-RS"
  TpcnModeloDF Modelo = moNFe;
};
// AModeloConfigurado, AFormaEmissao and AUFCodigo are the settings.
TRotaEvento RotaDoEvento(dfe::TVORuTipoEvento APrimeiro, const QString &AChave, TpcnModeloDF AModeloConfigurado,
                         dfe::TVORuTipoEmissao AFormaEmissao, int AUFCodigo);
// The schema of an event detail; schErro for a type without one.
TSchemaNFe SchemaDoEvento(dfe::TVORuTipoEvento ATipo);

class TNFeEnvEvento : public TNFeWebService {
public:
  // AEvento is the caller's batch; not owned.
  TNFeEnvEvento(TVORuNFe &AOwner, TEventoNFe &AEvento);
  ~TNFeEnvEvento() override;
  QString ClassName() const override { return QStringLiteral("TNFeEnvEvento"); }
  void Clear() override;

  qint64 idLote = 0;
  TEventoNFe &Evento;
  int cStat = 0;
  QString xMotivo;
  dfe::TVORuTipoAmbiente TpAmb = dfe::taHomologacao;
  QString CNPJ;
  QString IE;
  // The whole answer of the last call.
  TRetEventoNFe &EventoRetorno() const { return *FEventoRetorno; }

  // The folder of the event files, by the type of the first event.
  QString GerarPathEvento(const QString &ACNPJ = QString(), const QString &AIE = QString());

protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void DefinirDadosIntegrador() override;
  bool TratarResposta() override;
  QString GerarMsgLog() override;
  QString GerarPrefixoArquivo() override;

private:
  void ValidarDetalhes(const QStringList &AEventos, const QList<TSchemaNFe> &ASchemas);
  QString GerarProcEvento(int AEvento, int ARetorno) const;

  std::unique_ptr<TRetEventoNFe> FEventoRetorno;
  TpcnModeloDF FModelo = moNFe;
  // Each event of the last message as signed and sent.
  QStringList FEventosAssinados;
};

} // namespace nfe

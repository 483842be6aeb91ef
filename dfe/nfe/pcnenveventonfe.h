#pragma once
// The NF-e event batch and its request writer: envEvento with up to 20
// events, each with its identifier, author's document, local date-time
// with the state's UTC offset and the detail group of its kind. Layout
// breaches become alerts; nothing stops the writer. Signing is the event
// service's.
#include "dfe/core/voruxmlwriter.h"
#include "dfe/nfe/pcnevento.h"

#include <QString>

namespace nfe {

class TEventoNFe : public dfe::TVORuXmlWriter {
public:
  TEventoNFe();

  using No = std::unique_ptr<dfe::TVORuXmlNode>;

  qint64 idLote = 0;
  // Owned; assigning another list copies its events in.
  TInfEventoCollection Evento;
  // Layout version of the service: every versao attribute and verEvento.
  QString Versao = QStringLiteral("1.00");
  // The request built by the last GerarXml.
  QString XmlEnvio;

  // Builds envEvento into XmlEnvio (one line, no declaration) and sets each
  // event's id; always True, the checks only add alerts.
  bool GerarXml() override;
  // File name of a request of that type; raises EventoException for a type
  // that has none.
  QString ObterNomeArquivo(dfe::TVORuTipoEvento tpEvento) const;

  // Appends one event read from an event XML; nothing when it cannot be read.
  bool LerXMLFromString(const QString &AXML);
  // Replace the batch with the events of an INI or JSON text or file.
  bool LerFromIni(const QString &AIniString, bool CCe = false);
  bool LerFromJSON(const QString &AJSONString);

protected:
  std::unique_ptr<dfe::TVORuXmlWriterOptions> CreateOptions() override;

private:
  No GerarEvento(TInfEventoCollectionItem &AItem);
  No GerarInfEvento(TInfEvento &AEvento);
  No GerarDetEvento(const TInfEvento &AEvento);
  // The classic kinds; False when the type has no detail of its own here.
  bool GerarDetalheClassico(dfe::TVORuXmlNode *Det, const TInfEvento &AEvento);
  // The tax-reform kinds and the generic cancellation.
  bool GerarDetalheReforma(dfe::TVORuXmlNode *Det, const TInfEvento &AEvento);
  void GerarDestEPEC(dfe::TVORuXmlNode *Det, const TInfEvento &AEvento);
  void GerarDetPag(dfe::TVORuXmlNode *Det, const TDetEvento &ADet);
  void GerarCabecalhoReforma(dfe::TVORuXmlNode *Det, const TDetEvento &ADet, const char *IdOrgao, const char *IdAutor,
                             const char *IdVerAplic);

  // Field rule appended to a parent.
  void Campo(dfe::TVORuXmlNode *Pai, dfe::TVORuTipoCampo Tipo, const char *ID, const char *TAG, int min, int max,
             int ocorrencias, const QVariant &valor, const char *Descricao = "");
  void AlertaMaximo(const char *TAG, int Maximo);
};

// True for the events whose texts keep their accents: the interested
// party, the reconciliation cancellation and the tax-reform events other
// than the generic cancellation.
bool EventoMantemAcentos(dfe::TVORuTipoEvento tpEvento);
// The tax-reform events and the generic cancellation.
bool EventoReformaTributaria(dfe::TVORuTipoEvento tpEvento);
// Local date-time "YYYY-MM-DDThh:mm:ss" followed by the UTC offset of the
// state of that authority code (90 and 91 are DF); an invalid date-time is
// the day-number zero.
QString DataHoraEventoComFuso(const QDateTime &ADataHora, int cUF);

} // namespace nfe

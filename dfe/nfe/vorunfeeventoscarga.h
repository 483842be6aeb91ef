#pragma once
// Loading the component's event batch from texts: one event from its XML
// (signed event, processed event, request, answer or NFeDFe wrapper), or the
// whole batch from the program's INI or JSON exchange forms. The INI and
// JSON forms are read with their sections, keys and defaults as written by
// the program's own writers of those files.
#include <QString>

namespace nfe {

class TEventoNFe;

// Appends one event read from the XML, with its signature and its first
// result; nothing is appended when the text cannot be read.
bool CarregarEventoXML(TEventoNFe &AEventos, const QString &AXML);
// Replaces the batch with the events of an INI text or INI file; with CCe
// every event is a correction letter.
bool CarregarEventosIni(TEventoNFe &AEventos, const QString &AIniString, bool CCe = false);
// Replaces the batch with the events of a JSON text or JSON file.
bool CarregarEventosJSON(TEventoNFe &AEventos, const QString &AJSONString);

} // namespace nfe

#pragma once
// Text to the single-byte code pages of receipt printers.
#include <QByteArray>
#include <QString>

namespace device {

enum class PaginaCodigo { Nenhuma, Cp437, Cp850, Cp852, Cp860, Utf8, Cp1252 };

// Characters the page lacks become '?'. Nenhuma strips accents from Latin
// letters and turns every other non-printable byte (but BS, LF, CR) into a blank.
QByteArray codificarPagina(const QString &texto, PaginaCodigo pagina);
QString decodificarPagina(const QByteArray &bytes, PaginaCodigo pagina);
// Latin letters without their accents (A acute -> A, c cedilla -> c).
QString removerAcentos(const QString &texto);

} // namespace device

#pragma once
// Text helpers the document families apply to raw XML text around a
// web-service call.
#include <QString>
#include <QStringList>

namespace dfe {

// Line breaks out, then " <" and "> " tightened until nothing changes.
QString RetirarEspacosEntreTags(const QString &text);
// "&", "<" and ">" to references: an XML document carried as text.
QString EscaparTagsXml(const QString &text);
// "&lt;", "&gt;" and "&quot;" back; other references stay.
QString DesescaparTagsXml(const QString &text);
QString EnvolverEmCDATA(const QString &text);
QString RetirarCDATA(const QString &text);
// Each prefix includes its ':'; only element names lose it.
QString RetirarPrefixos(const QString &text, const QStringList &prefixes);
QString RetirarPrefixosPadrao(const QString &text);
QString LimparFormatacaoXml(const QString &text);

} // namespace dfe

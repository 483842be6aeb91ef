#pragma once
// Parsing of documents that come from outside. A fiscal document never needs
// a DTD: no parse path loads an external DTD, resolves an entity or reads
// anything from the disk or the network other than the document itself.
#include <QByteArray>
#include <QString>

typedef struct _xmlDoc xmlDoc;
struct _xmlError;

namespace dfe {

// The message of a document refused for its DOCTYPE.
QString MsgXmlComDoctype();

// Parses `dados`; `encoding` may be null (the document's own declaration
// rules). Null on failure, with `erro` holding the reason (libxml2's
// message, or ours for a DOCTYPE) and `codigo` libxml2's error number (0
// for ours). `opcoesExtras` are further XML_PARSE_* flags; entity
// substitution and DTD loading are never turned on, whatever they ask.
xmlDoc *LerXmlSeguro(const QByteArray &dados, const char *encoding, int opcoesExtras, QString &erro,
                     int *codigo = nullptr);

// Makes sure libxml2 is ready and its loader of external resources refuses
// everything except while a schema is being read (see PermitirLeituraSchema).
void PrepararLibXml2();

// Errors that libxml2 reports while this lives (C14N, saving, xmlsec's own
// parsing) are kept here instead of being printed on the standard error;
// the first one, the cause, is the one given.
class CapturaErrosLibXml2 {
public:
  CapturaErrosLibXml2();
  ~CapturaErrosLibXml2();
  CapturaErrosLibXml2(const CapturaErrosLibXml2 &) = delete;
  CapturaErrosLibXml2 &operator=(const CapturaErrosLibXml2 &) = delete;
  int codigo() const { return codigo_; }
  const QString &mensagem() const { return mensagem_; }
  // prefixo + " --> " + number + " - " + message, or prefixo alone.
  QString texto(const QString &prefixo) const;

private:
  static void guardar(void *dados, const _xmlError *erro);
  static void ignorar(void *, const char *, ...);
  void *anteriorEstruturado_;
  void *anteriorDados_;
  void *anteriorGenerico_;
  void *anteriorDadosGenerico_;
  int codigo_ = 0;
  QString mensagem_;
};

// While this lives on a thread, local schema files (includes and imports
// of an XSD) may be read; network addresses stay refused.
class PermitirLeituraSchema {
public:
  PermitirLeituraSchema();
  ~PermitirLeituraSchema();
  PermitirLeituraSchema(const PermitirLeituraSchema &) = delete;
  PermitirLeituraSchema &operator=(const PermitirLeituraSchema &) = delete;
};

} // namespace dfe

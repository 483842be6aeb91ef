#include "dfe/core/voruxmlseguro.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <cstring>
#include <mutex>

namespace dfe {

namespace {

thread_local int leituraSchemaPermitida = 0;
xmlExternalEntityLoader carregadorPadrao = nullptr;

bool enderecoDeRede(const char *url) {
  if (!url) return true;
  const char *sep = std::strstr(url, "://");
  return sep && std::strncmp(url, "file://", 7) != 0;
}

// Every external resource a document asks for (DTD, external entity,
// parameter entity, XInclude) is refused; only the includes and imports of
// a schema being read may come from local files.
xmlParserInputPtr carregadorSeguro(const char *url, const char *id, xmlParserCtxtPtr ctxt) {
  if (leituraSchemaPermitida > 0 && !enderecoDeRede(url) && carregadorPadrao) return carregadorPadrao(url, id, ctxt);
  return nullptr;
}

char marcaDoctype;

// Called when "<!DOCTYPE" has been read, before its internal subset and its
// external DTD: the parse ends there.
void recusarDoctype(void *ctx, const xmlChar *, const xmlChar *, const xmlChar *) {
  auto *ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  ctxt->_private = &marcaDoctype;
  ctxt->wellFormed = 0;
  xmlStopParser(ctxt);
}

} // namespace

QString MsgXmlComDoctype() {
  return QStringLiteral("XML recusado: declaração DOCTYPE (DTD ou entidades) não é aceita em documentos fiscais");
}

void PrepararLibXml2() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    carregadorPadrao = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(&carregadorSeguro);
  });
}

xmlDoc *LerXmlSeguro(const QByteArray &dados, const char *encoding, int opcoesExtras, QString &erro, int *codigo) {
  PrepararLibXml2();
  if (codigo) *codigo = 0;
  const int proibidas = XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID |
                        XML_PARSE_XINCLUDE | XML_PARSE_RECOVER | XML_PARSE_HUGE;
  const int opcoes = (opcoesExtras & ~proibidas) | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) {
    erro = QStringLiteral("Erro ao criar o contexto de leitura do XML");
    return nullptr;
  }
  ctxt->sax->internalSubset = &recusarDoctype;
  CapturaErrosLibXml2 captura;
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, dados.constData(), int(dados.size()), nullptr, encoding, opcoes);
  if (ctxt->_private == &marcaDoctype) {
    xmlFreeDoc(doc);
    doc = nullptr;
    erro = MsgXmlComDoctype();
  } else if (!doc) {
    const xmlError *e = xmlCtxtGetLastError(ctxt);
    if (e && e->code) {
      erro = e->message ? QString::fromUtf8(e->message) : QString();
      if (codigo) *codigo = e->code;
    } else {
      erro = captura.mensagem();
      if (codigo) *codigo = captura.codigo();
    }
    if (erro.isEmpty()) erro = QStringLiteral("Erro desconhecido da LibXml2.\n");
  }
  xmlFreeParserCtxt(ctxt);
  return doc;
}

CapturaErrosLibXml2::CapturaErrosLibXml2()
    : anteriorEstruturado_(reinterpret_cast<void *>(xmlStructuredError)), anteriorDados_(xmlStructuredErrorContext),
      anteriorGenerico_(reinterpret_cast<void *>(xmlGenericError)), anteriorDadosGenerico_(xmlGenericErrorContext) {
  xmlSetStructuredErrorFunc(this, reinterpret_cast<xmlStructuredErrorFunc>(&CapturaErrosLibXml2::guardar));
  xmlSetGenericErrorFunc(this, &CapturaErrosLibXml2::ignorar);
}

CapturaErrosLibXml2::~CapturaErrosLibXml2() {
  xmlSetStructuredErrorFunc(anteriorDados_, reinterpret_cast<xmlStructuredErrorFunc>(anteriorEstruturado_));
  xmlSetGenericErrorFunc(anteriorDadosGenerico_, reinterpret_cast<xmlGenericErrorFunc>(anteriorGenerico_));
}

void CapturaErrosLibXml2::guardar(void *dados, const _xmlError *erro) {
  auto *c = static_cast<CapturaErrosLibXml2 *>(dados);
  // The first error is the cause; those after it follow from it.
  if (!erro || !c || c->codigo_ != 0) return;
  c->codigo_ = erro->code;
  c->mensagem_ = erro->message ? QString::fromUtf8(erro->message) : QString();
}

void CapturaErrosLibXml2::ignorar(void *, const char *, ...) {}

QString CapturaErrosLibXml2::texto(const QString &prefixo) const {
  if (codigo_ == 0) return prefixo;
  QString r = prefixo + QStringLiteral(" --> ") + QString::number(codigo_);
  if (!mensagem_.isEmpty()) r += QStringLiteral(" - ") + mensagem_;
  return r;
}

PermitirLeituraSchema::PermitirLeituraSchema() { ++leituraSchemaPermitida; }
PermitirLeituraSchema::~PermitirLeituraSchema() { --leituraSchemaPermitida; }

} // namespace dfe

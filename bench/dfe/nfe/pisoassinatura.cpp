#include "pisoassinatura.h"

#include "dfe/core/vorudfeopenssl.h"
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/nfe/vorunfe.h"
#include "fakes/testpki.h"

#include <benchmark/benchmark.h>
#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

using namespace nfe;

namespace {

int dentro(void *raiz, xmlNodePtr n, xmlNodePtr pai) {
  for (xmlNodePtr x = n->type == XML_NAMESPACE_DECL ? pai : n; x; x = x->parent)
    if (x == raiz) return 1;
  return 0;
}

xmlNodePtr infNFe(xmlDocPtr doc) {
  for (xmlNodePtr n = xmlDocGetRootElement(doc)->children; n; n = n->next)
    if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST "infNFe")) return n;
  return nullptr;
}

} // namespace

void PrepararComponente(TVORuNFe &comp) {
  auto &cfg = comp.Configuracoes();
  cfg.WebServices().setUF(QStringLiteral("SP"));
  cfg.WebServices().Ambiente = dfe::taHomologacao;
  cfg.WebServices().TimeZoneConf().setModoDeteccao(dfe::tzManual);
  cfg.WebServices().TimeZoneConf().setTimeZoneStr(QStringLiteral("-03:00"));
  cfg.Arquivos().setPathSchemas(QStringLiteral(TARVENDO_SOURCE_DIR "/tests/dfe/nfe/esquemas"));
  cfg.Arquivos().Salvar = false;
  cfg.Geral().Salvar = false;
  comp.SSL().SetSSLCryptLib(dfe::cryOpenSSL);
  comp.SSL().SetSSLXmlSignLib(dfe::xsLibXml2);
  fakes::CompanyCertificateOptions o;
  o.cnpj = QStringLiteral("11222333000181");
  comp.SSL().SetDadosPFX(fakes::TestPki::shared().companyPkcs12(o));
  comp.SSL().SetSenha(o.password.toUtf8());
  comp.SSL().CarregarCertificado();
}

EVP_PKEY *ChaveDoComponente(TVORuNFe &comp) {
  return static_cast<dfe::TDFeOpenSSL *>(comp.SSL().SSLCryptClass())->ChavePrivada();
}

void AssinarComoPiso(const QByteArray &xml, EVP_PKEY *chave) {
  unsigned char sig[512];
  xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, "UTF-8", XML_PARSE_NONET);
  xmlOutputBufferPtr buf = xmlAllocOutputBuffer(nullptr);
  xmlC14NExecute(doc, &dentro, infNFe(doc), XML_C14N_1_0, nullptr, 0, buf);
  unsigned char dg[EVP_MAX_MD_SIZE];
  unsigned int t = 0;
  EVP_Digest(xmlOutputBufferGetContent(buf), xmlOutputBufferGetSize(buf), dg, &t, EVP_sha1(), nullptr);
  xmlOutputBufferClose(buf);
  EVP_MD_CTX *ctx = EVP_MD_CTX_new();
  size_t s = sizeof sig;
  EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, chave);
  EVP_DigestSign(ctx, sig, &s, dg, t);
  EVP_MD_CTX_free(ctx);
  xmlBufferPtr saida = xmlBufferCreate();
  xmlSaveCtxtPtr save = xmlSaveToBuffer(saida, "UTF-8", XML_SAVE_NO_EMPTY);
  xmlSaveDoc(save, doc);
  xmlSaveClose(save);
  benchmark::DoNotOptimize(xmlBufferContent(saida));
  xmlBufferFree(saida);
  xmlFreeDoc(doc);
}

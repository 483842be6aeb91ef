// A 500-item NF-e through the XML document layer, side by side with libxml2
// used directly with the same options: parse and serialise; and parse, read
// every field as the readers do (each element looked up by its name among
// its siblings, its text or its attributes read into a QString) and
// serialise. Budget: the layer within 1.3x of libxml2 alone.
#include "dfe/core/voruxmldocument.h"

#include "bench/medianas.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <map>
#include <string>
#include <vector>

namespace {

QByteArray nfeWithItems(int items) {
  QByteArray x =
      "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe versao=\"4.00\" "
      "Id=\"NFe35240512345678000195550010000012341000012345\"><ide><cUF>35</cUF><cNF>00001234</cNF>"
      "<natOp>VENDA DE MERCADORIA</natOp><mod>55</mod><serie>1</serie><nNF>1234</nNF>"
      "<dhEmi>2024-05-13T10:20:30-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG>"
      "<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>5</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal>"
      "<indPres>1</indPres><procEmi>0</procEmi><verProc>7.4.2</verProc></ide><emit><CNPJ>12345678000195</CNPJ>"
      "<xNome>LOJA EXEMPLO LTDA</xNome><enderEmit><xLgr>RUA A</xLgr><nro>100</nro><xBairro>CENTRO</xBairro>"
      "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP></enderEmit><IE>123456789012</IE>"
      "<CRT>1</CRT></emit>";
  for (int i = 1; i <= items; ++i) {
    const QByteArray n = QByteArray::number(i);
    x +=
        "<det nItem=\"" + n + "\"><prod><cProd>" + n + "</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO DE TESTE NUMERO " +
        n +
        " &amp; CIA</xProd><NCM>21069090</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.0000</qCom>"
        "<vUnCom>10.5000000000</vUnCom><vProd>21.00</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib>"
        "<qTrib>2.0000</qTrib><vUnTrib>10.5000000000</vUnTrib><indTot>1</indTot></prod><imposto><vTotTrib>3.15</"
        "vTotTrib>"
        "<ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS><PIS><PISOutr><CST>99</CST><vBC>0.00</vBC>"
        "<pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr></PIS><COFINS><COFINSOutr><CST>99</CST><vBC>0.00</vBC>"
        "<pCOFINS>0.0000</pCOFINS><vCOFINS>0.00</vCOFINS></COFINSOutr></COFINS></imposto></det>";
  }
  x += "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vProd>10500.00</vProd><vNF>10500.00</vNF></ICMSTot></total>"
       "<transp><modFrete>9</modFrete></transp><pag><detPag><tPag>01</tPag><vPag>10500.00</vPag></detPag></pag>"
       "</infNFe></NFe></nfeProc>";
  return x;
}

const QByteArray &document() {
  static const QByteArray doc = nfeWithItems(500);
  return doc;
}

constexpr int kParse = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
constexpr int kSave = XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY;

void BM_LibXml2Direct(benchmark::State &state) {
  const QByteArray &in = document();
  for (auto _ : state) {
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, in.constData(), in.size(), nullptr, nullptr, kParse);
    xmlFreeParserCtxt(ctxt);
    xmlBufferPtr buf = xmlBufferCreate();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buf, "UTF-8", kSave);
    xmlSaveDoc(save, doc);
    xmlSaveClose(save);
    QByteArray out(reinterpret_cast<const char *>(xmlBufferContent(buf)), xmlBufferLength(buf));
    benchmark::DoNotOptimize(out);
    xmlBufferFree(buf);
    xmlFreeDoc(doc);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * in.size());
}

void BM_VORuXmlDocument(benchmark::State &state) {
  const QByteArray &in = document();
  for (auto _ : state) {
    dfe::TVORuXmlDocument doc;
    doc.SetSaveOptions(dfe::TSaveOptions(dfe::soNoDecl) | dfe::soNoEmptyTags);
    doc.LoadFromXml(in);
    QByteArray out = doc.Xml();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * in.size());
}

const char *localDe(const xmlChar *name) {
  const char *n = reinterpret_cast<const char *>(name);
  const char *colon = std::strchr(n, ':');
  return colon ? colon + 1 : n;
}

bool temFilhoElemento(xmlNodePtr n) {
  for (xmlNodePtr c = n->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) return true;
  return false;
}

// The readers' walk on bare libxml2: each child looked up by name among its
// siblings, every attribute and every leaf text read into a QString.
qsizetype lerLibXml2(xmlNodePtr elemento) {
  qsizetype total = 0;
  for (xmlNodePtr c = elemento->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    const char *nome = localDe(c->name);
    xmlNodePtr achado = nullptr;
    for (xmlNodePtr x = elemento->children; x && !achado; x = x->next)
      if (x->type == XML_ELEMENT_NODE && std::strcmp(localDe(x->name), nome) == 0) achado = x;
    for (xmlAttrPtr a = achado->properties; a; a = a->next) {
      xmlChar *v = xmlGetProp(achado, a->name);
      total += QString::fromUtf8(reinterpret_cast<const char *>(v)).size();
      xmlFree(v);
    }
    if (temFilhoElemento(achado)) {
      total += lerLibXml2(achado);
    } else {
      xmlChar *t = xmlNodeGetContent(achado);
      total += QString::fromUtf8(reinterpret_cast<const char *>(t)).size();
      xmlFree(t);
    }
  }
  return total;
}

bool temFilhoElemento(dfe::TVORuXmlNode *n) {
  for (const dfe::TVORuXmlNode *c : n->Childrens())
    if (c->NodeType() == dfe::ntElement) return true;
  return false;
}

// The same walk through the layer, as a reader makes it.
qsizetype lerCamada(dfe::TVORuXmlNode *elemento) {
  qsizetype total = 0;
  for (dfe::TVORuXmlNode *c : elemento->Childrens()) {
    if (c->NodeType() != dfe::ntElement) continue;
    dfe::TVORuXmlNode *achado = elemento->Childrens().FindAnyNs(c->LocalName());
    for (int i = 0; i < achado->Attributes().Count(); ++i) {
      const QString nome = achado->Attributes().Items(i)->Name();
      total += achado->Attributes().Items(nome)->Content().size();
    }
    if (temFilhoElemento(achado))
      total += lerCamada(achado);
    else
      total += achado->Content().size();
  }
  return total;
}

void BM_LibXml2Leitura(benchmark::State &state) {
  const QByteArray &in = document();
  for (auto _ : state) {
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, in.constData(), in.size(), nullptr, nullptr, kParse);
    xmlFreeParserCtxt(ctxt);
    benchmark::DoNotOptimize(lerLibXml2(xmlDocGetRootElement(doc)));
    xmlBufferPtr buf = xmlBufferCreate();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buf, "UTF-8", kSave);
    xmlSaveDoc(save, doc);
    xmlSaveClose(save);
    QByteArray out(reinterpret_cast<const char *>(xmlBufferContent(buf)), xmlBufferLength(buf));
    benchmark::DoNotOptimize(out);
    xmlBufferFree(buf);
    xmlFreeDoc(doc);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * in.size());
}

void BM_VORuXmlLeitura(benchmark::State &state) {
  const QByteArray &in = document();
  for (auto _ : state) {
    dfe::TVORuXmlDocument doc;
    doc.SetSaveOptions(dfe::TSaveOptions(dfe::soNoDecl) | dfe::soNoEmptyTags);
    doc.LoadFromXml(in);
    benchmark::DoNotOptimize(lerCamada(doc.Root()));
    QByteArray out = doc.Xml();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * in.size());
}

} // namespace

BENCHMARK(BM_LibXml2Direct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VORuXmlDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibXml2Leitura)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VORuXmlLeitura)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  bench::Medianas t;
  bench::RodarComMedianas(argc, argv, 7, t);
  std::printf("\n%-44s %10s %10s %8s %8s\n", "500-item NF-e", "layer ms", "libxml2 ms", "ratio", "budget");
  const struct {
    const char *rotulo, *camada, *bruto;
  } linhas[] = {{"parse + serialise", "BM_VORuXmlDocument", "BM_LibXml2Direct"},
                {"parse + read every field + serialise", "BM_VORuXmlLeitura", "BM_LibXml2Leitura"}};
  for (const auto &l : linhas) {
    const double c = t(l.camada), b = t(l.bruto);
    if (c <= 0 || b <= 0) continue;
    std::printf("%-44s %10.2f %10.2f %7.2fx %7.1fx%s\n", l.rotulo, c * 1e3, b * 1e3, c / b, 1.3,
                c / b <= 1.3 ? "" : "  OVER");
  }
  benchmark::Shutdown();
  return 0;
}

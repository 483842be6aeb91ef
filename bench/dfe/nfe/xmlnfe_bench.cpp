// Writing a 500-item NF-e and reading it back, beside libxml2 alone building
// the same tree, serialising it and parsing the text again.
// Budget: the writer and reader within 1.5x of libxml2 alone (ratio printed).
#include "dfe/core/voruxmldocument.h"
#include "dfe/nfe/pcnnfexmlreader.h"
#include "dfe/nfe/pcnnfexmlwriter.h"
#include "nfeexemplo.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

const QDateTime kAgora(QDate(2024, 5, 17), QTime(14, 0, 0));
constexpr int kItens = 500;

nfe::TNFe &documento() {
  static nfe::TNFe n = [] {
    nfe::TNFe d;
    MontarNFeValida(d, kItens, 55, kAgora);
    return d;
  }();
  return n;
}

// The text the writer gives for the document, the shape libxml2 rebuilds.
const QByteArray &texto() {
  static const QByteArray t = [] {
    nfe::TNFe n = documento();
    nfe::TNFeXmlWriter w(n);
    w.GerarXml();
    return w.Document()->Xml();
  }();
  return t;
}

// Element names and texts of the document, in document order, so that the
// plain build makes the same elements with the same contents.
struct Elemento {
  std::string nome;
  std::string texto;
  std::vector<std::pair<std::string, std::string>> atributos;
  std::vector<Elemento> filhos;
};

Elemento copiar(xmlNodePtr no) {
  Elemento e;
  e.nome = reinterpret_cast<const char *>(no->name);
  for (xmlAttrPtr a = no->properties; a; a = a->next) {
    xmlChar *v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
    e.atributos.emplace_back(reinterpret_cast<const char *>(a->name), reinterpret_cast<const char *>(v));
    xmlFree(v);
  }
  for (xmlNodePtr c = no->children; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE)
      e.filhos.push_back(copiar(c));
    else if (c->type == XML_TEXT_NODE)
      e.texto += reinterpret_cast<const char *>(c->content);
  }
  return e;
}

const Elemento &arvore() {
  static const Elemento raiz = [] {
    const QByteArray &t = texto();
    xmlDocPtr doc = xmlReadMemory(t.constData(), int(t.size()), nullptr, nullptr, XML_PARSE_NONET);
    Elemento e = copiar(xmlDocGetRootElement(doc));
    xmlFreeDoc(doc);
    return e;
  }();
  return raiz;
}

void construir(xmlNodePtr pai, const Elemento &e) {
  for (const Elemento &f : e.filhos) {
    xmlNodePtr n =
        xmlNewChild(pai, nullptr, BAD_CAST f.nome.c_str(), f.filhos.empty() ? BAD_CAST f.texto.c_str() : nullptr);
    for (const auto &[nome, valor] : f.atributos)
      xmlNewProp(n, BAD_CAST nome.c_str(), BAD_CAST valor.c_str());
    construir(n, f);
  }
}

// Every text of the parsed tree is visited, as a reader would.
size_t visitar(xmlNodePtr no) {
  size_t total = 0;
  for (xmlNodePtr c = no->children; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE)
      total += visitar(c);
    else if (c->type == XML_TEXT_NODE)
      total += xmlStrlen(c->content);
  }
  return total;
}

void BM_LibXml2ConstruirELer(benchmark::State &state) {
  const Elemento &raiz = arvore();
  for (auto _ : state) {
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr r = xmlNewNode(nullptr, BAD_CAST raiz.nome.c_str());
    xmlDocSetRootElement(doc, r);
    xmlNewNs(r, BAD_CAST "http://www.portalfiscal.inf.br/nfe", nullptr);
    construir(r, raiz);
    xmlChar *mem = nullptr;
    int tam = 0;
    xmlDocDumpMemory(doc, &mem, &tam);
    xmlFreeDoc(doc);
    xmlDocPtr lido = xmlReadMemory(reinterpret_cast<const char *>(mem), tam, nullptr, nullptr, XML_PARSE_NONET);
    benchmark::DoNotOptimize(visitar(xmlDocGetRootElement(lido)));
    xmlFreeDoc(lido);
    xmlFree(mem);
  }
}
BENCHMARK(BM_LibXml2ConstruirELer)->Unit(benchmark::kMillisecond);

void BM_NFeEscreverELer(benchmark::State &state) {
  nfe::TNFe n = documento();
  for (auto _ : state) {
    nfe::TNFeXmlWriter w(n);
    w.GerarXml();
    nfe::TNFe lido;
    nfe::TNFeXmlReader r(&lido);
    r.Arquivo = QString::fromUtf8(w.Document()->Xml());
    r.LerXml();
    if (lido.Det.Count() != kItens) state.SkipWithError("the document did not read back");
    benchmark::DoNotOptimize(lido.Det.Count());
  }
}
BENCHMARK(BM_NFeEscreverELer)->Unit(benchmark::kMillisecond);

// The two halves apart, to see where the time goes.
void BM_NFeEscrever(benchmark::State &state) {
  nfe::TNFe n = documento();
  for (auto _ : state) {
    nfe::TNFeXmlWriter w(n);
    w.GerarXml();
    benchmark::DoNotOptimize(w.Document()->Xml());
  }
}
BENCHMARK(BM_NFeEscrever)->Unit(benchmark::kMillisecond);

void BM_NFeLer(benchmark::State &state) {
  const QString t = QString::fromUtf8(texto());
  for (auto _ : state) {
    nfe::TNFe lido;
    nfe::TNFeXmlReader r(&lido);
    r.Arquivo = t;
    r.LerXml();
    benchmark::DoNotOptimize(lido.Det.Count());
  }
}
BENCHMARK(BM_NFeLer)->Unit(benchmark::kMillisecond);

class Registro : public benchmark::ConsoleReporter {
public:
  std::map<std::string, double> tempos;
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &r : runs)
      tempos[r.benchmark_name()] = r.GetAdjustedRealTime();
    benchmark::ConsoleReporter::ReportRuns(runs);
  }
};

} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  Registro registro;
  benchmark::RunSpecifiedBenchmarks(&registro);
  const auto base = registro.tempos.find("BM_LibXml2ConstruirELer");
  const auto nfe = registro.tempos.find("BM_NFeEscreverELer");
  if (base != registro.tempos.end() && nfe != registro.tempos.end() && base->second > 0)
    std::printf("NF-e escrever e ler / libxml2 construir e ler = %.3f (budget: at most 1.5)\n",
                nfe->second / base->second);
  benchmark::Shutdown();
  return 0;
}

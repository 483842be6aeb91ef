// Runs the parser fuzz target as a plain test: a fixed seed, a small corpus of
// valid and broken documents and a bounded number of mutations, so every run
// feeds the same inputs and a finding reproduces.
#include <QByteArray>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

const std::vector<QByteArray> &corpus() {
  static const std::vector<QByteArray> items = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe "
      "versao=\"4.00\" "
      "Id=\"NFe35\"><ide><cUF>35</cUF><natOp>Venda &amp; Cia</natOp></ide><det nItem=\"1\"><prod><xProd>Ação "
      "&lt;1&gt;</xProd></prod></det></infNFe></NFe>",
      "<nfe:NFe xmlns:nfe=\"urn:n\"><nfe:infNFe Id='x'>t<![CDATA[<b>y</b>]]><!--c--><?pi x?></nfe:infNFe></nfe:NFe>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>S\xe3o</a>",
      "<!DOCTYPE a [<!ENTITY e \"ent\">]><a>&e;&#65;&#x42;</a>",
      "<a><b><c><d/></c></b><b/></a>",
      "<a x=\"1\" y=\"2\" xmlns:p=\"urn:p\" p:z=\"3\"/>",
      "<a><b></a>",
      "<a>&undefined;</a>",
      "not xml at all",
      "",
      "<a\xff\xfe>",
      "<![CDATA[x]]>",
  };
  return items;
}

const char *const kTokens[] = {"<",
                               ">",
                               "/>",
                               "</",
                               "&",
                               "&amp;",
                               "&#0;",
                               "&#x110000;",
                               "<![CDATA[",
                               "]]>",
                               "<!--",
                               "-->",
                               "xmlns=\"\"",
                               "xmlns:a=\"u\"",
                               "a:",
                               ":",
                               "\"",
                               "'",
                               "=",
                               "\xc3",
                               "\xff",
                               "\0",
                               "<?xml version=\"1.0\" encoding=\"UTF-16\"?>",
                               "<!DOCTYPE a [<!ENTITY x \"&x;\">]>"};

QByteArray mutate(const QByteArray &seed, std::mt19937 &rng) {
  QByteArray out = seed;
  const int steps = 1 + int(rng() % 4);
  for (int s = 0; s < steps; ++s) {
    const int pos = out.isEmpty() ? 0 : int(rng() % (out.size() + 1));
    switch (rng() % 5) {
    case 0:
      if (!out.isEmpty() && pos < out.size()) out[pos] = char(rng() % 256);
      break;
    case 1: {
      const char *t = kTokens[rng() % std::size(kTokens)];
      out.insert(pos, QByteArray(t, t[0] ? int(qstrlen(t)) : 1));
      break;
    }
    case 2:
      out.remove(pos, int(rng() % 8));
      break;
    case 3:
      if (!out.isEmpty()) out.insert(pos, out.mid(int(rng() % out.size()), int(rng() % 16)));
      break;
    default: {
      const QByteArray &other = corpus()[rng() % corpus().size()];
      out.truncate(pos);
      out.append(other.mid(other.isEmpty() ? 0 : int(rng() % other.size())));
      break;
    }
    }
  }
  return out;
}

} // namespace

TEST(VORuXmlParserFuzz, SeededMutationsNeverCrash) {
  std::mt19937 rng(20261217);
  QElapsedTimer clock;
  clock.start();
  int runs = 0;
  // Bounded in inputs and in time, whichever ends first.
  for (; runs < 30000 && clock.elapsed() < 5000; ++runs) {
    const QByteArray input = mutate(corpus()[rng() % corpus().size()], rng);
    ASSERT_NO_THROW(
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(input.constData()), std::size_t(input.size())))
        << input.toHex().toStdString();
  }
  for (const auto &seed : corpus())
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(seed.constData()), std::size_t(seed.size()));
  RecordProperty("inputs", runs);
}

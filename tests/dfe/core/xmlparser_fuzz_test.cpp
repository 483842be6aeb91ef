// Runs the parser fuzz target as a plain test: a fixed seed, a small corpus of
// valid and broken documents and a bounded number of mutations, so every run
// feeds the same inputs and a finding reproduces.
#include "support/fuzzrunner.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <cstdint>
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

const std::vector<QByteArray> &tokens() {
  static const std::vector<QByteArray> items = {"<",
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
                                                QByteArray("\0", 1),
                                                "<?xml version=\"1.0\" encoding=\"UTF-16\"?>",
                                                "<!DOCTYPE a [<!ENTITY x \"&x;\">]>"};
  return items;
}

} // namespace

TEST(VORuXmlParserFuzz, SeededMutationsNeverCrash) {
  RecordProperty("inputs", fuzz::RunSeeded(LLVMFuzzerTestOneInput, {corpus(), tokens()}, 20261217, 30000, 5000));
}

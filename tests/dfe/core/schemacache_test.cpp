// Compiled schemas are kept between validations, and a schema file changed
// on disk is compiled again.
#include "dfe/core/vorudfessl.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace dfe;

namespace {

QByteArray xsd(const char *tipo) {
  return QByteArray("<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                    "<xs:element name=\"a\" type=\"xs:") +
         tipo + "\"/></xs:schema>";
}

} // namespace

class SchemaEmCache : public TempDirTest {};

TEST_F(SchemaEmCache, ArquivoAlteradoEhCompiladoDeNovo) {
  TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(xsLibXml2);
  const QString arq = writeFile(QStringLiteral("a.xsd"), xsd("string"));
  QString erro;
  EXPECT_TRUE(ssl.Validar(QStringLiteral("<a>texto</a>"), arq, erro)) << erro.toStdString();
  EXPECT_TRUE(ssl.Validar(QStringLiteral("<a>outro</a>"), arq, erro)) << erro.toStdString();
  writeFile(QStringLiteral("a.xsd"), xsd("integer"));
  EXPECT_FALSE(ssl.Validar(QStringLiteral("<a>texto</a>"), arq, erro));
  EXPECT_FALSE(erro.isEmpty());
  EXPECT_TRUE(ssl.Validar(QStringLiteral("<a>12</a>"), arq, erro)) << erro.toStdString();
  // A broken schema is reported, not kept.
  writeFile(QStringLiteral("a.xsd"), "<xs:schema");
  EXPECT_FALSE(ssl.Validar(QStringLiteral("<a>12</a>"), arq, erro));
  writeFile(QStringLiteral("a.xsd"), xsd("string"));
  EXPECT_TRUE(ssl.Validar(QStringLiteral("<a>texto</a>"), arq, erro)) << erro.toStdString();
}

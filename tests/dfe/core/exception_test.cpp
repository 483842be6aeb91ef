#include "dfe/core/vorudfeexception.h"

#include "qstringprint.h"

#include <gtest/gtest.h>

using namespace dfe;

TEST(VORuDFeException, FamilyCarriesTheMessageUnchangedAndIsCaughtByItsBases) {
  const QString text = QStringLiteral("Certificado não informado.\nVerifique");
  const auto raise = [&](int kind) {
    switch (kind) {
    case 0:
      throw EVORuDFeException(text);
    case 1:
      throw EVORuDFeException::CreateDef(text);
    case 2:
      throw EVORuDFeExceptionNoPrivateKey(text);
    default:
      throw EVORuDFeExceptionTimeOut(text);
    }
  };
  for (int kind = 0; kind < 4; ++kind) {
    try {
      raise(kind);
      ADD_FAILURE() << kind;
    } catch (const EVORuDFeException &e) {
      EXPECT_EQ(e.message(), text) << kind;
      EXPECT_STREQ(e.what(), text.toUtf8().constData());
    }
  }
  EXPECT_THROW(raise(2), ZEDIvIzidireva);
  EXPECT_THROW(raise(3), Exception);
  EXPECT_THROW(raise(3), EVORuDFeExceptionTimeOut);
}

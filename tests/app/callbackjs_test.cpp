#include "app/callbackjs.h"
#include "alvocallback.h"

#include <QDate>
#include <QObject>

#include <gtest/gtest.h>

namespace {

QString b64(const char *utf8) { return QString::fromLatin1(QByteArray(utf8).toBase64()); }

TEST(CallBackJS, CallsByNameWithTypedArgumentsAndRefusesWhatItCannotCall) {
  TCallBackJS ponte;
  Alvo alvo;
  // Without a target nothing can be called.
  EXPECT_FALSE(ponte.TryGetValue(QStringLiteral("Soma"), {b64("1"), b64("2")}));
  EXPECT_EQ(&ponte.ClassProvider(&alvo), &ponte);

  EXPECT_TRUE(ponte.TryGetValue(QStringLiteral("Soma"), {b64("40"), b64("-2")}));
  EXPECT_EQ(alvo.inteiro, 38);
  EXPECT_TRUE(ponte.TryGetValue(QStringLiteral("Valor"), {b64("1.234,56")}));
  EXPECT_DOUBLE_EQ(alvo.valor, 1234.56);
  EXPECT_TRUE(ponte.TryGetValue(QStringLiteral("Nome"), {b64("Jo\xc3\xa3o%20da%20silva%2")}));
  EXPECT_EQ(alvo.texto, QStringLiteral("João da silva%2"));
  EXPECT_TRUE(ponte.TryGetValue(QStringLiteral("Misto"), {b64("a%20B"), b64("7"), b64("ignored")}));
  EXPECT_EQ(alvo.texto, QStringLiteral("a B"));
  EXPECT_EQ(alvo.inteiro, 7);
  EXPECT_FALSE(alvo.data.isValid()); // another kind gets an empty value
  const int chamadas = alvo.chamadas;

  const struct {
    const char *metodo;
    QStringList params;
  } recusas[] = {
      {"Inexistente", {}},
      {"NaoPublicado", {b64("1")}},
      {"Soma", {b64("1")}},        // an entry missing
      {"Soma", {b64("x"), b64("1")}}, // not a number
      {"Soma", {b64("99999999999"), b64("1")}}, // beyond an int
      {"Valor", {b64("abc")}},
      {"soma", {b64("1"), b64("2")}}, // names are exact
  };
  for (const auto &r : recusas)
    EXPECT_FALSE(ponte.TryGetValue(QString::fromLatin1(r.metodo), r.params)) << r.metodo;
  EXPECT_EQ(alvo.chamadas, chamadas);
  EXPECT_EQ(alvo.inteiro, 7);
}

TEST(CallBackJS, ATargetDestroyedIsNoLongerCalled) {
  TCallBackJS ponte;
  {
    Alvo alvo;
    ponte.ClassProvider(&alvo);
  }
  EXPECT_FALSE(ponte.TryGetValue(QStringLiteral("Soma"), {b64("1"), b64("2")}));
  EXPECT_EQ(&CallBackJS(), &CallBackJS());
}

} // namespace

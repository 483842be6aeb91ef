// Fuzz target of the CEP and CNPJ lookup answers. Any body gives addresses (or
// a company) or raises Exception; a CEP read is text the service sent or eight digits; no
// field holds a number in exponent form.
#include "platform/rtl/exception.h"
#include "registers/buscacep.h"
#include "registers/dmrotinas.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool oitoDigitos(const QString &s) {
  if (s.size() != 8) return false;
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

void confere(const QJsonObject &o, const char *nome, const QString &lido) {
  const QJsonValue v = o.value(QLatin1String(nome));
  if (v.isString()) {
    if (lido != v.toString().trimmed()) std::abort();
  } else if (v.isDouble()) {
    if (lido.contains(QLatin1Char('e')) || lido.contains(QLatin1Char('E'))) std::abort();
  } else if (!lido.isEmpty()) {
    std::abort();
  }
}

void confereCep(const QJsonObject &o, const char *nome, const QString &lido) {
  const QJsonValue v = o.value(QLatin1String(nome));
  if (v.isString() ? lido != v.toString().trimmed() : !lido.isEmpty() && !oitoDigitos(lido)) std::abort();
}

} // namespace

int FuzzConsultas(const std::uint8_t *data, std::size_t size) {
  const QByteArray corpo(reinterpret_cast<const char *>(data), qsizetype(size));
  const QJsonDocument json = QJsonDocument::fromJson(corpo);
  try {
    const QList<TEnderecoCEP> enderecos = TBuscaCEP::LerResposta(corpo);
    if (json.isObject() && enderecos.size() == 1) {
      const QJsonObject o = json.object();
      confereCep(o, "cep", enderecos[0].CEP);
      confere(o, "logradouro", enderecos[0].Logradouro);
      confere(o, "complemento", enderecos[0].Complemento);
      confere(o, "ibge", enderecos[0].IBGE_Municipio);
    }
  } catch (const Exception &) {
  }
  if (json.isObject()) {
    const QJsonObject o = json.object();
    try {
      const TPessoa p = LerPessoaCNPJ(o);
      confere(o, "numero", p.numero);
      confere(o, "razao_social", p.razao);
      confereCep(o, "cep", p.cep);
    } catch (const Exception &) {
      // An answer without a key of the record is refused whole.
    }
  }
  return 0;
}

#ifdef TARVENDO_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) { return FuzzConsultas(data, size); }
#endif

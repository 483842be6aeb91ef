#pragma once
// The bare floor of the product searches: one statement through the Firebird
// client alone, its parameters (an INTEGER or a VARCHAR each) set in order,
// every row fetched. Returns the number of rows.
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <QtGlobal>

#include <cstring>
#include <string>
#include <variant>
#include <vector>

using ParametroCru = std::variant<int, const char *>;

inline int ConsultaCrua(Firebird::IAttachment *att, Firebird::ThrowStatusWrapper &st, const char *sql,
                        const std::vector<ParametroCru> &parametros) {
  using namespace Firebird;
  ITransaction *tra = att->startTransaction(&st, 0, nullptr);
  IStatement *stmt = att->prepare(&st, tra, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
  IMessageMetadata *in = stmt->getInputMetadata(&st);
  std::vector<char> entrada(in->getMessageLength(&st));
  for (unsigned i = 0; i < parametros.size(); ++i) {
    *reinterpret_cast<short *>(entrada.data() + in->getNullOffset(&st, i)) = 0;
    char *campo = entrada.data() + in->getOffset(&st, i);
    if (const int *v = std::get_if<int>(&parametros[i])) {
      *reinterpret_cast<int *>(campo) = *v;
    } else {
      const char *texto = std::get<const char *>(parametros[i]);
      const size_t n = std::strlen(texto);
      *reinterpret_cast<quint16 *>(campo) = quint16(n);
      std::memcpy(campo + 2, texto, n);
    }
  }
  IMessageMetadata *out = stmt->getOutputMetadata(&st);
  std::vector<char> buffer(out->getMessageLength(&st));
  IResultSet *rs = stmt->openCursor(&st, tra, in, entrada.data(), out, 0);
  int rows = 0;
  while (rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) {
    benchmark::DoNotOptimize(buffer.data());
    ++rows;
  }
  rs->close(&st);
  in->release();
  out->release();
  stmt->free(&st);
  tra->commit(&st);
  return rows;
}

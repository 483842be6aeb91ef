#include "fuzzrunner.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <exception>

namespace fuzz {

QByteArray Mutate(const QByteArray &seed, const Corpus &corpus, std::mt19937 &rng) {
  QByteArray out = seed;
  const int steps = 1 + int(rng() % 4);
  for (int s = 0; s < steps; ++s) {
    const int pos = out.isEmpty() ? 0 : int(rng() % (out.size() + 1));
    switch (rng() % 5) {
    case 0:
      if (!out.isEmpty() && pos < out.size()) out[pos] = char(rng() % 256);
      break;
    case 1:
      if (!corpus.tokens.empty()) out.insert(pos, corpus.tokens[rng() % corpus.tokens.size()]);
      break;
    case 2:
      out.remove(pos, int(rng() % 8));
      break;
    case 3:
      if (!out.isEmpty()) out.insert(pos, out.mid(int(rng() % out.size()), int(rng() % 16)));
      break;
    default: {
      if (corpus.seeds.empty()) break;
      const QByteArray &other = corpus.seeds[rng() % corpus.seeds.size()];
      out.truncate(pos);
      out.append(other.mid(other.isEmpty() ? 0 : int(rng() % other.size())));
      break;
    }
    }
  }
  return out;
}

namespace {

bool feed(Target target, const QByteArray &input) {
  try {
    target(reinterpret_cast<const std::uint8_t *>(input.constData()), std::size_t(input.size()));
    return true;
  } catch (const std::exception &e) {
    ADD_FAILURE() << "exception " << e.what() << " for input " << input.toHex().toStdString();
  } catch (...) {
    ADD_FAILURE() << "unknown exception for input " << input.toHex().toStdString();
  }
  return false;
}

} // namespace

int RunSeeded(Target target, const Corpus &corpus, std::uint32_t seed, int maxInputs, int maxMs) {
  int runs = 0;
  for (const QByteArray &s : corpus.seeds) {
    if (!feed(target, s)) return runs;
    ++runs;
  }
  if (corpus.seeds.empty()) return runs;
  std::mt19937 rng(seed);
  QElapsedTimer clock;
  clock.start();
  for (; runs < maxInputs && clock.elapsed() < maxMs; ++runs) {
    const QByteArray input = Mutate(corpus.seeds[rng() % corpus.seeds.size()], corpus, rng);
    if (!feed(target, input)) break;
  }
  return runs;
}

} // namespace fuzz

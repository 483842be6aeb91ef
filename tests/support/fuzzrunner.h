#pragma once
// Runs a fuzz target inside the normal test run: a fixed seed, a small corpus
// and a bounded number of mutations, so that every run feeds the same inputs
// and a finding reproduces. The same target builds as a libFuzzer program
// with clang.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace fuzz {

using Target = int (*)(const std::uint8_t *data, std::size_t size);

struct Corpus {
  std::vector<QByteArray> seeds;  // valid and broken inputs to start from
  std::vector<QByteArray> tokens; // pieces the mutations splice in
};

// One to four edits of seed: a byte changed, a token inserted, bytes removed,
// a piece of the input repeated, or the tail of another seed spliced on.
QByteArray Mutate(const QByteArray &seed, const Corpus &corpus, std::mt19937 &rng);

// Feeds every seed, then mutations until maxInputs or maxMs, whichever ends
// first; an exception out of the target fails the test with the input in hex.
// Answers the number of inputs fed.
int RunSeeded(Target target, const Corpus &corpus, std::uint32_t seed, int maxInputs = 30000, int maxMs = 3000);

} // namespace fuzz

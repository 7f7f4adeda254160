// Native timing of the word diff on the benchmark inputs.
// Usage: word_bench INPUT.json... [--benchmark_* flags]
// Each input is {"a": [keys], "b": [keys]} as written by bench/word/generate.mjs.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "text/key_interner.h"
#include "text/word_sequence_diff.h"

namespace {

struct Input {
  std::vector<std::string> a;
  std::vector<std::string> b;
};

// From string keys to hunks, interning included.
void internAndDiff(benchmark::State& state, const Input* in) {
  for (auto _ : state) {
    auto hunks = jx::text::wordSequenceDiff(std::span<const std::string>(in->a), in->b);
    benchmark::DoNotOptimize(hunks.data());
    state.counters["hunks"] = static_cast<double>(hunks.size());
  }
}

// The diff alone, on keys interned beforehand.
void diffOnly(benchmark::State& state, const Input* in) {
  jx::text::KeyInterner interner;
  const std::vector<int32_t> a = interner.internAll(in->a);
  const std::vector<int32_t> b = interner.internAll(in->b);
  for (auto _ : state) {
    auto hunks = jx::text::wordSequenceDiffDense(a, b, interner.size());
    benchmark::DoNotOptimize(hunks.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<std::unique_ptr<Input>> inputs;
  for (int i = 1; i < argc; ++i) {
    std::ifstream file(argv[i]);
    if (!file) {
      std::fprintf(stderr, "word_bench: cannot read %s\n", argv[i]);
      return 2;
    }
    const nlohmann::json doc = nlohmann::json::parse(file);
    auto in = std::make_unique<Input>();
    in->a = doc.at("a").get<std::vector<std::string>>();
    in->b = doc.at("b").get<std::vector<std::string>>();
    std::string name = argv[i];
    name = name.substr(name.find_last_of('/') + 1);
    benchmark::RegisterBenchmark(("intern+diff/" + name).c_str(), internAndDiff, in.get())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("diff/" + name).c_str(), diffOnly, in.get())
        ->Unit(benchmark::kMillisecond);
    inputs.push_back(std::move(in));
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

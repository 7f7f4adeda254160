// Native benchmark of the document engine on two generated 200-page
// documents (about 100,000 words each). `document_bench --write DIR` writes
// the same pair as a compare request (request.json) and as plain text
// (original.txt, modified.txt) for the WebAssembly and peer runs.

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <string>

#include "document/compare_documents.h"
#include "document/reply_json.h"
#include "generated_documents.h"

namespace {

const jx::document::CompareRequest& pair() {
  static const jx::document::CompareRequest request = jx::bench::generatedPair();
  return request;
}

void BM_CompareDocuments(benchmark::State& state) {
  const auto& request = pair();
  size_t changes = 0;
  for (auto _ : state) {
    const auto result = jx::document::compareDocuments(request);
    changes = result.changes.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["words"] = static_cast<double>(request.original.size());
  state.counters["changes"] = static_cast<double>(changes);
}
BENCHMARK(BM_CompareDocuments)->Unit(benchmark::kMillisecond);

void BM_CompareAndWriteReply(benchmark::State& state) {
  const auto& request = pair();
  for (auto _ : state) {
    benchmark::DoNotOptimize(jx::document::okReplyJson(jx::document::compareDocuments(request)));
  }
}
BENCHMARK(BM_CompareAndWriteReply)->Unit(benchmark::kMillisecond);

int writeData(const std::string& dir) {
  const auto& request = pair();
  std::ofstream(dir + "/request.json") << jx::bench::requestJson(request);
  std::ofstream(dir + "/original.txt") << jx::bench::plainText(request.original);
  std::ofstream(dir + "/modified.txt") << jx::bench::plainText(request.modified);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) return writeData(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

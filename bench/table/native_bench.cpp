// Times the native table engine on one request file, all in one process.
//
//   bench_table_native REQUEST.json [RUNS]
//     JSON request text in, JSON reply text out (parse, align, diff, HTML, JSON).
//   bench_table_native --engine REQUEST.json [RUNS]
//     From parsed grids to the diff table: align, then buildDiffTable with the
//     request's flags. Parsing happens before each run and is not timed. Also
//     prints each step's median (wall and CPU) and a digest of the diff
//     table's cells.
//
// Huge pages as the command-line driver uses them: run with
// GLIBC_TUNABLES=glibc.malloc.hugetlb=1 in the environment.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "alignment.h"
#include "diff_table.h"
#include "table_worker.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double cpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// FNV-1a over every cell of the diff table, rows and cells delimited.
std::uint64_t digest(const jx::sheet::DiffTable& t) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  const auto feed = [&](const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
      h = (h ^ static_cast<unsigned char>(p[i])) * 0x100000001b3ULL;
  };
  for (const jx::sheet::DiffRow& row : t.rows) {
    for (const jx::sheet::DiffCell& c : row.cells) {
      const std::string_view text = t.text(c);
      feed(text.data(), text.size());
      feed("\x1f", 1);
    }
    feed("\x1e", 1);
  }
  return h;
}

int jsonToJson(const std::string& request, int runs) {
  std::vector<double> ms;
  std::size_t replySize = 0;
  for (int i = 0; i < runs; ++i) {
    jx::sheet::TableWorker worker;
    const auto t0 = Clock::now();
    std::string reply = worker.handleJson(request);
    ms.push_back(msSince(t0));
    replySize = reply.size();
  }
  std::sort(ms.begin(), ms.end());
  std::printf("{\"median_ms\":%.2f,\"min_ms\":%.2f,\"runs\":%d,\"reply_bytes\":%zu}\n",
              ms[ms.size() / 2], ms.front(), runs, replySize);
  return 0;
}

int gridsToDiffTable(const std::string& request, int runs) {
  std::vector<double> wall, cpu;
  std::vector<std::string> order;  // step names in the order first seen
  std::map<std::string, std::vector<double>> steps, stepsCpu;
  std::size_t outputRows = 0;
  std::uint64_t hash = 0;
  for (int i = 0; i < runs; ++i) {
    jx::sheet::ParsedRequest req;
    std::string error;
    if (!jx::sheet::parseRequest(request, req, error) || req.type != "diff") {
      std::fprintf(stderr, "not a diff request: %s\n", error.c_str());
      return 1;
    }
    auto last = Clock::now();
    double lastCpu = cpuMs();
    const auto record = [&](const char* name) {
      const auto now = Clock::now();
      const double cpu = cpuMs();
      if (!steps.count(name)) order.emplace_back(name);
      steps[name].push_back(std::chrono::duration<double, std::milli>(now - last).count());
      stepsCpu[name].push_back(cpu - lastCpu);
      last = now;
      lastCpu = cpu;
    };
    const double c0 = cpuMs();
    const auto t0 = Clock::now();
    last = t0;
    lastCpu = c0;
    jx::sheet::Alignment al =
        jx::sheet::align(std::move(req.original), std::move(req.modified), record);
    jx::sheet::DiffTable table = jx::sheet::buildDiffTable(al, req.flags);
    record("diff table");
    wall.push_back(msSince(t0));
    cpu.push_back(cpuMs() - c0);
    outputRows = table.rows.size();
    hash = digest(table);
  }
  std::printf("{\"median_ms\":%.2f,\"min_ms\":%.2f,\"cpu_ms\":%.2f,\"runs\":%d,", median(wall),
              *std::min_element(wall.begin(), wall.end()), median(cpu), runs);
  std::printf("\"output_rows\":%zu,\"digest\":\"%016llx\",\"steps\":{", outputRows,
              static_cast<unsigned long long>(hash));
  for (std::size_t i = 0; i < order.size(); ++i) {
    std::printf("%s\"%s\":%.2f", i ? "," : "", order[i].c_str(), median(steps[order[i]]));
  }
  std::printf("},\"steps_cpu\":{");
  for (std::size_t i = 0; i < order.size(); ++i) {
    std::printf("%s\"%s\":%.2f", i ? "," : "", order[i].c_str(), median(stepsCpu[order[i]]));
  }
  std::printf("}}\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool engine = argc > 1 && std::strcmp(argv[1], "--engine") == 0;
  const int first = engine ? 2 : 1;
  if (argc <= first) {
    std::fputs("usage: bench_table_native [--engine] REQUEST.json [RUNS]\n", stderr);
    return 2;
  }
  const std::string request = readFile(argv[first]);
  const int runs = argc > first + 1 ? std::max(1, std::atoi(argv[first + 1])) : 5;
  return engine ? gridsToDiffTable(request, runs) : jsonToJson(request, runs);
}

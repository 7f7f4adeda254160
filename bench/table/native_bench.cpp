// Times the native table engine on one request file: JSON request in, JSON
// reply out, all in one process. Usage: bench_table_native REQUEST.json [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "table_worker.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: bench_table_native REQUEST.json [RUNS]\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string request = ss.str();
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  std::vector<double> ms;
  std::size_t replySize = 0;
  for (int i = 0; i < runs; ++i) {
    jx::sheet::TableWorker worker;
    auto t0 = std::chrono::steady_clock::now();
    std::string reply = worker.handleJson(request);
    auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    replySize = reply.size();
  }
  std::sort(ms.begin(), ms.end());
  std::printf("{\"median_ms\":%.2f,\"min_ms\":%.2f,\"runs\":%d,\"reply_bytes\":%zu}\n",
              ms[ms.size() / 2], ms.front(), runs, replySize);
  return 0;
}

// Times one operation with Google Benchmark in the state the program has set
// up so far, then forgets it, so a benchmark program can build its state step
// by step and measure at each step.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

template <typename F>
void Measure(const char* what, F f) {
  static benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_None);
  benchmark::RegisterBenchmark(what, [&f](benchmark::State& state) {
    for (auto _ : state) f();
  })->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::ClearRegisteredBenchmarks();
}

// The median of several timed runs of f, in milliseconds, for figures set
// beside a command run in the same program (cat, cp).
template <typename F>
double MedianMs(F f, int runs = 9) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    f();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// Times one operation with Google Benchmark in the state the program has set
// up so far, then forgets it, so a benchmark program can build its state step
// by step and measure at each step.
#pragma once

#include <benchmark/benchmark.h>

template <typename F>
void Measure(const char* what, F f) {
  static benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_None);
  benchmark::RegisterBenchmark(what, [&f](benchmark::State& state) {
    for (auto _ : state) f();
  })->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::ClearRegisteredBenchmarks();
}

// Cost of the sun-and-moon computation: one SunMoonTimes call (what the chart
// does for each day it shows, while "Calculating" is up), and a year of daily
// calls (what creelbox-solunar --days 365 does).
#include "astro/sunmoon.h"

#include <benchmark/benchmark.h>

#include "app/dates.h"
#include "tui/screen_virtual.h"

namespace {

void OneDay(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(astro::SunMoonTimes(41.85, 87.65, 6, 21, 1990));
}
BENCHMARK(OneDay)->Unit(benchmark::kMicrosecond);

void AYearOfDays(benchmark::State& state) {
  const std::int32_t first = app::DayNumber(1, 1, 2024);
  for (auto _ : state) {
    for (std::int32_t J = first; J < first + 366; ++J) {
      std::int16_t m, d, y;
      app::Julian2Date(J, m, d, y);
      benchmark::DoNotOptimize(astro::SunMoonTimes(41.85, 87.65, m, d, y));
    }
  }
}
BENCHMARK(AYearOfDays)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The astro library comes with the toolkit (the date messages); the virtual
  // screen stands in for the terminal as in the other benchmarks.
  tui::virt::Reset();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

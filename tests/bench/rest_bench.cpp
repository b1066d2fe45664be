// Today's handhelds' game at rest: how often an empty poll wakes it, and so how
// long a press made just after one waits for the next (at most one rest).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "toolkit/toolkit.h"

namespace {

void BM_EmptyPollAtRest(benchmark::State& state)
{
    ModuleEvent event = {};
    for (auto _ : state) {
        toolkit.pollEvent(&event);
        benchmark::DoNotOptimize(event);
    }
    state.counters["wakeups_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                              benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyPollAtRest)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (!toolkit.start()) {
        fprintf(stderr, "the toolkit did not start\n");
        return 1;
    }
    toolkit.flushEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

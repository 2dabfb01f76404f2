// The entry point of the simulation benchmarks: kernels are measured as simulation workers run them,
// with subnormal floats flushed to zero.
#include <benchmark/benchmark.h>

#include "node/denormals.h"

int main(int argc, char** argv) {
  flushDenormalsOnThisThread();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

#pragma once

// Pairs a benchmark with the baseline it is measured against. After the run, the benchmark
// program prints, for every run of the benchmark (each argument and thread count), the baseline
// run's time divided by its own: above 1 means faster than the baseline.
//
// Register from a static initialiser next to the benchmarks:
//   static const bool registered = RegisterBenchmarkBaseline("PooledHeap", "SystemMalloc");
bool RegisterBenchmarkBaseline(const char* benchmark, const char* baseline);

#pragma once

#include <string>

// Benchmarks whose subject is fixed for a process once started (the collector's mode) run it in
// a child: the benchmark program starts itself again with a child name and one argument, and the
// child's entry prints its results on standard output for the parent to read.

typedef int (*BenchmarkChildEntry)(const char* argument);
void RegisterBenchmarkChild(const char* name, BenchmarkChildEntry entry);

#define KS_BENCHMARK_CHILD(name, entry)                                                                                \
    static const bool s_child_##entry = [] {                                                                           \
        RegisterBenchmarkChild(name, &entry);                                                                          \
        return true;                                                                                                   \
    }()

// Runs the registered child with the argument; true with its standard output when it exited with 0.
bool RunBenchmarkChild(const char* name, const std::string& argument, std::string& output);

// For the program's entry: when started as a child, runs the child's entry and gives its exit
// status; false for a normal start.
bool RunBenchmarkChildIfAsked(int argc, char** argv, int& status);

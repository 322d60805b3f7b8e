/*
 * Keeps the start in a function-local static, so the first call does the three steps in order and
 * later calls return at once.
 */
#include "Benchmarks/BenchmarkObjectModel.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Player/BuildClassList.h"

void StartBenchmarkObjectModel()
{
    static const bool started = [] {
        ExecuteRuntimeInitializations();
        RegisterAllClasses();
        ClassRegistry::Initialize();
        return true;
    }();
    (void)started;
}

#include "Benchmarks/BenchmarkObjectModel.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/ObjectModel/BuildClassList.h"
#include "Runtime/ObjectModel/ClassRegistry.h"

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

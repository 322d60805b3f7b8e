/*
 * Starts the object model inside a function-local static: the first call runs the steps in order,
 * registering classes before the registry initialises, and later calls do nothing.
 */
#include "Tests/Support/ObjectModelTestSupport.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Player/BuildClassList.h"
#include "Tests/Support/RuntimeTestSupport.h"

namespace kestrum::test
{
void EnsureObjectModelStarted()
{
    static const bool started = [] {
        EnsureMemoryManagerStarted();
        ExecuteRuntimeInitializations();
        RegisterAllClasses();
        ClassRegistry::Initialize();
        return true;
    }();
    (void)started;
}
}

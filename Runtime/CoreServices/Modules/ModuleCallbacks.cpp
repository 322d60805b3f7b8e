/*
 * Keeps the process-wide module record and starts it up once.
 */
#include "Runtime/CoreServices/Modules/ModuleCallbacks.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"

ModuleCallbacks& GetModuleCallbacks()
{
    static ModuleCallbacks callbacks;
    return callbacks;
}

void ModuleCallbacks::RunInitializeOnce(ModuleCallbacks& record, RegisterModulesFunction registerAll)
{
    if (record.initialized)
        return;
    // Has to come first: modules add their callbacks here, including those raised below.
    registerAll(record);
    ExecuteRuntimeInitializations();
    record.registered.Invoke(record);
    record.initialized = true;
}

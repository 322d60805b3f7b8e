/*
 * Keeps one callback record, built on first use, and runs module registration, runtime
 * initializations and the registered callbacks, in that order, on a record not yet marked
 * initialized.
 */
#include "Runtime/GraphicsDevice/ModuleCallbacks.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/Player/BuildModuleList.h"

ModuleCallbacks& GetModuleCallbacks()
{
    static ModuleCallbacks callbacks;
    return callbacks;
}

void ModuleCallbacks::RunInitializeOnce(ModuleCallbacks& record)
{
    if (record.initialized)
        return;
    RegisterAllModules(record);
    ExecuteRuntimeInitializations();
    record.registered.Invoke(record);
    // Set last, so the flag means that the callbacks have returned.
    record.initialized = true;
}

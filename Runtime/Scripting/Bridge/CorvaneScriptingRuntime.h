#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingRuntime.h"

// The engine's script seam over the Corvane runtime: installed while the runtime runs.
class CorvaneScriptingRuntime final : public IScriptingRuntime
{
public:
    // An engine-object wrapper holds its instance ID and native address right after the header.
    static constexpr size_t kWrapperInstanceIDOffset = 16;
    static constexpr size_t kWrapperCachedPtrOffset = 24;

    int32_t GetWrapperInstanceID(ScriptingObjectPtr wrapper) const override;
    void SetWrapperInstanceID(ScriptingObjectPtr wrapper, int32_t instanceID) override;
    void* GetWrapperCachedPtr(ScriptingObjectPtr wrapper) const override;
    void SetWrapperCachedPtr(ScriptingObjectPtr wrapper, void* native) override;
    ScriptingGCHandle NewGCHandle(ScriptingObjectPtr object, GCHandleKind kind) override;
    void FreeGCHandle(ScriptingGCHandle handle) override;
    ScriptingObjectPtr GetGCHandleTarget(ScriptingGCHandle handle) const override;
    bool ClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base) const override;
    const char* ClassGetName(ScriptingClassPtr klass) const override;
    [[noreturn]] void RaiseException(const char* namespaceName, const char* className, const char* message) override;
};

// Starts the runtime with its domain and installs the seam; stops both. The script manager's
// start-up and clean-up call these.
bool StartCorvaneScriptingRuntime(const char* domainName);
void StopCorvaneScriptingRuntime();

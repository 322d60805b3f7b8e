#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingRuntime.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace kestrum::test
{
// The script exception the fake runtime raises, as a C++ exception.
struct ScriptException
{
    std::string namespaceName;
    std::string className;
    std::string message;
};

// A script runtime for tests: wrappers with their two engine fields, classes with a parent, GC
// handles that are counted, and exceptions thrown as ScriptException. Installed while it lives.
class FakeScriptingRuntime : public IScriptingRuntime
{
public:
    FakeScriptingRuntime();
    ~FakeScriptingRuntime() override;
    FakeScriptingRuntime(const FakeScriptingRuntime&) = delete;
    FakeScriptingRuntime& operator=(const FakeScriptingRuntime&) = delete;

    // A new wrapper object with no native object bound.
    ScriptingObjectPtr NewWrapper();
    // Binds a wrapper to a native object as the script bridge does: ID and address first.
    void Bind(ScriptingObjectPtr wrapper, int32_t instanceID, void* native);
    ScriptingClassPtr NewClass(const char* name, ScriptingClassPtr parent);

    // Handles made and not freed yet, and whether one of them keeps the object alive.
    int LiveHandleCount() const { return static_cast<int>(m_Handles.size()); }
    bool IsKeptAlive(ScriptingObjectPtr object) const;
    int FreedUnknownHandleCount() const { return m_FreedUnknownHandles; }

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

private:
    struct Wrapper
    {
        int32_t instanceID = 0;
        void* native = nullptr;
    };
    struct Class
    {
        std::string name;
        const Class* parent = nullptr;
    };

    static Wrapper& AsWrapper(ScriptingObjectPtr object) { return *reinterpret_cast<Wrapper*>(object); }
    static const Class* AsClass(ScriptingClassPtr klass) { return reinterpret_cast<const Class*>(klass); }

    IScriptingRuntime* m_Previous;
    std::deque<Wrapper> m_Wrappers;
    std::deque<Class> m_Classes;
    std::map<ScriptingGCHandle, ScriptingObjectPtr> m_Handles;
    ScriptingGCHandle m_NextHandle = 1;
    int m_FreedUnknownHandles = 0;
};
}

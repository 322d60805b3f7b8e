/*
 * Stands in for the script runtime with plain C++ records whose addresses serve as the opaque
 * object and class pointers. Construction installs it and destruction restores the runtime found
 * before, so nested instances must end in reverse order. Handles live in a map from number to
 * object, from which the live count, the keep-alive test and the target lookup are all answered.
 */
#include "Tests/Support/FakeScriptingRuntime.h"

namespace kestrum::test
{
FakeScriptingRuntime::FakeScriptingRuntime() : m_Previous(GetScriptingRuntime())
{
    SetScriptingRuntime(this);
}

FakeScriptingRuntime::~FakeScriptingRuntime()
{
    SetScriptingRuntime(m_Previous);
}

ScriptingObjectPtr FakeScriptingRuntime::NewWrapper()
{
    // The deque matters: emplace_back leaves existing elements where they are, so wrapper pointers
    // given out earlier stay valid. NewClass relies on the same property for classes and their
    // parent links.
    m_Wrappers.emplace_back();
    return reinterpret_cast<ScriptingObjectPtr>(&m_Wrappers.back());
}

void FakeScriptingRuntime::Bind(ScriptingObjectPtr wrapper, int32_t instanceID, void* native)
{
    AsWrapper(wrapper).instanceID = instanceID;
    AsWrapper(wrapper).native = native;
}

ScriptingClassPtr FakeScriptingRuntime::NewClass(const char* name, ScriptingClassPtr parent)
{
    m_Classes.push_back(Class{name, AsClass(parent)});
    return reinterpret_cast<ScriptingClassPtr>(&m_Classes.back());
}

bool FakeScriptingRuntime::IsKeptAlive(ScriptingObjectPtr object) const
{
    for (const auto& [handle, target] : m_Handles)
    {
        if (target == object)
            return true;
    }
    return false;
}

int32_t FakeScriptingRuntime::GetWrapperInstanceID(ScriptingObjectPtr wrapper) const
{
    return AsWrapper(wrapper).instanceID;
}

void FakeScriptingRuntime::SetWrapperInstanceID(ScriptingObjectPtr wrapper, int32_t instanceID)
{
    AsWrapper(wrapper).instanceID = instanceID;
}

void* FakeScriptingRuntime::GetWrapperCachedPtr(ScriptingObjectPtr wrapper) const
{
    return AsWrapper(wrapper).native;
}

void FakeScriptingRuntime::SetWrapperCachedPtr(ScriptingObjectPtr wrapper, void* native)
{
    AsWrapper(wrapper).native = native;
}

// The kind is ignored, so IsKeptAlive counts handles of each kind alike. Numbers start at 1 and
// are not reused after a free.
ScriptingGCHandle FakeScriptingRuntime::NewGCHandle(ScriptingObjectPtr object, GCHandleKind)
{
    const ScriptingGCHandle handle = m_NextHandle++;
    m_Handles[handle] = object;
    return handle;
}

void FakeScriptingRuntime::FreeGCHandle(ScriptingGCHandle handle)
{
    // Freeing a handle twice, or one that was not made here, is counted for the test to check and
    // does not stop the run.
    if (m_Handles.erase(handle) == 0)
        ++m_FreedUnknownHandles;
}

ScriptingObjectPtr FakeScriptingRuntime::GetGCHandleTarget(ScriptingGCHandle handle) const
{
    auto found = m_Handles.find(handle);
    return found != m_Handles.end() ? found->second : nullptr;
}

// Walks up the parent chain starting at the class itself, so a class counts as its own subclass.
// With C under B under A, asking about C and A compares C, B, then A and succeeds.
bool FakeScriptingRuntime::ClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base) const
{
    for (const Class* walk = AsClass(klass); walk != nullptr; walk = walk->parent)
    {
        if (walk == AsClass(base))
            return true;
    }
    return false;
}

const char* FakeScriptingRuntime::ClassGetName(ScriptingClassPtr klass) const
{
    return AsClass(klass)->name.c_str();
}

void FakeScriptingRuntime::RaiseException(const char* namespaceName, const char* className, const char* message)
{
    throw ScriptException{namespaceName, className, message};
}
}

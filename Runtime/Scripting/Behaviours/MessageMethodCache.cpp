#include "Runtime/Scripting/Behaviours/MessageMethodCache.h"

#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"

ScriptingMethodPtr MessageMethodCache::Find(const char* name)
{
    const std::string_view key(name);
    {
        ScopedSpinLock lock(m_Lock);
        auto found = m_Methods.find(key);
        if (found != m_Methods.end())
            return found->second;
    }
    // Resolved outside the lock: the class's metadata never changes, so two threads that miss
    // together find the same method.
    ScriptingMethodPtr method = FindScriptMethodByName(m_Class, name, kFindMethodNoStatic);
    ScopedSpinLock lock(m_Lock);
    if (m_Methods.size() < kMaxNames)
        m_Methods.emplace(Name(key), method);
    return method;
}

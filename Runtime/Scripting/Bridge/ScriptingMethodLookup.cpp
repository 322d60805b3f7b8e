/*
 * Finds script classes and methods by walking the metadata of loaded classes. A name search first
 * resolves the class through one of three sources, then scans its methods and those of its bases
 * from the most derived class upwards. One filter decides every method match, so all searches
 * treat names, counts and flags alike. Nothing is cached: each call repeats the walk. The
 * replaceable class search is the only state kept here.
 */
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Metadata.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include <atomic>
#include <cstring>

namespace
{
std::atomic<ScriptClassLookup> s_Lookup{nullptr};

// Names must match exactly, including case. The flags combine as restrictions: kFindMethodNoStatic
// with kFindMethodNoInstance rejects every method, while 5 (kFindMethodNoStatic and
// kFindMethodNoParameters) leaves instance methods without parameters.
bool Accepts(const corvane::Method& method, const char* name, int parameterCount, int flags)
{
    if (strcmp(method.name, name) != 0 || method.isGenericDefinition)
        return false;
    if (parameterCount >= 0 && method.GetParameterCount() != parameterCount)
        return false;
    if ((flags & kFindMethodNoStatic) != 0 && method.IsStatic())
        return false;
    if ((flags & kFindMethodNoInstance) != 0 && !method.IsStatic())
        return false;
    if ((flags & kFindMethodNoParameters) != 0 && method.GetParameterCount() != 0)
        return false;
    return true;
}

const corvane::Method* FindOwnMethod(ScriptingClassPtr klass, const char* name, int parameterCount, int flags)
{
    // The first match in metadata order wins, so with a count of -1 the order decides between
    // overloads. Callers that need a particular overload must pass its parameter count.
    for (const corvane::Method& method : klass->GetMethods())
    {
        if (Accepts(method, name, parameterCount, flags))
            return &method;
    }
    return nullptr;
}
}

void SetScriptClassLookup(ScriptClassLookup lookup)
{
    s_Lookup.store(lookup, std::memory_order_release);
}

ScriptingClassPtr FindScriptingClass(const char* assemblyName, const char* namespaceName, const char* className)
{
    // An installed lookup replaces the search entirely: its null result is final, and neither the
    // manager nor the core library is asked afterwards.
    if (ScriptClassLookup lookup = s_Lookup.load(std::memory_order_acquire))
        return lookup(assemblyName, namespaceName, className);
    if (const ScriptingManager* manager = ScriptingManagerExists())
        return manager->FindClassInLoadedAssemblies(assemblyName, namespaceName, className);
    return corvane::CoreLibrary().GetImage().FindClass(namespaceName, className);
}

ScriptingClassPtr GetScriptingClassOrLog(const char* assemblyName, const char* namespaceName, const char* className)
{
    ScriptingClassPtr klass = FindScriptingClass(assemblyName, namespaceName, className);
    if (klass == nullptr)
        ErrorStringF("Unable to find type [%s]%s.%s", assemblyName, namespaceName, className);
    return klass;
}

ScriptingMethodPtr FindScriptingMethod(const char* assemblyName, const char* namespaceName, const char* className,
                                       const char* methodName)
{
    ScriptingClassPtr klass = FindScriptingClass(assemblyName, namespaceName, className);
    if (klass == nullptr)
        return nullptr;
    return ScriptingFindMethod(klass, methodName, -1, kFindMethodAnyFlags);
}

ScriptingMethodPtr GetScriptingMethodOrLog(const char* assemblyName, const char* namespaceName, const char* className,
                                           const char* methodName)
{
    ScriptingMethodPtr method = FindScriptingMethod(assemblyName, namespaceName, className, methodName);
    // A missing class and a missing method give the same message, since FindScriptingMethod
    // returns null for both.
    if (method.IsNull())
        ErrorStringF("Unable to find method %s in [%s]%s.%s", methodName, assemblyName, namespaceName, className);
    return method;
}

ScriptingMethodPtr ScriptingFindMethod(ScriptingClassPtr klass, const char* name, int parameterCount, int flags)
{
    // A derived class is searched before its bases, so an override hides the base method. An own
    // method with the wrong parameter count does not end the search: a base method that fits is
    // still found. A null class gives null.
    for (ScriptingClassPtr walk = klass; walk != nullptr; walk = walk->GetParent())
    {
        if (const corvane::Method* method = FindOwnMethod(walk, name, parameterCount, flags))
            return method;
        if ((flags & kFindMethodDontSearchBases) != 0)
            break;
    }
    return nullptr;
}

ScriptingMethodPtr FindScriptMethodByName(ScriptingClassPtr klass, const char* name, int flags)
{
    if (klass == nullptr)
        return nullptr;
    return ScriptingFindMethod(klass, name, -1, flags);
}

ScriptingMethodPtr FindMethodUpToClass(const char* name, ScriptingClassPtr klass, ScriptingClassPtr stopClass)
{
    // The stop class itself is not searched, so starting at it gives null. A null stop class lets
    // the walk run through all bases.
    for (ScriptingClassPtr walk = klass; walk != nullptr && walk != stopClass; walk = walk->GetParent())
    {
        if (const corvane::Method* method = FindOwnMethod(walk, name, -1, kFindMethodAnyFlags))
            return method;
    }
    return nullptr;
}

ScriptingClassPtr SkipGenericDefinitions(ScriptingClassPtr klass, ScriptingClassPtr stopClass)
{
    // The parent test keeps the walk from running off the top: a generic definition without a base
    // is returned as it is. Null comes back only for a null class.
    while (klass != nullptr && klass != stopClass && klass->IsGenericDefinition() && klass->GetParent() != nullptr)
        klass = klass->GetParent();
    return klass;
}

#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

// Finding script classes and methods by name, to prepare calls into script code.

// Flags of ScriptingFindMethod.
enum FindMethodFlags : int
{
    kFindMethodAnyFlags = 0,
    kFindMethodNoStatic = 1,
    kFindMethodNoInstance = 2,
    kFindMethodNoParameters = 4,
    // Only the class's own methods, not its bases'.
    kFindMethodDontSearchBases = 8,
};

// Replaces the class search behind FindScriptingClass (tests over fixture assemblies). Without it
// the script manager searches (the core library first, then every loaded script assembly in list
// order); without a script manager only the core library is searched.
typedef ScriptingClassPtr (*ScriptClassLookup)(const char* assemblyName, const char* namespaceName,
                                               const char* className);
void SetScriptClassLookup(ScriptClassLookup lookup);

// The first class with that namespace and name; the assembly name only serves messages.
ScriptingClassPtr FindScriptingClass(const char* assemblyName, const char* namespaceName, const char* className);
// The same; logs "Unable to find type [%s]%s.%s" when absent.
ScriptingClassPtr GetScriptingClassOrLog(const char* assemblyName, const char* namespaceName, const char* className);
ScriptingMethodPtr FindScriptingMethod(const char* assemblyName, const char* namespaceName, const char* className,
                                       const char* methodName);
// The same; logs "Unable to find method %s in [%s]%s.%s" when absent.
ScriptingMethodPtr GetScriptingMethodOrLog(const char* assemblyName, const char* namespaceName, const char* className,
                                           const char* methodName);

// The first method of the class (then of each base, unless flag 8) with that name and parameter
// count (-1: any) that the flags accept; uninstantiated generic methods never match.
ScriptingMethodPtr ScriptingFindMethod(ScriptingClassPtr klass, const char* name, int parameterCount, int flags);
// Null class gives null; otherwise any parameter count.
ScriptingMethodPtr FindScriptMethodByName(ScriptingClassPtr klass, const char* name, int flags);
// The own methods of the class, then of each base, stopping before the stop class.
ScriptingMethodPtr FindMethodUpToClass(const char* name, ScriptingClassPtr klass, ScriptingClassPtr stopClass);
// Walks up the bases while the class is a generic type definition, never past the stop class.
ScriptingClassPtr SkipGenericDefinitions(ScriptingClassPtr klass, ScriptingClassPtr stopClass);

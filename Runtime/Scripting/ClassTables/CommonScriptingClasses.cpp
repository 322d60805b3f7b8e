#include "Runtime/Scripting/ClassTables/CommonScriptingClasses.h"

#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"

namespace
{
constexpr const char kCoreAssembly[] = "mscorlib.dll";

ScriptingClassPtr SystemClass(const char* namespaceName, const char* name)
{
    return GetScriptingClassOrLog(kCoreAssembly, namespaceName, name);
}
}

void CommonScriptingClasses::Rebuild()
{
    RebuildRegisteredScriptingClassTables();
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    engineImage = core != nullptr && core->object != nullptr ? ScriptingClassGetImage(core->object) : nullptr;

    iEnumerator = SystemClass("System.Collections", "IEnumerator");
    systemObject = SystemClass("System", "Object");
    string = SystemClass("System", "String");
    int32 = SystemClass("System", "Int32");
    single = SystemClass("System", "Single");
    doubleClass = SystemClass("System", "Double");
    byteClass = SystemClass("System", "Byte");
    charClass = SystemClass("System", "Char");
    intPtr = SystemClass("System", "IntPtr");
    uInt16 = SystemClass("System", "UInt16");
    uInt32 = SystemClass("System", "UInt32");
    int16 = SystemClass("System", "Int16");
    int64 = SystemClass("System", "Int64");
    boolean = SystemClass("System", "Boolean");
    multicastDelegate = SystemClass("System", "MulticastDelegate");
    hashtable = SystemClass("System.Collections", "Hashtable");
    arrayList = SystemClass("System.Collections", "ArrayList");
    iList = SystemClass("System.Collections", "IList");
    iDictionary = SystemClass("System.Collections", "IDictionary");
    dateTime = SystemClass("System", "DateTime");
    iEnumeratorMoveNext = GetScriptingMethodOrLog(kCoreAssembly, "System.Collections", "IEnumerator", "MoveNext");
    iEnumeratorCurrent = GetScriptingMethodOrLog(kCoreAssembly, "System.Collections", "IEnumerator", "get_Current");
    iDisposableDispose = GetScriptingMethodOrLog(kCoreAssembly, "System", "IDisposable", "Dispose");
    enumClass = SystemClass("System", "Enum");
    floatArray = single != nullptr ? ScriptingGetArrayClass(single, 1) : nullptr;
}

#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"

#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/CommandLine.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include <string>
#include <vector>

namespace
{
constexpr const char kEngineAssembly[] = "KestrumEngine.dll";

// Main thread only, like every class table.
CoreScriptingClasses* s_Table = nullptr;

// While the script API is incomplete, many members the table asks for are not registered yet:
// with "-verbose" they are listed one a line and counted in a last line.
class MissingMembers
{
public:
    void Note(std::string description) { m_Descriptions.push_back(std::move(description)); }
    void Report() const
    {
        if (m_Descriptions.empty() || !HasCommandLineOption("verbose"))
            return;
        for (const std::string& description : m_Descriptions)
            LogStringF("Unable to find %s", description.c_str());
        LogStringF("%zu script API member%s not registered yet", m_Descriptions.size(),
                   m_Descriptions.size() == 1 ? "" : "s");
    }

private:
    std::vector<std::string> m_Descriptions;
};

ScriptingClassPtr FindCoreClass(const char* namespaceName, const char* className, MissingMembers& missing)
{
    ScriptingClassPtr klass = FindScriptingClass(kEngineAssembly, namespaceName, className);
    if (klass == nullptr)
        missing.Note(Format("type [%s]%s.%s", kEngineAssembly, namespaceName, className));
    return klass;
}

ScriptingMethodPtr FindCoreMethod(const char* namespaceName, const char* className, const char* methodName,
                                  MissingMembers& missing)
{
    ScriptingMethodPtr method = FindScriptingMethod(kEngineAssembly, namespaceName, className, methodName);
    if (method.IsNull())
        missing.Note(Format("method %s in [%s]%s.%s", methodName, kEngineAssembly, namespaceName, className));
    return method;
}

void FillCoreScriptingClasses(CoreScriptingClasses& table)
{
    MissingMembers missing;
#define KS_LOGGED_CLASS(field, namespaceName, className) table.field = FindCoreClass(namespaceName, className, missing);
#define KS_SILENT_CLASS(field, namespaceName, className)                                                               \
    table.field = FindScriptingClass(kEngineAssembly, namespaceName, className);
#define KS_LOGGED_METHOD(field, namespaceName, className, methodName)                                                  \
    table.field = FindCoreMethod(namespaceName, className, methodName, missing);
#define KS_SILENT_METHOD(field, namespaceName, className, methodName)                                                  \
    table.field = FindScriptingMethod(kEngineAssembly, namespaceName, className, methodName);
    KS_CORE_LOGGED_CLASS_ROWS(KS_LOGGED_CLASS)
    KS_CORE_SILENT_CLASS_ROWS(KS_SILENT_CLASS)
    KS_CORE_LOGGED_METHOD_ROWS(KS_LOGGED_METHOD)
    KS_CORE_SILENT_METHOD_ROWS(KS_SILENT_METHOD)
#undef KS_LOGGED_CLASS
#undef KS_SILENT_CLASS
#undef KS_LOGGED_METHOD
#undef KS_SILENT_METHOD
    missing.Report();
}
}

const CoreScriptingClasses* GetCoreScriptingClasses()
{
    static ScriptingClassTableSlot slot{&BuildCoreScriptingClasses, &FreeCoreScriptingClasses};
    EnsureScriptingClassTableBuilt(s_Table != nullptr, slot);
    return s_Table;
}

void BuildCoreScriptingClasses()
{
    CoreScriptingClasses* table = KS_NEW(CoreScriptingClasses, MemoryLabel::ScriptManager)();
    FillCoreScriptingClasses(*table);
    FreeCoreScriptingClasses();
    s_Table = table;
    UI::RectTransform::SetReapplyDrivenPropertiesFunction(&SendReapplyDrivenPropertiesToScript);
}

void FreeCoreScriptingClasses()
{
    UI::RectTransform::SetReapplyDrivenPropertiesFunction(nullptr);
    KS_DELETE(s_Table, MemoryLabel::ScriptManager);
    s_Table = nullptr;
}

void SendReapplyDrivenPropertiesToScript(UI::RectTransform& rectTransform)
{
    if (s_Table == nullptr || ScriptingManagerExists() == nullptr)
        return;
    ScriptingInvocation invocation(s_Table->sendReapplyDrivenProperties);
    invocation.logContextInstanceID = rectTransform.GetInstanceID();
    invocation.arguments.AddObject(GetScriptingWrapper(&rectTransform));
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

int GetCoreScriptingClassesRowCount()
{
    int rows = 0;
#define KS_COUNT_ROW(...) ++rows;
    KS_CORE_LOGGED_CLASS_ROWS(KS_COUNT_ROW)
    KS_CORE_SILENT_CLASS_ROWS(KS_COUNT_ROW)
    KS_CORE_LOGGED_METHOD_ROWS(KS_COUNT_ROW)
    KS_CORE_SILENT_METHOD_ROWS(KS_COUNT_ROW)
#undef KS_COUNT_ROW
    return rows;
}

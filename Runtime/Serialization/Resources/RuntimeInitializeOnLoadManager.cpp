#include "Runtime/Serialization/Resources/RuntimeInitializeOnLoadManager.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

namespace
{
template<class Vector>
bool IsIndexOf(int32_t index, const Vector& vector)
{
    return index >= 0 && static_cast<size_t>(index) < vector.size();
}
}

RuntimeInitializeOnLoadManager::RuntimeInitializeOnLoadManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

RuntimeInitializeOnLoadManager::~RuntimeInitializeOnLoadManager() = default;

int32_t RuntimeInitializeOnLoadManager::GetDynamicClassID() const
{
    return kClassID;
}

std::vector<RuntimeInitializeOnLoadManager::MethodToRun> RuntimeInitializeOnLoadManager::GetMethodsToRun(
    RunPoint point) const
{
    std::vector<MethodToRun> methods;
    if (point == RunPoint::kBeforeSceneAwake)
    {
        AppendMethods(m_BeforeKestrumMethodExecutionOrders, "m_BeforeKestrumMethodExecutionOrders", methods);
        AppendMethods(m_BeforeMethodExecutionOrders, "m_BeforeMethodExecutionOrders", methods);
    }
    else
    {
        AppendMethods(m_AfterKestrumMethodExecutionOrders, "m_AfterKestrumMethodExecutionOrders", methods);
        AppendMethods(m_AfterMethodExecutionOrders, "m_AfterMethodExecutionOrders", methods);
    }
    return methods;
}

void RuntimeInitializeOnLoadManager::AppendMethods(const OrderList& order, const char* listName,
                                                   std::vector<MethodToRun>& methods) const
{
    for (const int32_t methodIndex : order)
    {
        if (!IsIndexOf(methodIndex, m_ClassMethodInfos))
        {
            ErrorStringF(GetInstanceID(), "Skipping entry of '%s': method index %d is out of range (%zu methods).",
                         listName, methodIndex, m_ClassMethodInfos.size());
            continue;
        }
        const ClassMethodInfo& method = m_ClassMethodInfos[methodIndex];
        if (!IsIndexOf(method.m_ClassIndex, m_ClassInfos))
        {
            ErrorStringF(GetInstanceID(), "Skipping method '%s': class index %d is out of range (%zu classes).",
                         method.m_MethodName.c_str(), method.m_ClassIndex, m_ClassInfos.size());
            continue;
        }
        const ClassInfo& info = m_ClassInfos[method.m_ClassIndex];
        if (!IsIndexOf(info.m_AssemblyNameIndex, m_AssemblyNames) ||
            !IsIndexOf(info.m_NamespaceIndex, m_NamespaceNames))
        {
            ErrorStringF(GetInstanceID(),
                         "Skipping method '%s' of class '%s': assembly index %d or namespace index %d is out of range "
                         "(%zu assemblies, %zu namespaces).",
                         method.m_MethodName.c_str(), info.m_ClassName.c_str(), info.m_AssemblyNameIndex,
                         info.m_NamespaceIndex, m_AssemblyNames.size(), m_NamespaceNames.size());
            continue;
        }
        methods.push_back(MethodToRun{&m_AssemblyNames[info.m_AssemblyNameIndex],
                                      &m_NamespaceNames[info.m_NamespaceIndex], &info.m_ClassName, &method.m_MethodName,
                                      info.m_IsKestrumClass});
    }
}

template<class TransferFunction>
void RuntimeInitializeOnLoadManager::ClassInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_AssemblyNameIndex, "m_AssemblyNameIndex");
    transfer.Transfer(m_NamespaceIndex, "m_NamespaceIndex");
    transfer.Align();
    transfer.Transfer(m_ClassName, "m_ClassName");
    transfer.Align();
    transfer.Transfer(m_NumOfMethods, "m_NumOfMethods");
    transfer.Transfer(m_MethodIndex, "m_MethodIndex");
    transfer.Align();
    transfer.Transfer(m_IsKestrumClass, "m_IsKestrumClass");
    transfer.Align();
}

template<class TransferFunction>
void RuntimeInitializeOnLoadManager::ClassMethodInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ClassIndex, "m_ClassIndex");
    transfer.Transfer(m_MethodName, "m_MethodName");
    transfer.Align();
    transfer.Transfer(m_OrderNumber, "m_OrderNumber");
    transfer.Align();
}

template<class TransferFunction>
void RuntimeInitializeOnLoadManager::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(1);
    if constexpr (!TransferFunction::kIsRemapper)
    {
        transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
        transfer.Transfer(m_NamespaceNames, "m_NamespaceNames");
        transfer.Align();
        transfer.Transfer(m_ClassInfos, "m_ClassInfos");
        transfer.Align();
        transfer.Transfer(m_ClassMethodInfos, "m_ClassMethodInfos");
        transfer.Align();
        transfer.Transfer(m_BeforeKestrumMethodExecutionOrders, "m_BeforeKestrumMethodExecutionOrders");
        transfer.Transfer(m_AfterKestrumMethodExecutionOrders, "m_AfterKestrumMethodExecutionOrders");
        transfer.Transfer(m_BeforeMethodExecutionOrders, "m_BeforeMethodExecutionOrders");
        transfer.Transfer(m_AfterMethodExecutionOrders, "m_AfterMethodExecutionOrders");
        transfer.Align();
    }
}

IMPLEMENT_OBJECT_TRANSFER(RuntimeInitializeOnLoadManager)

RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManager()
{
    return static_cast<RuntimeInitializeOnLoadManager*>(GetManagerInSlotIfAny(kRuntimeInitializeOnLoadManagerSlot));
}

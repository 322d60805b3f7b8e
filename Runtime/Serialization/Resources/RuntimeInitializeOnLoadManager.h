#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"

#include <vector>

// The script methods marked to run on load (manager slot 19, loaded from the global managers file
// only): where each method's class lives, each method's name, and four lists of the order in
// which the engine's own and the game's methods run before and after a loaded scene's objects are
// awakened. The script bridge runs the resolved lists.
class RuntimeInitializeOnLoadManager : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = 300;
    static constexpr char kClassName[] = "RuntimeInitializeOnLoadManager";
    typedef GlobalGameManager Super;

    struct ClassInfo
    {
        int32_t m_AssemblyNameIndex = 0;
        int32_t m_NamespaceIndex = 0;
        CoreString m_ClassName;
        // Stored with the class; the order lists decide what runs.
        int32_t m_NumOfMethods = 0;
        int32_t m_MethodIndex = 0;
        bool m_IsKestrumClass = false;

        static constexpr size_t kMinimumStreamedSize = 24;
        static const char* GetTypeString() { return "ClassInfo"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    struct ClassMethodInfo
    {
        int32_t m_ClassIndex = 0;
        CoreString m_MethodName;
        // Stored with the method; the order lists decide what runs.
        int32_t m_OrderNumber = 0;

        static constexpr size_t kMinimumStreamedSize = 12;
        static const char* GetTypeString() { return "ClassMethodInfo"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    typedef std::vector<int32_t, stl_allocator<int32_t, MemoryLabel::Manager>> OrderList;

    // One method of an order list, with every index behind it checked.
    struct MethodToRun
    {
        const CoreString* assemblyName;
        const CoreString* namespaceName;
        const CoreString* className;
        const CoreString* methodName;
        bool isKestrumClass;
    };

    enum class RunPoint
    {
        // Before a loaded scene's objects are awakened.
        kBeforeSceneAwake,
        kAfterSceneAwake,
    };

    RuntimeInitializeOnLoadManager(MemoryLabel label, ObjectCreationMode mode);
    ~RuntimeInitializeOnLoadManager() override;

    int32_t GetDynamicClassID() const override;

    DECLARE_OBJECT_TRANSFER()

    // The methods of the engine's list, then the game's, for the point. The indices come from a data
    // file: an entry whose method, class, assembly or namespace index is out of range is logged
    // and skipped.
    std::vector<MethodToRun> GetMethodsToRun(RunPoint point) const;

    std::vector<CoreString> m_AssemblyNames;
    std::vector<CoreString> m_NamespaceNames;
    std::vector<ClassInfo> m_ClassInfos;
    std::vector<ClassMethodInfo> m_ClassMethodInfos;
    OrderList m_BeforeKestrumMethodExecutionOrders;
    OrderList m_AfterKestrumMethodExecutionOrders;
    OrderList m_BeforeMethodExecutionOrders;
    OrderList m_AfterMethodExecutionOrders;

private:
    void AppendMethods(const OrderList& order, const char* listName, std::vector<MethodToRun>& methods) const;
};

// The manager of slot 19, or null when the global managers file has none.
RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManager();

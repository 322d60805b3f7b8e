/*
 * Fills the load manager's tables from the "Namespace.Class.Method" names under
 * "runtimeInitializeOnLoad". ReadGroup turns the names of both groups into one list in the order
 * written; that list is then regrouped by class into the class and method tables, and finally
 * walked again in its original order to fill the execution orders. The tables refer to each other
 * by index, so the order of the appends matters. Names with faults are left out while the others
 * are still stored, so the caller learns of trouble only from the fault list.
 */
#include "Tools/kestrum-datagen/DescribedLoadMethods.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/TypeNames.h"
#include "Runtime/Serialization/Resources/RuntimeInitializeOnLoadManager.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr char kDescriptionKey[] = "runtimeInitializeOnLoad";

// One checked name. Its position in the list becomes its order number, counted over both groups
// together.
struct ListedMethod
{
    const corvane::Class* klass;
    std::string method;
    bool afterSceneLoad;
};

// The index of the text in the list, added at its end when it is new.
int32_t IndexOf(std::vector<CoreString>& texts, const char* text)
{
    // A linear search that keeps texts unique, so that classes of one assembly or namespace share
    // an index.
    const auto found = std::find(texts.begin(), texts.end(), CoreString(text));
    if (found != texts.end())
        return static_cast<int32_t>(found - texts.begin());
    texts.emplace_back(text);
    return static_cast<int32_t>(texts.size() - 1);
}

// Appends the names that can be resolved and records a fault for each of the others, without
// stopping at the first.
void ReadGroup(const rapidjson::Value& group, const std::string& path, bool afterSceneLoad,
               std::vector<ListedMethod>& listed, DescriptionFaults& faults)
{
    if (!group.IsArray())
    {
        faults.Add(path, "must be a list of \"Namespace.Class.Method\" names");
        return;
    }
    for (rapidjson::SizeType i = 0; i < group.Size(); ++i)
    {
        const std::string at = JsonElementPath(path, i);
        if (!group[i].IsString())
        {
            faults.Add(at, "must be a \"Namespace.Class.Method\" name");
            continue;
        }
        const std::string name = group[i].GetString();
        // Splits at the last dot: "Game.Setup.Run" gives the class "Game.Setup" and the method
        // "Run". A name without a dot has no class to look up and is reported whole as an unknown
        // one.
        const size_t dot = name.rfind('.');
        const corvane::Class* klass =
            dot == std::string::npos ? nullptr : corvane::FindClassByTypeName(name.substr(0, dot).c_str());
        if (klass == nullptr)
        {
            faults.Add(at, "no script class is named \"" + name.substr(0, dot) + "\"");
            continue;
        }
        const std::string method = name.substr(dot + 1);
        const corvane::Method* found = klass->FindMethodInHierarchy(method.c_str(), 0);
        // Only a static method can be listed, as there is no instance to run it on.
        if (found == nullptr || !found->IsStatic())
        {
            faults.Add(at, std::string("the class ") + klass->GetName() + " has no static method \"" + method +
                               "\" without parameters");
            continue;
        }
        listed.push_back({klass, method, afterSceneLoad});
    }
}
}

void DescribeRuntimeInitializeOnLoad(RuntimeInitializeOnLoadManager* loadMethods, const rapidjson::Value& document,
                                     DescriptionFaults& faults)
{
    const auto described = document.FindMember(kDescriptionKey);
    // Without the key the manager is left alone, and a null manager is no fault.
    if (described == document.MemberEnd())
        return;
    if (loadMethods == nullptr)
    {
        faults.Add(kDescriptionKey, "this build has no manager of the methods to run on load");
        return;
    }
    RuntimeInitializeOnLoadManager& manager = *loadMethods;
    if (!described->value.IsObject())
    {
        faults.Add(kDescriptionKey, "must be an object with \"beforeSceneLoad\" and \"afterSceneLoad\" lists");
        return;
    }
    std::vector<ListedMethod> listed;
    for (const auto& member : described->value.GetObject())
    {
        const std::string key = member.name.GetString();
        const std::string path = JsonMemberPath(kDescriptionKey, key);
        // Called for the groups in the order the description has them, so writing "afterSceneLoad"
        // first gives its methods the lower order numbers.
        if (key == "beforeSceneLoad" || key == "afterSceneLoad")
            ReadGroup(member.value, path, key == "afterSceneLoad", listed, faults);
        else
            faults.Add(path, "is not a group (\"beforeSceneLoad\" or \"afterSceneLoad\")");
    }

    // A class's methods lie side by side in the method list, classes in the order first named.
    std::vector<const corvane::Class*> classes;
    for (const ListedMethod& entry : listed)
        if (std::find(classes.begin(), classes.end(), entry.klass) == classes.end())
            classes.push_back(entry.klass);
    // Maps a position in listed to a position in the method table, since grouping by class changes
    // the order. For X.Init and Y.Go before the scene and X.Late after it, an empty manager's
    // table becomes X.Init, X.Late, Y.Go and this map holds 0, 2, 1.
    std::vector<int32_t> methodIndexOfEntry(listed.size());
    for (const corvane::Class* klass : classes)
    {
        RuntimeInitializeOnLoadManager::ClassInfo info;
        info.m_AssemblyNameIndex = IndexOf(manager.m_AssemblyNames, klass->GetImage()->GetAssembly().GetName());
        info.m_NamespaceIndex = IndexOf(manager.m_NamespaceNames, klass->GetNamespace());
        info.m_ClassName = klass->GetName();
        // Must be taken before the loop below appends: it is where this class's run of methods
        // starts. In the example X starts at 0 with 2 methods and Y at 2 with 1.
        info.m_MethodIndex = static_cast<int32_t>(manager.m_ClassMethodInfos.size());
        info.m_IsKestrumClass = &klass->GetImage()->GetAssembly() == &KestrumEngine::KestrumEngineAssembly();
        for (size_t i = 0; i < listed.size(); ++i)
        {
            if (listed[i].klass != klass)
                continue;
            RuntimeInitializeOnLoadManager::ClassMethodInfo method;
            // The class is appended only after its methods, so the present size is the index it is
            // about to get.
            method.m_ClassIndex = static_cast<int32_t>(manager.m_ClassInfos.size());
            method.m_MethodName = listed[i].method.c_str();
            // The position as written, not as grouped: X.Late is second in the table but has order
            // number 2.
            method.m_OrderNumber = static_cast<int32_t>(i);
            methodIndexOfEntry[i] = static_cast<int32_t>(manager.m_ClassMethodInfos.size());
            manager.m_ClassMethodInfos.push_back(method);
            ++info.m_NumOfMethods;
        }
        manager.m_ClassInfos.push_back(info);
    }
    for (size_t i = 0; i < listed.size(); ++i)
    {
        const bool engine = &listed[i].klass->GetImage()->GetAssembly() == &KestrumEngine::KestrumEngineAssembly();
        // The group and the method's assembly together choose one of four lists. Walking listed,
        // not the method table, keeps the written order: in the example, for script classes, the
        // list before the scene gets 0, 2 and the one after it gets 1.
        RuntimeInitializeOnLoadManager::OrderList& order =
            listed[i].afterSceneLoad
                ? (engine ? manager.m_AfterKestrumMethodExecutionOrders : manager.m_AfterMethodExecutionOrders)
                : (engine ? manager.m_BeforeKestrumMethodExecutionOrders : manager.m_BeforeMethodExecutionOrders);
        order.push_back(methodIndexOfEntry[i]);
    }
}

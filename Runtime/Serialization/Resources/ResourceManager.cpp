#include "Runtime/Serialization/Resources/ResourceManager.h"

#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/IPersistentManager.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

#include <algorithm>
#include <set>

namespace
{
constexpr int32_t kScriptClassID = 115;

// The class of the object: the loaded object's, else the one its file records.
int32_t ClassIDOf(int32_t instanceID)
{
    if (const Object* object = FindRegisteredObjectOnMainThread(instanceID))
        return object->GetClassID();
    return GetClassIDOfUnloadedObject(instanceID);
}
}

ResourceManager::ResourceManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

ResourceManager::~ResourceManager() = default;

bool ResourceManager::IsCollectorLeaf() const
{
    return true;
}

int32_t ResourceManager::GetDynamicClassID() const
{
    return kClassID;
}

ResourceManager::Range ResourceManager::GetPathRange(const CoreString& path) const
{
    CoreString lowered = path;
    for (char& c : lowered)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return m_Container.equal_range(lowered);
}

void ResourceManager::SortDependentAssets()
{
    std::sort(m_DependentAssets.begin(), m_DependentAssets.end(),
              [](const Dependency& a, const Dependency& b) { return a.m_Object < b.m_Object; });
}

const ResourceManager::Dependency* ResourceManager::FindDependency(int32_t instanceID) const
{
    const auto found = std::lower_bound(
        m_DependentAssets.begin(), m_DependentAssets.end(), instanceID,
        [](const Dependency& dependency, int32_t id) { return dependency.m_Object.GetInstanceID() < id; });
    if (found == m_DependentAssets.end() || found->m_Object.GetInstanceID() != instanceID)
        return nullptr;
    return &*found;
}

void ResourceManager::PreloadDependencies(int32_t instanceID)
{
    PreloadDependencyPass(instanceID, PreloadPass::kScriptsOnly);
    PreloadDependencyPass(instanceID, PreloadPass::kEverything);
}

void ResourceManager::PreloadDependencyPass(int32_t instanceID, PreloadPass pass)
{
    // Depth first with a stack of its own: the dependency chains come from a data file and may be
    // as deep as it likes.
    struct Frame
    {
        const Dependency* record;
        size_t next;
    };
    std::set<int32_t> visited;
    std::vector<Frame> stack;
    const auto enter = [&](int32_t id) {
        if (visited.count(id) != 0)
            return;
        const Dependency* record = FindDependency(id);
        if (record == nullptr)
            return;
        visited.insert(id);
        stack.push_back(Frame{record, 0});
    };

    enter(instanceID);
    while (!stack.empty())
    {
        Frame& top = stack.back();
        if (top.next == top.record->m_Dependencies.size())
        {
            stack.pop_back();
            continue;
        }
        const int32_t dependency = top.record->m_Dependencies[top.next++].GetInstanceID();
        if (pass == PreloadPass::kEverything || ClassIDOf(dependency) == kScriptClassID)
            InstanceIDToObject(dependency);
        enter(dependency);
    }
}

template<class TransferFunction>
void ResourceManager::Dependency::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Object, "m_Object");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
}

template<class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    if constexpr (TransferFunction::kIsReading)
        SortDependentAssets();
}

IMPLEMENT_OBJECT_TRANSFER(ResourceManager)

ResourceManager& GetResourceManager()
{
    return static_cast<ResourceManager&>(GetManagerInSlot(kResourceManagerSlot));
}

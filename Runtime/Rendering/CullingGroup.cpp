#include "Runtime/Rendering/CullingGroup.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"

namespace
{
// Main thread only, as is every use of culling groups.
dynamic_array<CullingGroup*>& Groups()
{
    static dynamic_array<CullingGroup*> groups(MemoryLabel::Culling);
    return groups;
}

constexpr ScriptingGCHandle kNoHandle = 0;
}

CullingGroup::CullingGroup(ScriptingObjectPtr scriptObject)
    : m_ScriptObject(scriptObject != nullptr ? ScriptingGCHandleNew(scriptObject, GCHandleKind::kNormal) : kNoHandle),
      m_RegistryIndex(-1)
{
    CullingGroupRegistry::Add(*this);
}

CullingGroup::~CullingGroup()
{
    CullingGroupRegistry::Remove(*this);
    if (m_ScriptObject != kNoHandle)
        ScriptingGCHandleFree(m_ScriptObject);
}

ScriptingObjectPtr CullingGroup::GetScriptObject() const
{
    return m_ScriptObject != kNoHandle ? ScriptingGCHandleGetTarget(m_ScriptObject) : nullptr;
}

size_t CullingGroupRegistry::GetCount()
{
    return Groups().size();
}

CullingGroup* CullingGroupRegistry::GetGroup(size_t index)
{
    KS_ASSERT(index < Groups().size());
    return Groups()[index];
}

void CullingGroupRegistry::Add(CullingGroup& group)
{
    group.m_RegistryIndex = static_cast<int>(Groups().size());
    Groups().push_back(&group);
}

void CullingGroupRegistry::Remove(CullingGroup& group)
{
    if (group.m_RegistryIndex < 0)
        return;
    dynamic_array<CullingGroup*>& groups = Groups();
    CullingGroup* last = groups.back();
    groups[group.m_RegistryIndex] = last;
    last->m_RegistryIndex = group.m_RegistryIndex;
    groups.resize_uninitialized(groups.size() - 1);
    group.m_RegistryIndex = -1;
    // An empty registry holds no memory, so nothing is left for the exit-time destructor to free.
    if (groups.empty())
        groups.shrink_to_fit();
}

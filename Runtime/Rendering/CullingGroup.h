#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstddef>

// A visibility query of script code: a set of bounding spheres that camera culling tests. Every
// live group is in the culling-group registry, which camera culling walks; a group leaves it when
// destroyed. This form holds the script twin and the registry place; the spheres, bands and
// events are added with the culling jobs.
class CullingGroup
{
public:
    // Registers the group; the script object (null allowed) is kept through a GC handle.
    explicit CullingGroup(ScriptingObjectPtr scriptObject);
    // Unregisters the group and frees its script handles.
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    ScriptingObjectPtr GetScriptObject() const;
    // The place in the registry; -1 when not registered.
    int GetRegistryIndex() const { return m_RegistryIndex; }

private:
    friend class CullingGroupRegistry;

    ScriptingGCHandle m_ScriptObject;
    int m_RegistryIndex;
};

// The live culling groups in one array. Removal moves the last group into the freed place.
class CullingGroupRegistry
{
public:
    static size_t GetCount();
    static CullingGroup* GetGroup(size_t index);

private:
    friend class CullingGroup;
    static void Add(CullingGroup& group);
    static void Remove(CullingGroup& group);
};

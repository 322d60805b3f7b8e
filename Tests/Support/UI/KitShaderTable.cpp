/*
 * Installs a script mapper holding one minimal shader for each given name, so that lookups by name
 * work without real shader assets. Names are entered in the object-to-name map, and the reverse
 * map has to be rebuilt from it after each change. The table owns the mapper and the shaders it
 * produced.
 */
#include "Tests/Support/UI/KitShaderTable.h"

#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

#include <string>

namespace kestrum::test
{
KitShaderTable::KitShaderTable(const std::vector<const char*>& names)
{
    m_Mapper = static_cast<ScriptMapper*>(
        ClassRegistry::Produce(ScriptMapper::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    SetManagerInSlot(kScriptMapperSlot, m_Mapper);
    for (const char* name : names)
    {
        auto* shader = static_cast<Shader*>(
            ClassRegistry::Produce(Shader::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        shader->SetScript(CoreString(("Shader \"" + std::string(name) + "\" { SubShader { Pass { } } }").c_str()));
        m_Mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(shader->GetInstanceID())] = CoreString(name);
        m_Shaders.push_back(shader);
    }
    m_Mapper->m_Shaders.RebuildNameToObject();
}

// The shader is mapped but not added to m_Shaders, so the destructor does not delete it and its
// lifetime stays with the caller.
void KitShaderTable::Add(const char* name, Shader* shader)
{
    m_Mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(shader->GetInstanceID())] = CoreString(name);
    m_Mapper->m_Shaders.RebuildNameToObject();
}

KitShaderTable::~KitShaderTable()
{
    // The slot is emptied first so that it does not point at a deleted mapper.
    SetManagerInSlot(kScriptMapperSlot, nullptr);
    DeleteObjectImmediately(m_Mapper);
    for (Shader* shader : m_Shaders)
        DeleteObjectImmediately(shader);
}
}

/*
 * Finds shaders by name and serves as the lookup that shader builds use for the shaders they name.
 * The stored table maps shaders to names, and a reverse multimap is rebuilt from it after each
 * read. During a build, LookUpShaderForBuild goes through FindShaderDependency, which searches
 * either the given dependency list or the manager's table and parses what it finds. That parse can
 * nest further builds, so the current shader name is restored afterwards.
 */
#include "Runtime/Shaders/ScriptMapper.h"

#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Shaders/Building/ShaderBuilder.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderModule.h"

#include <algorithm>
#include <cstring>

namespace
{
// Hidden, not saved, not unloaded: such shaders yield to a shader of the same name without them.
constexpr int32_t kHiddenShaderFlags = 61;

bool IsHiddenShader(const Shader& shader)
{
    // All bits of 61 have to be set: flags of 63 count as hidden, flags of 60 do not because bit 0
    // is missing.
    return (shader.GetHideFlags() & kHiddenShaderFlags) == kHiddenShaderFlags;
}

// Keeps the shader parser's current-shader name across a lookup that may build other shaders.
class CurrentShaderNameScope
{
public:
    CurrentShaderNameScope() : m_Saved(Vellumor::GetCurrentShaderName()) {}
    ~CurrentShaderNameScope() { Vellumor::SetCurrentShaderName(m_Saved); }
    CurrentShaderNameScope(const CurrentShaderNameScope&) = delete;
    CurrentShaderNameScope& operator=(const CurrentShaderNameScope&) = delete;

private:
    // Held as a string of its own, since a nested build replaces the current name.
    std::string m_Saved;
};

bool ParsedNameMatches(const Shader& shader, const char* name)
{
    const char* parsed = shader.GetParsedName().c_str();
    if (std::strcmp(parsed, name) == 0)
        return true;
    // The wanted name may be an old one while the shader's text already carries the new one.
    std::string translated;
    return GetLegacyShaderName(name, translated) && translated == parsed;
}

Vellumor::ShaderBuildLookupResult LookUpShaderForBuild(const std::string& name, dynamic_array<int32_t>& buildList,
                                                       int32_t buildFlags)
{
    Shader* shader = FindShaderDependency(name.c_str(), buildList, (buildFlags & Vellumor::kShaderBuildBaked) != 0);
    if (shader == nullptr)
        return {false, nullptr};
    // FindShaderDependency has already asked for a parse, so a shader still marked here is one
    // whose Parse is running further up the call stack.
    if (shader->IsBeingParsed())
        return {true, nullptr, true};
    // An unsupported shader has nothing of its own to lend.
    return {true, shader->IsSupported() ? shader->GetRuntimeShader() : nullptr};
}
}

template<class TransferFunction>
void NameToObjectMap::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ObjectToName, "m_ObjectToName");
    if constexpr (TransferFunction::kIsReading)
        RebuildNameToObject();
}

void NameToObjectMap::RebuildNameToObject()
{
    // Without clearing, reading the table a second time would leave each name in the multimap
    // twice.
    m_NameToObject.clear();
    // The stored map is walked in ascending key order and emplace appends among equal names, which
    // gives the order Find relies on.
    for (const auto& entry : m_ObjectToName)
        m_NameToObject.emplace(entry.second, entry.first);
}

Shader* NameToObjectMap::Find(const char* name) const
{
    Shader* candidate = nullptr;
    const auto range = m_NameToObject.equal_range(CoreString(name));
    for (auto it = range.first; it != range.second; ++it)
    {
        Shader* shader = it->second.Deref();
        if (shader == nullptr)
            continue;
        // For live shaders hidden A, visible B, visible C, hidden D the candidate goes A, B, C and
        // stays C. The loop cannot stop early, because a later visible shader still replaces an
        // earlier one.
        if (candidate == nullptr || !IsHiddenShader(*shader))
            candidate = shader;
    }
    return candidate;
}

ScriptMapper::ScriptMapper(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode), m_Shaders(this)
{
}

ScriptMapper::~ScriptMapper() = default;

int32_t ScriptMapper::GetDynamicClassID() const
{
    return kClassID;
}

Shader* ScriptMapper::FindShader(const char* name) const
{
    // The name is tried as given first, so a shader that really bears an old name is preferred to
    // the translated one.
    if (Shader* shader = m_Shaders.Find(name))
        return shader;
    std::string translated;
    if (GetLegacyShaderName(name, translated))
        return m_Shaders.Find(translated.c_str());
    return nullptr;
}

void ScriptMapper::InitializeClass()
{
    Vellumor::SetShaderBuildLookup(&LookUpShaderForBuild);
}

void ScriptMapper::CleanupClass()
{
    Vellumor::SetShaderBuildLookup(nullptr);
}

template<class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    // The unloading sweep keeps shaders alive through the table only when they are to be preloaded.
    const bool collecting = (transfer.GetFlags() & kCollectingReferences) != 0;
    if (!collecting || m_PreloadShaders)
        transfer.Transfer(m_Shaders, "m_Shaders");
    transfer.Transfer(m_PreloadShaders, "m_PreloadShaders");
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFER(ScriptMapper)

ScriptMapper* GetScriptMapper()
{
    return static_cast<ScriptMapper*>(GetManagerInSlotIfAny(kScriptMapperSlot));
}

void EnsureShaderParsed(Shader& shader)
{
    // Parsing leaves the current name on the parsed shader; the scope puts the caller's back when
    // this function returns.
    const CurrentShaderNameScope keepName;
    shader.ParseIfNeeded();
}

Shader* FindShaderDependency(const char* name, dynamic_array<int32_t>& list, bool fromListOnly)
{
    const CurrentShaderNameScope keepName;
    Shader* found = nullptr;
    if (fromListOnly)
    {
        for (const int32_t id : list)
        {
            Shader* shader = PPtr<Shader>(id).Deref();
            if (shader == nullptr)
                continue;
            // The name compared next comes from the shader's text and is set by parsing, so each
            // live shader before the match gets parsed as well.
            EnsureShaderParsed(*shader);
            if (ParsedNameMatches(*shader, name))
            {
                found = shader;
                break;
            }
        }
        return found;
    }
    if (const ScriptMapper* mapper = GetScriptMapper())
        found = mapper->FindShader(name);
    if (found == nullptr)
        return nullptr;
    EnsureShaderParsed(*found);
    // The list ends up as the naming shader's stored dependencies, so an ID is added once however
    // often the shader is named.
    if (std::find(list.begin(), list.end(), found->GetInstanceID()) == list.end())
        list.push_back(found->GetInstanceID());
    return found;
}

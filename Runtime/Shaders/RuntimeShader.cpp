/*
 * Assembles a built shader and decides which of its subshaders draw. ApplyFallback appends clones
 * of another shader's subshaders, ResolveDependencies looks up the named dependencies, drops what
 * cannot run and gathers state property names, and PostLoad turns the remaining list into indices,
 * a queue and flags. Other shaders are reached through an installed lookup that may start a nested
 * build, so the current shader name is saved around it and open builds are chained through a
 * global pointer to the innermost one.
 */
#include "Runtime/Shaders/RuntimeShader.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderSubShader.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"

#include <algorithm>

namespace Vellumor
{
namespace
{
ShaderBuildLookup s_ShaderBuildLookup = nullptr;
// Head of a chain linked through m_Outer; null while no build is open.
ShaderBuildScope* s_InnermostBuild = nullptr;
}

ShaderBuildLookupResult FindShaderForBuild(const std::string& name, dynamic_array<int32_t>& buildList,
                                           int32_t buildFlags)
{
    if (s_ShaderBuildLookup == nullptr)
        return {false, nullptr};
    // Finding a shader builds it, which changes the current shader name.
    const std::string building = GetCurrentShaderName();
    const ShaderBuildLookupResult result = s_ShaderBuildLookup(name, buildList, buildFlags);
    SetCurrentShaderName(building);
    return result;
}

void SetShaderBuildLookup(ShaderBuildLookup lookup)
{
    s_ShaderBuildLookup = lookup;
}

ShaderBuildScope::ShaderBuildScope() : m_Outer(s_InnermostBuild)
{
    s_InnermostBuild = this;
}

ShaderBuildScope::~ShaderBuildScope()
{
    // Scopes have to end in the reverse order of their creation, because the destructor simply
    // puts back the outer scope it remembered.
    s_InnermostBuild = m_Outer;
}

void RefuseShaderBuildCycle(const std::string& kind, const std::string& name)
{
    // Only the innermost scope is marked. If A falls back to B and B falls back to A, B's build is
    // the innermost when the cycle shows, so B is refused while A's scope stays unmarked.
    if (s_InnermostBuild == nullptr || s_InnermostBuild->m_Refused)
        return;
    s_InnermostBuild->m_Refused = true;
    ErrorStringF("Shader '%s': %s '%s' names a shader that is still being built (a cycle); the shader is not used",
                 GetCurrentShaderName().c_str(), kind.c_str(), name.c_str());
}

RuntimeShader::RuntimeShader() : statePropertyNames(MemoryLabel::Shader)
{
    // -1 means that no subshader serves the path; the array has no initializer of its own.
    std::fill(std::begin(renderPathSubShader), std::end(renderPathSubShader), -1);
}

RuntimeShader::~RuntimeShader()
{
    SetDefaultProperties(nullptr);
    for (SubShader* subShader : subShaders)
        KS_DELETE(subShader, MemoryLabel::Shader);
}

void RuntimeShader::SetDefaultProperties(ShaderPropertySheet* sheet)
{
    // The new reference is taken before the old one is released, so setting the sheet already held
    // cannot free it in between.
    if (sheet != nullptr)
        sheet->AddRef();
    if (m_DefaultProperties != nullptr)
        m_DefaultProperties->Release(MemoryLabel::Shader);
    m_DefaultProperties = sheet;
}

void RuntimeShader::ApplyFallback(dynamic_array<int32_t>& buildList, int32_t buildFlags)
{
    if (fallbackName.empty())
        return;
    const ShaderBuildLookupResult fallback = FindShaderForBuild(fallbackName, buildList, buildFlags);
    // This has to be tested first: a shader still being built is reported as found but without a
    // runtime shader, and would otherwise pass for a fallback that merely failed.
    if (fallback.stillBuilding)
    {
        RefuseShaderBuildCycle("fallback", fallbackName);
        return;
    }
    const char* shaderName = GetCurrentShaderName().c_str();
    if (!fallback.found)
    {
        PrintConsole("Shader '%s': fallback shader '%s' not found\n", shaderName, fallbackName.c_str());
        return;
    }
    if (fallback.runtimeShader == nullptr)
    {
        PrintConsole("Shader '%s': failed to set fallback shader '%s'\n", shaderName, fallbackName.c_str());
        return;
    }
    subShaders.reserve(subShaders.size() + fallback.runtimeShader->subShaders.size());
    // Clones are needed because each runtime shader deletes its own subshaders; sharing the
    // pointers would free them twice.
    for (const SubShader* subShader : fallback.runtimeShader->subShaders)
        subShaders.push_back(SubShader::Clone(*subShader));
}

void RuntimeShader::ResolveDependencies(dynamic_array<int32_t>& buildList, int32_t buildFlags)
{
    for (const ShaderDependency& dependency : dependencies)
    {
        // Only found is looked at, so a dependency that is still being built or is unsupported
        // counts as present and closes no cycle.
        if (!FindShaderForBuild(dependency.shaderName, buildList, buildFlags).found)
            PrintConsole("Shader '%s': dependency '%s' shader '%s' not found\n", GetCurrentShaderName().c_str(),
                         dependency.name.c_str(), dependency.shaderName.c_str());
    }
    // Removal comes before the collection below, so passes that are dropped leave no property
    // names behind.
    RemoveUnsupportedSubShaders();
    for (const SubShader* subShader : subShaders)
    {
        for (Pass* pass : subShader->passes)
            pass->state.CollectStateProperties(m_DefaultProperties, statePropertyNames);
    }
}

void RuntimeShader::RemoveUnsupportedSubShaders()
{
    // Going from the back keeps the indices still to be visited valid after an erase.
    for (size_t i = subShaders.size(); i-- > 0;)
    {
        if (subShaders[i]->RemoveUnsupportedPasses())
            continue;
        KS_DELETE(subShaders[i], MemoryLabel::Shader);
        subShaders.erase(subShaders.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void RuntimeShader::PostLoad()
{
    const int32_t disableBatchingTag = ShaderTagRegistry::GetTagID("DisableBatching");
    const int32_t lodFadingTag = ShaderTagRegistry::GetTagID("LodFading");

    lightingPass = false;
    for (SubShader* subShader : subShaders)
    {
        subShader->ComputeInfo();
        lightingPass = lightingPass || subShader->lightingPass;
    }

    // The shader's own limit wins when set; -1 hands the choice to the global one.
    const int32_t maximum = maximumLOD != -1 ? maximumLOD : GetGlobalMaximumLOD();
    activeSubShader = -1;
    for (int32_t path = 0; path < kRenderPathCount; ++path)
    {
        renderPathSubShader[path] = -1;
        for (size_t i = 0; i < subShaders.size(); ++i)
        {
            const SubShader& subShader = *subShaders[i];
            // With a maximum of 200, subshaders of LOD 600, 300 and 200 leave only the third
            // eligible, so the active index becomes 2.
            if (subShader.passes.empty() || subShader.lod > maximum)
                continue;
            // The first eligible subshader becomes active whatever paths it serves; each path then
            // takes the first eligible one whose mask has its bit.
            if (activeSubShader < 0)
                activeSubShader = static_cast<int32_t>(i);
            if ((subShader.renderPathMask & (1 << path)) != 0)
            {
                renderPathSubShader[path] = static_cast<int32_t>(i);
                break;
            }
        }
    }
    // A path keeps its subshader only when no earlier path is served by an earlier one; the
    // lightmapped vertex path is exempt.
    for (int32_t path : {kRenderPathForward, kRenderPathPrePass, kRenderPathDeferred})
    {
        // If an earlier path is served by subshader 0 and this one by subshader 1, this path is
        // reset to -1; if both use the same subshader, both keep it.
        const int32_t own = renderPathSubShader[path];
        if (own < 0)
            continue;
        for (int32_t earlier = 0; earlier < path; ++earlier)
        {
            const int32_t other = renderPathSubShader[earlier];
            if (other >= 0 && other < own)
            {
                renderPathSubShader[path] = -1;
                break;
            }
        }
    }
    // With nothing eligible the index still becomes 0, even for an empty list, so readers have to
    // check it against the list size as GetTag does.
    if (activeSubShader < 0)
        activeSubShader = 0;

    queue = 2000;
    ignoreProjector = false;
    batchingMode = 0;
    if (subShaders.empty())
        return;
    const SubShader& active = *subShaders[static_cast<size_t>(activeSubShader)];
    const int32_t queueTag = active.GetTag(ShaderTagRegistry::kQueue);
    if (queueTag != -1)
    {
        const std::string text = ShaderTagRegistry::GetTagName(queueTag);
        if (!ParseQueueName(text.c_str(), queue))
            ErrorStringF("Undefined Queue: '%s'", text.c_str());
    }
    ignoreProjector = active.GetTag(ShaderTagRegistry::kIgnoreProjector) == ShaderTagRegistry::kTrue;
    // Tag values are registry IDs like the keys, which is why "LodFading" is looked up above and
    // compared as a number.
    const int32_t batching = active.GetTag(disableBatchingTag);
    if (batching == ShaderTagRegistry::kTrue)
        batchingMode = 1;
    else if (batching == lodFadingTag)
        batchingMode = 2;
}

int32_t RuntimeShader::GetTag(int32_t key, bool activeOnly) const
{
    if (activeOnly)
    {
        if (activeSubShader < 0 || static_cast<size_t>(activeSubShader) >= subShaders.size())
            return -1;
        return subShaders[static_cast<size_t>(activeSubShader)]->GetTag(key);
    }
    for (const SubShader* subShader : subShaders)
    {
        const int32_t value = subShader->GetTag(key);
        if (value != -1)
            return value;
    }
    return -1;
}

int32_t RuntimeShader::GetSubShaderQueue(int32_t index) const
{
    // -1 marks a subshader without a queue of its own; it inherits the one PostLoad took from the
    // active subshader.
    const int32_t own = GetSubShader(index).queue;
    return own != -1 ? own : queue;
}

void RuntimeShader::CreateStateObjectsForKey(uint32_t stateKey, const ShaderPropertySheet* material,
                                             const ShaderPropertySheet* global)
{
    // Covers inactive subshaders too, so a later change of the active one finds its state records
    // made for this key.
    for (SubShader* subShader : subShaders)
    {
        for (Pass* pass : subShader->passes)
            pass->state.EnsureStateObjects(stateKey, material, global);
    }
}
}

/*
 * Keeps the passes of a subshader by reference count and derives its render paths, shadow caster
 * and queue from them. Each entry in the pass list owns one reference, which the destructor or
 * RemovePassAt gives back. RemoveUnsupportedPasses resolves the light mode of a pass before
 * testing it, while ComputeInfo reads the light modes as they stand.
 */
#include "Runtime/Shaders/ShaderSubShader.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/StringUtility.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace Vellumor
{
namespace
{
bool TagIsTrue(int32_t value)
{
    return value == ShaderTagRegistry::kTrue;
}

bool IsVertexLitTag(int32_t value)
{
    // Relies on the three vertex kinds having the consecutive ids 3 to 5; the -1 of a missing tag
    // falls outside.
    return value >= ShaderTagRegistry::kVertex && value <= ShaderTagRegistry::kVertexLMRGBM;
}
}

SubShader::~SubShader()
{
    for (Pass* pass : passes)
        pass->Release();
}

SubShader* SubShader::Clone(const SubShader& source)
{
    SubShader* copy = KS_NEW(SubShader, MemoryLabel::Shader)();
    copy->CopyFrom(source);
    return copy;
}

void SubShader::CopyFrom(const SubShader& source)
{
    for (Pass* pass : source.passes)
    {
        pass->AddRef();
        passes.push_back(pass);
    }
    tags = source.tags;
    lod = source.lod;
    castsShadows = source.castsShadows;
    // The index fits the copy only when its list was empty before, since the passes are appended
    // in the source's order. The fields below are cleared for ComputeInfo to fill.
    shadowCasterPass = source.shadowCasterPass;
    renderPathMask = 0;
    hasForwardAddPass = false;
    forwardAddShadows = false;
    lightingPass = false;
    queue = -1;
}

void SubShader::AddPass(Pass* pass)
{
    passes.push_back(pass);
}

void SubShader::CollectPassesByName(const std::string& passName, std::vector<Pass*>& out) const
{
    for (Pass* pass : passes)
    {
        if (pass->name == passName)
        {
            pass->AddRef();
            out.push_back(pass);
        }
    }
}

void SubShader::RemovePassAt(size_t index)
{
    passes[index]->Release();
    passes.erase(passes.begin() + static_cast<std::ptrdiff_t>(index));
}

bool SubShader::RemoveUnsupportedPasses()
{
    uint32_t removedPaths = 0;
    bool removedAny = false;
    // The index stands still after a removal, because erasing moves the next pass into the same
    // slot.
    for (size_t i = 0; i < passes.size();)
    {
        Pass& pass = *passes[i];
        pass.ResolveLightMode();
        if (pass.IsSupported())
        {
            ++i;
            continue;
        }
        // A pass of the vertex-lit kinds, or without a light mode, cannot be dropped on its own.
        const int32_t lightModeTag = pass.GetTag(ShaderTagRegistry::kLightMode);
        // Passes dropped before this return stay dropped, so on false the list may already be
        // shorter.
        if (lightModeTag == -1 || IsVertexLitTag(lightModeTag))
            return false;
        removedPaths |= 1u << GetLightModeRenderPath(pass.state.lightMode);
        RemovePassAt(i);
        removedAny = true;
    }
    // A render path that lost a pass loses all of them.
    if (removedPaths != 0)
    {
        // Needs the finished mask, since a supported pass may come before the failing one: with
        // passes on paths 2, 1 and 2, losing the last gives mask 4, so the first goes too and only
        // the path 1 pass is left.
        for (size_t i = 0; i < passes.size();)
        {
            if ((removedPaths & (1u << GetLightModeRenderPath(passes[i]->state.lightMode))) != 0)
                RemovePassAt(i);
            else
                ++i;
        }
    }
    // Removals shift later passes down: a caster at index 2 is at 1 once pass 0 is gone.
    if (removedAny && shadowCasterPass != -1)
        shadowCasterPass = FindShadowCasterPass();
    if (!passes.empty())
        return true;
    PrintConsole("WARNING: Shader Unsupported: '%s' - All passes removed\n", GetCurrentShaderName().c_str());
    return false;
}

int32_t SubShader::FindShadowCasterPass() const
{
    for (size_t i = 0; i < passes.size(); ++i)
    {
        const int32_t value = passes[i]->GetTag(ShaderTagRegistry::kLightMode);
        if (value != -1 && StrICmp(ShaderTagRegistry::GetTagName(value).c_str(), "SHADOWCASTER") == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void SubShader::ComputeInfo()
{
    renderPathMask = 0;
    hasForwardAddPass = false;
    forwardAddShadows = false;
    lightingPass = false;
    // Applied only after the loop, so a subshader with nothing but such passes gets render paths
    // while lightingPass stays false.
    bool hasAlwaysPass = false;
    for (const Pass* pass : passes)
    {
        const int32_t lightMode = pass->state.lightMode;
        if (((kRenderPathLightModeMask >> lightMode) & 1u) != 0)
            renderPathMask |= 1 << GetLightModeRenderPath(lightMode);
        // Paths 0, 2 and 3 are the ones that light.
        if ((renderPathMask & 13) != 0)
            lightingPass = true;
        if (lightMode == kLightModeAlways)
            hasAlwaysPass = true;
        if (lightMode == kLightModeForwardAdd)
        {
            hasForwardAddPass = true;
            // One pass with shadow keywords or the shadow support tag, whatever the tag's value,
            // is enough.
            forwardAddShadows = forwardAddShadows || pass->state.UsesShadowKeywords() ||
                                pass->GetTag(ShaderTagRegistry::kShadowSupport) != -1;
        }
    }
    // Passes drawn in every light mode feed the vertex-lit and forward paths.
    if (renderPathMask == 0 && hasAlwaysPass)
        renderPathMask = (1 << kRenderPathVertex) | (1 << kRenderPathForward);

    shadowCasterPass = FindShadowCasterPass();
    // Only turns casting off: a false taken over by CopyFrom stays false even without the tag.
    if (TagIsTrue(GetTag(ShaderTagRegistry::kForceNoShadowCasting)))
        castsShadows = false;

    queue = -1;
    const int32_t queueTag = GetTag(ShaderTagRegistry::kQueue);
    if (queueTag != -1)
    {
        const std::string text = ShaderTagRegistry::GetTagName(queueTag);
        if (!ParseQueueName(text.c_str(), queue))
            ErrorStringF("Undefined Queue: '%s'", text.c_str());
    }
}
}

#pragma once

#include "Runtime/Shaders/ShaderPass.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vellumor
{
// One way of drawing a shader: its passes, tags and level of detail, and what its passes feed.
class SubShader
{
public:
    SubShader() = default;
    ~SubShader();
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;

    // A subshader sharing the source's passes (fallbacks); the derived information is cleared.
    static SubShader* Clone(const SubShader& source);
    void CopyFrom(const SubShader& source);

    // Adds the pass, taking over the caller's reference.
    void AddPass(Pass* pass);
    // Appends every pass named exactly so, one reference added to each.
    void CollectPassesByName(const std::string& passName, std::vector<Pass*>& out) const;
    // Drops the passes the device cannot run, with their whole render path; false when the
    // subshader cannot be used at all.
    bool RemoveUnsupportedPasses();
    int32_t FindShadowCasterPass() const;
    // Derives the render-path mask, the pass flags, the shadow caster and the queue.
    void ComputeInfo();
    int32_t GetTag(int32_t key) const { return FindTag(tags, key); }

    int32_t GetPassCount() const { return static_cast<int32_t>(passes.size()); }
    Pass* GetPass(int32_t index) const { return passes[static_cast<size_t>(index)]; }

    std::vector<Pass*> passes;
    TagMap tags;
    int32_t lod = 0;
    int32_t renderPathMask = 0;
    bool hasForwardAddPass = false;
    bool forwardAddShadows = false;
    bool lightingPass = false;
    bool castsShadows = true;
    int32_t shadowCasterPass = -1;
    int32_t queue = -1;

private:
    void RemovePassAt(size_t index);
};
}

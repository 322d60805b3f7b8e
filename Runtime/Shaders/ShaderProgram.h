#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <sparsehash/dense_hash_map>

#include <cstdint>
#include <functional>
#include <utility>

namespace Vellumor
{
class SubProgram;

// Mixes the first word only: the keywords that choose variants are almost always among the first 64.
struct ShaderKeywordMaskHash
{
    size_t operator()(const ShaderKeywordMask& mask) const;
};

// Requested keyword mask to the chosen variant; a null value records that none is usable.
typedef google::dense_hash_map<ShaderKeywordMask, SubProgram*, ShaderKeywordMaskHash, std::equal_to<ShaderKeywordMask>,
                               stl_allocator<std::pair<const ShaderKeywordMask, SubProgram*>, MemoryLabel::Shader>>
    VariantCache;

// What a variant lookup found out.
enum class VariantStatus : int32_t
{
    kFound = 0,
    // The chosen variant's GPU program cannot run; its masks are now broken.
    kBroken = 2,
};

// The compiled variants of one stage of a pass, one per keyword combination, shared by the passes
// that use it. Variants and the cache change on the rendering thread only.
class Program : public ThreadSharedObject
{
public:
    Program(int32_t expectedVariantCount, int32_t stageIndex);
    ~Program() override;

    // Takes ownership. A variant whose GPU program already failed is destroyed and its mask
    // remembered as broken (except on a device without a renderer, where nothing is judged).
    void AddSubProgram(SubProgram* subProgram);
    // The variant whose keywords fit the request best, or -1: every requested keyword it has
    // counts 1, every keyword it has beyond the request costs 16; ties go to the first added.
    // Broken variants are never chosen.
    int32_t FindBestMatch(const ShaderKeywordMask& requested) const;
    // The variant for the request through the cache, its GPU program created. A variant whose GPU
    // program turns out unusable is answered with status kBroken and left out of the cache.
    SubProgram* FindVariant(const ShaderKeywordMask& requested, ShaderKeywordMask& chosen, VariantStatus& status);
    void AddBrokenMask(const ShaderKeywordMask& mask);
    // Destroys every variant whose mask is listed (the last variant takes its place) and empties
    // the cache.
    void RemoveSubPrograms(const dynamic_array<ShaderKeywordMask>& masks);
    bool IsUsable() const { return m_Populated && !m_SubPrograms.empty(); }
    void UpdateShadowFlag();

    int32_t GetSubProgramCount() const { return static_cast<int32_t>(m_SubPrograms.size()); }
    SubProgram* GetSubProgram(int32_t index) const { return m_SubPrograms[static_cast<size_t>(index)]; }
    const ShaderKeywordMask& GetVariantMask(int32_t index) const { return m_VariantMasks[static_cast<size_t>(index)]; }
    const dynamic_array<ShaderKeywordMask>& GetBrokenMasks() const { return m_BrokenMasks; }
    const VariantCache& GetVariantCache() const { return m_VariantCache; }
    int32_t GetGpuProgramID() const { return m_GpuProgramID; }
    void SetGpuProgramID(int32_t id) { m_GpuProgramID = id; }
    int32_t GetStageIndex() const { return m_StageIndex; }
    bool UsesShadowKeywords() const { return m_UsesShadowKeywords; }

    // Drops one reference; the last destroys the program.
    void Release() { ThreadSharedObject::Release(MemoryLabel::Shader); }

private:
    bool IsBroken(const ShaderKeywordMask& mask) const;
    void ClearVariantCache();

    dynamic_array<SubProgram*> m_SubPrograms;
    dynamic_array<ShaderKeywordMask> m_VariantMasks;
    VariantCache m_VariantCache;
    int32_t m_GpuProgramID = -1;
    int32_t m_StageIndex;
    dynamic_array<ShaderKeywordMask> m_BrokenMasks;
    bool m_Populated = false;
    bool m_UsesShadowKeywords = false;
};
}

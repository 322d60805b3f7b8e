/*
 * Keeps the compiled keyword variants of one shader stage and picks the one that best fits a
 * requested mask. FindVariant asks the cache first, then FindBestMatch, which scores the masks by
 * bit counts; the winner gets its GPU program and, if the device can run it, is cached under the
 * request. m_SubPrograms and m_VariantMasks run in parallel, so adding and removing change both at
 * the same index. The cache holds plain pointers to variants, so RemoveSubPrograms empties it
 * before destroying one. UpdateShadowFlag sees the masks as they stand when it is called.
 */
#include "Runtime/Shaders/ShaderProgram.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Shaders/ShaderSubProgram.h"

#include <climits>

namespace Vellumor
{
namespace
{
// "SHADOWS_DEPTH", "SHADOWS_SCREEN" and "SHADOWS_CUBE" are the built-in keywords 6 to 8.
constexpr uint64_t kShadowKeywordBits = 0x1C0;

// Variants are judged only on a device that can create GPU programs.
bool DeviceJudgesVariants()
{
    const GfxDevice* device = GetGfxDevice();
    return device != nullptr && device->GetRenderer() != kGfxRendererNone;
}

int32_t PopCount(uint64_t a, uint64_t b)
{
    return __builtin_popcountll(a) + __builtin_popcountll(b);
}
}

// Masks that differ only in the second word share a hash; std::equal_to still tells them apart, at
// the cost of longer probing.
size_t ShaderKeywordMaskHash::operator()(const ShaderKeywordMask& mask) const
{
    uint64_t h = mask.words[0];
    h = h + (h << 12) + 0x7ED55D16;
    h = h ^ (h >> 19);
    h = h ^ 0xC761C23C;
    h = h + (h << 5);
    h = h + 0x165667B1;
    return static_cast<size_t>(h);
}

Program::Program(int32_t expectedVariantCount, int32_t stageIndex)
    : m_SubPrograms(MemoryLabel::Shader),
      m_VariantMasks(MemoryLabel::Shader),
      m_StageIndex(stageIndex),
      m_BrokenMasks(MemoryLabel::Shader)
{
    ShaderKeywordMask emptyKey;
    // dense_hash_map marks its free buckets with this key, so it must be set before the first
    // insert and must not itself be stored as a request.
    emptyKey.words[0] = ~uint64_t(0);
    m_VariantCache.set_empty_key(emptyKey);
    if (expectedVariantCount > 0)
    {
        m_SubPrograms.reserve(static_cast<size_t>(expectedVariantCount));
        m_VariantMasks.reserve(static_cast<size_t>(expectedVariantCount));
    }
}

Program::~Program()
{
    for (SubProgram* subProgram : m_SubPrograms)
        DestroySubProgram(subProgram);
}

void Program::AddSubProgram(SubProgram* subProgram)
{
    m_Populated = true;
    // A variant that has no GPU program yet is kept here and judged on its first use in
    // FindVariant.
    if (subProgram->GetGpuProgram() == nullptr || subProgram->HasSupportedGpuProgram() || !DeviceJudgesVariants())
    {
        m_SubPrograms.push_back(subProgram);
        m_VariantMasks.push_back(subProgram->GetKeywordMask());
        return;
    }
    // The mask is saved before the variant it is read from is destroyed.
    m_BrokenMasks.push_back(subProgram->GetKeywordMask());
    DestroySubProgram(subProgram);
}

bool Program::IsBroken(const ShaderKeywordMask& mask) const
{
    for (const ShaderKeywordMask& broken : m_BrokenMasks)
    {
        if (broken == mask)
            return true;
    }
    return false;
}

int32_t Program::FindBestMatch(const ShaderKeywordMask& requested) const
{
    int32_t best = -1;
    int32_t bestScore = INT_MIN;
    for (size_t i = 0; i < m_VariantMasks.size(); ++i)
    {
        const ShaderKeywordMask& variant = m_VariantMasks[i];
        const int32_t matched = PopCount(requested.words[0] & variant.words[0], requested.words[1] & variant.words[1]);
        const int32_t extra = PopCount(variant.words[0] & ~requested.words[0], variant.words[1] & ~requested.words[1]);
        // For a request {A, B} the variant {A} scores 1, {} scores 0 and {A, B, C} scores 2 - 16 =
        // -14, so a plainer variant beats one with an unrequested keyword.
        const int32_t score = matched - 16 * extra;
        if (score > bestScore && !IsBroken(variant))
        {
            best = static_cast<int32_t>(i);
            bestScore = score;
        }
    }
    return best;
}

SubProgram* Program::FindVariant(const ShaderKeywordMask& requested, ShaderKeywordMask& chosen, VariantStatus& status)
{
    // The cache and the broken masks are only changed by the thread that renders.
    KS_ASSERT(CurrentThreadIsMainThread());
    status = VariantStatus::kFound;
    chosen = requested;
    // Leaves before the cache is touched, so a program that has neither variants nor an ID does
    // not store a null answer.
    if (m_GpuProgramID == -1 && m_SubPrograms.empty())
        return nullptr;

    const VariantCache::const_iterator cached = m_VariantCache.find(requested);
    if (cached != m_VariantCache.end())
    {
        if (cached->second != nullptr)
            chosen = cached->second->GetKeywordMask();
        return cached->second;
    }

    const int32_t index = FindBestMatch(requested);
    SubProgram* found = index >= 0 ? m_SubPrograms[static_cast<size_t>(index)] : nullptr;
    if (found != nullptr)
    {
        chosen = found->GetKeywordMask();
        found->EnsureGpuProgram();
        if (DeviceJudgesVariants() && !found->HasSupportedGpuProgram())
        {
            // With both masks marked and nothing cached, the next equal request searches again and
            // passes over this variant.
            AddBrokenMask(requested);
            AddBrokenMask(chosen);
            status = VariantStatus::kBroken;
            m_Populated = true;
            return found;
        }
    }
    // A null result is stored too, so a request that nothing fits is not searched again until the
    // cache is emptied.
    m_VariantCache.insert(std::make_pair(requested, found));
    return found;
}

void Program::AddBrokenMask(const ShaderKeywordMask& mask)
{
    KS_ASSERT(CurrentThreadIsMainThread());
    if (!IsBroken(mask))
        m_BrokenMasks.push_back(mask);
}

void Program::ClearVariantCache()
{
    m_VariantCache.clear();
}

void Program::RemoveSubPrograms(const dynamic_array<ShaderKeywordMask>& masks)
{
    KS_ASSERT(CurrentThreadIsMainThread());
    ClearVariantCache();
    for (const ShaderKeywordMask& mask : masks)
    {
        // The index stays put after a removal, because the variant moved in from the end has not
        // been compared yet.
        for (size_t i = 0; i < m_SubPrograms.size();)
        {
            if (!(m_VariantMasks[i] == mask))
            {
                ++i;
                continue;
            }
            DestroySubProgram(m_SubPrograms[i]);
            m_SubPrograms[i] = m_SubPrograms.back();
            m_VariantMasks[i] = m_VariantMasks.back();
            m_SubPrograms.resize_uninitialized(m_SubPrograms.size() - 1);
            m_VariantMasks.resize_uninitialized(m_VariantMasks.size() - 1);
        }
    }
}

void Program::UpdateShadowFlag()
{
    m_UsesShadowKeywords = false;
    for (const ShaderKeywordMask& mask : m_VariantMasks)
    {
        if ((mask.words[0] & kShadowKeywordBits) != 0)
            m_UsesShadowKeywords = true;
    }
}
}

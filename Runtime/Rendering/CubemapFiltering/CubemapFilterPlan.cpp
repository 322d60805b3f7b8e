/*
 * Turns a filter request into an ordered list of quads without touching the GPU.
 * PlanCubemapFilterMips walks the mip levels from large to small and hands its steps to a
 * PlanWriter, which expands a step into one draw per selected face and keeps a running depth. The
 * order of the list matters, because a blur may read a level that an earlier draw wrote into the
 * other texture. GetCubemapResampleLevel picks the source levels for the final resampling.
 */
#include "Runtime/Rendering/CubemapFiltering/CubemapFilterPlan.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kFaceCount = 6;
// Each quad lies a step nearer than the one before.
constexpr float kFirstDepth = 0.99998474f;
constexpr float kDepthStep = 1.0f / 65536.0f;

class PlanWriter
{
public:
    PlanWriter(CubemapFilterPlan& plan, uint32_t faceMask) : m_Plan(plan), m_FaceMask(faceMask) {}

    // One quad per selected face.
    void Add(CubemapFilterDraw::Kind kind, CubemapFilterDraw::Texture source, CubemapFilterDraw::Texture target,
             float sourceLevel, int32_t targetMip, float texel)
    {
        for (int32_t face = 0; face < kFaceCount; ++face)
        {
            if ((m_FaceMask & (1u << face)) == 0)
                continue;
            m_Plan.draws.push_back(
                CubemapFilterDraw{kind, source, target, sourceLevel, targetMip, face, texel, m_Depth});
            m_Depth -= kDepthStep;
        }
    }

private:
    CubemapFilterPlan& m_Plan;
    uint32_t m_FaceMask;
    float m_Depth = kFirstDepth;
};
}

void PlanCubemapFilterMips(int32_t size, bool sameTexture, uint32_t flags, uint32_t faceMask, int32_t first,
                           int32_t last, bool finish, CubemapFilterPlan& plan)
{
    plan.draws.clear();
    plan.complete = false;
    plan.bTrilinear = false;
    if (size <= 0)
        return;
    const CubemapFilterDraw::Texture a = CubemapFilterDraw::kTextureA, b = CubemapFilterDraw::kTextureB;
    PlanWriter writer(plan, faceMask);

    bool lastReached = false;
    // A face spans 2 direction units, so a source texel of level i - 1 is 2 / (size >> (i - 1))
    // wide: for size 128 that is 1/64 at i = 1, then 1/32.
    float texel = 1.0f / static_cast<float>(std::max(size >> 1, 1));
    for (int32_t i = 1; (size >> i) > 0; ++i, texel *= 2.0f)
    {
        if (i > last)
            continue;
        lastReached = (size >> i) == 1;
        if (i >= first)
        {
            const bool even = i % 2 == 0;
            writer.Add(CubemapFilterDraw::kBlur, even ? b : a, even ? a : b, static_cast<float>(i - 1), i, texel);
        }
        else if (!sameTexture && i == first - 1 && i % 2 == 1 && (flags & kCubemapFilterSkipPreparatoryCopy) == 0)
        {
            // An even first level reads B at first - 1, so B must receive that level from A before
            // the blur is added.
            writer.Add(CubemapFilterDraw::kCopy, a, b, static_cast<float>(first - 1), first - 1, 0.0f);
        }
    }

    const bool face5 = (faceMask & (1u << 5)) != 0;
    if (lastReached && finish)
    {
        for (int32_t k = 0; (size >> k) > 0; ++k)
        {
            // Odd levels from first on are already in B from the blurs above; the others come from
            // A.
            if (k < first || k % 2 == 0)
                writer.Add(CubemapFilterDraw::kCopy, a, b, static_cast<float>(k), k, 0.0f);
        }
        plan.bTrilinear = true;
        for (int32_t t = 1; (size >> t) >= 1; ++t)
            writer.Add(CubemapFilterDraw::kCopy, b, a, GetCubemapResampleLevel(size, t), t, 0.0f);
        plan.complete = face5;
        return;
    }
    if (sameTexture)
        return;
    bool lastCopyWasOnePixel = false;
    bool copied = false;
    // c stays equal to size >> i, so both have to step by two levels together.
    for (int32_t i = 1, c = size >> 1; c > 0; i += 2, c >>= 2)
    {
        if (i < first || i > last)
            continue;
        writer.Add(CubemapFilterDraw::kCopy, b, a, static_cast<float>(i), i, 0.0f);
        copied = true;
        lastCopyWasOnePixel = c == 1;
    }
    plan.complete = copied && lastCopyWasOnePixel && face5;
}

float GetCubemapResampleLevel(int32_t size, int32_t t)
{
    if ((size >> t) == 1)
        return 7.0f;
    const float r = static_cast<float>(t) / 6.0f;
    const float s = std::pow(r, 1.9f) * 2.0f * static_cast<float>(size);
    // For size 128 and t = 1, s is about 8.5, so e = 3 and the level is 2 + 0.5 / 8, about 2.06.
    for (int32_t e = 8; e >= 0; --e)
    {
        const float power = std::ldexp(1.0f, e);
        if (power <= s)
            return std::max(0.0f, static_cast<float>(e - 1) + (s - power) / power);
    }
    // Below one texel the curve has no level: the sharpest one.
    return 0.0f;
}

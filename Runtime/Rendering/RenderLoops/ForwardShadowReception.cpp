/*
 * Decides which objects are drawn with shadows and switches a pass's keyword mask to match. The
 * constructor captures two shadow-only masks, one for receivers and one for everything else, and
 * Select later copies one of them over a caller's mask. It must therefore be built before the run
 * changes those keywords.
 */
#include "Runtime/Rendering/RenderLoops/ForwardShadowReception.h"

#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Shadows/ShadowCullData.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"

namespace
{
// Sets the shadow keywords of target as they are in source; the other keywords stay.
void CopyShadowKeywords(const ShaderKeywordMask& source, ShaderKeywordMask& target)
{
    // Relies on the shadow keywords being numbered consecutively between these two.
    for (int keyword = kShadowKeywordOff; keyword <= kShadowKeywordSingleCascade; ++keyword)
    {
        if (source.IsEnabled(keyword))
            target.Enable(keyword);
        else
            target.Disable(keyword);
    }
}
}

bool ObjectReceivesShadows(bool opaque, bool rendererReceives, const CullingOutput& results, const AABB& bounds)
{
    if (!opaque || !rendererReceives)
        return false;
    return !results.hasShadowCullData || IsShadowReceiverInRange(results.shadowCullData, bounds);
}

ForwardShadowReception::ForwardShadowReception(const ShaderKeywordMask& keywords)
{
    CopyShadowKeywords(keywords, m_Receiver);
    m_HaveShadows = m_Receiver.IsEnabled(kShadowKeywordDepth) || m_Receiver.IsEnabled(kShadowKeywordScreen) ||
                    m_Receiver.IsEnabled(kShadowKeywordCube);
    // Without shadows every object draws with the keywords as they are.
    m_NonReceiver = m_Receiver;
    if (m_HaveShadows)
        ResetShadowKeywords(m_NonReceiver);
}

bool ForwardShadowReception::Select(ShaderKeywordMask& keywords, bool receives) const
{
    // Built on a copy, so an unchanged result can be detected and the caller's mask left
    // untouched.
    ShaderKeywordMask result = keywords;
    CopyShadowKeywords(receives ? m_Receiver : m_NonReceiver, result);
    if (result == keywords)
        return false;
    keywords = result;
    return true;
}

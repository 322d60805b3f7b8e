#include "Runtime/Rendering/RenderLoops/ForwardShadowReception.h"

#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Shadows/ShadowCullData.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"

namespace
{
ShaderKeywordMask ShadowKeywordBits()
{
    ShaderKeywordMask bits;
    for (int keyword = kShadowKeywordOff; keyword <= kShadowKeywordSingleCascade; ++keyword)
        bits.Enable(keyword);
    return bits;
}

ShaderKeywordMask Masked(const ShaderKeywordMask& keywords, const ShaderKeywordMask& bits)
{
    ShaderKeywordMask result;
    result.words[0] = keywords.words[0] & bits.words[0];
    result.words[1] = keywords.words[1] & bits.words[1];
    return result;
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
    m_Receiver = Masked(keywords, ShadowKeywordBits());
    m_HaveShadows = m_Receiver.IsEnabled(kShadowKeywordDepth) || m_Receiver.IsEnabled(kShadowKeywordScreen) ||
                    m_Receiver.IsEnabled(kShadowKeywordCube);
    // Without shadows every object draws with the keywords as they are.
    m_NonReceiver = m_Receiver;
    if (m_HaveShadows)
        ResetShadowKeywords(m_NonReceiver);
}

bool ForwardShadowReception::Select(ShaderKeywordMask& keywords, bool receives) const
{
    const ShaderKeywordMask bits = ShadowKeywordBits();
    const ShaderKeywordMask& wanted = receives ? m_Receiver : m_NonReceiver;
    ShaderKeywordMask result;
    for (int word = 0; word < 2; ++word)
        result.words[word] = (keywords.words[word] & ~bits.words[word]) | wanted.words[word];
    if (result == keywords)
        return false;
    keywords = result;
    return true;
}

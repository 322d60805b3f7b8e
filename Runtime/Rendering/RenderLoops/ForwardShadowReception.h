#pragma once

#include "Runtime/Shaders/ShaderKeywords.h"

struct AABB;
struct CullingOutput;

// Whether the forward loop draws an object with the shadows of the lights that fall on it: only in
// an opaque run, only for a renderer that receives shadows, and only when its bounds reach into
// the region the shadow maps were rendered for (culling results without shadow data have no such
// region to test).
bool ObjectReceivesShadows(bool opaque, bool rendererReceives, const CullingOutput& results, const AABB& bounds);

// The main light's shadow keywords as the driver set them before a forward run, and the switch
// of the pass context between them (for receivers) and shadows off (for everything else).
class ForwardShadowReception
{
public:
    // Takes the shadow keywords set in keywords as the main light's.
    explicit ForwardShadowReception(const ShaderKeywordMask& keywords);

    // A receiver is drawn shadowed: one of the shadow paths (depth, screen or cube) is on.
    bool HaveShadows() const { return m_HaveShadows; }
    // Gives keywords the main light's shadow keywords for a receiver, or, while the main light has
    // shadows, every shadow keyword off but "SHADOWS_OFF" for an object that receives none; the
    // other keywords stay. False, with nothing written, when they already were so.
    bool Select(ShaderKeywordMask& keywords, bool receives) const;
    // The main light's keywords again, for what draws after the run; false when they still were.
    bool Restore(ShaderKeywordMask& keywords) const { return Select(keywords, true); }

private:
    // Only the shadow keywords' bits.
    ShaderKeywordMask m_Receiver;
    ShaderKeywordMask m_NonReceiver;
    bool m_HaveShadows;
};

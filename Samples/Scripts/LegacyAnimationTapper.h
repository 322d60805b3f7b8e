#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

namespace KestrumEngine
{
class Animation;
}
namespace corvane
{
class String;
}

namespace Showcase
{
// The legacy animation sample's behaviour: a tap cross-fades the animation to the next clip, and
// every reportEvery frames, after the animation has moved it, the animated object's position and
// the playing clip's time are logged ("LegacyAnimationTapper: frame N, Slide 1.0333, x 0.0667, y 0").
class LegacyAnimationTapper : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LegacyAnimationTapper, KestrumEngine::CorvaneBehaviour)

    void Switch();
    void LateUpdate();

    KestrumEngine::Animation* animation = nullptr;
    corvane::String* firstClip = nullptr;
    corvane::String* nextClip = nullptr;
    float fadeLength = 0.3f;
    int32_t reportEvery = 30;
    int32_t m_Frames = 0;
    bool m_Switched = false;
};
}

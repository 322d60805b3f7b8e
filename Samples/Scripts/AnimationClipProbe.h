#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class AnimationClip;
}

namespace Showcase
{
// Reports on its first update the clip its field holds, as loaded with the scene:
// "AnimationClipProbe: clip NAME, length L".
class AnimationClipProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AnimationClipProbe, KestrumEngine::CorvaneBehaviour)

    void Start();

    KestrumEngine::AnimationClip* clip = nullptr;
};
}

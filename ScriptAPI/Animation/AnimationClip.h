#pragma once

#include "ScriptAPI/Objects/Object.h"

namespace KestrumEngine
{
// What a state of an animator controller plays.
class Motion : public Object
{
    CORVANE_CLASS(Motion, Object)
};

// One piece of animation: curves, events and the compiled muscle clip.
class AnimationClip : public Motion
{
    CORVANE_CLASS(AnimationClip, Motion)
    // Seconds: the muscle clip's span for a clip of the animator, else the end of its curves and events.
    float get_length();
};
}

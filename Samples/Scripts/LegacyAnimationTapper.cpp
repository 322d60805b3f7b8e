/*
 * A tap starts a cross-fade, and LateUpdate samples the outcome at a fixed frame interval. The two
 * meet in m_Switched: once Switch has run, reports follow nextClip instead of firstClip. Both go
 * through HasAnimation, which logs an error when the reference is missing.
 */
#include "Samples/Scripts/LegacyAnimationTapper.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/Transform.h"

#include <cstdio>
#include <string>

namespace Showcase
{
namespace
{
bool HasAnimation(KestrumEngine::Animation* animation)
{
    if (KestrumEngine::Object::op_Implicit(animation))
        return true;
    KestrumEngine::Debug::LogError(corvane::String::New("LegacyAnimationTapper: the animation is missing"));
    return false;
}
}

void LegacyAnimationTapper::Switch()
{
    // A missing animation logs an error, while a null nextClip ends the call silently.
    if (!HasAnimation(animation) || nextClip == nullptr)
        return;
    animation->CrossFade(nextClip, fadeLength);
    m_Switched = true;
    const std::string line = "LegacyAnimationTapper: cross-fading to " + nextClip->ToUtf8();
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}

void LegacyAnimationTapper::LateUpdate()
{
    ++m_Frames;
    // Subtracting one makes the first frame a report frame: with reportEvery at 30, frames 1, 31
    // and 61 report. Testing for zero or less first turns reports off and also guards the modulo
    // from a zero divisor. HasAnimation comes last, so its error appears on report frames only.
    if (reportEvery <= 0 || (m_Frames - 1) % reportEvery != 0 || !HasAnimation(animation))
        return;
    corvane::String* playing = m_Switched ? nextClip : firstClip;
    KestrumEngine::AnimationState* state = playing != nullptr ? animation->GetState(playing) : nullptr;
    // A time of -1 in the log means that no state was found for the clip.
    const float time = KestrumEngine::TrackedNativeReference::op_Implicit(state) ? state->get_time() : -1.0f;
    const KestrumEngine::Vector3 position = get_transform()->get_localPosition();
    char line[160];
    std::snprintf(line, sizeof(line), "LegacyAnimationTapper: frame %d, %s %.4f, x %.4f, y %.4f", m_Frames,
                  playing != nullptr ? playing->ToUtf8().c_str() : "none", time, position.x, position.y);
    KestrumEngine::Debug::Log(corvane::String::New(line));
}
}

CORVANE_DEFINE_CLASS(Showcase::LegacyAnimationTapper, SamplesAssembly, "Showcase", "LegacyAnimationTapper",
                     corvane::kClassPublic, CORVANE_FIELD(animation, corvane::kFieldPublic),
                     CORVANE_FIELD(firstClip, corvane::kFieldPublic), CORVANE_FIELD(nextClip, corvane::kFieldPublic),
                     CORVANE_FIELD(fadeLength, corvane::kFieldPublic),
                     CORVANE_FIELD(reportEvery, corvane::kFieldPublic), CORVANE_FIELD(m_Frames, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Switched, corvane::kFieldPrivate), CORVANE_METHOD(Switch),
                     CORVANE_METHOD(LateUpdate))

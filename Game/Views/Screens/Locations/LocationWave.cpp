/*
 * Checks a wave's settings against the animator that will play it, and separately asks its
 * condition whether it may start. The playback's TryStartWave asks the second question whenever
 * the loop number matches.
 */
#include "Game/Views/Screens/Locations/LocationWave.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/Transform.h"

using EngineObject = KestrumEngine::Object;

bool WaveCondition::IsReady()
{
    return true;
}

bool LocationWave::IsValid(KestrumEngine::Animator* locationAnimator)
{
    if (afterLoops < 0 || stateName == nullptr || stateName->get_Length() == 0)
        return false;
    if (anchors == nullptr || anchors->get_Length() == 0)
        return false;
    if (!EngineObject::op_Implicit(condition) || !EngineObject::op_Implicit(locationAnimator))
        return false;
    // Both the name and the animator are needed for this lookup, so it follows their checks.
    if (!locationAnimator->HasState(0, KestrumEngine::Animator::StringToHash(stateName)))
        return false;
    // A single missing anchor rejects the whole wave.
    for (KestrumEngine::Transform* anchor : *anchors)
    {
        if (!EngineObject::op_Implicit(anchor))
            return false;
    }
    return true;
}

bool LocationWave::IsReady()
{
    // The condition is tested again because it may have gone since the wave was validated.
    return EngineObject::op_Implicit(condition) && condition->IsReady();
}

CORVANE_DEFINE_CLASS(WaveCondition, GameAssembly, "", "WaveCondition", corvane::kClassPublic, CORVANE_METHOD(IsReady))
CORVANE_DEFINE_CLASS(LocationWave, GameAssembly, "", "LocationWave",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(afterLoops, corvane::kFieldPublic), CORVANE_FIELD(stateName, corvane::kFieldPublic),
                     CORVANE_FIELD(anchors, corvane::kFieldPublic), CORVANE_FIELD(condition, corvane::kFieldPublic),
                     CORVANE_METHOD(IsValid), CORVANE_METHOD(IsReady))

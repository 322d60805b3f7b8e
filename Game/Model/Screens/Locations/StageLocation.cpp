/*
 * Connects plain behaviours to the location interface and carries the locations' static events. Of
 * turns a behaviour into its interface, while the two event types pack their arguments for the
 * multicast base.
 */
#include "Game/Model/Screens/Locations/StageLocation.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

void StageLocationEvent::Invoke(KestrumEngine::CorvaneBehaviour* location)
{
    void* arguments[] = {location};
    MulticastDelegate::Invoke(arguments);
}

void StageLocationCueEvent::Invoke(KestrumEngine::CorvaneBehaviour* location, corvane::String* cue)
{
    // The location comes first and the cue second, the order of the signature registered below.
    void* arguments[] = {location, cue};
    MulticastDelegate::Invoke(arguments);
}

IStageLocation& StageLocation::Of(KestrumEngine::CorvaneBehaviour* location)
{
    // A cross-cast from the behaviour to an interface it may implement, hence dynamic_cast; a
    // failed cast ends in Required, not in a null reference.
    return corvane::Required(dynamic_cast<IStageLocation*>(location));
}

// Each Invoke signature registered here has to match the arguments its method packs above.
CORVANE_DEFINE_CLASS(StageLocationEvent, GameAssembly, "", "StageLocationEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(KestrumEngine::CorvaneBehaviour*)>("Invoke"))
CORVANE_DEFINE_CLASS(StageLocationCueEvent, GameAssembly, "", "StageLocationCueEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(KestrumEngine::CorvaneBehaviour*, corvane::String*)>("Invoke"))
CORVANE_DEFINE_CLASS(StageLocation, GameAssembly, "", "StageLocation",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(WaveStarted, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(AnimationCue, corvane::kFieldPublic))

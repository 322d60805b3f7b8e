#pragma once

#include "ScriptAPI/Animation/AnimatorInfo.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

#include <cstdint>

namespace KestrumEngine
{
class Animator;

namespace Experimental::Director
{
// The controller node of an animator's playable graph, as the state messages of its behaviours
// name it. Its members come with the playable graph.
class AnimatorControllerPlayable : public corvane::Object
{
    CORVANE_CLASS(AnimatorControllerPlayable, corvane::Object)
};
}

// A script attached to states of an animator controller. The animator sends it the state messages
// of the states it is attached to; a subclass overrides the ones it wants, in either form.
class StateMachineBehaviour : public ScriptableObject
{
    CORVANE_CLASS(StateMachineBehaviour, ScriptableObject)
    using ControllerPlayable = Experimental::Director::AnimatorControllerPlayable;

    virtual void OnStateEnter(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateEnter(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable*) {}
    virtual void OnStateExit(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateExit(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable*) {}
    virtual void OnStateUpdate(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateUpdate(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable*) {}
    virtual void OnStateMove(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateMove(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable*) {}
    virtual void OnStateIK(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateIK(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable*) {}
    virtual void OnStateMachineEnter(Animator*, int32_t) {}
    virtual void OnStateMachineEnter(Animator*, int32_t, ControllerPlayable*) {}
    virtual void OnStateMachineExit(Animator*, int32_t) {}
    virtual void OnStateMachineExit(Animator*, int32_t, ControllerPlayable*) {}
};
}

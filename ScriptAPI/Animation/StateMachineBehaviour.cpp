/*
 * Registers the base class of state scripts and the playable type its messages mention. The
 * messages do nothing in the base class, so a subclass overrides just what it needs. Each message
 * exists in two overloads, and the member-pointer aliases below tell them apart for registration.
 */
#include "ScriptAPI/Animation/StateMachineBehaviour.h"

#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
using Experimental::Director::AnimatorControllerPlayable;
using Self = StateMachineBehaviour;
using StateMessage = void (Self::*)(Animator*, AnimatorStateInfo, int32_t);
using StateMessageWithPlayable = void (Self::*)(Animator*, AnimatorStateInfo, int32_t, AnimatorControllerPlayable*);
using MachineMessage = void (Self::*)(Animator*, int32_t);
using MachineMessageWithPlayable = void (Self::*)(Animator*, int32_t, AnimatorControllerPlayable*);

// Registers both overloads under one name. The cast is needed because &Self::name alone is
// ambiguous between them; the runtime entries differ in the trailing playable parameter.
#define KS_STATE_MESSAGE(name)                                                                                         \
    CORVANE_METHOD_NAMED(#name, static_cast<StateMessage>(&Self::name)),                                               \
        CORVANE_METHOD_NAMED(#name, static_cast<StateMessageWithPlayable>(&Self::name))
// The same pairing for messages that carry an integer and no AnimatorStateInfo.
#define KS_MACHINE_MESSAGE(name)                                                                                       \
    CORVANE_METHOD_NAMED(#name, static_cast<MachineMessage>(&Self::name)),                                             \
        CORVANE_METHOD_NAMED(#name, static_cast<MachineMessageWithPlayable>(&Self::name))

// Registered without members. The behaviour class below gets fourteen methods from seven names,
// and is abstract to scripts although its C++ bodies are all defined.
CORVANE_DEFINE_CLASS(AnimatorControllerPlayable, KestrumEngineAssembly, "KestrumEngine.Experimental.Director",
                     "AnimatorControllerPlayable", corvane::kClassPublic | corvane::kClassSealed)

CORVANE_DEFINE_CLASS(StateMachineBehaviour, KestrumEngineAssembly, "KestrumEngine", "StateMachineBehaviour",
                     corvane::kClassPublic | corvane::kClassAbstract, KS_STATE_MESSAGE(OnStateEnter),
                     KS_STATE_MESSAGE(OnStateExit), KS_STATE_MESSAGE(OnStateUpdate), KS_STATE_MESSAGE(OnStateMove),
                     KS_STATE_MESSAGE(OnStateIK), KS_MACHINE_MESSAGE(OnStateMachineEnter),
                     KS_MACHINE_MESSAGE(OnStateMachineExit))
#undef KS_STATE_MESSAGE
#undef KS_MACHINE_MESSAGE
}

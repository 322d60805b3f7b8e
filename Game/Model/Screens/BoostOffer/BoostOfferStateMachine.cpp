/*
 * Times the boost offer as a loop of three states: a cooldown leads to ready, ready waits until
 * Activate is called, and the active state leads back to the cooldown. The two timed states share
 * one counter logic and differ in their successor and in what they do on entry or exit. Update
 * feeds them time unless the machine is paused, and callbacks tell the model when the offer is
 * ready and when a boost was activated.
 */
#include "Game/Model/Screens/BoostOffer/BoostOfferStateMachine.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Screens/BoostOffer/BoostOfferModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

namespace
{
template<class State>
State* NewBoostState()
{
    auto* state = static_cast<State*>(corvane::NewObject(corvane::ClassOf<State>()));
    state->Construct(corvane::String::New(State::kName));
    return state;
}

void InvokeIfSet(System::Action* callback)
{
    if (callback != nullptr)
        callback->Invoke();
}
}

void BoostTimedState::Start(float value)
{
    // Duration and counter are set before the change, so whatever runs on entry sees the new
    // values.
    set_Duration(value);
    elapsed = 0.0f;
    corvane::Required(get_Machine()).ChangeTo(this);
}

void BoostTimedState::Tick(float seconds)
{
    elapsed += seconds;
    if (elapsed < duration)
        return;
    // Time beyond the end is dropped: with a duration of 10 and 9.5 elapsed, a tick of 2 gives
    // 11.5, is cut to 10, and the surplus 1.5 is not passed to the next state.
    elapsed = duration;
    corvane::Required(get_Machine()).ChangeTo(NextState());
}

void BoostCooldownState::OnEnter(MachineState*)
{
    // After a boost the cooldown is entered through NextState, not Start, so the counter from its
    // last run must be cleared here.
    elapsed = 0.0f;
}

MachineState* BoostCooldownState::NextState()
{
    return static_cast<BoostOfferStateMachine*>(get_Machine())->get_ReadyState();
}

// Tied to leaving the state, so the event also covers a boost cut short by a cooldown restart.
void BoostActiveState::OnExit(MachineState*)
{
    InvokeIfSet(BoostOfferModel::BoostEnded);
}

MachineState* BoostActiveState::NextState()
{
    return static_cast<BoostOfferStateMachine*>(get_Machine())->get_CooldownState();
}

BoostOfferStateMachine* BoostOfferStateMachine::New()
{
    auto* machine =
        static_cast<BoostOfferStateMachine*>(corvane::NewObject(corvane::ClassOf<BoostOfferStateMachine>()));
    machine->Construct();
    return machine;
}

void BoostOfferStateMachine::Construct()
{
    StateMachine::Construct();
    cooldownState = NewBoostState<BoostCooldownState>();
    readyState = NewBoostState<BoostReadyState>();
    activeState = NewBoostState<BoostActiveState>();
    AddState(cooldownState);
    AddState(readyState);
    AddState(activeState);
    paused = false;
    // Comes after the states are added, because Start reaches the machine through the state.
    RestartCooldown(true);
}

float BoostOfferStateMachine::GetCooldownLength(bool first)
{
    const auto row = first ? GameValueName::FirstBoostCooldown : GameValueName::BoostCooldown;
    try
    {
        GameData& data = corvane::Required(GameData::get_Instance());
        return static_cast<float>(corvane::Required(data.tuningTable).GetValueAt(static_cast<int32_t>(row)));
    }
    catch (const corvane::ScriptThrow&)
    {
        // Short or missing game data must not stop the offer (and the progress holding it) from
        // being built: the cooldown is simply over at once.
        if (!s_MissingRowLogged)
            GameLog::Error(corvane::String::New(kMissingCooldownRow));
        // Limits the message to one, as the length is asked for again at each restart and
        // activation.
        s_MissingRowLogged = true;
        return 0.0f;
    }
}

void BoostOfferStateMachine::RestartCooldown(bool first)
{
    cooldownState->Start(GetCooldownLength(first));
}

void BoostOfferStateMachine::RestartCooldownUnpaused(bool first)
{
    // RestartCooldown leaves the pause as it is, and a paused machine would not count the new
    // cooldown down.
    paused = false;
    RestartCooldown(first);
}

bool BoostOfferStateMachine::Activate(float duration)
{
    if (!get_IsReady())
        return false;
    activeState->Start(duration);
    // Sets the regular length for the cooldown that follows this boost; the first length returns
    // only through a restart that asks for it.
    cooldownState->set_Duration(GetCooldownLength(false));
    InvokeIfSet(ActivatedCallback);
    return true;
}

void BoostOfferStateMachine::SkipCooldown()
{
    // The change must come first, since entering the cooldown clears the counter. The state ends
    // at the next unpaused Update, so readiness is announced along the usual path.
    ChangeTo(cooldownState);
    cooldownState->set_Elapsed(cooldownState->get_Duration());
}

void BoostOfferStateMachine::Update(float seconds)
{
    if (!paused)
        Tick(seconds);
}

void BoostOfferStateMachine::OnStateChanged(MachineState* previous, MachineState* next)
{
    // Only the step from cooldown to ready counts as a new offer.
    if (previous == cooldownState && next == readyState)
        InvokeIfSet(ReadyCallback);
    StateMachine::OnStateChanged(previous, next);
}

CORVANE_DEFINE_CLASS(BoostTimedState, GameAssembly, "", "BoostTimedState",
                     corvane::kClassPublic | corvane::kClassAbstract, CORVANE_FIELD(duration, corvane::kFieldPrivate),
                     CORVANE_FIELD(elapsed, corvane::kFieldPrivate), CORVANE_METHOD(get_Duration),
                     CORVANE_METHOD(set_Duration), CORVANE_METHOD(get_Remaining), CORVANE_METHOD(Start),
                     CORVANE_METHOD(Restart))
CORVANE_DEFINE_CLASS(BoostCooldownState, GameAssembly, "", "BoostCooldownState", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(BoostReadyState, GameAssembly, "", "BoostReadyState", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(BoostActiveState, GameAssembly, "", "BoostActiveState", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(BoostOfferStateMachine, GameAssembly, "", "BoostOfferStateMachine", corvane::kClassPublic,
                     CORVANE_FIELD(cooldownState, corvane::kFieldPrivate),
                     CORVANE_FIELD(readyState, corvane::kFieldPrivate),
                     CORVANE_FIELD(activeState, corvane::kFieldPrivate),
                     CORVANE_FIELD(ReadyCallback, corvane::kFieldPublic),
                     CORVANE_FIELD(ActivatedCallback, corvane::kFieldPublic),
                     CORVANE_FIELD(paused, corvane::kFieldPrivate), CORVANE_METHOD(GetCooldownLength),
                     CORVANE_METHOD(RestartCooldown), CORVANE_METHOD(Activate), CORVANE_METHOD(SkipCooldown),
                     CORVANE_METHOD(get_IsReady), CORVANE_METHOD(get_IsActive), CORVANE_METHOD(get_CooldownRemaining),
                     CORVANE_METHOD(get_ActiveRemaining), CORVANE_METHOD(set_Paused), CORVANE_METHOD(Update))

/*
 * Advances one state machine by a frame. EvaluateStateMachine first advances the current state,
 * then starts a requested jump or, failing that, searches the transition lists, and last runs the
 * cross-fade if one is under way. StateMachineMemory carries the progress from frame to frame,
 * while the workspace and output hold this frame's trigger resets, message sets and playables.
 * Destinations may pass through selectors, which send messages to behaviours; those can invalidate
 * the controller, so IsEvaluationAborted has to be asked after such a call before memory is
 * touched again. Playables of a finished transition move to the current slot at the start of the
 * next evaluation, not at the moment it ends.
 */
#include "Runtime/Animation/StateMachine/StateMachineEvaluation.h"

#include "Runtime/Animation/StateMachine/BehaviourMessages.h"
#include "Runtime/Animation/StateMachine/StatePlayableAllocator.h"
#include "Runtime/Animation/StateMachine/StatePlayables.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <algorithm>
#include <cmath>

using namespace halvorn;

// Without a behaviour target there is nobody who could invalidate the controller, so the answer is
// then false.
bool IsEvaluationAborted(const StateMachineInput& input)
{
    return input.m_BehaviourTarget != nullptr && !IsBehaviourSenderValid(*input.m_BehaviourTarget);
}

namespace
{
// Stops at the first condition that fails. With a count of 0 it returns true without reading the
// array or the values; callers for which an empty list must not count as a match have to test for
// that themselves.
bool ConditionsHold(uint32_t count, const OffsetPtr<OffsetPtr<ConditionConstant>>& conditions,
                    const ValueArrayConstant& description, const ValueArray& values)
{
    for (uint32_t i = 0; i < count; ++i)
        if (!EvaluateCondition(*conditions[i], description, values))
            return false;
    return true;
}

// Truncates toward zero, so the sign stays: 2.75 gives 0.75 and -0.25 gives -0.25.
float FractionOf(float time)
{
    return time - std::trunc(time);
}

// Whether the exit time lies in (previous, current], with the overshoot past it.
bool ExitTimeMet(float exitTime, float previous, float current, float& overshoot)
{
    // Exit times above 1 are compared with the unwrapped time, so they name one moment and not a
    // point in each loop. With exit time 1.5, going from 1.4 to 1.6 fires with an overshoot of
    // 0.1; later loops don't fire it again.
    if (exitTime > 1.0f)
    {
        overshoot = current - exitTime;
        return previous < exitTime && current >= exitTime;
    }
    const float fp = FractionOf(previous), fc = FractionOf(current);
    // Across a loop boundary the interval is tried once on each side of it.
    const bool wrapped = fp > fc;
    // Going from 1.95 to 2.1 gives fractions 0.95 and 0.1, which wrap. The first test then covers
    // (-0.05, 0.1] and the second (0.95, 1.1]. Exit time 0.05 is met by the first with overshoot
    // 0.05, exit time 0.97 by the second with 0.13. An exit time of exactly 1 can be met only
    // through the second, because a fraction stays below 1.
    const float fpBefore = wrapped ? fp - 1.0f : fp;
    const float fcAfter = wrapped ? fc + 1.0f : fc;
    if (fpBefore < exitTime && fc >= exitTime)
    {
        overshoot = fc - exitTime;
        return true;
    }
    if (fp < exitTime && fcAfter >= exitTime)
    {
        overshoot = fcAfter - exitTime;
        return true;
    }
    return false;
}
}

// Exit time is tested first, conditions second, and both must hold where both exist.
// result.exitTimeOvershoot can stay set when the conditions then fail, so read it only if
// result.fired is true.
void EvaluateTransition(const TransitionConstant& transition, const TransitionInterval& interval,
                        TransitionResult& result, const ConditionInput& conditions)
{
    // A transition with neither conditions nor an exit time never fires: this starts it at false
    // and nothing below raises it.
    result.fired = transition.m_ConditionConstantCount != 0;
    result.exitTimeOvershoot = 0.0f;
    if (transition.m_HasExitTime)
    {
        float overshoot = 0.0f;
        result.fired = ExitTimeMet(transition.m_ExitTime, interval.previousTime, interval.currentTime, overshoot);
        if (!result.fired)
            return;
        result.exitTimeOvershoot = overshoot;
    }
    // With no description or values to test against, existing conditions count as failed, while a
    // transition that has just an exit time still fires.
    if (result.fired && conditions.description != nullptr && conditions.values != nullptr)
        result.fired = ConditionsHold(transition.m_ConditionConstantCount, transition.m_ConditionConstantArray,
                                      *conditions.description, *conditions.values);
    else if (transition.m_ConditionConstantCount != 0)
        result.fired = false;
}

// An empty condition list holds here, in contrast to EvaluateTransition, so a selector can have an
// unconditional way out.
bool EvaluateSelectorConditions(const SelectorTransitionConstant& transition, const ValueArrayConstant& description,
                                const ValueArray& values)
{
    return ConditionsHold(transition.m_ConditionConstantCount, transition.m_ConditionConstantArray, description,
                          values);
}

// Only marks the slots; the values themselves stay as they are. A trigger that fired a transition
// therefore still reads as set when ResolveDestination tests selector conditions in the same
// frame.
void ConsumeTriggers(const OffsetPtr<ConditionConstant>* conditions, uint32_t count,
                     const ValueArrayConstant& description, StateMachineWorkspace& workspace, uint32_t boolSlotCount)
{
    if (workspace.m_TriggerResets == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        const ConditionConstant& condition = *conditions[i];
        if (condition.m_ConditionMode != kConditionIf)
            continue;
        const int32_t found = FindValueIndex(&description, condition.m_EventID);
        if (found < 0)
            continue;
        const ValueConstant& value = description.m_ValueArray[found];
        // The found index is a position in the description, while m_Index is the slot among the
        // values. The type test keeps ordinary bools from being reset, and the bound keeps the
        // write within the bool slots.
        if (value.m_Type == kTriggerValueType && value.m_Index < boolSlotCount)
            workspace.m_TriggerResets[value.m_Index] = 1;
    }
}

// A destination below kSelectorDestinationBase is a state index, one from there on is the base
// plus a selector index. Out-of-range indices of both kinds fall back to state 0. An aborted
// evaluation also returns 0, so the caller must ask IsEvaluationAborted before using the result.
uint32_t ResolveDestination(const StateMachineConstant& constant, const ValueArrayConstant& description,
                            const ValueArray& values, uint32_t destination, const StateMachineInput& input,
                            StateMachineMemory& memory, StateMachineWorkspace& workspace)
{
    // Selectors whose transitions always hold may lead back to themselves: every selector can be
    // passed once on the way to a state.
    const uint32_t hops = constant.m_SelectorStateConstantCount + 1;
    // With 2 selectors there are 3 rounds: two to pass each selector once and a third to return
    // the state reached.
    for (uint32_t hop = 0; hop < hops; ++hop)
    {
        if (IsEvaluationAborted(input) || destination == kNoClip)
            return 0;
        if (destination < kSelectorDestinationBase)
            return destination < constant.m_StateConstantCount ? destination : 0;
        const uint32_t selectorIndex = destination - kSelectorDestinationBase;
        if (selectorIndex >= constant.m_SelectorStateConstantCount)
            return 0;
        const SelectorStateConstant& selector = *constant.m_SelectorStateConstantArray[selectorIndex];
        // Adds to the bits the caller set: EvaluateTransitionList starts with 1, so a route
        // through an exit and then an entry selector ends up with 1 | 4 | 2 = 7.
        memory.m_TransitionType |= selector.m_IsEntry ? 2u : 4u;
        BehaviourMessageTarget* target = input.m_BehaviourTarget;
        if (target != nullptr && target->m_Sender != nullptr && target->m_Sender->HasBehaviours())
        {
            SendStateMachineMessage(*target, selector.m_FullPathID, input.m_LayerIndex,
                                    selector.m_IsEntry ? kOnStateMachineEnter : kOnStateMachineExit);
            // The message may have invalidated the controller, so stop before reading the
            // selector's transitions or marking triggers.
            if (IsEvaluationAborted(input))
                return 0;
        }
        const SelectorTransitionConstant* chosen = nullptr;
        // The first transition that holds wins, so the order in the array is the priority.
        for (uint32_t i = 0; i < selector.m_TransitionConstantCount && chosen == nullptr; ++i)
            if (EvaluateSelectorConditions(*selector.m_TransitionConstantArray[i], description, values))
                chosen = selector.m_TransitionConstantArray[i].Get();
        if (chosen == nullptr)
            return 0;
        // Each selector passed uses up the triggers of the transition taken out of it, in addition
        // to those of the transition that led here.
        ConsumeTriggers(chosen->m_ConditionConstantArray.Get(), chosen->m_ConditionConstantCount, description,
                        workspace, values.m_BoolCount);
        destination = chosen->m_Destination;
    }
    WarningStringF("State machine selectors lead round in a circle from selector %u; playing state 0",
                   destination - kSelectorDestinationBase);
    return 0;
}

// A null result during a transition means a requested jump: StartRequestedGoto stores index -1
// because no transition constant stands behind it. Source -1 selects the any-state list; otherwise
// the index refers to the list of the source state, not necessarily the current one.
const TransitionConstant* GetActiveTransition(const StateMachineConstant& constant, const StateMachineMemory& memory)
{
    if (memory.m_TransitionIndex < 0)
        return nullptr;
    const uint32_t index = static_cast<uint32_t>(memory.m_TransitionIndex);
    if (memory.m_TransitionSourceStateIndex == -1)
        return index < constant.m_AnyStateTransitionConstantCount
                   ? constant.m_AnyStateTransitionConstantArray[index].Get()
                   : nullptr;
    const uint32_t source = static_cast<uint32_t>(memory.m_TransitionSourceStateIndex);
    if (source >= constant.m_StateConstantCount)
        return nullptr;
    const StateConstant& state = *constant.m_StateConstantArray[source];
    return index < state.m_TransitionConstantCount ? state.m_TransitionConstantArray[index].Get() : nullptr;
}

namespace
{
const StateConstant* StateAt(const StateMachineConstant& constant, uint32_t index)
{
    return index < constant.m_StateConstantCount ? constant.m_StateConstantArray[index].Get() : nullptr;
}

// Must pick the same list as GetTransitionListCount. It may return null, which is harmless because
// the count is 0 in that case and the list is never indexed.
const OffsetPtr<TransitionConstant>* TransitionListOf(TransitionListKind kind, const StateMachineConstant& constant,
                                                      const StateMachineMemory& memory)
{
    if (kind == kAnyStateTransitions)
        return constant.m_AnyStateTransitionConstantArray.Get();
    const StateConstant* state =
        StateAt(constant, kind == kCurrentStateTransitions ? memory.m_CurrentStateIndex : memory.m_NextStateIndex);
    return state != nullptr ? state->m_TransitionConstantArray.Get() : nullptr;
}
}

uint32_t GetTransitionListCount(TransitionListKind kind, const StateMachineConstant& constant,
                                const StateMachineMemory& memory)
{
    if (kind == kAnyStateTransitions)
        return constant.m_AnyStateTransitionConstantCount;
    const StateConstant* state =
        StateAt(constant, kind == kCurrentStateTransitions ? memory.m_CurrentStateIndex : memory.m_NextStateIndex);
    return state != nullptr ? state->m_TransitionConstantCount : 0;
}

// Has to agree with the order in PassList. For source 3 the current state's list is pass 1 and the
// next state's pass 2; source 4 swaps them. The any-state list is pass 0 for every source.
int32_t GetInterruptionPass(int32_t interruptionSource, TransitionListKind sourceKind)
{
    if (sourceKind == kAnyStateTransitions)
        return 0;
    const bool fromCurrent = sourceKind == kCurrentStateTransitions;
    switch (interruptionSource)
    {
    case 1: return fromCurrent ? 1 : -1;
    case 2: return fromCurrent ? -1 : 1;
    case 3: return fromCurrent ? 1 : 2;
    case 4: return fromCurrent ? 2 : 1;
    default: return -1;
    }
}

// Writes the start of the new transition into memory but creates no playables; RunTransition does
// that later in the frame. Both pointers in conditions must be non-null, although
// EvaluateTransition accepts null, since a fired transition dereferences them.
// EvaluateStateMachine checks both before it searches.
bool EvaluateTransitionList(const OffsetPtr<TransitionConstant>* list, uint32_t count,
                            const TransitionInterval& interval, TransitionResult& result,
                            const ConditionInput& conditions, const StateMachineConstant& constant,
                            const StateMachineInput& input, StateMachineOutput& output, StateMachineMemory& memory,
                            StateMachineWorkspace& workspace, int32_t sourceStateIndex)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransitionConstant& transition = *list[i];
        EvaluateTransition(transition, interval, result, conditions);
        if (!result.fired)
            continue;
        // Compares the destination as stored, before selectors are resolved, and applies only
        // outside a transition. The search goes on, so a later transition in the list can still
        // fire.
        if (!transition.m_CanTransitionToSelf && !memory.m_InTransition &&
            transition.m_DestinationState == memory.m_CurrentStateIndex)
        {
            result.fired = false;
            continue;
        }
        ConsumeTriggers(transition.m_ConditionConstantArray.Get(), transition.m_ConditionConstantCount,
                        *conditions.description, workspace, conditions.values->m_BoolCount);
        // Must be copied before m_InTransition is set below, or each new transition would look
        // like an interruption.
        memory.m_InInterruptedTransition = memory.m_InTransition;
        memory.m_InTransition = true;
        // Reset before ResolveDestination, which adds its selector bits to this value.
        memory.m_TransitionType = 1;
        const uint32_t nextState = ResolveDestination(constant, *conditions.description, *conditions.values,
                                                      transition.m_DestinationState, input, memory, workspace);
        // A behaviour told of the state machine it enters may have taken this memory away with the
        // controller.
        if (IsEvaluationAborted(input))
            return false;
        memory.m_NextStateIndex = nextState;
        memory.m_TransitionIndex = static_cast<int32_t>(i);
        memory.m_TransitionSourceStateIndex = sourceStateIndex;
        memory.m_TransitionDuration = transition.m_TransitionDuration;
        memory.m_TransitionOffset = transition.m_TransitionOffset;
        memory.m_TransitionTime = 0.0f;
        // An exit-time transition counts from the exit time itself, not from the slightly later
        // time at which the frame noticed it.
        memory.m_TransitionStartTime = transition.m_HasExitTime ? transition.m_ExitTime : interval.currentTime;
        memory.m_ActiveGotoState = true;
        memory.m_FixedTransition = transition.m_HasFixedDuration;
        if (GotoStateInfo* request = input.m_GotoState)
        {
            // The next state starts at the offset plus what the source overshot its exit time by.
            request->m_StateID = 0;
            request->m_NormalizedTime = transition.m_TransitionOffset;
            // The overshoot is normalized time: 0.05 with a current state of 2 seconds gives 0.1
            // seconds. Infinite durations are kept out because 0 times infinity is NaN.
            request->m_TimeInSeconds = std::isinf(memory.m_CurrentStateDuration)
                                           ? 0.0f
                                           : result.exitTimeOvershoot * memory.m_CurrentStateDuration;
        }
        output.m_NextMessageSet = kStateMessagesEnter;
        return true;
    }
    return false;
}

namespace
{
Playable* FirstMixer(const StateMachineOutput& output)
{
    return output.m_MotionSetPlayableCount != 0 ? output.m_MotionSetPlayables[0] : nullptr;
}

// Starts the jump asked for through input.m_GotoState. Clearing m_ActiveGotoState makes a request
// start once; until its state is found the flag stays set.
bool StartRequestedGoto(const StateMachineConstant& constant, const StateMachineInput& input,
                        StateMachineOutput& output, StateMachineMemory& memory)
{
    const GotoStateInfo* request = input.m_GotoState;
    if (!memory.m_ActiveGotoState || request == nullptr)
        return false;
    // A request for a state this machine lacks stays pending.
    const int32_t state = FindStateIndex(constant, request->m_StateID);
    if (state < 0)
        return false;
    // Read before m_InTransition is overwritten, since it decides whether this jump interrupts a
    // running cross-fade.
    const bool wasInTransition = memory.m_InTransition;
    memory.m_ActiveGotoState = false;
    memory.m_TransitionSourceStateIndex = -1;
    memory.m_NextStateIndex = static_cast<uint32_t>(state);
    memory.m_InTransition = true;
    // Keeps EvaluateStateMachine from searching transitions until RunTransition completes the
    // fade. Another request can still replace it.
    memory.m_InDynamicTransition = true;
    memory.m_TransitionIndex = -1;
    memory.m_TransitionDuration = request->m_TransitionDuration;
    memory.m_TransitionOffset = request->m_NormalizedTime;
    memory.m_TransitionStartTime = memory.m_CurrentStatePreviousTime;
    // A request may begin partway through its fade: with 0.5 the next state starts half blended
    // in.
    memory.m_TransitionTime = request->m_TransitionTime;
    memory.m_FixedTransition = request->m_FixedDuration;
    memory.m_NextStatePreviousTime = request->m_NormalizedTime + request->m_TransitionTime;
    output.m_Interrupted = wasInTransition;
    output.m_NextMessageSet = kStateMessagesEnter;
    return true;
}

// Outcome of one search. After aborted is set, neither memory nor output may be used further;
// overshoot is 0 unless a transition fired.
struct TransitionSearch
{
    bool fired = false;
    float overshoot = 0.0f;
    bool aborted = false;
};

// With no running transition, the any-state list and the current state's list are tested. A
// running one allows two or three lists depending on its interruption source, and none for other
// sources, which makes it uninterruptible by transitions.
int32_t SearchPassCount(const TransitionConstant* running)
{
    if (running == nullptr)
        return 2;
    switch (running->m_InterruptionSource)
    {
    case 1:
    case 2: return 2;
    case 3:
    case 4: return 3;
    default: return 0;
    }
}

// The list a pass of the search tests.
TransitionListKind PassList(const TransitionConstant* running, int32_t pass)
{
    if (pass == 0)
        return kAnyStateTransitions;
    if (running == nullptr)
        return kCurrentStateTransitions;
    const int32_t source = running->m_InterruptionSource;
    const bool currentFirst = source == 1 || source == 3;
    // For source 4 currentFirst is false, so pass 1 gives the next state's list and pass 2 the
    // current state's.
    return (pass == 1) == currentFirst ? kCurrentStateTransitions : kNextStateTransitions;
}

// Tests the lists in pass order until one transition fires. wasInTransition has to be taken
// beforehand, because a transition that fires sets m_InTransition itself.
TransitionSearch SearchTransitions(const StateMachineConstant& constant, const StateMachineInput& input,
                                   StateMachineOutput& output, StateMachineMemory& memory,
                                   StateMachineWorkspace& workspace, float t0, float t1, bool wasInTransition)
{
    TransitionSearch search;
    const TransitionConstant* running = GetActiveTransition(constant, memory);
    const int32_t passes = SearchPassCount(running);
    int32_t restrictedPass = -1;
    TransitionListKind runningKind = kAnyStateTransitions;
    // With ordered interruption, only transitions of higher priority than the running one may
    // interrupt it. If it has source 3 and is number 2 in the current state's list, the whole
    // any-state list is tested, then numbers 0 and 1 of the current state's list, and the next
    // state's list is skipped.
    if (wasInTransition && running != nullptr && running->m_OrderedInterruption)
    {
        runningKind = memory.m_TransitionSourceStateIndex == -1 ? kAnyStateTransitions
                      : static_cast<uint32_t>(memory.m_TransitionSourceStateIndex) == memory.m_CurrentStateIndex
                          ? kCurrentStateTransitions
                          : kNextStateTransitions;
        restrictedPass = GetInterruptionPass(running->m_InterruptionSource, runningKind);
    }
    const int32_t runningIndex = memory.m_TransitionIndex;
    const ConditionInput conditions{workspace.m_Description, input.m_Values};
    for (int32_t pass = 0; pass < passes && !search.fired; ++pass)
    {
        if (restrictedPass >= 0 && pass > restrictedPass)
            break;
        const TransitionListKind kind = PassList(running, pass);
        uint32_t count = GetTransitionListCount(kind, constant, memory);
        // The cut doesn't apply to a transition that came from the next state's list: when it
        // fired, m_NextStateIndex became its destination, so its index belongs to a different
        // state's list.
        if (pass == restrictedPass && runningKind != kNextStateTransitions)
            count = std::min(count, static_cast<uint32_t>(std::max(runningIndex, 0)));
        // The fields are ordered values, current, previous, hence t1 before t0.
        TransitionInterval interval{input.m_Values, t1, t0};
        int32_t source = kind == kAnyStateTransitions ? -1 : static_cast<int32_t>(memory.m_CurrentStateIndex);
        if (kind == kNextStateTransitions)
        {
            const float next = memory.m_NextStatePreviousTime;
            // The next state advances only later, in RunTransition, so its step is worked back
            // from its latest time. At 0.5, with a delta of 0.1 seconds, speed 1 and a duration of
            // 2 seconds, the interval runs from 0.45 to 0.5.
            interval = {input.m_Values, next, next - input.m_DeltaTime * input.m_Speed / memory.m_NextStateDuration};
            source = static_cast<int32_t>(memory.m_NextStateIndex);
        }
        TransitionResult result{false, 0.0f};
        search.fired = EvaluateTransitionList(TransitionListOf(kind, constant, memory), count, interval, result,
                                              conditions, constant, input, output, memory, workspace, source);
        search.overshoot = search.fired ? result.exitTimeOvershoot : 0.0f;
        if (IsEvaluationAborted(input))
        {
            search.aborted = true;
            return search;
        }
    }
    output.m_Interrupted = wasInTransition && search.fired;
    return search;
}

// The running transition's cross-fade: the next state fades in, and takes over once complete.
void RunTransition(const StateMachineConstant& constant, const StateMachineInput& input, StateMachineOutput& output,
                   StateMachineMemory& memory, StateMachineWorkspace& workspace, bool started, bool gotoStarted,
                   const TransitionSearch& search)
{
    // A transition that has just started always needs new playables, even if the next slot still
    // holds those of the fade it interrupted.
    if (started || GetStatePlayable(output, 0, false) == nullptr)
        CreateStatePlayables(constant, input, output, memory, false);
    // Looked up after the search, so this is the transition that fired this frame, if one did, and
    // null for a requested jump.
    const TransitionConstant* running = GetActiveTransition(constant, memory);
    const bool fixed = memory.m_FixedTransition || (running != nullptr && running->m_HasFixedDuration);
    // Stands in for a zero duration so that the division below stays defined.
    const float sourceDuration = memory.m_CurrentStateDuration == 0.0f ? 1.0f : memory.m_CurrentStateDuration;
    // Seconds for a fixed transition, otherwise a fraction of the current state. With 0.1 seconds,
    // a 2 second state and a transition duration of 0.25, the fade gains 0.1 / 0.25 = 0.4 if fixed
    // and 0.05 / 0.25 = 0.2 if not. In the frame it fires, a transition gains just its overshoot.
    const float step = search.fired ? 0.0f : input.m_DeltaTime * input.m_Speed / (fixed ? 1.0f : sourceDuration);
    const float overshoot =
        search.overshoot * (fixed && !std::isinf(memory.m_CurrentStateDuration) ? memory.m_CurrentStateDuration : 1.0f);
    // A zero duration adds 1, which completes the transition in the frame it starts.
    memory.m_TransitionTime +=
        memory.m_TransitionDuration == 0.0f ? 1.0f : (step + overshoot) / memory.m_TransitionDuration;
    const float blend = std::clamp(memory.m_TransitionTime, 0.0f, 1.0f);
    const StateConstant* next = StateAt(constant, memory.m_NextStateIndex);
    if (next == nullptr)
        return;
    AdvanceState(*workspace.m_Description, *next, input, memory, output, *workspace.m_BlendTrees, false, gotoStarted);
    output.m_IKOnFeet = output.m_IKOnFeet || next->m_IKOnFeet;
    if (started)
        SetStateMessages(kStateMessagesEnter, memory, output, false);
    for (uint32_t i = 0; i < output.m_MotionSetPlayableCount && i < memory.m_MotionSetCount; ++i)
    {
        Playable* mixer = output.m_MotionSetPlayables[i];
        // If only one of the two states plays in this motion set, its slot gets full weight and
        // the fade moves to the set's own weight. At blend 0.3 a set used just by the next state
        // gets slots 0 and 1 with auto weight 0.3; one used just by the current state gets slots 1
        // and 0 with 0.7. When both play, the slots take 0.7 and 0.3 and the auto weight stays as
        // EvaluateStateMachine set it.
        const bool currentPlays = CountWeightedInputs(output, memory, i, true) != 0;
        const bool nextPlays = CountWeightedInputs(output, memory, i, false) != 0;
        float currentWeight = 1.0f - blend, nextWeight = blend;
        if (nextPlays && !currentPlays)
        {
            memory.m_MotionSetAutoWeightArray[i] = blend;
            currentWeight = 0.0f;
            nextWeight = 1.0f;
        }
        else if (currentPlays && !nextPlays)
        {
            memory.m_MotionSetAutoWeightArray[i] = 1.0f - blend;
            currentWeight = 1.0f;
            nextWeight = 0.0f;
        }
        Playable::SetInputWeight(mixer, kCurrentStateSlot, currentWeight);
        Playable::SetInputWeight(mixer, kNextStateSlot, nextWeight);
    }
    if (memory.m_TransitionTime < 1.0f)
        return;
    // The exit fields must be saved before the next state's values replace the current ones below.
    memory.m_ExitStateIndex = memory.m_CurrentStateIndex;
    memory.m_ExitStateDuration = memory.m_CurrentStateDuration;
    output.m_CurrentMessageSet = kStateMessagesExit;
    SetStateMessages(kStateMessagesExit, memory, output, true);
    memory.m_InTransition = false;
    memory.m_InInterruptedTransition = false;
    memory.m_InDynamicTransition = false;
    memory.m_TransitionTime = 0.0f;
    memory.m_TransitionOffset = 0.0f;
    memory.m_TransitionIndex = -1;
    memory.m_TransitionSourceStateIndex = -1;
    memory.m_CurrentStateIndex = memory.m_NextStateIndex;
    // Time, duration and speed modifier move over together, so the state carries on from where the
    // fade left it.
    memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
    memory.m_CurrentStateDuration = memory.m_NextStateDuration;
    memory.m_CurrentStateSpeedModifier = memory.m_NextStateSpeedModifier;
    // The playables still sit in the next slot, matching the weights just set.
    // EvaluateStateMachine moves them before it touches the current slot again.
    memory.m_StatePlayablesSwapPending = true;
}
}

void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace)
{
    output.m_Interrupted = false;
    const StateConstant* current = StateAt(constant, memory.m_CurrentStateIndex);
    // Nothing can play without these, so each motion set's weight is zeroed rather than left at
    // last frame's value.
    if (constant.m_StateConstantCount == 0 || current == nullptr || workspace.m_Description == nullptr ||
        input.m_PlayableAllocator == nullptr)
    {
        for (uint32_t i = 0; i < memory.m_MotionSetCount; ++i)
            memory.m_MotionSetAutoWeightArray[i] = 0.0f;
        return;
    }
    output.m_CurrentMessageSet = kStateMessagesNone;
    output.m_NextMessageSet = kStateMessagesNone;
    SetStateMessages(kStateMessagesNone, memory, output, true);
    SetStateMessages(kStateMessagesNone, memory, output, false);
    // Must come before the check below, which would otherwise look at the slot of the state that
    // has been left.
    if (memory.m_StatePlayablesSwapPending)
        PromoteNextStatePlayables(output, memory, *input.m_PlayableAllocator);
    if (FirstMixer(output) != nullptr && GetStatePlayable(output, 0, true) == nullptr)
        CreateStatePlayables(constant, input, output, memory, true);
    // Default for a frame without a fade; RunTransition overwrites it when one is running.
    for (uint32_t i = 0; i < output.m_MotionSetPlayableCount; ++i)
        Playable::SetInputWeight(output.m_MotionSetPlayables[i], kCurrentStateSlot, 1.0f);

    // The times before and after advancing bound the exit-time test. During an interrupted
    // transition the current slot holds a frozen pose and isn't advanced, so t0 equals t1 and no
    // exit time of the current state can be met.
    const float t0 = memory.m_CurrentStatePreviousTime;
    if (!memory.m_InInterruptedTransition)
        AdvanceState(*workspace.m_Description, *current, input, memory, output, *workspace.m_BlendTrees, true, false);
    const float t1 = memory.m_CurrentStatePreviousTime;
    output.m_IKOnFeet = current->m_IKOnFeet;
    for (uint32_t i = 0; i < memory.m_MotionSetCount; ++i)
        memory.m_MotionSetAutoWeightArray[i] = CountWeightedInputs(output, memory, i, true) != 0 ? 1.0f : 0.0f;

    // Taken before the jump and the search, both of which can set m_InTransition.
    const bool wasInTransition = memory.m_InTransition;
    const bool gotoStarted = StartRequestedGoto(constant, input, output, memory);
    TransitionSearch search;
    if (!gotoStarted && !memory.m_InDynamicTransition && input.m_Values != nullptr)
    {
        search = SearchTransitions(constant, input, output, memory, workspace, t0, t1, wasInTransition);
        // The behaviour may have taken memory away, so leave without writing anything more.
        if (search.aborted)
            return;
    }
    if (output.m_Interrupted)
    {
        // The interrupted cross-fade freezes into the pose it has reached.
        for (uint32_t i = 0; i < output.m_MotionSetPlayableCount; ++i)
            ReplaceStateSlot(output.m_MotionSetPlayables[i], kCurrentStateSlot,
                             input.m_PlayableAllocator->CreateCapturePosePlayable(), *input.m_PlayableAllocator);
        // A transition that interrupts has set this already; a requested jump has not. From the
        // next frame on it stops the current state from being advanced under the captured pose.
        memory.m_InInterruptedTransition = true;
    }
    if (memory.m_InTransition)
        RunTransition(constant, input, output, memory, workspace, gotoStarted || search.fired, gotoStarted, search);
}

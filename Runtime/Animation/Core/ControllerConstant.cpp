/*
 * Answers questions about a compiled controller while it runs, checks the whole controller
 * beforehand, and frees its records. ValidateControllerConstant is the entry to the checks: it
 * takes the parameters first, then each state machine down through transitions, states and blend
 * trees, and the layers last, because they index state machines already known to be present. Each
 * check returns false at the first failure with a message naming the record. Within a check,
 * presence comes before contents, so the later loops can dereference entries without testing them
 * again. The destroy functions free a record and its pointer tables, not the records those tables
 * point to.
 */
#include "Runtime/Animation/Core/ControllerConstant.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"

namespace halvorn
{
// Goes from motion set to tree index to tree. With an index array of {1, -1} and two trees, set 0
// gives tree 1, set 1 gives null because -1 means no tree, and set 2 gives null because it is past
// the array.
const BlendTreeConstant* GetStateBlendTree(const StateConstant& state, uint32_t motionSet)
{
    if (motionSet >= state.m_BlendTreeConstantIndexCount)
        return nullptr;
    const int32_t index = state.m_BlendTreeConstantIndexArray[motionSet];
    // The sign is tested before the cast, which would turn -1 into a huge unsigned number.
    if (index < 0 || static_cast<uint32_t>(index) >= state.m_BlendTreeCount)
        return nullptr;
    return state.m_BlendTreeConstantArray[index].Get();
}

// An id may match any of the three IDs of a state, and the first match in array order wins. When
// two states share an m_NameID, that ID finds the earlier one; the later one needs an ID that no
// earlier state carries.
int32_t FindStateIndex(const StateMachineConstant& constant, uint32_t id)
{
    for (uint32_t i = 0; i < constant.m_StateConstantCount; ++i)
    {
        const StateConstant* state = constant.m_StateConstantArray[i].Get();
        if (state != nullptr && (state->m_FullPathID == id || state->m_PathID == id || state->m_NameID == id))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Looks the parameter up by m_EventID; its type then picks the value array and its m_Index the
// slot in that array. The values are only read, so a trigger that satisfies a condition stays set
// until other code clears it.
bool EvaluateCondition(const ConditionConstant& condition, const ValueArrayConstant& description,
                       const ValueArray& values)
{
    const uint32_t mode = condition.m_ConditionMode;
    // Exit time can't be decided here, as no state time is passed in, so a caller has to handle
    // that mode itself. Modes numbered above kConditionNotEqual are refused as well.
    if (mode == kConditionNever || mode == kConditionExitTime || mode > kConditionNotEqual)
        return false;
    // A missing parameter makes the condition false in every mode, including kConditionIfNot and
    // kConditionNotEqual.
    const int32_t found = FindValueIndex(&description, condition.m_EventID);
    if (found < 0)
        return false;
    const ValueConstant& value = description.m_ValueArray[found];
    switch (value.m_Type)
    {
    case kBoolValueType:
    case kTriggerValueType:
    {
        // The description and the values are separate arguments, so the slot is checked against
        // this value array before each read.
        if (value.m_Index >= values.m_BoolCount)
            return false;
        const bool flag = values.m_BoolValues[value.m_Index];
        // Only the two flag modes apply to bools and triggers; a comparison mode such as
        // kConditionGreater gives false.
        return mode == kConditionIf ? flag : mode == kConditionIfNot ? !flag : false;
    }
    case kIntValueType:
    {
        if (value.m_Index >= values.m_IntCount)
            return false;
        // Thresholds are floats, so the int is compared as one. Integers are exact up to 16777216;
        // beyond that neighbours can round together, and 16777217 equals a threshold of 16777216.
        const float number = static_cast<float>(values.m_IntValues[value.m_Index]);
        switch (mode)
        {
        case kConditionEquals: return number == condition.m_EventThreshold;
        case kConditionNotEqual: return number != condition.m_EventThreshold;
        // Both orderings are strict: with a threshold of 3, a value of 3 is neither greater nor
        // less.
        case kConditionGreater: return number > condition.m_EventThreshold;
        case kConditionLess: return number < condition.m_EventThreshold;
        default: return false;
        }
    }
    case kFloatValueType:
    {
        if (value.m_Index >= values.m_FloatCount)
            return false;
        const float number = values.m_FloatValues[value.m_Index];
        // Floats support only greater and less; the equality modes give false even when the
        // numbers match. A NaN on either side also gives false.
        return mode == kConditionGreater ? number > condition.m_EventThreshold
               : mode == kConditionLess  ? number < condition.m_EventThreshold
                                         : false;
    }
    default: return false;
    }
}

namespace
{
// Every array of records must have its pointer table and every entry set when its count is not 0.
template<class T>
bool ControllerRecordsPresent(uint32_t count, const OffsetPtr<OffsetPtr<T>>& array)
{
    // An empty array is valid with or without a table, so callers can pass optional arrays without
    // a test of their own.
    if (count == 0)
        return true;
    if (array.IsNull())
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (array[i].IsNull())
            return false;
    return true;
}

// The counterpart for arrays of plain values, which have no per-entry pointers to test. It proves
// presence only; callers compare the count with the one they need.
bool ControllerValuesPresent(uint32_t count, const void* array)
{
    return count == 0 || array != nullptr;
}

// Only the presence of the records is checked. Their modes and parameter IDs are left to
// EvaluateCondition, which answers false for a mode or an ID it does not know.
bool ValidateConditions(uint32_t count, const OffsetPtr<OffsetPtr<ConditionConstant>>& conditions, const char* owner,
                        uint32_t ownerIndex)
{
    KS_ERROR_RETURN_IF(!ControllerRecordsPresent(count, conditions), false,
                       "Controller %s %u: m_ConditionConstantArray lacks entries", owner, ownerIndex);
    return true;
}

// One number names either kind of target: below kSelectorDestinationBase it is a state index, from
// there up a selector index counted from the base. With 3 selectors, base + 2 is the last valid
// selector and base + 3 fails.
bool ValidateDestination(uint32_t destination, uint32_t stateCount, uint32_t selectorCount, const char* owner,
                         uint32_t ownerIndex)
{
    const bool isSelector = destination >= kSelectorDestinationBase;
    // The subtraction happens only for selectors; for a state index it would fall below zero.
    const bool valid = isSelector ? destination - kSelectorDestinationBase < selectorCount : destination < stateCount;
    KS_ERROR_RETURN_IF(!valid, false, "Controller %s %u: destination %u names no state or selector", owner, ownerIndex,
                       destination);
    return true;
}

bool ValidateTransitions(uint32_t count, const OffsetPtr<OffsetPtr<TransitionConstant>>& transitions,
                         const StateMachineConstant& machine, uint32_t ownerIndex)
{
    KS_ERROR_RETURN_IF(!ControllerRecordsPresent(count, transitions), false,
                       "Controller state %u: m_TransitionConstantArray lacks entries", ownerIndex);
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransitionConstant& transition = *transitions[i];
        // Destinations are numbered within the machine that owns the transition, so its own counts
        // are the limits.
        if (!ValidateConditions(transition.m_ConditionConstantCount, transition.m_ConditionConstantArray,
                                "transition of state", ownerIndex) ||
            !ValidateDestination(transition.m_DestinationState, machine.m_StateConstantCount,
                                 machine.m_SelectorStateConstantCount, "transition of state", ownerIndex))
            return false;
    }
    return true;
}

// Requires the full set of arrays whichever 2D blend type the node has. Counts must match exactly,
// since the arrays are indexed by child or by pair of children.
bool ValidateBlend2dData(const Blend2dDataConstant& data, uint32_t children, uint32_t node)
{
    // The pair arrays hold an entry for every ordered pair, a child with itself included: 3
    // children need 9 entries.
    const uint32_t pairs = children * children;
    KS_ERROR_RETURN_IF(data.m_ChildPositionCount != children ||
                           !ControllerValuesPresent(children, data.m_ChildPositionArray.Get()),
                       false, "Controller blend node %u: m_ChildPositionArray has %u entries for %u children", node,
                       data.m_ChildPositionCount, children);
    KS_ERROR_RETURN_IF(data.m_ChildMagnitudeCount != children ||
                           !ControllerValuesPresent(children, data.m_ChildMagnitudeArray.Get()),
                       false, "Controller blend node %u: m_ChildMagnitudeArray has %u entries for %u children", node,
                       data.m_ChildMagnitudeCount, children);
    KS_ERROR_RETURN_IF(data.m_ChildPairVectorCount != pairs ||
                           !ControllerValuesPresent(pairs, data.m_ChildPairVectorArray.Get()),
                       false, "Controller blend node %u: m_ChildPairVectorArray has %u entries, not %u", node,
                       data.m_ChildPairVectorCount, pairs);
    KS_ERROR_RETURN_IF(data.m_ChildPairAvgMagInvCount != pairs ||
                           !ControllerValuesPresent(pairs, data.m_ChildPairAvgMagInvArray.Get()),
                       false, "Controller blend node %u: m_ChildPairAvgMagInvArray has %u entries, not %u", node,
                       data.m_ChildPairAvgMagInvCount, pairs);
    KS_ERROR_RETURN_IF(data.m_ChildNeighborListCount != children ||
                           !ControllerValuesPresent(children, data.m_ChildNeighborListArray.Get()),
                       false, "Controller blend node %u: m_ChildNeighborListArray has %u entries for %u children", node,
                       data.m_ChildNeighborListCount, children);
    for (uint32_t i = 0; i < data.m_ChildNeighborListCount; ++i)
    {
        const MotionNeighborList& list = data.m_ChildNeighborListArray[i];
        // A child may have no neighbours, in which case its list needs no array.
        KS_ERROR_RETURN_IF(!ControllerValuesPresent(list.m_NeighborCount, list.m_NeighborArray.Get()), false,
                           "Controller blend node %u: neighbour list %u lacks its array", node, i);
        // Neighbours are child positions within this node, not node indices of the tree: with 3
        // children only 0, 1 and 2 are valid.
        for (uint32_t k = 0; k < list.m_NeighborCount; ++k)
            KS_ERROR_RETURN_IF(list.m_NeighborArray[k] >= children, false,
                               "Controller blend node %u: neighbour %u of child %u is past %u children", node,
                               list.m_NeighborArray[k], i, children);
    }
    return true;
}

bool ValidateBlendNode(const BlendTreeNodeConstant& node, uint32_t index, uint32_t nodeCount, uint32_t clipCount)
{
    KS_ERROR_RETURN_IF(!ControllerValuesPresent(node.m_ChildCount, node.m_ChildIndices.Get()), false,
                       "Controller blend node %u: m_ChildIndices lacks its array", index);
    // A child must come later in the array than its parent, so no node can reach itself and every
    // walk down the tree ends. Node 2 of 5 may have only nodes 3 and 4 as children, and the last
    // node can have none.
    for (uint32_t k = 0; k < node.m_ChildCount; ++k)
        KS_ERROR_RETURN_IF(node.m_ChildIndices[k] <= index || node.m_ChildIndices[k] >= nodeCount, false,
                           "Controller blend node %u: child %u is node %u, not a later node below %u", index, k,
                           node.m_ChildIndices[k], nodeCount);
    // kNoClip is tested first because it is a marker, not an index, and so is exempt from the clip
    // count.
    KS_ERROR_RETURN_IF(node.m_ClipID != kNoClip && node.m_ClipID >= clipCount, false,
                       "Controller blend node %u: m_ClipID %u is past %u clips", index, node.m_ClipID, clipCount);
    const uint32_t children = node.m_ChildCount;
    // Without children there is nothing to blend, so a leaf passes whatever its blend type and
    // needs no blend data.
    if (children == 0)
        return true;
    switch (node.m_BlendType)
    {
    case kBlend1d:
    {
        const Blend1dDataConstant* data = node.m_Blend1dData.Get();
        // The null test comes first, and the short circuit keeps the later tests from reading
        // through a missing record. The 2D and direct cases are guarded in the same way.
        KS_ERROR_RETURN_IF(data == nullptr || data->m_ChildThresholdCount != children ||
                               data->m_ChildThresholdArray.IsNull(),
                           false, "Controller blend node %u: m_Blend1dData lacks a threshold per child", index);
        return true;
    }
    case kBlendSimpleDirectional2d:
    case kBlendFreeformDirectional2d:
    case kBlendFreeformCartesian2d:
        KS_ERROR_RETURN_IF(node.m_Blend2dData.IsNull(), false, "Controller blend node %u: m_Blend2dData is missing",
                           index);
        return ValidateBlend2dData(*node.m_Blend2dData, children, index);
    case kBlendDirect:
    {
        // Direct blending takes an ID for each child in place of thresholds or positions, so the
        // two counts must agree.
        const BlendDirectDataConstant* data = node.m_BlendDirectData.Get();
        KS_ERROR_RETURN_IF(data == nullptr || data->m_ChildBlendEventIDCount != children ||
                               data->m_ChildBlendEventIDArray.IsNull(),
                           false, "Controller blend node %u: m_BlendDirectData lacks an ID per child", index);
        return true;
    }
    default:
        // The condition is constantly true, so an unknown type on a node with children always
        // fails; every path through the switch returns.
        KS_ERROR_RETURN_IF(true, false, "Controller blend node %u: m_BlendType %u is unknown", index, node.m_BlendType);
    }
}

// A tree without nodes passes. The node count handed down is the limit for child indices, and the
// clip count the limit for m_ClipID.
bool ValidateBlendTree(const BlendTreeConstant& tree, uint32_t clipCount)
{
    KS_ERROR_RETURN_IF(!ControllerRecordsPresent(tree.m_NodeCount, tree.m_NodeArray), false,
                       "Controller blend tree: m_NodeArray lacks entries");
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
        if (!ValidateBlendNode(*tree.m_NodeArray[i], i, tree.m_NodeCount, clipCount))
            return false;
    return true;
}

// The machine is passed along because a state's transitions and motion sets are numbered by it.
bool ValidateState(const StateConstant& state, uint32_t index, const StateMachineConstant& machine, uint32_t clipCount)
{
    if (!ValidateTransitions(state.m_TransitionConstantCount, state.m_TransitionConstantArray, machine, index))
        return false;
    // Exactly one entry per motion set is required. ValidateLayers limits a layer's motion set by
    // the same m_MotionSetCount, so a layer that passes finds an entry in every state of its
    // machine.
    KS_ERROR_RETURN_IF(
        state.m_BlendTreeConstantIndexCount != machine.m_MotionSetCount ||
            !ControllerValuesPresent(machine.m_MotionSetCount, state.m_BlendTreeConstantIndexArray.Get()),
        false, "Controller state %u: m_BlendTreeConstantIndexArray has %u entries for %u motion sets", index,
        state.m_BlendTreeConstantIndexCount, machine.m_MotionSetCount);
    for (uint32_t i = 0; i < state.m_BlendTreeConstantIndexCount; ++i)
    {
        const int32_t tree = state.m_BlendTreeConstantIndexArray[i];
        // The count is widened to a signed 64-bit type so that the comparison stays signed;
        // against an unsigned count, -1 would convert to a huge number and be refused. With 2
        // trees, -1, 0 and 1 pass, while -2 and 2 fail.
        KS_ERROR_RETURN_IF(tree < -1 || tree >= static_cast<int64_t>(state.m_BlendTreeCount), false,
                           "Controller state %u: m_BlendTreeConstantIndexArray entry %u is %d of %u trees", index, i,
                           tree, state.m_BlendTreeCount);
    }
    KS_ERROR_RETURN_IF(!ControllerRecordsPresent(state.m_BlendTreeCount, state.m_BlendTreeConstantArray), false,
                       "Controller state %u: m_BlendTreeConstantArray lacks entries", index);
    for (uint32_t i = 0; i < state.m_BlendTreeCount; ++i)
        if (!ValidateBlendTree(*state.m_BlendTreeConstantArray[i], clipCount))
            return false;
    return true;
}

// Proves the state and selector tables complete first, since the loops below dereference every
// entry.
bool ValidateStateMachine(const StateMachineConstant& machine, uint32_t index, uint32_t clipCount)
{
    KS_ERROR_RETURN_IF(!ControllerRecordsPresent(machine.m_StateConstantCount, machine.m_StateConstantArray), false,
                       "Controller state machine %u: m_StateConstantArray lacks entries", index);
    KS_ERROR_RETURN_IF(
        !ControllerRecordsPresent(machine.m_SelectorStateConstantCount, machine.m_SelectorStateConstantArray), false,
        "Controller state machine %u: m_SelectorStateConstantArray lacks entries", index);
    // A machine without states has no default to check, so its m_DefaultState may hold anything.
    // With a single state it must be 0.
    KS_ERROR_RETURN_IF(machine.m_StateConstantCount != 0 && machine.m_DefaultState >= machine.m_StateConstantCount,
                       false, "Controller state machine %u: m_DefaultState %u is past %u states", index,
                       machine.m_DefaultState, machine.m_StateConstantCount);
    // Transitions from any state follow the same rules as those of one state, and their
    // destinations lie in this machine too.
    if (!ValidateTransitions(machine.m_AnyStateTransitionConstantCount, machine.m_AnyStateTransitionConstantArray,
                             machine, index))
        return false;
    for (uint32_t i = 0; i < machine.m_StateConstantCount; ++i)
        if (!ValidateState(*machine.m_StateConstantArray[i], i, machine, clipCount))
            return false;
    for (uint32_t i = 0; i < machine.m_SelectorStateConstantCount; ++i)
    {
        const SelectorStateConstant& selector = *machine.m_SelectorStateConstantArray[i];
        KS_ERROR_RETURN_IF(
            !ControllerRecordsPresent(selector.m_TransitionConstantCount, selector.m_TransitionConstantArray), false,
            "Controller selector %u: m_TransitionConstantArray lacks entries", i);
        // Selector transitions are a record type of their own with an m_Destination field, so
        // ValidateTransitions can't take them; the same two helpers apply the rules here. A
        // selector may lead to a state or to another selector.
        for (uint32_t k = 0; k < selector.m_TransitionConstantCount; ++k)
        {
            const SelectorTransitionConstant& transition = *selector.m_TransitionConstantArray[k];
            if (!ValidateConditions(transition.m_ConditionConstantCount, transition.m_ConditionConstantArray,
                                    "selector", i) ||
                !ValidateDestination(transition.m_Destination, machine.m_StateConstantCount,
                                     machine.m_SelectorStateConstantCount, "selector", i))
                return false;
        }
    }
    return true;
}

// Relies on the state machine table having been checked already, because it dereferences the
// machine of each layer without a null test.
bool ValidateLayers(const ControllerConstant& constant)
{
    KS_ERROR_RETURN_IF(!ControllerRecordsPresent(constant.m_LayerCount, constant.m_LayerArray), false,
                       "Controller m_LayerArray lacks entries");
    for (uint32_t i = 0; i < constant.m_LayerCount; ++i)
    {
        const LayerConstant& layer = *constant.m_LayerArray[i];
        KS_ERROR_RETURN_IF(layer.m_StateMachineIndex >= constant.m_StateMachineCount, false,
                           "Controller layer %u: m_StateMachineIndex %u is past %u state machines", i,
                           layer.m_StateMachineIndex, constant.m_StateMachineCount);
        // Read only after the index check above, as the motion set limit belongs to the machine
        // the layer names.
        const StateMachineConstant& machine = *constant.m_StateMachineArray[layer.m_StateMachineIndex];
        KS_ERROR_RETURN_IF(layer.m_StateMachineMotionSetIndex >= machine.m_MotionSetCount, false,
                           "Controller layer %u: m_StateMachineMotionSetIndex %u is past %u motion sets", i,
                           layer.m_StateMachineMotionSetIndex, machine.m_MotionSetCount);
        // No two layers may share both machine and motion set. Layers (machine 0, set 0) and
        // (machine 0, set 1) go together, but a third one with (0, 0) fails. Comparing with
        // earlier layers only is enough to meet each pair once.
        for (uint32_t k = 0; k < i; ++k)
        {
            const LayerConstant& earlier = *constant.m_LayerArray[k];
            KS_ERROR_RETURN_IF(earlier.m_StateMachineIndex == layer.m_StateMachineIndex &&
                                   earlier.m_StateMachineMotionSetIndex == layer.m_StateMachineMotionSetIndex,
                               false, "Controller layer %u: m_StateMachineMotionSetIndex %u is layer %u's too", i,
                               layer.m_StateMachineMotionSetIndex, k);
        }
    }
    return true;
}

// Checks that each parameter has a default slot of its own type and shares it with no other. The
// description says where a value lies, and the counts in m_DefaultValues say how many slots exist.
bool ValidateParameters(const ControllerConstant& constant)
{
    const ValueArrayConstant* description = constant.m_Values.Get();
    KS_ERROR_RETURN_IF(description == nullptr, false, "Controller m_Values is missing");
    KS_ERROR_RETURN_IF(!ControllerValuesPresent(description->m_Count, description->m_ValueArray.Get()), false,
                       "Controller m_Values lacks its entries");
    const ValueArray* defaults = constant.m_DefaultValues.Get();
    KS_ERROR_RETURN_IF(defaults == nullptr, false, "Controller m_DefaultValues is missing");
    for (uint32_t i = 0; i < description->m_Count; ++i)
    {
        const ValueConstant& value = description->m_ValueArray[i];
        const bool isBool = value.m_Type == kBoolValueType || value.m_Type == kTriggerValueType;
        // m_Index counts within the array of its type, so with two bools and one float the bools
        // use slots 0 and 1 and the float uses slot 0. An unknown type gets 0 slots, which makes
        // every index fail below.
        const uint32_t slots = isBool                            ? defaults->m_BoolCount
                               : value.m_Type == kIntValueType   ? defaults->m_IntCount
                               : value.m_Type == kFloatValueType ? defaults->m_FloatCount
                                                                 : 0;
        KS_ERROR_RETURN_IF(value.m_Index >= slots, false,
                           "Controller m_DefaultValues lacks slot %u of parameter %u (type %u)", value.m_Index, i,
                           value.m_Type);
        // Bools and triggers share the bool slots; two parameters on one slot would change each other.
        for (uint32_t k = 0; k < i; ++k)
        {
            const ValueConstant& earlier = description->m_ValueArray[k];
            const bool earlierIsBool = earlier.m_Type == kBoolValueType || earlier.m_Type == kTriggerValueType;
            // A bool and a trigger both at index 0 clash, while an int and a float both at index 0
            // do not, because they lie in different arrays.
            const bool sameStorage = isBool ? earlierIsBool : earlier.m_Type == value.m_Type;
            KS_ERROR_RETURN_IF(sameStorage && earlier.m_Index == value.m_Index, false,
                               "Controller m_Values gives parameters %u and %u one slot", k, i);
        }
    }
    return true;
}
}

// clipCount must be the size of the clip table that the m_ClipID values index, since blend nodes
// are checked against it. The state machines have to pass before ValidateLayers looks into them.
bool ValidateControllerConstant(const ControllerConstant& constant, uint32_t clipCount)
{
    if (!ValidateParameters(constant))
        return false;
    KS_ERROR_RETURN_IF(!ControllerRecordsPresent(constant.m_StateMachineCount, constant.m_StateMachineArray), false,
                       "Controller m_StateMachineArray lacks entries");
    for (uint32_t i = 0; i < constant.m_StateMachineCount; ++i)
        if (!ValidateStateMachine(*constant.m_StateMachineArray[i], i, clipCount))
            return false;
    return ValidateLayers(constant);
}

// The transitions and blend trees themselves are left alone. Code that has to free them must reach
// them before this call, which drops the tables leading to them. The record goes last because the
// tables are read through it.
void DestroyStateConstant(StateConstant* state, memory::Allocator& allocator)
{
    if (state == nullptr)
        return;
    allocator.Deallocate(state->m_TransitionConstantArray.Get());
    allocator.Deallocate(state->m_BlendTreeConstantIndexArray.Get());
    allocator.Deallocate(state->m_BlendTreeConstantArray.Get());
    allocator.Deallocate(state);
}

// Like DestroyStateConstant, this leaves the states, transitions and selectors in place and frees
// only the three tables and the machine record.
void DestroyStateMachineConstant(StateMachineConstant* stateMachine, memory::Allocator& allocator)
{
    if (stateMachine == nullptr)
        return;
    allocator.Deallocate(stateMachine->m_StateConstantArray.Get());
    allocator.Deallocate(stateMachine->m_AnyStateTransitionConstantArray.Get());
    allocator.Deallocate(stateMachine->m_SelectorStateConstantArray.Get());
    allocator.Deallocate(stateMachine);
}

// Frees the layer and state machine tables and the record. The layers, the machines, m_Values and
// m_DefaultValues are not released here.
void DestroyControllerConstant(ControllerConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    allocator.Deallocate(constant->m_LayerArray.Get());
    allocator.Deallocate(constant->m_StateMachineArray.Get());
    allocator.Deallocate(constant);
}

// Ties the m_HumanLayer names to the fields used here. Count and table are registered as a pair
// because ValidateLayers needs both: a nonzero count whose table is null fails.
void RegisterControllerConstantRenames()
{
    RegisterRenamedField("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterRenamedField("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
}
}

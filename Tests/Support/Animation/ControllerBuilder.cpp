/*
 * Converts a ControllerPlan into the linked constant records that the runtime reads. The
 * BuiltController constructor does this with a set of small maker functions, one per record kind,
 * nested as the plan is: machines make states, states make trees and transitions, and these make
 * nodes and conditions. All records, and the default parameter values, come from one Arena that
 * the BuiltController owns, so references obtained from it are valid only while it lives. Names
 * are hashed on the way, and plan indices are copied without range checks.
 */
#include "Tests/Support/Animation/ControllerBuilder.h"

#include "Runtime/Animation/Core/ValueArrayOperations.h"
#include "Runtime/CoreServices/Hashing/Crc32.h"

#include <cmath>
#include <cstring>
#include <new>

using namespace halvorn;

// The terminating null is not hashed. The name must not be null, since strlen reads it;
// OptionalNameID covers names that may be absent.
uint32_t ControllerNameID(const char* name)
{
    return Crc32Finish(Crc32Update(Crc32Init(), name, strlen(name)));
}

std::vector<BlendNodePlan> SingleClipTree(uint32_t clip)
{
    BlendNodePlan leaf;
    leaf.clip = clip;
    return {leaf};
}

std::vector<BlendNodePlan> Blend1dTree(const char* parameter, std::vector<float> thresholds,
                                       std::vector<uint32_t> clips)
{
    BlendNodePlan root;
    root.x = parameter;
    root.thresholds = std::move(thresholds);
    std::vector<BlendNodePlan> nodes{root};
    for (uint32_t clip : clips)
    {
        // The index is read before the leaf is appended, so it equals the position the leaf is
        // about to get: clips {7, 9} give the root children {1, 2}. The root is reached through
        // nodes[0] each time because push_back may move the elements, which would leave a kept
        // reference dangling.
        nodes[0].children.push_back(static_cast<uint32_t>(nodes.size()));
        BlendNodePlan leaf;
        leaf.clip = clip;
        nodes.push_back(leaf);
    }
    return nodes;
}

// Source of all memory behind a built controller. No destructor is run for the records it hands
// out, so they must not own anything outside the arena.
struct BuiltController::Arena
{
    memory::ChainedAllocator allocator{memory::kConstantBlobBlockSize};

    template<class T>
    T* New()
    {
        // The braces value-initialise the record, so members that a maker skips, such as the blend
        // data of a leaf node, do not hold stray bytes.
        return new (allocator.Allocate(sizeof(T), 8)) T{};
    }
    template<class T>
    T* NewArray(size_t count)
    {
        // An empty list becomes a null pointer beside a count of zero.
        if (count == 0)
            return nullptr;
        void* memory = allocator.Allocate(sizeof(T) * count, 8);
        // The elements are zeroed, not constructed, so NewArray suits only types for which
        // all-zero bytes are a valid value.
        memset(memory, 0, sizeof(T) * count);
        return static_cast<T*>(memory);
    }
    template<class T>
    void SetValues(uint32_t& count, OffsetPtr<T>& field, const std::vector<T>& values)
    {
        count = static_cast<uint32_t>(values.size());
        T* array = NewArray<T>(values.size());
        for (size_t i = 0; i < values.size(); ++i)
            array[i] = values[i];
        field = array;
    }
    // An array of records, each made by make(plan).
    template<class T, class Plan, class Make>
    void SetRecords(uint32_t& count, OffsetPtr<OffsetPtr<T>>& field, const std::vector<Plan>& plans, Make make)
    {
        count = static_cast<uint32_t>(plans.size());
        OffsetPtr<T>* array = NewArray<OffsetPtr<T>>(plans.size());
        field = array;
        // make usually allocates from this same arena while the array is still being filled, which
        // works because earlier allocations keep their addresses.
        for (size_t i = 0; i < plans.size(); ++i)
            array[i] = make(plans[i]);
    }
};

namespace
{
// Zero stands for an absent name.
uint32_t OptionalNameID(const char* name)
{
    return name != nullptr ? ControllerNameID(name) : 0;
}

// Builds the pair tables of a 2D blend from its child positions. With children at (0, 0) and (2,
// 0), the pair i = 0, j = 1 lands at index 1 * 2 + 0 = 2 with vector (2, 0) and inverse 1 / 4,
// while the reverse pair lands at index 1 with (-2, 0).
void FillCartesianPairs(const BlendNodePlan& plan, std::vector<BlendVector2>& vectors, std::vector<float>& inverses)
{
    const size_t n = plan.positions.size();
    vectors.assign(n * n, BlendVector2{0, 0});
    inverses.assign(n * n, 0.0f);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
        {
            const BlendVector2 v{plan.positions[j].x - plan.positions[i].x, plan.positions[j].y - plan.positions[i].y};
            vectors[j * n + i] = v;
            const float squared = v.x * v.x + v.y * v.y;
            // A child paired with itself, or with another at the same position, has length zero
            // and gets 0 in place of a division by zero.
            inverses[j * n + i] = squared != 0.0f ? 1.0f / squared : 0.0f;
        }
}
}

// The makers are defined from the innermost record outwards, since each can call only those above
// it. They capture locals by reference and are used only during construction.
BuiltController::BuiltController(const ControllerPlan& plan) : m_Arena(std::make_unique<Arena>())
{
    Arena& arena = *m_Arena;
    // A condition must name its parameter, as the name is hashed without a null check.
    auto makeCondition = [&](const ConditionPlan& c) {
        ConditionConstant* condition = arena.New<ConditionConstant>();
        *condition = ConditionConstant{c.mode, ControllerNameID(c.parameter), c.threshold, 0.0f};
        return condition;
    };
    auto makeTransition = [&](const TransitionPlan& t) {
        TransitionConstant* transition = arena.New<TransitionConstant>();
        arena.SetRecords(transition->m_ConditionConstantCount, transition->m_ConditionConstantArray, t.conditions,
                         makeCondition);
        // Holds either a state index or a value from SelectorDestination; it is stored as given.
        transition->m_DestinationState = t.destination;
        transition->m_TransitionDuration = t.duration;
        transition->m_TransitionOffset = t.offset;
        transition->m_ExitTime = t.exitTime;
        transition->m_HasExitTime = t.hasExitTime;
        transition->m_HasFixedDuration = t.fixedDuration;
        transition->m_InterruptionSource = t.interruptionSource;
        transition->m_OrderedInterruption = t.orderedInterruption;
        transition->m_CanTransitionToSelf = t.canTransitionToSelf;
        return transition;
    };
    auto makeNode = [&](const BlendNodePlan& s) {
        BlendTreeNodeConstant* node = arena.New<BlendTreeNodeConstant>();
        node->m_BlendType = s.type;
        node->m_BlendEventID = OptionalNameID(s.x);
        node->m_BlendEventYID = OptionalNameID(s.y);
        arena.SetValues(node->m_ChildCount, node->m_ChildIndices, s.children);
        node->m_ClipID = s.clip;
        node->m_Duration = s.duration;
        node->m_CycleOffset = s.cycleOffset;
        node->m_Mirror = s.mirror;
        // A node without children is a leaf and gets no blend data, whatever its type says.
        if (s.children.empty())
            return node;
        if (s.type == kBlend1d)
        {
            node->m_Blend1dData = arena.New<Blend1dDataConstant>();
            arena.SetValues(node->m_Blend1dData->m_ChildThresholdCount, node->m_Blend1dData->m_ChildThresholdArray,
                            s.thresholds);
        }
        else if (s.type == kBlendDirect)
        {
            node->m_BlendDirectData = arena.New<BlendDirectDataConstant>();
            std::vector<uint32_t> ids;
            // A null name still takes a slot, so that later names keep their positions. Its marker
            // here is kNoClip, unlike the 0 used for absent names elsewhere.
            for (const char* name : s.directParameters)
                ids.push_back(name != nullptr ? ControllerNameID(name) : kNoClip);
            arena.SetValues(node->m_BlendDirectData->m_ChildBlendEventIDCount,
                            node->m_BlendDirectData->m_ChildBlendEventIDArray, ids);
            node->m_BlendDirectData->m_NormalizedBlendValues = s.normalized;
        }
        else
        {
            // Any type other than 1D or direct ends up here and is given 2D data.
            Blend2dDataConstant* data = arena.New<Blend2dDataConstant>();
            node->m_Blend2dData = data;
            const size_t n = s.positions.size();
            std::vector<BlendVector2> vectors = s.pairVectors;
            std::vector<float> inverses = s.pairAverageMagnitudeInverses;
            // The vectors alone decide this: when they are empty, both tables are computed and
            // inverses from the plan are overwritten. A plan that supplies vectors therefore has
            // to supply matching inverses too.
            if (vectors.empty())
                FillCartesianPairs(s, vectors, inverses);
            std::vector<float> magnitudes;
            for (const BlendVector2& p : s.positions)
                magnitudes.push_back(std::sqrt(p.x * p.x + p.y * p.y));
            arena.SetValues(data->m_ChildPositionCount, data->m_ChildPositionArray, s.positions);
            arena.SetValues(data->m_ChildMagnitudeCount, data->m_ChildMagnitudeArray, magnitudes);
            arena.SetValues(data->m_ChildPairVectorCount, data->m_ChildPairVectorArray, vectors);
            arena.SetValues(data->m_ChildPairAvgMagInvCount, data->m_ChildPairAvgMagInvArray, inverses);
            data->m_ChildNeighborListCount = static_cast<uint32_t>(n);
            MotionNeighborList* lists = arena.NewArray<MotionNeighborList>(n);
            data->m_ChildNeighborListArray = lists;
            for (size_t i = 0; i < n; ++i)
            {
                // Each child lists all the others in ascending order: of three children, child 1
                // gets {0, 2}. An only child gets an empty list.
                std::vector<uint32_t> neighbours;
                for (size_t j = 0; j < n; ++j)
                    if (j != i)
                        neighbours.push_back(static_cast<uint32_t>(j));
                arena.SetValues(lists[i].m_NeighborCount, lists[i].m_NeighborArray, neighbours);
            }
        }
        return node;
    };
    auto makeTree = [&](const std::vector<BlendNodePlan>& nodes) {
        BlendTreeConstant* tree = arena.New<BlendTreeConstant>();
        arena.SetRecords(tree->m_NodeCount, tree->m_NodeArray, nodes, makeNode);
        return tree;
    };
    auto makeState = [&](const StatePlan& s, uint32_t motionSets) {
        StateConstant* state = arena.New<StateConstant>();
        arena.SetRecords(state->m_TransitionConstantCount, state->m_TransitionConstantArray, s.transitions,
                         makeTransition);
        // The indices have one entry per motion set, while the trees hold only those with motion.
        // With three sets and trees for the first and last, the indices are {0, -1, 1} and two
        // trees are stored.
        std::vector<int32_t> indices;
        std::vector<std::vector<BlendNodePlan>> trees;
        for (uint32_t i = 0; i < motionSets; ++i)
        {
            // Sets past the end of the plan's list count as having no motion, and trees beyond the
            // machine's motion set count are ignored.
            const bool hasTree = i < s.motionSetTrees.size() && !s.motionSetTrees[i].empty();
            indices.push_back(hasTree ? static_cast<int32_t>(trees.size()) : -1);
            if (hasTree)
                trees.push_back(s.motionSetTrees[i]);
        }
        arena.SetValues(state->m_BlendTreeConstantIndexCount, state->m_BlendTreeConstantIndexArray, indices);
        arena.SetRecords(state->m_BlendTreeCount, state->m_BlendTreeConstantArray, trees, makeTree);
        state->m_NameID = ControllerNameID(s.name);
        // The prefixes are fixed, whatever layer or machine the state is in: "Walk" is hashed as
        // "Walk", "Base.Walk" and "Layer.Base.Walk". States of the same name in different machines
        // therefore share all three IDs.
        state->m_PathID = ControllerNameID((std::string("Base.") + s.name).c_str());
        state->m_FullPathID = ControllerNameID((std::string("Layer.Base.") + s.name).c_str());
        state->m_TagID = OptionalNameID(s.tag);
        state->m_SpeedParamID = OptionalNameID(s.speedParameter);
        state->m_MirrorParamID = OptionalNameID(s.mirrorParameter);
        state->m_CycleOffsetParamID = OptionalNameID(s.cycleOffsetParameter);
        state->m_Speed = s.speed;
        state->m_CycleOffset = s.cycleOffset;
        state->m_IKOnFeet = s.ikOnFeet;
        state->m_WriteDefaultValues = s.writeDefaultValues;
        state->m_Loop = s.loop;
        state->m_Mirror = s.mirror;
        return state;
    };
    auto makeSelector = [&](const SelectorPlan& s) {
        SelectorStateConstant* selector = arena.New<SelectorStateConstant>();
        arena.SetRecords(selector->m_TransitionConstantCount, selector->m_TransitionConstantArray, s.transitions,
                         [&](const SelectorTransitionPlan& t) {
                             SelectorTransitionConstant* transition = arena.New<SelectorTransitionConstant>();
                             transition->m_Destination = t.destination;
                             arena.SetRecords(transition->m_ConditionConstantCount,
                                              transition->m_ConditionConstantArray, t.conditions, makeCondition);
                             return transition;
                         });
        // The path is hashed as written, with no prefix added, so the plan has to give it in full.
        selector->m_FullPathID = ControllerNameID(s.path);
        selector->m_IsEntry = s.isEntry;
        return selector;
    };
    auto makeMachine = [&](const StateMachinePlan& s) {
        StateMachineConstant* machine = arena.New<StateMachineConstant>();
        machine->m_MotionSetCount = s.motionSetCount;
        machine->m_DefaultState = s.defaultState;
        // The wrapper passes on the machine's motion set count, which a state needs to size its
        // index list but does not have in its own plan.
        arena.SetRecords(machine->m_StateConstantCount, machine->m_StateConstantArray, s.states,
                         [&](const StatePlan& state) { return makeState(state, s.motionSetCount); });
        arena.SetRecords(machine->m_AnyStateTransitionConstantCount, machine->m_AnyStateTransitionConstantArray,
                         s.anyStateTransitions, makeTransition);
        arena.SetRecords(machine->m_SelectorStateConstantCount, machine->m_SelectorStateConstantArray, s.selectors,
                         makeSelector);
        return machine;
    };

    m_Constant = arena.New<ControllerConstant>();
    arena.SetRecords(m_Constant->m_LayerCount, m_Constant->m_LayerArray, plan.layers, [&](const LayerPlan& l) {
        LayerConstant* layer = arena.New<LayerConstant>();
        // Layers name their state machine by index, so it does not matter that the machines are
        // built after them. Several layers may use one machine with different motion sets.
        layer->m_StateMachineIndex = l.stateMachine;
        layer->m_StateMachineMotionSetIndex = l.motionSet;
        layer->m_DefaultWeight = l.defaultWeight;
        layer->m_SyncedLayerAffectsTiming = l.syncedLayerAffectsTiming;
        layer->m_IKPass = l.ikPass;
        layer->m_BodyMask = l.bodyMask;
        return layer;
    });
    arena.SetRecords(m_Constant->m_StateMachineCount, m_Constant->m_StateMachineArray, plan.stateMachines, makeMachine);

    // Parameters: each type numbers its slots from 0; triggers share the bool slots.
    ValueArrayConstant* description = arena.New<ValueArrayConstant>();
    description->m_Count = static_cast<uint32_t>(plan.parameters.size());
    ValueConstant* entries = arena.NewArray<ValueConstant>(plan.parameters.size());
    description->m_ValueArray = entries;
    uint32_t floats = 0, ints = 0, bools = 0;
    for (size_t i = 0; i < plan.parameters.size(); ++i)
    {
        const uint32_t type = plan.parameters[i].type;
        // The reference picks the counter for the type, and next++ below advances it. Parameters
        // of type float, trigger, int, bool get slots 0, 0, 0 and 1, as any type that is neither
        // float nor int draws on the bool counter.
        uint32_t& next = type == kFloatValueType ? floats : type == kIntValueType ? ints : bools;
        entries[i] = ValueConstant{ControllerNameID(plan.parameters[i].name), 0, type, next++};
    }
    m_Constant->m_Values = description;
    // The array is created from the description, so all entries must be filled in by now. It uses
    // the arena's allocator and so lives as long as the records.
    ValueArray* defaults = CreateValueArray(*description, arena.allocator);
    // A second pass, because the slots exist only once the array has been created. Defaults are
    // given as floats: an int default loses its fraction, 2.7 becoming 2, and whole numbers above
    // 16777216 may already be rounded. For the remaining types, any value other than zero means
    // true.
    for (size_t i = 0; i < plan.parameters.size(); ++i)
    {
        const ValueConstant& entry = entries[i];
        const float value = plan.parameters[i].defaultValue;
        if (entry.m_Type == kFloatValueType)
            defaults->m_FloatValues[entry.m_Index] = value;
        else if (entry.m_Type == kIntValueType)
            defaults->m_IntValues[entry.m_Index] = static_cast<int32_t>(value);
        else
            defaults->m_BoolValues[entry.m_Index] = value != 0.0f;
    }
    m_Constant->m_DefaultValues = defaults;
}

// Defined here because Arena is complete only in this place; the header just declares it, and the
// unique_ptr needs the full type to delete it.
BuiltController::~BuiltController() = default;

#pragma once

#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/Core/HumanPose.h"
#include "Runtime/Animation/Core/OffsetPtr.h"
#include "Runtime/Animation/Core/ValueArray.h"

#include <cstdint>

// The read-only blob a controller runs from: layers, state machines with their states, transitions,
// conditions and entry and exit selectors, and the blend trees the states play. Nothing writes it
// after it is built; each instance keeps its own state in a controller memory.
namespace halvorn
{
// Destinations at or above this name selector (destination - this) of the state machine.
constexpr uint32_t kSelectorDestinationBase = 30000;
// The clip index of an inner blend tree node.
constexpr uint32_t kNoClip = 0xffffffffu;

enum ConditionMode : uint32_t
{
    kConditionNever = 0,
    kConditionIf = 1,
    kConditionIfNot = 2,
    kConditionGreater = 3,
    kConditionLess = 4,
    kConditionExitTime = 5,
    kConditionEquals = 6,
    kConditionNotEqual = 7,
};

enum BlendTreeKind : uint32_t
{
    kBlend1d = 0,
    kBlendSimpleDirectional2d = 1,
    kBlendFreeformDirectional2d = 2,
    kBlendFreeformCartesian2d = 3,
    kBlendDirect = 4,
};

struct ConditionConstant
{
    uint32_t m_ConditionMode;
    uint32_t m_EventID;
    float m_EventThreshold;
    // Carried along; the runtime tests exit times on the transition itself.
    float m_ExitTime;
};

struct TransitionConstant
{
    uint32_t m_ConditionConstantCount;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    uint32_t m_DestinationState;
    uint32_t m_FullPathID;
    uint32_t m_ID;
    uint32_t m_UserID;
    float m_TransitionDuration;
    float m_TransitionOffset;
    float m_ExitTime;
    bool m_HasExitTime;
    bool m_HasFixedDuration;
    // 0 none, 1 the source state's list, 2 the destination's, 3 source then destination, 4 the
    // reverse; anything else is none.
    int32_t m_InterruptionSource;
    bool m_OrderedInterruption;
    bool m_CanTransitionToSelf;
};

struct SelectorTransitionConstant
{
    uint32_t m_Destination;
    // None always holds.
    uint32_t m_ConditionConstantCount;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
};

struct SelectorStateConstant
{
    uint32_t m_TransitionConstantCount;
    OffsetPtr<OffsetPtr<SelectorTransitionConstant>> m_TransitionConstantArray;
    uint32_t m_FullPathID;
    bool m_IsEntry;
};

struct Blend1dDataConstant
{
    uint32_t m_ChildThresholdCount;
    OffsetPtr<float> m_ChildThresholdArray;
};

struct BlendVector2
{
    float x;
    float y;
};

struct MotionNeighborList
{
    uint32_t m_NeighborCount;
    OffsetPtr<uint32_t> m_NeighborArray;
};

// Pair arrays hold n x n entries, pair (i, j) at j * n + i.
struct Blend2dDataConstant
{
    uint32_t m_ChildPositionCount;
    OffsetPtr<BlendVector2> m_ChildPositionArray;
    uint32_t m_ChildMagnitudeCount;
    OffsetPtr<float> m_ChildMagnitudeArray;
    uint32_t m_ChildPairVectorCount;
    OffsetPtr<BlendVector2> m_ChildPairVectorArray;
    uint32_t m_ChildPairAvgMagInvCount;
    OffsetPtr<float> m_ChildPairAvgMagInvArray;
    uint32_t m_ChildNeighborListCount;
    OffsetPtr<MotionNeighborList> m_ChildNeighborListArray;
};

struct BlendDirectDataConstant
{
    uint32_t m_ChildBlendEventIDCount;
    OffsetPtr<uint32_t> m_ChildBlendEventIDArray;
    bool m_NormalizedBlendValues;
};

struct BlendTreeNodeConstant
{
    uint32_t m_BlendType;
    uint32_t m_BlendEventID;
    uint32_t m_BlendEventYID;
    uint32_t m_ChildCount;
    OffsetPtr<uint32_t> m_ChildIndices;
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    OffsetPtr<BlendDirectDataConstant> m_BlendDirectData;
    // A leaf's index in the controller clip list; kNoClip for an inner node.
    uint32_t m_ClipID;
    // A leaf plays at time scale 1 / m_Duration (1 for 0) and counts |length x m_Duration|.
    float m_Duration;
    float m_CycleOffset;
    bool m_Mirror;
};

struct BlendTreeConstant
{
    // Node 0 is the root; parents come before their children.
    uint32_t m_NodeCount;
    OffsetPtr<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;
};

struct StateConstant
{
    uint32_t m_TransitionConstantCount;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    // Per motion set: the tree it plays, -1 for none.
    uint32_t m_BlendTreeConstantIndexCount;
    OffsetPtr<int32_t> m_BlendTreeConstantIndexArray;
    uint32_t m_BlendTreeCount;
    OffsetPtr<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    uint32_t m_NameID;
    uint32_t m_PathID;
    uint32_t m_FullPathID;
    uint32_t m_TagID;
    uint32_t m_SpeedParamID;
    uint32_t m_MirrorParamID;
    uint32_t m_CycleOffsetParamID;
    float m_Speed;
    float m_CycleOffset;
    bool m_IKOnFeet;
    bool m_WriteDefaultValues;
    bool m_Loop;
    bool m_Mirror;
};

struct StateMachineConstant
{
    uint32_t m_StateConstantCount;
    OffsetPtr<OffsetPtr<StateConstant>> m_StateConstantArray;
    uint32_t m_AnyStateTransitionConstantCount;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    uint32_t m_SelectorStateConstantCount;
    OffsetPtr<OffsetPtr<SelectorStateConstant>> m_SelectorStateConstantArray;
    uint32_t m_DefaultState;
    // The owning layer and each layer synced to it.
    uint32_t m_MotionSetCount;
};

struct SkeletonMaskElement
{
    uint32_t m_PathHash;
    float m_Weight;
};

struct SkeletonMask
{
    uint32_t m_Count;
    OffsetPtr<SkeletonMaskElement> m_Data;
};

enum LayerBlendingMode : int32_t
{
    kLayerBlendingOverride = 0,
    kLayerBlendingAdditive = 1,
};

struct LayerConstant
{
    uint32_t m_StateMachineIndex;
    // 0 on the layer that owns the state machine; above 0 on a layer synced to it.
    uint32_t m_StateMachineMotionSetIndex;
    HumanPoseMask m_BodyMask;
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding;
    int32_t m_LayerBlendingMode;
    float m_DefaultWeight;
    bool m_IKPass;
    bool m_SyncedLayerAffectsTiming;
};

struct ControllerConstant
{
    uint32_t m_LayerCount;
    OffsetPtr<OffsetPtr<LayerConstant>> m_LayerArray;
    uint32_t m_StateMachineCount;
    OffsetPtr<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;
};

// The tree a state plays for a motion set; null for -1 or an index outside the state's arrays.
const BlendTreeConstant* GetStateBlendTree(const StateConstant& state, uint32_t motionSet);

// The first state whose full path, path or name ID is id; -1 when none is.
int32_t FindStateIndex(const StateMachineConstant& constant, uint32_t id);

// Whether one condition holds for the parameter values. Unknown modes, missing parameters and
// modes that do not fit the parameter's type never hold; an int compares as a float.
bool EvaluateCondition(const ConditionConstant& condition, const ValueArrayConstant& description,
                       const ValueArray& values);

// Checks a controller before it runs: every index it holds against the array it names, every
// clip ID against clipCount, the blend tree data sizes against their child counts, parents before
// children, trigger resets on bool slots. False, with a logged error naming the first bad field.
bool ValidateControllerConstant(const ControllerConstant& constant, uint32_t clipCount);

// Release the arrays of a record assembled at run time, and the record; never what the arrays
// point at, which the assembler frees piece by piece. Null is ignored.
void DestroyStateConstant(StateConstant* state, memory::Allocator& allocator);
void DestroyStateMachineConstant(StateMachineConstant* stateMachine, memory::Allocator& allocator);
void DestroyControllerConstant(ControllerConstant* constant, memory::Allocator& allocator);

// The older names of the controller's fields, read into the current ones.
void RegisterControllerConstantRenames();
}

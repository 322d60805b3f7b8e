#pragma once

#include "Runtime/Animation/Core/ControllerConstant.h"

#include <memory>
#include <vector>

// Controller constants for tests, described as plain values and laid out as the runtime reads
// them. Names become IDs by CRC-32, as the asset builder hashes them.
uint32_t ControllerNameID(const char* name);
// The destination that names selector index of the state machine.
constexpr uint32_t SelectorDestination(uint32_t index)
{
    return halvorn::kSelectorDestinationBase + index;
}

struct ConditionPlan
{
    uint32_t mode;
    const char* parameter;
    float threshold = 0.0f;
};

struct TransitionPlan
{
    uint32_t destination;
    std::vector<ConditionPlan> conditions = {};
    float duration = 0.0f;
    float offset = 0.0f;
    float exitTime = 0.0f;
    bool hasExitTime = false;
    bool fixedDuration = false;
    int32_t interruptionSource = 0;
    bool orderedInterruption = false;
    bool canTransitionToSelf = false;
};

struct BlendNodePlan
{
    uint32_t type = halvorn::kBlend1d;
    const char* x = nullptr;
    const char* y = nullptr;
    std::vector<uint32_t> children = {};
    std::vector<float> thresholds = {};
    std::vector<halvorn::BlendVector2> positions = {};
    // Per 2D pair (i, j) at j * n + i; left empty, the cartesian ones are made from the positions
    // (v = p[j] - p[i], k = 1 / |v|^2, every other child a neighbour, magnitudes |p|).
    std::vector<halvorn::BlendVector2> pairVectors = {};
    std::vector<float> pairAverageMagnitudeInverses = {};
    std::vector<const char*> directParameters = {};
    bool normalized = false;
    uint32_t clip = halvorn::kNoClip;
    float duration = 1.0f;
    float cycleOffset = 0.0f;
    bool mirror = false;
};

// A one-leaf tree that plays clip.
std::vector<BlendNodePlan> SingleClipTree(uint32_t clip);
// A 1D root over the parameter with one leaf per threshold, playing the clips in order.
std::vector<BlendNodePlan> Blend1dTree(const char* parameter, std::vector<float> thresholds,
                                       std::vector<uint32_t> clips);

struct StatePlan
{
    const char* name;
    // One tree per motion set, or none for a set without motion.
    std::vector<std::vector<BlendNodePlan>> motionSetTrees = {};
    std::vector<TransitionPlan> transitions = {};
    float speed = 1.0f;
    float cycleOffset = 0.0f;
    bool loop = true;
    bool mirror = false;
    bool writeDefaultValues = true;
    bool ikOnFeet = false;
    const char* speedParameter = nullptr;
    const char* mirrorParameter = nullptr;
    const char* cycleOffsetParameter = nullptr;
    const char* tag = nullptr;
};

struct SelectorTransitionPlan
{
    uint32_t destination;
    std::vector<ConditionPlan> conditions = {};
};

struct SelectorPlan
{
    const char* path;
    bool isEntry;
    std::vector<SelectorTransitionPlan> transitions = {};
};

struct StateMachinePlan
{
    std::vector<StatePlan> states = {};
    std::vector<TransitionPlan> anyStateTransitions = {};
    std::vector<SelectorPlan> selectors = {};
    uint32_t defaultState = 0;
    uint32_t motionSetCount = 1;
};

struct LayerPlan
{
    uint32_t stateMachine;
    uint32_t motionSet = 0;
    float defaultWeight = 1.0f;
    bool syncedLayerAffectsTiming = false;
    bool ikPass = false;
    // The human pose parts the layer passes; none by default.
    halvorn::HumanPoseMask bodyMask = {};
};

struct ParameterPlan
{
    const char* name;
    uint32_t type;
    float defaultValue = 0.0f;
};

struct ControllerPlan
{
    std::vector<ParameterPlan> parameters = {};
    std::vector<StateMachinePlan> stateMachines = {};
    std::vector<LayerPlan> layers = {};
};

// The laid-out constant, freed with its owner.
class BuiltController
{
public:
    explicit BuiltController(const ControllerPlan& plan);
    ~BuiltController();
    BuiltController(const BuiltController&) = delete;
    BuiltController& operator=(const BuiltController&) = delete;

    halvorn::ControllerConstant& Get() const { return *m_Constant; }
    const halvorn::StateMachineConstant& Machine(uint32_t index) const
    {
        return *m_Constant->m_StateMachineArray[index];
    }
    halvorn::StateConstant& State(uint32_t machine, uint32_t state) const
    {
        return *m_Constant->m_StateMachineArray[machine]->m_StateConstantArray[state];
    }

private:
    struct Arena;
    std::unique_ptr<Arena> m_Arena;
    halvorn::ControllerConstant* m_Constant;
};

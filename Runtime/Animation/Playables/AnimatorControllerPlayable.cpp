/*
 * Runs a controller's state machines and plays their result through a graph it builds itself: a
 * layer mixer on port 0 with one mixer per controller layer below it. Rebuild makes the instance
 * first and then the graph from it. PrepareFrame advances the state machines, handing them the
 * mixers through m_MixerTable, and sets the layers' weights and blend modes. BeforeEvaluate gives
 * the layers their last results and body masks, then Evaluate runs the graph. The instance and the
 * table both follow the controller's constant, so when that changes both are built anew.
 */
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorBindingInfo.h"
#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/ClipSet.h"
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/DirectorFrameData.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"

#include <algorithm>

using namespace halvorn;

AnimatorControllerPlayable::AnimatorControllerPlayable()
    : m_StateMachineBehaviours(MemoryLabel::DynamicArray),
      m_Clips(MemoryLabel::Animation),
      m_ClipOverrides(MemoryLabel::Animation),
      m_StatePlayables(GetAllocator())
{
    InitBehaviourMessageTarget(m_BehaviourTarget, this);
}

AnimatorControllerPlayable::~AnimatorControllerPlayable()
{
    // Both calls free through the base class's allocator, which is still alive in this body.
    ReleaseMemory();
    FreeMixerTable();
}

void AnimatorControllerPlayable::SetController(RuntimeAnimatorController* controller)
{
    // Setting the same controller again is ignored; data that changed inside it is noticed by
    // CheckControllerChanged.
    if (controller == m_Controller)
        return;
    m_Controller = controller;
    Rebuild();
}

void AnimatorControllerPlayable::Rebuild()
{
    // The order matters: the old instance goes before m_Instance is filled again, and BuildGraph
    // comes last because it reads the new constant and memory. With no controller no instance is
    // made, and BuildGraph just takes the old graph down.
    ReleaseMemory();
    FreeMixerTable();
    const ControllerConstant* constant = m_Controller != nullptr ? m_Controller->GetControllerConstant() : nullptr;
    if (constant != nullptr)
        CreateControllerInstance(m_Instance, *constant, GetAllocator());
    RefreshControllerLinks();
    BuildGraph();
}

void AnimatorControllerPlayable::ReleaseMemory()
{
    ReleaseControllerInstance(m_Instance, GetAllocator());
}

void AnimatorControllerPlayable::FreeMixerTable()
{
    // Frees the rows and the table, not the mixers the entries point to; those belong to the
    // graph. Count and pointer are reset, so repeated calls, as in Rebuild followed by BuildGraph,
    // do no harm.
    for (uint32_t i = 0; i < m_MixerTableCount; ++i)
        GetAllocator().Deallocate(m_MixerTable[i]);
    GetAllocator().Deallocate(m_MixerTable);
    m_MixerTable = nullptr;
    m_MixerTableCount = 0;
}

void AnimatorControllerPlayable::BuildGraph()
{
    FreeMixerTable();
    // The test comes before the decrement, so port 0 is visited and the unsigned index is not used
    // after wrapping.
    for (size_t port = GetInputCount(); port-- > 0;)
    {
        AnimationPlayable* input = GetAnimationInput(port);
        if (input == nullptr)
            continue;
        // Taken off this node before it is destroyed, through the call that does not ask for a
        // rebind.
        DisconnectAnimation(this, static_cast<int>(port));
        ReleaseRecursive(input);
        input->DestroyRecursive(GetAllocator());
    }
    const ControllerConstant* constant = m_Instance.constant;
    if (constant == nullptr)
        return;

    memory::Allocator& allocator = GetAllocator();
    auto* layerMixer = Create<AnimationLayerMixerPlayable>(allocator);
    if (layerMixer == nullptr)
        return;
    // Port -1 appends an empty port. A later rebuild finds the port in place and uses it again.
    if (GetInputCount() == 0)
        SetInput(nullptr, -1);
    ConnectAnimation(layerMixer, this, 0, 0);

    const uint32_t machines = constant->m_StateMachineCount;
    m_MixerTable = static_cast<Playable***>(allocator.Allocate(sizeof(Playable**) * machines, alignof(Playable**)));
    // The layer mixer is connected by now but has no inputs; the loops over layers cope because
    // they also stop at its input count.
    if (m_MixerTable == nullptr)
        return;
    for (uint32_t m = 0; m < machines; ++m)
    {
        const uint32_t sets = constant->m_StateMachineArray[m]->m_MotionSetCount;
        m_MixerTable[m] = static_cast<Playable**>(allocator.Allocate(sizeof(Playable*) * sets, alignof(Playable*)));
        // Layers need not name every motion set, so entries without a mixer have to read as null.
        for (uint32_t s = 0; m_MixerTable[m] != nullptr && s < sets; ++s)
            m_MixerTable[m][s] = nullptr;
        // Raised row by row, so that FreeMixerTable does not read rows that were never assigned. A
        // row whose allocation failed counts as well and is null.
        m_MixerTableCount = m + 1;
    }

    for (uint32_t l = 0; l < constant->m_LayerCount; ++l)
    {
        const LayerConstant& layer = *constant->m_LayerArray[l];
        const uint32_t machine = layer.m_StateMachineIndex;
        const uint32_t set = layer.m_StateMachineMotionSetIndex;
        // A layer naming no state machine still takes its port, so that ports stay layer numbers.
        auto* mixer = Create<AnimationMixerPlayable>(allocator);
        if (mixer == nullptr)
            return;
        mixer->SetInput(nullptr, -1);
        mixer->SetInput(nullptr, -1);
        // Also clears the flags the new inputs raised: the controller's own building asks for no
        // binding.
        ConnectAnimation(mixer, layerMixer, 0, -1);
        // The index is checked against the machine count before it is used on the arrays. With two
        // state machines, a layer naming machine 5 keeps its mixer and port but gets no table
        // entry.
        if (machine >= machines || m_MixerTable[machine] == nullptr ||
            set >= constant->m_StateMachineArray[machine]->m_MotionSetCount)
            continue;
        if (machine < m_Instance.memory->m_StateMachineCount)
            m_Instance.memory->m_StateMachineMemory[machine]->m_StatePlayablesSwapPending = false;
        // The table goes by state machine and motion set, the ports by layer: if layer 2 names
        // machine 0 and set 1, its mixer is on port 2 and in m_MixerTable[0][1].
        m_MixerTable[machine][set] = mixer;
    }
}

void AnimatorControllerPlayable::RefreshControllerLinks()
{
    m_Clips.clear();
    m_ClipOverrides.clear();
    m_Instance.parameterCurves = nullptr;
    m_Instance.parameterCurveCount = 0;
    m_Instance.controllerInstanceID = m_Controller != nullptr ? m_Controller->GetInstanceID() : 0;
    if (m_Controller == nullptr)
        return;
    // Added without filtering, so that index i here is index i in the controller's own list.
    for (const PPtr<AnimationClip>& clip : m_Controller->GetAnimationClips())
        m_Clips.push_back(clip.Deref());
}

bool AnimatorControllerPlayable::CheckControllerChanged()
{
    const ControllerConstant* constant = m_Controller != nullptr ? m_Controller->GetControllerConstant() : nullptr;
    // Compares the constants, not the controllers, so a controller whose constant was replaced is
    // caught although m_Controller is the same. Two nulls count as unchanged.
    if (constant == m_Instance.constant)
        return false;
    Rebuild();
    return true;
}

void AnimatorControllerPlayable::PrepareFrame(const DirectorFrameData& frameData)
{
    if (m_Controller == nullptr || GetInputCount() == 0 || GetInput(0) == nullptr || m_Instance.memory == nullptr)
        return;
    // A rebuild uses up this frame. The order also matters because Rebuild replaces
    // m_Instance.memory, which is then not read again here.
    if (CheckControllerChanged() || m_Instance.memory->m_InPlayback)
        return;
    const float deltaTime = static_cast<float>(frameData.time - frameData.previousTime);
    // Frames with a zero delta do not count as the first evaluation; the state waits for the first
    // frame in which time moves.
    if (m_Instance.memory->m_FirstEval == kControllerNotEvaluated && deltaTime != 0.0f)
        m_Instance.memory->m_FirstEval = kControllerFirstEvaluation;
    UpdateStateMachines(deltaTime);
}

void AnimatorControllerPlayable::UpdateStateMachines(float deltaTime)
{
    if (m_Controller == nullptr || m_Instance.constant == nullptr)
        return;
    // Has to come before the data pointers below are taken, since refilling the lists can move
    // their storage.
    RefreshControllerLinks();
    ControllerUpdate update;
    update.deltaTime = deltaTime;
    update.clips = ControllerClipList{m_Clips.data(), static_cast<uint32_t>(m_Clips.size())};
    update.clipOverrides = m_ClipOverrides.data();
    update.clipOverrideCount = static_cast<uint32_t>(m_ClipOverrides.size());
    update.motionSetMixers = m_MixerTable;
    update.behaviourTarget = &m_BehaviourTarget;
    update.playables = &m_StatePlayables;
    // Set only while the state machines update, and cleared ahead of the early return so that an
    // incomplete update does not leave it behind.
    m_UpdatingMemory = m_Instance.memory;
    const bool completed = UpdateControllerStateMachines(m_Instance, update);
    m_UpdatingMemory = nullptr;
    // The layers then keep the weights and blend modes of the update before.
    if (!completed)
        return;
    AnimationLayerMixerPlayable* layerMixer = GetLayerMixer();
    if (layerMixer == nullptr)
        return;
    // BuildGraph stops early when a mixer cannot be allocated, so there may be fewer ports than
    // layers.
    const uint32_t layers = std::min<uint32_t>(m_Instance.constant->m_LayerCount, layerMixer->GetInputCount());
    for (uint32_t l = 0; l < layers; ++l)
    {
        SetInputWeight(layerMixer, static_cast<int>(l), GetControllerLayerMixerWeight(m_Instance, l));
        // A new layer is zeroed and so not additive until this has run.
        layerMixer->GetLayer(l)->additive =
            m_Instance.constant->m_LayerArray[l]->m_LayerBlendingMode == kLayerBlendingAdditive;
    }
}

void AnimatorControllerPlayable::ClearFirstUpdate()
{
    // Only a first evaluation moves on. A controller that has not been evaluated keeps its state
    // until PrepareFrame sees a delta other than zero.
    if (m_Instance.memory != nullptr && m_Instance.memory->m_FirstEval == kControllerFirstEvaluation)
        m_Instance.memory->m_FirstEval = kControllerEvaluatedBefore;
}

void AnimatorControllerPlayable::SetSpeed(float speed)
{
    // Setting a speed ends playback, during which PrepareFrame leaves the state machines alone.
    if (m_Instance.memory != nullptr)
        m_Instance.memory->m_InPlayback = false;
    if (m_Instance.input != nullptr)
        m_Instance.input->m_Speed = speed;
}

AnimationLayerMixerPlayable* AnimatorControllerPlayable::GetLayerMixer() const
{
    if (m_Instance.constant == nullptr || GetInputCount() == 0)
        return nullptr;
    return dynamic_cast<AnimationLayerMixerPlayable*>(GetAnimationInput(0));
}

void AnimatorControllerPlayable::ReleaseScriptHandle()
{
    // Dropping the controller makes Rebuild free the instance and the graph. This has to precede
    // the base call, which lowers the ready flag tested here.
    if (IsMemoryReady() && m_Controller != nullptr)
    {
        m_Controller = nullptr;
        Rebuild();
    }
    AnimationPlayable::ReleaseScriptHandle();
}

void AnimatorControllerPlayable::AllocateMemory(const AnimatorBindingInfo&)
{
    SetMemoryReady(true);
}

// The caller's output is not passed on: a layer's tree gets that layer's own output instead, so a
// capture below holds one layer and not the blended whole.
void AnimatorControllerPlayable::BeforeEvaluate(const AnimatorBindingInfo& bindings, AnimationNodeOutput*)
{
    AnimationLayerMixerPlayable* layerMixer = GetLayerMixer();
    if (m_Controller == nullptr || layerMixer == nullptr)
        return;
    // Done by hand for these two nodes, because the base version that lowers the flag is bypassed
    // for both.
    ClearBindingsDirty();
    layerMixer->ClearBindingsDirty();
    const uint32_t layers = std::min<uint32_t>(m_Instance.constant->m_LayerCount, layerMixer->GetInputCount());
    for (uint32_t l = 0; l < layers; ++l)
    {
        // A pose playable of the layer captures the layer's last result.
        if (AnimationPlayable* input = layerMixer->GetAnimationInput(l))
            input->BeforeEvaluate(bindings, layerMixer->GetLayerOutput(l));
        // Points into the controller's constant, so it holds only as long as that constant; a
        // rebuild makes new layers, which get theirs here.
        layerMixer->GetLayer(l)->humanPoseMask = &m_Instance.constant->m_LayerArray[l]->m_BodyMask;
    }
}

void AnimatorControllerPlayable::Evaluate(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input,
                                          AnimationNodeOutput& output)
{
    // Inputs evaluate straight into the caller's output with no blending between ports; BuildGraph
    // connects port 0 alone.
    for (size_t port = 0; port < GetInputCount(); ++port)
        if (AnimationPlayable* source = GetAnimationInput(port))
            source->Evaluate(bindings, input, output);
    // Runs after the inputs, so that their evaluation cannot overwrite the parameter values.
    if (m_Controller != nullptr && output.m_Values != nullptr)
        CopyParameterCurveValues(*output.m_Values, m_Instance);
}

void AnimatorControllerPlayable::CollectAnimationClips(dynamic_array<AnimationClip*>& clips)
{
    // The controller's clips come first, then those of the graph; duplicates are not removed.
    if (m_Controller != nullptr && m_Instance.memory != nullptr)
        for (const PPtr<AnimationClip>& clip : m_Controller->GetAnimationClips())
            clips.push_back(clip.Deref());
    AnimationPlayable::CollectAnimationClips(clips);
}

void AnimatorControllerPlayable::CollectControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& playables)
{
    // Added before the inputs are asked, so a controller precedes those nested below it.
    playables.push_back(this);
    AnimationPlayable::CollectControllerPlayables(playables);
}

void AnimatorControllerPlayable::DeallocateMemory()
{
    // A changed constant is picked up first, so that the call below reaches the new graph and not
    // the outdated one.
    CheckControllerChanged();
    AnimationPlayable::DeallocateMemory();
}

void AnimatorControllerPlayable::AddObjectUsers(UserList& users)
{
    if (m_Controller != nullptr)
        m_Controller->GetUserList().AddPeer(users);
    AnimationPlayable::AddObjectUsers(users);
}

Object* AnimatorControllerPlayable::GetAsset() const
{
    return m_Controller;
}

void AnimatorControllerPlayable::Destroy(memory::Allocator& allocator)
{
    // The destructor frees the table again, which then finds a count of zero and a null pointer.
    FreeMixerTable();
    AnimationPlayable::Destroy(allocator);
}

/*
 * Binds an animator to the clips of its controller or of a playable graph, and undoes that
 * binding. BuildControllerBindingSet turns the clip set into hierarchy bindings, an output and
 * m_BindingInfo; CreateOrRefreshControllerPlayable then sizes the playables' memory from that
 * info, so it has to run second. When the graph's topology changes, the scene gets its defaults
 * back while the old bindings still exist, and only then are they released and rebuilt. The state
 * shared by these steps is m_BoundPlayable, m_ControllerBindings, m_Output and the cached lists of
 * clips and controller playables.
 */
#include "Runtime/Animation/Animator.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Bindings/AnimatedValueWriteBack.h"
#include "Runtime/Animation/Bindings/ClipSetBindings.h"
#include "Runtime/Animation/Bindings/HierarchyBindings.h"
#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/AvatarConstant.h"
#include "Runtime/Animation/Core/ClipSet.h"
#include "Runtime/Animation/Core/ControllerConstant.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"

void Animator::RefreshBoundClips()
{
    m_BoundClips.clear();
    if (AnimationPlayable* bound = dynamic_cast<AnimationPlayable*>(m_BoundPlayable))
        bound->CollectAnimationClips(m_BoundClips);
    else if (RuntimeAnimatorController* controller = GetRuntimeAnimatorController())
    {
        // Entries can be null here; the graph path of BuildControllerBindingSet filters them out
        // before it binds.
        for (const PPtr<AnimationClip>& clip : controller->GetAnimationClips())
            m_BoundClips.push_back(clip.Deref());
    }
}

void Animator::BuildControllerBindingSet()
{
    if (m_AvatarRoot == nullptr)
        return;
    RefreshBoundClips();
    RuntimeAnimatorController* controller = GetRuntimeAnimatorController();
    AnimationPlayable* bound = dynamic_cast<AnimationPlayable*>(m_BoundPlayable);
    halvorn::memory::HalvornAllocator& allocator = GetAnimationAllocator();
    const halvorn::ControllerConstant* constant = nullptr;
    ClipSetBindings* clipSet = nullptr;
    ClipSetBindings* ownedClipSet = nullptr;
    if (controller != nullptr)
    {
        constant = controller->GetControllerConstant();
        clipSet = controller->GetAnimationSetBindings();
        // Joining the user list comes before the constant is checked, so an animator whose
        // controller has nothing to bind yet is still told when that controller changes.
        controller->GetUserList().AddPeer(m_ControllerUser);
        if (constant == nullptr)
            return;
    }
    else if (bound != nullptr)
    {
        // A graph of the game's own: its clips are bound as one set, and a change of any of them, or
        // of another asset of the graph, reaches the animator.
        if (m_BoundClips.empty())
            RefreshBoundClips();
        dynamic_array<AnimationClip*> clips(MemoryLabel::TempAlloc);
        for (AnimationClip* clip : m_BoundClips)
        {
            if (clip != nullptr)
                clips.push_back(clip);
        }
        // This set is allocated for this animator alone and so is remembered as owned. A
        // controller's set belongs to the asset, is shared by its animators and must never be
        // destroyed from here.
        ownedClipSet = clipSet = CreateClipSetBindingsForClips(clips.data(), uint32_t(clips.size()), allocator);
        bound->AddObjectUsers(m_ControllerUser);
        for (AnimationClip* clip : clips)
            clip->GetUserList().AddPeer(m_ControllerUser);
    }
    if (clipSet == nullptr)
        return;
    // The old set goes only once a new clip set is at hand; the earlier returns leave the previous
    // bindings in place. The release also has to precede the next assignment, because it destroys
    // whatever m_OwnedClipSetBindings holds.
    ReleaseControllerBindingSet();
    m_OwnedClipSetBindings = ownedClipSet;
    // Without the hierarchy's transforms the values go through the skeleton to the exposed ones.
    if (!m_HasTransformHierarchy && m_AvatarBindings != nullptr)
        m_ControllerBindings =
            BindOptimizedHierarchy(*clipSet, *m_AvatarRoot, m_AvatarConstant, constant, *m_AvatarBindings,
                                   m_AllowConstantClipSamplingOptimization, allocator);
    else
        m_ControllerBindings = BindHierarchy(*clipSet, *m_AvatarRoot, m_AvatarConstant, constant,
                                             m_AllowConstantClipSamplingOptimization, allocator);
    if (m_ControllerBindings == nullptr || m_ControllerBindings->m_ValueLayout == nullptr)
    {
        DestroyHierarchyBindings(m_ControllerBindings, allocator);
        m_ControllerBindings = nullptr;
        return;
    }
    const HierarchyValueLayout& layout = *m_ControllerBindings->m_ValueLayout;
    // A human avatar evaluates its pose and its body's motion; a generic one evaluates root motion
    // for a root motion bone or for clips whose curves move the root.
    const bool human = m_AvatarConstant != nullptr && halvorn::GetUsableHuman(*m_AvatarConstant) != nullptr;
    // Root motion is for avatars without a usable human. For example, a generic avatar with bone
    // index -1 still gets it when the clip set has root curves, while a human avatar or a missing
    // avatar gives false whatever the clips contain.
    const bool clipsMoveRoot = clipSet->m_ClipSet != nullptr && clipSet->m_ClipSet->m_HasRootMotion;
    const bool rootMotion =
        !human && m_AvatarConstant != nullptr && (m_AvatarConstant->m_RootMotionBoneIndex != -1 || clipsMoveRoot);
    m_Output = halvorn::CreateAnimationNodeOutput(*layout.m_Values, rootMotion, human, true, allocator);
    if (m_Output == nullptr)
    {
        ErrorStringF(GetInstanceID(), "Animator: no memory for the evaluated values");
        ReleaseControllerBindingSet();
        return;
    }
    // The info only borrows: its pointers lead into the value layout, the avatar and the clip set.
    // The two motion flags are the ones m_Output was created with, so playables that allocate from
    // the info agree with the animator's own output.
    m_BindingInfo = AnimatorBindingInfo{};
    m_BindingInfo.valueDescription = layout.m_Values;
    m_BindingInfo.defaultValues = layout.m_DefaultValues;
    m_BindingInfo.avatar = m_AvatarConstant;
    m_BindingInfo.clips = clipSet->m_ClipSet != nullptr ? clipSet->m_ClipSet->m_Clips : nullptr;
    m_BindingInfo.clipCount = clipSet->m_ClipSet != nullptr ? clipSet->m_ClipSet->m_ClipCount : 0;
    m_BindingInfo.gravityWeightIndex = clipSet->m_ClipSet != nullptr ? clipSet->m_ClipSet->m_GravityWeightIndex : -1;
    m_BindingInfo.rootMotion = rootMotion;
    m_BindingInfo.humanoid = human;
    m_BindingInfo.noBasePose = true;
    // Zero is a valid index, hence the test for >= 0; a single bound root channel, position or
    // rotation, is enough.
    m_BindingsAnimateRoot =
        m_ControllerBindings->m_RootPositionIndex >= 0 || m_ControllerBindings->m_RootRotationIndex >= 0;
}

void Animator::ReleaseControllerBindingSet()
{
    // Teardown runs in the reverse order of building: output, hierarchy bindings, then the owned
    // clip set. Resetting m_BindingInfo matters as much as the frees, since it would otherwise
    // keep pointers into them.
    halvorn::memory::HalvornAllocator& allocator = GetAnimationAllocator();
    halvorn::DestroyAnimationNodeOutput(m_Output, allocator);
    m_Output = nullptr;
    DestroyHierarchyBindings(m_ControllerBindings, allocator);
    m_ControllerBindings = nullptr;
    DestroyClipSetBindings(m_OwnedClipSetBindings, allocator);
    m_OwnedClipSetBindings = nullptr;
    m_BindingInfo = AnimatorBindingInfo{};
    m_BindingsAnimateRoot = false;
}

void Animator::CreateOrRefreshControllerPlayable()
{
    RuntimeAnimatorController* controller = GetRuntimeAnimatorController();
    if (controller != nullptr)
    {
        if (m_ControllerPlayable == nullptr)
            m_ControllerPlayable = AnimationPlayable::Create<AnimatorControllerPlayable>(GetAnimationAllocator());
        if (m_ControllerPlayable == nullptr)
            return;
        m_ControllerPlayable->SetController(controller);
        m_BoundPlayable = m_ControllerPlayable;
        m_ControllerPlayable->CreateStateMachineBehaviours(*this);
        // Playing is started only when the animator is in its manager and has no graph yet, so a
        // refresh does not restart a graph that already runs.
        if (IsInManager() && GetGraph() == nullptr)
            Super::Play(m_ControllerPlayable, nullptr);
    }
    else if (AnimationPlayable* bound = dynamic_cast<AnimationPlayable*>(m_BoundPlayable))
        bound->CreateStateMachineBehaviours(*this);
    // m_BoundPlayable is read again because the controller branch may just have set it. The
    // allocation relies on m_BindingInfo describing the current bindings.
    if (AnimationPlayable* bound = dynamic_cast<AnimationPlayable*>(m_BoundPlayable))
        AnimationPlayable::AllocateMemoryRecursive(bound, m_BindingInfo);
    // The list is filled only when empty, so code that changes the playable tree has to clear it
    // first, as OnGraphTopologyChanged does.
    if (m_ControllerPlayables.empty())
        CollectControllerPlayables();
}

void Animator::CollectControllerPlayables()
{
    if (AnimationPlayable* bound = dynamic_cast<AnimationPlayable*>(m_BoundPlayable))
        bound->CollectControllerPlayables(m_ControllerPlayables);
}

const dynamic_array<AnimatorControllerPlayable*>& Animator::GetControllerPlayables()
{
    if (m_ControllerPlayables.empty())
        CollectControllerPlayables();
    return m_ControllerPlayables;
}

void Animator::DestroyControllerPlayable()
{
    if (m_ControllerPlayable == nullptr)
        return;
    // Only the animator's own playable is unbound; a different bound playable stays. This and the
    // stop come before the destruction, so neither the animator nor its graph still refers to the
    // playable when it is freed.
    if (m_BoundPlayable == m_ControllerPlayable)
        m_BoundPlayable = nullptr;
    if (GetGraph() != nullptr)
        Stop();
    // Without a controller the playable takes its own tree down.
    m_ControllerPlayable->DestroyStateMachineBehaviours();
    m_ControllerPlayable->SetController(nullptr);
    m_ControllerPlayable->Destroy(GetAnimationAllocator());
    m_ControllerPlayable = nullptr;
    // The list holds raw pointers, among them possibly the playable just destroyed.
    m_ControllerPlayables.clear();
}

void Animator::WriteDefaultValues()
{
    if (m_ControllerBindings == nullptr || m_ControllerBindings->m_ValueLayout == nullptr)
        return;
    if (m_Output != nullptr && m_Output->m_Values != nullptr)
    {
        WriteFloatBindings(*m_ControllerBindings, *m_Output->m_Values);
        WriteObjectReferenceBindings(*m_ControllerBindings, *m_Output->m_Values);
    }
    // The human skeleton's default pose is written before the transform bindings, so where both
    // reach the same transform the bound default is the one that stays. Changes are dispatched
    // once, after the last write.
    if (m_AvatarBindings != nullptr && m_AvatarBindings->m_DefaultPose != nullptr && m_AvatarConstant != nullptr &&
        halvorn::GetUsableHuman(*m_AvatarConstant) != nullptr)
        WriteSkeletonPose(*m_AvatarBindings, *m_AvatarBindings->m_DefaultPose, 1);
    if (const halvorn::ValueArray* defaults = m_ControllerBindings->m_ValueLayout->m_DefaultValues)
        WriteTransformBindings(*m_ControllerBindings, *defaults, m_AvatarRoot);
    if (m_AvatarRoot != nullptr)
        DispatchTransformChanges(*m_AvatarRoot);
}

void Animator::OnGraphTopologyChanged(DirectorFrameData&, Playable*, int32_t)
{
    AnimationPlayable* bound = dynamic_cast<AnimationPlayable*>(m_BoundPlayable);
    if (bound == nullptr)
        return;
    if (bound->NeedsRebind())
    {
        // Playables came or went: the graph's clips are bound again, the scene first shows its
        // defaults so that nothing keeps a value only a removed clip wrote.
        WriteDefaultValues();
        ReleaseControllerBindingSet();
        m_BoundClips.clear();
        AnimationPlayable::ReleaseRecursive(bound);
        // Emptied so that CreateOrRefreshControllerPlayable collects the controller playables of
        // the changed tree instead of keeping the old ones.
        m_ControllerPlayables.clear();
        BuildControllerBindingSet();
        CreateOrRefreshControllerPlayable();
    }
    else if (!IsInitialized())
    {
        WriteDefaultValues();
        BindAll();
    }
    // Reached on all paths with a bound playable, also when neither rebinding nor a first bind was
    // needed. The pointer is fetched anew because the binding above may have replaced it.
    if (AnimationPlayable* now = dynamic_cast<AnimationPlayable*>(m_BoundPlayable))
        AnimationPlayable::AllocateMemoryRecursive(now, m_BindingInfo);
}

#include "Runtime/Animation/Animator.h"

#include "Runtime/Animation/Bindings/ClipSetBindings.h"
#include "Runtime/Animation/Bindings/HierarchyBindings.h"
#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/ClipSet.h"
#include "Runtime/Animation/Core/ControllerConstant.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"

void Animator::BuildControllerBindingSet()
{
    RuntimeAnimatorController* controller = GetRuntimeAnimatorController();
    if (controller == nullptr || m_AvatarRoot == nullptr)
        return;
    const halvorn::ControllerConstant* constant = controller->GetControllerConstant();
    ClipSetBindings* clipSet = controller->GetAnimationSetBindings();
    controller->GetUserList().AddPeer(m_ControllerUser);
    if (constant == nullptr || clipSet == nullptr)
        return;
    ReleaseControllerBindingSet();
    halvorn::memory::HalvornAllocator& allocator = GetAnimationAllocator();
    m_ControllerBindings = BindHierarchy(*clipSet, *m_AvatarRoot, m_AvatarConstant, constant,
                                         m_AllowConstantClipSamplingOptimization, allocator);
    if (m_ControllerBindings == nullptr || m_ControllerBindings->m_ValueLayout == nullptr)
    {
        DestroyHierarchyBindings(m_ControllerBindings, allocator);
        m_ControllerBindings = nullptr;
        return;
    }
    const HierarchyValueLayout& layout = *m_ControllerBindings->m_ValueLayout;
    const bool rootMotion = m_AvatarConstant != nullptr && m_AvatarConstant->m_RootMotionBoneIndex != -1;
    m_Output = halvorn::CreateAnimationNodeOutput(*layout.m_Values, rootMotion, false, true, allocator);
    m_BindingInfo = AnimatorBindingInfo{};
    m_BindingInfo.valueDescription = layout.m_Values;
    m_BindingInfo.defaultValues = layout.m_DefaultValues;
    m_BindingInfo.avatar = m_AvatarConstant;
    m_BindingInfo.clips = clipSet->m_ClipSet != nullptr ? clipSet->m_ClipSet->m_Clips : nullptr;
    m_BindingInfo.clipCount = clipSet->m_ClipSet != nullptr ? clipSet->m_ClipSet->m_ClipCount : 0;
    m_BindingInfo.gravityWeightIndex = clipSet->m_ClipSet != nullptr ? clipSet->m_ClipSet->m_GravityWeightIndex : -1;
    m_BindingInfo.rootMotion = rootMotion;
    m_BindingInfo.noBasePose = true;
    m_BindingsAnimateRoot =
        m_ControllerBindings->m_RootPositionIndex >= 0 || m_ControllerBindings->m_RootRotationIndex >= 0;
}

void Animator::ReleaseControllerBindingSet()
{
    halvorn::memory::HalvornAllocator& allocator = GetAnimationAllocator();
    halvorn::DestroyAnimationNodeOutput(m_Output, allocator);
    m_Output = nullptr;
    DestroyHierarchyBindings(m_ControllerBindings, allocator);
    m_ControllerBindings = nullptr;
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
        if (IsInManager() && GetGraph() == nullptr)
            Super::Play(m_ControllerPlayable, nullptr);
    }
    else if (AnimationPlayable* bound = dynamic_cast<AnimationPlayable*>(m_BoundPlayable))
        bound->CreateStateMachineBehaviours(*this);
    if (AnimationPlayable* bound = dynamic_cast<AnimationPlayable*>(m_BoundPlayable))
        AnimationPlayable::AllocateMemoryRecursive(bound, m_BindingInfo);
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
    if (m_BoundPlayable == m_ControllerPlayable)
        m_BoundPlayable = nullptr;
    if (GetGraph() != nullptr)
        Stop();
    // Without a controller the playable takes its own tree down.
    m_ControllerPlayable->DestroyStateMachineBehaviours();
    m_ControllerPlayable->SetController(nullptr);
    m_ControllerPlayable->Destroy(GetAnimationAllocator());
    m_ControllerPlayable = nullptr;
    m_ControllerPlayables.clear();
}

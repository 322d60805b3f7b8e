/*
 * Builds, refreshes and releases what an animator needs to evaluate its avatar and controller on a
 * hierarchy. BindAll is the way in: it clears the old state, builds the evaluation set from the
 * avatar's constant, then the controller's bindings and playable. ClearObject is the way out,
 * shared by deactivation, deletion, a new avatar, another playable and each new bind. Most entry
 * points release at once and leave the binding to the next EnsureInitialized or GetAvatarConstant
 * call. Transform changes are copied into the evaluation state between binds.
 */
#include "Runtime/Animation/Animator.h"

#include "Runtime/Animation/AnimatorAvatarRoot.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Bindings/HierarchyBindings.h"
#include "Runtime/Animation/Core/AvatarConstant.h"
#include "Runtime/Animation/Core/AvatarRecords.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Playables/PlayableGraphRun.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"

namespace
{
// The animator's object event of kind 3: everything bound to it is about to be released.
constexpr int32_t kBindingsReleasedEvent = 3;

Transform* TransformOf(const Animator& animator)
{
    const Kestrum::GameObject* gameObject = animator.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

bool HasActiveGameObject(const Animator& animator)
{
    const Kestrum::GameObject* gameObject = animator.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}
}

halvorn::memory::HalvornAllocator& Animator::GetAnimationAllocator()
{
    // One allocator shared by all animators and created on first use; the evaluation blocks must
    // go back to the same allocator they came from.
    static halvorn::memory::HalvornAllocator allocator(MemoryLabel::Animation);
    return allocator;
}

void Animator::Reset()
{
    Super::Reset();
    m_CullingMode = kCullAlwaysAnimate;
    m_UpdateMode = kAnimatorUpdateNormal;
    m_ApplyRootMotion = false;
    m_HasTransformHierarchy = true;
}

void Animator::AwakeFromLoad(int32_t awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Cleared before BindAll, so that the ClearObject call inside it finds no bound playable to
    // release.
    m_BoundPlayable = nullptr;
    BindAll();
    UpdateRendererTracking();
}

void Animator::CleanupBeforeDelete()
{
    m_AvatarUser.Clear();
    m_ControllerUser.Clear();
    // Must come before the controller playable is destroyed: ClearObject walks the bound playable,
    // which may be that same object.
    ClearObject();
    DestroyControllerPlayable();
    // A renderer that outlives the animator must not call back into it.
    UnregisterRenderers();
    Super::CleanupBeforeDelete();
}

void Animator::Deactivate(int32_t reason)
{
    Super::Deactivate(reason);
    ReleaseMaterialAnimatedRenderers();
    ClearObject();
    UnregisterRenderers();
}

void Animator::AddToManager()
{
    // Only the animator's own controller playable is started again here. If it is still the bound
    // one, BindPlayable returns early and the bindings survive.
    if (m_ControllerPlayable != nullptr)
        Play(m_ControllerPlayable, nullptr);
}

void Animator::RemoveFromManager()
{
    Stop();
}

bool Animator::EnsureInitialized()
{
    if (!IsInitialized())
        BindAll();
    // Runs on every call, not just after a bind, so a speed set in the meantime reaches the
    // controller playable.
    if (m_ControllerPlayable != nullptr && GetRuntimeAnimatorController() != nullptr)
        m_ControllerPlayable->SetSpeed(m_Speed);
    // Asked again because BindAll can give up, for instance when the game object is inactive.
    return IsInitialized();
}

void Animator::Rebind()
{
    m_BoundPlayable = nullptr;
    BindAll();
    UpdateRendererTracking();
}

void Animator::BindAll()
{
    // Returns before anything is cleared, so a call on an inactive object leaves the current state
    // untouched.
    if (!HasActiveGameObject(*this))
        return;
    ClearObject();
    const halvorn::AvatarConstant* avatarConstant = nullptr;
    if (Avatar* avatar = m_Avatar.Deref())
    {
        avatarConstant = avatar->GetAvatarConstant();
        // Linked only after ClearObject, which removes the animator from the avatar's user list.
        avatar->GetUserList().AddUser(m_AvatarUser);
    }
    BuildEvaluationSet(avatarConstant);
    // BuildEvaluationSet returns no result; this flag is its only report of success.
    if (!m_EvaluationInitialized)
        return;
    BuildControllerBindingSet();
    CreateOrRefreshControllerPlayable();
    CollectMaterialAnimatedRenderers();
}

// Expects the previous set to be released already, since it overwrites the pointers. An early
// return can leave a constant stored with the flag still false; the ClearObject of the next bind
// frees it.
void Animator::BuildEvaluationSet(const halvorn::AvatarConstant* avatarConstant)
{
    m_AvatarConstant = avatarConstant;
    if (m_AvatarConstant == nullptr)
    {
        // Without an avatar (or with one that has no constant) generic values still animate.
        m_OwnedAvatarConstant = halvorn::CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1,
                                                              halvorn::kIdentityXform, GetAnimationAllocator());
        m_AvatarConstant = m_OwnedAvatarConstant;
    }
    if (m_AvatarConstant == nullptr)
        return;
    Transform* own = TransformOf(*this);
    if (own == nullptr)
        return;
    // A constant with a null or empty skeleton leaves the root at the animator's own transform.
    m_AvatarRoot = &FindAvatarRoot(*own, m_AvatarConstant->m_AvatarSkeleton.Get(), m_HasTransformHierarchy);
    halvorn::memory::HalvornAllocator& allocator = GetAnimationAllocator();
    m_Workspace = halvorn::CreateAvatarWorkspace(*m_AvatarConstant, allocator);
    m_AvatarOutput =
        halvorn::CreateAvatarOutput(*m_AvatarConstant, m_HasTransformHierarchy, m_ApplyRootMotion, allocator);
    // The hierarchy flag decides here which transforms are bound, and FindAvatarRoot above got the
    // same flag so that the root was scored by the same rule.
    m_AvatarBindings = m_HasTransformHierarchy ? BindSkeletonTransforms(*m_AvatarRoot, m_AvatarConstant, allocator)
                                               : BindExposedTransforms(*m_AvatarRoot, m_AvatarConstant, allocator);
    if (m_Workspace == nullptr || m_AvatarOutput == nullptr || m_AvatarBindings == nullptr)
    {
        // A single missing block drops the whole set, so the initialized flag never stands for a
        // partial one.
        ErrorStringF(GetInstanceID(), "Animator: no memory for the avatar's evaluation");
        ReleaseEvaluationSet();
        return;
    }
    m_Workspace->m_WriteBack = true;
    m_HumanStages = HumanStages{};
    // The avatar's records start as the core creates them: no target to match, the full pivot
    // correction, identity feet and the pivot between them.
    m_AvatarInput = halvorn::AvatarInput{};
    m_EvalState = halvorn::AvatarMemory{};
    // Has to follow the reset of the state, which would otherwise wipe the world values written
    // here.
    WriteAvatarX();
    m_EvaluationInitialized = true;
}

void Animator::ReleaseEvaluationSet()
{
    halvorn::memory::HalvornAllocator& allocator = GetAnimationAllocator();
    DestroySkeletonTransformBindings(m_AvatarBindings, allocator);
    m_AvatarBindings = nullptr;
    halvorn::DestroyAvatarOutput(m_AvatarOutput, allocator);
    m_AvatarOutput = nullptr;
    halvorn::DestroyAvatarWorkspace(m_Workspace, allocator);
    m_Workspace = nullptr;
    // Only a constant the animator made itself is destroyed. One taken from an avatar is merely
    // forgotten, and the workspace, output and bindings built from either kind are gone by now.
    if (m_OwnedAvatarConstant != nullptr)
        halvorn::DestroyAvatarConstant(m_OwnedAvatarConstant, allocator);
    m_OwnedAvatarConstant = nullptr;
    m_AvatarConstant = nullptr;
    m_AvatarRoot = nullptr;
    m_EvaluationInitialized = false;
}

// Leaves m_BoundPlayable and m_Controller set, so a later bind can start from the same graph or
// controller. Callers that want to drop them do so themselves.
void Animator::ClearObject()
{
    // Raised first, while listeners can still reach the bindings that are about to go.
    InvokeEvents(kBindingsReleasedEvent);
    // Waits for the animator's jobs before freeing the memory they may be reading.
    SyncFence(m_JobFence);
    ReleaseEvaluationSet();
    ReleaseControllerBindingSet();
    m_BoundClips.clear();
    // The cast gives null both for no playable and for one of another kind, and either skips the
    // release.
    if (AnimationPlayable* bound = dynamic_cast<AnimationPlayable*>(m_BoundPlayable))
    {
        AnimationPlayable::ReleaseRecursive(bound);
        bound->DestroyStateMachineBehaviours();
    }
    m_ControllerPlayables.clear();
    // An animator still in its manager keeps playing, so clearing for a new bind does not stop its
    // graph.
    if (!IsInManager())
        Stop();
    m_ControllerUser.Clear();
    m_AvatarUser.Clear();
}

void Animator::BindPlayable(Playable* playable)
{
    if (playable == m_BoundPlayable)
        return;
    // Runs while m_BoundPlayable still names the old playable, whose resources it releases. The
    // new pointer is stored last for that reason.
    ClearObject();
    // True only when the animator's own controller playable is being replaced. Binding that
    // playable itself while another one is bound keeps the controller.
    if (m_ControllerPlayable != nullptr && m_ControllerPlayable == m_BoundPlayable)
    {
        // A graph of its own replaces the controller.
        m_Controller = PPtr<RuntimeAnimatorController>();
        DestroyControllerPlayable();
    }
    m_BoundPlayable = playable;
}

void Animator::Play(Playable* root, ScriptingObjectPtr userObject)
{
    Super::Play(root, userObject);
    // A null root must not reach BindPlayable, which would take it for a replacement and drop the
    // controller.
    if (root != nullptr)
        BindPlayable(root);
}

void Animator::Unbind()
{
    ClearObject();
    m_BoundPlayable = nullptr;
}

const halvorn::AvatarConstant* Animator::GetAvatarConstant()
{
    if (!IsInitialized())
        BindAll();
    return m_AvatarConstant;
}

// Copies the world transform in full at bind time; the fourth component is 0 for the position and
// 1 for the scale.
void Animator::WriteAvatarX()
{
    const Transform* own = TransformOf(*this);
    if (own == nullptr)
        return;
    const Transform& transform = *own;
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    const Vector3f scale = transform.GetWorldScaleLossy();
    m_EvalState.m_AvatarX.t = {position.x, position.y, position.z, 0.0f};
    m_EvalState.m_AvatarX.q = {rotation.x, rotation.y, rotation.z, rotation.w};
    m_EvalState.m_AvatarX.s = {scale.x, scale.y, scale.z, 1.0f};
}

// Refreshes just the parts named in the mask: 10 (2 + 8) rewrites rotation and scale and leaves
// the position. Changes that arrive while not bound can be ignored, because BuildEvaluationSet
// reads the whole transform again.
void Animator::OnTransformChanged(int32_t mask)
{
    const Transform* own = TransformOf(*this);
    if (!IsInitialized() || own == nullptr)
        return;
    const Transform& transform = *own;
    constexpr int32_t kPosition = 1, kRotation = 2, kScale = 8;
    // Position and rotation together, the mask 3, are fetched with one call instead of two.
    if ((mask & (kPosition | kRotation)) == (kPosition | kRotation))
    {
        Vector3f position;
        Quaternionf rotation;
        transform.GetPositionAndRotation(position, rotation);
        m_EvalState.m_AvatarX.t = {position.x, position.y, position.z, 0.0f};
        m_EvalState.m_AvatarX.q = {rotation.x, rotation.y, rotation.z, rotation.w};
    }
    else if ((mask & kPosition) != 0)
    {
        const Vector3f position = transform.GetPosition();
        m_EvalState.m_AvatarX.t = {position.x, position.y, position.z, 0.0f};
    }
    else if ((mask & kRotation) != 0)
    {
        const Quaternionf rotation = transform.GetRotation();
        m_EvalState.m_AvatarX.q = {rotation.x, rotation.y, rotation.z, rotation.w};
    }
    if ((mask & kScale) != 0)
    {
        const Vector3f scale = transform.GetWorldScaleLossy();
        m_EvalState.m_AvatarX.s = {scale.x, scale.y, scale.z, 1.0f};
    }
}

int32_t Animator::GetTimeMode() const
{
    // Physics mode shares the value 1 with normal mode; it differs in the phases chosen below, not
    // in the time mode.
    return m_UpdateMode == kAnimatorUpdateUnscaledTime ? 2 : 1;
}

void Animator::ConfigureGraph()
{
    // The same phase numbers as the prepare callback in GetProcessCallbacks; the two have to
    // change together.
    GetGraph()->SetPreparePhase(m_UpdateMode == kAnimatorUpdateAnimatePhysics ? 0 : 3);
}

void Animator::GetProcessCallbacks(dynamic_array<ProcessCallback>& callbacks)
{
    // Registers two passes, prepare at phase 3 and write at 4, or 0 and 1 with physics. The write
    // gets the later number because it needs the values the prepare pass produced. Neither pass is
    // forced.
    const bool physics = m_UpdateMode == kAnimatorUpdateAnimatePhysics;
    callbacks.push_back(
        {[](dynamic_array<PlayableJobRecord>& records) { UpdateAnimators(records, true, false, false); },
         physics ? 0 : 3});
    callbacks.push_back(
        {[](dynamic_array<PlayableJobRecord>& records) { UpdateAnimators(records, false, true, false); },
         physics ? 1 : 4});
}

void Animator::SetCullingMode(int32_t mode)
{
    m_CullingMode = mode;
    UpdateRendererTracking();
}

RuntimeAnimatorController* Animator::GetRuntimeAnimatorController() const
{
    return m_Controller.Deref();
}

void Animator::SetAvatar(PPtr<Avatar> avatar)
{
    m_Avatar = avatar;
    // Also unlinks the animator from the old avatar's user list; the link to the new one is made
    // by the next BindAll.
    ClearObject();
}

void Animator::SetRuntimeAnimatorController(PPtr<RuntimeAnimatorController> controller)
{
    m_Controller = controller;
}

/*
 * Keeps the clips, states and culling of an Animation component in step and decides whether the
 * animation manager advances it. States are built from the clip list on first use, so an empty
 * state list means not built yet or nothing playable. Renderer events set the visibility, which
 * together with the culling type, the enabled flag and the states decides in AddToManager whether
 * the component is linked during play. While m_StateWalkDepth is above zero, states are marked
 * instead of deleted, so a running walk keeps valid pointers. Changes that outdate bindings or the
 * state order leave a bit in m_RebuildFlags.
 */
#include "Runtime/Animation/Animation.h"

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Serialization/Lifetime/CopySerialized.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"

#include <algorithm>

namespace
{
// The awakes after which the default clip may start: loaded, made from code, instantiated.
constexpr int32_t kAwakesThatPlay = 1 | 4 | 8;

// Folds the stored types 2 and 3 into 1, so the rest of the class has two modes to tell apart;
// other values pass unchanged.
int32_t StoredCullingType(int32_t type)
{
    return type == 2 || type == 3 ? Animation::kBasedOnRenderers : type;
}
}

Animation::Animation(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_WrapMode(0),
      m_PlayAutomatically(true),
      m_AnimatePhysics(false),
      m_IsVisible(false),
      m_CullingType(kAlwaysAnimate),
      m_AnimatedTransformMask(0),
      m_ActiveStates(),
      m_ActiveStateCount(0),
      m_RebuildFlags(0),
      m_ManagerNode(this),
      m_StateWalkDepth(0)
{
}

Animation::~Animation()
{
    // The renderers hold this object as callback data, so it must be unregistered before it goes
    // away.
    ClearWatchedRenderers();
    ReleaseAnimationStates();
    ClearBoundValues();
}

int32_t Animation::GetDynamicClassID() const
{
    return kClassID;
}

template<class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.SetVersion(3);
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        // Version 2 kept only whether to animate while visible.
        if (transfer.IsStoredVersion(2))
        {
            bool onlyIfVisible = false;
            transfer.Transfer(onlyIfVisible, "m_AnimateOnlyIfVisible");
            m_CullingType = onlyIfVisible ? kBasedOnRenderers : kAlwaysAnimate;
        }
    }
    transfer.Transfer(m_Animation, "m_Animation", kMetaDebugProperty);
    transfer.Transfer(m_Animations, "m_Animations", kMetaDebugProperty);
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kMetaDebugProperty);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    // Two one-byte flags come just before, so the stream is realigned ahead of the 32-bit culling
    // type.
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    if constexpr (TransferFunction::kIsReading)
        m_CullingType = StoredCullingType(m_CullingType);
}

IMPLEMENT_OBJECT_TRANSFER(Animation)

void Animation::InitializeClass()
{
    AnimationClip::SetDidModifyClipCallback(&Animation::OnClipChanged);
    AnimationManager::StaticInitialize();
    RegisterRenamedField(kClassName, "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterRenamedField(kClassName, "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

void Animation::CleanupClass()
{
    AnimationClip::SetDidModifyClipCallback(nullptr);
    AnimationManager::StaticDestroy();
}

void Animation::OnClipChanged(AnimationClip* clip, AnimationClip::StateList& states)
{
    // Each state hears of the change before the list is emptied; with a null clip the list could
    // not be walked afterwards.
    for (auto it = states.begin(); it != states.end(); ++it)
        it->GetData()->OnClipChanged(clip);
    if (clip == nullptr)
        states.clear();
}

void Animation::AwakeFromLoad(int32_t awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Needed even when RefreshCulling does not follow: a component that no longer culls by
    // renderers must drop its old registrations.
    ClearWatchedRenderers();
    // With no states yet, BuildAnimationStates does this refresh once it has made some.
    if (m_CullingType == kBasedOnRenderers && !m_States.empty())
        RefreshCulling();
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    // The mask is 13, so an awake mode of 2 gives 13 & 2 = 0 and starts nothing, while 4 may start
    // the default clip.
    if ((awakeMode & kAwakesThatPlay) != 0 && m_PlayAutomatically && gameObject != nullptr && gameObject->IsActive() &&
        IsPlayModeActive())
        PlayDefaultAnimation(kStopAll);
}

void Animation::CleanupBeforeDelete()
{
    m_ManagerNode.RemoveFromList();
    Super::CleanupBeforeDelete();
}

void Animation::Deactivate(int32_t reason)
{
    Super::Deactivate(reason);
    Stop();
    ClearBoundValues();
}

void Animation::AddToManager()
{
    // Unlinking first makes the call repeatable: it re-evaluates the conditions from scratch and
    // can also end with the component out of both lists.
    m_ManagerNode.RemoveFromList();
    AnimationManager* manager = GetAnimationManager();
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    if (manager == nullptr || gameObject == nullptr || !gameObject->IsActive())
        return;
    if (IsPlayModeActive())
    {
        // Example: culling type 1 and not visible stays out, until SetVisible(true) calls this
        // again.
        if (!GetEnabled() || (!m_IsVisible && m_CullingType != kAlwaysAnimate) || m_States.empty())
            return;
        (m_AnimatePhysics ? manager->GetPhysicsList() : manager->GetNormalList()).push_back(m_ManagerNode);
        return;
    }
    // Outside play mode neither the enabled flag, visibility nor the states count, and the physics
    // setting is ignored.
    manager->GetNormalList().push_back(m_ManagerNode);
}

void Animation::RemoveFromManager()
{
    m_ManagerNode.RemoveFromList();
}

void Animation::SetAnimatePhysics(bool animatePhysics)
{
    m_AnimatePhysics = animatePhysics;
    AnimationManager* manager = GetAnimationManager();
    // A component that is not linked just keeps the new flag; AddToManager reads it when it next
    // picks a list.
    if (manager == nullptr || !m_ManagerNode.IsInList())
        return;
    (animatePhysics ? manager->GetPhysicsList() : manager->GetNormalList()).push_back(m_ManagerNode);
}

void Animation::SetCullingType(int32_t type)
{
    type = StoredCullingType(type);
    if (m_CullingType == kAlwaysAnimate)
        RemoveFromManager();
    else if (m_CullingType == kBasedOnRenderers)
        ClearWatchedRenderers();
    // Must be stored before the calls below, since AddToManager reads it to decide whether
    // visibility matters.
    m_CullingType = type;
    if (type == kAlwaysAnimate && !m_ManagerNode.IsInList())
        AddToManager();
    else if (type == kBasedOnRenderers && !m_States.empty())
        RefreshCulling();
}

void Animation::SetWrapMode(int32_t mode)
{
    m_WrapMode = mode;
    // Overrides every built state, including those that took a wrap mode from their own clip.
    for (AnimationState* state : m_States)
        state->SetWrapMode(mode);
}

// States and clips.

AnimationClip* Animation::CheckClipIsLegacy(AnimationClip* clip)
{
    // Null comes back as null without a warning, so callers need one check for both missing and
    // rejected clips.
    if (clip == nullptr || clip->GetLegacy())
        return clip;
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    WarningStringF(clip->GetInstanceID(),
                   "The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.",
                   clip->GetName(), gameObject != nullptr ? gameObject->GetName() : "");
    return nullptr;
}

void Animation::BuildAnimationStates()
{
    // If every clip is rejected the list stays empty, and the next call tries again.
    if (!m_States.empty() || m_Animations.empty())
        return;
    // There is no state left to delete here; outside a walk this still drops queued plays and the
    // active count.
    ReleaseAnimationStates();
    m_States.reserve(m_Animations.size());
    const double now = GetAnimationTime();
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        // Skipped clips get no state, so a state's index need not match its clip's index in
        // m_Animations.
        AnimationClip* clip = CheckClipIsLegacy(reference.Deref());
        if (clip == nullptr)
            continue;
        auto* state = new AnimationState();
        m_States.push_back(state);
        // The clip's own wrap mode wins unless it is 0: clip 0 with component 2 gives 2, clip 1
        // with component 2 gives 1.
        state->Init(clip->GetName(), clip, clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode, false, now);
    }
    // Runs before AddToManager, which needs the current visibility to decide on the link.
    if (m_CullingType == kBasedOnRenderers)
        RefreshCulling();
    m_RebuildFlags |= kRebindCurves;
    AddToManager();
}

Animation::States& Animation::GetStates()
{
    BuildAnimationStates();
    return m_States;
}

void Animation::ReleaseAnimationStates()
{
    if (m_StateWalkDepth > 0)
    {
        // Marking leaves the list's size alone, so counting upwards visits every state.
        for (size_t i = 0; i < m_States.size(); ++i)
            DestroyState(i);
        return;
    }
    for (AnimationState* state : m_States)
        delete state;
    m_States.clear();
    // Queued plays and the active array hold raw state pointers, which would dangle after the
    // deletes.
    m_QueuedPlays.clear();
    m_ActiveStateCount = 0;
}

void Animation::DestroyState(size_t index)
{
    AnimationState* state = m_States[index];
    m_QueuedPlays.erase(std::remove_if(m_QueuedPlays.begin(), m_QueuedPlays.end(),
                                       [state](const QueuedPlay& play) { return play.state == state; }),
                        m_QueuedPlays.end());
    // The active array may hold this state, so it is emptied as a whole and a new sort is
    // requested.
    m_ActiveStateCount = 0;
    m_RebuildFlags |= kResortStates;
    if (m_StateWalkDepth > 0)
    {
        // An event handler of this update removed it: the update's clean-up step destroys it.
        state->Stop();
        state->SetFlag(AnimationState::kShouldCleanup, true);
        return;
    }
    delete state;
    // Later states move down one index, so a caller that goes on looping must run from the end.
    m_States.erase(m_States.begin() + static_cast<ptrdiff_t>(index));
}

AnimationState* Animation::GetState(const std::string& name)
{
    for (AnimationState* state : GetStates())
    {
        // A marked state is passed over, so a replacement added under the same name during an
        // update is the one found.
        if (!state->ShouldCleanup() && state->GetName() == name)
            return state;
    }
    return nullptr;
}

AnimationState* Animation::FindStateByClip(const AnimationClip* clip)
{
    for (AnimationState* state : GetStates())
    {
        if (!state->ShouldCleanup() && state->GetClip() == clip)
            return state;
    }
    return nullptr;
}

void Animation::AddClip(AnimationClip& source, const std::string& newName, int32_t firstFrame, int32_t lastFrame,
                        bool addLoopFrame)
{
    if (CheckClipIsLegacy(&source) == nullptr)
        return;
    // Giving either end counts as a range; the other keeps its extreme default.
    const bool framesGiven = firstFrame != kNoFirstFrame || lastFrame != kNoLastFrame;
    AnimationClip* clip = &source;
    // Without a range, loop frame or new name, the source clip itself is listed, not a copy.
    if (framesGiven || addLoopFrame || newName != source.GetName())
    {
        clip = static_cast<AnimationClip*>(
            ClassRegistry::Produce(AnimationClip::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        CopySerialized(source, *clip);
        clip->SetName(newName.c_str());
        if (framesGiven || addLoopFrame)
        {
            // CopySerialized brought all the curves along; they are dropped so that just the
            // requested range is filled in.
            clip->ClearCurves();
            const float rate = source.GetSampleRate();
            // Frames become seconds: frames 30 to 60 at rate 30 give 1.0 to 2.0. An end not given
            // turns into a huge negative or positive time.
            AnimationClip::CopyCurvesInRange(source, *clip, addLoopFrame, static_cast<float>(firstFrame) / rate,
                                             static_cast<float>(lastFrame) / rate);
            clip->NotifyClipModified();
        }
    }
    // A clip of the same name is replaced in place and keeps its position; null references are
    // passed over.
    auto replaced =
        std::find_if(m_Animations.begin(), m_Animations.end(), [&newName](const PPtr<AnimationClip>& entry) {
            const AnimationClip* listed = entry.Deref();
            return listed != nullptr && newName == listed->GetName();
        });
    if (replaced != m_Animations.end())
        *replaced = PPtr<AnimationClip>(clip->GetInstanceID());
    else
        m_Animations.push_back(PPtr<AnimationClip>(clip->GetInstanceID()));
    // States not built yet will pick the clip up from the list.
    if (m_States.empty())
        return;
    m_RebuildFlags |= kRebindCurves;
    for (size_t i = 0; i < m_States.size(); ++i)
    {
        if (!m_States[i]->ShouldCleanup() && m_States[i]->GetName() == newName)
        {
            DestroyState(i);
            break;
        }
    }
    auto* state = new AnimationState();
    m_States.push_back(state);
    state->Init(newName, clip, clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode, false, GetAnimationTime());
}

void Animation::RemoveClip(AnimationClip& clip)
{
    bool removed = false;
    for (size_t i = m_Animations.size(); i-- > 0;)
    {
        if (m_Animations[i].Deref() == &clip)
        {
            m_Animations.erase(m_Animations.begin() + static_cast<ptrdiff_t>(i));
            removed = true;
        }
    }
    if (!removed)
        return;
    // Goes backwards because DestroyState may erase: with matches at 1 and 3, state 3 goes first
    // and index 1 still holds.
    for (size_t i = m_States.size(); i-- > 0;)
    {
        if (m_States[i]->GetClip() == &clip && !m_States[i]->ShouldCleanup())
            DestroyState(i);
    }
    m_RebuildFlags |= kRebindCurves;
}

void Animation::ClearBoundValues()
{
    if (m_BoundValues.empty())
        return;
    m_BoundValues.clear();
    m_BoundValues.shrink_to_fit();
    // The values are gone, so the curves must be bound again before the next use.
    m_RebuildFlags |= kRebindCurves;
}

// Culling.

void Animation::RefreshCulling()
{
    // Prevents registering twice with a renderer that was already watched.
    ClearWatchedRenderers();
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    if (Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr)
        CollectRenderers(*transform);
    UpdateVisibilityFromRenderers();
}

void Animation::CollectRenderers(Transform& transform)
{
    Kestrum::GameObject* gameObject = transform.GetGameObjectPtr();
    if (auto* renderer = gameObject != nullptr ? gameObject->QueryComponent<Renderer>() : nullptr)
    {
        m_WatchedRenderers.push_back(renderer);
        renderer->AddEvent(&Animation::OnRendererEvent, this);
    }
    // Descends through the whole hierarchy, so a renderer at any depth can keep the animation
    // running.
    for (Transform* child : transform.GetChildren())
        CollectRenderers(*child);
}

void Animation::ClearWatchedRenderers()
{
    for (Renderer* renderer : m_WatchedRenderers)
        renderer->RemoveEvent(&Animation::OnRendererEvent, this);
    m_WatchedRenderers.clear();
}

void Animation::OnRendererEvent(void* userData, Object* sender, int32_t eventKind)
{
    auto& animation = *static_cast<Animation*>(userData);
    switch (eventKind)
    {
    case 0: animation.SetVisible(true); break;
    // One renderer going out of view proves nothing about the others, so all are asked again.
    case 1: animation.UpdateVisibilityFromRenderers(); break;
    case 2:
    {
        // The sender leaves the list by taking the last entry into its place: A, B, C without B
        // becomes A, C. Order is irrelevant because the list is just searched for any visible
        // renderer.
        auto& renderers = animation.m_WatchedRenderers;
        auto found = std::find(renderers.begin(), renderers.end(), static_cast<Renderer*>(sender));
        if (found != renderers.end())
        {
            *found = renderers.back();
            renderers.pop_back();
        }
        break;
    }
    default: break;
    }
}

void Animation::UpdateVisibilityFromRenderers()
{
    // With no watched renderers the answer is false, so such a component counts as not visible.
    const bool visible = std::any_of(m_WatchedRenderers.begin(), m_WatchedRenderers.end(),
                                     [](const Renderer* renderer) { return renderer->IsVisibleInScene(); });
    SetVisible(visible);
}

void Animation::SetVisible(bool visible)
{
    m_IsVisible = visible;
    if (!IsPlayModeActive())
        return;
    // Read before AddToManager, which unlinks and perhaps relinks the node; only a change from
    // unlinked to linked triggers the immediate update.
    const bool wasLinked = m_ManagerNode.IsInList();
    AddToManager();
    // Back in view: brought up to date in this frame.
    if (!wasLinked && m_ManagerNode.IsInList())
        UpdateAnimation(GetAnimationTime());
}

#pragma once

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/Bindings/LegacyCurveBinding.h"
#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

class Renderer;
class Transform;

// The legacy animation component: a list of states, one per clip it can play, advanced by the
// animation manager and blended into the transforms and properties of its hierarchy.
class Animation final : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int32_t kClassID = 111;
    static constexpr char kClassName[] = "Animation";
    // The name of a queued copy of a state: the state's name followed by this.
    static constexpr char kQueuedCloneSuffix[] = " - Queued Clone";
    // Frames of AddClip that were not given.
    static constexpr int32_t kNoFirstFrame = std::numeric_limits<int32_t>::min();
    static constexpr int32_t kNoLastFrame = std::numeric_limits<int32_t>::max();
    static constexpr int kMaxActiveStates = 32;

    enum CullingType : int32_t
    {
        kAlwaysAnimate = 0,
        kBasedOnRenderers = 1,
    };
    enum PlayMode : int32_t
    {
        kStopSameLayer = 0,
        kQueuedPlay = 1,
        kStopAll = 4,
    };
    enum RebuildFlags : uint32_t
    {
        kRebindCurves = 1,
        kResortStates = 2,
    };
    // A pending queued play.
    struct QueuedPlay
    {
        int32_t playMode;
        int32_t reserved;
        float fadeLength;
        AnimationState* state;
    };
    typedef std::vector<AnimationState*> States;

    Animation(MemoryLabel label, ObjectCreationMode mode);
    ~Animation() override;
    int32_t GetDynamicClassID() const override;
    // Serialized: the behaviour part, "m_Animation", "m_Animations", "m_WrapMode",
    // "m_PlayAutomatically", "m_AnimatePhysics" (then alignment), "m_CullingType".
    DECLARE_OBJECT_TRANSFER()

    // Class life: the clip-changed hook, the manager, the network provider, the old field names.
    static void InitializeClass();
    static void CleanupClass();
    // The hook clips call when they change (clip) or go away (null).
    static void OnClipChanged(AnimationClip* clip, AnimationClip::StateList& states);

    void AwakeFromLoad(int32_t awakeMode) override;
    void CleanupBeforeDelete() override;
    void Deactivate(int32_t reason) override;

    void SetAnimatePhysics(bool animatePhysics);
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetCullingType(int32_t type);
    int32_t GetCullingType() const { return m_CullingType; }
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int32_t mode);
    bool IsVisible() const { return m_IsVisible; }

    // States and clips.
    void BuildAnimationStates();
    void ReleaseAnimationStates();
    AnimationState* GetState(const std::string& name);
    AnimationState* FindStateByClip(const AnimationClip* clip);
    // The built states; the count and index operations build them first.
    States& GetStates();
    void SetClip(int32_t clipInstanceID) { m_Animation = PPtr<AnimationClip>(clipInstanceID); }
    AnimationClip* GetClip() const { return m_Animation.Deref(); }
    int32_t GetClipCount() const { return static_cast<int32_t>(m_Animations.size()); }
    std::vector<PPtr<AnimationClip>>& GetClipList() { return m_Animations; }
    void AddClip(AnimationClip& clip, const std::string& newName, int32_t firstFrame = kNoFirstFrame,
                 int32_t lastFrame = kNoLastFrame, bool addLoopFrame = false);
    void RemoveClip(AnimationClip& clip);
    // Null for a clip that is not marked legacy (with a warning).
    AnimationClip* CheckClipIsLegacy(AnimationClip* clip);
    void ClearBoundValues();

    // Playback.
    bool Play(const std::string& name, int32_t playMode);
    bool Play(AnimationState& state, int32_t playMode);
    bool PlayDefaultAnimation(int32_t playMode);
    void CrossFade(const std::string& name, float fadeLength, int32_t playMode);
    void CrossFade(AnimationState& state, float fadeLength, int32_t playMode, bool clearQueue);
    void Blend(const std::string& name, float targetWeight, float fadeLength);
    void Blend(AnimationState& state, float targetWeight, float fadeLength);
    AnimationState* QueueCrossFade(const std::string& name, int32_t queueMode, int32_t playMode, float fadeLength);
    AnimationState* QueueCrossFade(AnimationState& state, int32_t queueMode, int32_t playMode, float fadeLength);
    AnimationState* CloneAnimationState(AnimationState& state);
    void Stop();
    void Stop(const std::string& name);
    void Rewind();
    void Rewind(const std::string& name);
    void Sample();
    bool IsPlaying();
    bool IsPlaying(const std::string& name);
    void SyncLayer(int32_t layer) { m_SyncedLayers.push_back(layer); }
    void UpdateAnimation(double time);
    const std::vector<QueuedPlay>& GetQueuedPlays() const { return m_QueuedPlays; }

    // Culling.
    void RefreshCulling();
    void UpdateVisibilityFromRenderers();
    void SetVisible(bool visible);
    const std::vector<Renderer*>& GetWatchedRenderers() const { return m_WatchedRenderers; }

    // Sampling.
    void SampleInternal();
    const std::vector<LegacyBoundValue>& GetBoundValues() const { return m_BoundValues; }
    const std::vector<Transform*>& GetAnimatedTransforms() const { return m_AnimatedTransforms; }
    uint32_t GetAnimatedTransformMask() const { return m_AnimatedTransformMask; }
    int32_t GetActiveStateCount() const { return m_ActiveStateCount; }

    ListNode<Animation>& GetManagerNode() { return m_ManagerNode; }

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    // Playback helpers.
    void SyncLayerTime(int32_t layer);
    bool UpdateQueuedAnimations();
    void GetRemainingPlayTime(int32_t layer, float& allLayers, float& oneLayer) const;
    bool IsOwnState(const AnimationState& state) const;
    // Destroys the state now, or, while the states are updated or sampled, stops and marks it for
    // the update's clean-up step.
    void DestroyState(size_t index);

    // Culling helpers.
    void CollectRenderers(Transform& transform);
    void ClearWatchedRenderers();
    static void OnRendererEvent(void* userData, Object* sender, int32_t eventKind);

    // Sampling steps.
    void ValidateBoundValues();
    void RebuildBindings();
    bool RebuildActiveStates();
    void BlendActiveStates();
    void BlendAllStates();
    void BlendAdditiveStates();
    void SendTransformChanged();
    void SortStates();

    int32_t m_WrapMode;
    bool m_PlayAutomatically;
    bool m_AnimatePhysics;
    bool m_IsVisible;
    int32_t m_CullingType;
    std::vector<Transform*> m_AnimatedTransforms;
    uint32_t m_AnimatedTransformMask;
    std::vector<Renderer*> m_WatchedRenderers;
    std::vector<LegacyBoundValue> m_BoundValues;
    States m_States;
    AnimationState* m_ActiveStates[kMaxActiveStates];
    int32_t m_ActiveStateCount;
    uint32_t m_RebuildFlags;
    ListNode<Animation> m_ManagerNode;
    std::vector<int32_t> m_SyncedLayers;
    PPtr<AnimationClip> m_Animation;
    std::vector<PPtr<AnimationClip>> m_Animations;
    std::vector<QueuedPlay> m_QueuedPlays;
    // Set while states are updated or sampled: removals then only mark.
    int32_t m_StateWalkDepth;
};

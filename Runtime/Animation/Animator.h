#pragma once

#include "Runtime/Animation/AnimatorBindingInfo.h"
#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/Core/AvatarRecords.h"
#include "Runtime/Animation/Playables/AnimationEventRange.h"
#include "Runtime/Animation/Playables/GraphPlayer.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/ObjectModel/Managers/UserList.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstdint>
#include <set>
#include <string>

class AnimationClip;
class AnimatorControllerPlayable;
class Avatar;
class RuntimeAnimatorController;
class Transform;
struct ClipSetBindings;
struct HierarchyBindings;
struct SkeletonTransformBindings;
namespace halvorn
{
struct AnimationNodeOutput;
struct AvatarConstant;
struct AvatarOutput;
struct AvatarWorkspace;
}

// How a parameter operation ended; the codes of several controller playables combine bitwise.
enum class AnimatorParameterStatus : uint32_t
{
    kDone = 1,
    kTypeMismatch = 2,
    kMissing = 4,
    kNoController = 8,
    kDrivenByCurve = 16,
    kNoControllerPlayable = 64,
};

enum class AnimatorParameterType : int32_t
{
    kFloat = 1,
    kInt = 3,
    kBool = 4,
    kTrigger = 9,
};

// One controller parameter by name hash. A trigger keeps its state in the boolean.
struct AnimatorParameter
{
    int32_t nameHash;
    AnimatorParameterType type;
    union
    {
        float floatValue;
        int32_t intValue;
        bool boolValue;
    };
};

enum AnimatorCullingMode : int32_t
{
    kCullAlwaysAnimate = 0,
    kCullUpdateTransforms = 1,
    kCullCompletely = 2,
};

enum AnimatorUpdateMode : int32_t
{
    kAnimatorUpdateNormal = 0,
    kAnimatorUpdateAnimatePhysics = 1,
    kAnimatorUpdateUnscaledTime = 2,
};

// Bits of the animator's pass flags, set only while their step runs.
enum AnimatorPassFlags : uint32_t
{
    kAnimatorPassRootMotion = 2,
    kAnimatorPassIK = 4,
    kAnimatorPassEvents = 8,
};

// The root motion of the animator's last evaluation.
struct AnimatorRootMotion
{
    Vector3f deltaPosition;
    Quaternionf deltaRotation;
    Vector3f velocity;
    Vector3f angularVelocity;
    Vector3f bodyPosition;
    Quaternionf bodyRotation;
};

template<>
struct PPtrClassIDOf<Avatar>
{
    static constexpr int32_t value = 90;
};
template<>
struct PPtrClassIDOf<RuntimeAnimatorController>
{
    static constexpr int32_t value = 93;
};

// The component that animates its game object's hierarchy. It plays a playable graph through the
// director: once controllers drive it, the root is its own controller playable. Until then it keeps
// what script code asks of it: a parameter table by name hash (a parameter is made by its first
// setter and keeps that type) and the state each layer was last told to play.
class Animator : public GraphPlayer
{
public:
    typedef GraphPlayer Super;
    static constexpr int32_t kClassID = 95;
    static constexpr char kClassName[] = "Animator";

    Animator(MemoryLabel label, ObjectCreationMode mode);
    ~Animator() override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // Message handlers, behaviour message names and the release of every animator's bindings after
    // a replacing scene load.
    static void InitializeClass();
    static void CleanupClass();
    // The seven state machine behaviour messages in their script message slots, each with the
    // check of the parameter lists it accepts (part of the class start-up and clean-up).
    static void RegisterBehaviourMessages();
    static void UnregisterBehaviourMessages();

    void Reset() override;
    void CheckConsistency() override {}
    void AwakeFromLoad(int32_t awakeMode) override;
    void CleanupBeforeDelete() override;
    void Deactivate(int32_t reason) override;

    // A null text and the empty text give 0; otherwise the CRC-32 of the UTF-8 bytes as a signed value.
    static int32_t StringToHash(const char* utf8, size_t length);

    AnimatorParameterStatus SetFloat(int32_t hash, float value);
    AnimatorParameterStatus SetInteger(int32_t hash, int32_t value);
    AnimatorParameterStatus SetBool(int32_t hash, bool value);
    AnimatorParameterStatus SetTrigger(int32_t hash);
    AnimatorParameterStatus ResetTrigger(int32_t hash);
    // The parameter of that hash, or null.
    const AnimatorParameter* FindParameter(int32_t hash) const;
    // Why a parameter could not be set, for the codes that have a text (missing, another type, driven
    // by a curve); empty for the others.
    static std::string ParameterErrorText(AnimatorParameterStatus status, const char* parameter);
    // A failed set would otherwise look like success: its text is logged as a warning, once per
    // parameter text and animator.
    void ReportParameterError(AnimatorParameterStatus status, const char* parameter);

    // Layer -1 is the first layer. A normalized time of negative infinity keeps the time of the
    // state the layer plays already and starts another state at 0. Nothing while the animator is
    // not active and enabled.
    void Play(int32_t stateHash, int32_t layer, float normalizedTime);
    // Plays a graph: a root other than the bound one replaces the controller (BindPlayable).
    void Play(Playable* root, ScriptingObjectPtr userObject) override;
    // The current state of the layer in the first controller playable; all zero without one. Without
    // a graph, the state the layer was last told to play (its hash in the three name hashes).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer);
    // Whether the first controller playable's layer has the state; false without a controller.
    bool HasState(int32_t layer, int32_t stateHash);

    // Values above 0 are kept; 0, negative values and NaN give 0.
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }

    // Bound: the evaluation set was built for the active game object and the controller's clips
    // were bound to its hierarchy (Rebind). An animator without controller and graph keeps its own
    // parameter table and counts as bound while its game object is active, as game code expects.
    bool IsInitialized() const
    {
        return m_EvaluationInitialized &&
               (m_ControllerBindings != nullptr || (m_Controller.IsNull() && m_BoundPlayable == nullptr));
    }
    // Rebinds when not bound; true when bound afterwards.
    bool EnsureInitialized();
    // Builds the bindings again from the avatar, the controller and the hierarchy, then tracks the
    // hierarchy's renderers again. Nothing without an active game object.
    void Rebind();
    // Releases everything Rebind made; the next pass binds again.
    void ClearObject();
    // The playable the animator plays; binding another one first releases the bindings, and drops
    // the controller when the animator's own controller playable was bound.
    void BindPlayable(Playable* playable);
    Playable* GetBoundPlayable() const { return m_BoundPlayable; }

    // Delivers the state machine behaviour messages of the mask (enter 1, exit 2, update 4, move 8,
    // IK 16) to the behaviours of the states each layer plays; true when any behaviour received one.
    bool SendStateMachineMessages(int32_t mask);

    // Steps the animator by hand by the delta time, disabled or not: prepare and write, forced.
    using Super::Update;
    void Update(float deltaTime);
    // One batch of the director's records (the prepare callback, the write callback, Update and the
    // catch-up of an animator that became visible share it).
    static void UpdateAnimators(dynamic_array<PlayableJobRecord>& records, bool prepare, bool write, bool force);

    // The avatar constant the animator evaluates with (a default one without avatar); binds first
    // when needed. Null when the animator cannot bind.
    const halvorn::AvatarConstant* GetAvatarConstant();
    // The constant of the current binding, null while not bound; never binds (jobs read it).
    const halvorn::AvatarConstant* GetBoundAvatarConstant() const { return m_AvatarConstant; }
    // The transform the skeleton is bound below: the animator's own or the best matching descendant.
    Transform* GetAvatarRoot() const { return m_AvatarRoot; }
    // The animator root's world position, rotation and scale, and whether the next write is the first.
    const halvorn::AvatarMemory& GetEvaluationState() const { return m_EvalState; }
    // The frame's settings the avatar is evaluated with (target matching, feet pivot, delta time).
    const halvorn::AvatarInput& GetAvatarInput() const { return m_AvatarInput; }
    JobFence& GetJobFence() { return m_JobFence; }
    const AnimatorRootMotion& GetRootMotion() const { return m_RootMotion; }
    // The playables that own parameters and state machines: the animator's own controller playable,
    // or those of the graph it was handed.
    const dynamic_array<AnimatorControllerPlayable*>& GetControllerPlayables();
    AnimatorControllerPlayable* GetControllerPlayable() const { return m_ControllerPlayable; }
    // The values of the last evaluation; null while not bound.
    const halvorn::AnimationNodeOutput* GetEvaluationOutput() const { return m_Output; }
    // A human avatar's retargeted pose and skeleton output; null while not bound.
    const halvorn::AvatarOutput* GetAvatarOutput() const { return m_AvatarOutput; }

    // Culling: visible with culling mode 0, else while a tracked renderer is visible.
    bool IsVisible() const { return m_Visible != 0; }
    void SetVisible(bool visible);
    // Tracks the renderers of the hierarchy again (their instance IDs and event callbacks).
    void UpdateRendererTracking();
    // Removes the animator's event callback from every tracked renderer; safe to repeat.
    void UnregisterRenderers();
    const dynamic_array<int32_t>& GetTrackedRenderers() const { return m_Renderers; }
    // The renderers whose material properties the bindings animate (0 for a missing one), in
    // binding order without repeats in a row; their overrides are dropped when the animator goes
    // inactive.
    const dynamic_array<int32_t>& GetMaterialAnimatedRenderers() const { return m_MaterialAnimatedRenderers; }
    void CollectMaterialAnimatedRenderers();
    void ReleaseMaterialAnimatedRenderers();
    uint32_t GetPassFlags() const { return m_PassFlags; }

    // Keeps the avatar's world values up to date when the transform moves (change mask bits 1
    // position, 2 rotation, 8 scale).
    void OnTransformChanged(int32_t mask);

    int32_t GetTimeMode() const override;
    void ConfigureGraph() override;
    void GetProcessCallbacks(dynamic_array<ProcessCallback>& callbacks) override;
    // A graph whose playables came or went binds its clips again.
    void OnGraphTopologyChanged(DirectorFrameData& frameData, Playable* root, int32_t port) override;
    void Unbind() override;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    struct LayerState
    {
        int32_t layer;
        int32_t stateHash;
        float normalizedTime;
    };

    // The table kept while the animator has no graph.
    AnimatorParameterStatus StoreSetFloat(int32_t hash, float value);
    AnimatorParameterStatus StoreSetInteger(int32_t hash, int32_t value);
    AnimatorParameterStatus StoreSetBool(int32_t hash, bool value);
    AnimatorParameterStatus StoreSetTrigger(int32_t hash);
    AnimatorParameterStatus StoreResetTrigger(int32_t hash);
    void StorePlay(int32_t stateHash, int32_t layer, float normalizedTime);
    AnimatorStateInfo StoredStateInfo(int32_t layer) const;
    AnimatorParameter* FindMutableParameter(int32_t hash);
    // The parameter of that hash and type, made when missing; null when it has another type.
    AnimatorParameter* ParameterOfType(int32_t hash, AnimatorParameterType type, bool makeMissing);

    // The memory the animator's evaluation blocks, bindings and controller playable come from.
    static halvorn::memory::HalvornAllocator& GetAnimationAllocator();
    // Rebind without dropping the bound playable: what the passes and EnsureInitialized run.
    void BindAll();
    // The controller's clips bound to the hierarchy below the avatar root, with the output the
    // evaluation writes into and the record the playables read.
    void BuildControllerBindingSet();
    void ReleaseControllerBindingSet();
    // The clips of the bound graph, else of the controller.
    void RefreshBoundClips();
    // The scene's animated values back to what they were at bind time (a human's skeleton to its
    // default pose), before a graph is bound again.
    void WriteDefaultValues();
    // The animator's own controller playable for its controller, bound and played.
    void CreateOrRefreshControllerPlayable();
    void DestroyControllerPlayable();
    void CollectControllerPlayables();
    // Evaluates with the avatar's constant, or a default one of its own without.
    void BuildEvaluationSet(const halvorn::AvatarConstant* avatarConstant);
    void ReleaseEvaluationSet();
    void WriteAvatarX();
    bool AnyTrackedRendererVisible() const;
    static void OnRendererEvent(void* userData, Object* sender, int32_t eventKind);
    // An animator that just became visible is updated at once rather than showing a stale pose.
    void CatchUpAfterBecomingVisible();

    // The per-animator steps of the passes.
    friend struct AnimatorPasses;

    dynamic_array<AnimatorParameter> m_Parameters;
    dynamic_array<LayerState> m_Layers;
    float m_Speed = 1.0f;
    std::set<std::string> m_ReportedParameters;

    uint8_t m_Visible = 0;
    uint32_t m_PassFlags = 0;
    bool m_EvaluationInitialized = false;
    // The default avatar constant the animator made for itself, freed with the evaluation set.
    halvorn::AvatarConstant* m_OwnedAvatarConstant = nullptr;
    const halvorn::AvatarConstant* m_AvatarConstant = nullptr;
    Transform* m_AvatarRoot = nullptr;
    halvorn::AvatarMemory m_EvalState{};
    // The avatar's own evaluation blocks: scratch poses, the retargeted human pose with its
    // skeleton output, and the skeleton's transforms (all of the hierarchy, or the exposed ones).
    halvorn::AvatarWorkspace* m_Workspace = nullptr;
    halvorn::AvatarOutput* m_AvatarOutput = nullptr;
    SkeletonTransformBindings* m_AvatarBindings = nullptr;
    // The write pass's stages of a human avatar: the first solve of the frame retargets; solve
    // and write are still to run.
    struct HumanStages
    {
        bool firstPass = false;
        bool solvePending = false;
        bool writePending = false;
        // The pose comes from one layer: retargeting takes it as its own base.
        bool singleLayer = true;
    } m_HumanStages;
    JobFence m_JobFence;
    AnimatorRootMotion m_RootMotion{};
    // The controller bindings animate the root transform.
    bool m_BindingsAnimateRoot = false;
    dynamic_array<int32_t> m_Renderers;
    dynamic_array<int32_t> m_MaterialAnimatedRenderers;
    Playable* m_BoundPlayable = nullptr;
    // Owned, from the animator's controller allocator.
    AnimatorControllerPlayable* m_ControllerPlayable = nullptr;
    dynamic_array<AnimatorControllerPlayable*> m_ControllerPlayables;
    dynamic_array<AnimationEventRange> m_AnimationEvents;
    // Linked with the controller's user list, so that its changes reach the animator.
    UserList m_ControllerUser;
    // Linked into the avatar's user list while bound, so that its changes reach the animator.
    UserListNode m_AvatarUser{this};
    HierarchyBindings* m_ControllerBindings = nullptr;
    // The clip set of a graph without controller, built from m_BoundClips (a controller keeps its own).
    ClipSetBindings* m_OwnedClipSetBindings = nullptr;
    dynamic_array<AnimationClip*> m_BoundClips{MemoryLabel::Animation};
    halvorn::AnimationNodeOutput* m_Output = nullptr;
    AnimatorBindingInfo m_BindingInfo;
    halvorn::AvatarInput m_AvatarInput{};

public:
    // The stored settings, as a new animator has them until its data is read.
    PPtr<Avatar> GetAvatar() const { return m_Avatar; }
    // Binds again with the new avatar on the next pass.
    void SetAvatar(PPtr<Avatar> avatar);
    // The controller asset, or null when none is set or it no longer exists.
    RuntimeAnimatorController* GetRuntimeAnimatorController() const;
    void SetRuntimeAnimatorController(PPtr<RuntimeAnimatorController> controller);
    int32_t GetCullingMode() const { return m_CullingMode; }
    // Tracks the renderers again for the new mode.
    void SetCullingMode(int32_t mode);
    int32_t GetUpdateMode() const { return m_UpdateMode; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    bool GetLinearVelocityBlending() const { return m_LinearVelocityBlending; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    void SetHasTransformHierarchy(bool has) { m_HasTransformHierarchy = has; }
    bool GetAllowConstantClipSamplingOptimization() const { return m_AllowConstantClipSamplingOptimization; }
    int32_t GetRecorderMode() const { return m_RecorderMode; }

private:
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    int32_t m_CullingMode = kCullAlwaysAnimate;
    int32_t m_UpdateMode = kAnimatorUpdateNormal;
    bool m_ApplyRootMotion = false;
    bool m_LinearVelocityBlending = false;
    bool m_HasTransformHierarchy = true;
    bool m_AllowConstantClipSamplingOptimization = true;
    int32_t m_RecorderMode = 0;
};

#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class AnimationClip;
class AnimationState;
class Collider;
class Collision;
class Material;
class Mesh;
class SkinnedMeshRenderer;
class Transform;
}

class BoneDepthComparer;
class BoneDrawEntry;
class BoneFrameKey;
class BoneKeyOwner;
class BoneNode;
class BoneSubmeshRun;
class UserTriggerEvent;
class UserTriggerHandler;

// The component on the root of a 2D character. It draws every bone as one quad of a single
// skinned mesh, each quad skinned to its bone's sprite transform, grouped into submeshes by
// material and ordered back to front by depth, and applies the clips' frame keys to the bones.
// Its clips play on the legacy animation component of the same object, one state per clip at the
// clip's frame rate; the animation events of the keyed frames reach OnFrameKeyEvent.
// User-trigger listeners are kept once each and hear the clips' user triggers.
class BoneClipState;
class BoneClipStateEnumerator;
class BoneColliderShape;
class BoneCollisionEvent;
class BoneCollisionHandler;
class BoneColor;
class BoneColorFlash;
class BoneTriggerEvent;
class BoneTriggerHandler;
class BoneTextureSwap;
class PlayerClip;
class FrameKeyEvent;
class TextureAtlas;

class BoneAnimationPlayer : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BoneAnimationPlayer, KestrumEngine::CorvaneBehaviour)

public:
    using NameList = System::Collections::Generic::List<corvane::String*>;
    using HandlerList = System::Collections::Generic::List<UserTriggerHandler*>;
    using DrawEntryList = System::Collections::Generic::List<BoneDrawEntry*>;
    using RunList = System::Collections::Generic::List<BoneSubmeshRun*>;
    using Vector3Array = corvane::Array<KestrumEngine::Vector3>;
    using Vector2Array = corvane::Array<KestrumEngine::Vector2>;
    using ColorArray = corvane::Array<KestrumEngine::Color>;
    using MaterialArray = corvane::Array<KestrumEngine::Material*>;
    using BoneArray = corvane::Array<BoneNode*>;

    // Once, before any other use: checks the rig, builds the per-bone state and the mesh. A rig
    // whose arrays do not hold four vertices per bone, or whose bones name a material or data
    // bone that is not there, logs one error and leaves the player inert.
    void SetUp();
    bool IsSetUp() { return rigReady; }

    // The first clip of the name (case-sensitive), -1 when there is none.
    int32_t GetClipIndex(corvane::String* name);
    bool HasClip(corvane::String* name) { return GetClipIndex(name) != -1; }
    void AddClipName(corvane::String* name);
    // The animation component's clip count when there is one.
    int32_t GetClipCount();
    // The empty text outside the clips.
    corvane::String* GetClipName(int32_t index);
    // Logs the index and the clip count when it is outside the clips.
    bool IsClipIndexValid(int32_t index);
    bool IsClipIndexValid(int32_t index, bool quiet);

    // The clip's state; null, with an error line, for a name no clip has or an invalid index.
    BoneClipState* GetClipState(corvane::String* name);
    BoneClipState* GetClipState(int32_t index);
    BoneClipStateEnumerator* GetEnumerator();

    // Playback forwards to the animation component by clip name; the index forms check the index
    // first (an error line, nothing done, false or null). A player without an animation component
    // keeps the names it was asked to play, a play stopping every other clip.
    static constexpr float kDefaultFadeLength = 0.3f;
    using PlayMode = KestrumEngine::PlayMode;
    using QueueMode = KestrumEngine::QueueMode;
    KestrumEngine::AnimationClip* get_clip();
    void set_clip(KestrumEngine::AnimationClip* value);
    bool get_playAutomatically();
    void set_playAutomatically(bool value);
    int32_t get_wrapMode();
    void set_wrapMode(int32_t value);
    bool get_isPlaying();
    bool get_animatePhysics();
    void set_animatePhysics(bool value);
    int32_t get_cullingType();
    void set_cullingType(int32_t value);
    KestrumEngine::Bounds get_localBounds();
    void set_localBounds(KestrumEngine::Bounds value);
    bool Play();
    bool Play(PlayMode mode);
    bool Play(corvane::String* name);
    bool Play(corvane::String* name, PlayMode mode);
    bool Play(int32_t index);
    bool Play(int32_t index, PlayMode mode);
    void Stop();
    void Stop(corvane::String* name);
    void Stop(int32_t index);
    void Rewind();
    void Rewind(corvane::String* name);
    void Rewind(int32_t index);
    void Sample();
    bool IsPlaying(corvane::String* name);
    bool IsPlaying(int32_t index);
    void CrossFade(corvane::String* name);
    void CrossFade(corvane::String* name, float fadeLength);
    void CrossFade(corvane::String* name, float fadeLength, PlayMode mode);
    void CrossFade(int32_t index);
    void CrossFade(int32_t index, float fadeLength);
    void CrossFade(int32_t index, float fadeLength, PlayMode mode);
    void Blend(corvane::String* name);
    void Blend(corvane::String* name, float targetWeight);
    void Blend(corvane::String* name, float targetWeight, float fadeLength);
    void Blend(int32_t index);
    void Blend(int32_t index, float targetWeight);
    void Blend(int32_t index, float targetWeight, float fadeLength);
    // The queued copy's state, playing at the speed of the clip's own state; null passed on.
    KestrumEngine::AnimationState* CrossFadeQueued(corvane::String* name);
    KestrumEngine::AnimationState* CrossFadeQueued(corvane::String* name, float fadeLength);
    KestrumEngine::AnimationState* CrossFadeQueued(corvane::String* name, float fadeLength, QueueMode queue);
    KestrumEngine::AnimationState* CrossFadeQueued(corvane::String* name, float fadeLength, QueueMode queue,
                                                   PlayMode mode);
    KestrumEngine::AnimationState* CrossFadeQueued(int32_t index);
    KestrumEngine::AnimationState* CrossFadeQueued(int32_t index, float fadeLength);
    KestrumEngine::AnimationState* CrossFadeQueued(int32_t index, float fadeLength, QueueMode queue);
    KestrumEngine::AnimationState* CrossFadeQueued(int32_t index, float fadeLength, QueueMode queue, PlayMode mode);
    KestrumEngine::AnimationState* PlayQueued(corvane::String* name);
    KestrumEngine::AnimationState* PlayQueued(corvane::String* name, QueueMode queue);
    KestrumEngine::AnimationState* PlayQueued(corvane::String* name, QueueMode queue, PlayMode mode);
    // The two shorter index forms pass the empty name for an index outside the clips, silently.
    KestrumEngine::AnimationState* PlayQueued(int32_t index);
    KestrumEngine::AnimationState* PlayQueued(int32_t index, QueueMode queue);
    KestrumEngine::AnimationState* PlayQueued(int32_t index, QueueMode queue, PlayMode mode);
    void SyncLayer(int32_t layer);
    void AddClip(KestrumEngine::AnimationClip* clip, corvane::String* name);
    void AddClip(KestrumEngine::AnimationClip* clip, corvane::String* name, int32_t firstFrame, int32_t lastFrame,
                 bool addLoopFrame);
    void RemoveClip(KestrumEngine::AnimationClip* clip);
    // As the component starts: set-up when nothing ran it yet and there is a rig, then the
    // playback start, clip 0 when the animation component plays by itself.
    void Start();
    void StartPlayback();

    // Applies the first frame-key event of the clip at that frame as the animation would.
    void ApplyFrame(corvane::String* clipName, int32_t frame);
    void ApplyFrame(int32_t clipIndex, int32_t frame);
    // The receiver of the animation events placed in the clips: the parameter is the index of
    // the frame-key event to apply. An index outside the events is one error line.
    void OnFrameKeyEvent(int32_t eventIndex);
    // Each key reaches its bone unless a clip of a higher layer keyed the bone and still plays.
    void ApplyFrameKeyEvent(FrameKeyEvent* frameKeyEvent);
    // The playing clip of the highest layer (ties: the earlier clip) and its frame by its wrap
    // mode; -1 and -1 when none plays.
    void FindDominantClip();

    // Appends the handler unless the list already holds an equal one.
    void AddUserTriggerListener(UserTriggerHandler* handler);
    // Removes it when the list holds it.
    void RemoveUserTriggerListener(UserTriggerHandler* handler);
    // Hands the trigger of the playing clip, with its tag, to every listener.
    void RaiseUserTrigger(corvane::String* tag);
    // The reused event records, made at set-up and overwritten by every dispatch: a listener
    // copies what it keeps.
    UserTriggerEvent* get_userTriggerEvent() { return userTriggerEvent; }
    BoneTriggerEvent* get_boneTriggerEvent() { return boneTriggerEvent; }
    BoneCollisionEvent* get_boneCollisionEvent() { return boneCollisionEvent; }

    // Contacts of the bone colliders, handed to the listeners (each kept once) in list order.
    void AddBoneTriggerListener(BoneTriggerHandler* handler);
    void RemoveBoneTriggerListener(BoneTriggerHandler* handler);
    void AddBoneCollisionListener(BoneCollisionHandler* handler);
    void RemoveBoneCollisionListener(BoneCollisionHandler* handler);
    void OnBoneTrigger(int32_t type, BoneNode* bone, KestrumEngine::Collider* other, corvane::String* tag);
    void OnBoneCollision(int32_t type, BoneNode* bone, KestrumEngine::Collision* collision, corvane::String* tag);
    // A keyed collider: none disables both, a sphere or box enables that one only, scaled by the
    // collider scale; the trigger flag and the bone's layer follow the shape.
    void ApplyColliderKey(int32_t boneIndex, BoneColliderShape* shape);

    // Bones by exact name: -1 or null when none has it.
    int32_t GetBoneIndex(corvane::String* name);
    int32_t GetDataBoneIndex(corvane::String* name);
    KestrumEngine::Transform* GetBoneTransform(corvane::String* name);
    KestrumEngine::Transform* GetSpriteTransform(corvane::String* name);
    void AttachToBone(KestrumEngine::Transform* child, corvane::String* boneName, KestrumEngine::Vector3 localPosition,
                      KestrumEngine::Quaternion localRotation, KestrumEngine::Vector3 localScale);
    void AttachToBone(KestrumEngine::Transform* child, corvane::String* boneName);
    void SetBoneHidden(corvane::String* boneName, bool hidden);
    bool IsBoneHidden(corvane::String* boneName);
    // Among the materials taken at set-up.
    int32_t GetMaterialIndex(KestrumEngine::Material* material);

    // Builds the mesh and its submeshes when the mesh, the renderer's mesh or an array is missing.
    bool BuildMesh();
    // Visible bones back to front by depth; consecutive bones of one material share a submesh.
    void RebuildSubmeshes();
    // Corners top-left, bottom-left, bottom-right, top-right in the sprite's space.
    void SetQuadCorners(int32_t boneIndex, KestrumEngine::Vector3 topLeft, KestrumEngine::Vector3 bottomLeft,
                        KestrumEngine::Vector3 bottomRight, KestrumEngine::Vector3 topRight);
    void SetQuadUVs(int32_t firstVertex, KestrumEngine::Rect rect);
    void SetQuadColor(int32_t firstVertex, KestrumEngine::Color color);
    // Swaps a set-up material for another everywhere it is drawn.
    void ReplaceMaterial(KestrumEngine::Material* material, KestrumEngine::Material* replacement);
    void RestoreMaterials();

    // Requested colours blend from the base colour by their weight (clamped to 0..1); a quad's
    // colours reach the mesh only when its colour changes. Unknown bone names do nothing.
    void SetBoneColor(corvane::String* boneName, KestrumEngine::Color color, float weight);
    void FlashBoneColor(corvane::String* boneName, KestrumEngine::Color from, float fromWeight, KestrumEngine::Color to,
                        float toWeight, float duration, int32_t repeatCount, bool restoreWhenDone);
    // Ends on the saved colour when the flash restores, else on its current one.
    void StopColorFlash(corvane::String* boneName);
    void StopAllColorFlashes();
    void ResetBoneColor(corvane::String* boneName);
    void ResetAllBoneColors();
    // Runs the flashes by the frame's time step; the updater calls it once a frame.
    void UpdateColors();
    void SetBlendBaseColor(KestrumEngine::Color color) { blendBaseColor = color; }
    // The colour of a data bone blended from the base by its weight, then toward the colour the
    // clip keys at the frame (clip -1: none); written only when it changed.
    void ApplyBoneColor(int32_t clipIndex, int32_t dataBone, float frame, KestrumEngine::Color color, float weight);
    void OnEnable();
    void OnDisable();

    // Visibility, material, texture and pivot of a key; true when the submeshes must be rebuilt.
    bool ApplyBoneKey(BoneFrameKey* key);
    // The bone's last applied material, texture or pivot key again; false without one.
    bool ReapplyBoneKey(corvane::String* boneName);

    // Texture swaps rewrite the frame keys that show one atlas texture on a bone to show another,
    // in one clip or every clip (-1), until restored; a swap shows at once when the bone's last
    // applied key was rewritten. Every failure is one error line.
    TextureAtlas* GetAtlas(corvane::String* assetName);
    bool TextureGuidsFromNames(TextureAtlas* fromAtlas, corvane::String* fromName, TextureAtlas* toAtlas,
                               corvane::String* toName, corvane::String*& fromGuid, corvane::String*& toGuid);
    bool SwapKeyedTexture(int32_t clipIndex, corvane::String* boneName, TextureAtlas* fromAtlas,
                          corvane::String* fromGuid, TextureAtlas* toAtlas, corvane::String* toGuid, bool useAtlasPivot,
                          KestrumEngine::Vector2 pivot);
    bool RestoreKeyedTexture(int32_t clipIndex, corvane::String* boneName);
    void ReplaceBoneTexture(int32_t clipIndex, corvane::String* boneName, TextureAtlas* fromAtlas,
                            corvane::String* fromGuid, TextureAtlas* toAtlas, corvane::String* toGuid);
    void ReplaceBoneTexture(int32_t clipIndex, corvane::String* boneName, BoneTextureSwap* swap);
    // By atlas and texture names; one clip shows the swap only while it plays.
    void ReplaceBoneTexture(int32_t clipIndex, corvane::String* boneName, corvane::String* fromAtlasName,
                            corvane::String* fromTexture, corvane::String* toAtlasName, corvane::String* toTexture);
    void ReplaceAllBoneTextures(int32_t clipIndex, corvane::String* fromAtlasName, corvane::String* fromTexture,
                                corvane::String* toAtlasName, corvane::String* toTexture);
    void RestoreBoneTexture(int32_t clipIndex, corvane::String* boneName);
    void RestoreAllBoneTextures(int32_t clipIndex);
    // The same in the clip of the name; a name no clip has is one error line.
    void ReplaceBoneTexture(corvane::String* clipName, corvane::String* boneName, corvane::String* fromAtlasName,
                            corvane::String* fromTexture, corvane::String* toAtlasName, corvane::String* toTexture);
    void ReplaceAllBoneTextures(corvane::String* clipName, corvane::String* fromAtlasName, corvane::String* fromTexture,
                                corvane::String* toAtlasName, corvane::String* toTexture);
    void RestoreBoneTexture(corvane::String* clipName, corvane::String* boneName);
    void RestoreAllBoneTextures(corvane::String* clipName);

    NameList* clipNames = nullptr;
    NameList* playing = nullptr;
    HandlerList* userTriggerListeners = nullptr;
    UserTriggerEvent* userTriggerEvent = nullptr;
    bool playAutomatically = true;
    BoneTriggerEvent* boneTriggerEvent = nullptr;
    BoneCollisionEvent* boneCollisionEvent = nullptr;
    System::Collections::Generic::List<BoneTriggerHandler*>* boneTriggerListeners = nullptr;
    System::Collections::Generic::List<BoneCollisionHandler*>* boneCollisionListeners = nullptr;
    // Multiplies keyed collider centres, sizes and radii.
    float colliderScale = 1.0f;

    // Made by the authoring tool and kept with the player.
    KestrumEngine::SkinnedMeshRenderer* skinnedRenderer = nullptr;
    KestrumEngine::Animation* animation = nullptr;
    KestrumEngine::Mesh* mesh = nullptr;
    Vector3Array* vertices = nullptr;
    Vector2Array* uvs = nullptr;
    ColorArray* colors = nullptr;
    // A bone's or key's material index N means element N.
    MaterialArray* materials = nullptr;
    // A bone's place here is its index and its quad's.
    BoneArray* bones = nullptr;
    MaterialArray* submeshMaterials = nullptr;
    // The clips' colour curves per bone, built at set-up.
    corvane::Array<PlayerClip*>* clips = nullptr;
    // Parallel to the clips, built at set-up; null for a clip the animation lacks.
    corvane::Array<BoneClipState*>* clipStates = nullptr;
    // The keys of every keyed frame of every clip.
    corvane::Array<FrameKeyEvent*>* frameKeyEvents = nullptr;
    corvane::Array<TextureAtlas*>* atlases = nullptr;
    KestrumEngine::Rect defaultTextureRect{0.0f, 0.0f, 0.0f, 0.0f};

    // Built at set-up.
    KestrumEngine::Transform* ownTransform = nullptr;
    corvane::Array<int32_t>* runtimeIndexOfDataBone = nullptr;
    MaterialArray* initialMaterials = nullptr;
    // The last key per bone whose material, texture or pivot was applied.
    corvane::Array<BoneFrameKey*>* appliedKeys = nullptr;
    corvane::Array<bool>* boneChanged = nullptr;
    corvane::Array<BoneKeyOwner*>* keyOwners = nullptr;
    DrawEntryList* drawEntries = nullptr;
    RunList* submeshRuns = nullptr;
    BoneDepthComparer* depthComparer = nullptr;
    bool rigReady = false;

    // One per data bone: the colour last requested, the colour last written, the flash.
    corvane::Array<BoneColor*>* boneColors = nullptr;
    ColorArray* appliedColors = nullptr;
    corvane::Array<BoneColorFlash*>* colorFlashes = nullptr;
    // What a colour of weight 0 shows.
    KestrumEngine::Color blendBaseColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool colorUpdatesEnabled = true;
    // What FindDominantClip found.
    int32_t dominantClip = -1;
    float dominantFrame = -1.0f;

private:
    NameList* Clips();
    bool HasAnimation();
    // The clips' names: the clip records', or those added by name when there are none.
    int32_t RecordCount();
    corvane::String* RecordName(int32_t index);
    // The clip's name for an index form; false after the error line.
    bool ClipNameForIndex(int32_t index, corvane::String*& name);
    KestrumEngine::AnimationState* AtClipSpeed(KestrumEngine::AnimationState* queued, corvane::String* name);
    void SetUpClipStates();
    void ApplyUserTrigger(FrameKeyEvent* frameKeyEvent, BoneFrameKey* key, KestrumEngine::AnimationState* state,
                          corvane::String* clipName);
    NameList* Playing();
    HandlerList* Listeners();
    BoneNode* FindBone(corvane::String* name, const char* action);
    bool IsRigConsistent();
    void LogBoneError(const char* action, corvane::String* name);
    int32_t MaterialForSwap(TextureAtlas* toAtlas);
    bool FindAtlasPair(corvane::String* fromAtlasName, corvane::String* toAtlasName, TextureAtlas*& fromAtlas,
                       TextureAtlas*& toAtlas);
    bool RefreshBone(corvane::String* boneName);
    void RefreshChangedBones();
    bool ShowsSwapsOf(int32_t clipIndex);
    bool FindClipForSwap(corvane::String* clipName, int32_t& clipIndex);
    void SetUpColors();
    // With the dominant clip and frame last found.
    void ApplyBoneColor(int32_t dataBone, KestrumEngine::Color color, float weight);
    void StopFlashOf(int32_t dataBone);
    void EnsureDrawLists();
    // Sorted draw entries into runs of one material; the number of runs.
    int32_t GroupDrawEntries(int32_t drawnCount);
    void WriteSubmeshes(int32_t runCount);
};

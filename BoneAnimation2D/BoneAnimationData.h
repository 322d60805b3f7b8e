#pragma once

#include "BoneAnimation2D/BoneTreeNode.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

namespace KestrumEngine
{
class Material;
}
class BoneKeyframe;
class BoneTrack;
class ClipData;
class FrameKeyEvent;
class KeyframeRef;
class TextureAtlas;

// A 2D character as stored: its bones, how they hang together, its clips, the materials of its
// mesh and the step changes of its clips.
class BoneAnimationData : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(BoneAnimationData, KestrumEngine::ScriptableObject)

public:
    using BoneList = System::Collections::Generic::List<BoneData*>;
    using HierarchyList = System::Collections::Generic::List<BoneHierarchyEntry*>;
    using ClipList = System::Collections::Generic::List<ClipData*>;
    using TextList = System::Collections::Generic::List<corvane::String*>;
    using MaterialList = System::Collections::Generic::List<KestrumEngine::Material*>;
    using EventList = System::Collections::Generic::List<FrameKeyEvent*>;
    using RefList = System::Collections::Generic::List<KeyframeRef*>;

    static constexpr int32_t kCurrentVersion = 8;

    // The constructor: every list empty, white at full weight.
    void Construct();

    // Bones and their tree. Track i of every clip animates bone i, so adding or deleting a bone
    // adds or removes that track in every clip. Edits rebuild the tree from the hierarchy,
    // change it and flatten it back; a refused edit logs one error and changes nothing.
    int32_t GetBoneCount();
    int32_t GetClipCount();
    // The root bone of an asset without bones.
    void EnsureRootBone();
    // Refused once the asset has bones: there is one root.
    void AddRootBone();
    // The new bone's hierarchy index, -1 when the parent entry is not in the tree.
    int32_t AddBone(int32_t parentHierarchyIndex, corvane::String* name);
    // The bone and its whole subtree; the root cannot be deleted.
    void DeleteBone(int32_t hierarchyIndex);
    // The bone and its subtree become the new parent's last child; refused when the new parent
    // lies in the bone's own subtree.
    void MoveBone(int32_t hierarchyIndex, int32_t newParentHierarchyIndex);
    // Every branch under the root that does not hold the bone moves under the bone.
    void AdoptRootBranches(int32_t hierarchyIndex);
    // b is a or lies below a.
    bool IsInSubtree(int32_t hierarchyIndexA, int32_t hierarchyIndexB);
    // Back to the root bone alone, every clip with its one track.
    void ResetBones();
    int32_t FindBoneIndex(corvane::String* name, bool ignoreCase);
    bool HasBone(corvane::String* name);
    int32_t GetHierarchyIndexOfBone(int32_t boneIndex);
    // Exact name match.
    int32_t GetHierarchyIndexByName(corvane::String* name);
    int32_t GetBoneIndex(int32_t hierarchyIndex);
    BoneData* GetBone(int32_t hierarchyIndex);
    bool IsValidHierarchyIndex(int32_t index);
    bool IsValidBoneIndex(int32_t index);
    // The entry's node in the tree last built, null when absent.
    BoneTreeNode* GetTreeNode(int32_t hierarchyIndex);
    BoneTreeNode* BuildBoneTree();
    // The hierarchy list as the pre-order walk of the tree.
    void RebuildHierarchy();
    void BuildBonePaths();
    // The names from the root down to the bone, and the path of the bone's image object (empty
    // when no bone on the way has a name).
    void GetBonePaths(int32_t hierarchyIndex, corvane::String*& path, corvane::String*& imagePath);

    // Clips, addressed by position. An index outside the clips (negative ones included) makes
    // every clip and keyframe operation a no-op; edits log it.
    bool IsValidClipIndex(int32_t clipIndex);
    // One new track per bone.
    void AddClip(corvane::String* name);
    // Copy mode as ClipData::CopyFrom; an invalid source still appends a clip, without tracks.
    void DuplicateClip(int32_t sourceClipIndex, int32_t copyMode, corvane::String* name);
    void DeleteClip(int32_t clipIndex);
    void ClearClips();
    int32_t FindClipIndex(corvane::String* name, bool ignoreCase);
    bool HasClip(corvane::String* name);
    // The position of that very clip, -1 for null or a clip of another asset.
    int32_t IndexOfClip(ClipData* clip);
    // Every track back to one keyframe at frame 0 that keys everything.
    void ResetClip(int32_t clipIndex);
    void RemoveEmptyKeyframes(int32_t clipIndex);

    // Keyframes of a bone named by its hierarchy index, or by bone index where the name says so.
    BoneKeyframe* AddKeyframe(int32_t clipIndex, int32_t hierarchyIndex, int32_t frame, int32_t copyMode, int32_t kind);
    // Frame 0 and below are never removed.
    void RemoveKeyframe(int32_t clipIndex, int32_t hierarchyIndex, int32_t frame);
    void AddKeyframes(int32_t clipIndex, RefList* refs, int32_t copyMode, int32_t kind);
    void RemoveKeyframes(int32_t clipIndex, RefList* refs);
    bool HasKeyframe(int32_t clipIndex, int32_t hierarchyIndex, int32_t frame);
    // The bone index is handed out even when the clip index is invalid.
    BoneKeyframe* GetKeyframe(int32_t clipIndex, int32_t hierarchyIndex, int32_t frame, int32_t& boneIndex);
    BoneKeyframe* GetKeyframeOfBone(int32_t clipIndex, int32_t boneIndex, int32_t frame);
    BoneKeyframe* FindKeyframe(int32_t clipIndex, int32_t frame, int32_t boneIndex, int32_t mode);
    BoneTrack* GetTrack(int32_t clipIndex, int32_t boneIndex);
    void InsertFrames(int32_t clipIndex, int32_t boneIndex, int32_t fromFrame, int32_t count);
    void InsertFramesAll(int32_t clipIndex, int32_t fromFrame, int32_t count);
    void DeleteFrames(int32_t clipIndex, int32_t boneIndex, int32_t fromFrame, int32_t count);
    void DeleteFramesAll(int32_t clipIndex, int32_t fromFrame, int32_t count);
    // New references whose bones are those of their hierarchy entries, aimed at their own frames.
    RefList* ResolveKeyframeRefs(RefList* refs);

    // Every keyframe's texture index: its GUID's position in the atlas in effect at its frame,
    // -1 where no atlas is in effect or the atlas lacks the GUID.
    void ResolveTextureIndices();
    // Some keyframe has that atlas in effect at its own frame (null: some keyframe has none).
    bool UsesAtlas(TextureAtlas* atlas);
    void MarkModified();
    // Brings an older stored layout to the current one and drops keyframes at negative frames;
    // true when the version changed.
    bool Upgrade();

    // Rebuilt from the hierarchy when needed; the stored value is not relied upon.
    BoneTreeNode* boneTree = nullptr;
    corvane::String* lastModified = nullptr;
    bool modified = false;
    BoneList* bones = nullptr;
    // Depth first, parents before children, the root first.
    HierarchyList* hierarchy = nullptr;
    ClipList* clips = nullptr;
    // Per hierarchy index: the bone names from the root down.
    TextList* bonePaths = nullptr;
    // Per hierarchy index: the path of the bone's image object.
    TextList* boneImagePaths = nullptr;
    KestrumEngine::Color baseColor{1.0f, 1.0f, 1.0f, 1.0f};
    float baseColorWeight = 1.0f;
    int32_t dataVersion = 0;
    MaterialList* materials = nullptr;
    EventList* frameKeyEvents = nullptr;
    // Kept for the authoring tool; nothing here reads it.
    TextList* toolList = nullptr;

private:
    // Names of bones and clips compare exactly, or both lower-cased.
    static bool NamesMatch(corvane::String* candidate, corvane::String* name, bool ignoreCase);
    BoneList* Bones();
    HierarchyList* Hierarchy();
    ClipList* Clips();
    // The clip at a valid index, else null; Checked logs the bad index.
    ClipData* ClipAt(int32_t clipIndex);
    ClipData* CheckedClip(int32_t clipIndex);
    // The entry's node in a freshly built tree, or null with an error.
    BoneTreeNode* CheckedTreeNode(int32_t hierarchyIndex);
    void AddTrackToEveryClip(int32_t boneIndex);
    void BonePathsOf(BoneTreeNode* node, corvane::String*& path, corvane::String*& imagePath);
    // The steps from the stored version to the current one.
    void RunUpgradeSteps();
    void RemoveNegativeFrames();
    void UpgradeNamedAtlases();
};

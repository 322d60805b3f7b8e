/*
 * Sets up a new 2D character asset and describes its class to the script runtime. The constructor
 * gives the asset empty lists that bone and clip edits can fill at once, but no root bone; that
 * comes from EnsureRootBone, AddRootBone or ResetBones. The class table then lists stored fields
 * and callable methods, with Construct entered as the constructor.
 */
#include "BoneAnimation2D/BoneAnimationData.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/ClipData.h"
#include "BoneAnimation2D/FrameKeyEvent.h"
#include "ScriptAPI/Rendering/Material.h"

// dataVersion is not set here and keeps its initial 0, so Upgrade takes such an asset through the
// whole chain unless another version is stored first. boneTree stays null until EnsureRootBone or
// BuildBoneTree makes it.
void BoneAnimationData::Construct()
{
    bones = BoneList::New();
    hierarchy = HierarchyList::New();
    clips = ClipList::New();
    bonePaths = TextList::New();
    boneImagePaths = TextList::New();
    baseColor = KestrumEngine::Color::get_white();
    baseColorWeight = 1.0f;
    materials = MaterialList::New();
    frameKeyEvents = EventList::New();
    toolList = TextList::New();
}

// Entries go by the C++ member name, except ".ctor", the .NET name of a constructor. A renamed
// member changes its entry with it. Private helpers such as CheckedClip and BonePathsOf have no
// entry, so they can change without touching this table.
CORVANE_DEFINE_CLASS(
    BoneAnimationData, BoneAnimation2DAssembly, "", "BoneAnimationData", corvane::kClassPublic,
    CORVANE_FIELD(boneTree, corvane::kFieldPublic), CORVANE_FIELD(lastModified, corvane::kFieldPublic),
    CORVANE_FIELD(modified, corvane::kFieldPublic), CORVANE_FIELD(bones, corvane::kFieldPublic),
    CORVANE_FIELD(hierarchy, corvane::kFieldPublic), CORVANE_FIELD(clips, corvane::kFieldPublic),
    CORVANE_FIELD(bonePaths, corvane::kFieldPublic), CORVANE_FIELD(boneImagePaths, corvane::kFieldPublic),
    CORVANE_FIELD(baseColor, corvane::kFieldPublic), CORVANE_FIELD(baseColorWeight, corvane::kFieldPublic),
    CORVANE_FIELD(dataVersion, corvane::kFieldPublic), CORVANE_FIELD(materials, corvane::kFieldPublic),
    CORVANE_FIELD(frameKeyEvents, corvane::kFieldPublic), CORVANE_FIELD(toolList, corvane::kFieldPublic),
    CORVANE_METHOD_NAMED(".ctor", &BoneAnimationData::Construct), CORVANE_METHOD(GetBoneCount),
    CORVANE_METHOD(GetClipCount), CORVANE_METHOD(EnsureRootBone), CORVANE_METHOD(AddRootBone), CORVANE_METHOD(AddBone),
    CORVANE_METHOD(DeleteBone), CORVANE_METHOD(MoveBone), CORVANE_METHOD(AdoptRootBranches),
    CORVANE_METHOD(IsInSubtree), CORVANE_METHOD(ResetBones), CORVANE_METHOD(FindBoneIndex), CORVANE_METHOD(HasBone),
    CORVANE_METHOD(GetHierarchyIndexOfBone), CORVANE_METHOD(GetHierarchyIndexByName), CORVANE_METHOD(GetBoneIndex),
    CORVANE_METHOD(GetBone), CORVANE_METHOD(IsValidHierarchyIndex), CORVANE_METHOD(IsValidBoneIndex),
    CORVANE_METHOD(GetTreeNode), CORVANE_METHOD(BuildBoneTree), CORVANE_METHOD(RebuildHierarchy),
    CORVANE_METHOD(BuildBonePaths), CORVANE_METHOD(GetBonePaths), CORVANE_METHOD(IsValidClipIndex),
    CORVANE_METHOD(AddClip), CORVANE_METHOD(DuplicateClip), CORVANE_METHOD(DeleteClip), CORVANE_METHOD(ClearClips),
    CORVANE_METHOD(FindClipIndex), CORVANE_METHOD(HasClip), CORVANE_METHOD(IndexOfClip), CORVANE_METHOD(ResetClip),
    CORVANE_METHOD(RemoveEmptyKeyframes), CORVANE_METHOD(AddKeyframe), CORVANE_METHOD(RemoveKeyframe),
    CORVANE_METHOD(AddKeyframes), CORVANE_METHOD(RemoveKeyframes), CORVANE_METHOD(HasKeyframe),
    CORVANE_METHOD(GetKeyframe), CORVANE_METHOD(GetKeyframeOfBone), CORVANE_METHOD(FindKeyframe),
    CORVANE_METHOD(GetTrack), CORVANE_METHOD(InsertFrames), CORVANE_METHOD(InsertFramesAll),
    CORVANE_METHOD(DeleteFrames), CORVANE_METHOD(DeleteFramesAll), CORVANE_METHOD(ResolveKeyframeRefs),
    CORVANE_METHOD(ResolveTextureIndices), CORVANE_METHOD(UsesAtlas), CORVANE_METHOD(MarkModified),
    CORVANE_METHOD(Upgrade))

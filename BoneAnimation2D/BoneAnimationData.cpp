#include "BoneAnimation2D/BoneAnimationData.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/ClipData.h"
#include "BoneAnimation2D/FrameKeyEvent.h"
#include "ScriptAPI/Rendering/Material.h"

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

CORVANE_DEFINE_CLASS(BoneAnimationData, BoneAnimation2DAssembly, "", "BoneAnimationData", corvane::kClassPublic,
                     CORVANE_FIELD(boneTree, corvane::kFieldPublic), CORVANE_FIELD(lastModified, corvane::kFieldPublic),
                     CORVANE_FIELD(modified, corvane::kFieldPublic), CORVANE_FIELD(bones, corvane::kFieldPublic),
                     CORVANE_FIELD(hierarchy, corvane::kFieldPublic), CORVANE_FIELD(clips, corvane::kFieldPublic),
                     CORVANE_FIELD(bonePaths, corvane::kFieldPublic),
                     CORVANE_FIELD(boneImagePaths, corvane::kFieldPublic),
                     CORVANE_FIELD(baseColor, corvane::kFieldPublic),
                     CORVANE_FIELD(baseColorWeight, corvane::kFieldPublic),
                     CORVANE_FIELD(dataVersion, corvane::kFieldPublic), CORVANE_FIELD(materials, corvane::kFieldPublic),
                     CORVANE_FIELD(frameKeyEvents, corvane::kFieldPublic),
                     CORVANE_FIELD(toolList, corvane::kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &BoneAnimationData::Construct))

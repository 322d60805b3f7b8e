#pragma once

#include "BoneAnimation2D/BoneData.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

namespace KestrumEngine
{
class Material;
}
class ClipData;
class FrameKeyEvent;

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

    static constexpr int32_t kCurrentVersion = 8;

    // The constructor: every list empty, white at full weight.
    void Construct();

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
};

/*
 * Keeps the earlier names of serialized fields, so that a value stored under an old name can still
 * be found. A single registry is filled from a table of built-in renames when it is constructed,
 * and RegisterRenamedField can add more later. Lookups go from the class and the current field
 * name to the set of old names. Keys and names are compared as text but held as pointers, so the
 * texts must live as long as the registry.
 */
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"

#include "Runtime/CoreServices/Initialization/RuntimeStatic.h"

void FieldRenameRegistry::Add(const char* className, const char* oldName, const char* newName)
{
    // The first rename of a field creates its set and later ones extend it; adding the same old
    // name again changes nothing. The current name is part of the key because a reader starts from
    // the name the class asks for.
    m_Entries[std::make_pair(className, newName)].insert(oldName);
}

const FieldRenameRegistry::OldNameSet* FieldRenameRegistry::Find(const char* className, const char* newName) const
{
    // KeyLess passes both texts to strcmp, which must not be given null, so null is answered
    // before the search.
    if (className == nullptr || newName == nullptr)
        return nullptr;
    const auto found = m_Entries.find(std::make_pair(className, newName));
    // Points into the map. Map nodes do not move, so the pointer stays valid while other fields
    // are added.
    return found != m_Entries.end() ? &found->second : nullptr;
}

namespace
{
// The fields the engine's classes renamed: class, old name, current name.
const char* const kRenamedFields[][3] = {
    {"Camera", "is ortho graphic", "orthographic"},
    {"Light", "m_IndirectIntensity", "m_BounceIntensity"},
    {"RenderSettings", "m_Ambient", "m_AmbientLight"},
    {"RenderSettings", "m_AmbientSkyboxAmount", "m_AmbientIntensity"},
    {"SkinnedMeshRenderer", "m_LodMesh", "m_Mesh"},
    {"SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen"},
    {"MeshFilter", "m_LodMesh", "m_Mesh"},
    {"RectTransform", "m_Position", "m_AnchoredPosition"},
    {"PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb"},
    {"PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb"},
    {"PlayerSettings", "iPhoneBundleIdentifier", "bundleIdentifier"},
    {"PlayerSettings", "iPhoneBundleVersion", "bundleVersion"},
    {"PlayerSettings", "enableHWStatistics", "submitAnalytics"},
    {"GUISkin", "customStyles", "m_CustomStyles"},
    {"CorvaneBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier"},
    {"PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"},
    {"Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks"},
    {"Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics"},
    {"Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible"},
    {"AnimationClip", "m_UseCompression", "m_Compressed"},
    {"AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings"},
    {"AvatarConstant", "m_Skeleton", "m_AvatarSkeleton"},
    {"AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose"},
    {"ControllerConstant", "m_HumanLayerCount", "m_LayerCount"},
    {"ControllerConstant", "m_HumanLayerArray", "m_LayerArray"},
    {"StateConstant", "m_ID", "m_PathID"},
    {"CharacterInfo", "width", "advance"},
};

// Enters the rows while it is being constructed, so the registry already holds them when it is
// first handed out. From the MeshFilter row, Find("MeshFilter", "m_Mesh") gives a set with
// "m_LodMesh"; the same pair of names under SkinnedMeshRenderer is a separate entry.
class BuiltinFieldRenames : public FieldRenameRegistry
{
public:
    BuiltinFieldRenames()
    {
        for (const auto& row : kRenamedFields)
            Add(row[0], row[1], row[2]);
    }
};

RuntimeStatic<BuiltinFieldRenames> s_FieldRenameRegistry(MemoryLabel::Serialization, 16, "FieldRenameRegistry", nullptr,
                                                         kRuntimeStaticCreateOnInitialize, 0);
}

FieldRenameRegistry& GetFieldRenameRegistry()
{
    // Created at start-up; a use before the runtime initialisation creates it at once.
    FieldRenameRegistry* registry = s_FieldRenameRegistry.Get();
    if (registry == nullptr)
        registry = s_FieldRenameRegistry.Create();
    return *registry;
}

void RegisterRenamedField(const char* className, const char* oldName, const char* newName)
{
    // Goes through the getter, so a registration that runs before start-up creates the registry
    // first.
    GetFieldRenameRegistry().Add(className, oldName, newName);
}

#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"

#include "Runtime/CoreServices/Initialization/RuntimeStatic.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/IPersistentManager.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Objects/Object.h"

#include <algorithm>
#include <cstring>

namespace
{
enum : int32_t
{
    kMaterial = 21,
    kTexture2D = 28,
    kMesh = 43,
    kShader = 48,
    kCorvaneBehaviour = 114,
    kCorvaneScript = 115,
    kFont = 128,
};

struct Row
{
    int32_t classID;
    int64_t localIdentifier;
    const char* name;
};

// The table of the built-in resource file, by class. The names are as the file stores them.
constexpr Row kDefaultResources[] = {
    {kShader, 17, "Internal-ErrorShader.shader"},
    {kShader, 62, "Camera-DepthNormalTexture.shader"},
    {kShader, 64, "Internal-PrePassCollectShadows.shader"},
    {kShader, 65, "Internal-CombineDepthNormals.shader"},
    {kShader, 66, "Internal-BlitCopy.shader"},
    {kShader, 68, "Internal-Clear.shader"},
    {kShader, 69, "Internal-Colored.shader"},
    {kShader, 70, "Internal-SplashShadowCaster.shader"},
    {kShader, 71, "Internal-SplashShadowBlur.shader"},
    {kShader, 72, "Internal-SplashShadowReceiver.shader"},
    {kShader, 73, "Internal-SplashShadowReceiverSimple.shader"},
    {kShader, 102, "Internal-Flare.shader"},
    {kShader, 105, "Internal-Halo.shader"},
    {kShader, 9000, "Internal-GUITextureClip.shader"},
    {kShader, 9001, "Internal-GUITextureClipText.shader"},
    {kShader, 9002, "Internal-GUITexture.shader"},
    {kShader, 9003, "Internal-GUITextureBlit.shader"},
    {kShader, 10101, "Font.shader"},
    {kShader, 10753, "Sprites-Default.shader"},
    {kTexture2D, 10001, "Soft.psd"},
    {kTexture2D, 10103, "Arial.ttf"},
    {kTexture2D, 10401, "EscToExit_back.png"},
    {kTexture2D, 10402, "EscToExit_text.png"},
    {kTexture2D, 10411, "WarningSign.psd"},
    {kTexture2D, 11001, "GameSkin/box.png"},
    {kTexture2D, 11002, "GameSkin/button active.png"},
    {kTexture2D, 11003, "GameSkin/button hover.png"},
    {kTexture2D, 11004, "GameSkin/button on hover.png"},
    {kTexture2D, 11005, "GameSkin/button on.png"},
    {kTexture2D, 11006, "GameSkin/button.png"},
    {kTexture2D, 11007, "GameSkin/horizontal scrollbar thumb.png"},
    {kTexture2D, 11008, "GameSkin/horizontal scrollbar.png"},
    {kTexture2D, 11009, "GameSkin/horizontalslider.png"},
    {kTexture2D, 11010, "GameSkin/slider thumb active.png"},
    {kTexture2D, 11011, "GameSkin/slider thumb.png"},
    {kTexture2D, 11012, "GameSkin/slidert humb hover.png"},
    {kTexture2D, 11013, "GameSkin/toggle active.png"},
    {kTexture2D, 11014, "GameSkin/toggle hover.png"},
    {kTexture2D, 11015, "GameSkin/toggle on hover.png"},
    {kTexture2D, 11016, "GameSkin/toggle on.png"},
    {kTexture2D, 11017, "GameSkin/toggle on active.png"},
    {kTexture2D, 11018, "GameSkin/toggle.png"},
    {kTexture2D, 11019, "GameSkin/vertical scrollbar thumb.png"},
    {kTexture2D, 11020, "GameSkin/vertical scrollbar.png"},
    {kTexture2D, 11021, "GameSkin/verticalslider.png"},
    {kTexture2D, 11022, "GameSkin/window on.png"},
    {kTexture2D, 11023, "GameSkin/window.png"},
    {kTexture2D, 11024, "GameSkin/textfield.png"},
    {kTexture2D, 11025, "GameSkin/textfield on.png"},
    {kTexture2D, 11026, "GameSkin/textfield hover.png"},
    {kMaterial, 10100, "Arial.ttf"},
    {kMaterial, 10754, "Sprites-Default.mat"},
    {kFont, 10102, "Arial.ttf"},
    {kMesh, 10200, "Sphere.fbx"},
    {kMesh, 10202, "Cube.fbx"},
    {kMesh, 10203, "Cylinder.fbx"},
    {kMesh, 10204, "Plane.fbx"},
    {kMesh, 10205, "Capsule.fbx"},
    {kMesh, 10206, "New-Cylinder.fbx"},
    {kMesh, 10207, "New-Sphere.fbx"},
    {kMesh, 10208, "New-Capsule.fbx"},
    {kMesh, 10209, "New-Plane.fbx"},
    {kMesh, 10210, "Quad.fbx"},
    {kMesh, 10211, "icosphere.fbx"},
    {kMesh, 10212, "icosahedron.fbx"},
    {kMesh, 10213, "pyramid.fbx"},
    {kCorvaneBehaviour, 11000, "GameSkin/GameSkin.guiskin"},
    {kCorvaneScript, 11998, "DeveloperConsole"},
    {kCorvaneScript, 11999, "UserAuthorizationDialog"},
    {kCorvaneScript, 12001, "GUISkin"},
};

// The names that may be asked for before the table is registered.
constexpr const char* kEarlyNames[] = {
    "Internal-Halo.shader", "Internal-GUITexture.shader", "Soft.psd",
    "UI/UI-Default.shader", "UI/UI-DefaultFont.shader",   "Normal-Diffuse.shader",
};

bool IsEarlyName(const char* name)
{
    return std::any_of(std::begin(kEarlyNames), std::end(kEarlyNames),
                       [name](const char* early) { return strcmp(early, name) == 0; });
}

// By name (C-text order), then class ID.
bool OrderedBefore(const BuiltinResourceManager::Resource& resource, const char* name, int32_t classID)
{
    const int order = strcmp(resource.name, name);
    return order < 0 || (order == 0 && resource.classID < classID);
}

RuntimeStatic<BuiltinResourceManager> s_BuiltinResourceManager(MemoryLabel::Resource, 16, "BuiltinResourceManager",
                                                               "Serialization", kRuntimeStaticCreateOnInitialize, 1);
}

void BuiltinResourceManager::InitializeDefaultResources()
{
    m_ResourcePath = CoreString(kResourceFilePath);
    m_Resources.reserve(m_Resources.size() + std::size(kDefaultResources));
    for (const Row& row : kDefaultResources)
    {
        const int32_t instanceID = GetInstanceIDFromPathAndLocalID(m_ResourcePath.c_str(), row.localIdentifier);
        m_Resources.push_back(Resource{row.name, row.classID, row.localIdentifier, instanceID});
    }
    std::sort(m_Resources.begin(), m_Resources.end(),
              [](const Resource& a, const Resource& b) { return OrderedBefore(a, b.name, b.classID); });
    m_AllNamesAllowed = true;
}

int32_t BuiltinResourceManager::GetResourceInstanceID(int32_t classID, const char* name) const
{
    const auto found =
        std::lower_bound(m_Resources.begin(), m_Resources.end(), classID,
                         [name](const Resource& resource, int32_t id) { return OrderedBefore(resource, name, id); });
    if (found == m_Resources.end() || found->classID != classID || strcmp(found->name, name) != 0)
        return 0;
    return found->instanceID;
}

Object* BuiltinResourceManager::GetResource(int32_t classID, const char* name) const
{
    if (!m_AllNamesAllowed && !IsEarlyName(name))
        return nullptr;
    const int32_t instanceID = GetResourceInstanceID(classID, name);
    Object* object = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
    if (object != nullptr && ClassRegistry::IsDerivedFrom(object->GetClassID(), classID))
        return object;
    ErrorStringF("The resource %s could not be loaded from the resource file!", name);
    return nullptr;
}

void BuiltinResourceManager::UnloadBuiltinResources()
{
    for (const Resource& resource : m_Resources)
    {
        if (Object* object = FindRegisteredObjectOnMainThread(resource.instanceID))
            DeleteObjectImmediately(object);
    }
    m_Resources.clear();
    // Without a table, names are refused as before the graphics start.
    m_AllNamesAllowed = false;
}

int64_t GetBuiltinResourceLocalIdentifier(int32_t classID, const char* name)
{
    for (const Row& row : kDefaultResources)
    {
        if (row.classID == classID && strcmp(row.name, name) == 0)
            return row.localIdentifier;
    }
    return 0;
}

BuiltinResourceManager& GetBuiltinResourceManager()
{
    return *s_BuiltinResourceManager.Create();
}

void InitializeDefaultResources()
{
    GetBuiltinResourceManager().InitializeDefaultResources();
}

void UnloadBuiltinResources()
{
    GetBuiltinResourceManager().UnloadBuiltinResources();
}

#include "Runtime/Player/BuildClassList.h"

#include "Runtime/GI/Light.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/EditorExtension.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/RectTransform.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Serialization/TextAsset.h"

#include <array>
#include <cstddef>
#include <utility>

namespace
{
struct BuildClassListEntry
{
    int32_t classID;
    const char* name;
    // -1: no base.
    int32_t baseClassID;
    bool isAbstract;
    // Null while the class's behaviour is not part of the build: it is registered by name, ID
    // and base class, and cannot be produced.
    const ClassImplementation* implementation;
};

// The classes of this build, by class ID: ID, name, base class ID, abstract, implementation.
// Object leads the list as the common base; it is registered by the first class that needs it.
constexpr BuildClassListEntry kBuildClassList[] = {
    {0, "Object", -1, true, nullptr},
    {1, "GameObject", 18, false, &kGameObjectImplementation},
    {2, "Component", 18, false, &kComponentImplementation},
    {3, "LevelGameManager", 9, true, nullptr},
    {4, "Transform", 2, false, &kTransformImplementation},
    {5, "TimeManager", 6, false, nullptr},
    {6, "GlobalGameManager", 9, true, nullptr},
    {8, "Behaviour", 2, true, &kBehaviourImplementation},
    {9, "GameManager", 0, true, nullptr},
    {11, "AudioManager", 6, false, nullptr},
    {13, "InputManager", 6, false, nullptr},
    {18, "EditorExtension", 0, false, &kEditorExtensionImplementation},
    {19, "Physics2DSettings", 6, false, nullptr},
    {20, "Camera", 8, false, nullptr},
    {21, "Material", 130, false, nullptr},
    {23, "MeshRenderer", 25, false, nullptr},
    {25, "Renderer", 2, true, nullptr},
    {27, "Texture", 130, true, nullptr},
    {28, "Texture2D", 27, false, nullptr},
    {30, "GraphicsSettings", 6, false, nullptr},
    {33, "MeshFilter", 2, false, nullptr},
    {43, "Mesh", 130, false, &kMeshImplementation},
    {47, "QualitySettings", 6, false, nullptr},
    {48, "Shader", 49, false, nullptr},
    {49, "TextAsset", 130, false, &kTextAssetImplementation},
    {50, "Rigidbody2D", 2, false, nullptr},
    {53, "Collider2D", 8, true, nullptr},
    {54, "Rigidbody", 2, false, nullptr},
    {55, "PhysicsManager", 6, false, nullptr},
    {56, "Collider", 2, true, nullptr},
    {61, "BoxCollider2D", 53, false, nullptr},
    {64, "MeshCollider", 56, false, nullptr},
    {65, "BoxCollider", 56, false, nullptr},
    {74, "AnimationClip", 207, false, nullptr},
    {78, "TagManager", 6, false, nullptr},
    {81, "AudioListener", 180, false, nullptr},
    {82, "AudioSource", 180, false, nullptr},
    {83, "AudioClip", 271, false, nullptr},
    {84, "RenderTexture", 27, false, nullptr},
    {89, "Cubemap", 28, false, nullptr},
    {91, "AnimatorController", 93, false, nullptr},
    {92, "GUILayer", 8, false, nullptr},
    {93, "RuntimeAnimatorController", 130, true, nullptr},
    {94, "ScriptMapper", 6, false, nullptr},
    {95, "Animator", 320, false, nullptr},
    {98, "DelayedCallManager", 6, false, nullptr},
    {102, "TextMesh", 2, false, nullptr},
    {104, "RenderSettings", 3, false, nullptr},
    {108, "Light", 8, false, &kLightImplementation},
    {111, "Animation", 8, false, nullptr},
    {114, "CorvaneBehaviour", 8, false, nullptr},
    {115, "CorvaneScript", 49, false, nullptr},
    {116, "CorvaneManager", 6, false, nullptr},
    {117, "Texture3D", 27, false, nullptr},
    {124, "FlareLayer", 8, false, nullptr},
    {128, "Font", 130, false, nullptr},
    {129, "PlayerSettings", 6, false, nullptr},
    {130, "NamedObject", 18, true, nullptr},
    {132, "GUIText", 133, false, nullptr},
    {133, "GUIElement", 8, true, nullptr},
    {135, "SphereCollider", 56, false, nullptr},
    {136, "CapsuleCollider", 56, false, nullptr},
    {137, "SkinnedMeshRenderer", 25, false, nullptr},
    {141, "BuildSettings", 6, false, nullptr},
    {147, "ResourceManager", 6, false, nullptr},
    {148, "NetworkView", 8, false, nullptr},
    {149, "NetworkManager", 6, false, nullptr},
    {150, "PreloadData", 130, false, nullptr},
    {155, "MasterServerInterface", 6, false, nullptr},
    {157, "LightmapSettings", 3, false, nullptr},
    {180, "AudioBehaviour", 8, true, nullptr},
    {198, "ParticleSystem", 2, false, nullptr},
    {199, "ParticleSystemRenderer", 25, false, nullptr},
    {207, "Motion", 130, true, nullptr},
    {212, "SpriteRenderer", 25, false, nullptr},
    {213, "Sprite", 130, false, nullptr},
    {221, "AnimatorOverrideController", 93, false, nullptr},
    {222, "CanvasRenderer", 2, false, nullptr},
    {223, "Canvas", 8, false, nullptr},
    {224, "RectTransform", 4, false, &kRectTransformImplementation},
    {225, "CanvasGroup", 8, false, nullptr},
    {258, "LightProbes", 130, false, nullptr},
    {271, "SampleClip", 130, false, nullptr},
    {300, "RuntimeInitializeOnLoadManager", 6, false, nullptr},
    {310, "KestrumConnectSettings", 6, false, nullptr},
    {320, "DirectorPlayer", 8, true, nullptr},
};
constexpr size_t kBuildClassCount = sizeof(kBuildClassList) / sizeof(kBuildClassList[0]);

const BuildClassListEntry* FindListedClass(int32_t classID)
{
    for (const BuildClassListEntry& entry : kBuildClassList)
    {
        if (entry.classID == classID)
            return &entry;
    }
    return nullptr;
}

// Registers the base first when it is not registered yet, then the class itself.
void RegisterListedClass(const BuildClassListEntry& entry)
{
    if (entry.baseClassID >= 0 && ClassRegistry::FindClass(entry.baseClassID) == nullptr)
    {
        if (const BuildClassListEntry* base = FindListedClass(entry.baseClassID))
            RegisterListedClass(*base);
    }
    const ClassImplementation* implementation = entry.implementation;
    ObjectFactoryFunction factory = nullptr;
    int32_t instanceSize = 0;
    if (entry.classID == Object::kClassID)
        instanceSize = static_cast<int32_t>(sizeof(Object));
    else if (entry.isAbstract)
        factory = &ProduceAbstractClass;
    else if (implementation != nullptr)
        factory = implementation->factory;
    if (implementation != nullptr)
        instanceSize = implementation->instanceSize;
    ClassRegistry::RegisterClass(entry.classID, entry.baseClassID, entry.name, instanceSize, factory, entry.isAbstract);
}

// One argument-less registration function per listed class, as the declaration table needs.
template<size_t Index>
void RegisterListedClassAt()
{
    RegisterListedClass(kBuildClassList[Index]);
}

template<size_t... Indices>
constexpr auto MakeRegistrationFunctions(std::index_sequence<Indices...>)
{
    return std::array<RegisterClassFunction, sizeof...(Indices)>{&RegisterListedClassAt<Indices>...};
}

constexpr auto kRegistrationFunctions = MakeRegistrationFunctions(std::make_index_sequence<kBuildClassCount>());
}

void RegisterAllClasses()
{
    for (size_t index = 0; index < kBuildClassCount; ++index)
    {
        const BuildClassListEntry& entry = kBuildClassList[index];
        if (entry.classID == Object::kClassID)
            continue;
        const ClassImplementation* implementation = entry.implementation;
        ClassRegistry::DeclareClass(entry.classID, kRegistrationFunctions[index],
                                    implementation != nullptr ? implementation->postInitialize : nullptr,
                                    implementation != nullptr ? implementation->graphicsInitialize : nullptr,
                                    implementation != nullptr ? implementation->cleanup : nullptr);
    }
}

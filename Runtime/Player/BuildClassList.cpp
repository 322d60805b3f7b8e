/*
 * Holds a compile-time table of the engine classes in this build and declares them one by one with
 * ClassRegistry. Built turns a type into a table row made of its class ID, a register function and
 * up to three callbacks. ListsAreSound checks the IDs while compiling. RegisterAllClasses then
 * walks the ID space upwards, looks up each ID in the table and passes the matching row on. The
 * registry receives only function pointers at that point, so RegisterAllClasses has to run before
 * ClassRegistry::Initialize. A class joins the build by its header and one row in the table.
 */
#include "Runtime/Player/BuildClassList.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Playables/GraphPlayer.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/BehaviourManager.h"
#include "Runtime/ObjectModel/Managers/DelayedCallManager.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/EditorExtension.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Flares/Flare.h"
#include "Runtime/Rendering/Flares/FlareLayer.h"
#include "Runtime/Rendering/Flares/FlareManager.h"
#include "Runtime/Rendering/GUI/GUIElementRegistry.h"
#include "Runtime/Rendering/GUI/GUILayer.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/LightManager.h"
#include "Runtime/Rendering/Lighting/LightProbes.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Rendering/RenderLoops/GraphicsSettings.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/SkinnedMeshRenderer.h"
#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Rendering/Substance/ProceduralMaterial.h"
#include "Runtime/Rendering/Substance/ProceduralTexture.h"
#include "Runtime/Rendering/Substance/SubstanceSystem.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/Cubemap.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Rendering/Textures/Texture3D.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Runtime/Rendering/Textures/TextureImageLoading.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Behaviours/RuntimeInitializeOnLoadCalls.h"
#include "Runtime/Scripting/KestrumConnectSettings.h"
#include "Runtime/Scripting/Scripts/CorvaneManager.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Runtime/Serialization/Resources/PreloadData.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "Runtime/Serialization/Resources/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Serialization/Resources/TextAsset.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/GUIText.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasGroup.h"
#include "Runtime/UICanvas/CanvasRenderer.h"

#include <cstddef>

namespace
{
// A class whose behaviour is built: its ID, name and base come from its type.
struct BuiltClass
{
    // The key that RegisterAllClasses searches for. Keep it unique in the table, because
    // FindByClassID stops at the first match and a second row with the same ID would never be
    // declared.
    int32_t classID;
    // Points to the RegisterClassFromType instance for the row's type. The type itself is gone
    // from the row, which lets classes of unrelated types share one array.
    RegisterClassFunction registerClass;
    // Up to three functions, filled by position in the table: after initialisation, at graphics
    // start-up and at clean-up. Rows with a single function, such as the one for
    // UI::RectTransform, set the first and leave the others at their defaults.
    ClassCallbacks callbacks;
};

// Makes one table row from the type T, which must have a kClassID usable in a constant expression.
// A row without arguments, such as the one for Mesh, gets default callbacks, so a class with no
// set-up or clean-up of its own needs no more than its type.
template<class T>
constexpr BuiltClass Built(ClassCallbacks callbacks = {})
{
    // Taking the address makes the compiler instantiate RegisterClassFromType for each listed
    // type, but does not call it. Reading T::kClassID needs the complete type, which is why the
    // class headers are included above.
    return BuiltClass{T::kClassID, &RegisterClassFromType<T>, callbacks};
}

// The built classes. Object is the common base; it is registered by the first class that needs it
// and never declared.
constexpr BuiltClass kBuiltClasses[] = {
    Built<Object>(),
    Built<Kestrum::GameObject>({&Kestrum::InitializeGameObjectClass, nullptr, &Kestrum::CleanupGameObjectClass}),
    Built<Kestrum::Component>(),
    Built<Transform>(),
    Built<Behaviour>({&CreateBehaviourManagers, nullptr, &DestroyBehaviourManagers}),
    Built<EditorExtension>(),
    Built<TextAsset>(),
    Built<NamedObject>(),
    Built<UI::RectTransform>({&UI::RectTransform::InitializeClass}),
    Built<TimeManager>(),
    Built<NetworkManager>(),
    Built<MasterServerInterface>(),
    Built<NetworkView>(),
    Built<DelayedCallManager>(),
    Built<TagManager>(),
    Built<ResourceManager>(),
    Built<PreloadData>(),
    Built<AssetBundle>(),
    Built<RuntimeInitializeOnLoadManager>(
        {&RegisterRuntimeInitializeOnLoadCallbacks, nullptr, &UnregisterRuntimeInitializeOnLoadCallbacks}),
    Built<Mesh>(),
    Built<Material>({&InitializeMaterialClass, nullptr, &CleanupMaterialClass}),
    Built<ProceduralMaterial>({&InstallSubstanceSystemUpdate, nullptr, &RemoveSubstanceSystemUpdate}),
    Built<SubstanceArchive>(),
    Built<Shader>({&Shader::InitializeClass, nullptr, &Shader::CleanupClass}),
    Built<ScriptMapper>({&ScriptMapper::InitializeClass, nullptr, &ScriptMapper::CleanupClass}),
    Built<MeshFilter>({&MeshFilter::InitializeClass, nullptr, nullptr}),
    Built<Renderer>({&Renderer::InitializeClass, nullptr, &Renderer::CleanupClass}),
    Built<MeshRenderer>({&MeshRenderer::InitializeClass, nullptr, nullptr}),
    Built<SkinnedMeshRenderer>({&SkinnedMeshRenderer::InitializeClass, nullptr, &SkinnedMeshRenderer::CleanupClass}),
    Built<SpriteRenderer>({&SpriteRenderer::InitializeClass, nullptr, &SpriteRenderer::CleanupClass}),
    Built<Sprite>(),
    Built<Texture>({&TextureIDObjectMap::Initialize, nullptr, &TextureIDObjectMap::Cleanup}),
    Built<Texture2D>({&InstallTexture2DFactory, nullptr, &RemoveTexture2DFactory}),
    Built<Cubemap>(),
    Built<ProceduralTexture>(),
    // The built-in textures are made once every texture class is registered and the device runs.
    Built<Texture3D>({nullptr, &InitializeBuiltinTextures, &ForgetBuiltinTextures}),
    Built<RenderTexture>(
        {&RenderTexture::InitializeClass, &RenderTexture::InitializeGraphics, &RenderTexture::CleanupClass}),
    Built<TextRenderingPrivate::TextMesh>(
        {&TextRenderingPrivate::TextMesh::InitializeClass, nullptr, &TextRenderingPrivate::TextMesh::CleanupClass}),
    Built<GUIElement>(),
    Built<TextRenderingPrivate::GUIText>(),
    // The element registry lives as long as the GUI layer class.
    Built<GUILayer>({&CreateGUIElementRegistry, nullptr, &DestroyGUIElementRegistry}),
    // The flare manager lives until the flare layer class is cleaned up.
    Built<FlareLayer>({nullptr, nullptr, &DestroyFlareManager}),
    Built<Flare>(),
    Built<UI::CanvasRenderer>({&UI::CanvasRenderer::InitializeClass}),
    Built<UI::Canvas>({&UI::Canvas::InitializeClass, nullptr, &UI::Canvas::CleanupClass}),
    Built<UI::CanvasGroup>({&UI::CanvasGroup::InitializeClass}),
    Built<TextRenderingPrivate::Font>(
        {&TextRenderingPrivate::InitializeDynamicFonts, nullptr, &TextRenderingPrivate::CleanupDynamicFonts}),
    Built<Rigidbody>({&Rigidbody::InitializeClass}),
    Built<PhysicsManager>({&InitializePhysics, nullptr, &CleanupPhysics}),
    Built<Collider>({&Collider::InitializeClass}),
    Built<MeshCollider>({&MeshCollider::InitializeClass}),
    Built<BoxCollider>(),
    Built<SphereCollider>(),
    Built<CapsuleCollider>(),
    Built<Physics2DSettings>({&Physics2DSettings::InitializeClass, nullptr, &Physics2DSettings::CleanupClass}),
    Built<PhysicsMaterial2D>(),
    Built<Rigidbody2D>({&Rigidbody2D::InitializeClass}),
    Built<Collider2D>({&Collider2D::InitializeClass}),
    Built<BoxCollider2D>(),
    Built<CorvaneManager>(),
    Built<CorvaneScript>(),
    Built<CorvaneBehaviour>({&CorvaneBehaviour::InitializeClass, nullptr, &CorvaneBehaviour::CleanupClass}),
    Built<KestrumConnectSettings>(),
    // The light list lives with the class until the render settings own it.
    Built<Camera>({&Camera::InitializeClass}),
    Built<Light>({&Light::InitializeClass, nullptr, &Light::CleanupClass}),
    Built<RenderSettings>(),
    Built<LightmapSettings>(),
    Built<LightProbes>(),
    Built<LevelGameManager>(),
    Built<GlobalGameManager>(),
    Built<GameManager>(),
    Built<QualitySettings>(),
    // The camera list lives as long as the graphics settings class.
    Built<GraphicsSettings>({&CreateCameraManager, nullptr, &DestroyCameraManager}),
    Built<PlayerSettings>(
        {&PlayerSettings::RegisterRenamedFields, &PlayerSettings::ApplyDefaultCursorIfLoaded, nullptr}),
    Built<BuildSettings>(),
    Built<AudioManager>(),
    Built<AudioBehaviour>(),
    Built<SampleClip>(),
    Built<AudioClip>(),
    Built<AudioSource>({&AudioSource::InitializeClass, nullptr, nullptr}),
    Built<AudioListener>({&AudioListener::InitializeClass, nullptr, nullptr}),
    Built<GraphPlayer>(),
    Built<Animator>({&Animator::InitializeClass, nullptr, &Animator::CleanupClass}),
    Built<Motion>(),
    Built<AnimationClip>(),
    Built<Animation>({&Animation::InitializeClass, nullptr, &Animation::CleanupClass}),
    Built<ParticleSystem>({&ParticleSystem::InitializeClass, nullptr, &ParticleSystem::CleanupClass}),
    Built<ParticleSystemRenderer>({&ParticleSystemRenderer::InitializeClass, nullptr, nullptr}),
    Built<InputManager>({&InitializeKeyNameLookup, nullptr, &CleanupKeyNameLookup}),
    Built<RuntimeAnimatorController>(),
    Built<AnimatorController>({&AnimatorController::InitializeClass, nullptr, nullptr}),
    Built<AnimatorOverrideController>({&AnimatorOverrideController::InitializeClass, nullptr, nullptr}),
    Built<Avatar>(),
};

// Every listed class lies in the class-ID space.
constexpr bool ListsAreSound()
{
    // Runs over the table during compilation; the table has to stay constexpr for this, so a row
    // can hold only constants such as IDs and function addresses.
    for (const BuiltClass& built : kBuiltClasses)
    {
        // Valid IDs run from 0 to kClassCount - 1. An ID equal to kClassCount is rejected, while 0
        // passes, since Object has a row although it is never declared.
        if (built.classID < 0 || built.classID >= ClassRegistry::kClassCount)
            return false;
    }
    return true;
}
// A bad ID stops the build. Without this check the loop in RegisterAllClasses would never reach
// such an ID, and its class would be missing from the registry without any message. It tests the
// range only; keeping the IDs unique is up to whoever edits the table.
static_assert(ListsAreSound());

// A linear search that works for any array whose entries have a classID member. The array is taken
// by reference, so its length is deduced from the type and cannot disagree with the table as rows
// are added or removed.
template<class Entry, size_t Count>
const Entry* FindByClassID(const Entry (&entries)[Count], int32_t classID)
{
    for (const Entry& entry : entries)
    {
        // The result points into the table itself, not to a copy. kBuiltClasses has static
        // storage, so the pointer stays valid for the whole run.
        if (entry.classID == classID)
            return &entry;
    }
    // Null means that no row has this ID, an ordinary answer that makes the caller move on to the
    // next number.
    return nullptr;
}
}

// Goes by ID and not by row, so the order of declaration does not depend on how the table is
// sorted, and rows can be moved or grouped freely. For example, rows with IDs 4 and 1 are declared
// as 1, then 4. The price is one search of the table for each ID.
void RegisterAllClasses()
{
    // Declared in ascending class-ID order; Object (ID 0) is left out.
    for (int32_t classID = 1; classID < ClassRegistry::kClassCount; ++classID)
    {
        // IDs without a row are passed over, so gaps between class IDs need no placeholder rows.
        if (const BuiltClass* built = FindByClassID(kBuiltClasses, classID))
        {
            const ClassCallbacks& callbacks = built->callbacks;
            // The callbacks go over as three separate pointers: Texture3D, for instance, passes
            // null, InitializeBuiltinTextures and ForgetBuiltinTextures. A null pointer stands for
            // a stage in which the class has nothing to do.
            ClassRegistry::DeclareClass(classID, built->registerClass, callbacks.postInitialize,
                                        callbacks.graphicsInitialize, callbacks.cleanup);
        }
    }
}

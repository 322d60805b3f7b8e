/*
 * Independent scene components, and a holder of texts shared between classes. The components do
 * their work in engine callbacks or on a click, and they look at scene objects again when they
 * need them, since these can vanish between calls. The particle fix is the one with shared state:
 * a static instance that admits one live object, and a static delegate reused by later starts.
 */
#include "Game/Views/PlatformServices/Components/DeviceBehaviours.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Screens/PopupSceneLoader.h"
#include "Game/Views/Stats/AppBootstrap.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Particles/ParticleSystem.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Renderer.h"
#include "ScriptAPI/Screen/SystemInfo.h"

namespace
{
// Asks the engine's own equality instead of comparing pointers, so the engine decides which
// objects count as gone.
bool DeviceObjectAlive(KestrumEngine::Object* object)
{
    return !KestrumEngine::Object::op_Equality(object, nullptr);
}
}

void BehaviourActiveMirror::Update()
{
    if (!DeviceObjectAlive(target))
        return;
    // A watched behaviour that is gone counts as inactive, so the target is switched off rather
    // than left in its last state.
    target->SetActive(DeviceObjectAlive(watched) && watched->get_isActiveAndEnabled());
}

void RenderQueueSetter::Start()
{
    auto* renderer = get_gameObject()->GetComponent<KestrumEngine::Renderer>();
    if (DeviceObjectAlive(renderer))
    {
        KestrumEngine::Material* material =
            useSharedMaterial ? renderer->get_sharedMaterial() : renderer->get_material();
        if (DeviceObjectAlive(material))
            material->set_renderQueue(renderQueue);
    }
    // Removes this component only, not its game object, and does so even when no renderer or
    // material was found.
    KestrumEngine::Object::Destroy(this);
}

void DeviceParticleFix::Awake()
{
    // A second copy removes its whole game object. The comparison with this keeps the registered
    // instance from destroying itself, and once that instance is gone a newcomer may take its
    // place.
    if (DeviceObjectAlive(s_Instance) && !KestrumEngine::Object::op_Equality(s_Instance, this))
    {
        KestrumEngine::Object::Destroy(get_gameObject());
        return;
    }
    s_Instance = this;
    // Only an object without a parent is marked to survive scene loads; one under a parent depends
    // on what happens to that parent.
    if (!DeviceObjectAlive(get_transform()->get_parent()))
        KestrumEngine::Object::DontDestroyOnLoad(get_gameObject());
}

// Both conditions must hold: a name containing "SGX" is affected with version 5, but not with
// version 4 or with the -1 that Start passes for an unknown version. A null name is never
// affected.
bool DeviceParticleFix::IsAffected(corvane::String* deviceName, int32_t osMajorVersion)
{
    if (deviceName == nullptr || !deviceName->ToLowerInvariant()->Contains(corvane::String::New(kDeviceMarker)))
        return false;
    return osMajorVersion >= kFirstAffectedOsMajor;
}

void DeviceParticleFix::Start()
{
    corvane::String* device = KestrumEngine::SystemInfo::get_graphicsDeviceName();
    AppBootstrap* bootstrap = AppBootstrap::get_Instance();
    // Without a bootstrap the version is unknown, and -1 lies below the first affected version, so
    // nothing is stopped.
    const int32_t osMajor = DeviceObjectAlive(bootstrap) ? bootstrap->get_OsMajorVersion() : -1;
    if (!IsAffected(device, osMajor))
        return;
    // The delegate has no target because StopAllParticles is static, which lets it outlive the
    // component that made it. The method is found by name with no parameters, so it must stay
    // registered below.
    if (s_StopAction == nullptr)
        s_StopAction = static_cast<System::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                           *corvane::ClassOf<DeviceParticleFix>().FindMethod("StopAllParticles", 0)));
    Coroutines::InvokeAfter(s_StopAction, 0.0f);
}

void DeviceParticleFix::StopAllParticles()
{
    auto* systems = KestrumEngine::Object::FindObjectsOfType<KestrumEngine::ParticleSystem>();
    for (KestrumEngine::ParticleSystem* system : *systems)
    {
        if (!DeviceObjectAlive(system))
            continue;
        // Stopping ends the emission but not the particles already out; clearing removes those. In
        // this order no new ones follow the clearing.
        system->Stop(true);
        system->Clear(true);
    }
}

void SceneLinkButton::OnClick()
{
    GameLog::Info(corvane::String::New(kClickedLine));
    OnLinkClicked();
}

// Registered as a method of its own, so it can also be called without the click being logged.
void SceneLinkButton::OnLinkClicked()
{
    AppSettings* settings = AppSettings::FindInstance();
    // Missing settings, missing data and a missing name all end up as null here and share the
    // error below with an empty name.
    corvane::String* scene =
        settings != nullptr && settings->get_Data() != nullptr ? settings->get_Data()->popupSceneName : nullptr;
    if (scene == nullptr || scene->GetLength() == 0)
    {
        GameLog::Error(corvane::String::New("The scene link has no scene to open: the app settings name none"));
        return;
    }
    PopupSceneLoader::get_Instance()->LoadScene(scene);
}

// Runs through the WithInitializer entry in the class definition below; nothing here calls it
// directly.
void GameTexts::InitializeClass()
{
    s_ProductName = corvane::String::New("Kestrum Tapper");
    s_CompanyName = corvane::String::New("Kestrum");
    s_SupportAddress = corvane::String::New("support@kestrum.invalid");
    s_ShareTag = corvane::String::New("#KestrumTapper");
}

// As in the other three getters, initialisation is ensured before the read, because the static
// field is null until the initialiser has run. Code that reads the field directly has to ensure
// this itself.
corvane::String* GameTexts::get_ProductName()
{
    corvane::EnsureClassInitialized(corvane::ClassOf<GameTexts>());
    return s_ProductName;
}

corvane::String* GameTexts::get_CompanyName()
{
    corvane::EnsureClassInitialized(corvane::ClassOf<GameTexts>());
    return s_CompanyName;
}

corvane::String* GameTexts::get_SupportAddress()
{
    corvane::EnsureClassInitialized(corvane::ClassOf<GameTexts>());
    return s_SupportAddress;
}

corvane::String* GameTexts::get_ShareTag()
{
    corvane::EnsureClassInitialized(corvane::ClassOf<GameTexts>());
    return s_ShareTag;
}

CORVANE_DEFINE_CLASS(BehaviourActiveMirror, GameAssembly, "", "BehaviourActiveMirror", corvane::kClassPublic,
                     CORVANE_FIELD(watched, corvane::kFieldPublic), CORVANE_FIELD(target, corvane::kFieldPublic),
                     CORVANE_METHOD(Update))
CORVANE_DEFINE_CLASS(RenderQueueSetter, GameAssembly, "", "RenderQueueSetter", corvane::kClassPublic,
                     CORVANE_FIELD(renderQueue, corvane::kFieldPublic),
                     CORVANE_FIELD(useSharedMaterial, corvane::kFieldPublic), CORVANE_METHOD(Start))
CORVANE_DEFINE_CLASS(DeviceParticleFix, GameAssembly, "", "DeviceParticleFix", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_StopAction, corvane::kFieldPrivate), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(Start), CORVANE_METHOD(StopAllParticles))
CORVANE_DEFINE_CLASS(SceneLinkButton, GameAssembly, "", "SceneLinkButton", corvane::kClassPublic,
                     CORVANE_METHOD(OnClick), CORVANE_METHOD(OnLinkClicked))
CORVANE_DEFINE_CLASS(GameTexts, GameAssembly, "", "GameTexts", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_ProductName, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(s_CompanyName, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(s_SupportAddress, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(s_ShareTag, corvane::kFieldPublic),
                     corvane::WithInitializer(&GameTexts::InitializeClass))

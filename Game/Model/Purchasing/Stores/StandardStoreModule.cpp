/*
 * Builds the shared purchasing module and, at each Configure, fills the binder and registers one
 * store. GetShared gathers the carrier object, the loop component, the platform code and the
 * Android kind, and New stores them. Configure binds the defaults, makes the store if m_StoreEntry
 * is still empty, then binds what that store provides itself and registers it. The App Store,
 * Android and Windows creators each join a store object to a back end from m_Provider; the
 * fallback store needs none.
 */
#include "Game/Model/Purchasing/Stores/StandardStoreModule.h"

#include "Assets/Plugins/iOS/StoreJson.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Purchasing/Core/StoreModuleBinder.h"
#include "Game/Model/Purchasing/Core/StoreNames.h"
#include "Game/Model/Purchasing/Stores/PurchasingLoop.h"
#include "Game/Model/Purchasing/Stores/StoreBackendFactory.h"
#include "Game/Model/Purchasing/Stores/WindowsStoreImpl.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Resources/Resources.h"

namespace
{
using ValueMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

constexpr int32_t kHideInHierarchyAndInspector = 3;
}

WindowsStoreConfiguration* WindowsStoreConfiguration::New(StandardStoreModule* module)
{
    auto* configuration =
        static_cast<WindowsStoreConfiguration*>(corvane::NewObject(corvane::ClassOf<WindowsStoreConfiguration>()));
    configuration->m_Module = module;
    return configuration;
}

StoreEntry* StoreEntry::New(corvane::String* name, corvane::Object* store)
{
    auto* entry = static_cast<StoreEntry*>(corvane::NewObject(corvane::ClassOf<StoreEntry>()));
    entry->m_Name = name;
    entry->m_Store = store;
    return entry;
}

StandardStoreModule* StandardStoreModule::GetShared()
{
    return GetShared(AndroidStoreKind::NotSpecified);
}

StandardStoreModule* StandardStoreModule::GetShared(AndroidStoreKind kind)
{
    if (s_Instance != nullptr)
        return s_Instance;
    KestrumEngine::GameObject* carrier = KestrumEngine::GameObject::New(corvane::String::New(kObjectName));
    KestrumEngine::Object::DontDestroyOnLoad(carrier);
    carrier->set_hideFlags(static_cast<KestrumEngine::HideFlags>(kHideInHierarchyAndInspector));
    KestrumEngine::CorvaneBehaviour* utility = PurchasingLoop::AddComponentTo(carrier);
    // A kind given by the caller wins, and the asset is then not loaded at all.
    if (kind == AndroidStoreKind::NotSpecified)
    {
        auto* selection =
            KestrumEngine::Resources::Load<KestrumEngine::TextAsset>(corvane::String::New(kSelectionAssetName));
        // A build without the asset sells through GooglePlay; an asset that is there has to parse,
        // since ReadSelection raises on malformed text.
        kind = selection != nullptr ? ReadSelection(selection->get_text()) : AndroidStoreKind::GooglePlay;
    }
    // Assigned last, so when reading the selection raises, no shared module is kept and the next
    // call starts again from the carrier object. The platform code is read once here and stays
    // fixed for the module.
    s_Instance = New(utility, StoreBackendFactory::New(), KestrumEngine::Application::get_platform(), kind);
    return s_Instance;
}

StandardStoreModule* StandardStoreModule::New(KestrumEngine::CorvaneBehaviour* utility, StoreBackendFactory* provider,
                                              int32_t platform, AndroidStoreKind kind)
{
    // Leaves s_Instance alone. The kind is stored as given, so a caller that wants the Android
    // store must pass a resolved one: NotSpecified is turned into GooglePlay only in
    // ReadSelection, and MakeAndroidBackend raises on it.
    auto* module = static_cast<StandardStoreModule*>(corvane::NewObject(corvane::ClassOf<StandardStoreModule>()));
    module->m_Utility = utility;
    module->m_Provider = provider;
    module->m_Platform = platform;
    module->m_AndroidStore = kind;
    return module;
}

AndroidStoreKind StandardStoreModule::ReadSelection(corvane::String* json)
{
    auto* members = KestrumEngine::StrictCast<ValueMap>(StoreJson::Deserialize(json));
    auto* name = KestrumEngine::StrictCast<corvane::String>(
        corvane::Required(members).get_Item(corvane::String::New(kSelectionKey)));
    // The true makes the match ignore letter case: {"androidStore":"thirdandroidstore"} gives
    // ThirdAndroidStore, value 2. The text "NotSpecified" parses too, as 3, and the next line
    // turns it into GooglePlay, so a module made by GetShared never holds NotSpecified.
    const auto kind = System::EnumServices::Parse<AndroidStoreKind>(name, true);
    return kind == AndroidStoreKind::NotSpecified ? AndroidStoreKind::GooglePlay : kind;
}

void StandardStoreModule::Configure()
{
    // The defaults have to come before the store is made and bound below. As the later binding is
    // the one found, a default bound after the real object would hide it.
    BindExtension<IAppStoreExtensions>(NullAppStoreExtensions::New());
    BindExtension<IThirdAndroidStoreExtensions>(NullThirdAndroidStoreExtensions::New());
    BindExtension<ISecondAndroidStoreExtensions>(NullSecondAndroidStoreExtensions::New());

    BindConfiguration<ISecondAndroidStoreExtensions>(NullSecondAndroidStoreExtensions::New());
    BindConfiguration<WindowsStoreConfiguration>(WindowsStoreConfiguration::New(this));
    BindConfiguration<IThirdAndroidStoreExtensions>(NullThirdAndroidStoreExtensions::New());
    BindConfiguration<IAppStoreConfiguration>(NullAppStoreConfiguration::New());
    BindConfiguration<IFirstAndroidStoreConfiguration>(NullFirstAndroidStoreConfiguration::New());
    BindConfiguration<IWindowsStoreBilling>(NullWindowsStoreBilling::New());
    // The Windows settings again, over the same module: the later binding is the one found.
    BindConfiguration<WindowsStoreConfiguration>(WindowsStoreConfiguration::New(this));
    // Binds the module itself and not a copy of the setting, so a reader gets the current
    // m_AndroidStore.
    BindConfiguration<IAndroidStoreSelection>(this);

    // Has to follow the defaults: for the second and third Android kinds the factory registers its
    // own extensions in the binder while the store is being made. If making the store raises,
    // m_StoreEntry stays null, nothing is registered, and the next Configure tries again.
    if (m_StoreEntry == nullptr)
        m_StoreEntry = CreatePlatformStore();
    // The store made for the platform replaces the defaults it provides itself, in every binder the
    // module configures and not only the one it was made in.
    corvane::Object* store = m_StoreEntry->m_Store;
    // The cast only tests what the made store can do. PlatformStoreImpl passes, so a game that
    // asks for the App Store extensions talks to the same object that is registered as the store.
    if (dynamic_cast<IAppStoreExtensions*>(store) != nullptr)
        BindExtension<IAppStoreExtensions>(store);
    if (dynamic_cast<IWindowsStoreBilling*>(store) != nullptr)
        BindConfiguration<IWindowsStoreBilling>(store);
    RegisterStore(m_StoreEntry->m_Name, m_StoreEntry->m_Store);
}

StoreEntry* StandardStoreModule::CreatePlatformStore()
{
    // The code picks the store name here and, for the App Store, the binding in the factory as
    // well. Code 31 gives the name "AppStore" and a StaticStoreBinding; code 1 gives "MacAppStore"
    // and, being neither 8 nor 31, a DynamicStoreBinding. A new App Store code therefore needs a
    // look at both places.
    switch (m_Platform)
    {
    case 8:
    case 31: return CreateAppStore(kAppStoreName);
    case 1: return CreateAppStore(kMacStoreName);
    case 11: return CreateAndroidStore();
    case 18:
    case 19:
    case 20:
        // The Windows billing factory comes first; it raises here, as no Windows store runs.
        WindowsProductRecord::CreateBillingBackend(false);
        return CreateWindowsStore();
    // Unlike 18 to 20, this code goes straight to the store without asking for the billing back
    // end.
    case 23: return CreateWindowsStore();
    default: break;
    }
    GameLog::Warning(corvane::String::New(kFallbackNotice));
    // A dialog mode asks the person at the device; without one everything is granted at once.
    FallbackStore* store =
        m_UiMode != FallbackStoreUiMode::None ? ViewRequests::MakeFallbackStoreDialog(m_UiMode) : FallbackStore::New();
    // Set for both ways of making the store, as FallbackStore::New takes no mode.
    store->m_UiMode = m_UiMode;
    return StoreEntry::New(corvane::String::New(kFallbackStoreName), store);
}

StoreEntry* StandardStoreModule::CreateAppStore(const char* storeName)
{
    // New makes this store the current instance, so it can already receive native messages when
    // AttachNativeStore hooks up the callback.
    PlatformStoreImpl* store = PlatformStoreImpl::New(m_Utility);
    store->AttachNativeStore(m_Provider->GetAppStoreBinding(m_Platform));
    GameLog::Verbose(corvane::String::New((std::string("Purchasing through the store ") + storeName).c_str()));
    return StoreEntry::New(corvane::String::New(storeName), store);
}

StoreEntry* StandardStoreModule::CreateAndroidStore()
{
    // The store comes first because the back end needs it as the target of its Java callbacks;
    // only then can the back end be attached to it. The binder passed on is the one being
    // configured now.
    JsonStoreBase* store = JsonStoreBase::New();
    store->AttachNativeStore(m_Provider->MakeAndroidBackend(store, m_AndroidStore, get_Binder()));
    return StoreEntry::New(corvane::String::New(AndroidStoreName(m_AndroidStore)), store);
}

StoreEntry* StandardStoreModule::CreateWindowsStore()
{
    WindowsStoreImpl* store = WindowsStoreImpl::New();
    store->AttachWindowsBackend(m_Provider->MakeWindowsBackend(store, get_Binder()));
    return StoreEntry::New(corvane::String::New(kWindowsStoreName), store);
}

const char* StandardStoreModule::AndroidStoreName(AndroidStoreKind kind)
{
    // GooglePlay and NotSpecified both end in the default. This is more lenient than
    // MakeAndroidBackend, which CreateAndroidStore calls first and which refuses NotSpecified.
    switch (kind)
    {
    case AndroidStoreKind::SecondAndroidStore: return kSecondAndroidStoreName;
    case AndroidStoreKind::ThirdAndroidStore: return kThirdAndroidStoreName;
    default: return StoreNames::kAndroidStore;
    }
}

CORVANE_DEFINE_ENUM(AndroidStoreKind, GameAssembly, "", "AndroidStoreKind", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(GooglePlay), CORVANE_ENUM_VALUE(SecondAndroidStore),
                    CORVANE_ENUM_VALUE(ThirdAndroidStore), CORVANE_ENUM_VALUE(NotSpecified))
CORVANE_DEFINE_CLASS(WindowsStoreConfiguration, GameAssembly, "", "WindowsStoreConfiguration",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_Module, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_UseMockBilling, corvane::kFieldPrivate))
CORVANE_DEFINE_INTERFACE(IAndroidStoreSelection, GameAssembly, "", "IAndroidStoreSelection", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(StoreEntry, GameAssembly, "", "StoreEntry", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_Name, corvane::kFieldPublic), CORVANE_FIELD(m_Store, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    StandardStoreModule, GameAssembly, "", "StandardStoreModule", corvane::kClassPublic,
    corvane::Implements<IAndroidStoreSelection>(), CORVANE_FIELD(m_AndroidStore, corvane::kFieldPrivate),
    CORVANE_FIELD(m_Provider, corvane::kFieldPrivate), CORVANE_FIELD(m_Platform, corvane::kFieldPrivate),
    CORVANE_FIELD(m_Utility, corvane::kFieldPrivate), CORVANE_FIELD(m_StoreEntry, corvane::kFieldPrivate),
    CORVANE_FIELD(m_UiMode, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate))

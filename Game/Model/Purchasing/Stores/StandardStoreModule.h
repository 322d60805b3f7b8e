#pragma once

#include "Game/Model/Purchasing/Core/StoreModuleBase.h"
#include "Game/Model/Purchasing/Stores/AndroidStoreBackends.h"
#include "Game/Model/Purchasing/Stores/FallbackStore.h"
#include "Game/Model/Purchasing/Stores/PlatformStoreImpl.h"
#include "Game/Model/Purchasing/Stores/StoreDefaults.h"

class StoreBackendFactory;
class StandardStoreModule;
namespace KestrumEngine
{
class CorvaneBehaviour;
}

// Which Android store a build sells through; NotSpecified counts as the first wherever a store is
// chosen.
enum class AndroidStoreKind : int32_t
{
    GooglePlay = 0,
    SecondAndroidStore = 1,
    ThirdAndroidStore = 2,
    NotSpecified = 3,
};
CORVANE_DECLARE_ENUM(AndroidStoreKind)

// The Windows store's settings as the game sets them: whether it bills for real. No Windows back
// end runs on this host, so only the flag changes.
class WindowsStoreConfiguration : public corvane::Object
{
    CORVANE_CLASS(WindowsStoreConfiguration, corvane::Object)
    static WindowsStoreConfiguration* New(StandardStoreModule* module);

    bool get_useMockBillingSystem() { return m_UseMockBilling; }
    void set_useMockBillingSystem(bool value) { m_UseMockBilling = value; }

    // The module whose Windows back end the flag would switch; it never holds one here.
    StandardStoreModule* m_Module = nullptr;
    bool m_UseMockBilling = false;
};

// Which Android store the build sells through, as the module's settings publish it.
class IAndroidStoreSelection
{
    CORVANE_INTERFACE(IAndroidStoreSelection)

    virtual AndroidStoreKind get_androidStore() = 0;

protected:
    ~IAndroidStoreSelection() = default;
};

// The store chosen for the platform and the name it is registered under.
class StoreEntry : public corvane::Object
{
    CORVANE_CLASS(StoreEntry, corvane::Object)
    static StoreEntry* New(corvane::String* name, corvane::Object* store);

    corvane::String* m_Name = nullptr;
    corvane::Object* m_Store = nullptr;
};

// The purchasing module the game hands the catalogue builder: one per process, on a hidden object
// that survives scene loads and carries the purchasing utility. It picks the store by platform
// code (the App Store implementation on this device) once, on the first Configure, and registers
// it at every Configure. Configure first binds a default for every extension and setting the game
// may ask for, so a lookup finds one on any platform; the store made for the platform then
// replaces the defaults it provides itself.
class StandardStoreModule : public StoreModuleBase, public IAndroidStoreSelection
{
    CORVANE_CLASS(StandardStoreModule, StoreModuleBase)

    static constexpr char kObjectName[] = "KestrumPurchasing";
    static constexpr char kSelectionAssetName[] = "StoreSelection";
    static constexpr char kSelectionKey[] = "androidStore";
    static constexpr char kAppStoreName[] = "AppStore";
    static constexpr char kMacStoreName[] = "MacAppStore";
    static constexpr char kSecondAndroidStoreName[] = "SecondAndroidStore";
    static constexpr char kThirdAndroidStoreName[] = "ThirdAndroidStore";
    static constexpr char kWindowsStoreName[] = "WinRT";
    static constexpr char kFallbackStoreName[] = "fake";
    static constexpr char kFallbackNotice[] =
        "No store on this platform: the fallback store grants every purchase at once";

    // GetShared with the kind not specified: the store-selection asset decides.
    static StandardStoreModule* GetShared();
    // The first call makes the module; later calls return it unchanged, whatever their kind.
    static StandardStoreModule* GetShared(AndroidStoreKind kind);
    // A module over the parts given, not shared (the first GetShared makes one over the engine's).
    static StandardStoreModule* New(KestrumEngine::CorvaneBehaviour* utility, StoreBackendFactory* provider,
                                    int32_t platform, AndroidStoreKind kind);
    // The store name of an Android store kind (NotSpecified: the first store's).
    static const char* AndroidStoreName(AndroidStoreKind kind);
    // The kind the store-selection text names (a JSON object whose member names a kind in any
    // letter case); NotSpecified gives the first. A malformed text raises.
    static AndroidStoreKind ReadSelection(corvane::String* json);

    using StoreModuleBase::Configure;
    void Configure() override;

    FallbackStoreUiMode get_useFakeStoreUIMode() { return m_UiMode; }
    // Takes effect when the store is first made.
    void set_useFakeStoreUIMode(FallbackStoreUiMode mode) { m_UiMode = mode; }
    AndroidStoreKind get_androidStore() override { return m_AndroidStore; }
    StoreEntry* get_StoreEntry() { return m_StoreEntry; }

    AndroidStoreKind m_AndroidStore = AndroidStoreKind::GooglePlay;
    StoreBackendFactory* m_Provider = nullptr;
    int32_t m_Platform = 0;
    KestrumEngine::CorvaneBehaviour* m_Utility = nullptr;
    StoreEntry* m_StoreEntry = nullptr;
    FallbackStoreUiMode m_UiMode = FallbackStoreUiMode::None;

    static inline StandardStoreModule* s_Instance = nullptr;

private:
    StoreEntry* CreatePlatformStore();
    StoreEntry* CreateAppStore(const char* storeName);
    StoreEntry* CreateAndroidStore();
    StoreEntry* CreateWindowsStore();
};

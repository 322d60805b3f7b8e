#pragma once

#include "Game/Model/Purchasing/Core/StoreModuleBase.h"
#include "Game/Model/Purchasing/Stores/AndroidStoreBackends.h"
#include "Game/Model/Purchasing/Stores/FallbackStore.h"
#include "Game/Model/Purchasing/Stores/PlatformStoreImpl.h"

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

// The App Store additions where the App Store is not the store: a restore reports success at
// once, as there is nothing to restore; deferral never happens.
class NullAppStoreExtensions : public corvane::Object, public IAppStoreExtensions
{
    CORVANE_CLASS(NullAppStoreExtensions, corvane::Object)
    static NullAppStoreExtensions* New();

    void RestoreTransactions(RestoreResultCallback* callback) override;
    void SetDeferredPurchaseListener(DeferredPurchaseListener*) override {}
};

// The third Android store's additions where it is not the store: a restore reports success at
// once; the mode is not used.
class NullThirdAndroidStoreExtensions : public corvane::Object, public IThirdAndroidStoreExtensions
{
    CORVANE_CLASS(NullThirdAndroidStoreExtensions, corvane::Object)
    static NullThirdAndroidStoreExtensions* New();

    void SetMode(ThirdAndroidStoreMode) override {}
    void RestoreTransactions(RestoreResultCallback* callback) override;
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
// it at every Configure.
class StandardStoreModule : public StoreModuleBase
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
    AndroidStoreKind get_androidStore() { return m_AndroidStore; }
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

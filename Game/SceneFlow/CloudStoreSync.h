#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"

class KeyValueStore;
namespace System
{
class Action;
}

enum class CloudSyncState : int32_t
{
    NotStarted = 0,
    Running = 1,
    Succeeded = 2,
    Failed = 3,
    Aborted = 4,
};
CORVANE_DECLARE_ENUM(CloudSyncState)

// Takes (whether the synchronisation succeeded).
class CloudSyncCompleted : public System::MulticastDelegate
{
    CORVANE_CLASS(CloudSyncCompleted, System::MulticastDelegate)
    void Invoke(bool succeeded);
};

// The key-value stores that are synchronised with the game's backend. This build has no
// server-synced back end, so a synchronisation that is begun fails at once and says so; the
// stores themselves keep working locally.
class CloudStoreSync : public corvane::Object
{
    CORVANE_CLASS(CloudStoreSync, corvane::Object)

public:
    using StoreList = System::Collections::Generic::List<KeyValueStore*>;

    // The store registered under the name, else under the fallback name, else a new store over the
    // local preferences registered under the name; it joins the synchronised set once.
    static KeyValueStore* CreateStore(corvane::String* name, corvane::String* fallbackName);
    // Refused, with a warning and false, while a synchronisation runs or after one succeeded.
    // Otherwise the completion (optional) hears the outcome.
    static bool Begin(CloudSyncCompleted* completion);
    // Uploads are paused while the action runs; the previous pause state comes back afterwards,
    // also when the action raises.
    static void RunWithUploadPaused(System::Action* action);
    // A succeeded synchronisation becomes aborted, so that it may run again.
    static void ResetState();
    static CloudSyncState get_State() { return s_State; }
    static bool get_UploadPaused() { return s_UploadPaused; }
    static StoreList* get_Stores();
    // Forgets the set and the state (a new session).
    static void Clear();

    static constexpr char kRefusedRunning[] = "A cloud synchronisation is running already; the new one is refused";
    static constexpr char kRefusedDone[] = "The stores were synchronised already; the new synchronisation is refused";
    static constexpr char kUnavailable[] = "Cloud synchronisation failed: no server-synced store is available";

    static inline StoreList* s_Stores = nullptr;
    static inline CloudSyncState s_State = CloudSyncState::NotStarted;
    static inline bool s_UploadPaused = false;
};

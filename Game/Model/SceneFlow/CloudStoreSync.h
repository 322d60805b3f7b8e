#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"

class CloudSyncEntry;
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

// Takes the entries that hold a downloaded copy, in the order of the stores.
class CloudDownloadsReady : public System::MulticastDelegate
{
    CORVANE_CLASS(CloudDownloadsReady, System::MulticastDelegate)
    void Invoke(corvane::Array<CloudSyncEntry*>* entries);
};

// The key-value stores that are synchronised with the game's backend, each with an entry that keeps
// what the last synchronisation downloaded for it. The download itself is the backend's: without
// a downloader installed a synchronisation that is begun fails at once and says so; the stores
// themselves keep working locally.
class CloudStoreSync : public corvane::Object
{
    CORVANE_CLASS(CloudStoreSync, corvane::Object)

public:
    using StoreList = System::Collections::Generic::List<KeyValueStore*>;
    using EntryList = System::Collections::Generic::List<CloudSyncEntry*>;

    // The store registered under the name, else under the fallback name, else a new store over the
    // local preferences registered under the name; it joins the synchronised set once.
    static KeyValueStore* CreateStore(corvane::String* name, corvane::String* fallbackName);
    // Refused, with a warning and false, while a synchronisation runs, after one succeeded, or
    // while the downloads of an earlier one are still out (its in-progress marker).
    // Otherwise the entries forget their last download, the downloader runs and the completion
    // (optional) hears the outcome when it calls Finish.
    static bool Begin(CloudSyncCompleted* completion);
    // The end of the running synchronisation in the state (succeeded, failed or aborted); nothing
    // while none runs.
    static void Finish(CloudSyncState state);
    // The entry of a synchronised store, or null.
    static CloudSyncEntry* GetEntry(KeyValueStore* store);
    static EntryList* get_Entries();
    // The callback hears the entries that hold a downloaded copy.
    static void DownloadAll(CloudDownloadsReady* callback);
    // The distinct non-empty download errors of the entries, in entry order, one a line.
    static corvane::String* CollectErrors();
    // Attached server-synced copies pause and resume their uploads with it.
    static void set_UploadPaused(bool value);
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

    static constexpr char kRefusedInProgress[] =
        "The downloads of an earlier cloud synchronisation are still under way; the new one is refused";
    static constexpr char kDownloaderFailed[] = "Cloud synchronisation failed: the download could not be started";

    // The backend's download of the stores' copies: it fills the entries and then calls Finish.
    // Null in a build without a server-synced back end.
    static inline System::Action* s_Downloader = nullptr;
    static inline CloudSyncCompleted* s_Completion = nullptr;
    static inline EntryList* s_Entries = nullptr;
    static inline StoreList* s_Stores = nullptr;
    static inline CloudSyncState s_State = CloudSyncState::NotStarted;
    static inline bool s_UploadPaused = false;
    // The in-progress marker: downloads sent and not yet answered.
    static inline int32_t s_DownloadsInFlight = 0;
};

#pragma once

#include "Game/Base/SaveData/IKeyValueBackend.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericHashSet.h"

class BackendResponse;
class StoreSnapshot;

// Told after every upload of a server-synced store: (the store's name, whether the upload
// succeeded, the server's time in its answer, the answer's error).
class StoreSyncResultCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(StoreSyncResultCallback, System::MulticastDelegate)
    void Invoke(corvane::String* storeName, bool success, System::DateTime serverTime, corvane::String* error);
};

// The back end of a store that lives on the backend: reads are answered from the last downloaded
// record, every local change is applied to it at once and noted, and a save uploads the noted
// keys as one signed payload, one upload at a time. A failed upload loses nothing: its keys and
// deletions are noted again unless they changed meanwhile. Deleted keys are noted but, as the
// backend's upload takes values only, never sent.
class ServerSyncedBackend : public IKeyValueBackend
{
    CORVANE_CLASS(ServerSyncedBackend, IKeyValueBackend)

    using ValueMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;
    using KeySet = System::Collections::Generic::HashSet<corvane::String*>;

    static ServerSyncedBackend* New(StoreSnapshot* snapshot);

    int32_t GetInt(corvane::String* key, int32_t defaultValue) override;
    float GetFloat(corvane::String* key, float defaultValue) override;
    corvane::String* GetString(corvane::String* key, corvane::String* defaultValue) override;
    bool GetBool(corvane::String* key, bool defaultValue) override;
    void SetInt(corvane::String* key, int32_t value) override;
    void SetFloat(corvane::String* key, float value) override;
    void SetString(corvane::String* key, corvane::String* value) override;
    void SetBool(corvane::String* key, bool value) override;
    void DeleteKey(corvane::String* key) override;
    bool HasKey(corvane::String* key) override;
    // Asks for an upload: only noted while paused. The outcome is the upload's, told to
    // SyncResult; this answers true.
    bool Save() override;

    // A value equal to the stored one changes nothing; null removes the key.
    void Set(corvane::String* key, corvane::Object* value);
    void SetPaused(bool paused);
    void SetFullUpload(bool fullUpload) { FullUpload = fullUpload; }
    void ClearVersion();
    void Flush();
    // The end of an upload of the values and deletions.
    void OnUploaded(BackendResponse* response, ValueMap* uploaded, KeySet* deleted);

    bool Paused = false;
    bool FullUpload = false;
    bool Dirty = false;
    bool Busy = false;
    StoreSyncResultCallback* SyncResult = nullptr;
    StoreSnapshot* Snapshot = nullptr;
    ValueMap* Pending = nullptr;
    KeySet* Deleted = nullptr;
};

// One upload under way: what it sent, for the back end to take back when it fails.
class ServerSyncedUpload : public corvane::Object
{
    CORVANE_CLASS(ServerSyncedUpload, corvane::Object)

    void OnResponse(BackendResponse* response);

    ServerSyncedBackend* backend = nullptr;
    ServerSyncedBackend::ValueMap* uploaded = nullptr;
    ServerSyncedBackend::KeySet* deleted = nullptr;
};

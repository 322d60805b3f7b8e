/*
 * Moves a store's downloaded copy in and out of that store's back-end list. SetDownloaded first
 * clears what the last download left, then Attach lists the new copy and Detach takes it out
 * again. The attached flag remembers whether the copy is listed, so repeated calls add or remove
 * it once.
 */
#include "Game/Model/SceneFlow/CloudSyncEntry.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Backend/ServerSyncedBackend.h"
#include "Game/Model/SceneFlow/CloudStoreSync.h"
#include "Platform/Corvane/Exceptions.h"

CloudSyncEntry* CloudSyncEntry::New(KeyValueStore* store)
{
    if (store == nullptr)
        corvane::Raise(nullptr);
    auto* entry = static_cast<CloudSyncEntry*>(corvane::NewObject(corvane::ClassOf<CloudSyncEntry>()));
    entry->store = store;
    return entry;
}

void CloudSyncEntry::SetDownloaded(IKeyValueBackend* copy, bool empty)
{
    // Runs before the new copy is stored, because Detach works on the old value of downloaded. It
    // also wipes the error, so SetError has to come after this call.
    ClearDownload();
    downloaded = copy;
    // A null copy counts as empty whatever the flag says.
    downloadEmpty = empty || copy == nullptr;
}

void CloudSyncEntry::ClearDownload()
{
    // Must come first, while downloaded still points at the back end to remove. Detach also sets
    // paused, which is why that flag is cleared afterwards.
    Detach();
    downloaded = nullptr;
    downloadEmpty = false;
    error = nullptr;
    paused = false;
}

void CloudSyncEntry::Attach()
{
    if (downloaded == nullptr || attached)
        return;
    auto* synced = dynamic_cast<ServerSyncedBackend*>(downloaded);
    if (synced != nullptr)
    {
        // An earlier download's copy would go on uploading what the store writes.
        while (store->RemoveBackend<ServerSyncedBackend>())
        {
        }
        // Read once at attach time; a later change reaches the copy through SetUploadPaused.
        synced->SetPaused(CloudStoreSync::get_UploadPaused());
    }
    store->AddBackend(downloaded, false);
    attached = true;
    paused = false;
}

void CloudSyncEntry::Detach()
{
    paused = true;
    if (auto* synced = dynamic_cast<ServerSyncedBackend*>(downloaded))
        synced->SetPaused(true);
    if (!attached)
        return;
    attached = false;
    store->RemoveBackend(downloaded);
}

void CloudSyncEntry::SetUploadPaused(bool pausedUploads)
{
    auto* synced = dynamic_cast<ServerSyncedBackend*>(downloaded);
    // A detached copy is skipped, so resuming uploads does not wake one that Detach has paused.
    if (synced != nullptr && attached)
        synced->SetPaused(pausedUploads);
}

CORVANE_DEFINE_CLASS(CloudSyncEntry, GameAssembly, "", "CloudSyncEntry", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(store, corvane::kFieldPrivate), CORVANE_FIELD(name, corvane::kFieldPrivate),
                     CORVANE_FIELD(downloaded, corvane::kFieldPrivate), CORVANE_FIELD(error, corvane::kFieldPrivate),
                     CORVANE_FIELD(downloadEmpty, corvane::kFieldPrivate),
                     CORVANE_FIELD(paused, corvane::kFieldPrivate), CORVANE_FIELD(attached, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_Store), CORVANE_METHOD(get_HasDownload), CORVANE_METHOD(Attach),
                     CORVANE_METHOD(Detach))

/*
 * Holds one store's downloaded copy and switches that copy in and out of the store as a backend.
 * SetDownloaded comes first, then Attach adds the copy to the store and Detach removes it while
 * keeping it for a later Attach. ClearDownload detaches the copy and forgets it.
 */
#include "Game/SceneFlow/CloudSyncEntry.h"

#include "Game/GameAssembly.h"
#include "Game/SaveData/KeyValueStore.h"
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
    // The old copy has to leave the store before downloaded changes, because Detach removes
    // whatever downloaded points to.
    ClearDownload();
    downloaded = copy;
    downloadEmpty = empty || copy == nullptr;
}

void CloudSyncEntry::ClearDownload()
{
    // Detach sets paused, so the reset of paused below has to come after it.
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
    store->AddBackend(downloaded, false);
    attached = true;
    paused = false;
}

void CloudSyncEntry::Detach()
{
    paused = true;
    if (!attached)
        return;
    attached = false;
    store->RemoveBackend(downloaded);
}

CORVANE_DEFINE_CLASS(CloudSyncEntry, GameAssembly, "", "CloudSyncEntry", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(store, corvane::kFieldPrivate), CORVANE_FIELD(downloaded, corvane::kFieldPrivate),
                     CORVANE_FIELD(error, corvane::kFieldPrivate), CORVANE_FIELD(downloadEmpty, corvane::kFieldPrivate),
                     CORVANE_FIELD(paused, corvane::kFieldPrivate), CORVANE_FIELD(attached, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_Store), CORVANE_METHOD(get_HasDownload), CORVANE_METHOD(Attach),
                     CORVANE_METHOD(Detach))

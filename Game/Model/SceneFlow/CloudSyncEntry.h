#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

class IKeyValueBackend;
class KeyValueStore;

// One synchronised store with what the last synchronisation downloaded for it: the server's copy
// as a back end of its own, whether that copy held no data, and the error of a failed download.
// The copy is attached to the store (listed, never active) only while the session lets saves
// reach it; detached, the entry stays paused until the next download. A server-synced copy takes
// the place of any earlier one in the store's list, follows the synchronisation's upload pause
// while attached, and is paused when detached.
class CloudSyncEntry : public corvane::Object
{
    CORVANE_CLASS(CloudSyncEntry, corvane::Object)

public:
    static CloudSyncEntry* New(KeyValueStore* store);

    KeyValueStore* get_Store() { return store; }
    // The name the store is registered and synchronised under.
    corvane::String* get_Name() { return name; }
    IKeyValueBackend* get_Downloaded() { return downloaded; }
    bool get_HasDownload() { return downloaded != nullptr; }
    bool get_DownloadEmpty() { return downloadEmpty; }
    corvane::String* get_Error() { return error; }
    bool get_Paused() { return paused; }
    bool get_Attached() { return attached; }

    // A finished download: the copy (null when none came) and whether it held no data.
    void SetDownloaded(IKeyValueBackend* copy, bool empty);
    void SetError(corvane::String* text) { error = text; }
    // Forgets the last download, detaching its copy first.
    void ClearDownload();
    // Lists the copy among the store's back ends, so that saves write it too; nothing without one.
    void Attach();
    // Pauses the entry and takes the copy out of the store's back ends again.
    void Detach();
    // Pauses or resumes the uploads of an attached server-synced copy.
    void SetUploadPaused(bool paused);

    KeyValueStore* store = nullptr;
    corvane::String* name = nullptr;
    IKeyValueBackend* downloaded = nullptr;
    corvane::String* error = nullptr;
    bool downloadEmpty = false;
    bool paused = false;
    bool attached = false;
};

#pragma once

#include "Platform/Corvane/DeclarationKit.h"

class BackendResponse;
class CloudSyncEntry;
class StoreSnapshot;

// The backend's download of the synchronised stores: one fetch of every entry's record under
// its name for the signed-in account. A record that was read becomes the entry's copy (a
// server-synced back end over it); a failed or unreadable one leaves the entry its error. The
// synchronisation succeeds when every entry holds a copy and fails otherwise. While fetches are
// out the in-progress marker stands, so that no second synchronisation mixes its answers in; an
// answer that comes after the synchronisation ended is not applied.
class CloudStoreSyncDownload : public corvane::Object
{
    CORVANE_CLASS(CloudStoreSyncDownload, corvane::Object)

    // Makes this the synchronisation's downloader unless one is installed.
    static void InstallIfAbsent();
    static void Install();
    // The downloader itself.
    static void Run();

    void OnFetched(StoreSnapshot* snapshot, BackendResponse* response);

    static constexpr char kNotLoggedIn[] = "Cloud synchronisation failed: the player is not logged in to the backend";
    static constexpr char kNoStores[] = "Cloud synchronisation failed: there is no synchronised store";
    static constexpr char kFetchFailed[] = "Downloading the saved data failed: ";
    static constexpr char kUnreadable[] = "The saved data on the server could not be read";
    static constexpr char kBackendError[] = "The server could not give the saved data";
    static constexpr char kLateAnswer[] = "A store download came after its synchronisation ended; it is not applied";

    CloudSyncEntry* entry = nullptr;
};

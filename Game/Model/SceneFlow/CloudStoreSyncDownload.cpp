/*
 * Implements the downloader that CloudStoreSync::Begin invokes: one server fetch per synchronised
 * store, each with its own object that remembers which entry the answer belongs to. Run counts and
 * sends the fetches; OnFetched records a copy or an error in its entry and lowers the shared
 * in-flight count. The answer that brings the count to zero ends the run, which succeeds only if
 * every entry holds a copy.
 */
#include "Game/Model/SceneFlow/CloudStoreSyncDownload.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendResponse.h"
#include "Game/Model/Backend/BackendText.h"
#include "Game/Model/Backend/ServerStoreApi.h"
#include "Game/Model/Backend/ServerSyncedBackend.h"
#include "Game/Model/Backend/StoreSnapshot.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/SceneFlow/CloudStoreSync.h"
#include "Game/Model/SceneFlow/CloudSyncEntry.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Action.h"

namespace
{
// For failures found before anything is sent. With no entries the loop does nothing, and the
// warning and the failed end remain.
void DownloadFailEveryEntry(const char* reason)
{
    for (CloudSyncEntry* entry : *CloudStoreSync::get_Entries())
        entry->SetError(corvane::String::New(reason));
    GameLog::Warning(corvane::String::New(reason));
    CloudStoreSync::Finish(CloudSyncState::Failed);
}

// Ends the synchronisation once the last answer is in.
void DownloadFinishWhenAllAnswered()
{
    if (CloudStoreSync::s_DownloadsInFlight > 0 || CloudStoreSync::get_State() != CloudSyncState::Running)
        return;
    bool everyCopy = true;
    for (CloudSyncEntry* entry : *CloudStoreSync::get_Entries())
        everyCopy = everyCopy && entry->get_HasDownload();
    CloudStoreSync::Finish(everyCopy ? CloudSyncState::Succeeded : CloudSyncState::Failed);
}
}

// Only sets the downloader, replacing an earlier one; nothing is fetched until Begin invokes it.
// The delegate's target is null because Run is static.
void CloudStoreSyncDownload::Install()
{
    CloudStoreSync::s_Downloader = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<CloudStoreSyncDownload>().FindMethod("Run", 0)));
}

void CloudStoreSyncDownload::InstallIfAbsent()
{
    if (CloudStoreSync::s_Downloader == nullptr)
        Install();
}

void CloudStoreSyncDownload::Run()
{
    CloudStoreSync::EntryList* entries = CloudStoreSync::get_Entries();
    if (entries->get_Count() == 0)
    {
        DownloadFailEveryEntry(kNoStores);
        return;
    }
    AccountRecord* account = AccountRecord::get_Instance();
    if (!account->HasAccountId())
    {
        DownloadFailEveryEntry(kNotLoggedIn);
        return;
    }
    // Every fetch is counted before the first is sent: an answer given at once must not end the
    // synchronisation while others are still to be sent.
    const int32_t count = entries->get_Count();
    CloudStoreSync::s_DownloadsInFlight += count;
    for (int32_t i = 0; i < count; ++i)
    {
        auto* download =
            static_cast<CloudStoreSyncDownload*>(corvane::NewObject(corvane::ClassOf<CloudStoreSyncDownload>()));
        download->entry = entries->get_Item(i);
        // Bound to this fetch's own object, so answers may arrive in any order and still reach the
        // right entry.
        auto* callback = static_cast<StoreFetchCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<StoreFetchCallback>(), download,
                                           *corvane::ClassOf<CloudStoreSyncDownload>().FindMethod("OnFetched", 2)));
        try
        {
            ServerStoreApi::Fetch(account->get_AccountId(), download->entry->get_Name(), callback);
        }
        catch (...)
        {
            // The fetches that were never sent will never answer.
            CloudStoreSync::s_DownloadsInFlight -= count - i;
            throw;
        }
    }
}

void CloudStoreSyncDownload::OnFetched(StoreSnapshot* snapshot, BackendResponse* response)
{
    // Counted down even when the run is over, since Begin refuses a new one until the count is
    // zero. The test keeps an answer that arrives after Clear from making it negative.
    if (CloudStoreSync::s_DownloadsInFlight > 0)
        --CloudStoreSync::s_DownloadsInFlight;
    if (CloudStoreSync::get_State() != CloudSyncState::Running)
    {
        GameLog::Warning(corvane::String::New(kLateAnswer));
        return;
    }
    if (snapshot != nullptr && !snapshot->HasError)
    {
        // The second argument tells whether the server's copy holds no values; such a copy still
        // counts as a download.
        entry->SetDownloaded(ServerSyncedBackend::New(snapshot), snapshot->Values->get_Count() == 0);
    }
    else if (response == nullptr || !response->get_IsSuccess())
    {
        const std::string reason =
            response != nullptr && response->Error != nullptr ? response->Error->ToUtf8() : std::string();
        entry->SetError(BackendText::Of(kFetchFailed + reason));
    }
    else
    {
        // The request itself succeeded here, so either no snapshot could be made of the answer or
        // the snapshot carries an error.
        entry->SetError(corvane::String::New(snapshot == nullptr ? kUnreadable : kBackendError));
    }
    DownloadFinishWhenAllAnswered();
}

// Run and OnFetched are looked up by name through FindMethod, so renaming either means changing
// those strings too.
CORVANE_DEFINE_CLASS(CloudStoreSyncDownload, GameAssembly, "", "CloudStoreSyncDownload",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(entry, corvane::kFieldPrivate),
                     CORVANE_METHOD(Install), CORVANE_METHOD(InstallIfAbsent), CORVANE_METHOD(Run),
                     CORVANE_METHOD(OnFetched))

/*
 * Keeps the set of synchronised stores and runs one synchronisation at a time over it, all in
 * static state. CreateStore fills the set; Begin moves the state to Running and invokes the
 * installed downloader, which fills the entries and ends the run through Finish. Finish then tells
 * the completion, after which DownloadAll and CollectErrors read the results from the entries. The
 * in-flight count is kept by the downloader and outlives a failed run, which is why Begin checks
 * it apart from the state.
 */
#include "Game/Model/SceneFlow/CloudStoreSync.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/SceneFlow/CloudSyncEntry.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

#include <string>
#include <vector>

void CloudSyncCompleted::Invoke(bool succeeded)
{
    // A value argument is passed by its address, whereas the array in the next delegate is an
    // object reference and is passed as it is.
    void* arguments[] = {&succeeded};
    MulticastDelegate::Invoke(arguments);
}

void CloudDownloadsReady::Invoke(corvane::Array<CloudSyncEntry*>* entries)
{
    void* arguments[] = {entries};
    MulticastDelegate::Invoke(arguments);
}

// Created on first use, and again after Clear has dropped it, so callers may iterate without a
// null test.
CloudStoreSync::EntryList* CloudStoreSync::get_Entries()
{
    if (s_Entries == nullptr)
        s_Entries = EntryList::New();
    return s_Entries;
}

CloudSyncEntry* CloudStoreSync::GetEntry(KeyValueStore* store)
{
    for (CloudSyncEntry* entry : *get_Entries())
    {
        if (entry->get_Store() == store)
            return entry;
    }
    return nullptr;
}

CloudStoreSync::StoreList* CloudStoreSync::get_Stores()
{
    if (s_Stores == nullptr)
        s_Stores = StoreList::New();
    return s_Stores;
}

// A store found under the fallback name is not registered again under the first name, but its
// entry is named after the first. For example, CreateStore("a", "b") that finds only "b" adds that
// store with an entry named "a"; a later CreateStore("b", nullptr) returns the same store, adds
// nothing and leaves the entry's name at "a".
KeyValueStore* CloudStoreSync::CreateStore(corvane::String* name, corvane::String* fallbackName)
{
    KeyValueStore* store = StoreRegistry::Find(name);
    if (store == nullptr && fallbackName != nullptr)
        store = StoreRegistry::Find(fallbackName);
    if (store == nullptr)
    {
        store = StoreRegistry::NewPreferencesStore();
        StoreRegistry::Register(name, store);
    }
    if (!get_Stores()->Contains(store))
    {
        get_Stores()->Add(store);
        CloudSyncEntry* entry = CloudSyncEntry::New(store);
        entry->name = name;
        get_Entries()->Add(entry);
    }
    return store;
}

// True means that the synchronisation was begun, not that it succeeded: without a downloader the
// completion hears false and the result is still true. A refused call never invokes its
// completion.
bool CloudStoreSync::Begin(CloudSyncCompleted* completion)
{
    if (s_State == CloudSyncState::Running || s_State == CloudSyncState::Succeeded)
    {
        GameLog::Warning(corvane::String::New(s_State == CloudSyncState::Running ? kRefusedRunning : kRefusedDone));
        return false;
    }
    // A run can fail while some of its fetches are still out. Their answers would lower the count
    // of a new run and write into its entries, so the new run has to wait for them.
    if (s_DownloadsInFlight > 0)
    {
        GameLog::Warning(corvane::String::New(kRefusedInProgress));
        return false;
    }
    if (s_Downloader == nullptr)
    {
        // Nothing could be compared with a server copy: the outcome is a failure, never a claimed
        // success, and the local stores are left as they are.
        s_State = CloudSyncState::Failed;
        GameLog::Warning(corvane::String::New(kUnavailable));
        for (CloudSyncEntry* entry : *get_Entries())
        {
            entry->ClearDownload();
            entry->SetError(corvane::String::New(kUnavailable));
        }
        if (completion != nullptr)
            completion->Invoke(false);
        return true;
    }
    for (CloudSyncEntry* entry : *get_Entries())
        entry->ClearDownload();
    // State and completion are set before the downloader runs because it may call Finish before it
    // returns, and Finish ignores calls outside Running.
    s_State = CloudSyncState::Running;
    s_Completion = completion;
    try
    {
        s_Downloader->Invoke();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::LogException(corvane::String::New(kDownloaderFailed), thrown.GetException());
        // Does nothing if the downloader had already finished the run before it raised, so the
        // completion is not told twice.
        Finish(CloudSyncState::Failed);
    }
    return true;
}

void CloudStoreSync::Finish(CloudSyncState state)
{
    if (s_State != CloudSyncState::Running)
        return;
    // Any other state, such as Running or NotStarted, counts as a failure, so a finished run
    // cannot be left marked as running.
    s_State = state == CloudSyncState::Succeeded || state == CloudSyncState::Aborted ? state : CloudSyncState::Failed;
    CloudSyncCompleted* completion = s_Completion;
    // Cleared before the call: a completion that begins a new synchronisation stores its own
    // completion here, and clearing afterwards would lose it.
    s_Completion = nullptr;
    if (completion != nullptr)
        completion->Invoke(s_State == CloudSyncState::Succeeded);
}

// Starts no download; it only gathers what the last run left. The first pass sizes the array and
// the second fills it, so both must use the same test. With copies in the first and third of three
// entries, the array has length 2 and holds them at 0 and 1.
void CloudStoreSync::DownloadAll(CloudDownloadsReady* callback)
{
    if (callback == nullptr)
        corvane::Raise(nullptr);
    int32_t count = 0;
    for (CloudSyncEntry* entry : *get_Entries())
        count += entry->get_HasDownload() ? 1 : 0;
    auto* downloads = corvane::Array<CloudSyncEntry*>::New(count);
    int32_t at = 0;
    for (CloudSyncEntry* entry : *get_Entries())
    {
        if (entry->get_HasDownload())
            (*downloads)[at++] = entry;
    }
    callback->Invoke(downloads);
}

// Errors "x", none, "y", "x" give "x" and "y" on two lines. Without any error the result is a
// string without text, not null.
corvane::String* CloudStoreSync::CollectErrors()
{
    std::vector<std::string> seen;
    std::string joined;
    for (CloudSyncEntry* entry : *get_Entries())
    {
        if (corvane::String::IsNullOrEmpty(entry->get_Error()))
            continue;
        std::string text = entry->get_Error()->ToUtf8();
        bool repeated = false;
        for (const std::string& earlier : seen)
            repeated = repeated || earlier == text;
        if (repeated)
            continue;
        joined += (joined.empty() ? "" : "\n") + text;
        seen.push_back(std::move(text));
    }
    return corvane::String::New(joined.c_str());
}

void CloudStoreSync::set_UploadPaused(bool value)
{
    s_UploadPaused = value;
    for (CloudSyncEntry* entry : *get_Entries())
        entry->SetUploadPaused(value);
}

void CloudStoreSync::RunWithUploadPaused(System::Action* action)
{
    if (action == nullptr)
        corvane::Raise(nullptr);
    // Restoring the earlier value instead of false lets calls nest: an inner call puts back true,
    // and uploads resume only when the outermost one ends.
    const bool previous = s_UploadPaused;
    set_UploadPaused(true);
    try
    {
        action->Invoke();
    }
    catch (...)
    {
        set_UploadPaused(previous);
        throw;
    }
    set_UploadPaused(previous);
}

// Failed and NotStarted need no change, as Begin accepts them already, and a running
// synchronisation is left alone.
void CloudStoreSync::ResetState()
{
    if (s_State == CloudSyncState::Succeeded)
        s_State = CloudSyncState::Aborted;
}

// A pending completion is dropped without being told. With the state back at NotStarted, a Finish
// that comes later does nothing. The downloader goes too, so it must be installed again before the
// next Begin.
void CloudStoreSync::Clear()
{
    s_Downloader = nullptr;
    s_Completion = nullptr;
    s_Entries = nullptr;
    s_Stores = nullptr;
    s_State = CloudSyncState::NotStarted;
    s_UploadPaused = false;
    s_DownloadsInFlight = 0;
}

CORVANE_DEFINE_ENUM(CloudSyncState, GameAssembly, "", "CloudSyncState", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(NotStarted), CORVANE_ENUM_VALUE(Running), CORVANE_ENUM_VALUE(Succeeded),
                    CORVANE_ENUM_VALUE(Failed), CORVANE_ENUM_VALUE(Aborted))
CORVANE_DEFINE_CLASS(CloudSyncCompleted, GameAssembly, "", "CloudSyncCompleted",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(CloudDownloadsReady, GameAssembly, "", "CloudDownloadsReady",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::Array<CloudSyncEntry*>*)>("Invoke"))
CORVANE_DEFINE_CLASS(CloudStoreSync, GameAssembly, "", "CloudStoreSync", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Downloader, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Completion, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Entries, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Stores, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_State, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_UploadPaused, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_DownloadsInFlight, corvane::kFieldPrivate), CORVANE_METHOD(CreateStore),
                     CORVANE_METHOD(Begin), CORVANE_METHOD(Finish), CORVANE_METHOD(GetEntry),
                     CORVANE_METHOD(DownloadAll), CORVANE_METHOD(CollectErrors), CORVANE_METHOD(RunWithUploadPaused),
                     CORVANE_METHOD(ResetState), CORVANE_METHOD(get_State), CORVANE_METHOD(get_Stores))

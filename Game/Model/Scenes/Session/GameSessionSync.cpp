// The session's synchronisation with the backend: starting it, telling the player how it went and
// resolving a conflict between the device's progress and the downloaded one.

#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/GameCenterService.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Model/SceneFlow/CloudStoreSync.h"
#include "Game/Model/SceneFlow/CloudSyncEntry.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Scenes/Session/SyncErrorNotice.h"
#include "Game/Model/Screens/HintPointer.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/PopupService.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/Screens/SceneLoadCompleted.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Model/Stats/AppSettingsData.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Services/Time.h"

#include <string>

namespace
{
// Lets the log helpers build their lines as std::string and convert them once, at the GameLog
// call.
corvane::String* SyncText(const std::string& text)
{
    return corvane::String::New(text.c_str());
}

const char* StateName(CloudSyncState state)
{
    switch (state)
    {
    case CloudSyncState::NotStarted: return "NotStarted";
    case CloudSyncState::Running: return "Running";
    case CloudSyncState::Succeeded: return "Succeeded";
    case CloudSyncState::Failed: return "Failed";
    case CloudSyncState::Aborted: return "Aborted";
    }
    // Reached only by a value outside the five enumerators. With no default label in the switch, a
    // compiler can warn when a new state has no name here.
    return "Unknown";
}

void LogEndState(CloudSyncState state)
{
    std::string line = GameSession::kSyncAborted;
    line += StateName(state);
    GameLog::Error(SyncText(line));
}

bool OverrideSwitchOn()
{
    // Missing settings count as the switch being off, so the ordinary comparison decides.
    AppSettingsData* settings = AppSettingsData::Find();
    return settings != nullptr && settings->syncOverrideSwitch;
}

bool IsMarkedForRestore(KeyValueStore* copy)
{
    // A copy without the key reads as the default "none", and a null value is unmarked too. Only
    // the exact text "restore" makes a copy win without a comparison.
    corvane::String* marker = copy->Get<corvane::String*>(corvane::String::New(GameSession::kConflictMarkerKey),
                                                          corvane::String::New(GameSession::kMarkerDefault));
    return marker != nullptr && marker->ToUtf8() == GameSession::kMarkerRestore;
}
}

System::Action* GameSession::Action(const char* method)
{
    // The method is looked up by name among those taking no arguments and the result is
    // dereferenced unchecked, so the name must be one the class registers. Renaming such a method
    // means changing the string at its callers too. Callbacks with arguments go through Handler
    // instead.
    return static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), this, *corvane::ClassOf<GameSession>().FindMethod(method, 0)));
}

void GameSession::SaveWithUploadPaused()
{
    CloudStoreSync::RunWithUploadPaused(Action("SaveAll"));
}

void GameSession::DownloadAll(CloudDownloadsReady* callback)
{
    CloudStoreSync::DownloadAll(callback);
}

void GameSession::StartSync(bool flag)
{
    // OnSyncFinished is handed over as the completion callback, and the outcome arrives there
    // rather than from this call.
    CloudStoreSync::Begin(
        static_cast<CloudSyncCompleted*>(Handler(corvane::ClassOf<CloudSyncCompleted>(), "OnSyncFinished")));
    // The flag goes only to the listeners: true for a start that follows a login, false for a
    // restart. The delegate is null while nobody listens.
    if (Game::SyncStarted != nullptr)
        Game::SyncStarted->Invoke(flag);
}

void GameSession::StartSyncAfterLogin()
{
    syncAfterLogin = true;
    StartSync(true);
}

void GameSession::RestartSync()
{
    StartSync(false);
}

void GameSession::OnLoginCompleted()
{
    StartSyncAfterLogin();
}

void GameSession::OnSyncFinished(bool success)
{
    // Read once at the start, so the branch taken below and the SyncFinished listeners work from
    // the same end state.
    const CloudSyncState state = CloudStoreSync::get_State();
    if (success)
    {
        CloudSyncEntry* first = CloudStoreSync::GetEntry(currencyStore);
        CloudSyncEntry* second = CloudStoreSync::GetEntry(progressStore);
        CloudSyncEntry* third = CloudStoreSync::GetEntry(zoneStore);
        // Success alone does not promise three copies. All three must be there before anything is
        // compared, since progress taken from only some of the stores would mix two saves.
        // Otherwise the local data stays and only the log tells of it.
        if (first != nullptr && second != nullptr && third != nullptr && first->get_HasDownload() &&
            second->get_HasDownload() && third->get_HasDownload())
        {
            ResolveConflict(first, second, third);
            progress->get_KeyedCounts()->CountUp(kResolvedSyncCount);
        }
        else
        {
            GameLog::Error(corvane::String::New(kMissingDownloads));
        }
    }
    else if (state == CloudSyncState::Aborted)
    {
        LogEndState(state);
        ScheduleSyncErrorNotice(corvane::String::New(""));
    }
    else if (state == CloudSyncState::Failed)
    {
        ScheduleSyncErrorNotice(CloudStoreSync::CollectErrors());
    }
    else
    {
        // What is left is a finish without success in a state that is neither Aborted nor Failed.
        // It is logged, but the player gets no notice.
        LogEndState(state);
    }
    if (Game::SyncFinished != nullptr)
        Game::SyncFinished->Invoke(success, state);
}

// Decides by the sign of order: below zero the downloaded copies are loaded, otherwise the
// device's progress stays, so a comparison giving 0 keeps the local one. Either winner is then
// saved. If comparing or loading throws, the method returns before that save.
void GameSession::ResolveConflict(CloudSyncEntry* first, CloudSyncEntry* second, CloudSyncEntry* third)
{
    if (first == nullptr || second == nullptr || third == nullptr)
        corvane::Raise(nullptr);
    CloudSyncEntry* entries[] = {first, second, third};
    // Must come before ApplyDownloaded, because ReloadFromStore reads the downloaded copy only of
    // an attached entry. After a success the entries stay attached for the closing save; the
    // failure path detaches them.
    for (CloudSyncEntry* entry : entries)
        entry->Attach();
    const bool overrideOn = OverrideSwitchOn();
    AccountRecord* account = AccountRecord::s_Instance;
    // The deliberate debug override: a debug account with the switch on starts from the server's copy.
    if (overrideOn && account != nullptr && account->debugAccount)
    {
        progress->DeleteAll();
        progress->SaveStores();
    }
    // The progress store's copy decides whether the download is empty; the currency store's copy
    // stands in when there is none. An empty download skips the comparison and, without the
    // override, leaves order at 1, so a device with progress does not lose it to a blank save.
    const bool empty = second->get_HasDownload() ? second->get_DownloadEmpty() : first->get_DownloadEmpty();
    // The switch alone forces the downloaded copy to win; the debug account only adds the wipe
    // above.
    int32_t order = overrideOn ? -1 : 1;
    bool ok = true;
    if (!empty && !overrideOn)
    {
        try
        {
            // Opened inside the try, so a copy that cannot be opened as a store is handled like a
            // failed comparison.
            KeyValueStore* copies[] = {KeyValueStore::New(first->get_Downloaded()),
                                       KeyValueStore::New(second->get_Downloaded()),
                                       KeyValueStore::New(third->get_Downloaded())};
            if (!IsMarkedForRestore(copies[0]) && !IsMarkedForRestore(copies[1]))
            {
                // The local store is not synchronised and has no downloaded counterpart, so the
                // device's own one completes the progress built for the comparison.
                PlayerProgress* downloaded = PlayerProgress::CreatePassive(copies[0], copies[1], copies[2], localStore);
                order = progress->CompareTo(downloaded);
            }
            else
            {
                // Both markers return to "none" even when only one copy carried "restore", so
                // neither keeps asking to win after this time.
                for (KeyValueStore* copy : {copies[0], copies[1]})
                    copy->Set<corvane::String*>(corvane::String::New(kConflictMarkerKey),
                                                corvane::String::New(kMarkerDefault));
                order = -1;
            }
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            GameLog::LogException(corvane::String::New(kCompareFailed), thrown.GetException());
            GameLog::Error(corvane::String::New(kKeepingLocal));
            // Order 1 keeps ApplyDownloaded from running, and ok being false leads to the failure
            // path, which saves nothing.
            order = 1;
            ok = false;
        }
    }
    GameLog::Info(SyncText(std::string(kConflictOrder) + std::to_string(order)));
    if (account != nullptr && account->HasAccountId())
        GameLog::Info(SyncText(std::string(kConflictAccount) + account->get_AccountId()->ToUtf8()));
    if (ok && order < 0)
        ok = ApplyDownloaded();
    if (!ok)
    {
        // Uploads are paused and the copies detached before the notice is planned. Returning here
        // skips the save, so undecided progress is not written over either side.
        CloudStoreSync::set_UploadPaused(true);
        for (CloudSyncEntry* entry : entries)
            entry->Detach();
        ScheduleSyncFailureNotice();
        return;
    }
    // Reached with the local progress kept or the downloaded one loaded. Uploads resume first, so
    // the save below does not run under a pause left by an earlier failure.
    CloudStoreSync::set_UploadPaused(false);
    progress->RestoreAndGrant();
    progress->Save();
}

bool GameSession::ApplyDownloaded()
{
    GameNotifications::RegisterIfPresent();
    try
    {
        // Goes through every entry the synchronisation holds. The purchase state is refreshed only
        // after all have loaded, and inside the try, so its failure also rolls the models back.
        for (CloudSyncEntry* entry : *CloudStoreSync::get_Entries())
            ReloadFromStore(entry);
        progress->get_PurchaseState()->Refresh();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // Half the models would hold the server's copy and the rest the device's; the save after
        // this would write that mix over both. The device's data was never written, so every
        // model takes it back.
        GameLog::LogException(corvane::String::New(kApplyFailed), thrown.GetException());
        // The result is not needed: the take-over has failed either way, and the caller then
        // pauses uploads and skips the save.
        ReloadLocal();
        return false;
    }
    InvokeAfterDelay(Action("ShowRestoredPopup"), kNoticeDelaySeconds);
    return true;
}

bool GameSession::ReloadLocal()
{
    try
    {
        // Reads the device's data because ReloadFromStore has put each store's own backend back,
        // even when its load threw.
        for (CloudSyncEntry* entry : *CloudStoreSync::get_Entries())
            progress->LoadByStore(entry->get_Store());
        return true;
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::LogException(corvane::String::New(kRestoreLocalFailed), thrown.GetException());
        return false;
    }
}

// Loads through a temporary swap: the store points at the downloaded copy while the models read
// it, then at its former backend again. An entry that is not attached loads from the backend
// already active.
void GameSession::ReloadFromStore(CloudSyncEntry* entry)
{
    if (entry == nullptr)
        corvane::Raise(nullptr);
    KeyValueStore* store = entry->get_Store();
    IKeyValueBackend* local = store->get_ActiveBackend();
    const bool fromCopy = entry->get_Attached();
    if (fromCopy)
        store->SetActiveBackend(entry->get_Downloaded());
    try
    {
        progress->LoadByStore(store);
    }
    catch (...)
    {
        // Without this the store would keep reading and writing the downloaded copy as if it were
        // the device's data. The exception goes on so that ApplyDownloaded can roll back.
        if (fromCopy)
            store->SetActiveBackend(local);
        throw;
    }
    if (fromCopy)
        store->SetActiveBackend(local);
}

void GameSession::ScheduleSyncErrorNotice(corvane::String* text)
{
    InvokeAfterDelay(SyncErrorNotice::New(this, text, false)->ShowAction(), kNoticeDelaySeconds);
}

void GameSession::ScheduleSyncFailureNotice()
{
    // Carries no error text: the synchronisation itself ended well, and it was comparing or
    // loading the copies that failed.
    InvokeAfterDelay(SyncErrorNotice::New(this, nullptr, true)->ShowAction(), kNoticeDelaySeconds);
}

void GameSession::ShowRestoredPopup()
{
    auto* opened =
        static_cast<SceneLoadCompleted*>(Handler(corvane::ClassOf<SceneLoadCompleted>(), "OnRestoredSceneOpened"));
    if (progress->get_IdFlags()->Contains(kRestoredPopupFlag))
        PopupService::get_Instance()->ShowFirst(opened);
    else
        PopupService::get_Instance()->ShowSecond(opened);
}

void GameSession::OnRestoredSceneOpened(bool)
{
    ResetGameplayState();
}

void GameSession::ConfirmProgressReset()
{
    ViewRequests::OpenProgressReplaced(static_cast<ScreenClosedCallback*>(
        Handler(corvane::ClassOf<ScreenClosedCallback>(), "OnProgressReplacedClosed")));
}

void GameSession::OnProgressReplacedClosed(bool)
{
    // The reward is paid already: the new run starts however the player closed the screen.
    progress->Reset();
}

void GameSession::ResetGameplayState()
{
    if (GameplayLocks* locks = progress->get_GameplayLocks())
    {
        // Must be read before Clear, which removes the locks it reports. Listeners hear of a
        // change only if gameplay was locked.
        const bool wasLocked = locks->get_IsLocked();
        locks->Clear();
        // Whoever waits on the lock hears that gameplay goes on.
        if (wasLocked && GameplayLocks::Changed != nullptr)
            GameplayLocks::Changed->Invoke(false);
    }
    HintPointer::Hide();
    if (Game::GameplayReset != nullptr)
        Game::GameplayReset->Invoke();
}

KestrumEngine::Coroutine* GameSession::InvokeAfterDelay(System::Action* action, float seconds)
{
    return Coroutines::Start(DelayedCall(action, seconds));
}

// The seconds are an upper limit, not a fixed wait. With 3.0 and frames of 0.5 seconds, a sign-in
// that lasts holds the action back for six frames; one that ends after two frames releases it
// then. With no sign-in running, the loop is skipped.
corvane::Enumerator GameSession::DelayedCall(System::Action* action, float seconds)
{
    float delay = seconds;
    // Waits only while a game-service sign-in runs (its dialog would cover the notice), and no
    // longer than the delay.
    while (GameCenterService::get_IsAuthenticating() && delay > 0.0f)
    {
        co_yield nullptr;
        delay -= KestrumEngine::Time::get_deltaTime();
    }
    if (action == nullptr)
        co_return;
    try
    {
        action->Invoke();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // Nobody waits for the delayed action's result, so a script exception ends here in the log
        // instead of reaching the coroutine runner.
        GameLog::LogException(corvane::String::New(kDelayedCallFailed), thrown.GetException());
    }
}

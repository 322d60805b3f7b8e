/*
 * Signs the local player in to Game Center and reports achievements and scores through the script
 * API's social platform. Authenticate starts a sign-in that ends in OnAuthenticated, called by the
 * platform or by the time limit; a success starts the achievement load, and OnAchievementsLoaded
 * then sends the progress that was waiting. The static achievements pointer doubles as the loaded
 * mark: while it is null, or the player is signed out, ReportProgress queues in pendingReports
 * instead of sending. isAuthenticating decides which answer counts. Scores and the platform's
 * screens need only the signed-in flag and are dropped without it.
 */
#include "Game/Model/PlatformServices/GameCenterService.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Model/Stats/AppSettingsData.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/ManagedConversions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Services/GameCenterPlatform.h"
#include "ScriptAPI/Services/SocialPlatforms.h"

#include <cstdio>
#include <string>

namespace
{
corvane::String* GcServiceText(const std::string& text)
{
    return corvane::String::New(text.c_str());
}

std::string GcServiceUtf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

// Seventeen significant digits are enough to tell any two doubles apart: 50 prints as 50, 0.1 as
// 0.10000000000000001. The longest finite result, with sign, point and a three-digit exponent, has
// 24 characters and fits the buffer.
std::string GcServiceNumber(double value)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// Builds a delegate from a method looked up by name and argument count. A null target goes with
// the static methods of GameCenterService, a report object with its OnReported. The compiler
// doesn't check the text, so renaming a bound method means changing the string at the call too.
template<class Delegate>
Delegate* GcServiceBound(corvane::Object* target, const corvane::Class& targetClass, const char* method, int arguments)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(corvane::ClassOf<Delegate>(), target,
                                                                 *targetClass.FindMethod(method, arguments)));
}

float GcServiceTimeoutSeconds()
{
    AppSettingsData* settings = AppSettingsData::Find();
    return settings != nullptr ? settings->clientTimeoutSeconds : AppSettingsData::kDefaultClientTimeoutSeconds;
}

// Linear search in which the first match wins. Null records are skipped because the platform's
// array is copied into the list unfiltered. The result is the list's own record, so setting its
// percentage updates the list.
KestrumEngine::SocialPlatforms::SocialAchievement* GcServiceFindById(GameCenterService::AchievementList* list,
                                                                     corvane::String* id)
{
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        KestrumEngine::SocialPlatforms::SocialAchievement* record = list->get_Item(i);
        if (record != nullptr && corvane::String::op_Equality(record->get_id(), id))
            return record;
    }
    return nullptr;
}
}

void GameCenterSignInDone::Invoke(bool signedIn)
{
    // The delegate call takes pointers to the values; this one points at the parameter, which
    // lives until Invoke returns.
    void* arguments[] = {&signedIn};
    MulticastDelegate::Invoke(arguments);
}

GameCenterEntry* GameCenterEntry::New(corvane::String* id)
{
    auto* entry = static_cast<GameCenterEntry*>(corvane::NewObject(corvane::ClassOf<GameCenterEntry>()));
    entry->GameCenterId = id;
    return entry;
}

// Runs on the report object that SendProgress bound to the platform call, so id and progress
// belong to this report even when others were sent meanwhile. Analytics hears only of a success at
// 100 or more; a success at 99.5 ends silently.
void GameCenterProgressReport::OnReported(bool success)
{
    if (success)
    {
        if (progress >= 100.0)
            AnalyticsDispatcher::LogAchievementUnlocked(id);
        return;
    }
    GameLog::Warning(GcServiceText(std::string(GameCenterService::kProgressFailed) + GcServiceUtf8(id)));
}

void GameCenterScoreReport::OnReported(bool success)
{
    if (success)
        return;
    GameLog::Warning(GcServiceText(std::string(GameCenterService::kScoreFailed) + std::to_string(score) + " for " +
                                   GcServiceUtf8(leaderboardId)));
}

void GameCenterService::Authenticate(GameCenterSignInDone* callback)
{
    authCallback = callback;
    GameLog::Verbose(corvane::String::New(kSignInStarted));
    // Has to be set before the platform is asked: an answer given inside that call must find the
    // flag up, or OnAuthenticated would log it and return.
    isAuthenticating = true;
    WaitTracker::Begin(get_SignInWaitName());
    KestrumEngine::SocialPlatforms::GameCenter::GameCenterPlatform::ShowDefaultAchievementCompletionBanner(true);
    KestrumEngine::SocialApi::get_currentUser()->Authenticate(
        GcServiceBound<KestrumEngine::SocialPlatforms::BoolCallback>(nullptr, corvane::ClassOf<GameCenterService>(),
                                                                     "OnAuthenticated", 1));
    // The platform may have answered already; the time limit then has nothing left to end.
    if (timeoutRoutine != nullptr)
        Coroutines::Stop(timeoutRoutine);
    timeoutRoutine = nullptr;
    if (!isAuthenticating)
        return;
    timeoutRoutine = Coroutines::InvokeAfter(
        GcServiceBound<System::Action>(nullptr, corvane::ClassOf<GameCenterService>(), "AuthenticationTimeout", 0),
        GcServiceTimeoutSeconds());
}

void GameCenterService::AuthenticationTimeout()
{
    GameLog::Warning(corvane::String::New(kTimedOut));
    // Forgotten before the call below, so that OnAuthenticated doesn't try to stop the very
    // routine it is running in.
    timeoutRoutine = nullptr;
    OnAuthenticated(false);
}

// The outcome is logged before the flag is checked, so a late answer still shows in the log. After
// a time-out the flag is already false and such an answer goes no further: no load, no callback,
// no broadcast.
void GameCenterService::OnAuthenticated(bool success)
{
    GameLog::Verbose(corvane::String::New(kAnswerArrived));
    corvane::String* outcome = corvane::String::New(success ? kSignedIn : kNotSignedIn);
    if (success)
        GameLog::Info(outcome);
    else
        GameLog::Warning(outcome);
    GameLog::Breadcrumb(outcome);
    if (!isAuthenticating)
        return;
    // Lowered before the callback runs, so a callback that calls Authenticate starts a new sign-in
    // whose state the rest of this method leaves alone.
    isAuthenticating = false;
    WaitTracker::End(get_SignInWaitName());
    if (timeoutRoutine != nullptr)
        Coroutines::Stop(timeoutRoutine);
    timeoutRoutine = nullptr;
    // The old list is dropped before the load starts, since an answer arriving inside
    // LoadAchievements would otherwise be wiped. Until OnAchievementsLoaded sets a new one,
    // ReportProgress queues; after a failure it keeps queuing until a later sign-in succeeds.
    achievements = nullptr;
    if (success)
    {
        GameLog::Info(corvane::String::New(kLoadingAchievements));
        // Bound once and reused by later sign-ins, until Clear drops it.
        if (achievementsLoadedHandler == nullptr)
            achievementsLoadedHandler = GcServiceBound<System::Action1<AchievementArray*>>(
                nullptr, corvane::ClassOf<GameCenterService>(), "OnAchievementArrayLoaded", 1);
        KestrumEngine::SocialApi::LoadAchievements(achievementsLoadedHandler);
    }
    // The pointer stays set after the call; it is the lowered isAuthenticating that keeps a second
    // answer from invoking it again.
    if (authCallback != nullptr)
        authCallback->Invoke(success);
    GameLog::BroadcastToRoots(corvane::String::New(kSignInMessage), corvane::Box(corvane::ClassOf<bool>(), &success));
}

// A null array becomes an empty list, so achievements still ends up non-null and the waiting
// reports can go out.
void GameCenterService::OnAchievementArrayLoaded(AchievementArray* loaded)
{
    AchievementList* list = AchievementList::New();
    if (loaded != nullptr)
        for (size_t i = 0; i < loaded->GetLength(); ++i)
            list->Add((*loaded)[i]);
    OnAchievementsLoaded(list);
}

void GameCenterService::OnAchievementsLoaded(AchievementList* list)
{
    achievements = list != nullptr ? list : AchievementList::New();
    std::string text = kListHeading;
    for (int32_t i = 0; i < achievements->get_Count(); ++i)
    {
        KestrumEngine::SocialPlatforms::SocialAchievement* record = achievements->get_Item(i);
        if (record == nullptr)
            continue;
        text += std::string(kIdLabel) + GcServiceUtf8(record->get_id()) + kPercentLabel +
                GcServiceNumber(record->get_percentCompleted()) + kListSeparator;
    }
    GameLog::Info(GcServiceText(text));
    // If the player is signed out by the time the list arrives, the queue is kept for the next
    // load.
    if (!get_IsAuthenticated())
        return;
    // SendProgress compares each waiting value with the fresh list: a waiting 40 is dropped when
    // the list says 60 and sent when it says 25. It adds new records to achievements and not to
    // the queue, so the list being walked here isn't changed by it.
    AchievementList* pending = PendingReports();
    for (int32_t i = 0; i < pending->get_Count(); ++i)
    {
        KestrumEngine::SocialPlatforms::SocialAchievement* record = pending->get_Item(i);
        SendProgress(record->get_id(), record->get_percentCompleted());
    }
    pending->Clear();
}

bool GameCenterService::get_IsAuthenticated()
{
    return KestrumEngine::SocialApi::get_currentUser()->get_authenticated();
}

// An unlock is a progress of 100, so it waits in the queue like other reports and isn't sent again
// for an achievement the list already has at 100.
void GameCenterService::Unlock(GameCenterEntry* entry)
{
    ReportProgress(corvane::Required(entry).GameCenterId, 100.0);
}

void GameCenterService::ReportProgress(corvane::String* id, double progress)
{
    if (corvane::String::IsNullOrEmpty(id))
        return;
    if (get_IsAuthenticated() && achievements != nullptr)
    {
        SendProgress(id, progress);
        return;
    }
    AchievementList* pending = PendingReports();
    // The queue holds one record per identifier: 30 followed by 50 leaves a single record at 50.
    // The last value wins even when it is lower, because nothing is compared until SendProgress.
    KestrumEngine::SocialPlatforms::SocialAchievement* record = GcServiceFindById(pending, id);
    if (record == nullptr)
    {
        record = KestrumEngine::SocialApi::NewAchievement();
        record->set_id(id);
        pending->Add(record);
    }
    record->set_percentCompleted(progress);
}

void GameCenterService::SendProgress(corvane::String* id, double progress)
{
    if (!get_IsAuthenticated() || achievements == nullptr)
        return;
    KestrumEngine::SocialPlatforms::SocialAchievement* record = GcServiceFindById(achievements, id);
    if (record == nullptr)
    {
        record = KestrumEngine::SocialApi::NewAchievement();
        record->set_id(id);
        // Starting at -1 lets a first report of 0 pass the comparison below, which a start at 0
        // would stop.
        record->set_percentCompleted(-1.0);
        achievements->Add(record);
    }
    const double previous = record->get_percentCompleted();
    // Both sides are compared as 32-bit integers, so a change too small to alter the converted
    // number isn't sent. With 40 on record, 40 and 25 stop here, while 41 goes on.
    if (corvane::ConvertToInt32(progress) <= corvane::ConvertToInt32(previous))
        return;
    GameLog::Info(GcServiceText(std::string(kReportingProgress) + GcServiceNumber(progress) + " for " +
                                GcServiceUtf8(id) + " (was " + GcServiceNumber(previous) + ")"));
    // The record takes the new value before the platform answers, so a repeated call with the same
    // progress already stops at the comparison. It is also the object that carries the value to
    // the platform.
    record->set_percentCompleted(progress);
    auto* report =
        static_cast<GameCenterProgressReport*>(corvane::NewObject(corvane::ClassOf<GameCenterProgressReport>()));
    report->id = id;
    report->progress = progress;
    record->ReportProgress(GcServiceBound<KestrumEngine::SocialPlatforms::BoolCallback>(
        report, corvane::ClassOf<GameCenterProgressReport>(), "OnReported", 1));
}

// Unlike progress, a score made while signed out is not queued, and while signed in each call is
// sent without comparing it with earlier scores.
void GameCenterService::ReportScore(int64_t score, corvane::String* leaderboardId)
{
    if (!get_IsAuthenticated())
        return;
    GameLog::Info(
        GcServiceText(std::string(kReportingScore) + std::to_string(score) + " to " + GcServiceUtf8(leaderboardId)));
    auto* report = static_cast<GameCenterScoreReport*>(corvane::NewObject(corvane::ClassOf<GameCenterScoreReport>()));
    report->score = score;
    report->leaderboardId = leaderboardId;
    KestrumEngine::SocialApi::ReportScore(score, leaderboardId,
                                          GcServiceBound<KestrumEngine::SocialPlatforms::BoolCallback>(
                                              report, corvane::ClassOf<GameCenterScoreReport>(), "OnReported", 1));
}

void GameCenterService::ShowAchievements()
{
    if (!get_IsAuthenticated())
        return;
    GameLog::Info(corvane::String::New(kShowingAchievements));
    KestrumEngine::SocialApi::ShowAchievementsUI();
}

void GameCenterService::ShowLeaderboards()
{
    if (!get_IsAuthenticated())
        return;
    GameLog::Info(corvane::String::New(kShowingLeaderboards));
    KestrumEngine::SocialApi::ShowLeaderboardUI();
}

// A missing settings store answers true, just like a key that was never written.
bool GameCenterService::GetStoredFlag()
{
    KeyValueStore* store = StoreRegistry::Find(StoreRegistry::SettingsStoreName());
    return store != nullptr ? store->Get<bool>(corvane::String::New(kStoredFlagKey), true) : true;
}

// Deleting the key brings GetStoredFlag back to its default of true; the store is saved at once.
void GameCenterService::ClearStoredFlag()
{
    KeyValueStore* store = StoreRegistry::Find(StoreRegistry::SettingsStoreName());
    if (store == nullptr)
        return;
    store->DeleteKey(corvane::String::New(kStoredFlagKey));
    store->Save();
}

// Begin and End must be given the same name to pair up; both take this one string, made on first
// use.
corvane::String* GameCenterService::get_SignInWaitName()
{
    static corvane::String* const name = corvane::String::New(kSignInWaitName);
    return name;
}

GameCenterService::AchievementList* GameCenterService::PendingReports()
{
    if (pendingReports == nullptr)
        pendingReports = AchievementList::New();
    return pendingReports;
}

// Only resets the fields and doesn't stop a running time limit. A time-out or platform answer that
// comes afterwards finds isAuthenticating false and ends in OnAuthenticated after logging.
void GameCenterService::Clear()
{
    authCallback = nullptr;
    timeoutRoutine = nullptr;
    achievements = nullptr;
    pendingReports = nullptr;
    isAuthenticating = false;
    achievementsLoadedHandler = nullptr;
}

// The methods that GcServiceBound looks up by name, among them both OnReported and the three
// sign-in and load handlers, have their entries in these tables.
CORVANE_DEFINE_CLASS(GameCenterSignInDone, GameAssembly, "", "GameCenterSignInDone",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(GameCenterEntry, GameAssembly, "", "GameCenterEntry", corvane::kClassPublic,
                     CORVANE_FIELD(GameCenterId, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(GameCenterProgressReport, GameAssembly, "", "GameCenterProgressReport", corvane::kClassPublic,
                     CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_FIELD(progress, corvane::kFieldPublic),
                     CORVANE_METHOD(OnReported))
CORVANE_DEFINE_CLASS(GameCenterScoreReport, GameAssembly, "", "GameCenterScoreReport", corvane::kClassPublic,
                     CORVANE_FIELD(score, corvane::kFieldPublic), CORVANE_FIELD(leaderboardId, corvane::kFieldPublic),
                     CORVANE_METHOD(OnReported))
CORVANE_DEFINE_CLASS(GameCenterService, GameAssembly, "", "GameCenterService", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(authCallback, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(timeoutRoutine, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(achievements, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(pendingReports, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(isAuthenticating, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(achievementsLoadedHandler, corvane::kFieldPrivate),
                     CORVANE_METHOD(Authenticate), CORVANE_METHOD(OnAuthenticated),
                     CORVANE_METHOD(AuthenticationTimeout), CORVANE_METHOD(OnAchievementsLoaded),
                     CORVANE_METHOD(OnAchievementArrayLoaded), CORVANE_METHOD(Unlock), CORVANE_METHOD(ReportProgress),
                     CORVANE_METHOD(ReportScore), CORVANE_METHOD(ShowAchievements), CORVANE_METHOD(ShowLeaderboards),
                     CORVANE_METHOD(GetStoredFlag), CORVANE_METHOD(ClearStoredFlag), CORVANE_METHOD(Clear))

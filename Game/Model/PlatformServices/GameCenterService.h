#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDelegates.h"
#include "Platform/Corvane/System/GenericList.h"

#include <cstdint>

namespace KestrumEngine
{
class Coroutine;
namespace SocialPlatforms
{
class SocialAchievement;
}
}

// Takes whether the player is signed in.
class GameCenterSignInDone : public System::MulticastDelegate
{
    CORVANE_CLASS(GameCenterSignInDone, System::MulticastDelegate)
    void Invoke(bool signedIn);
};

// How game configuration names a Game Center item: the achievement or leaderboard identifier as
// it is registered with the service.
class GameCenterEntry : public corvane::Object
{
    CORVANE_CLASS(GameCenterEntry, corvane::Object)
    static GameCenterEntry* New(corvane::String* id);
    corvane::String* GameCenterId = nullptr;
};

// The context of one progress report: what its completion logs and passes to analytics.
class GameCenterProgressReport : public corvane::Object
{
    CORVANE_CLASS(GameCenterProgressReport, corvane::Object)
    void OnReported(bool success);
    corvane::String* id = nullptr;
    double progress = 0;
};

// The context of one score report: a failure is logged with both.
class GameCenterScoreReport : public corvane::Object
{
    CORVANE_CLASS(GameCenterScoreReport, corvane::Object)
    void OnReported(bool success);
    int64_t score = 0;
    corvane::String* leaderboardId = nullptr;
};

// The game's one entry to Game Center, over the social platform of the script API. It signs the
// local player in with a time limit (the app settings' client seconds), keeps the player's
// achievement list once loaded, reports achievement progress without ever sending the same or a
// lower whole percentage twice (reports made before the list arrives wait for it, the latest per
// identifier), reports scores while signed in and opens the service's own screens. Everything runs
// on the main thread; the state is the class's, for the whole run.
class GameCenterService : public corvane::Object
{
    CORVANE_CLASS(GameCenterService, corvane::Object)

    using AchievementList = System::Collections::Generic::List<KestrumEngine::SocialPlatforms::SocialAchievement*>;
    using AchievementArray = corvane::Array<KestrumEngine::SocialPlatforms::SocialAchievement*>;

    // Starts a sign-in; the callback (null: none) hears its result once, after a failure or the
    // time limit too. A second call replaces the callback and restarts the time limit; only the
    // first answer after it is taken.
    static void Authenticate(GameCenterSignInDone* callback);
    // The platform's answer, and the time limit's false: only the first after Authenticate counts.
    static void OnAuthenticated(bool success);
    static void AuthenticationTimeout();
    static void OnAchievementsLoaded(AchievementList* list);
    // The achievement load's answer, copied into a new list.
    static void OnAchievementArrayLoaded(AchievementArray* loaded);

    // The local user's flag, read from the platform on every call.
    static bool get_IsAuthenticated();
    static bool get_IsAuthenticating() { return isAuthenticating; }
    static void set_IsAuthenticating(bool value) { isAuthenticating = value; }

    static void Unlock(GameCenterEntry* entry);
    static void ReportProgress(corvane::String* id, double progress);
    static void ReportScore(int64_t score, corvane::String* leaderboardId);
    static void ShowAchievements();
    static void ShowLeaderboards();

    // A flag in the settings store (true when never written), and its removal.
    static bool GetStoredFlag();
    static void ClearStoredFlag();

    static constexpr char kSignInWaitName[] = "GameCenterSignIn";
    static corvane::String* get_SignInWaitName();
    // Sent to every root object with the sign-in result as a boxed boolean.
    static constexpr char kSignInMessage[] = "OnGameCenterSignIn";
    static constexpr char kStoredFlagKey[] = "gameCenterPromptAllowed";

    static constexpr char kSignInStarted[] = "Game Center: signing in";
    static constexpr char kAnswerArrived[] = "Game Center: sign-in answered";
    static constexpr char kSignedIn[] = "Game Center: signed in";
    static constexpr char kNotSignedIn[] = "Game Center: not signed in";
    static constexpr char kLoadingAchievements[] = "Game Center: loading the player's achievements";
    static constexpr char kTimedOut[] = "Game Center: the sign-in was not answered in time";
    static constexpr char kListHeading[] = "Game Center achievements:";
    static constexpr char kIdLabel[] = " id=";
    static constexpr char kPercentLabel[] = " percent=";
    static constexpr char kListSeparator[] = ";";
    static constexpr char kReportingProgress[] = "Game Center: reporting progress ";
    static constexpr char kProgressFailed[] = "Game Center: the progress report failed for ";
    static constexpr char kReportingScore[] = "Game Center: reporting score ";
    static constexpr char kScoreFailed[] = "Game Center: the score report failed: ";
    static constexpr char kShowingAchievements[] = "Game Center: showing achievements";
    static constexpr char kShowingLeaderboards[] = "Game Center: showing leaderboards";

    // Back to the state of a fresh run (tests, the player's restart).
    static void Clear();

    static inline GameCenterSignInDone* authCallback = nullptr;
    static inline KestrumEngine::Coroutine* timeoutRoutine = nullptr;
    static inline AchievementList* achievements = nullptr;
    static inline AchievementList* pendingReports = nullptr;
    static inline bool isAuthenticating = false;
    static inline System::Action1<AchievementArray*>* achievementsLoadedHandler = nullptr;

private:
    static void SendProgress(corvane::String* id, double progress);
    static AchievementList* PendingReports();
};

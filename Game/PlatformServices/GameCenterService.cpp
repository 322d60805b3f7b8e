/*
 * Plays the part of the platform's game service with static state: a sign-in is started by SignIn
 * and ended by Answer, either within the same call or later when answers are held. Its outcome
 * decides whether ReportScore keeps scores or drops them.
 */
#include "Game/PlatformServices/GameCenterService.h"

#include "Game/GameAssembly.h"
#include "Game/PlatformServices/WaitTracker.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"

void GameCenterSignInDone::Invoke(bool signedIn)
{
    void* arguments[] = {&signedIn};
    MulticastDelegate::Invoke(arguments);
}

bool GameCenterService::SignIn(GameCenterSignInDone* completion)
{
    if (signInInProgress)
        return false;
    // The flag, the wait and the completion must be in place before Answer, which does nothing
    // without the flag and may run within this call.
    signInInProgress = true;
    ++signInCount;
    WaitTracker::Begin(get_SignInWaitName());
    pendingCompletion = completion;
    if (!holdAnswers)
        Answer(signInOutcome);
    // True says that the sign-in was accepted, not that the player is signed in; the completion
    // tells that.
    return true;
}

void GameCenterService::Answer(bool signedIn)
{
    if (!signInInProgress)
        return;
    authenticated = signedIn;
    signInInProgress = false;
    WaitTracker::End(get_SignInWaitName());
    // By the time the completion runs, the flag, the wait and the field are cleared, so it may
    // start another sign-in at once.
    GameCenterSignInDone* completion = pendingCompletion;
    pendingCompletion = nullptr;
    if (completion != nullptr)
        completion->Invoke(authenticated);
}

corvane::String* GameCenterService::get_SignInWaitName()
{
    static corvane::String* const name = corvane::String::New(kSignInWaitName);
    return name;
}

GameCenterService::ScoreList* GameCenterService::get_ReportedScores()
{
    // Made on first use, so callers get an empty list instead of null when nothing was reported.
    if (reportedScores == nullptr)
        reportedScores = ScoreList::New();
    return reportedScores;
}

void GameCenterService::ReportScore(int64_t score, corvane::String* leaderboardId)
{
    // A score that arrives before the sign-in has succeeded is dropped, not kept for later.
    if (!authenticated || leaderboardId == nullptr || leaderboardId->get_Length() == 0)
        return;
    auto* reported = static_cast<ReportedScore*>(corvane::NewObject(corvane::ClassOf<ReportedScore>()));
    reported->score = score;
    reported->leaderboardId = leaderboardId;
    get_ReportedScores()->Add(reported);
}

// Forgets a running sign-in without calling its completion, and a later Answer is then ignored. A
// score list handed out earlier keeps its contents, because the field is merely let go.
void GameCenterService::Clear()
{
    signInOutcome = false;
    holdAnswers = false;
    pendingCompletion = nullptr;
    signInInProgress = false;
    authenticated = false;
    signInCount = 0;
    reportedScores = nullptr;
}

CORVANE_DEFINE_CLASS(GameCenterSignInDone, GameAssembly, "", "GameCenterSignInDone",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(ReportedScore, GameAssembly, "", "ReportedScore", corvane::kClassPublic,
                     CORVANE_FIELD(score, corvane::kFieldPublic), CORVANE_FIELD(leaderboardId, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(GameCenterService, GameAssembly, "", "GameCenterService", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(signInOutcome, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(holdAnswers, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(pendingCompletion, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(signInInProgress, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(authenticated, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(signInCount, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(reportedScores, corvane::kFieldPrivate), CORVANE_METHOD(SignIn),
                     CORVANE_METHOD(Answer), CORVANE_METHOD(ReportScore), CORVANE_METHOD(Clear))

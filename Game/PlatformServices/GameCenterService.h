#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"

#include <cstdint>

// Takes whether the player is signed in.
class GameCenterSignInDone : public System::MulticastDelegate
{
    CORVANE_CLASS(GameCenterSignInDone, System::MulticastDelegate)
    void Invoke(bool signedIn);
};

// One score as it was reported to a leaderboard.
class ReportedScore : public corvane::Object
{
    CORVANE_CLASS(ReportedScore, corvane::Object)
    int64_t score = 0;
    corvane::String* leaderboardId = nullptr;
};

// The player's identity with the platform's game service and the leaderboard reports made through
// it. This host has no such service: a sign-in ends with the outcome that was set for it (signed out
// unless a test or tool set otherwise), and the scores reported while signed in are kept in order.
// A sign-in runs under its named wait (which shows the spinner); it answers at
// once, or, while answers are held, when Answer is called.
class GameCenterService : public corvane::Object
{
    CORVANE_CLASS(GameCenterService, corvane::Object)

    using ScoreList = System::Collections::Generic::List<ReportedScore*>;

    // Refused (false, the completion not called) while a sign-in runs; otherwise the completion
    // hears the outcome.
    static bool SignIn(GameCenterSignInDone* completion);
    // Ends the running sign-in with the outcome; nothing without one.
    static void Answer(bool signedIn);
    static bool get_SignInInProgress() { return signInInProgress; }
    static bool get_IsAuthenticated() { return authenticated; }
    // Kept only while signed in and for a leaderboard id that is not empty.
    static void ReportScore(int64_t score, corvane::String* leaderboardId);
    static ScoreList* get_ReportedScores();
    // Signed out, nothing reported, the next sign-in ends signed out.
    static void Clear();

    static constexpr char kSignInWaitName[] = "GameCenterSignIn";
    static corvane::String* get_SignInWaitName();

    static inline bool signInOutcome = false;
    // Set, the sign-in waits for Answer as it would for a slow platform.
    static inline bool holdAnswers = false;
    static inline GameCenterSignInDone* pendingCompletion = nullptr;
    static inline bool signInInProgress = false;
    static inline bool authenticated = false;
    static inline int32_t signInCount = 0;
    static inline ScoreList* reportedScores = nullptr;
};

#pragma once

#include "ScriptAPI/Services/SocialPlatforms.h"

namespace KestrumEngine::SocialPlatforms::GameCenter
{
// The records in which the engine hands results over (they travel only from the engine to script
// code: their references cannot cross by value the other way).
struct GcUserProfileData
{
    CORVANE_VALUE_TYPE(GcUserProfileData)
    corvane::String* userName;
    corvane::String* userID;
    int32_t isFriend;
    Texture2D* image;

    SocialUserProfile* ToUserProfile();
    // Stores the profile at the index; an index outside the array is logged and changes nothing.
    void AddToArray(corvane::Array<SocialUserProfile*>* array, int32_t number);
};

struct GcAchievementDescriptionData
{
    CORVANE_VALUE_TYPE(GcAchievementDescriptionData)
    corvane::String* m_Identifier;
    corvane::String* m_Title;
    Texture2D* m_Image;
    corvane::String* m_AchievedDescription;
    corvane::String* m_UnachievedDescription;
    int32_t m_Hidden;
    int32_t m_Points;

    SocialAchievementDescription* ToAchievementDescription();
};

struct GcAchievementData
{
    CORVANE_VALUE_TYPE(GcAchievementData)
    corvane::String* m_Identifier;
    double m_PercentCompleted;
    int32_t m_Completed;
    int32_t m_Hidden;
    int32_t m_LastReportedDate;

    SocialAchievement* ToAchievement();
};

struct GcScoreData
{
    CORVANE_VALUE_TYPE(GcScoreData)
    corvane::String* m_Category;
    int32_t m_ValueLow;
    int32_t m_ValueHigh;
    int32_t m_Date;
    corvane::String* m_FormattedValue;
    corvane::String* m_PlayerID;
    int32_t m_Rank;

    SocialScore* ToScore();
};

// 1970-01-01 00:00:00 plus the seconds, without time zone.
System::DateTime DateFromSeconds(int32_t seconds);

// One leaderboard request: the engine's load state in the first field, the leaderboard it fills.
class GcLeaderboard : public corvane::Object
{
    CORVANE_CLASS(GcLeaderboard, corvane::Object)

    void* m_InternalLeaderboard = nullptr;
    SocialLeaderboard* m_GenericLeaderboard = nullptr;

    static GcLeaderboard* New(SocialLeaderboard* board);
    bool Contains(SocialLeaderboard* board) { return m_GenericLeaderboard == board; }
    // Called by the engine before the leaderboard callback; each acts only with a leaderboard.
    void SetScores(corvane::Array<GcScoreData>* scoreDatas);
    void SetLocalScore(GcScoreData scoreData);
    void SetMaxRange(uint32_t maxRange);
    void SetTitle(corvane::String* title);

    void Internal_LoadScores(corvane::String* category, int32_t from, int32_t count, int32_t playerScope,
                             int32_t timeScope);
    void Internal_LoadScoresWithUsers(corvane::String* category, int32_t timeScope,
                                      corvane::Array<corvane::String*>* userIDs);
    bool Loading();
    void Dispose();
    void Finalize() override;
};

class GameCenterPlatform : public corvane::Object
{
    CORVANE_CLASS(GameCenterPlatform, corvane::Object)

    static GameCenterPlatform* New();

    // Requests. Those that need an authenticated user refuse at once without one: a logged message
    // and the callback called with the refusal value.
    void Authenticate(SocialLocalUser* user, BoolCallback* callback);
    void LoadFriends(SocialLocalUser* user, BoolCallback* callback);
    void LoadAchievementDescriptions(DescriptionsCallback* callback);
    void ReportProgress(corvane::String* id, double progress, BoolCallback* callback);
    void LoadAchievements(AchievementsCallback* callback);
    void ReportScore(int64_t score, corvane::String* board, BoolCallback* callback);
    void LoadScores(corvane::String* category, ScoresCallback* callback);
    void LoadScores(corvane::Object* board, BoolCallback* callback);
    void LoadUsers(corvane::Array<corvane::String*>* userIDs, ProfilesCallback* callback);
    static void ResetAllAchievements(BoolCallback* callback);
    void ShowAchievementsUI();
    void ShowLeaderboardUI();
    static void ShowLeaderboardUI(corvane::String* leaderboardID, int32_t timeScope);
    static void ShowDefaultAchievementCompletionBanner(bool value);
    bool GetLoading(SocialLeaderboard* board);
    SocialAchievement* NewAchievement() { return SocialAchievement::New(); }
    SocialLeaderboard* NewLeaderboard() { return SocialLeaderboard::New(); }
    SocialLocalUser* get_localUser();

    // What the engine calls with the results (main thread).
    static void AuthenticateCallbackWrapper(int32_t result);
    static void FriendsCallbackWrapper(int32_t result);
    static void ClearFriends(int32_t size);
    static void SetFriends(GcUserProfileData data, int32_t number);
    static void SetFriendImage(Texture2D* texture, int32_t number);
    static void TriggerFriendsCallbackWrapper(int32_t result);
    static void ClearUsers(int32_t size);
    static void SetUser(GcUserProfileData data, int32_t number);
    static void SetUserImage(Texture2D* texture, int32_t number);
    static void SafeSetUserImage(corvane::Array<SocialUserProfile*>* array, Texture2D* texture, int32_t number);
    static void TriggerUsersCallbackWrapper();
    static void ClearAchievementDescriptions(int32_t size);
    static void SetAchievementDescription(GcAchievementDescriptionData data, int32_t number);
    static void SetAchievementDescriptionImage(Texture2D* texture, int32_t number);
    static void TriggerAchievementDescriptionCallback();
    static void AchievementCallbackWrapper(corvane::Array<GcAchievementData>* result);
    static void ProgressCallbackWrapper(bool success);
    static void ScoreCallbackWrapper(bool success);
    static void ScoreLoaderCallbackWrapper(corvane::Array<GcScoreData>* result);
    static void LeaderboardCallbackWrapper(bool success);
    static void TriggerResetAchievementCallback(bool result);
    // Refreshes the local user from the engine.
    static void PopulateLocalUser();

    // The class's static state: one callback per request kind, the caches and the local user.
    static inline BoolCallback* s_AuthenticateCallback = nullptr;
    static inline BoolCallback* s_FriendsCallback = nullptr;
    static inline DescriptionsCallback* s_AchievementDescriptionLoaderCallback = nullptr;
    static inline AchievementsCallback* s_AchievementLoaderCallback = nullptr;
    static inline BoolCallback* s_ProgressCallback = nullptr;
    static inline BoolCallback* s_ScoreCallback = nullptr;
    static inline ScoresCallback* s_ScoreLoaderCallback = nullptr;
    static inline BoolCallback* s_LeaderboardCallback = nullptr;
    static inline ProfilesCallback* s_UsersCallback = nullptr;
    static inline BoolCallback* s_ResetAchievements = nullptr;
    static inline corvane::Array<SocialAchievementDescription*>* s_adCache = nullptr;
    static inline corvane::Array<SocialUserProfile*>* s_friends = nullptr;
    static inline corvane::Array<SocialUserProfile*>* s_users = nullptr;
    static inline SocialLocalUser* m_LocalUser = nullptr;
    static inline System::Collections::Generic::List<GcLeaderboard*>* m_GcBoards = nullptr;

    // Back to the state before the first request, every leaderboard request disposed (tests, the
    // player's restart).
    static void ResetStatics();

private:
    // False, with the message logged, when the local user is not authenticated.
    static bool VerifyAuthentication();
    static void EnsureStatics();
};
}

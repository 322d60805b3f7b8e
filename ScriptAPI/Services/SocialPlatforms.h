/*
 * Gives scripts the objects and entry points of the social service. Profiles, achievements, scores
 * and leaderboards hold their data in fields that the inline getters hand out, while the methods
 * that take a callback ask the platform for something. Those requests go to the single platform
 * object kept by ActiveSocialPlatform, whether they start from an object such as a score or from
 * the static SocialApi. An answer arrives as the argument of the callback: a bool for some
 * requests, an array of these objects for others.
 */
#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/GenericDelegates.h"
#include "Platform/Corvane/System/GenericList.h"

#include <cstdint>

namespace KestrumEngine
{
// Declared rather than included, because this header handles textures by pointer alone.
class Texture2D;
}

// The script API of the social platform: players, friends, achievements, scores and leaderboards,
// with the platform's Game Center as its one implementation.
namespace KestrumEngine::SocialPlatforms
{
class SocialUserProfile : public corvane::Object
{
    CORVANE_CLASS(SocialUserProfile, corvane::Object)

    // The placeholder profile: not a friend, state 3, a new 32 × 32 texture.
    static SocialUserProfile* New();
    static SocialUserProfile* New(corvane::String* name, corvane::String* id, bool isFriend, int32_t state,
                                  Texture2D* image);
    corvane::String* ToString();

    corvane::String* get_userName() { return m_UserName; }
    corvane::String* get_id() { return m_ID; }
    bool get_isFriend() { return m_IsFriend; }
    int32_t get_state() { return m_State; }
    Texture2D* get_image() { return m_Image; }
    void SetImage(Texture2D* image) { m_Image = image; }

    corvane::String* m_UserName = nullptr;
    corvane::String* m_ID = nullptr;
    bool m_IsFriend = false;
    // The same state as the placeholder profile, so an object whose state was not set yet reads
    // like the placeholder.
    int32_t m_State = 3;
    Texture2D* m_Image = nullptr;
};

using BoolCallback = System::Action1<bool>;

// Extends the profile with a friends list and two flags about the account, so the local user can
// be passed wherever a profile is expected.
class SocialLocalUser : public SocialUserProfile
{
    CORVANE_CLASS(SocialLocalUser, SocialUserProfile)

    static SocialLocalUser* New();
    // Asks the active platform to authenticate this user.
    void Authenticate(BoolCallback* callback);
    // The callback carries just a bool, so the friends themselves are read from get_friends
    // afterwards.
    void LoadFriends(BoolCallback* callback);
    // Hands out the stored array and not a copy: an element written by the caller changes this
    // user's own list.
    corvane::Array<SocialUserProfile*>* get_friends() { return m_Friends; }
    bool get_authenticated() { return m_Authenticated; }
    bool get_underage() { return m_Underage; }

    // The elements are plain profiles, so a friend has no friends list and no authentication flags
    // of its own.
    corvane::Array<SocialUserProfile*>* m_Friends = nullptr;
    bool m_Authenticated = false;
    bool m_Underage = false;
};

// The id and the progress have setters, the flags and the date only getters. A script therefore
// sets those two and then calls ReportProgress.
class SocialAchievement : public corvane::Object
{
    CORVANE_CLASS(SocialAchievement, corvane::Object)

    static SocialAchievement* New(corvane::String* id, double percent, bool completed, bool hidden,
                                  System::DateTime lastReportedDate);
    // Not completed, not hidden, reported at tick 0.
    static SocialAchievement* New(corvane::String* id, double percent);
    // The placeholder achievement at 0.
    static SocialAchievement* New();
    // Reports this achievement's progress through the active platform.
    void ReportProgress(BoolCallback* callback);
    corvane::String* ToString();

    corvane::String* get_id() { return m_ID; }
    void set_id(corvane::String* value) { m_ID = value; }
    double get_percentCompleted() { return m_PercentCompleted; }
    // Stores the number as given, without a range check, and leaves m_Completed alone: after
    // setting 100, get_completed still returns what it returned before.
    void set_percentCompleted(double value) { m_PercentCompleted = value; }
    bool get_completed() { return m_Completed; }
    bool get_hidden() { return m_Hidden; }
    System::DateTime get_lastReportedDate() { return m_LastReportedDate; }

    bool m_Completed = false;
    bool m_Hidden = false;
    System::DateTime m_LastReportedDate{};
    corvane::String* m_ID = nullptr;
    double m_PercentCompleted = 0;
};

// Describes an achievement without any player's progress. The image is the one value with a
// setter, so a texture can be attached after the object was made.
class SocialAchievementDescription : public corvane::Object
{
    CORVANE_CLASS(SocialAchievementDescription, corvane::Object)

    static SocialAchievementDescription* New(corvane::String* id, corvane::String* title, Texture2D* image,
                                             corvane::String* achievedDescription,
                                             corvane::String* unachievedDescription, bool hidden, int32_t points);
    corvane::String* ToString();
    void SetImage(Texture2D* image) { m_Image = image; }

    corvane::String* get_id() { return m_ID; }
    corvane::String* get_title() { return m_Title; }
    Texture2D* get_image() { return m_Image; }
    corvane::String* get_achievedDescription() { return m_AchievedDescription; }
    corvane::String* get_unachievedDescription() { return m_UnachievedDescription; }
    bool get_hidden() { return m_Hidden; }
    int32_t get_points() { return m_Points; }

    corvane::String* m_Title = nullptr;
    Texture2D* m_Image = nullptr;
    corvane::String* m_AchievedDescription = nullptr;
    corvane::String* m_UnachievedDescription = nullptr;
    bool m_Hidden = false;
    int32_t m_Points = 0;
    corvane::String* m_ID = nullptr;
};

// One result on one leaderboard. It has no setters, so a different value calls for a new object.
class SocialScore : public corvane::Object
{
    CORVANE_CLASS(SocialScore, corvane::Object)

    static SocialScore* New(corvane::String* leaderboardID, int64_t value, corvane::String* userID,
                            System::DateTime date, corvane::String* formattedValue, int32_t rank);
    // The placeholder user, now, no formatted value and rank -1.
    static SocialScore* New(corvane::String* leaderboardID, int64_t value);
    void ReportScore(BoolCallback* callback);
    corvane::String* ToString();

    corvane::String* get_leaderboardID() { return m_LeaderboardID; }
    int64_t get_value() { return m_Value; }
    corvane::String* get_userID() { return m_UserID; }
    System::DateTime get_date() { return m_Date; }
    // Can be null: a score made from just a board and a value has no formatted text.
    corvane::String* get_formattedValue() { return m_FormattedValue; }
    int32_t get_rank() { return m_Rank; }

    System::DateTime m_Date{};
    corvane::String* m_FormattedValue = nullptr;
    corvane::String* m_UserID = nullptr;
    int32_t m_Rank = -1;
    corvane::String* m_LeaderboardID = nullptr;
    // 64 bits wide, so a score above 2147483647 is kept whole.
    int64_t m_Value = 0;
};

// A start and a length, not a start and an end: from 1 with count 10 covers places 1 to 10, and
// the next ten are from 11 with count 10. The fields have no initialisers, so a local range must
// be given both values.
struct SocialRange
{
    CORVANE_VALUE_TYPE(SocialRange)
    int32_t from;
    int32_t count;
};

class SocialLeaderboard : public corvane::Object
{
    CORVANE_CLASS(SocialLeaderboard, corvane::Object)

    // The placeholder leaderboard: range (1, 10), global, all time, not loading.
    static SocialLeaderboard* New();
    void LoadScores(BoolCallback* callback);
    bool get_loading();
    corvane::String* ToString();
    // Keeps the caller's array itself, so later changes to its elements show here too. It starts
    // no request; set the filter before LoadScores.
    void SetUserFilter(corvane::Array<corvane::String*>* userIDs) { m_UserIDs = userIDs; }

    bool m_Loading = false;
    SocialScore* m_LocalUserScore = nullptr;
    uint32_t m_MaxRange = 0;
    corvane::Array<SocialScore*>* m_Scores = nullptr;
    corvane::String* m_Title = nullptr;
    corvane::Array<corvane::String*>* m_UserIDs = nullptr;
    corvane::String* id = nullptr;
    // 0 is the global scope of the placeholder leaderboard.
    int32_t userScope = 0;
    SocialRange range{1, 10};
    // 2 is the all-time scope of the placeholder leaderboard.
    int32_t timeScope = 2;
};

using ProfilesCallback = System::Action1<corvane::Array<SocialUserProfile*>*>;
using AchievementsCallback = System::Action1<corvane::Array<SocialAchievement*>*>;
using DescriptionsCallback = System::Action1<corvane::Array<SocialAchievementDescription*>*>;
using ScoresCallback = System::Action1<corvane::Array<SocialScore*>*>;

// The placeholder texts.
corvane::String* PlaceholderUserName();
corvane::String* PlaceholderUserID();
corvane::String* PlaceholderAchievementID();
corvane::String* PlaceholderLeaderboardText();
}

namespace KestrumEngine
{
namespace SocialPlatforms::GameCenter
{
// Declared in its own namespace block so that this header can name the platform without including
// its header; pointers to it are enough here.
class GameCenterPlatform;
}

// The platform every social request goes to, made by the first one.
class ActiveSocialPlatform : public corvane::Object
{
    CORVANE_CLASS(ActiveSocialPlatform, corvane::Object)
    static SocialPlatforms::GameCenter::GameCenterPlatform* get_Instance();
    // Null until the first request, so use get_Instance instead of reading this field. Being
    // inline, it is one shared variable for all files that include the header.
    static inline SocialPlatforms::GameCenter::GameCenterPlatform* s_Active = nullptr;
};

// The static face of the social platform.
class SocialApi : public corvane::Object
{
    CORVANE_CLASS(SocialApi, corvane::Object)
    static SocialPlatforms::SocialLocalUser* get_currentUser();
    static void LoadAchievements(SocialPlatforms::AchievementsCallback* callback);
    static SocialPlatforms::SocialAchievement* NewAchievement();
    // The score comes first and the board second, the reverse of SocialScore::New.
    static void ReportScore(int64_t score, corvane::String* board, SocialPlatforms::BoolCallback* callback);
    // Takes no callback, like ShowLeaderboardUI, so the caller is told nothing about the outcome.
    static void ShowAchievementsUI();
    static void ShowLeaderboardUI();
};
}

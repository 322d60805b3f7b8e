/*
 * Implements the social objects that script code holds (profiles, the local user, achievements,
 * scores and leaderboards) and the entry points that lead to the platform. Factories fill new
 * objects with given values or placeholders. Requests made on an object pass its fields, or the
 * object itself, to the one GameCenterPlatform that ActiveSocialPlatform creates on first use and
 * keeps in s_Active. SocialApi reaches the same instance, so both routes share its callbacks and
 * local user. The tables at the end register the classes, fields and methods under their script
 * names.
 */
#include "ScriptAPI/Services/SocialPlatforms.h"

#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Services/GameCenterPlatform.h"
#include "ScriptAPI/Textures/Texture2D.h"

#include <string>

namespace KestrumEngine::SocialPlatforms
{
namespace
{
using GameCenter::GameCenterPlatform;

// get_Instance creates the platform when there is none yet, so a request made on an object needs
// no earlier set-up call.
GameCenterPlatform& Platform()
{
    return *ActiveSocialPlatform::get_Instance();
}

// Turns a null string into empty text, so the ToString methods can join fields that were never
// filled without touching a null pointer.
std::string TextOf(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

std::string DateTextOf(const System::DateTime& date)
{
    return TextOf(date.ToString());
}

// Spelled as .NET's Boolean.ToString does; std::to_string on a bool would give 1 or 0.
std::string FlagText(bool value)
{
    return value ? "True" : "False";
}

// A plain character array: in each join the operand to its left must already be a std::string,
// which TextOf at the start provides.
constexpr const char kSocialSeparator[] = " - ";
}

// Shared by the default profile and the local user, so both show the same name before real data
// arrives. Each call makes a new string.
corvane::String* PlaceholderUserName()
{
    return corvane::String::New("Unknown player");
}

// Stands in for the user ID in default profiles, in the local user and in scores made without a
// user. It is text, not null, so code that looks for "no user" must compare with "0".
corvane::String* PlaceholderUserID()
{
    return corvane::String::New("0");
}

corvane::String* PlaceholderAchievementID()
{
    return corvane::String::New("unknown-achievement");
}

// Fills the ID and the title of a new leaderboard as well as the leaderboard ID of its local
// score.
corvane::String* PlaceholderLeaderboardText()
{
    return corvane::String::New("unknown-leaderboard");
}

// Gives a non-friend with state 3 and a new 32 by 32 texture. Each call allocates its own texture,
// so setting pixels on one default image does not change another profile's.
SocialUserProfile* SocialUserProfile::New()
{
    return New(PlaceholderUserName(), PlaceholderUserID(), false, 3, Texture2D::New(32, 32));
}

// Keeps the references as they are given, with no null check; ToString copes with a null name or
// ID. The name comes before the ID here, and swapping them would still compile because both are
// strings.
SocialUserProfile* SocialUserProfile::New(corvane::String* name, corvane::String* id, bool isFriend, int32_t state,
                                          Texture2D* image)
{
    auto* profile = static_cast<SocialUserProfile*>(corvane::NewObject(CorvaneStaticClass()));
    profile->m_UserName = name;
    profile->m_ID = id;
    profile->m_IsFriend = isFriend;
    profile->m_State = state;
    profile->m_Image = image;
    return profile;
}

// Puts the ID first, unlike the order of New. A default profile gives "0 - Unknown player - False
// - 3".
corvane::String* SocialUserProfile::ToString()
{
    return corvane::String::New((TextOf(m_ID) + kSocialSeparator + TextOf(m_UserName) + kSocialSeparator +
                                 FlagText(m_IsFriend) + kSocialSeparator + std::to_string(m_State))
                                    .c_str());
}

// Repeats the defaults of SocialUserProfile::New because that method allocates a
// SocialUserProfile, not a SocialLocalUser. A change to the defaults there has to be made here
// too. The authenticated, underage and friend flags are not assigned here and keep the values a
// new object starts with.
SocialLocalUser* SocialLocalUser::New()
{
    auto* user = static_cast<SocialLocalUser*>(corvane::NewObject(CorvaneStaticClass()));
    user->m_UserName = PlaceholderUserName();
    user->m_ID = PlaceholderUserID();
    user->m_State = 3;
    user->m_Image = Texture2D::New(32, 32);
    // An empty array, not null, so code can read its length before friends have been loaded.
    user->m_Friends = corvane::Array<SocialUserProfile*>::New(0);
    return user;
}

// Hands itself over with the callback, so the platform knows which object the request was made on.
void SocialLocalUser::Authenticate(BoolCallback* callback)
{
    Platform().Authenticate(this, callback);
}

void SocialLocalUser::LoadFriends(BoolCallback* callback)
{
    Platform().LoadFriends(this, callback);
}

// The flags are taken as given: percent 100 with completed false is stored just so, because
// neither is worked out from the other.
SocialAchievement* SocialAchievement::New(corvane::String* id, double percent, bool completed, bool hidden,
                                          System::DateTime lastReportedDate)
{
    auto* achievement = static_cast<SocialAchievement*>(corvane::NewObject(CorvaneStaticClass()));
    achievement->m_ID = id;
    achievement->m_PercentCompleted = percent;
    achievement->m_Completed = completed;
    achievement->m_Hidden = hidden;
    achievement->m_LastReportedDate = lastReportedDate;
    return achievement;
}

// For an achievement that script code is about to report: not completed, not hidden, and dated
// DateTime.MinValue, which marks that no report date is known.
SocialAchievement* SocialAchievement::New(corvane::String* id, double percent)
{
    return New(id, percent, false, false, System::DateTime::get_MinValue());
}

SocialAchievement* SocialAchievement::New()
{
    return New(PlaceholderAchievementID(), 0);
}

// Sends the ID and percentage as they stand at the time of the call, so set both first. The
// completed flag and the report date are neither sent nor updated here.
void SocialAchievement::ReportProgress(BoolCallback* callback)
{
    Platform().ReportProgress(m_ID, m_PercentCompleted, callback);
}

// std::to_string writes a double with six decimals, so 50 percent appears as 50.000000. A default
// achievement starts "unknown-achievement - 0.000000 - False - False - ", followed by the date.
corvane::String* SocialAchievement::ToString()
{
    return corvane::String::New((TextOf(m_ID) + kSocialSeparator + std::to_string(m_PercentCompleted) +
                                 kSocialSeparator + FlagText(m_Completed) + kSocialSeparator + FlagText(m_Hidden) +
                                 kSocialSeparator + DateTextOf(m_LastReportedDate))
                                    .c_str());
}

// Four of the parameters are strings, so the compiler does not catch a swapped title and
// description; keep to the order ID, title, image, achieved text, unachieved text.
SocialAchievementDescription* SocialAchievementDescription::New(corvane::String* id, corvane::String* title,
                                                                Texture2D* image, corvane::String* achievedDescription,
                                                                corvane::String* unachievedDescription, bool hidden,
                                                                int32_t points)
{
    auto* description = static_cast<SocialAchievementDescription*>(corvane::NewObject(CorvaneStaticClass()));
    description->m_ID = id;
    description->m_Title = title;
    description->m_Image = image;
    description->m_AchievedDescription = achievedDescription;
    description->m_UnachievedDescription = unachievedDescription;
    description->m_Hidden = hidden;
    description->m_Points = points;
    return description;
}

// Points come before the hidden flag, the reverse of their order in New, and the image is left
// out.
corvane::String* SocialAchievementDescription::ToString()
{
    return corvane::String::New((TextOf(m_ID) + kSocialSeparator + TextOf(m_Title) + kSocialSeparator +
                                 TextOf(m_AchievedDescription) + kSocialSeparator + TextOf(m_UnachievedDescription) +
                                 kSocialSeparator + std::to_string(m_Points) + kSocialSeparator + FlagText(m_Hidden))
                                    .c_str());
}

// The value and the formatted text are stored separately; nothing here derives one from the other
// or checks that they agree.
SocialScore* SocialScore::New(corvane::String* leaderboardID, int64_t value, corvane::String* userID,
                              System::DateTime date, corvane::String* formattedValue, int32_t rank)
{
    auto* score = static_cast<SocialScore*>(corvane::NewObject(CorvaneStaticClass()));
    score->m_LeaderboardID = leaderboardID;
    score->m_Value = value;
    score->m_UserID = userID;
    score->m_Date = date;
    score->m_FormattedValue = formattedValue;
    score->m_Rank = rank;
    return score;
}

// For a score to be reported: it carries the placeholder user, the local time of creation and rank
// -1, which no ranked entry counted from 1 can have.
SocialScore* SocialScore::New(corvane::String* leaderboardID, int64_t value)
{
    return New(leaderboardID, value, PlaceholderUserID(), System::DateTime::get_Now(), corvane::String::New(""), -1);
}

// The platform takes the value first and the leaderboard second, the reverse of New. User, date
// and rank are not passed on.
void SocialScore::ReportScore(BoolCallback* callback)
{
    Platform().ReportScore(m_Value, m_LeaderboardID, callback);
}

// The labels differ from the field names: Category shows the leaderboard ID and PlayerID the user
// ID. A score made with New("a", 120) starts "Rank: '-1' Value: '120' Category: 'a' PlayerID:
// '0'". The formatted value is not shown.
corvane::String* SocialScore::ToString()
{
    return corvane::String::New(("Rank: '" + std::to_string(m_Rank) + "' Value: '" + std::to_string(m_Value) +
                                 "' Category: '" + TextOf(m_LeaderboardID) + "' PlayerID: '" + TextOf(m_UserID) +
                                 "' Date: '" + DateTextOf(m_Date) + "'")
                                    .c_str());
}

// Gives a leaderboard that can be used before anything is loaded: the arrays are empty, not null,
// and the local score is a real object with value 0. Script code then sets the public ID, range
// and scopes before it calls LoadScores.
SocialLeaderboard* SocialLeaderboard::New()
{
    auto* board = static_cast<SocialLeaderboard*>(corvane::NewObject(CorvaneStaticClass()));
    board->id = PlaceholderLeaderboardText();
    board->m_Title = PlaceholderLeaderboardText();
    // The fields are from and count, not first and last: this asks for ten entries starting at 1.
    // The next ten would be {11, 10}, not {11, 20}.
    board->range = SocialRange{1, 10};
    board->userScope = 0;
    board->timeScope = 2;
    board->m_LocalUserScore = SocialScore::New(PlaceholderLeaderboardText(), 0);
    board->m_Scores = corvane::Array<SocialScore*>::New(0);
    board->m_UserIDs = corvane::Array<corvane::String*>::New(0);
    return board;
}

// The argument types choose the platform overload that takes an object and a BoolCallback; the
// other takes a category string and hands over scores. The results go into this leaderboard, so
// keep using the same object until the callback has run.
void SocialLeaderboard::LoadScores(BoolCallback* callback)
{
    Platform().LoadScores(this, callback);
}

// Asks the platform, which looks this object up among its requests, rather than reading m_Loading,
// the field that ToString prints.
bool SocialLeaderboard::get_loading()
{
    return Platform().GetLoading(this);
}

corvane::String* SocialLeaderboard::ToString()
{
    // A null score array counts as 0, so the text can be made whatever state the array is in.
    const size_t scores = m_Scores != nullptr ? m_Scores->GetLength() : 0;
    // Range prints from and count, so from 11 with count 10 appears as [11,10].
    return corvane::String::New(("ID: '" + TextOf(id) + "' Title: '" + TextOf(m_Title) + "' Loading: '" +
                                 FlagText(m_Loading) + "' Range: [" + std::to_string(range.from) + "," +
                                 std::to_string(range.count) + "] MaxRange: '" + std::to_string(m_MaxRange) +
                                 "' Scores: '" + std::to_string(scores) + "' UserScope: '" + std::to_string(userScope) +
                                 "' TimeScope: '" + std::to_string(timeScope) + "'")
                                    .c_str());
}
}

namespace KestrumEngine
{
// Creates the platform on the first call and returns the same object from then on while s_Active
// stays set. Both SocialApi and the Platform helper above come through here, so replacing s_Active
// redirects them together.
SocialPlatforms::GameCenter::GameCenterPlatform* ActiveSocialPlatform::get_Instance()
{
    if (s_Active == nullptr)
        s_Active = SocialPlatforms::GameCenter::GameCenterPlatform::New();
    return s_Active;
}

// Reading the current user can be the call that creates the platform.
SocialPlatforms::SocialLocalUser* SocialApi::get_currentUser()
{
    return ActiveSocialPlatform::get_Instance()->get_localUser();
}

void SocialApi::LoadAchievements(SocialPlatforms::AchievementsCallback* callback)
{
    ActiveSocialPlatform::get_Instance()->LoadAchievements(callback);
}

// The new achievement carries the placeholder ID and 0 percent; set both before reporting progress
// on it.
SocialPlatforms::SocialAchievement* SocialApi::NewAchievement()
{
    return ActiveSocialPlatform::get_Instance()->NewAchievement();
}

// Reports a bare number without building a SocialScore; SocialScore::ReportScore ends in the same
// platform method.
void SocialApi::ReportScore(int64_t score, corvane::String* board, SocialPlatforms::BoolCallback* callback)
{
    ActiveSocialPlatform::get_Instance()->ReportScore(score, board, callback);
}

void SocialApi::ShowAchievementsUI()
{
    ActiveSocialPlatform::get_Instance()->ShowAchievementsUI();
}

// Uses the platform overload without arguments; the one that takes a leaderboard ID and time scope
// is not offered through SocialApi.
void SocialApi::ShowLeaderboardUI()
{
    ActiveSocialPlatform::get_Instance()->ShowLeaderboardUI();
}
}

using namespace KestrumEngine::SocialPlatforms;
using corvane::kClassPublic;
using corvane::kFieldPrivate;
using corvane::kFieldPublic;

// Script namespaces need not follow the C++ ones: ActiveSocialPlatform sits in KestrumEngine in
// C++ but is registered under this name, while SocialApi is registered under "KestrumEngine".
#define KS_SOCIAL_NAMESPACE "KestrumEngine.SocialPlatforms"

// Names here are what script code sees, so renaming a member changes its script name as well. The
// New factories are not listed. Most fields are registered as private and read through getters,
// but SocialRange's fields and the leaderboard's id, userScope, range and timeScope are public,
// since script code sets them directly. SocialLocalUser lists just what it adds to the profile.
CORVANE_DEFINE_CLASS(SocialUserProfile, KestrumEngine::KestrumEngineAssembly, KS_SOCIAL_NAMESPACE, "SocialUserProfile",
                     kClassPublic, CORVANE_FIELD(m_UserName, kFieldPrivate), CORVANE_FIELD(m_ID, kFieldPrivate),
                     CORVANE_FIELD(m_IsFriend, kFieldPrivate), CORVANE_FIELD(m_State, kFieldPrivate),
                     CORVANE_FIELD(m_Image, kFieldPrivate), CORVANE_METHOD(ToString), CORVANE_METHOD(get_userName),
                     CORVANE_METHOD(get_id), CORVANE_METHOD(get_isFriend), CORVANE_METHOD(get_state),
                     CORVANE_METHOD(get_image), CORVANE_METHOD(SetImage))
CORVANE_DEFINE_CLASS(SocialLocalUser, KestrumEngine::KestrumEngineAssembly, KS_SOCIAL_NAMESPACE, "SocialLocalUser",
                     kClassPublic, CORVANE_FIELD(m_Friends, kFieldPrivate),
                     CORVANE_FIELD(m_Authenticated, kFieldPrivate), CORVANE_FIELD(m_Underage, kFieldPrivate),
                     CORVANE_METHOD(Authenticate), CORVANE_METHOD(LoadFriends), CORVANE_METHOD(get_friends),
                     CORVANE_METHOD(get_authenticated), CORVANE_METHOD(get_underage))
CORVANE_DEFINE_CLASS(SocialAchievement, KestrumEngine::KestrumEngineAssembly, KS_SOCIAL_NAMESPACE, "SocialAchievement",
                     kClassPublic, CORVANE_FIELD(m_Completed, kFieldPrivate), CORVANE_FIELD(m_Hidden, kFieldPrivate),
                     CORVANE_FIELD(m_LastReportedDate, kFieldPrivate), CORVANE_FIELD(m_ID, kFieldPrivate),
                     CORVANE_FIELD(m_PercentCompleted, kFieldPrivate), CORVANE_METHOD(ReportProgress),
                     CORVANE_METHOD(ToString), CORVANE_METHOD(get_id), CORVANE_METHOD(set_id),
                     CORVANE_METHOD(get_percentCompleted), CORVANE_METHOD(set_percentCompleted),
                     CORVANE_METHOD(get_completed), CORVANE_METHOD(get_hidden), CORVANE_METHOD(get_lastReportedDate))
CORVANE_DEFINE_CLASS(SocialAchievementDescription, KestrumEngine::KestrumEngineAssembly, KS_SOCIAL_NAMESPACE,
                     "SocialAchievementDescription", kClassPublic, CORVANE_FIELD(m_Title, kFieldPrivate),
                     CORVANE_FIELD(m_Image, kFieldPrivate), CORVANE_FIELD(m_AchievedDescription, kFieldPrivate),
                     CORVANE_FIELD(m_UnachievedDescription, kFieldPrivate), CORVANE_FIELD(m_Hidden, kFieldPrivate),
                     CORVANE_FIELD(m_Points, kFieldPrivate), CORVANE_FIELD(m_ID, kFieldPrivate),
                     CORVANE_METHOD(ToString), CORVANE_METHOD(SetImage), CORVANE_METHOD(get_id),
                     CORVANE_METHOD(get_title), CORVANE_METHOD(get_image), CORVANE_METHOD(get_achievedDescription),
                     CORVANE_METHOD(get_unachievedDescription), CORVANE_METHOD(get_hidden), CORVANE_METHOD(get_points))
CORVANE_DEFINE_CLASS(SocialScore, KestrumEngine::KestrumEngineAssembly, KS_SOCIAL_NAMESPACE, "SocialScore",
                     kClassPublic, CORVANE_FIELD(m_Date, kFieldPrivate), CORVANE_FIELD(m_FormattedValue, kFieldPrivate),
                     CORVANE_FIELD(m_UserID, kFieldPrivate), CORVANE_FIELD(m_Rank, kFieldPrivate),
                     CORVANE_FIELD(m_LeaderboardID, kFieldPrivate), CORVANE_FIELD(m_Value, kFieldPrivate),
                     CORVANE_METHOD(ReportScore), CORVANE_METHOD(ToString), CORVANE_METHOD(get_leaderboardID),
                     CORVANE_METHOD(get_value), CORVANE_METHOD(get_userID), CORVANE_METHOD(get_date),
                     CORVANE_METHOD(get_formattedValue), CORVANE_METHOD(get_rank))
CORVANE_DEFINE_VALUE_TYPE(SocialRange, 8, KestrumEngine::KestrumEngineAssembly, KS_SOCIAL_NAMESPACE, "SocialRange",
                          kClassPublic | corvane::kClassSealed, CORVANE_FIELD(from, kFieldPublic),
                          CORVANE_FIELD(count, kFieldPublic))
CORVANE_DEFINE_CLASS(SocialLeaderboard, KestrumEngine::KestrumEngineAssembly, KS_SOCIAL_NAMESPACE, "SocialLeaderboard",
                     kClassPublic, CORVANE_FIELD(m_Loading, kFieldPrivate),
                     CORVANE_FIELD(m_LocalUserScore, kFieldPrivate), CORVANE_FIELD(m_MaxRange, kFieldPrivate),
                     CORVANE_FIELD(m_Scores, kFieldPrivate), CORVANE_FIELD(m_Title, kFieldPrivate),
                     CORVANE_FIELD(m_UserIDs, kFieldPrivate), CORVANE_FIELD(id, kFieldPublic),
                     CORVANE_FIELD(userScope, kFieldPublic), CORVANE_FIELD(range, kFieldPublic),
                     CORVANE_FIELD(timeScope, kFieldPublic), CORVANE_METHOD(LoadScores), CORVANE_METHOD(get_loading),
                     CORVANE_METHOD(ToString), CORVANE_METHOD(SetUserFilter))
CORVANE_DEFINE_CLASS(KestrumEngine::ActiveSocialPlatform, KestrumEngine::KestrumEngineAssembly, KS_SOCIAL_NAMESPACE,
                     "ActiveSocialPlatform", kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_Active, kFieldPrivate), CORVANE_METHOD(get_Instance))
CORVANE_DEFINE_CLASS(KestrumEngine::SocialApi, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "SocialApi",
                     kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_currentUser),
                     CORVANE_METHOD(LoadAchievements), CORVANE_METHOD(NewAchievement), CORVANE_METHOD(ReportScore),
                     CORVANE_METHOD(ShowAchievementsUI), CORVANE_METHOD(ShowLeaderboardUI))

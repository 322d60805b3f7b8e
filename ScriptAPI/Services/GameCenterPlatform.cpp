/*
 * Connects the script-side social API to the engine's Game Center natives. A request stores its
 * callback in a static field and then calls a native; the answer comes back through the wrapper
 * methods, which turn raw records into social objects and invoke the stored callback. Lists of
 * friends, users and achievement descriptions arrive in steps: a Clear method sizes the shared
 * array, Set methods fill its slots and a Trigger method delivers it. Leaderboard loads instead go
 * through a GcLeaderboard, which writes the results into the script's own board. With one field
 * per kind of request, a newer callback replaces an older one.
 */
#include "ScriptAPI/Services/GameCenterPlatform.h"

#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Textures/Texture2D.h"

#include <string>

namespace KestrumEngine::SocialPlatforms::GameCenter
{
namespace
{
using StringArray = corvane::Array<corvane::String*>;

constexpr const char kNotAuthenticatedMessage[] = "Game Center: the local user must be authenticated first.";
constexpr const char kNoAchievementsMessage[] = "Game Center: no achievements were returned.";
constexpr const char kNoDescriptionsMessage[] = "Game Center: no achievement descriptions were returned.";
constexpr const char kProfileIndexMessage[] = "Game Center: a user profile's index is outside the list.";
// Ends in the middle of a sentence because SafeSetUserImage appends the count: with 3 entries the
// text closes with "outside the list of 3 profiles."
constexpr const char kImageIndexMessage[] = "Game Center: an image's index is outside the list of ";
constexpr const char kDescriptionImageIndexMessage[] =
    "Game Center: an achievement image's index is outside the description list.";

// Takes a std::string so that callers can join text and numbers, and converts it to a runtime
// string for the script log.
void LogSocial(const std::string& message)
{
    Debug::Log(corvane::String::New(message.c_str()));
}

// The prefix, name and signature are joined as adjacent literals, so both arguments must be string
// literals. "Internal_Authenticated" and "()" give a name ending in
// "GameCenterPlatform::Internal_Authenticated()". The function type goes in the variadic part
// because the commas in its parameter list would otherwise split it into several arguments.
#define KS_GAME_CENTER_CALL(name, signature, ...)                                                                      \
    KS_INTERNAL_CALL("KestrumEngine.SocialPlatforms.GameCenter.GameCenterPlatform::" name signature, __VA_ARGS__)
// Same scheme for the natives of GcLeaderboard, whose function types begin with the instance.
#define KS_GC_LEADERBOARD_CALL(name, signature, ...)                                                                   \
    KS_INTERNAL_CALL("KestrumEngine.SocialPlatforms.GameCenter.GcLeaderboard::" name signature, __VA_ARGS__)

// Asks the engine directly, whereas m_Authenticated on the local user is the copy taken by
// PopulateLocalUser.
bool Internal_Authenticated()
{
    return KS_GAME_CENTER_CALL("Internal_Authenticated", "()", bool())();
}

// Stands in for "no results", so that a callback gets an array of length 0 and not null.
template<class T>
corvane::Array<T>* EmptyArray()
{
    return corvane::Array<T>::New(0);
}

// A new array of the size unless the one there already has it.
template<class T>
void Resize(corvane::Array<T>*& array, int32_t size)
{
    // An array that already has the right length is kept along with its elements, which the Set
    // methods then overwrite slot by slot. A replacement is written back through the reference, so
    // the caller's static field changes.
    if (array == nullptr || array->GetLength() != static_cast<size_t>(size < 0 ? 0 : size))
        array = corvane::Array<T>::New(size);
}

// With 3 elements, indexes 0 to 2 pass while -1 and 3 fail. A null array has no valid index, so
// callers may use the element right after a true result.
bool InRange(corvane::ArrayBase* array, int32_t index)
{
    return array != nullptr && index >= 0 && static_cast<size_t>(index) < array->GetLength();
}
}

// Counts from the start of 1970: 86400 gives 2 January 1970, and a negative count gives an earlier
// date.
System::DateTime DateFromSeconds(int32_t seconds)
{
    return System::DateTime::Create(1970, 1, 1).AddSeconds(static_cast<double>(seconds));
}

// Friendship needs exactly 1 here, so a value of 2 would give false, unlike the flags of the
// achievement records, where any nonzero value is true. The fourth argument is the same 3 for
// every profile, whatever the record holds.
SocialUserProfile* GcUserProfileData::ToUserProfile()
{
    return SocialUserProfile::New(userName, userID, isFriend == 1, 3, image);
}

// A bad index costs just this one profile: it is logged and skipped, and the other slots keep what
// they have.
void GcUserProfileData::AddToArray(corvane::Array<SocialUserProfile*>* array, int32_t number)
{
    if (!InRange(array, number))
    {
        LogSocial(kProfileIndexMessage);
        return;
    }
    (*array)[static_cast<size_t>(number)] = ToUserProfile();
}

// The image is passed on as it stands in the record; SetAchievementDescriptionImage can put
// another one in later.
SocialAchievementDescription* GcAchievementDescriptionData::ToAchievementDescription()
{
    return SocialAchievementDescription::New(m_Identifier, m_Title, m_Image, m_AchievedDescription,
                                             m_UnachievedDescription, m_Hidden != 0, m_Points);
}

// The two flags arrive as integers and become bools, and the report date arrives as seconds since
// 1970.
SocialAchievement* GcAchievementData::ToAchievement()
{
    return SocialAchievement::New(m_Identifier, m_PercentCompleted, m_Completed != 0, m_Hidden != 0,
                                  DateFromSeconds(m_LastReportedDate));
}

// Joins the two 32-bit halves of the score. High 1 and low -1 give 0x1FFFFFFFF, which is
// 8589934591; high -1 and low -2 give -2, so negative scores survive as well.
SocialScore* GcScoreData::ToScore()
{
    // The low half is unsigned: its top bit is part of the value, not a sign.
    const int64_t value = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(m_ValueHigh)) << 32) |
                                               static_cast<uint32_t>(m_ValueLow));
    // The constructor's order differs from that of the record: the player comes before the date,
    // and the rank comes last.
    return SocialScore::New(m_Category, value, m_PlayerID, DateFromSeconds(m_Date), m_FormattedValue, m_Rank);
}

// Ties a request to the script's board, which the setters below then write to.
// m_InternalLeaderboard is not set here.
GcLeaderboard* GcLeaderboard::New(SocialLeaderboard* board)
{
    auto* leaderboard = static_cast<GcLeaderboard*>(corvane::NewObject(CorvaneStaticClass()));
    leaderboard->m_GenericLeaderboard = board;
    return leaderboard;
}

// Without a board the scores are dropped before anything is converted.
void GcLeaderboard::SetScores(corvane::Array<GcScoreData>* scoreDatas)
{
    if (m_GenericLeaderboard == nullptr)
        return;
    // A null array counts as no scores, so the board ends up with an empty list and not with null.
    const size_t count = scoreDatas != nullptr ? scoreDatas->GetLength() : 0;
    auto* scores = corvane::Array<SocialScore*>::New(static_cast<int64_t>(count));
    for (size_t i = 0; i < count; ++i)
        (*scores)[i] = (*scoreDatas)[i].ToScore();
    // Assigned after the loop, so the board does not show a half-filled list.
    m_GenericLeaderboard->m_Scores = scores;
}

// Converts the record into a new score object, which replaces the board's previous local score.
void GcLeaderboard::SetLocalScore(GcScoreData scoreData)
{
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->m_LocalUserScore = scoreData.ToScore();
}

// Like the other setters, does nothing when the request has no board.
void GcLeaderboard::SetMaxRange(uint32_t maxRange)
{
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->m_MaxRange = maxRange;
}

void GcLeaderboard::SetTitle(corvane::String* title)
{
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->m_Title = title;
}

// The instance is passed first although the signature text leaves it out, as the text lists just
// the declared parameters. Scores are chosen by range, with from and count handed on unchanged.
void GcLeaderboard::Internal_LoadScores(corvane::String* category, int32_t from, int32_t count, int32_t playerScope,
                                        int32_t timeScope)
{
    KS_GC_LEADERBOARD_CALL("Internal_LoadScores", "(System.String,System.Int32,System.Int32,System.Int32,System.Int32)",
                           void(GcLeaderboard*, corvane::String*, int32_t, int32_t, int32_t, int32_t))
    (this, category, from, count, playerScope, timeScope);
}

// Scores are chosen by player, so neither a range nor a player scope is passed.
void GcLeaderboard::Internal_LoadScoresWithUsers(corvane::String* category, int32_t timeScope, StringArray* userIDs)
{
    KS_GC_LEADERBOARD_CALL("Internal_LoadScoresWithUsers", "(System.String,System.Int32,System.String[])",
                           void(GcLeaderboard*, corvane::String*, int32_t, StringArray*))
    (this, category, timeScope, userIDs);
}

// GetLoading relies on this to answer for a board, after finding the request that holds it.
bool GcLeaderboard::Loading()
{
    return KS_GC_LEADERBOARD_CALL("Loading", "()", bool(GcLeaderboard*))(this);
}

// Reached from ResetStatics and from the finalizer, so the same request can pass through here
// twice.
void GcLeaderboard::Dispose()
{
    KS_GC_LEADERBOARD_CALL("Dispose", "()", void(GcLeaderboard*))(this);
}

// Covers requests that nobody disposed of by hand. The lambda needs this object intact until
// Dispose has returned.
void GcLeaderboard::Finalize()
{
    FinalizeThenBase(*this, [this] { Dispose(); });
}

// The shared lists are prepared before the object exists, so its methods find them in place.
GameCenterPlatform* GameCenterPlatform::New()
{
    EnsureStatics();
    return static_cast<GameCenterPlatform*>(corvane::NewObject(CorvaneStaticClass()));
}

// Creates just what is missing, so repeated calls are cheap and keep loaded data. Callbacks stay
// null, which means that nobody is waiting, and the local user is left to get_localUser.
void GameCenterPlatform::EnsureStatics()
{
    if (s_adCache == nullptr)
        s_adCache = EmptyArray<SocialAchievementDescription*>();
    if (s_friends == nullptr)
        s_friends = EmptyArray<SocialUserProfile*>();
    if (s_users == nullptr)
        s_users = EmptyArray<SocialUserProfile*>();
    if (m_GcBoards == nullptr)
        m_GcBoards = System::Collections::Generic::List<GcLeaderboard*>::New();
}

// Returns the shared state to its starting point. The requests must be disposed of first, because
// the list that leads to them is dropped further down.
void GameCenterPlatform::ResetStatics()
{
    // The requests made so far let their engine state go.
    if (m_GcBoards != nullptr)
        for (GcLeaderboard* request : *m_GcBoards)
            if (request != nullptr)
                request->Dispose();
    // With the callbacks gone, an answer that arrives late finds null in its wrapper and is not
    // delivered to old script code.
    s_AuthenticateCallback = nullptr;
    s_FriendsCallback = nullptr;
    s_AchievementDescriptionLoaderCallback = nullptr;
    s_AchievementLoaderCallback = nullptr;
    s_ProgressCallback = nullptr;
    s_ScoreCallback = nullptr;
    s_ScoreLoaderCallback = nullptr;
    s_LeaderboardCallback = nullptr;
    s_UsersCallback = nullptr;
    s_ResetAchievements = nullptr;
    // The arrays are set to null and not merely emptied, because EnsureStatics creates new ones
    // only where it finds null.
    s_adCache = nullptr;
    s_friends = nullptr;
    s_users = nullptr;
    // Stays null after the reset; the next get_localUser creates a new user.
    m_LocalUser = nullptr;
    m_GcBoards = nullptr;
    EnsureStatics();
}

// Gate for the requests that need a signed-in player. It only logs and returns false; the caller
// must then answer its own callback, or the script would wait for nothing.
bool GameCenterPlatform::VerifyAuthentication()
{
    GameCenterPlatform* platform = ActiveSocialPlatform::get_Instance();
    // Goes through get_localUser and not the field, since that call may first fill in a player who
    // has signed in meanwhile.
    if (platform->get_localUser()->m_Authenticated)
        return true;
    LogSocial(kNotAuthenticatedMessage);
    return false;
}

// Creates the user on first use and hands out the same object until ResetStatics.
SocialLocalUser* GameCenterPlatform::get_localUser()
{
    EnsureStatics();
    if (m_LocalUser == nullptr)
        m_LocalUser = SocialLocalUser::New();
    // The placeholder ID marks a user whose details have not been fetched. Once a real ID is
    // stored the test fails, so later calls do not read the name, ID and image again.
    if (Internal_Authenticated() && m_LocalUser->m_ID != nullptr && m_LocalUser->m_ID->Equals(PlaceholderUserID()))
        PopulateLocalUser();
    return m_LocalUser;
}

// Updates the existing object, so script code that already holds the user sees the new details.
// The user must exist by now. The friends list is not touched; TriggerFriendsCallbackWrapper sets
// it.
void GameCenterPlatform::PopulateLocalUser()
{
    SocialLocalUser& user = corvane::Required(m_LocalUser);
    user.m_Authenticated = Internal_Authenticated();
    user.m_UserName = KS_GAME_CENTER_CALL("Internal_UserName", "()", corvane::String * ())();
    user.m_ID = KS_GAME_CENTER_CALL("Internal_UserID", "()", corvane::String * ())();
    user.m_Underage = KS_GAME_CENTER_CALL("Internal_Underage", "()", bool())();
    user.m_Image = KS_GAME_CENTER_CALL("Internal_UserImage", "()", Texture2D * ())();
}

// Skips VerifyAuthentication, since this is the call that signs the player in. The user argument
// is ignored: there is a single local user.
void GameCenterPlatform::Authenticate(SocialLocalUser* user, BoolCallback* callback)
{
    (void)user;
    // Stored before the native call, so that the callback is in place even if the answer comes
    // during that call. The other requests keep the same order.
    s_AuthenticateCallback = callback;
    KS_GAME_CENTER_CALL("Internal_Authenticate", "()", void())();
}

// Not gated by VerifyAuthentication, so the outcome, good or bad, comes from the engine.
void GameCenterPlatform::LoadFriends(SocialLocalUser* user, BoolCallback* callback)
{
    (void)user;
    s_FriendsCallback = callback;
    KS_GAME_CENTER_CALL("Internal_LoadFriends", "()", void())();
}

// Refused requests are answered at once with an empty array, before this method returns, and the
// stored callback of an earlier request stays as it was. Required insists on a callback on that
// path; on the normal path null is simply stored and the delivery skips it.
void GameCenterPlatform::LoadAchievementDescriptions(DescriptionsCallback* callback)
{
    if (!VerifyAuthentication())
    {
        corvane::Required(callback).Invoke(EmptyArray<SocialAchievementDescription*>());
        return;
    }
    s_AchievementDescriptionLoaderCallback = callback;
    KS_GAME_CENTER_CALL("Internal_LoadAchievementDescriptions", "()", void())();
}

// The progress is passed on as given, with no clamping. The outcome returns through
// ProgressCallbackWrapper.
void GameCenterPlatform::ReportProgress(corvane::String* id, double progress, BoolCallback* callback)
{
    if (!VerifyAuthentication())
    {
        corvane::Required(callback).Invoke(false);
        return;
    }
    s_ProgressCallback = callback;
    KS_GAME_CENTER_CALL("Internal_ReportProgress", "(System.String,System.Double)", void(corvane::String*, double))
    (id, progress);
}

// The engine's records come back in one array, through AchievementCallbackWrapper, and not slot by
// slot like the descriptions.
void GameCenterPlatform::LoadAchievements(AchievementsCallback* callback)
{
    if (!VerifyAuthentication())
    {
        corvane::Required(callback).Invoke(EmptyArray<SocialAchievement*>());
        return;
    }
    s_AchievementLoaderCallback = callback;
    KS_GAME_CENTER_CALL("Internal_LoadAchievements", "()", void())();
}

// The score leaves as one 64-bit value, while scores coming in are split into two halves that
// ToScore joins.
void GameCenterPlatform::ReportScore(int64_t score, corvane::String* board, BoolCallback* callback)
{
    if (!VerifyAuthentication())
    {
        corvane::Required(callback).Invoke(false);
        return;
    }
    s_ScoreCallback = callback;
    KS_GAME_CENTER_CALL("Internal_ReportScore", "(System.Int64,System.String)", void(int64_t, corvane::String*))
    (score, board);
}

// Delivers a list of scores to the callback, whereas the overload below fills a board and reports
// just success or failure.
void GameCenterPlatform::LoadScores(corvane::String* category, ScoresCallback* callback)
{
    if (!VerifyAuthentication())
    {
        corvane::Required(callback).Invoke(EmptyArray<SocialScore*>());
        return;
    }
    s_ScoreLoaderCallback = callback;
    KS_GAME_CENTER_CALL("Internal_LoadScores", "(System.String)", void(corvane::String*))(category);
}

void GameCenterPlatform::LoadScores(corvane::Object* board, BoolCallback* callback)
{
    if (!VerifyAuthentication())
    {
        corvane::Required(callback).Invoke(false);
        return;
    }
    s_LeaderboardCallback = callback;
    // Script code may pass an object of another class, so the type is tested before the
    // static_cast, which checks nothing itself. Null passes this test and is left to Required.
    if (board != nullptr && !board->GetClass().IsSubclassOf(corvane::ClassOf<SocialLeaderboard>(), true))
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException",
                                "Specified cast is not valid.");
    auto& leaderboard = corvane::Required(static_cast<SocialLeaderboard*>(board));
    // The request holds the script's own board, so the results land in the object the caller
    // passed in.
    GcLeaderboard* request = GcLeaderboard::New(&leaderboard);
    EnsureStatics();
    // Kept in the list so that GetLoading can find the request by its board and ResetStatics can
    // dispose of it.
    m_GcBoards->Add(request);
    // Named players take precedence: with a list of two IDs the board's range and user scope are
    // not sent. A null or empty list falls back to the range.
    if (leaderboard.m_UserIDs != nullptr && leaderboard.m_UserIDs->GetLength() > 0)
        request->Internal_LoadScoresWithUsers(leaderboard.id, leaderboard.timeScope, leaderboard.m_UserIDs);
    else
        request->Internal_LoadScores(leaderboard.id, leaderboard.range.from, leaderboard.range.count,
                                     leaderboard.userScope, leaderboard.timeScope);
}

// The profiles arrive through ClearUsers, SetUser and SetUserImage, and
// TriggerUsersCallbackWrapper then hands them over.
void GameCenterPlatform::LoadUsers(StringArray* userIDs, ProfilesCallback* callback)
{
    if (!VerifyAuthentication())
    {
        corvane::Required(callback).Invoke(EmptyArray<SocialUserProfile*>());
        return;
    }
    s_UsersCallback = callback;
    KS_GAME_CENTER_CALL("Internal_LoadUsers", "(System.String[])", void(StringArray*))(userIDs);
}

// Sent without the authentication check, so the callback runs only when the engine answers.
void GameCenterPlatform::ResetAllAchievements(BoolCallback* callback)
{
    s_ResetAchievements = callback;
    KS_GAME_CENTER_CALL("Internal_ResetAllAchievements", "()", void())();
}

void GameCenterPlatform::ShowAchievementsUI()
{
    KS_GAME_CENTER_CALL("Internal_ShowAchievementsUI", "()", void())();
}

// Opens the general view; the overload below calls a different native, which takes a board and a
// time scope.
void GameCenterPlatform::ShowLeaderboardUI()
{
    KS_GAME_CENTER_CALL("Internal_ShowLeaderboardUI", "()", void())();
}

void GameCenterPlatform::ShowLeaderboardUI(corvane::String* leaderboardID, int32_t timeScope)
{
    KS_GAME_CENTER_CALL("Internal_ShowSpecificLeaderboardUI", "(System.String,System.Int32)",
                        void(corvane::String*, int32_t))
    (leaderboardID, timeScope);
}

void GameCenterPlatform::ShowDefaultAchievementCompletionBanner(bool value)
{
    KS_GAME_CENTER_CALL("Internal_ShowDefaultAchievementBanner", "(System.Boolean)", void(bool))(value);
}

// Without a signed-in player the answer is false and no request is asked.
bool GameCenterPlatform::GetLoading(SocialLeaderboard* board)
{
    EnsureStatics();
    if (!get_localUser()->m_Authenticated)
        return false;
    // The first request in the list that contains the board decides. A board that was never
    // requested falls through to false.
    for (GcLeaderboard* request : *m_GcBoards)
        if (request != nullptr && request->Contains(board))
            return request->Loading();
    return false;
}

void GameCenterPlatform::AuthenticateCallbackWrapper(int32_t result)
{
    // The user is refreshed before the callback runs, so script code already sees the new name and
    // sign-in state there.
    PopulateLocalUser();
    if (BoolCallback* callback = s_AuthenticateCallback)
    {
        // Cleared before the call, so that a callback which calls Authenticate again does not lose
        // its newly stored callback. A second answer to the same request finds null and is not
        // delivered.
        s_AuthenticateCallback = nullptr;
        callback->Invoke(result == 1);
    }
}

// Reports a result without touching the user's friends list. The callback stays stored, unlike the
// one for authentication.
void GameCenterPlatform::FriendsCallbackWrapper(int32_t result)
{
    if (s_FriendsCallback != nullptr)
        s_FriendsCallback->Invoke(result == 1);
}

// First step of a friends delivery: the size set here decides which slot numbers SetFriends and
// SetFriendImage accept.
void GameCenterPlatform::ClearFriends(int32_t size)
{
    Resize(s_friends, size);
}

// Must come before SetFriendImage for the same slot, because an image needs a profile to attach
// to.
void GameCenterPlatform::SetFriends(GcUserProfileData data, int32_t number)
{
    data.AddToArray(s_friends, number);
}

void GameCenterPlatform::SetFriendImage(Texture2D* texture, int32_t number)
{
    SafeSetUserImage(s_friends, texture, number);
}

// Attaches the friends before invoking the callback, so that script code can read them from the
// local user inside it. The user receives the shared array itself, not a copy.
void GameCenterPlatform::TriggerFriendsCallbackWrapper(int32_t result)
{
    if (s_friends != nullptr)
        corvane::Required(m_LocalUser).m_Friends = s_friends;
    if (s_FriendsCallback != nullptr)
        s_FriendsCallback->Invoke(result == 1);
}

// Works like ClearFriends but on a separate array, so loading users leaves the friends alone.
void GameCenterPlatform::ClearUsers(int32_t size)
{
    Resize(s_users, size);
}

void GameCenterPlatform::SetUser(GcUserProfileData data, int32_t number)
{
    data.AddToArray(s_users, number);
}

void GameCenterPlatform::SetUserImage(Texture2D* texture, int32_t number)
{
    SafeSetUserImage(s_users, texture, number);
}

// Shared by friends and users. A slot that was sized but has no profile yet is refused just like a
// bad index, because there is nothing to attach the image to.
void GameCenterPlatform::SafeSetUserImage(corvane::Array<SocialUserProfile*>* array, Texture2D* texture, int32_t number)
{
    if (!InRange(array, number) || (*array)[static_cast<size_t>(number)] == nullptr)
    {
        LogSocial(kProfileIndexMessage);
        // The count tells the two cases apart: index 5 with 3 profiles is out of range, while
        // index 1 with 3 points to an empty slot. A null array is reported as 0.
        LogSocial(kImageIndexMessage + std::to_string(array != nullptr ? array->GetLength() : 0) + " profiles.");
        return;
    }
    (*array)[static_cast<size_t>(number)]->SetImage(texture);
}

// Carries no success flag, so an empty array is the one sign that no profiles came.
void GameCenterPlatform::TriggerUsersCallbackWrapper()
{
    if (s_UsersCallback != nullptr)
        s_UsersCallback->Invoke(s_users);
}

void GameCenterPlatform::ClearAchievementDescriptions(int32_t size)
{
    Resize(s_adCache, size);
}

void GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData data, int32_t number)
{
    // The checked element: an index outside the cache raises System.IndexOutOfRangeException.
    corvane::Array<SocialAchievementDescription*>& cache = corvane::Required(s_adCache);
    // A negative number turns into a large index and fails the check as well: -1 becomes
    // 4294967295. Bad profile indexes, by contrast, are just logged.
    cache[static_cast<size_t>(static_cast<uint32_t>(number))] = data.ToAchievementDescription();
}

// The description has to be set before its image; until then the slot is null and the image is
// logged and dropped.
void GameCenterPlatform::SetAchievementDescriptionImage(Texture2D* texture, int32_t number)
{
    if (!InRange(s_adCache, number) || (*s_adCache)[static_cast<size_t>(number)] == nullptr)
    {
        LogSocial(kDescriptionImageIndexMessage);
        return;
    }
    (*s_adCache)[static_cast<size_t>(number)]->SetImage(texture);
}

// An empty list is logged but still delivered, so the script learns that the load has ended.
void GameCenterPlatform::TriggerAchievementDescriptionCallback()
{
    if (s_AchievementDescriptionLoaderCallback == nullptr || s_adCache == nullptr)
        return;
    if (s_adCache->GetLength() == 0)
        LogSocial(kNoDescriptionsMessage);
    s_AchievementDescriptionLoaderCallback->Invoke(s_adCache);
}

// Converts nothing when nobody is waiting for the list.
void GameCenterPlatform::AchievementCallbackWrapper(corvane::Array<GcAchievementData>* result)
{
    if (s_AchievementLoaderCallback == nullptr)
        return;
    // A missing result is delivered as an empty one.
    const size_t count = result != nullptr ? result->GetLength() : 0;
    if (count == 0)
        LogSocial(kNoAchievementsMessage);
    auto* achievements = corvane::Array<SocialAchievement*>::New(static_cast<int64_t>(count));
    for (size_t i = 0; i < count; ++i)
        (*achievements)[i] = (*result)[i].ToAchievement();
    s_AchievementLoaderCallback->Invoke(achievements);
}

// Takes a bool, unlike the friends and authentication wrappers, which compare an integer with 1.
void GameCenterPlatform::ProgressCallbackWrapper(bool success)
{
    if (s_ProgressCallback != nullptr)
        s_ProgressCallback->Invoke(success);
}

void GameCenterPlatform::ScoreCallbackWrapper(bool success)
{
    if (s_ScoreCallback != nullptr)
        s_ScoreCallback->Invoke(success);
}

// Treats a missing result as empty, like the achievements, but does not log it.
void GameCenterPlatform::ScoreLoaderCallbackWrapper(corvane::Array<GcScoreData>* result)
{
    if (s_ScoreLoaderCallback == nullptr)
        return;
    const size_t count = result != nullptr ? result->GetLength() : 0;
    auto* scores = corvane::Array<SocialScore*>::New(static_cast<int64_t>(count));
    for (size_t i = 0; i < count; ++i)
        (*scores)[i] = (*result)[i].ToScore();
    s_ScoreLoaderCallback->Invoke(scores);
}

// Answers the board overload of LoadScores. The scores are not passed here, as they belong in the
// board.
void GameCenterPlatform::LeaderboardCallbackWrapper(bool success)
{
    if (s_LeaderboardCallback != nullptr)
        s_LeaderboardCallback->Invoke(success);
}

// The callback may be null, since ResetAllAchievements stores what it is given without a check.
void GameCenterPlatform::TriggerResetAchievementCallback(bool result)
{
    if (s_ResetAchievements != nullptr)
        s_ResetAchievements->Invoke(result);
}
#undef KS_GC_LEADERBOARD_CALL
#undef KS_GAME_CENTER_CALL
}

using namespace KestrumEngine::SocialPlatforms;
using namespace KestrumEngine::SocialPlatforms::GameCenter;
using corvane::kClassPublic;
using corvane::kFieldPrivate;
using corvane::kFieldPublic;

// A macro and not a constant, so that the registrations below receive a plain string literal.
#define KS_GAME_CENTER_NAMESPACE "KestrumEngine.SocialPlatforms.GameCenter"

// The records are value types, which the Set methods take by value. In the platform's registration
// further down, overloaded names are cast to an exact type to pick one function. The casts also
// show that the ShowLeaderboardUI with arguments is static while the one without is an instance
// method.
CORVANE_DEFINE_VALUE_TYPE(GcUserProfileData, 32, KestrumEngine::KestrumEngineAssembly, KS_GAME_CENTER_NAMESPACE,
                          "GcUserProfileData", kClassPublic | corvane::kClassSealed,
                          CORVANE_FIELD(userName, kFieldPublic), CORVANE_FIELD(userID, kFieldPublic),
                          CORVANE_FIELD(isFriend, kFieldPublic), CORVANE_FIELD(image, kFieldPublic),
                          CORVANE_METHOD(ToUserProfile), CORVANE_METHOD(AddToArray))
CORVANE_DEFINE_VALUE_TYPE(GcAchievementDescriptionData, 48, KestrumEngine::KestrumEngineAssembly,
                          KS_GAME_CENTER_NAMESPACE, "GcAchievementDescriptionData",
                          kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_Identifier, kFieldPublic),
                          CORVANE_FIELD(m_Title, kFieldPublic), CORVANE_FIELD(m_Image, kFieldPublic),
                          CORVANE_FIELD(m_AchievedDescription, kFieldPublic),
                          CORVANE_FIELD(m_UnachievedDescription, kFieldPublic), CORVANE_FIELD(m_Hidden, kFieldPublic),
                          CORVANE_FIELD(m_Points, kFieldPublic), CORVANE_METHOD(ToAchievementDescription))
CORVANE_DEFINE_VALUE_TYPE(GcAchievementData, 32, KestrumEngine::KestrumEngineAssembly, KS_GAME_CENTER_NAMESPACE,
                          "GcAchievementData", kClassPublic | corvane::kClassSealed,
                          CORVANE_FIELD(m_Identifier, kFieldPublic), CORVANE_FIELD(m_PercentCompleted, kFieldPublic),
                          CORVANE_FIELD(m_Completed, kFieldPublic), CORVANE_FIELD(m_Hidden, kFieldPublic),
                          CORVANE_FIELD(m_LastReportedDate, kFieldPublic), CORVANE_METHOD(ToAchievement))
CORVANE_DEFINE_VALUE_TYPE(GcScoreData, 48, KestrumEngine::KestrumEngineAssembly, KS_GAME_CENTER_NAMESPACE,
                          "GcScoreData", kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_Category, kFieldPublic),
                          CORVANE_FIELD(m_ValueLow, kFieldPublic), CORVANE_FIELD(m_ValueHigh, kFieldPublic),
                          CORVANE_FIELD(m_Date, kFieldPublic), CORVANE_FIELD(m_FormattedValue, kFieldPublic),
                          CORVANE_FIELD(m_PlayerID, kFieldPublic), CORVANE_FIELD(m_Rank, kFieldPublic),
                          CORVANE_METHOD(ToScore))
CORVANE_DEFINE_CLASS(GcLeaderboard, KestrumEngine::KestrumEngineAssembly, KS_GAME_CENTER_NAMESPACE, "GcLeaderboard",
                     kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_InternalLeaderboard, kFieldPrivate),
                     CORVANE_FIELD(m_GenericLeaderboard, kFieldPrivate), corvane::WithFinalizer(),
                     CORVANE_METHOD(Contains), CORVANE_METHOD(SetScores), CORVANE_METHOD(SetLocalScore),
                     CORVANE_METHOD(SetMaxRange), CORVANE_METHOD(SetTitle), CORVANE_METHOD(Internal_LoadScores),
                     CORVANE_METHOD(Internal_LoadScoresWithUsers), CORVANE_METHOD(Loading), CORVANE_METHOD(Dispose))
CORVANE_DEFINE_CLASS(
    GameCenterPlatform, KestrumEngine::KestrumEngineAssembly, KS_GAME_CENTER_NAMESPACE, "GameCenterPlatform",
    kClassPublic, CORVANE_STATIC_FIELD(s_AuthenticateCallback, kFieldPrivate),
    CORVANE_STATIC_FIELD(s_FriendsCallback, kFieldPrivate),
    CORVANE_STATIC_FIELD(s_AchievementDescriptionLoaderCallback, kFieldPrivate),
    CORVANE_STATIC_FIELD(s_AchievementLoaderCallback, kFieldPrivate),
    CORVANE_STATIC_FIELD(s_ProgressCallback, kFieldPrivate), CORVANE_STATIC_FIELD(s_ScoreCallback, kFieldPrivate),
    CORVANE_STATIC_FIELD(s_ScoreLoaderCallback, kFieldPrivate),
    CORVANE_STATIC_FIELD(s_LeaderboardCallback, kFieldPrivate), CORVANE_STATIC_FIELD(s_UsersCallback, kFieldPrivate),
    CORVANE_STATIC_FIELD(s_ResetAchievements, kFieldPrivate), CORVANE_STATIC_FIELD(s_adCache, kFieldPrivate),
    CORVANE_STATIC_FIELD(s_friends, kFieldPrivate), CORVANE_STATIC_FIELD(s_users, kFieldPrivate),
    CORVANE_STATIC_FIELD(m_LocalUser, kFieldPrivate), CORVANE_STATIC_FIELD(m_GcBoards, kFieldPrivate),
    CORVANE_METHOD(Authenticate), CORVANE_METHOD(LoadFriends), CORVANE_METHOD(LoadAchievementDescriptions),
    CORVANE_METHOD(ReportProgress), CORVANE_METHOD(LoadAchievements), CORVANE_METHOD(ReportScore),
    CORVANE_METHOD_NAMED("LoadScores", static_cast<void (GameCenterPlatform::*)(corvane::String*, ScoresCallback*)>(
                                           &GameCenterPlatform::LoadScores)),
    CORVANE_METHOD_NAMED("LoadScores", static_cast<void (GameCenterPlatform::*)(corvane::Object*, BoolCallback*)>(
                                           &GameCenterPlatform::LoadScores)),
    CORVANE_METHOD(LoadUsers), CORVANE_METHOD(ResetAllAchievements),
    CORVANE_METHOD_NAMED("ShowAchievementsUI", &GameCenterPlatform::ShowAchievementsUI),
    CORVANE_METHOD_NAMED("ShowLeaderboardUI",
                         static_cast<void (GameCenterPlatform::*)()>(&GameCenterPlatform::ShowLeaderboardUI)),
    CORVANE_METHOD_NAMED("ShowLeaderboardUI",
                         static_cast<void (*)(corvane::String*, int32_t)>(&GameCenterPlatform::ShowLeaderboardUI)),
    CORVANE_METHOD(ShowDefaultAchievementCompletionBanner), CORVANE_METHOD(GetLoading), CORVANE_METHOD(NewAchievement),
    CORVANE_METHOD(NewLeaderboard), CORVANE_METHOD(get_localUser), CORVANE_METHOD(AuthenticateCallbackWrapper),
    CORVANE_METHOD(FriendsCallbackWrapper), CORVANE_METHOD(ClearFriends), CORVANE_METHOD(SetFriends),
    CORVANE_METHOD(SetFriendImage), CORVANE_METHOD(TriggerFriendsCallbackWrapper), CORVANE_METHOD(ClearUsers),
    CORVANE_METHOD(SetUser), CORVANE_METHOD(SetUserImage), CORVANE_METHOD(SafeSetUserImage),
    CORVANE_METHOD(TriggerUsersCallbackWrapper), CORVANE_METHOD(ClearAchievementDescriptions),
    CORVANE_METHOD(SetAchievementDescription), CORVANE_METHOD(SetAchievementDescriptionImage),
    CORVANE_METHOD(TriggerAchievementDescriptionCallback), CORVANE_METHOD(AchievementCallbackWrapper),
    CORVANE_METHOD(ProgressCallbackWrapper), CORVANE_METHOD(ScoreCallbackWrapper),
    CORVANE_METHOD(ScoreLoaderCallbackWrapper), CORVANE_METHOD(LeaderboardCallbackWrapper),
    CORVANE_METHOD(TriggerResetAchievementCallback), CORVANE_METHOD(PopulateLocalUser))

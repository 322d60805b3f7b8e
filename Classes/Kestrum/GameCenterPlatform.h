#pragma once

#include "Platform/GameKit/GameKitStandIn.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The engine side of the script API's Game Center platform: the late binding to the game service,
// the state record, the two routes by which a result reaches the script class GameCenterPlatform
// (a direct call from the answering thread, attached to the script runtime, or the callback queue
// that the player loop drains one entry per frame), textures for player photos, authentication and
// the loading of friends and players. Natives run on the main thread; the service answers on its
// own threads.

// The records the script API's classes of the same names read (fields in order, strings and
// textures are script references).
struct GcUserProfileData
{
    ScriptingStringPtr userName;
    ScriptingStringPtr userID;
    int32_t isFriend;
    ScriptingObjectPtr image;
};
static_assert(sizeof(GcUserProfileData) == 32, "the script record's layout");

struct GcAchievementDescriptionData
{
    ScriptingStringPtr identifier;
    ScriptingStringPtr title;
    ScriptingObjectPtr m_Image;
    ScriptingStringPtr achievedDescription;
    ScriptingStringPtr unachievedDescription;
    int32_t hidden;
    int32_t points;
};
static_assert(sizeof(GcAchievementDescriptionData) == 48, "the script record's layout");

struct GcAchievementData
{
    ScriptingStringPtr identifier;
    double percentCompleted;
    int32_t completed;
    int32_t hidden;
    int32_t lastReportedDate;
};
static_assert(sizeof(GcAchievementData) == 32, "the script record's layout");

struct GcScoreData
{
    ScriptingStringPtr category;
    int32_t valueLow;
    int32_t valueHigh;
    int32_t date;
    ScriptingStringPtr formattedValue;
    ScriptingStringPtr playerID;
    int32_t rank;
};
static_assert(sizeof(GcScoreData) == 48, "the script record's layout");

// The service's classes, looked up by name once per process.
enum GameKitClassIndex
{
    kGKLeaderboardViewController,
    kGKScore,
    kGKAchievement,
    kGKAchievementDescription,
    kGKLeaderboard,
    kGKPlayer,
    kGKAchievementViewController,
    kGKGameCenterViewController,
    kGKLocalPlayer,
    kGameKitClassCount
};
// A class handle: its name, null while the class is not there.
typedef const char* GameKitClass;

// Loads the framework and looks the classes up; tried once per process, whatever the outcome.
void LoadGameKitClasses();
GameKitClass GetGKGameCenterViewControllerClass();
GameKitClass GetGKScoreClass();
GameKitClass GetGKAchievementClass();
GameKitClass GetGKAchievementDescriptionClass();
GameKitClass GetGKLeaderboardClass();
GameKitClass GetGKPlayerClass();
GameKitClass GetGKLocalPlayerClass();

// The state record, made on first use: whether the service is usable and the local player's photo.
struct GameCenterState
{
    bool available = false;
    ScriptingDomainPtr domain = nullptr;
};
GameCenterState& GetGameCenterState();
// The state record's userImage (a Texture2D wrapper), null until set. Any thread.
ScriptingObjectPtr GetGameCenterUserImage();
void SetGameCenterUserImage(ScriptingObjectPtr texture);

// Attaches the calling thread to the script runtime for the scope when it is not the main thread;
// false when no attach entry was free (the caller must not touch script objects then).
class GameCenterThreadScope
{
public:
    GameCenterThreadScope();
    ~GameCenterThreadScope();
    GameCenterThreadScope(const GameCenterThreadScope&) = delete;
    GameCenterThreadScope& operator=(const GameCenterThreadScope&) = delete;
    explicit operator bool() const { return m_Usable; }

private:
    bool m_Attached = false;
    bool m_Usable = true;
};

// Direct route: the static method of that name of GameCenterPlatform, called at once (exceptions
// logged); from another thread than the main one, attached for the call.
void InvokeGameCenterPlatformMethod(const char* methodName);
void InvokeGameCenterPlatformMethod(const char* methodName, int32_t value);
void InvokeGameCenterPlatformMethod(const char* methodName, ScriptingArrayPtr array);
// A record's address or a texture wrapper, then an int.
void InvokeGameCenterPlatformMethod(const char* methodName, void* recordOrTexture, int32_t value);

// Queued route. The method name is a static text, never copied.
constexpr int32_t kGameCenterNoArgument = -1000;
void QueueGameCenterCallback(const char* methodName, int32_t value);
void QueueGameCenterCallbackNoArgs(const char* methodName);
// Once per frame on the main thread: the view changes the answers asked for, then at most one
// queued script call.
void ProcessGameCenterCallbacks();
// Runs the step on the main thread at the next ProcessGameCenterCallbacks (views and focus, which
// the answering threads must not touch themselves).
void RunOnMainThreadAtNextDelivery(std::function<void()> step);

// Textures. Each returns the texture's script wrapper (null when no texture can be made).
ScriptingObjectPtr NewBlankPlayerTexture();
ScriptingObjectPtr TextureFromImage(const gamekit::Image& image);
ScriptingObjectPtr TextureFromPhotoResult(const std::optional<gamekit::Image>& image, const gamekit::Error& error);

// The service this host has.
gamekit::GameKitStandIn& GameKitService();
// A date as whole seconds since 1970 (0 when it does not fit), and as text for the logs.
int32_t GameCenterDateSeconds(double date);
std::string GameCenterDateText(double date);

// Text that has no UTF-8 form (invalid sequences) gives empty text.
std::string NSStringToStdString(const std::string* text);
bool HasUtf8Form(const std::string& text);
// A script string of the text; null for null.
ScriptingStringPtr GameCenterScriptString(const std::string* text);

// The local player.
void GameCenterAuthenticate();
bool GameCenterIsAuthenticated();
std::string GameCenterUserName();
std::string GameCenterUserID();
bool GameCenterIsUnderage();
ScriptingObjectPtr GameCenterUserImage();
bool GameCenterAuthenticationViewShown();

// Friends and players (a class of class methods).
class PlayerWrapper
{
public:
    using FriendTest = std::function<bool(const gamekit::Player&)>;
    static void loadFriends();
    static void loadUserIds(const std::vector<std::string>* ids, bool friends);
    static void processUsers(const std::vector<gamekit::Player>* players, bool friends, FriendTest isFriend);
    static void processNonFriendUsersUsingNewAPI(const std::vector<gamekit::Player>& players,
                                                 const std::vector<gamekit::Player>* friendPlayers);
    // The counter is the list's own: loads of two lists that overlap never share it.
    static void loadUserPhotoAsync(const gamekit::Player& player, bool friends, int32_t index, int32_t total,
                                   std::shared_ptr<std::atomic<int32_t>> counter);
    // "TriggerFriendsCallbackWrapper" (1) or "TriggerUsersCallbackWrapper".
    static void triggerListCallback(bool friends);
};

// The IDs of the script array (null elements as empty text).
std::vector<std::string> ScriptStringArrayToIds(ScriptingArrayPtr ids);
void GameCenterLoadFriends();
void GameCenterLoadUsers(ScriptingArrayPtr ids);

// Present and dismiss over the application's root view controller, with the player's focus.
namespace shell
{
class ViewController;
}
void PresentGameCenterView(shell::ViewController& controller);
void DismissGameCenterView(shell::ViewController& controller);

// Forgets everything of this file and of the achievements and leaderboards: the classes are looked
// up again, the state record is made again, the queue emptied (the player's restart and tests).
void ResetGameCenterPlatform();
// Registered by the achievements' file.
void ResetGameCenterAchievements();

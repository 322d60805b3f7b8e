/*
 * Connects the script class GameCenterPlatform with the game service: sign-in, the local player,
 * friends, users, photos and the service's views. Requests go out through GameKitService and are
 * answered on service threads. Work that belongs on the main thread, such as making textures or
 * showing a view, is queued as a step, while simple script callbacks wait in a second queue.
 * ProcessGameCenterCallbacks runs the waiting steps, then delivers one callback. The class table,
 * the state record and the player's image are shared by the whole process under locks, and
 * ResetGameCenterPlatform clears them.
 */
#include "Classes/Kestrum/GameCenterPlatform.h"

#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/PlayerEntryPoints.h"
#include "Classes/UI/KestrumAppControllerViewHandling.h"
#include "Platform/Shell/ViewTree.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Rendering/Textures/Texture2DFactory.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingThreads.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <deque>
#include <mutex>

namespace
{
// The order must follow GameKitClassIndex, because LoadGameKitClasses copies the names by position
// and the getters read by index.
constexpr const char* kGameKitClassNames[kGameKitClassCount] = {"GKLeaderboardViewController",
                                                                "GKScore",
                                                                "GKAchievement",
                                                                "GKAchievementDescription",
                                                                "GKLeaderboard",
                                                                "GKPlayer",
                                                                "GKAchievementViewController",
                                                                "GKGameCenterViewController",
                                                                "GKLocalPlayer"};
// Width and height of the blank placeholder; a loaded photo takes its own size.
constexpr int32_t kPlayerTextureSize = 76;

std::mutex s_ClassLock;
// Records the attempt and not its success: where the service is absent the table stays null and
// the check is not repeated until a reset.
bool s_LoadAttempted = false;
GameKitClass s_Classes[kGameKitClassCount] = {};

// The state record and its lock: answers write the photo from their threads.
std::mutex s_StateLock;
// Null before the first GetGameCenterState and after a reset; otherwise it points at that
// function's static record.
GameCenterState* s_State = nullptr;
// A strong handle that keeps the local player's texture alive, guarded by s_StateLock.
ScriptingGCHandle s_UserImage = 0;
std::atomic<bool> s_AuthenticationViewShown{false};

struct QueueEntry
{
    // The pointer is stored and the text is not copied, so it must outlive the queue; the callers
    // here pass string literals.
    const char* methodName;
    // kGameCenterNoArgument marks a call without an argument, so that number cannot be delivered
    // as a value.
    int32_t value;
};

// The callback queue lives from static initialisation to exit, guarded by the engine's recursive
// mutex so that a delivered script call may queue again on the same thread.
struct SocialCallbackQueue
{
    Mutex lock;
    std::deque<QueueEntry> entries;
    // Kept apart from the entries because the two are delivered at different rates: the waiting
    // steps in one go, the entries one at a time.
    std::deque<std::function<void()>> mainThreadSteps;
};
SocialCallbackQueue s_SocialCallbackQueue;

// The sign-in view the service asked for, while it is up.
std::unique_ptr<shell::ViewController> s_SignInView;

// Loads the table on first use. The lock is let go before LoadGameKitClasses, which takes the same
// non-recursive mutex and would otherwise block on itself. Null means that the service is not
// installed.
GameKitClass ClassAt(GameKitClassIndex index)
{
    {
        std::lock_guard<std::mutex> lock(s_ClassLock);
        if (s_Classes[index] != nullptr)
            return s_Classes[index];
    }
    LoadGameKitClasses();
    std::lock_guard<std::mutex> lock(s_ClassLock);
    return s_Classes[index];
}

// The common route of the InvokeGameCenterPlatformMethod overloads. It does nothing while the
// script classes are not available, so callers need no test of their own.
void InvokeWith(const char* methodName, const std::function<void(ScriptingArguments&)>& addArguments)
{
    const CoreScriptingClasses* classes = GetCoreScriptingClasses();
    if (classes == nullptr || classes->gameCenterPlatform == nullptr || methodName == nullptr)
        return;
    const bool foreign = !CurrentThreadIsMainThread();
    // A thread other than the main one must be attached for the call. The attach is counted
    // because a score answer gets here inside its own GameCenterThreadScope, and the detach below
    // must not end that outer one.
    if (foreign && ScriptingThreadAttachCounted(GetGameCenterState().domain) == nullptr)
    {
        ErrorStringF("Game Center: no script thread entry is free for %s", methodName);
        return;
    }
    {
        // The block ends the invocation's life before the thread is detached.
        ScriptingInvocation invocation(classes->gameCenterPlatform, methodName);
        addArguments(invocation.arguments);
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
    }
    if (foreign)
        ScriptingThreadDetachCounted();
}

// Null until there is an app controller; focus changes are then dropped.
IPlayerEntryPoints* FocusTarget()
{
    KestrumAppController* controller = GetKestrumAppController();
    return controller != nullptr ? &controller->GetPlayer() : nullptr;
}

void SendApplicationFocus(bool focused)
{
    if (IPlayerEntryPoints* player = FocusTarget())
        player->PlayerSetFocus(focused);
}

// What the service answered for authentication, on its thread. The sign-in view and the focus
// change go to the main thread.
void AuthenticationResult(bool showsSignInView)
{
    if (showsSignInView)
    {
        RunOnMainThreadAtNextDelivery([] {
            // Held in s_SignInView because presenting stores a plain pointer and the view must
            // live until it is dismissed.
            s_SignInView = std::make_unique<shell::ViewController>();
            PresentGameCenterView(*s_SignInView);
        });
        // Set once the view is on its way to the main thread, so a reader of the flag finds it queued.
        s_AuthenticationViewShown = true;
        // Script code hears nothing yet, since the sign-in is still undecided.
        return;
    }
    // exchange reads and clears the flag in one step, so one answer alone queues the dismissal.
    // Steps run in the order they were queued, so the step that presents the view has run before
    // this one.
    if (s_AuthenticationViewShown.exchange(false))
        RunOnMainThreadAtNextDelivery([] {
            // The service takes its sign-in view down itself once the user is done.
            if (s_SignInView != nullptr)
            {
                DismissGameCenterView(*s_SignInView);
                s_SignInView.reset();
            }
            else
                SendApplicationFocus(true);
        });
    gamekit::GameKitStandIn& service = GameKitService();
    if (!service.IsAuthenticated())
    {
        // Queued and not called directly, because this runs on the service's thread.
        QueueGameCenterCallback("AuthenticateCallbackWrapper", 0);
        return;
    }
    // Decoding the photo uploads a texture to the graphics device, which only the main thread may use.
    service.LoadPhoto(service.PlayerId(), [](const std::optional<gamekit::Image>& photo, const gamekit::Error& error) {
        RunOnMainThreadAtNextDelivery([photo, error] {
            // The image is stored before the callback is queued, so a script that asks for the
            // picture on success finds it. A photo that failed to load still reports 1, with the
            // blank texture.
            SetGameCenterUserImage(TextureFromPhotoResult(photo, error));
            QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
        });
    });
}
}

gamekit::GameKitStandIn& GameKitService()
{
    return gamekit::GameKitStandIn::Get();
}

int32_t GameCenterDateSeconds(double date)
{
    // Converting a double that does not fit an int32_t is undefined, so such dates, infinities and
    // NaN become 0. The bounds allow for truncation: 2147483647.9 still gives 2147483647, and
    // -2147483648.9 gives -2147483648.
    if (!std::isfinite(date) || date >= 2147483648.0 || date <= -2147483649.0)
        return 0;
    return static_cast<int32_t>(date);
}

std::string GameCenterDateText(double date)
{
    const time_t seconds = static_cast<time_t>(GameCenterDateSeconds(date));
    struct tm parts;
    // gmtime_r writes to the local struct. Score answers call this on service threads, where
    // gmtime's shared buffer could be overwritten by another thread. A date out of range prints as
    // 1970-01-01 00:00:00 +0000.
    gmtime_r(&seconds, &parts);
    char text[40];
    strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S +0000", &parts);
    return text;
}

void LoadGameKitClasses()
{
    std::lock_guard<std::mutex> lock(s_ClassLock);
    if (s_LoadAttempted)
        return;
    // The framework's bundle ("/System/Library/Frameworks/GameKit.framework") is there and loads
    // only where the service is installed.
    if (GameKitService().IsInstalled())
        for (int i = 0; i < kGameKitClassCount; ++i)
            s_Classes[i] = kGameKitClassNames[i];
    // Set last and under the lock, so no other thread can take a half-filled table for a finished
    // one.
    s_LoadAttempted = true;
}

GameKitClass GetGKGameCenterViewControllerClass()
{
    return ClassAt(kGKGameCenterViewController);
}
GameKitClass GetGKScoreClass()
{
    return ClassAt(kGKScore);
}
GameKitClass GetGKAchievementClass()
{
    return ClassAt(kGKAchievement);
}
GameKitClass GetGKAchievementDescriptionClass()
{
    return ClassAt(kGKAchievementDescription);
}
GameKitClass GetGKLeaderboardClass()
{
    return ClassAt(kGKLeaderboard);
}
GameKitClass GetGKPlayerClass()
{
    return ClassAt(kGKPlayer);
}
GameKitClass GetGKLocalPlayerClass()
{
    return ClassAt(kGKLocalPlayer);
}

// Creates the state on first use, from whichever thread asks first, and returns a reference to a
// static record, so the address stays valid after a reset.
GameCenterState& GetGameCenterState()
{
    {
        std::lock_guard<std::mutex> lock(s_StateLock);
        if (s_State != nullptr)
            return *s_State;
    }
    // Asked without s_StateLock, since the lookup takes the class lock and may load the table.
    // Another thread can create the state in the meantime, hence the second null test below.
    const bool available = GetGKLocalPlayerClass() != nullptr;
    std::lock_guard<std::mutex> lock(s_StateLock);
    if (s_State == nullptr)
    {
        static GameCenterState s_Record;
        // A static is initialised once per process, so after a reset the old contents have to be
        // overwritten here.
        s_Record = GameCenterState();
        s_Record.domain = ScriptingGetDomain();
        s_Record.available = available;
        s_State = &s_Record;
    }
    return *s_State;
}

ScriptingObjectPtr GetGameCenterUserImage()
{
    // The handle is resolved under the lock. SetGameCenterUserImage swaps under the same lock and
    // frees the old handle afterwards, so a handle read here has not been freed yet.
    std::lock_guard<std::mutex> lock(s_StateLock);
    return ScriptingGCHandleGetTarget(s_UserImage);
}

void SetGameCenterUserImage(ScriptingObjectPtr texture)
{
    const ScriptingGCHandle handle = ScriptingGCHandleNew(texture, GCHandleKind::kNormal);
    ScriptingGCHandle previous;
    {
        std::lock_guard<std::mutex> lock(s_StateLock);
        previous = s_UserImage;
        s_UserImage = handle;
    }
    // Freed after the swap and outside the lock, when no reader can pick up the old handle any
    // more.
    ScriptingGCHandleFree(previous);
}

GameCenterThreadScope::GameCenterThreadScope()
{
    // The main thread needs no attach, and m_Attached tells the destructor whether there is
    // anything to undo.
    if (CurrentThreadIsMainThread())
        return;
    m_Attached = ScriptingThreadAttachCounted(GetGameCenterState().domain) != nullptr;
    m_Usable = m_Attached;
    if (!m_Usable)
        ErrorString("Game Center: no script thread entry is free; the answer is dropped");
}

GameCenterThreadScope::~GameCenterThreadScope()
{
    if (m_Attached)
        ScriptingThreadDetachCounted();
}

void InvokeGameCenterPlatformMethod(const char* methodName)
{
    InvokeWith(methodName, [](ScriptingArguments&) {});
}

void InvokeGameCenterPlatformMethod(const char* methodName, int32_t value)
{
    InvokeWith(methodName, [value](ScriptingArguments& arguments) { arguments.AddInt(value); });
}

void InvokeGameCenterPlatformMethod(const char* methodName, ScriptingArrayPtr array)
{
    InvokeWith(methodName, [array](ScriptingArguments& arguments) { arguments.AddArray(array); });
}

void InvokeGameCenterPlatformMethod(const char* methodName, void* recordOrTexture, int32_t value)
{
    InvokeWith(methodName, [recordOrTexture, value](ScriptingArguments& arguments) {
        // A record's address and a script texture take the same route: processUsers passes a
        // GcUserProfileData from its own frame, loadUserPhotoAsync a texture object.
        arguments.AddObject(static_cast<ScriptingObjectPtr>(recordOrTexture));
        arguments.AddInt(value);
    });
}

// May be called from any thread. Entries are delivered in the order they came, one for each
// ProcessGameCenterCallbacks.
void QueueGameCenterCallback(const char* methodName, int32_t value)
{
    s_SocialCallbackQueue.lock.Lock();
    s_SocialCallbackQueue.entries.push_back({methodName, value});
    s_SocialCallbackQueue.lock.Unlock();
}

void QueueGameCenterCallbackNoArgs(const char* methodName)
{
    QueueGameCenterCallback(methodName, kGameCenterNoArgument);
}

// The step is deferred even when the caller is on the main thread, so it may not have run when
// this returns.
void RunOnMainThreadAtNextDelivery(std::function<void()> step)
{
    s_SocialCallbackQueue.lock.Lock();
    s_SocialCallbackQueue.mainThreadSteps.push_back(std::move(step));
    s_SocialCallbackQueue.lock.Unlock();
}

void ProcessGameCenterCallbacks()
{
    SocialCallbackQueue& queue = s_SocialCallbackQueue;
    for (;;)
    {
        queue.lock.Lock();
        if (queue.mainThreadSteps.empty())
        {
            queue.lock.Unlock();
            break;
        }
        // Taken out under the lock and run without it, so service threads can go on queuing during
        // a slow step such as a photo upload. A step that queues another has it run in this same
        // loop.
        std::function<void()> step = std::move(queue.mainThreadSteps.front());
        queue.mainThreadSteps.pop_front();
        queue.lock.Unlock();
        step();
    }
    // The script call runs under the lock: it is recursive, so a call that queues again does not
    // block, and nothing else is delivered this frame.
    queue.lock.Lock();
    // One entry a call: three waiting callbacks need three deliveries. As the steps came first, a
    // callback queued by a step can go out at once if nothing was waiting before it.
    if (!queue.entries.empty())
    {
        const QueueEntry entry = queue.entries.front();
        // Removed before the call, so a script that causes another delivery from inside it does
        // not get the same entry twice.
        queue.entries.pop_front();
        if (entry.methodName != nullptr)
        {
            if (entry.value == kGameCenterNoArgument)
                InvokeGameCenterPlatformMethod(entry.methodName);
            else
                InvokeGameCenterPlatformMethod(entry.methodName, entry.value);
        }
    }
    queue.lock.Unlock();
}

// Needs the main thread, like the other texture makers here. Null when there is no factory or it
// makes no object.
ScriptingObjectPtr NewBlankPlayerTexture()
{
    ITexture2DFactory* factory = GetTexture2DFactory();
    Object* object = factory != nullptr ? factory->NewTexture2DFromCode() : nullptr;
    if (object == nullptr)
        return nullptr;
    static_cast<Texture2D*>(object)->InitTextureStorage(kPlayerTextureSize, kPlayerTextureSize, kTexFormatARGB32, 0, 1,
                                                        -1, nullptr);
    return GetScriptingWrapper(object);
}

ScriptingObjectPtr TextureFromImage(const gamekit::Image& image)
{
    ITexture2DFactory* factory = GetTexture2DFactory();
    Object* object = factory != nullptr ? factory->NewTexture2DFromCode() : nullptr;
    if (object == nullptr)
        return nullptr;
    // The size in points, truncated; a size no texture can have leaves the texture as made.
    const double width = std::clamp(image.width, -1.0, 1e9);
    // The clamp keeps very large or very negative sizes within int32_t for the casts below. A
    // width of 76.9 becomes 76, while a negative one stays negative or truncates to 0.
    const double height = std::clamp(image.height, -1.0, 1e9);
    if (static_cast<Texture2D*>(object)->InitTextureStorage(static_cast<int32_t>(width), static_cast<int32_t>(height),
                                                            kTexFormatARGB32, 0, 1, -1, nullptr))
        factory->LoadImageIntoTexture2D(*object, image.png.data(), image.png.size(), 0, false);
    return GetScriptingWrapper(object);
}

ScriptingObjectPtr TextureFromPhotoResult(const std::optional<gamekit::Image>& image, const gamekit::Error& error)
{
    (void)error;
    // The presence of a photo decides, so an answer without one gives a placeholder and the script
    // still gets a texture.
    return image ? TextureFromImage(*image) : NewBlankPlayerTexture();
}

// Checks that the bytes are well-formed UTF-8, one character at a time. An empty text passes.
bool HasUtf8Form(const std::string& text)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length;
        uint32_t point;
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        // The first byte gives the length of the sequence and the top bits of the code point. A
        // stray continuation byte such as 0x80 matches none of the patterns and fails.
        if ((c & 0xE0) == 0xC0)
            length = 2, point = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            length = 3, point = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            length = 4, point = c & 0x07;
        else
            return false;
        // A sequence cut off by the end of the text fails here, before the loop would read past
        // it.
        if (i + length > n)
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits. E2 82 AC starts with 2, becomes 0x82 and then
            // 0x20AC.
            point = (point << 6) | (next & 0x3F);
        }
        // Indexed by sequence length, the smallest code point that needs that many bytes. C0 80
        // yields 0, below 0x80, and is refused as overlong. ED A0 80 yields 0xD800, a surrogate,
        // and is refused too. One-byte characters were dealt with above, so entries 0 and 1 are
        // fillers.
        const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Null and malformed text both become an empty string; a caller that must tell them apart has to
// look at the pointer first.
std::string NSStringToStdString(const std::string* text)
{
    return text != nullptr && HasUtf8Form(*text) ? *text : std::string();
}

ScriptingStringPtr GameCenterScriptString(const std::string* text)
{
    // Null stays a null script string, while malformed text becomes an empty one.
    return text != nullptr ? ScriptingStringNew(NSStringToStdString(text)) : nullptr;
}

void GameCenterAuthenticate()
{
    if (!GetGameCenterState().available)
    {
        // Natives run on the main thread, so the result can be given directly, before this
        // function returns.
        InvokeGameCenterPlatformMethod("AuthenticateCallbackWrapper", 0);
        return;
    }
    gamekit::GameKitStandIn& service = GameKitService();
    if (service.IsAuthenticated())
    {
        InvokeGameCenterPlatformMethod("AuthenticateCallbackWrapper", 1);
        return;
    }
    // The newer system asks through an authenticate handler, which may bring the sign-in view;
    // the older one only completes.
    const bool newer = service.IsNewerSystem();
    service.Authenticate([newer](bool showsSignInView, const gamekit::Error&) {
        // On the older system a request for the sign-in view is passed over and its completion is
        // waited for. The error is not used: AuthenticationResult asks the service whether the
        // player is signed in.
        if (showsSignInView && !newer)
            return;
        AuthenticationResult(showsSignInView);
    });
}

bool GameCenterIsAuthenticated()
{
    // Availability comes first, so the service is not asked where its classes are missing. The
    // other queries of the local player follow the same order.
    return GetGameCenterState().available && GameKitService().IsAuthenticated();
}

std::string GameCenterUserName()
{
    if (!GetGameCenterState().available)
        return std::string();
    const std::string alias = GameKitService().LocalPlayerAlias();
    return NSStringToStdString(&alias);
}

std::string GameCenterUserID()
{
    if (!GetGameCenterState().available)
        return std::string();
    const std::string id = GameKitService().PlayerId();
    return NSStringToStdString(&id);
}

bool GameCenterIsUnderage()
{
    return GetGameCenterState().available && GameKitService().IsUnderage();
}

ScriptingObjectPtr GameCenterUserImage()
{
    if (GameCenterIsAuthenticated())
        if (ScriptingObjectPtr image = GetGameCenterUserImage())
            return image;
    // The blank is stored as the player's image. A signed-in player without a photo gets the same
    // texture on the next call, while without a sign-in each call makes and stores a new one.
    ScriptingObjectPtr blank = NewBlankPlayerTexture();
    SetGameCenterUserImage(blank);
    return blank;
}

bool GameCenterAuthenticationViewShown()
{
    return s_AuthenticationViewShown;
}

// Ends a list for the script side. The list routines come here on failure, for an empty list and
// after the last photo, so a waiting script hears of the end in each case.
void PlayerWrapper::triggerListCallback(bool friends)
{
    if (friends)
        QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
    else
        QueueGameCenterCallbackNoArgs("TriggerUsersCallbackWrapper");
}

void PlayerWrapper::loadFriends()
{
    gamekit::GameKitStandIn& service = GameKitService();
    if (service.IsNewerSystem())
    {
        // The newer system returns the friends as players in one request. The older one below
        // returns their IDs, which loadUserIds then turns into players.
        service.LoadFriendPlayers([](const std::vector<gamekit::Player>* players, const gamekit::Error&) {
            processUsers(players, true, [](const gamekit::Player&) { return true; });
        });
        return;
    }
    service.LoadFriendIds([](const std::vector<std::string>* ids, const gamekit::Error&) { loadUserIds(ids, true); });
}

void PlayerWrapper::loadUserIds(const std::vector<std::string>* ids, bool friends)
{
    // A failed ID request arrives as null and ends like an empty list.
    if (ids == nullptr || ids->empty())
    {
        triggerListCallback(friends);
        return;
    }
    GameKitService().LoadPlayers(
        *ids, [friends](const std::vector<gamekit::Player>* players, const gamekit::Error& error) {
            if (players == nullptr || error)
            {
                triggerListCallback(friends);
                return;
            }
            if (friends)
            {
                processUsers(players, true, [](const gamekit::Player&) { return true; });
                return;
            }
            gamekit::GameKitStandIn& service = GameKitService();
            if (service.IsNewerSystem())
            {
                // On the newer system friendship is found by comparing with the friend list, which
                // takes a second request. The players are copied into it because its answer comes
                // after this one has returned.
                service.LoadFriendPlayers(
                    [kept = *players](const std::vector<gamekit::Player>* friendPlayers, const gamekit::Error&) {
                        processNonFriendUsersUsingNewAPI(kept, friendPlayers);
                    });
                return;
            }
            processUsers(players, false, [](const gamekit::Player& player) { return player.isFriend; });
        });
}

void PlayerWrapper::processNonFriendUsersUsingNewAPI(const std::vector<gamekit::Player>& players,
                                                     const std::vector<gamekit::Player>* friendPlayers)
{
    // Sorted, distinct IDs: byte order, the shorter first on a common prefix.
    std::vector<std::string> friendIds;
    // Without a friend list the set stays empty: the users are still delivered, with none marked
    // as a friend.
    if (friendPlayers != nullptr)
        for (const gamekit::Player& player : *friendPlayers)
            if (HasUtf8Form(player.playerId))
                friendIds.push_back(player.playerId);
    // binary_search below needs the IDs sorted, and unique removes just neighbouring duplicates,
    // so the sort has to come first.
    std::sort(friendIds.begin(), friendIds.end());
    friendIds.erase(std::unique(friendIds.begin(), friendIds.end()), friendIds.end());
    processUsers(&players, false, [friendIds = std::move(friendIds)](const gamekit::Player& player) {
        return HasUtf8Form(player.playerId) && std::binary_search(friendIds.begin(), friendIds.end(), player.playerId);
    });
}

// Hands a list to script code: a Clear call with the count, a Set call for each player with its
// index, then a photo request for each. The test is copied into the step, so it must own what it
// captures, as the sorted friend IDs do.
void PlayerWrapper::processUsers(const std::vector<gamekit::Player>* players, bool friends, FriendTest isFriend)
{
    // Each profile carries a new placeholder texture, and engine objects are made on the main
    // thread only: the list is handed there.
    std::optional<std::vector<gamekit::Player>> kept;
    // Copied because the step runs after the answer has returned. A null list is treated as one
    // with no players.
    if (players != nullptr)
        kept = *players;
    RunOnMainThreadAtNextDelivery([kept = std::move(kept), friends, isFriend = std::move(isFriend)] {
        const int32_t count = kept ? static_cast<int32_t>(kept->size()) : 0;
        InvokeGameCenterPlatformMethod(friends ? "ClearFriends" : "ClearUsers", count);
        // Shared by the photo answers of this one list, so two lists loading at the same time do
        // not mix their counts.
        auto counter = std::make_shared<std::atomic<int32_t>>(0);
        for (int32_t i = 0; i < count; ++i)
        {
            const gamekit::Player& player = (*kept)[static_cast<size_t>(i)];
            GcUserProfileData record;
            record.userName = GameCenterScriptString(&player.alias);
            record.userID = GameCenterScriptString(&player.playerId);
            record.isFriend = isFriend(player) ? 1 : 0;
            record.image = NewBlankPlayerTexture();
            InvokeGameCenterPlatformMethod(friends ? "SetFriends" : "SetUser", &record, i);
            // Requested after the Set call. Even an immediate answer queues its texture as a later
            // step, so an image cannot arrive before the record of the same index.
            loadUserPhotoAsync(player, friends, i, count, counter);
        }
        // No photo will follow an empty list, so the trigger has to come from here.
        if (count == 0)
            triggerListCallback(friends);
    });
}

void PlayerWrapper::loadUserPhotoAsync(const gamekit::Player& player, bool friends, int32_t index, int32_t total,
                                       std::shared_ptr<std::atomic<int32_t>> counter)
{
    // The photo becomes a texture on the main thread, which alone may use the graphics device; the
    // list's trigger follows its last photo.
    GameKitService().LoadPhoto(
        player.playerId,
        [friends, index, total, counter](const std::optional<gamekit::Image>& photo, const gamekit::Error& error) {
            RunOnMainThreadAtNextDelivery([friends, index, total, counter, photo, error] {
                ScriptingObjectPtr texture = TextureFromPhotoResult(photo, error);
                InvokeGameCenterPlatformMethod(friends ? "SetFriendImage" : "SetUserImage", texture, index);
                // fetch_add returns the old count: with a total of 3 the answers see 0, 1 and 2,
                // and the third triggers. Photos that failed count as well, or the list would not
                // end.
                if (counter->fetch_add(1) + 1 == total)
                    triggerListCallback(friends);
            });
        });
}

// Keeps the order and any duplicates. It reads script memory, so it belongs in the native call
// itself and not in a later answer.
std::vector<std::string> ScriptStringArrayToIds(ScriptingArrayPtr ids)
{
    std::vector<std::string> result;
    const size_t length = ScriptingArrayLength(ids);
    result.reserve(length);
    for (size_t i = 0; i < length; ++i)
        result.push_back(
            ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(ScriptingArrayGetObject(ids, i))));
    return result;
}

void GameCenterLoadFriends()
{
    // A player who is not signed in gets an immediate 0, and no request is sent.
    if (GameCenterIsAuthenticated())
        PlayerWrapper::loadFriends();
    else
        InvokeGameCenterPlatformMethod("FriendsCallbackWrapper", 0);
}

void GameCenterLoadUsers(ScriptingArrayPtr ids)
{
    const std::vector<std::string> converted = ScriptStringArrayToIds(ids);
    PlayerWrapper::loadUserIds(&converted, false);
}

// Takes no ownership: the root controller and the window get plain references, so the caller must
// keep the controller alive until DismissGameCenterView.
void PresentGameCenterView(shell::ViewController& controller)
{
    if (shell::ViewController* root = ShellRootViewController())
        root->SetPresentedViewController(&controller);
    // A view of the controller covers the window, above the game's.
    shell::Window* window = shell::Window::GetKeyWindow();
    if (shell::View* view = controller.GetView(); view != nullptr && window != nullptr)
    {
        view->SetFrame(window->GetBounds());
        window->AddSubview(*view);
        // Without a window or a view the controller is still marked as presented and the game
        // still loses focus, so the matching dismissal undoes the same steps.
        window->BringSubviewToFront(*view);
    }
    SendApplicationFocus(false);
}

void DismissGameCenterView(shell::ViewController& controller)
{
    // Cleared if it is this controller alone, so dismissing one view does not unmark another that
    // was presented after it.
    if (shell::ViewController* root = ShellRootViewController();
        root != nullptr && root->GetPresentedViewController() == &controller)
        root->SetPresentedViewController(nullptr);
    if (shell::View* view = controller.GetView())
        view->RemoveFromSuperview();
    SendApplicationFocus(true);
}

void ResetGameCenterPlatform()
{
    // Comes first and without a lock held: the answers take these locks themselves, and one
    // arriving later would write into what is cleared below.
    GameKitService().WaitForAnswers();
    {
        std::lock_guard<std::mutex> lock(s_ClassLock);
        s_LoadAttempted = false;
        std::fill(std::begin(s_Classes), std::end(s_Classes), nullptr);
    }
    ScriptingGCHandle image;
    {
        std::lock_guard<std::mutex> lock(s_StateLock);
        // Forgets the record without freeing it, as it is static; the next GetGameCenterState
        // fills it again.
        s_State = nullptr;
        image = s_UserImage;
        s_UserImage = 0;
    }
    // The handle was taken out under the lock and is freed after it, as in SetGameCenterUserImage.
    ScriptingGCHandleFree(image);
    s_AuthenticationViewShown = false;
    s_SignInView.reset();
    s_SocialCallbackQueue.lock.Lock();
    s_SocialCallbackQueue.entries.clear();
    // Steps left by the last answers would otherwise show views or deliver lists after the reset.
    s_SocialCallbackQueue.mainThreadSteps.clear();
    s_SocialCallbackQueue.lock.Unlock();
    ResetGameCenterAchievements();
}

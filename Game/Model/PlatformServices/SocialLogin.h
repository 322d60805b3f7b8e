#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

class BackendResponse;
class PlayerListGroup;
class SocialResult;
namespace KestrumEngine
{
class CorvaneBehaviour;
}
namespace System
{
class Action;
}

// Takes whether the social login succeeded; also the type of the social login's flag events.
class SocialLoginResult : public System::MulticastDelegate
{
    CORVANE_CLASS(SocialLoginResult, System::MulticastDelegate)
    void Invoke(bool succeeded);
};

// Takes the new login state (1: logged out).
class SocialLoginStateChanged : public System::MulticastDelegate
{
    CORVANE_CLASS(SocialLoginStateChanged, System::MulticastDelegate)
    void Invoke(int32_t state);
};

// Takes the social-network client's error text.
class SocialLoginFailed : public System::MulticastDelegate
{
    CORVANE_CLASS(SocialLoginFailed, System::MulticastDelegate)
    void Invoke(corvane::String* error);
};

// The game's view of the player's social-network login over the network's client: whether the
// client is initialised, whether a user with an id is logged in, the granted permissions and the
// profile copied into the backend session state. Every call the player may wait for runs under a
// named wait (the busy spinner); calls that may never be answered also under a time-out guard.
class SocialLogin : public corvane::Object
{
    CORVANE_CLASS(SocialLogin, corvane::Object)
    using Members = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

    // The player counts as logged in from a successful login result to a failed one.
    static void RaiseLoginResult(bool succeeded);
    static bool IsLoggedIn() { return loggedIn; }
    static bool IsInitialised() { return initialised; }
    static bool FriendsLoaded() { return friendsLoaded; }
    // The current token's user id, null without a token.
    static corvane::String* GetUserId();
    // The social network's current access token, or null while it holds none.
    static corvane::String* GetAccessToken() { return accessToken; }
    static void ClearLoginState();

    // Starts the client's initialisation unless it ran or is running.
    static void Init();
    static void OnInitComplete();
    static void QueryMe();
    static void OnMeResult(SocialResult* result);
    // Guarded by a time-out only when asked to and the system's major version is below 9.
    static void Login(bool guardOnOldSystems);
    static void OnLoginResult(SocialResult* result);
    // Null: a session the client restored.
    static void HandleLoginResult(SocialResult* result);
    // Keeping the client's session clears the game's login at once; otherwise the client logs out
    // and the game's login is cleared once it reports no user.
    static void Logout(bool keepClientSession);
    using Texts = System::Collections::Generic::List<corvane::String*>;
    // Asks the player for further permissions (to publish, or to read); the completion hears
    // whether they were granted.
    static void RequestPermission(corvane::String* permission, SocialLoginResult* completion);
    static void RequestPermissions(Texts* permissions, bool publish, SocialLoginResult* completion);
    static void OnPermissionsResult(SocialResult* result, SocialLoginResult* completion);
    // The message of the reply's error member; null without an error or without the members.
    static corvane::String* GetResultError(SocialResult* result);
    // The client's state and the token's user, times and permissions (never the token itself).
    static void LogState(corvane::String* context);
    static void QueryProfile(corvane::String* fieldSelection);
    static void OnProfileResult(SocialResult* result);
    static void ApplyProfile(Members* members);
    static void FetchFriends();
    static void OnSocialTokenSent(BackendResponse* response);
    static void OnFriendsResult(PlayerListGroup* friends, BackendResponse* response);
    // Yield a frame at a time while the init wait (or the init, login or me wait) runs.
    static corvane::Enumerator WaitForInit();
    static corvane::Enumerator WaitWhileBusy();
    // Silent on the first initialisation attempt unless the settings are strict.
    static void ShowClientError(corvane::String* text);
    // The context and the reply, with token-like members masked.
    static void LogResult(SocialResult* result, corvane::String* context, bool asError);
    static corvane::String* RedactReply(corvane::String* rawReply);

    static constexpr int32_t kPictureSize = 75;
    static constexpr int32_t kFriendsPageSize = 200;
    static constexpr const char* kReadPermissions[] = {"profile", "friends", "email"};
    static constexpr char kInitWait[] = "social.init";
    static constexpr char kLoginWait[] = "social.login";
    static constexpr char kMeWait[] = "social.me";
    static constexpr char kProfileWait[] = "social.profile";
    static constexpr char kFriendsWait[] = "social.friends";
    static constexpr char kInitName[] = "Social network start";
    static constexpr char kLoginName[] = "Social network login";
    static constexpr char kMeName[] = "Social network user";
    static constexpr char kProfileName[] = "Social network profile";
    static constexpr char kPermissionsName[] = "Social network permissions";
    static constexpr char kPermissionsError[] = "SocialLogin: the permissions were not granted: ";
    static constexpr char kMePath[] = "me";
    static constexpr char kFieldsKey[] = "fields";
    static constexpr char kAlreadyInitialised[] = "SocialLogin.AlreadyInitialised";
    static constexpr char kLoginError[] = "SocialLogin: the login failed: ";
    static constexpr char kProfileError[] = "SocialLogin: the profile could not be read: ";
    static constexpr char kBirthdayError[] = "SocialLogin: the birthday is no date: ";
    static constexpr char kRedactedMark[] = "***";

    static inline SocialLoginResult* LoginResult = nullptr;
    static inline SocialLoginStateChanged* LoginStateChanged = nullptr;
    static inline SocialLoginFailed* LoginFailed = nullptr;
    static inline SocialLoginResult* LoggedIn = nullptr;
    static inline SocialLoginResult* LoggedOut = nullptr;
    static inline System::Action* PermissionsChanged = nullptr;
    static inline SocialLoginResult* ProfileLoaded = nullptr;
    static inline SocialLoginResult* FriendsReceived = nullptr;
    static inline SocialLoginResult* Initialised = nullptr;

    static inline bool loggedIn = false;
    static inline bool initialised = false;
    static inline bool friendsLoaded = false;
    static inline int32_t initAttempts = 0;
    static inline bool profileUploadPending = false;
    static inline corvane::String* accessToken = nullptr;
    // The runner the client's answers are pumped on.
    static inline KestrumEngine::CorvaneBehaviour* pumpRunner = nullptr;

    // Back to the state of a new process (tests, a new session of the host).
    static void Reset();

private:
    static void EnsureClientPump();
    static corvane::Enumerator PumpClient();
    static corvane::Enumerator FinishLogout(bool keepClientSession);
    static void StorePermissions();
    static void RaiseFlag(SocialLoginResult* event, bool value);
};

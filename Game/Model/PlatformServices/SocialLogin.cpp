#include "Game/Model/PlatformServices/SocialLogin.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/BackendText.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/PlatformServices/SocialCallGuard.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Model/Screens/BusyKind.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Model/Stats/AppSettingsData.h"
#include "Game/Model/Stats/StartupComponent.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Services/SocialClientStandIn.h"

#include <regex>
#include <string>
#include <vector>

using BackendText::Of;
using BackendText::Utf8;
using services::SocialClientStandIn;

namespace
{
corvane::String* SocialText(const char* text)
{
    return corvane::String::New(text);
}

SocialClientStandIn& Client()
{
    return SocialClientStandIn::Get();
}

SocialResult* ToResult(const SocialClientStandIn::Result& result)
{
    return SocialResult::New(result.error.empty() ? nullptr : Of(result.error),
                             result.rawReply.empty() ? nullptr : Of(result.rawReply), result.cancelled);
}

// The guard is kept alive by the guards' list until its answer and its time-out both came.
std::function<void(const SocialClientStandIn::Result&)> AnswerTo(SocialCallGuard* guard)
{
    return [guard](const SocialClientStandIn::Result& result) { guard->Complete(ToResult(result)); };
}

void Log(const std::string& text)
{
    GameLog::Info(Of(text));
}

const char* YesNo(bool value)
{
    return value ? "True" : "False";
}
}

void SocialLoginResult::Invoke(bool succeeded)
{
    void* arguments[] = {&succeeded};
    MulticastDelegate::Invoke(arguments);
}

void SocialLoginStateChanged::Invoke(int32_t state)
{
    void* arguments[] = {&state};
    MulticastDelegate::Invoke(arguments);
}

void SocialLoginFailed::Invoke(corvane::String* error)
{
    void* arguments[] = {error};
    MulticastDelegate::Invoke(arguments);
}

void SocialLogin::RaiseLoginResult(bool succeeded)
{
    loggedIn = succeeded;
    if (LoginResult != nullptr)
        LoginResult->Invoke(succeeded);
}

void SocialLogin::RaiseFlag(SocialLoginResult* event, bool value)
{
    if (event != nullptr)
        event->Invoke(value);
}

corvane::String* SocialLogin::GetUserId()
{
    const auto& token = Client().CurrentToken();
    return token.has_value() ? Of(token->userId) : nullptr;
}

void SocialLogin::ClearLoginState()
{
    loggedIn = false;
    friendsLoaded = false;
    accessToken = nullptr;
    BackendSessionState::Reset();
}

void SocialLogin::EnsureClientPump()
{
    KestrumEngine::CorvaneBehaviour* runner = Coroutines::Runner();
    if (runner == nullptr || runner == pumpRunner)
        return;
    pumpRunner = runner;
    Coroutines::Start(PumpClient());
}

corvane::Enumerator SocialLogin::PumpClient()
{
    for (;;)
    {
        Client().Pump();
        co_yield nullptr;
    }
}

void SocialLogin::ShowClientError(corvane::String* text)
{
    AppSettingsData* settings = AppSettingsData::Find();
    const bool strict = settings != nullptr && settings->strict;
    if (initAttempts <= 1 && !strict)
        return;
    ViewRequests::ShowError(text);
}

void SocialLogin::Init()
{
    Log("SocialLogin: client " + Client().Version());
    if (initialised || WaitTracker::IsWaiting(SocialText(kInitWait)))
        return;
    Log("SocialLogin: starting the client");
    WaitTracker::Begin(SocialText(kInitWait));
    ++initAttempts;
    if (Client().IsInitialised())
    {
        // Nothing would end the wait begun above: the client's own state is the answer.
        GameLog::ReportException(SocialText(kAlreadyInitialised), corvane::String::Empty(), corvane::String::Empty());
        OnInitComplete();
        return;
    }
    EnsureClientPump();
    SocialCallGuard* guard = SocialCallGuard::Start(SocialCall::Init, SocialText(kInitName), nullptr);
    Client().Initialise([guard] { guard->Complete(nullptr); });
}

void SocialLogin::OnInitComplete()
{
    if (!WaitTracker::IsWaiting(SocialText(kInitWait)))
        return;
    WaitTracker::End(SocialText(kInitWait));
    Log("SocialLogin: the client's start ended");
    if (initialised)
        return;
    Log(std::string("SocialLogin: initialised ") + YesNo(Client().IsInitialised()) + ", logged in " +
        YesNo(Client().IsLoggedIn()));
    initialised = Client().IsInitialised();
    QueryMe();
    RaiseFlag(Initialised, Client().IsLoggedIn());
}

void SocialLogin::QueryMe()
{
    if (!Client().IsLoggedIn())
        return;
    WaitTracker::Begin(SocialText(kMeWait));
    EnsureClientPump();
    SocialCallGuard* guard = SocialCallGuard::Start(SocialCall::Me, SocialText(kMeName), SocialText(kMePath));
    Client().GraphRequest(kMePath, {}, AnswerTo(guard));
}

void SocialLogin::OnMeResult(SocialResult* result)
{
    if (WaitTracker::IsWaiting(SocialText(kMeWait)))
        WaitTracker::End(SocialText(kMeWait));
    Log("SocialLogin: user reply " + Utf8(RedactReply(result->rawReply)));
    if (result->HasError())
        return;
    Log("SocialLogin: a session was restored");
    HandleLoginResult(nullptr);
}

void SocialLogin::Login(bool guardOnOldSystems)
{
    const bool guarded = guardOnOldSystems && StartupComponent::IsAwake() && StartupComponent::get_OsMajorVersion() < 9;
    if (WaitTracker::IsWaiting(SocialText(kLoginWait)))
        return;
    Log("SocialLogin: logging in");
    WaitTracker::Begin(SocialText(kLoginWait));
    profileUploadPending = true;
    EnsureClientPump();
    std::vector<std::string> permissions(std::begin(kReadPermissions), std::end(kReadPermissions));
    if (guarded)
    {
        SocialCallGuard* guard = SocialCallGuard::Start(SocialCall::Login, SocialText(kLoginName), nullptr);
        Client().LogIn(permissions, AnswerTo(guard));
        return;
    }
    Client().LogIn(permissions, [](const SocialClientStandIn::Result& result) { OnLoginResult(ToResult(result)); });
}

void SocialLogin::OnLoginResult(SocialResult* result)
{
    if (!WaitTracker::IsWaiting(SocialText(kLoginWait)))
        return;
    WaitTracker::End(SocialText(kLoginWait));
    HandleLoginResult(result);
}

void SocialLogin::HandleLoginResult(SocialResult* result)
{
    if (result != nullptr && result->HasError())
    {
        GameLog::Error(Of(std::string(kLoginError) + Utf8(result->error)));
        LogResult(result, SocialText("SocialLogin: login"), true);
        if (LoginFailed != nullptr)
            LoginFailed->Invoke(result->error);
        RaiseLoginResult(false);
        return;
    }
    corvane::String* userId = GetUserId();
    Log(std::string("SocialLogin: logged in ") + YesNo(Client().IsLoggedIn()));
    loggedIn = Client().IsLoggedIn() && !corvane::String::IsNullOrEmpty(userId);
    if (!loggedIn)
        return;
    accessToken = Of(Client().CurrentToken()->text);
    StorePermissions();
    if (BackendSessionState::Account == nullptr)
        BackendSessionState::Reset();
    BackendSessionState::Account->Kind = static_cast<int32_t>(PlayerListKind::Social);
    RaiseFlag(LoggedIn, result != nullptr);
    RaiseLoginResult(true);
}

void SocialLogin::StorePermissions()
{
    auto* permissions = BackendSessionState::Texts::New();
    for (const std::string& permission : Client().CurrentToken()->permissions)
        permissions->Add(Of(permission));
    BackendSessionState::GrantedPermissions = permissions;
    if (PermissionsChanged != nullptr)
        PermissionsChanged->Invoke();
}

void SocialLogin::Logout(bool keepClientSession)
{
    Log("SocialLogin: logout asked");
    if (!Client().IsLoggedIn())
        return;
    Log("SocialLogin: logging out");
    ViewRequests::PushBusy(BusyKind::Spinner);
    if (!keepClientSession)
        Client().LogOut();
    EnsureClientPump();
    Coroutines::Start(FinishLogout(keepClientSession));
}

corvane::Enumerator SocialLogin::FinishLogout(bool keepClientSession)
{
    while (Client().IsLoggedIn() && !keepClientSession)
        co_yield nullptr;
    ClearLoginState();
    ViewRequests::PopBusy(BusyKind::Spinner);
    BackendSessionState::RemoveGroup(static_cast<int32_t>(PlayerListKind::Social));
    RaiseFlag(LoggedOut, true);
    if (LoginStateChanged != nullptr)
        LoginStateChanged->Invoke(1);
}

corvane::Enumerator SocialLogin::WaitForInit()
{
    while (WaitTracker::IsWaiting(SocialText(kInitWait)))
        co_yield nullptr;
}

corvane::Enumerator SocialLogin::WaitWhileBusy()
{
    while (WaitTracker::IsWaiting(SocialText(kInitWait)) || WaitTracker::IsWaiting(SocialText(kLoginWait)) ||
           WaitTracker::IsWaiting(SocialText(kMeWait)))
        co_yield nullptr;
}

corvane::String* SocialLogin::RedactReply(corvane::String* rawReply)
{
    // Members whose name speaks of a token, secret or signature carry credentials.
    static const std::regex credential(R"re(("[^"]*(token|secret|signed|signature)[^"]*"\s*:\s*)"(?:[^"\\]|\\.)*")re",
                                       std::regex::icase);
    return Of(std::regex_replace(Utf8(rawReply), credential, std::string("$1\"") + kRedactedMark + "\""));
}

void SocialLogin::LogResult(SocialResult* result, corvane::String* context, bool asError)
{
    std::string text = Utf8(context) + ": " + Utf8(RedactReply(result->rawReply));
    corvane::Object* error = nullptr;
    result->members->TryGetValue(SocialText("error"), &error);
    if (auto* details = BackendJson::AsOrNull<Members>(error))
    {
        corvane::Object* message = nullptr;
        details->TryGetValue(SocialText("message"), &message);
        text = Utf8(context) + ": " + Utf8(result->error) + " (" +
               (message != nullptr ? Utf8(System::Convert::ToString(message)) : "") + ")";
    }
    if (asError)
        GameLog::Error(Of(text));
    else
        GameLog::Warning(Of(text));
}

void SocialLogin::RequestPermission(corvane::String* permission, SocialLoginResult* completion)
{
    auto* permissions = Texts::New();
    permissions->Add(permission);
    RequestPermissions(permissions, false, completion);
}

void SocialLogin::RequestPermissions(Texts* permissions, bool publish, SocialLoginResult* completion)
{
    std::vector<std::string> asked;
    for (corvane::String* permission : corvane::Required(permissions))
        asked.push_back(Utf8(permission));
    EnsureClientPump();
    SocialCallGuard* guard = SocialCallGuard::Start(SocialCall::Permissions, SocialText(kPermissionsName), nullptr);
    guard->completion = completion;
    if (publish)
        Client().LogInForPublishing(asked, AnswerTo(guard));
    else
        Client().LogIn(asked, AnswerTo(guard));
}

void SocialLogin::OnPermissionsResult(SocialResult* result, SocialLoginResult* completion)
{
    bool granted = false;
    if (corvane::Required(result).HasError())
    {
        // A time-out was told to the player already.
        if (Utf8(result->error) != SocialCallGuard::kTimeoutText)
            GameLog::Error(Of(std::string(kPermissionsError) + Utf8(result->error)));
    }
    else if (!result->cancelled && Client().CurrentToken().has_value())
    {
        StorePermissions();
        granted = true;
    }
    if (completion != nullptr)
        completion->Invoke(granted);
}

corvane::String* SocialLogin::GetResultError(SocialResult* result)
{
    if (!corvane::Required(result).HasError() || result->members == nullptr)
        return nullptr;
    corvane::Object* error = nullptr;
    result->members->TryGetValue(SocialText("error"), &error);
    auto* details = BackendJson::AsOrNull<Members>(error);
    corvane::Object* message = nullptr;
    if (details == nullptr || !details->TryGetValue(SocialText("message"), &message) || message == nullptr)
        return nullptr;
    return System::Convert::ToString(message);
}

void SocialLogin::LogState(corvane::String* context)
{
    std::string text = "SocialLogin state [" + Utf8(context) + "]: initialised " + YesNo(Client().IsInitialised()) +
                       ", logged in " + YesNo(Client().IsLoggedIn());
    if (const auto& token = Client().CurrentToken())
    {
        std::string permissions;
        for (const std::string& permission : token->permissions)
            permissions += (permissions.empty() ? "" : ",") + permission;
        text += ", user " + token->userId + ", permissions " + permissions;
    }
    Log(text);
}

void SocialLogin::Reset()
{
    loggedIn = initialised = friendsLoaded = profileUploadPending = false;
    initAttempts = 0;
    accessToken = nullptr;
    pumpRunner = nullptr;
    LoginFailed = nullptr;
    LoggedIn = LoggedOut = ProfileLoaded = FriendsReceived = Initialised = nullptr;
    PermissionsChanged = nullptr;
    SocialCallGuard::s_Live = nullptr;
}

CORVANE_DEFINE_CLASS(SocialLoginResult, GameAssembly, "", "SocialLoginResult",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(SocialLoginStateChanged, GameAssembly, "", "SocialLoginStateChanged",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(SocialLoginFailed, GameAssembly, "", "SocialLoginFailed",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::String*)>("Invoke"))
CORVANE_DEFINE_CLASS(SocialLogin, GameAssembly, "", "SocialLogin", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(LoginResult, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(LoginStateChanged, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(LoginFailed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(LoggedIn, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(LoggedOut, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(PermissionsChanged, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(ProfileLoaded, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(FriendsReceived, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Initialised, corvane::kFieldPublic), CORVANE_METHOD(RaiseLoginResult),
                     CORVANE_STATIC_FIELD(loggedIn, corvane::kFieldPrivate), CORVANE_METHOD(IsLoggedIn),
                     CORVANE_STATIC_FIELD(accessToken, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(pumpRunner, corvane::kFieldPrivate), CORVANE_METHOD(GetAccessToken),
                     CORVANE_METHOD(Init), CORVANE_METHOD(Login), CORVANE_METHOD(Logout),
                     CORVANE_METHOD(RequestPermission), CORVANE_METHOD(RequestPermissions),
                     CORVANE_METHOD(GetResultError), CORVANE_METHOD(LogState), CORVANE_METHOD(QueryProfile),
                     CORVANE_METHOD(FetchFriends), CORVANE_METHOD(OnSocialTokenSent), CORVANE_METHOD(OnFriendsResult),
                     CORVANE_METHOD(WaitForInit), CORVANE_METHOD(WaitWhileBusy))

/*
 * Runs the two login sequences as coroutines, which differ in how they reach a social login and
 * then share the link, check and clean-up steps. A request begins a wait under a fixed name, its
 * callback ends that wait, and a WaitFor coroutine polls the name in between. Both sequences then
 * read the outcome from the account record, not from the callback. The flags for a changed user
 * and a missing link are locals of one run, while the events and cached callbacks are static.
 */
#include "Game/Model/PlatformServices/LoginFlow.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/Backend/BackendResponse.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Model/Stats/StartupComponent.h"
#include "Game/Model/Stats/TimeSync.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Coroutines/Coroutine.h"

#include <string>

namespace
{
corvane::String* FlowText(const char* text)
{
    return corvane::String::New(text);
}

void LogFlag(const char* text, bool flag)
{
    GameLog::Info(corvane::String::New((std::string(text) + (flag ? "True" : "False")).c_str()));
}

AccountRecord* Account()
{
    return AccountRecord::get_Instance();
}
}

void LoginFailedHandler::Invoke(corvane::String* message)
{
    void* arguments[] = {message};
    MulticastDelegate::Invoke(arguments);
}

void LoginCompletedHandler::Invoke()
{
    MulticastDelegate::InvokeInto(nullptr, nullptr);
}

void LoginFlow::Init()
{
    // Set with or without a backend: the flag tells that Init ran, not that the social client is
    // ready.
    initialised = true;
    // Without a backend no social account could be linked: the client is not started.
    if (HasBackend())
        SocialLogin::Init();
}

bool LoginFlow::HasBackend()
{
    return !corvane::String::IsNullOrEmpty(BackendClient::get_BaseAddress());
}

// The cache is passed by reference, so the first call fills the static field and later ones reuse
// that delegate. The method is found by name with one parameter, so its name here and in the class
// definition at the end must agree.
BackendResponseCallback* LoginFlow::Callback(BackendResponseCallback*& cached, const char* method)
{
    if (cached == nullptr)
        cached = static_cast<BackendResponseCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<BackendResponseCallback>(), nullptr,
                                           *corvane::ClassOf<LoginFlow>().FindMethod(method, 1)));
    return cached;
}

corvane::String* LoginFlow::ProfileFields()
{
    const std::string size = std::to_string(SocialLogin::kPictureSize);
    return corvane::String::New(
        ("id,name,short_name,gender,birthday,email,picture(" + size + "," + size + ")").c_str());
}

void LoginFlow::RequestLogin()
{
    // The wait begins before the request, so a callback that came at once would still find a wait
    // to end.
    WaitTracker::Begin(FlowText(kLoginWait));
    Account()->Login(Callback(loginCallback, "OnLoginDone"), nullptr);
}

void LoginFlow::RequestLinkLogin()
{
    WaitTracker::Begin(FlowText(kLinkLoginWait));
    // The cast carries the number over unchanged, so the session kinds and LinkType must agree in
    // their values.
    const auto type = static_cast<LinkType>(BackendSessionState::CurrentKind());
    Account()->LoginWithLink(type, SocialLogin::GetUserId(), SocialLogin::GetAccessToken(),
                             Callback(linkLoginCallback, "OnLinkLoginDone"));
}

void LoginFlow::RequestLink()
{
    WaitTracker::Begin(FlowText(kLinkWait));
    Account()->Link(LinkType::Social, SocialLogin::GetUserId(), SocialLogin::GetAccessToken(),
                    Callback(linkCallback, "OnLinkDone"));
}

void LoginFlow::OnLoginDone(BackendResponse*)
{
    WaitTracker::End(FlowText(kLoginWait));
}

void LoginFlow::OnLinkLoginDone(BackendResponse* response)
{
    // Ended before the response is looked at, so a failed login closes the wait too.
    WaitTracker::End(FlowText(kLinkLoginWait));
    if (!corvane::Required(response).get_IsSuccess())
        ViewRequests::ShowError(response->Error);
}

void LoginFlow::OnLinkDone(BackendResponse*)
{
    WaitTracker::End(FlowText(kLinkWait));
}

corvane::Enumerator LoginFlow::WaitForLogin()
{
    // Polls once a frame and finishes without yielding when no such wait is running, as can happen
    // in Connect when the account id was already there and no login was requested.
    while (WaitTracker::IsWaiting(FlowText(kLoginWait)))
        co_yield nullptr;
}

corvane::Enumerator LoginFlow::WaitForLinkLogin()
{
    while (WaitTracker::IsWaiting(FlowText(kLinkLoginWait)))
        co_yield nullptr;
}

corvane::Enumerator LoginFlow::WaitForLink()
{
    while (WaitTracker::IsWaiting(FlowText(kLinkWait)))
        co_yield nullptr;
}

// Adds to the flag and never clears it: a true passed in stays true even if the account is linked.
// A true result means that a new login has been requested, so the caller must wait for it before
// reading the account id again.
bool LoginFlow::CheckLink(bool& notLinked)
{
    notLinked = notLinked || !Account()->IsLinkedTo(LinkType::Social, SocialLogin::GetUserId());
    if (notLinked)
        LogFlag(kNotLinked, notLinked);
    if (Account()->HasAccountId())
        return false;
    // The link moved this install to the account the social user already had: log in as that one.
    RequestLogin();
    return true;
}

void LoginFlow::Complete()
{
    GameLog::Info(FlowText(kCompleted));
    // Complete does not wait for the profile or the friends, so a LoginCompleted listener cannot
    // rely on either answer being there.
    SocialLogin::QueryProfile(ProfileFields());
    SocialLogin::FetchFriends();
    if (LoginCompleted != nullptr)
        LoginCompleted->Invoke();
    else
        GameLog::Error(FlowText(kNoSubscriber));
}

// Does nothing unless the link is missing and a social user is logged in. The backend login is
// dropped only if, besides, the social user differs from the stored one; a changed user whose link
// succeeded keeps both logins.
void LoginFlow::CleanUp(bool notLinked, bool userChanged, bool keepClientSession)
{
    if (!notLinked || !SocialLogin::IsLoggedIn())
        return;
    GameLog::Info(FlowText(kSocialLogout));
    SocialLogin::Logout(keepClientSession);
    if (userChanged)
    {
        GameLog::Info(FlowText(kBackendLogout));
        Account()->Logout();
    }
}

corvane::Enumerator LoginFlow::StartupLogin()
{
    // This outer wait spans the whole sequence, so the early exit and the normal end must each
    // close it.
    WaitTracker::Begin(get_WaitName());
    BackendSessionState::Reset();
    if (!HasBackend() || !StartupComponent::IsAwake())
    {
        // The steps run one frame apart, as the platform's answers would come.
        co_yield nullptr;
        GameLog::Info(FlowText(HasBackend() ? kNoBootstrap : kOfflineMessage));
        WaitTracker::End(get_WaitName());
        co_return;
    }
    SocialLogin::Init();
    bool userChanged = false;
    bool notLinked = false;
    // Read before the backend requests go out, so the comparison below uses the id kept from
    // before this run's login and link.
    corvane::String* storedLinkedId = AccountRecord::GetLinkedIdOf(LinkType::Social);
    StartupComponent::SyncServerTime();
    RequestLogin();
    co_yield Coroutines::Start(SocialLogin::WaitWhileBusy());

    corvane::String* userId = SocialLogin::GetUserId();
    // An empty id on either side is no change: a stored "A" and a current "B" set the flag, a
    // stored "A" with no current user does not.
    if (!corvane::String::IsNullOrEmpty(storedLinkedId) && !corvane::String::IsNullOrEmpty(userId) &&
        !corvane::String::op_Equality(storedLinkedId, userId))
    {
        userChanged = true;
        LogFlag(kUserChanged, userChanged);
    }
    co_yield Coroutines::Start(WaitForLogin());

    if (!Account()->HasAccountId())
    {
        GameLog::Info(FlowText(kOfflineMessage));
        co_yield Coroutines::Start(TimeSyncRequest::WaitForTimeSync());
    }
    else if (!SocialLogin::IsLoggedIn())
    {
        co_yield Coroutines::Start(TimeSyncRequest::WaitForTimeSync());
    }
    else
    {
        RequestLink();
        co_yield Coroutines::Start(WaitForLink());
        if (CheckLink(notLinked))
            co_yield Coroutines::Start(WaitForLogin());
        // After a move this tests the account id that the second login brought; still having none
        // counts as not linked.
        notLinked = notLinked || !Account()->HasAccountId();
        co_yield Coroutines::Start(TimeSyncRequest::WaitForTimeSync());
        // Both are tested again because the time wait above lets frames pass, in which either
        // login may have ended.
        if (Account()->HasAccountId() && SocialLogin::IsLoggedIn())
            Complete();
    }
    CleanUp(notLinked, userChanged, true);
    WaitTracker::End(get_WaitName());
}

corvane::Enumerator LoginFlow::Connect()
{
    if (!HasBackend() || !StartupComponent::IsAwake())
    {
        GameLog::Info(FlowText(HasBackend() ? kNoBootstrap : kOfflineMessage));
        co_return;
    }
    StartupComponent::SyncServerTime();
    if (!Account()->HasAccountId())
        RequestLogin();
    if (!SocialLogin::IsInitialised())
        SocialLogin::Init();
    co_yield Coroutines::Start(SocialLogin::WaitForInit());
    co_yield Coroutines::Start(WaitForLogin());
    co_yield Coroutines::Start(TimeSyncRequest::WaitForTimeSync());

    bool userChanged = false;
    bool notLinked = false;
    // Leaving here or after the social login below needs no CleanUp: notLinked is still false, and
    // CleanUp would return at once.
    if (!Account()->HasAccountId() || !SocialLogin::IsInitialised())
        co_return;
    SocialLogin::Login(true);
    co_yield Coroutines::Start(SocialLogin::WaitWhileBusy());
    if (!SocialLogin::IsLoggedIn())
        co_return;
    corvane::String* storedLinkedId = AccountRecord::GetLinkedIdOf(LinkType::Social);
    if (!corvane::String::IsNullOrEmpty(storedLinkedId) &&
        !corvane::String::op_Equality(storedLinkedId, SocialLogin::GetUserId()))
    {
        userChanged = true;
        LogFlag(kUserChanged, userChanged);
    }
    RequestLink();
    co_yield Coroutines::Start(WaitForLink());
    if (CheckLink(notLinked))
        co_yield Coroutines::Start(WaitForLogin());
    notLinked = notLinked || !Account()->HasAccountId();
    if (Account()->HasAccountId())
        Complete();
    // StartupLogin keeps the client session when it drops the social login; this flow does not.
    CleanUp(notLinked, userChanged, false);
}

void LoginFlow::RaiseLoginFailed(corvane::String* message)
{
    if (LoginFailed != nullptr)
        LoginFailed->Invoke(message);
}

corvane::String* LoginFlow::get_WaitName()
{
    static corvane::String* const name = corvane::String::New(kWaitName);
    return name;
}

CORVANE_DEFINE_CLASS(LoginFailedHandler, GameAssembly, "", "LoginFailedHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::String*)>("Invoke"))
CORVANE_DEFINE_CLASS(LoginCompletedHandler, GameAssembly, "", "LoginCompletedHandler",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(LoginFlow, GameAssembly, "", "LoginFlow", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(LoginFailed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(LoginCompleted, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(initialised, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(loginCallback, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(linkLoginCallback, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(linkCallback, corvane::kFieldPrivate), CORVANE_METHOD(Init),
                     CORVANE_METHOD(StartupLogin), CORVANE_METHOD(Connect), CORVANE_METHOD(OnLoginDone),
                     CORVANE_METHOD(OnLinkLoginDone), CORVANE_METHOD(OnLinkDone), CORVANE_METHOD(RaiseLoginFailed))

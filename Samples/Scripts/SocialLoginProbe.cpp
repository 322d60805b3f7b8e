/*
 * Runs the start-up login against a scripted social client and logs its stages. Awake installs the
 * script before Start connects the completion handler, initialises the flow and starts the
 * coroutine. The coroutine waits for the login, then for whatever the wait tracker still holds,
 * and then activates the follow-up screen if one is set.
 */
#include "Samples/Scripts/SocialLoginProbe.h"

#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/PlatformServices/LoginFlow.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/SocialClientStandIn.h"
#include "Samples/Scripts/ProbeLog.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <string>

namespace Showcase
{
void SocialLoginProbe::Awake()
{
    services::SocialClientStandIn::Script script;
    script.restored = services::SocialClientStandIn::Token{
        probe_log::TextOf(socialToken), probe_log::TextOf(userId), {"profile", "friends"}};
    // The "me" reply carries the same id as the restored token, so the two agree on the user: for
    // id 42 it reads {"id":"42"}.
    script.graphReplies["me"] = R"({"id":")" + probe_log::TextOf(userId) + R"("})";
    script.latency = 2;
    script.logoutLatency = 3;
    services::SocialClientStandIn::Get().SetScript(script);
}

void SocialLoginProbe::Start()
{
    // The handler is bound by method name and parameter count, so renaming OnLoginCompleted means
    // changing this text and the class definition too.
    completedHandler =
        EventSubscription::HandlerOf(corvane::ClassOf<LoginCompletedHandler>(), this, "OnLoginCompleted", 0);
    // Connected before the flow is initialised and started, so a completion raised early is still
    // heard.
    EventSubscription::Connect(LoginFlow::LoginCompleted, completedHandler);
    LoginFlow::Init();
    StartCoroutine(RunStartupLogin());
}

void SocialLoginProbe::OnDestroy()
{
    EventSubscription::Disconnect(LoginFlow::LoginCompleted, completedHandler);
}

void SocialLoginProbe::OnLoginCompleted()
{
    // Counted up before it is logged, so the first completion reads 1.
    probe_log::Log("SocialLoginProbe", "login completed " + std::to_string(++completedLogins));
}

corvane::Enumerator SocialLoginProbe::RunStartupLogin()
{
    co_yield LoginFlow::StartupLogin();
    probe_log::Log("SocialLoginProbe", "start-up login ended");
    // The profile and friends the completed login asked for are still on their way, as on the
    // loading screen, which waits for them too.
    while (WaitTracker::get_IsAnyWaiting())
        co_yield nullptr;
    probe_log::Log("SocialLoginProbe", "no wait left");
    if (screenAfterLogin != nullptr)
        screenAfterLogin->SetActive(true);
}
}

CORVANE_DEFINE_CLASS(Showcase::SocialLoginProbe, SamplesAssembly, "Showcase", "SocialLoginProbe", corvane::kClassPublic,
                     CORVANE_FIELD(userId, corvane::kFieldPublic), CORVANE_FIELD(socialToken, corvane::kFieldPublic),
                     CORVANE_FIELD(screenAfterLogin, corvane::kFieldPublic),
                     CORVANE_FIELD(completedLogins, corvane::kFieldPrivate),
                     CORVANE_FIELD(completedHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(Start), CORVANE_METHOD(OnDestroy),
                     CORVANE_METHOD(OnLoginCompleted))

/*
 * Sends the player to another application or, failing that, to its store page. Open chooses:
 * IsInstalled leads to OpenApp, which asks the system for the URL scheme; otherwise OpenStore
 * starts the StoreLinkRequest coroutine, which asks the store link and opens the target its
 * redirect names. The WaitTracker entry under kWaitName joins the two ends: the coroutine holds it
 * while the request is under way, and Open returns early while it is there. Store links and
 * redirect targets are logged through LoggedLink.
 */
#include "Game/Views/SaveData/AppLinkOpener.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Base/Services/UrlOpener.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/BackendText.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Model/PlatformServices/WebHelper.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Coroutines/AsyncOperation.h"
#include "ScriptAPI/Networking/KestrumWebRequest.h"

#include <string>

using BackendText::Of;
using BackendText::Utf8;

namespace
{
corvane::String* LinkText(const char* text)
{
    return corvane::String::New(text);
}

// A link as it may be logged: the values of its query (the device's identifier among them) masked.
std::string LoggedLink(corvane::String* link)
{
    return Utf8(BackendClient::RedactUrl(link));
}

// Disposes of the request when the store-link coroutine ends or is dropped while it waits.
struct LinkRequestDisposal
{
    // Stays null until the request exists, so leaving earlier disposes of nothing.
    KestrumEngine::Experimental::Networking::KestrumWebRequest* request = nullptr;
    ~LinkRequestDisposal()
    {
        if (request != nullptr)
            request->Dispose();
    }
};
}

AppLinkOpener::AppLinkOpener()
{
    // The four defaults are set together, once, and shared by later instances; s_DefaultName alone
    // tells whether that has happened.
    if (s_DefaultName == nullptr)
    {
        s_DefaultName = LinkText("Kestrum Puzzles");
        s_DefaultScheme = LinkText("kestrumpuzzles://");
        s_DefaultStoreLink = LinkText("https://apps.kestrum.invalid/puzzles");
        s_DefaultFifthText = LinkText("puzzles");
    }
    appName = s_DefaultName;
    urlScheme = s_DefaultScheme;
    launchArgument = LinkText("from-taps");
    storeLink = s_DefaultStoreLink;
    fifthText = s_DefaultFifthText;
}

bool AppLinkOpener::IsInstalled(corvane::String* scheme)
{
    // The platform is tested first, so CanOpenUrl is asked on platform 8 and nowhere else.
    return KestrumEngine::Application::get_platform() == kIPhonePlatform && WebHelper::CanOpenUrl(scheme);
}

void AppLinkOpener::Open()
{
    if (WaitTracker::IsWaiting(LinkText(kWaitName)))
        return;
    const bool installed = IsInstalled();
    GameLog::Info(Of(kOpeningLine + Utf8(appName) + kInstalledLine + (installed ? "true" : "false")));
    if (installed)
        OpenApp();
    else
        OpenStore();
}

void AppLinkOpener::OpenApp()
{
    // With the argument "from-taps" the address is the scheme followed by "?from-taps"; a null or
    // empty argument adds neither text nor separator.
    std::string url = Utf8(urlScheme);
    if (!corvane::String::IsNullOrEmpty(launchArgument))
        url += kLaunchSeparator + Utf8(launchArgument);
    GameLog::Info(Of(kOpeningAppLine + Utf8(appName) + kUrlLine + url));
    // The application's own scheme, asked for only when the system said an application takes it.
    KestrumEngine::Application::OpenURL(Of(url));
}

corvane::String* AppLinkOpener::StoreLinkWithTracking(corvane::String* link)
{
    if (BackendSessionState::AdvertisingIdBlank)
        return link;
    // The added text starts with "?", so the link must come without a query of its own. The
    // identifier is escaped to stay a single value: "a1" adds "?device_id=a1".
    return Of(Utf8(link) + kTrackingText + Utf8(BackendClient::EscapeValue(BackendSessionState::AdvertisingId)));
}

void AppLinkOpener::OpenStore()
{
    corvane::String* link = StoreLinkWithTracking(storeLink);
    GameLog::Info(Of(kOpeningStoreLine + Utf8(appName) + kUrlLine + LoggedLink(link)));
    StartCoroutine(StoreLinkRequest(link));
}

corvane::Enumerator AppLinkOpener::StoreLinkRequest(corvane::String* link)
{
    GameLog::Info(Of(kAskingLine + LoggedLink(link)));
    LinkRequestDisposal disposal;
    disposal.request =
        KestrumEngine::Experimental::Networking::KestrumWebRequest::New(link, LinkText("GET"), nullptr, nullptr);
    // With no redirects followed, the 3xx answer itself comes back, and its Location header can be
    // read below. A followed redirect would leave only the final page's status.
    disposal.request->set_redirectLimit(0);
    corvane::String* wait = LinkText(kWaitName);
    WaitTracker::Begin(wait);
    KestrumEngine::AsyncOperation* sending = nullptr;
    try
    {
        sending = disposal.request->Send();
    }
    catch (...)
    {
        // The entry must go before the exception does, or Open would keep returning early although
        // no request is under way.
        WaitTracker::End(wait);
        throw;
    }
    while (!sending->get_isDone())
        co_yield nullptr;
    WaitTracker::End(wait);
    const int64_t status = disposal.request->get_responseCode();
    // A 302 is handled as a redirect; a 200 or 404 goes to the warning below.
    if (status >= 300 && status <= 399)
    {
        corvane::String* target = disposal.request->GetResponseHeader(LinkText(kLocationHeader));
        if (corvane::String::IsNullOrEmpty(target))
            GameLog::Warning(Of(kNoLocation + std::to_string(status)));
        else
        {
            GameLog::Info(Of(kRedirectLine + LoggedLink(target)));
            // The target comes from the server's answer, so it goes through UrlOpener, not
            // straight to Application::OpenURL as the application's own scheme does.
            UrlOpener::Open(target);
        }
    }
    else
    {
        std::string line = kNoRedirect + std::to_string(status);
        if (disposal.request->get_isError())
            line += kRequestError + Utf8(disposal.request->get_error());
        GameLog::Warning(Of(line));
    }
}

CORVANE_DEFINE_CLASS(AppLinkOpener, GameAssembly, "", "AppLinkOpener", corvane::kClassPublic,
                     CORVANE_FIELD(appName, corvane::kFieldPublic), CORVANE_FIELD(urlScheme, corvane::kFieldPublic),
                     CORVANE_FIELD(launchArgument, corvane::kFieldPublic),
                     CORVANE_FIELD(storeLink, corvane::kFieldPublic), CORVANE_FIELD(fifthText, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(s_DefaultName, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_DefaultScheme, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_DefaultStoreLink, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_DefaultFifthText, corvane::kFieldPrivate), CORVANE_METHOD(Open),
                     CORVANE_METHOD(OpenApp), CORVANE_METHOD(OpenStore))

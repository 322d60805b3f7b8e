/*
 * Drives the link opener against a local HTTP server and compares the addresses that reach the
 * shell with those expected. A test sets the link on the opener, calls it, then runs frames until
 * the server has been asked and the opener's named wait is over, because the answer arrives later
 * than the call. The list of opened addresses, the wait tracker and the session's advertising id
 * are static, so they are reset around each test.
 */
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Views/SaveData/AppLinkOpener.h"
#include "Platform/Corvane/String.h"
#include "Platform/Shell/UrlOpener.h"
#include "Runtime/Networking/WebRequest/WebRequestModule.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// The other application's link: the store link asked with redirects off and only a web address
// it leads to opened.

namespace app_link_opener_tests
{
using kestrum::test::LoopbackHttpServer;
using kestrum::test::LoopbackResponse;

class AppLinkOpenerTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        // The base fixture starts first and is torn down last, so the web request module lives
        // wholly inside it.
        GameFixture::SetUp();
        InitializeWebRequestModule();
        shell::ClearOpenedUrls();
        WaitTracker::Clear();
        // With the id marked blank, StoreLinkWithTracking returns the very link it is given; the
        // last test clears the flag to see the id added.
        BackendSessionState::AdvertisingIdBlank = true;
        m_Opener = KestrumEngine::GameObject::New(corvane::String::New("Link"))->AddComponent<AppLinkOpener>();
    }
    void TearDown() override
    {
        WaitTracker::Clear();
        BackendSessionState::AdvertisingIdBlank = false;
        BackendSessionState::AdvertisingId = nullptr;
        shell::ClearOpenedUrls();
        ShutdownWebRequestModule();
        GameFixture::TearDown();
    }
    // Both conditions are needed: the server counts a request before the opener has dealt with the
    // answer, and the end of the named wait shows that it has. The short sleep gives the exchange
    // real time between frames.
    bool WaitForRequests(size_t count)
    {
        return RunFramesUntil(
            [&] {
                return m_Server.RequestCount() >= count &&
                       !WaitTracker::IsWaiting(corvane::String::New(AppLinkOpener::kWaitName));
            },
            1000, [] { std::this_thread::sleep_for(std::chrono::milliseconds(3)); });
    }
    // An empty location leaves the Location field out altogether instead of sending it without a
    // value, which is how a 302 without a target is made.
    static LoopbackResponse Redirect(int status, const std::string& location)
    {
        LoopbackResponse response;
        response.status = status;
        response.reason = status == 200 ? "OK" : "Found";
        if (!location.empty())
            response.fields.push_back({"Location", location});
        return response;
    }

    LoopbackHttpServer m_Server;
    AppLinkOpener* m_Opener = nullptr;
};

TEST_F(AppLinkOpenerTest, OnlyAWebAddressARedirectNamesIsOpened)
{
    const struct
    {
        const char* name;
        int status;
        const char* location;
        std::vector<std::string> opened;
        const char* logged;
    } cases[] = {
        {"no redirect", 200, "", {}, AppLinkOpener::kNoRedirect},
        {"a redirect to the store page",
         302,
         "https://store.example.invalid/app/7",
         {"https://store.example.invalid/app/7"},
         AppLinkOpener::kRedirectLine},
        {"a redirect without a target", 302, "", {}, AppLinkOpener::kNoLocation},
        {"a redirect to script", 302, "javascript:alert(1)", {}, "Only web addresses are opened"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        shell::ClearOpenedUrls();
        // The path ends in the case's index, so the third case is served at /link-2 and no case
        // can be answered by another one's route.
        const std::string path = std::string("/link-") + std::to_string(&c - cases);
        m_Server.Route(path, Redirect(c.status, c.location));
        m_Opener->storeLink = corvane::String::New(m_Server.URL(path).c_str());
        // Log entries and the server's requests both add up over the loop, so each case compares
        // with the counts taken just before its own Open.
        const int before = EntriesContaining(c.logged);
        const size_t requests = m_Server.RequestCount();
        m_Opener->Open();
        // The wait also protects the next case: an Open made while a request is still under way
        // starts nothing.
        ASSERT_TRUE(WaitForRequests(requests + 1));
        EXPECT_EQ(m_Server.RequestCount(), requests + 1) << "the redirect itself is not followed";
        EXPECT_EQ(shell::GetOpenedUrls(), c.opened);
        EXPECT_EQ(EntriesContaining(c.logged) - before, 1);
    }
    // One entry over the whole loop, from the 302 case without a target; the status follows the
    // message text directly.
    EXPECT_EQ(EntriesContaining(std::string(AppLinkOpener::kNoLocation) + "302"), 1) << "the warning names the code";
}

TEST_F(AppLinkOpenerTest, ASecondOpenWhileTheStoreLinkIsAskedStartsNothing)
{
    // Held at the server: a redirect's head alone ends the request, so a slow body would not keep
    // it open, and a quick answer could end it within the first Open.
    LoopbackResponse held = Redirect(302, "https://store.example.invalid/app/7");
    // The server keeps this answer back until ReleaseHeld, so the request is surely still running
    // at the second and third Open.
    held.held = true;
    m_Server.Route("/held", held);
    m_Opener->storeLink = corvane::String::New(m_Server.URL("/held").c_str());
    m_Opener->Open();
    // The wait is registered by the time Open returns, before any frame has run; this is the state
    // the next two calls meet.
    EXPECT_TRUE(WaitTracker::IsWaiting(corvane::String::New(AppLinkOpener::kWaitName)));
    m_Opener->Open();
    m_Opener->Open();
    // The release has to come before the wait for the end of the request, which could not come
    // while the answer is held.
    m_Server.ReleaseHeld();
    ASSERT_TRUE(WaitForRequests(1));
    // Three calls, yet one request and one opened address.
    EXPECT_EQ(m_Server.RequestCount(), 1u);
    EXPECT_EQ(shell::GetOpenedUrls().size(), 1u);
}

TEST_F(AppLinkOpenerTest, TheAppOpensBareWithoutALaunchArgumentAndTheStoreLinkCarriesTheDeviceWhenAllowed)
{
    m_Opener->urlScheme = corvane::String::New("puzzles://");
    m_Opener->launchArgument = corvane::String::Empty();
    m_Opener->OpenApp();
    m_Opener->launchArgument = corvane::String::New("level-3");
    m_Opener->OpenApp();
    // The list is not cleared between the two calls, so it holds both: the bare scheme first, then
    // the scheme with a question mark and the argument.
    EXPECT_EQ(shell::GetOpenedUrls(), (std::vector<std::string>{"puzzles://", "puzzles://?level-3"}));
    EXPECT_FALSE(AppLinkOpener::IsInstalled(corvane::String::New("puzzles://"))) << "only a phone can say";

    corvane::String* link = corvane::String::New("https://apps.example.invalid/p");
    // Compares pointers: while the id is blank the same string object comes back, not an equal
    // copy.
    EXPECT_EQ(AppLinkOpener::StoreLinkWithTracking(link), link);
    BackendSessionState::AdvertisingIdBlank = false;
    BackendSessionState::AdvertisingId = corvane::String::New("AB 12&x");
    // The id is escaped before it is added: in "AB 12&x" the space becomes %20 and the ampersand
    // %26, as a bare ampersand would end the parameter's value early.
    EXPECT_EQ(AppLinkOpener::StoreLinkWithTracking(link)->ToUtf8(),
              "https://apps.example.invalid/p?device_id=AB%2012%26x");
}
}

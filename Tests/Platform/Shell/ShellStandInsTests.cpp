// The host's stand-ins: the notification centre, the device profile, the URL opener, data assets,
// the OpenGL ES context, the display link and life-cycle scripts.

#include "Platform/Shell/ApplicationNotifications.h"
#include "Platform/Shell/DataAsset.h"
#include "Platform/Shell/DeviceProfile.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/GLESContext.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/UrlOpener.h"
#include "Tests/Support/RecordingApplicationDelegate.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
using kestrum::test::ScopedEnvironment;
using kestrum::test::TemporaryFolder;

TEST(NotificationCenter, PostsReachTheObserversOfTheNameInOrder)
{
    shell::NotificationCenter center;
    std::vector<std::string> calls;
    // Only the addresses matter: they identify the observers, and the values are never read.
    int first = 0, second = 0;
    center.AddObserver(&first, "a", [&](const shell::Notification& n) { calls.push_back("first " + n.name); });
    center.AddObserver(&second, "a", [&](const shell::Notification&) {
        calls.push_back("second");
        // Changes made while a post runs apply to later posts.
        center.RemoveObserver(&first);
    });
    center.AddObserver(&second, "b", [&](const shell::Notification& n) {
        calls.push_back(std::any_cast<std::string>(n.userInfo));
        EXPECT_EQ(n.object, &first);
    });
    center.Post("a", nullptr);
    // The first post called both observers in the order they were added, and the second one
    // removed the first. This post therefore adds only one more "second" to the list.
    center.Post("a", nullptr);
    // The payload travels in a std::any, and the observer casts it to std::string. A bare literal
    // would be stored as a const char* and the cast would throw.
    center.Post("b", &first, std::string("info"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first a", "second", "second", "info"}));
    EXPECT_EQ(center.CountObservations(&second), 2u);
    // Removal by name takes away one of this observer's two observations and leaves the one for
    // "b".
    center.RemoveObserver(&second, "a");
    EXPECT_EQ(center.CountObservations(&second, "a"), 0u);
    EXPECT_EQ(center.CountObservations(&second, "b"), 1u);
}

TEST(DeviceProfile, ComesFromTheEnvironmentAndTheMachine)
{
    ScopedEnvironment model("KESTRUM_DEVICE_MODEL", "iPad4,5");
    // With no version configured, the profile falls back to the 10.0 expected below.
    ScopedEnvironment version("KESTRUM_SYSTEM_VERSION", nullptr);
    ScopedEnvironment languages("KESTRUM_LANGUAGES", nullptr);
    ScopedEnvironment language("LANGUAGE", "pt_BR:en");
    const shell::DeviceProfile profile = shell::ReadDeviceProfile();
    EXPECT_EQ(profile.model, "iPad4,5");
    EXPECT_EQ(profile.systemVersion, "10.0");
    EXPECT_FALSE(profile.systemName.empty());
    // LANGUAGE is a colon-separated list of locales, so "pt_BR:en" becomes two tags, with the
    // underscore turned into a hyphen.
    EXPECT_EQ(profile.preferredLanguages, (std::vector<std::string>{"pt-BR", "en"}));

    // LANGUAGE is still set here, so this also shows that the shell's own variable, a
    // comma-separated list of tags, comes first.
    ScopedEnvironment configured("KESTRUM_LANGUAGES", "zh-Hans-CN,fr");
    EXPECT_EQ(shell::ReadDeviceProfile().preferredLanguages, (std::vector<std::string>{"zh-Hans-CN", "fr"}));

    // The encoding after the dot and the modifier after the @ are dropped. C and POSIX name no
    // language and give an empty tag.
    const struct
    {
        const char* locale;
        const char* tag;
    } rows[] = {{"en_US.UTF-8", "en-US"}, {"de", "de"}, {"C", ""}, {"POSIX", ""}, {"sr_RS@latin", "sr-RS"}, {"", ""}};
    for (const auto& row : rows)
        EXPECT_EQ(shell::LocaleToLanguageTag(row.locale), row.tag) << row.locale;
}

TEST(UrlOpener, RecordsAndHandsURLsToTheRegisteredOpenerOnly)
{
    shell::ClearOpenedUrls();
    shell::SetUrlOpener(nullptr);
    const std::string hostile = "http://x/; touch /tmp/kestrum-pwned";
    // Without an opener the call reports false but the URL is still recorded, which is why the
    // list below holds both URLs.
    EXPECT_FALSE(shell::OpenUrl(hostile));
    std::vector<std::string> opened;
    shell::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    EXPECT_TRUE(shell::OpenUrl("https://example.org/a b"));
    shell::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a b"});
    EXPECT_EQ(shell::GetOpenedUrls(), (std::vector<std::string>{hostile, "https://example.org/a b"}));
    // The file would exist only if the URL's text had been run as a shell command.
    EXPECT_FALSE(std::filesystem::exists("/tmp/kestrum-pwned"));
    shell::ClearOpenedUrls();
}

TEST(DataAsset, NamesResolveOnlyInsideTheCatalog)
{
    TemporaryFolder bundle;
    // The bundle path is passed with a trailing slash, and the result must still have just one
    // before the folder's name.
    const std::string catalog = shell::CatalogFolderOfBundle(bundle.Path() + "/");
    EXPECT_EQ(catalog, bundle.Path() + "/DataAssets");
    std::filesystem::create_directories(catalog + "/levels");
    std::ofstream(catalog + "/levels/one", std::ios::binary) << "0123456789";
    // A real file beside the catalog, so that "../outside" is refused for its name and not because
    // nothing is there.
    std::ofstream(bundle.Path() + "/outside") << "secret";

    const std::unique_ptr<shell::DataAsset> asset = shell::DataAsset::Open(catalog, "levels/one");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->GetLength(), 10u);
    char bytes[4] = {};
    // The range may end exactly at the end: 6 + 4 is the length, 10. Starting at 7 would need 11
    // bytes, and an offset of 11 is refused even for zero bytes.
    EXPECT_TRUE(asset->GetBytes(6, 4, bytes));
    EXPECT_EQ(std::string(bytes, 4), "6789");
    EXPECT_FALSE(asset->GetBytes(7, 4, bytes));
    EXPECT_FALSE(asset->GetBytes(11, 0, bytes));

    // Ten characters, a zero byte and an x make 12. Passed on as a C string, the name would stop
    // at the zero byte and open the real asset.
    const std::string withNul("levels/one\0x", 12);
    for (const std::string& name :
         {std::string("../outside"), std::string("levels/../../outside"), std::string("/etc/passwd"),
          std::string("levels\\one"), std::string("."), std::string(""), withNul, std::string("levels")})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(shell::DataAsset::Open(catalog, name), nullptr);
    }
    EXPECT_TRUE(shell::IsSafeAssetName("levels/one"));
    EXPECT_FALSE(shell::IsSafeAssetName(withNul));
}
}

namespace
{
TEST(GLESContext, MakesOffScreenContextsOfEachVersion)
{
    // The contexts are made one after the other without destroying the first, so the version read
    // back must be that of the newest.
    for (const int32_t version : {2, 3})
    {
        SCOPED_TRACE(version);
        if (!shell::CreateMainGLESContext(version))
            GTEST_SKIP() << "no OpenGL ES " << version << " on this machine";
        EXPECT_NE(shell::GetMainGLESContext(), nullptr);
        EXPECT_NE(shell::GetMainGLESDisplay(), nullptr);
        EXPECT_EQ(shell::GetMainGLESContextVersion(), version);
    }
    shell::DestroyMainGLESContext();
    EXPECT_EQ(shell::GetMainGLESContext(), nullptr);
    EXPECT_EQ(shell::GetMainGLESContextVersion(), 0);
}

TEST(HeadlessHost, RunsALifeCycleScriptWithItsMainQueueAndDisplayLinks)
{
    shell::HeadlessHost host;
    kestrum::test::RecordingApplicationDelegate delegate;
    host.SetDelegate(&delegate);
    int frames = 0;
    shell::DisplayLink& link = host.CreateDisplayLink([&] { ++frames; });
    // Five refreshes at an interval of two give two calls; the fifth only begins the next
    // interval.
    link.SetFrameInterval(2);
    std::vector<std::string> posted;
    int observer = 0;
    shell::DefaultNotificationCenter().AddObserver(&observer, shell::kApplicationDidBecomeActiveNotification,
                                                   [&](const shell::Notification& n) { posted.push_back(n.name); });
    // Posted before the script runs, yet recorded after launch and ahead of activate: the main
    // queue waits for the launch.
    host.GetMainQueue().Post([&] { delegate.Record("queued"); });

    std::string error;
    // Injecting only queues the steps; they take effect in RunInjected. Comments and blank lines
    // are accepted, and open-url takes the rest of its line, spaces included.
    ASSERT_TRUE(host.InjectScript("# a day in the life\nlaunch\nactivate\n\nrefresh 5\nopen-url tapper://a b\n"
                                  "resign\nterminate\n",
                                  error))
        << error;
    // Each refresh counts as a step: launch, activate, five refreshes, open-url, resign and
    // terminate make 10.
    EXPECT_EQ(host.RunInjected(), 10);
    // The default centre outlives this test, and the observer writes to a local vector.
    shell::DefaultNotificationCenter().RemoveObserver(&observer);
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"launch", "queued", "activate", "open-url tapper://a b",
                                                         "resign", "terminate"}));
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(posted, std::vector<std::string>{shell::kApplicationDidBecomeActiveNotification});
    EXPECT_TRUE(host.IsStopped());

    // The first script has a valid line before the bad one, and still nothing may run afterwards.
    // The others give a refresh count that is zero, not a number or too large.
    for (const char* bad : {"activate\njump\n", "refresh 0\n", "refresh x\n", "refresh 99999999\n"})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(host.InjectScript(bad, error));
        EXPECT_NE(error.find("line "), std::string::npos);
        EXPECT_EQ(host.RunInjected(), 0);
    }
}

TEST(DisplayLink, CallsItsTargetOncePerIntervalWhileRunning)
{
    int calls = 0;
    shell::DisplayLink link([&] { ++calls; });
    // An interval below one is raised to one.
    link.SetFrameInterval(0);
    EXPECT_EQ(link.GetFrameInterval(), 1);
    link.SetFrameInterval(3);
    // Calls come at the end of each full interval, on the third and sixth refresh; calling at the
    // start would have given three.
    for (int refresh = 0; refresh < 7; ++refresh)
        link.OnRefresh();
    EXPECT_EQ(calls, 2);
    link.SetPaused(true);
    // Six refreshes would bring two more calls if the link were not paused.
    for (int refresh = 0; refresh < 6; ++refresh)
        link.OnRefresh();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(link.GetCallCount(), 2);
}
}

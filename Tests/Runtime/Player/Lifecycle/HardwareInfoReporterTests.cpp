// The hardware survey: its form encoding and bodies from fixed facts, and when it sends: only
// when enabled, configured and interactive, once per installation, and an update after a pause of
// 30 minutes or more.

#include "Classes/Kestrum/UserDefaults.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/ApplicationSettings.h"
#include "Runtime/CoreServices/Utilities/CommandLine.h"
#include "Runtime/Networking/WebRequest/WWW.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/Player/Lifecycle/HardwareInfoReporter.h"
#include "Runtime/Player/Lifecycle/HardwareSurveyBody.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/LoopbackHttpServer.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using kestrum::test::LogEntryRecorder;
using kestrum::test::LoopbackHttpServer;
using kestrum::test::ScopedEnvironment;
using kestrum::test::TemporaryFolder;

// A prefix of 28 characters that the reporter accepts, in contrast to the "short" one below, which
// stops the survey. It feeds the hash, and the tests check that it does not turn up in the log.
constexpr char kPrefix[] = "0123456789012345678901234567";

// hasGraphicsDevice, graphicsRenderer and projectIdentifier are not set here; the body test fills
// them in later to see which pairs they add. graphicsVersion ends with the text of graphicsDriver
// on purpose, so that the body has something to strip.
HardwareSurveyFacts FixedFacts()
{
    HardwareSurveyFacts facts;
    facts.uniqueIdentifier = "UUID-1";
    facts.model = "iPhone9,1";
    facts.operatingSystem = "iOS 17.2";
    facts.processorType = "arm64";
    facts.graphicsName = "GPU (Test)";
    facts.graphicsVendor = "Vendor/Inc";
    facts.graphicsVersion = "OpenGL ES 3.2 Mesa 1.0";
    facts.graphicsDriver = "Mesa 1.0";
    facts.shaderLevel = 30;
    facts.renderTextureFormatBits = 3;
    facts.graphicsFlagBits = 5;
    facts.processorCount = 6;
    facts.physicalMemoryMB = 2048;
    facts.screenWidth = 750;
    facts.screenHeight = 1334;
    facts.dpi = 326;
    facts.engineVersion = "3.1.0f1";
    facts.build = "1.2";
    facts.applicationIdentifier = "com.example.tapper";
    facts.flags = ComputeHardwareSurveyFlags(false, false, false, false);
    return facts;
}

TEST(HardwareSurveyBodyTest, EscapingKeepsParenthesesAndEncodesTheReservedCharacters)
{
    // A space becomes a plus sign, so a real plus has to be sent as %2b. Hex digits are lower
    // case. The tab row reads as a tab followed by "here", which gives %09 and then the plain
    // letters, and the two UTF-8 bytes of the accented letter are escaped one by one.
    const struct
    {
        std::string text;
        std::string sent;
    } rows[] = {
        {"iOS 17.2 (21C62)", "iOS+17.2+(21C62)"},
        {"a/b\\c", "a%2fb%5cc"},
        {"@&;:<=>?\"'!#%+", "%40%26%3b%3a%3c%3d%3e%3f%22%27%21%23%25%2b"},
        {"tab\there\x7f", "tab%09here%7f"},
        {"caf\xc3\xa9", "caf%c3%a9"},
        {"Az09-_.~,", "Az09-_.~,"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(EscapeStatsValue(row.text), row.sent);
    }
}

TEST(HardwareSurveyBodyTest, FlagsCarryTheEditionThePublishingAndTheFixedBits)
{
    // -1073739703 is 0xC0000849 as unsigned bits. Against it, 0xC3000842 gains 0x03000002 and
    // loses 0x00000009, so 0xC0000840 is common to both results. The cast is needed because the
    // unsigned literal does not fit in an int32_t.
    EXPECT_EQ(ComputeHardwareSurveyFlags(false, false, false, false), -1073739703);
    EXPECT_EQ(ComputeHardwareSurveyFlags(true, true, true, true), static_cast<int32_t>(0xC3000842u));
}

TEST(HardwareSurveyBodyTest, TheVersionLosesTheDriverTextItRepeats)
{
    // The driver text goes, together with the space before it, when it ends the version. It stays
    // when the version starts with it, as in the second row, where cutting would lose the front of
    // the string. A driver longer than the version, or an empty one, changes nothing.
    const struct
    {
        const char* version;
        const char* driver;
        const char* cleaned;
    } rows[] = {
        {"OpenGL ES 3.2 Mesa 1.0", "Mesa 1.0", "OpenGL ES 3.2"},
        {"Mesa 1.0 build", "Mesa 1.0", "Mesa 1.0 build"},
        {"1.0", "driver 1.0", "1.0"},
        {"OpenGL ES 3.2", "", "OpenGL ES 3.2"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.version);
        EXPECT_EQ(CleanGraphicsVersion(row.version, row.driver), row.cleaned);
    }
}

TEST(HardwareSurveyBodyTest, BodiesFromFixedFactsAreExact)
{
    HardwareSurveyFacts facts = FixedFacts();
    // The hash is computed once, from the first set of facts, and then handed to each
    // BuildHardwareSurveyBody call. The later changes to facts therefore alter the body but not
    // the hash inside it.
    const std::string hash = ComputeHardwareSurveyHash(kPrefix, facts);
    EXPECT_EQ(hash, "2089d3bae75853bcfe8ec6bd19f7573b");
    // The expected text is split at this point because gfxapi, when present, belongs between
    // gfxshader and gfxtex. The version has already lost "Mesa 1.0" here, while gfxdriver still
    // carries it.
    const std::string common = "os=iOS+17.2&cpu=arm64&gfxname=GPU+(Test)&gfxvendor=Vendor%2fInc"
                               "&gfxversion=OpenGL+ES+3.2&gfxdriver=Mesa+1.0&gfxshader=30";
    const std::string rest = "&gfxtex=1&gfxrt=3&gfxflags=5&cpucount=6&cpufreq=0&ram=2048&vram=0&screen=750+x+1334"
                             "&dpi=326&platform=8&flags=-1073739703&hash=" +
                             hash + "&appId=com.example.tapper&uuid=UUID-1&model=iPhone9,1&kestrum=3.1.0f1&build=1.2";
    EXPECT_EQ(BuildHardwareSurveyBody(facts, hash), common + rest);

    // With a graphics device the renderer number appears as gfxapi=11, and a project identifier is
    // appended at the very end. The first body had neither pair, so absent facts are left out
    // instead of being sent empty.
    facts.hasGraphicsDevice = true;
    facts.graphicsRenderer = 11;
    facts.projectIdentifier = "proj-7";
    EXPECT_EQ(BuildHardwareSurveyBody(facts, hash), common + "&gfxapi=11" + rest + "&projectId=proj-7");

    // Passing false for tracking comes out as limitAdTracking=1, since the pair states the
    // opposite of the argument. In the second call, with an empty identifier and true, neither
    // adId nor limitAdTracking is written, and clearing projectIdentifier removes that pair as
    // well.
    EXPECT_EQ(BuildHardwareUpdateBody(facts, "AD-1", false, "en"),
              "&projectId=proj-7&adId=AD-1&limitAdTracking=1&lang=en&kestrum=3.1.0f1&os=iOS 17.2"
              "&appId=com.example.tapper&uuid=UUID-1&platform=8");
    facts.projectIdentifier.clear();
    EXPECT_EQ(BuildHardwareUpdateBody(facts, "", true, "de"),
              "&lang=de&kestrum=3.1.0f1&os=iOS 17.2&appId=com.example.tapper&uuid=UUID-1&platform=8");
}

TEST(HardwareInfoReporterAllowedTest, RunsOnlyWhenEnabledInAnInteractiveSession)
{
    // Both conditions must hold: of the four combinations, just the last one is allowed.
    const struct
    {
        bool enabled;
        bool interactive;
        bool allowed;
    } rows[] = {{false, true, false}, {false, false, false}, {true, false, false}, {true, true, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "enabled " << row.enabled << ", interactive " << row.interactive);
        EXPECT_EQ(HardwareInfoReporter::IsAllowed(row.enabled, row.interactive), row.allowed);
    }
}

TEST(HardwareInfoReporterAllowedTest, DoesNotStartByDefault)
{
    // Pointing the settings at an empty temporary folder keeps this test away from the choices
    // stored on the machine that runs it.
    TemporaryFolder folder;
    ScopedEnvironment config("XDG_CONFIG_HOME", folder.Path().c_str());
    EXPECT_FALSE(GetHardwareInfoReporter().SendHardwareSurvey());
    GetHardwareInfoReporter().ShutdownHardwareReporter();
    // The reload has to happen before the function returns, because config and folder are
    // destroyed at its end and the settings store must not write into a deleted folder.
    ASSERT_TRUE(ReloadUserDefaults());
}

// The clock is passed to the reporter as a plain function pointer, which cannot carry state, so
// the time it returns lives in this variable. SetUp puts it back to 0 for each test.
time_t s_Now = 0;
time_t TestClock()
{
    return s_Now;
}

// A reporter in an installation of its own, with player settings allowing analytics, pointed at a
// loopback service whose certificate no client trusts, so that nothing it posts is ever read.
class HardwareInfoReporterTest : public ::testing::Test
{
protected:
    // The order of these members matters. folder comes before config, which reads its path, and
    // reporter is constructed when both environment variables are already in place. Destruction
    // runs backwards, so the folder outlives everything that refers to it.
    TemporaryFolder folder;
    ScopedEnvironment config{"XDG_CONFIG_HOME", folder.Path().c_str()};
    ScopedEnvironment bundle{"KESTRUM_BUNDLE_IDENTIFIER", "com.example.tapper"};
    LoopbackHttpServer service{LoopbackHttpServer::Security::kTLS};
    HardwareInfoReporter reporter;
    PlayerSettings* settings = nullptr;

    void SetUp() override
    {
        kestrum::test::EnsureObjectModelStarted();
        // The fixture owns this object; the slot table merely points at it until TearDown empties
        // the slot and deletes it.
        settings = KS_NEW(PlayerSettings, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        SetManagerInSlot(kPlayerSettingsSlot, settings);
        reporter.SetClock(&TestClock);
        s_Now = 0;
    }
    void TearDown() override
    {
        // The reporter is shut down first, while the settings it consults still exist. The slot is
        // emptied before KS_DELETE, as the table would otherwise hold a pointer to freed memory.
        reporter.ShutdownHardwareReporter();
        ParseCommandLine(0, nullptr);
        SetManagerInSlot(kPlayerSettingsSlot, nullptr);
        KS_DELETE(settings, MemoryLabel::BaseObject);
        // The store writes out what it holds and forgets it while the folder is still there.
        ASSERT_TRUE(ReloadUserDefaults());
    }

    // All three settings are written on each call, so a row in a table cannot inherit a value from
    // the row before it.
    void Configure(const char* optIn, const std::string& host, const char* prefix = kPrefix)
    {
        WriteSettingString("KestrumHardwareSurvey", optIn);
        WriteSettingString("KestrumHardwareSurveyHost", host.c_str());
        WriteSettingString("KestrumHardwareSurveyHashPrefix", prefix);
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(service.Port()); }
};

TEST_F(HardwareInfoReporterTest, NothingIsSentUnlessEnabledConfiguredAndInteractive)
{
    const char* batch[] = {"player", "-batchmode"};
    const char* automated[] = {"player", "-automated"};
    // Each row spoils one condition and keeps the others good, so a refusal can be traced to that
    // condition. The host with a path shows that a host is checked for its form and not just for
    // being non-empty.
    const struct
    {
        const char* name;
        const char* optIn;
        std::string host;
        const char* prefix;
        const char* const* arguments;
    } rows[] = {
        {"not enabled", "no", Host(), kPrefix, nullptr},
        {"no host", "yes", "", kPrefix, nullptr},
        {"a host with a path", "yes", "example.com/x?", kPrefix, nullptr},
        {"a short prefix", "yes", Host(), "short", nullptr},
        {"batch mode", "yes", Host(), kPrefix, batch},
        {"automated", "yes", Host(), kPrefix, automated},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Configure(row.optIn, row.host, row.prefix);
        ParseCommandLine(row.arguments != nullptr ? 2 : 0, row.arguments);
        EXPECT_FALSE(reporter.SendHardwareSurvey());
        EXPECT_EQ(reporter.GetSurveyRequest(), nullptr);
        // A refused survey must not be marked as done, or an installation that is enabled later
        // would not send its one survey.
        EXPECT_EQ(ReadSettingString("StatsDone"), "");
        ParseCommandLine(0, nullptr);
    }
    // The stored settings are good again here, which leaves the analytics switch in the player
    // settings as the reason for the refusal.
    settings->submitAnalytics = false;
    Configure("yes", Host());
    EXPECT_FALSE(reporter.SendHardwareSurvey());
}

TEST_F(HardwareInfoReporterTest, TheSurveyIsSentOncePerInstallationOverHttps)
{
    Configure("yes", Host());
    LogEntryRecorder log;
    ASSERT_TRUE(reporter.SendHardwareSurvey());
    ASSERT_NE(reporter.GetSurveyRequest(), nullptr);
    EXPECT_EQ(reporter.GetSurveyRequest()->GetUrl(), "https://" + Host() + "/DeviceSurvey.cgi");
    // The mark is already stored when SendHardwareSurvey returns, without waiting for a reply. A
    // survey that fails on its way is therefore not sent again.
    EXPECT_EQ(ReadSettingString("StatsDone"), "yes");

    // A second reporter has no request of its own to remember, so what stops it is the StatsDone
    // value in the shared settings.
    HardwareInfoReporter again;
    EXPECT_FALSE(again.SendHardwareSurvey());
    EXPECT_EQ(again.GetSurveyRequest(), nullptr);
    // Neither the form body, recognised by its uuid pair, nor the secret part of the hash may be
    // written to the log.
    for (const auto& entry : log.Entries())
    {
        EXPECT_EQ(entry.message.find("uuid="), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find(kPrefix), std::string::npos) << entry.message;
    }
}

TEST_F(HardwareInfoReporterTest, AnUpdateFollowsAPauseOfHalfAnHourOrMore)
{
    // The survey is refused here, yet the pause callback is registered all the same. The steps
    // below switch the setting to yes and get an update without calling SendHardwareSurvey again.
    Configure("no", Host());
    EXPECT_FALSE(reporter.SendHardwareSurvey());
    const CallbackArray<bool>& paused = GetEngineCallbackRegistry().playerPaused;
    bool registered = false;
    for (uint32_t i = 0; i < paused.GetCount(); ++i)
        registered |= paused.Get(i) == &HardwareInfoReporter::HardwareStatsPauseCallback;
    EXPECT_TRUE(registered);

    Configure("yes", Host());
    // The limit is inclusive and counted in seconds: 2799 - 1000 = 1799 sends nothing, while 6800
    // - 5000 = 1800 sends. A pause by itself just notes the time.
    const struct
    {
        time_t now;
        bool paused;
        bool sendsUpdate;
    } steps[] = {
        {1000, true, false},
        {1000 + 1799, false, false},
        {5000, true, false},
        {5000 + 1800, false, true},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(testing::Message() << step.now << (step.paused ? " pause" : " resume"));
        WWW* before = reporter.GetUpdateRequest();
        s_Now = step.now;
        HardwareInfoReporter::HardwareStatsPauseCallback(step.paused);
        // A new update shows as a changed request pointer, so the last step is seen even if an
        // earlier request were still held.
        EXPECT_EQ(reporter.GetUpdateRequest() != before, step.sendsUpdate);
    }
    ASSERT_NE(reporter.GetUpdateRequest(), nullptr);
    EXPECT_EQ(reporter.GetUpdateRequest()->GetUrl(), "https://" + Host() + "/DeviceSurveyUpdate.cgi");

    reporter.ShutdownHardwareReporter();
    EXPECT_EQ(reporter.GetUpdateRequest(), nullptr);
    // This resume comes 15000 seconds after the last pause, far beyond the 1800 limit, so elapsed
    // time is not what holds the update back.
    s_Now = 20000;
    HardwareInfoReporter::HardwareStatsPauseCallback(false);
    EXPECT_EQ(reporter.GetUpdateRequest(), nullptr) << "no update after shut-down";
    EXPECT_EQ(service.RequestCount(), 0u) << "nothing reaches a service whose certificate is not trusted";
}
}

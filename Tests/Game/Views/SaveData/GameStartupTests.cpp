/*
 * Runs the game's start-up over preferences held in memory and checks what it leaves there, in the
 * static session state and in the log. A run may wipe old progress, keeps a device id, registers
 * the stores, stamps the data version and hooks up session errors and analytics. Several of these
 * steps happen once per process and are guarded by static flags, so a second run in the same test
 * shows what is not repeated. The teardown clears those flags, which makes each test a first start
 * again.
 */
#include "Game/Base/SaveData/DataVersion.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/PlayerPrefsBackend.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/AdvertisingInfo.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/Backend/CurrentDataVersion.h"
#include "Game/Model/Creatures/Progress/ProgressWipe.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Scenes/Session/RemoteProgress.h"
#include "Game/Views/Stats/GameStartup.h"
#include "Platform/Corvane/System/Guid.h"
#include "Tests/Game/Base/SaveData/SaveDataTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScopedCommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
using namespace savedata::test;

class GameStartupTest : public SaveDataTest
{
protected:
    void SetUp() override
    {
        SaveDataTest::SetUp();
        // The handlers are counted later, so none may be left from an earlier test.
        BackendClient::SessionError = nullptr;
        GameStartup::s_SessionErrorHandler = nullptr;
    }
    void TearDown() override
    {
        BackendClient::SessionError = nullptr;
        GameStartup::s_SessionErrorHandler = nullptr;
        BackendSessionState::AdvertisingId = nullptr;
        AnalyticsDispatcher::ClientInitialised = nullptr;
        SocialLogin::Reset();
        // These two flags mark work done once per process; left set, the next test's run would
        // skip the analytics wiring and the wipe check.
        GameStartup::s_AnalyticsStarted = false;
        GameStartup::s_ProgressWipeChecked = false;
        ProgressWipe::set_Wiped(false);
        // With stores still registered, the next run would keep them instead of making its own.
        StoreRegistry::Clear();
        SaveDataTest::TearDown();
    }
    // Each run uses a new GameStartup object, so whatever carries over from one run to the next
    // lies in static state or in the preferences.
    static void Run() { static_cast<GameStartup*>(corvane::NewObject(corvane::ClassOf<GameStartup>()))->Run(); }
    // Gives "none" if no version was stored. A stamp stored as anything but a string makes
    // std::get throw, which fails the test.
    static std::string Stamp()
    {
        auto found = MemoryPlayerPrefs::Get().values.find(GameSession::kSaveDataVersionKey);
        return found == MemoryPlayerPrefs::Get().values.end() ? "none" : std::get<std::string>(found->second);
    }
};

TEST_F(GameStartupTest, StoresTheAdvertisingValuesAndLogsThemInOneLine)
{
    // The lines it reads are a verbose run's.
    const kestrum::test::ScopedCommandLine verbose({"verbose"});
    // Has to exist before the run, as the lines are counted from what it records.
    kestrum::test::LogEntryRecorder log;
    Run();
    // This host has no advertising identifier: a random one kept in the preferences, no tracking,
    // a blank id.
    ASSERT_TRUE(AdvertisingInfo::IsIdBlank());
    const std::string kept = Utf8(BackendSessionState::AdvertisingId);
    System::Guid parsed;
    // Parsing shows that the id has the form of a GUID; the next check rules out the fixed
    // fallback id.
    EXPECT_TRUE(System::Guid::TryParse(BackendSessionState::AdvertisingId, parsed)) << kept;
    EXPECT_NE(kept, AdvertisingInfo::kFallbackId);
    EXPECT_EQ(std::get<std::string>(MemoryPlayerPrefs::Get().values.at(GameStartup::kKeptDeviceIdKey)), kept);
    EXPECT_EQ(BackendSessionState::AdvertisingTrackingEnabled, AdvertisingInfo::IsTrackingEnabled());
    EXPECT_EQ(BackendSessionState::AdvertisingIdBlank, AdvertisingInfo::IsIdBlank());
    // The whole line is put together and compared for equality, so a changed label or order is
    // noticed too. Booleans appear as "True" and "False".
    const std::string line = std::string(GameStartup::kAdvertisingIdLabel) + kept + GameStartup::kTrackingLabel +
                             "False" + GameStartup::kBlankLabel + "True";
    int lines = 0;
    for (const auto& entry : log.Entries())
        lines += entry.message == line ? 1 : 0;
    EXPECT_EQ(lines, 1);

    // The second run finds the id in the preferences and takes it over instead of making another.
    Run();
    EXPECT_EQ(Utf8(BackendSessionState::AdvertisingId), kept) << "made once, then kept";
    // The recorder has heard both runs by now, so a count of one means that the second did not
    // wire the dispatcher again.
    int dispatcherStarts = 0;
    for (const auto& entry : log.Entries())
        dispatcherStarts += entry.message == AnalyticsDispatcher::kInitLine ? 1 : 0;
    EXPECT_EQ(dispatcherStarts, 1) << "the analytics dispatcher is wired once per process";
    EXPECT_NE(AnalyticsDispatcher::ClientInitialised, nullptr);
    EXPECT_NE(SocialLogin::Initialised, nullptr);
}

TEST_F(GameStartupTest, RegistersTheDefaultStoresAndStampsTheCurrentVersion)
{
    Run();
    EXPECT_NE(StoreRegistry::Find(StoreRegistry::GameStoreName()), nullptr);
    EXPECT_NE(StoreRegistry::Find(StoreRegistry::SettingsStoreName()), nullptr);
    // The preferences held no stamp before, so the start-up wrote the current version.
    EXPECT_EQ(Stamp(), CurrentDataVersion::kVersionText);
}

// Without upgrade steps nothing changes the data, so a stamp that is there says what the data is.
TEST_F(GameStartupTest, AnExistingStampIsLeftAsItIs)
{
    struct Case
    {
        const char* stored;
        const char* after;
    };
    for (const Case& c : {Case{"0.5", "0.5"}, Case{CurrentDataVersion::kVersionText, CurrentDataVersion::kVersionText},
                          Case{"7.2", "7.2"}})
    {
        SCOPED_TRACE(c.stored);
        // Without this the second and third case would find the stores of the one before and not
        // go through a first registration.
        StoreRegistry::Clear();
        MemoryPlayerPrefs::Get().Install();
        // Stored as a std::string because that is the type Stamp takes out again.
        MemoryPlayerPrefs::Get().values[GameSession::kSaveDataVersionKey] = std::string(c.stored);
        Run();
        EXPECT_EQ(Stamp(), c.after);
    }
}

TEST_F(GameStartupTest, ASecondStartKeepsItsStoresAndHearsSessionErrorsOnce)
{
    // The lines it reads are a verbose run's.
    const kestrum::test::ScopedCommandLine verbose({"verbose"});
    Run();
    // The pointer is kept to show below that the second run leaves the same store object in place,
    // not a new one with the same name.
    KeyValueStore* game = StoreRegistry::Find(StoreRegistry::GameStoreName());
    // Recording starts after the first run, so the message counted below can only come from the
    // second.
    kestrum::test::LogEntryRecorder log;
    Run();
    EXPECT_EQ(StoreRegistry::Find(StoreRegistry::GameStoreName()), game);
    ASSERT_NE(BackendClient::SessionError, nullptr);
    // A handler added twice would answer each session error twice.
    EXPECT_EQ(BackendClient::SessionError->GetInvocationList()->get_Length(), 1);
    int kept = 0;
    for (const auto& entry : log.Entries())
        kept += entry.message == GameStartup::kStoresKeptMessage ? 1 : 0;
    EXPECT_EQ(kept, 1);
}

// The one-time wipe runs before the start-up reads its preferences: a player whose saved data holds
// the progress it looks for starts over with a fresh device id and the stores made anew; a second
// start in the process leaves the saved data alone.
TEST_F(GameStartupTest, TheFirstStartWipesMarkedSavedDataBeforeTheStoresAreMade)
{
    // The marker is written through a real store, so its key and value have the form in which
    // stores keep them; Save then puts it into the preferences. The two entries after it are
    // placed there directly.
    KeyValueStore* seed = KeyValueStore::New(PlayerPrefsBackend::New());
    seed->Set<int32_t>(RemoteProgress::GetSavedKeys()->get_Item(ProgressWipe::kFirstValueKeyIndex), 4);
    seed->Save();
    MemoryPlayerPrefs::Get().values["gems"] = std::string("250");
    MemoryPlayerPrefs::Get().values[GameStartup::kKeptDeviceIdKey] = std::string("old-id");

    Run();
    EXPECT_TRUE(ProgressWipe::get_Wiped());
    const auto& values = MemoryPlayerPrefs::Get().values;
    EXPECT_EQ(values.count("gems"), 0u) << "the old progress is erased";
    // Looks for the record's key as a part of the stored keys, so the check holds even if the
    // store adds something to the name.
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](const auto& entry) {
        return entry.first.find(ProgressWipe::kRecordKey) != std::string::npos;
    })) << "the wipe's record is kept";
    EXPECT_NE(Utf8(BackendSessionState::AdvertisingId), "old-id");
    // Had the id been stored before the wipe it would be gone with the rest, and at() would throw.
    EXPECT_EQ(std::get<std::string>(values.at(GameStartup::kKeptDeviceIdKey)), Utf8(BackendSessionState::AdvertisingId))
        << "the new id is kept after the wipe";
    EXPECT_EQ(Stamp(), CurrentDataVersion::kVersionText);

    // Resets only the result, so the second run's own outcome can be read; the flag that the check
    // was made stays set.
    ProgressWipe::set_Wiped(false);
    MemoryPlayerPrefs::Get().values["gems"] = std::string("7");
    Run();
    EXPECT_FALSE(ProgressWipe::get_Wiped()) << "checked once per process";
    // The new entry survives because the second start does not look for old progress again.
    EXPECT_EQ(MemoryPlayerPrefs::Get().values.count("gems"), 1u);
}
}

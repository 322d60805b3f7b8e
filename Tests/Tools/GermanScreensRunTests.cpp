// The game in German, chosen from the device language at the first start: the settings screen's
// labels and its stats page, the battle's buttons and the shop's boosts page read in German and fit
// their places.

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace german_screens_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

std::string ToTheMap()
{
    return std::string("refresh 30\n") + kTapOnNotice + "refresh 100\n";
}

TEST(GermanScreensRunTest, TheSettingsItsStatsTheBattleAndTheShopsBoostsReadInGermanWithinTheirPlaces)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    // The boosts page is reached from the map by one tap and then three left swipes in the shop.
    std::string toTheBoosts = ToTheMap() + TapAt(72, 48) + "\nrefresh 40\n";
    for (int swipe = 0; swipe < 3; ++swipe)
        toTheBoosts += SwipePageLeft();
    const struct
    {
        const char* name;
        std::string events;
        // Grows with the script's length: settings waits at least 30 + 100 + 40 = 170 refreshes
        // and gets 260, stats waits 40 more and gets 320.
        int frames;
    } cases[] = {
        {"settings", ToTheMap() + TapAt(188, 48) + "\nrefresh 40\n", 260},
        {"stats", ToTheMap() + TapAt(188, 48) + "\nrefresh 40\n" + TapAt(328, 631) + "\nrefresh 40\n", 320},
        {"battle", ToTheStage(), 540},
        {"shop-boosts", toTheBoosts, 700},
    };
    for (const DeviceKind& device : kDeviceKinds)
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + " " + device.name);
            // A new save for each case and device keeps every run a first start; a reused one
            // would already hold a stored language.
            TemporaryFolder save;
            const std::string environment = std::string("KESTRUM_LANGUAGES=de ") + device.environment;
            // The pointer from c_str() stays valid because the named string lives until the
            // iteration ends.
            const DeviceKind german = {device.name, environment.c_str(), device.versionLine};
            const std::string name = std::string("german-") + c.name + "-" + device.name;
            RGBA8Image frame;
            const ProgramRun run = RunForFrame(save, data, c.events, c.frames, german, name, frame);
            // The skip returns from the whole test, so the remaining cases and devices are not
            // tried either.
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(frame.width, 1024) << run.output;
            EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
            // The newlines on both sides make this match a whole line, not part of a longer key or
            // value.
            EXPECT_NE(SavedPreferences(save).find("\nLanguage=Deutsch\n"), std::string::npos);
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        }
}
}

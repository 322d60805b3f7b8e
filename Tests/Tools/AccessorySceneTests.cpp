// The accessories sample in the player: the pebble creature starts in its knight set (helmet,
// shield, pennant); four taps take its health to nothing, and below half its accessories fly off in
// their arcs, last of the set first; the fifth tap, once they landed, puts it back together in the
// first set of the cycle, the party set (cone and bow).
// One run on each device kind takes the three frames: worn, in flight, the next set.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace accessory_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

constexpr const char* kTapLines[] = {
    "AccessoryTapTarget: health 0.75, set 1, dropped 0", "AccessoryTapTarget: health 0.50, set 1, dropped 0",
    "AccessoryTapTarget: health 0.25, set 1, dropped 2", "AccessoryTapTarget: health 0.00, set 1, dropped 3",
    "AccessoryTapTarget: health 1.00, set 0, dropped 0"};

TEST(AccessoryScene, TapsKnockTheSetOffInArcsAndTheNextSetFollows)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::DataFolderOf(folder);
    const ProgramRun built =
        kestrum::test::RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                  "/Bones/accessory-scene.json' '" + data + "'");
    ASSERT_EQ(built.exitStatus, 0) << built.output;
    const char* const shots[] = {"worn", "flying", "next"};
    auto shot = [&](const char* name) { return "screenshot " + folder.Path() + "/" + name + ".png\n"; };
    std::string taps;
    for (int i = 0; i < 4; ++i)
        taps += TapAt(512, 420) + "\nrefresh 2\n";
    const std::string events = "refresh 10\n" + shot(shots[0]) + taps + "refresh 8\n" + shot(shots[1]) +
                               "refresh 40\n" + TapAt(512, 420) + "\nrefresh 4\n" + shot(shots[2]) + "terminate\n";
    for (const DeviceKind& device : kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        const ProgramRun run = RunGame(folder, data, events, std::string(kFixedClock), device.environment);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        size_t at = 0;
        for (const char* line : kTapLines)
        {
            at = run.output.find(line, at);
            EXPECT_NE(at, std::string::npos) << line << "\n" << run.output;
        }
        for (const char* name : shots)
        {
            RGBA8Image frame;
            ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/" + name + ".png", frame)) << name;
            EXPECT_TRUE(MatchesPlayerGolden(frame, std::string("accessories-") + name + "-" + device.name));
        }
        std::filesystem::remove_all(folder.Path() + "/config");
    }
}
}

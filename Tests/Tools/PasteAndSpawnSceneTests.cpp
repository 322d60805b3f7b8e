// Two samples of small scene behaviours in the player. Game/PasteLabelSample.json: the clipboard
// stand-in's text reaches a kit label on Control-V, once per press and never with Shift alone.
// Game/SpawnAndParticlesSample.json: three spawners, each turned its own way, make one horizontal
// bar each from a prefab kept with the first scene; an attractor bends a fountain towards it; a tap
// restarts the burst of a particle group whose first entry is empty.

#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Player/Lifecycle/PlayerLoop.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace paste_and_spawn_scene_tests
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::CheckDeviceFrames;
using kestrum::test::game_runs::DeviceKind;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::MatchesPlayerGolden;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunForFrame;

// Key codes of the keyboard lines.
constexpr int kPasteKeyV = 118;
constexpr int kPasteKeyLeftShift = 304;
constexpr int kPasteKeyLeftControl = 306;
constexpr int kPasteKeyRightCommand = 309;

std::string KeyLine(const char* direction, int key)
{
    return std::string("key-") + direction + " " + std::to_string(key) + "\n";
}

// Pixels in the rectangle [left, right) x [top, bottom) that pass the test.
size_t CountPastePixels(const RGBA8Image& frame, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        const std::function<bool(const std::vector<int>&)>& passes)
{
    size_t count = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            count += passes(PixelOf(frame, x, y)) ? 1 : 0;
    return count;
}

// The label's light text on the dark clear colour, anywhere on its row.
size_t CountTextPixels(const RGBA8Image& frame)
{
    return CountPastePixels(frame, 0, 340, 1024, 460, [](const std::vector<int>& p) { return p[0] > 150; });
}

// "Pasted once" is on the clipboard when Shift-V is pressed (nothing happens) and when the
// modifier and V go down together; the clipboard changes while V stays held.
std::string PastedOnceEvents(int modifier)
{
    return "clipboard Pasted once\nrefresh 2\n" + KeyLine("down", kPasteKeyLeftShift) + KeyLine("down", kPasteKeyV) +
           "refresh 2\n" + KeyLine("up", kPasteKeyV) + KeyLine("up", kPasteKeyLeftShift) + "refresh 2\n" +
           KeyLine("down", modifier) + KeyLine("down", kPasteKeyV) + "refresh 2\nclipboard Not while held\nrefresh 4\n";
}

TEST(PasteLabelScene, ControlOrCommandWithVPastesOncePerPressAndShiftAloneNothing)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Game/PasteLabelSample.json");
    for (const DeviceKind& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        const std::string name = std::string("paste-label-") + device.name;
        RGBA8Image pasted;
        const ProgramRun run =
            RunForFrame(folder, data, PastedOnceEvents(kPasteKeyLeftControl), 12, device, name, pasted);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(pasted.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_GT(CountTextPixels(pasted), 200u);
        EXPECT_TRUE(MatchesPlayerGolden(pasted, name));
        std::filesystem::remove_all(folder.Path() + "/config");
    }
    const DeviceKind& device = kestrum::test::game_runs::kDeviceKinds[0];
    const auto frameOf = [&](const std::string& events, const char* name) {
        RGBA8Image frame;
        RunForFrame(folder, data, events, 12, device, name, frame);
        std::filesystem::remove_all(folder.Path() + "/config");
        return frame;
    };
    const RGBA8Image pasted = frameOf(PastedOnceEvents(kPasteKeyLeftControl), "paste-control");
    // Command works as Control does.
    EXPECT_TRUE(
        ComparePixels(frameOf(PastedOnceEvents(kPasteKeyRightCommand), "paste-command"), pasted, GoldenRule::kExact));
    // Shift-V alone leaves the label's first text: another frame than the pasted one, with text.
    const RGBA8Image shifted = frameOf("clipboard Pasted once\nrefresh 2\n" + KeyLine("down", kPasteKeyLeftShift) +
                                           KeyLine("down", kPasteKeyV) + "refresh 10\n",
                                       "paste-shift");
    const RGBA8Image untouched = frameOf("clipboard Pasted once\nrefresh 12\n", "paste-untouched");
    EXPECT_TRUE(ComparePixels(shifted, untouched, GoldenRule::kExact));
    EXPECT_FALSE(ComparePixels(shifted, pasted, GoldenRule::kFiltered));
    // A second press, V released and pressed again, takes the clipboard's new text.
    const RGBA8Image again = frameOf(PastedOnceEvents(kPasteKeyLeftControl) + KeyLine("up", kPasteKeyV) +
                                         "refresh 1\n" + KeyLine("down", kPasteKeyV) + "refresh 1\n",
                                     "paste-again");
    EXPECT_FALSE(ComparePixels(again, pasted, GoldenRule::kFiltered));
    EXPECT_GT(CountTextPixels(again), 200u);
    // An empty clipboard empties the label.
    const RGBA8Image emptied = frameOf("clipboard\nrefresh 2\n" + KeyLine("down", kPasteKeyLeftControl) +
                                           KeyLine("down", kPasteKeyV) + "refresh 10\n",
                                       "paste-empty");
    EXPECT_GT(CountTextPixels(untouched), 200u);
    EXPECT_EQ(CountTextPixels(emptied), 0u);
}

// Where the spawners' bars and the particles appear on the 1024 x 768 screen (76.8 pixels a unit,
// rows down): the bars' middles at world (-4, 3), (0, 3), (4, 3).
constexpr int32_t kBarRow = 154;
constexpr int32_t kBarMiddles[] = {205, 512, 819};

bool IsBurstGreen(const std::vector<int>& p)
{
    return p[1] > 150 && p[0] < 150 && p[2] < 150;
}

bool IsFountainLit(const std::vector<int>& p)
{
    return p[0] > 150 && p[1] > 100;
}

// The fountain's particles where only the attractor's pull takes them: right of the emitter's
// narrow cone, high above the burst.
size_t CountPulledParticlePixels(const RGBA8Image& frame)
{
    return CountPastePixels(frame, 400, 330, 620, 420, IsFountainLit);
}

size_t CountBurstPixels(const RGBA8Image& frame)
{
    return CountPastePixels(frame, 400, 430, 640, 600, IsBurstGreen);
}

TEST(SpawnAndParticlesScene, BarsKeepThePrefabsTurnTheFountainBendsAndATapRestartsTheBurst)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Game/SpawnAndParticlesSample.json");
    const std::string tap = "refresh 30\ntouch-down 1 512 384\ntouch-up 1 512 384\nrefresh 30\n";
    const bool ran = CheckDeviceFrames(
        data, tap, 50, "spawn-and-particles-",
        [](const std::string& name, const ProgramRun&, const RGBA8Image& frame, const TemporaryFolder&) {
            // Each bar lies flat, its yellow end on the left, whichever way its spawner is turned.
            const std::vector<int> yellow{240, 208, 96};
            const std::vector<int> blue{63, 160, 224};
            for (const int32_t middle : kBarMiddles)
            {
                SCOPED_TRACE(middle);
                EXPECT_EQ(PixelOf(frame, middle - 60, kBarRow), yellow);
                EXPECT_EQ(PixelOf(frame, middle + 30, kBarRow), blue);
                EXPECT_EQ(PixelOf(frame, middle + 70, kBarRow), blue);
                EXPECT_NE(PixelOf(frame, middle, kBarRow - 30), blue);
                EXPECT_NE(PixelOf(frame, middle, kBarRow + 30), blue);
            }
            EXPECT_GT(CountPulledParticlePixels(frame), 50u);
            EXPECT_GT(CountBurstPixels(frame), 50u);
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    // Without the tap the burst never plays.
    RGBA8Image untapped;
    RunForFrame(folder, data, "refresh 60\n", 50, kestrum::test::game_runs::kDeviceKinds[0], "spawn-untapped",
                untapped);
    EXPECT_EQ(CountBurstPixels(untapped), 0u);
    EXPECT_GT(CountPulledParticlePixels(untapped), 50u);
}

// After two frames each spawner holds exactly one bar, at its own place, turned as the prefab is.
std::string CheckSpawnedChildren(const std::string& dataFolder)
{
    kestrum::test::LoadedDataFolder player(dataFolder);
    if (!player.Started() || !PlayerStartFirstScene())
        return "the player did not start on the data folder";
    PlayerLoop(true, true);
    PlayerLoop(true, true);
    std::string failures;
    for (const char* path : {"/Upright Spawner", "/Tilted Spawner", "/Leaning Spawner"})
    {
        const Kestrum::GameObject* spawner = FindGameObjectByPath(path);
        const Transform* own = spawner != nullptr ? spawner->QueryComponent<Transform>() : nullptr;
        if (own == nullptr || own->GetChildrenCount() != 1)
        {
            failures += std::string(path) + " does not hold exactly one child\n";
            continue;
        }
        const Transform& bar = *own->GetChild(0);
        const Vector3f offset = bar.GetPosition() - own->GetPosition();
        // The bar's up axis points left: the prefab's quarter turn about z, whatever the spawner's.
        const Vector3f up = bar.TransformDirection(Vector3f(0.0f, 1.0f, 0.0f));
        if (std::string(bar.GetGameObjectPtr()->GetName()) != "Bar(Clone)" || Magnitude(offset) > 1e-4f ||
            std::fabs(up.x + 1.0f) > 1e-4f || std::fabs(up.y) > 1e-4f)
            failures += std::string(path) + "'s child is not the prefab's bar at its place, turned as the prefab\n";
    }
    if (FindGameObjectByPath("/Bar") != nullptr)
        failures += "the prefab itself is in the scene\n";
    return failures;
}

TEST(SpawnAndParticlesSceneDeathTest, EachSpawnerHoldsOneBarTurnedAsThePrefab)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Game/SpawnAndParticlesSample.json");
    kestrum::test::ExpectHoldsInChildProcess(CheckSpawnedChildren, data, "the spawned bars hold");
}
}

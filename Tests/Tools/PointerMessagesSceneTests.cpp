// The pointer messages sample in the headless player: two boxes with colliders under an
// orthographic camera, each with a script that logs the pointer messages it receives. A tap on a box
// enters, presses, clicks and releases it; a press on one box dragged onto the other and released
// there drags and releases the first without a click, and the second only sees the pointer pass.
// The builder asks the player to send the messages only when a script of the content receives them.

#include "Runtime/Settings/BuildSettings.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/SampleRuns.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pointer_messages_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::TemporaryFolder;

// The boxes' centres in touch coordinates (pixels from the upper left of the 1024 x 768 screen).
constexpr const char* kLeft = " 282 384\n";
constexpr const char* kRight = " 742 384\n";

TEST(PointerMessagesScene, TapsAndDragsReachTheBoxesUnderThePointer)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Input/pointer-messages-scene.json");
    const struct
    {
        const char* name;
        std::string events;
        std::vector<std::string> heard;
    } rows[] = {
        {"nothing touched", "refresh 6\n", {}},
        {"a tap on the left box",
         std::string("refresh 4\ntouch-down 1") + kLeft + "refresh 6\ntouch-up 1" + kLeft + "refresh 4\n",
         {"Left pressed", "Left entered", "Left hovering", "Left dragged", "Left clicked", "Left released"}},
        {"a press on the left box released over the right one",
         std::string("refresh 4\ntouch-down 1") + kLeft + "refresh 3\ntouch-move 1" + kRight + "refresh 3\ntouch-up 1" +
             kRight + "refresh 4\n",
         {"Left pressed", "Left entered", "Left hovering", "Left dragged", "Left exited", "Right entered",
          "Right hovering", "Left released"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const ProgramRun run =
            RunGame(folder, data, row.events + "terminate\n", std::string("-frames 30") + kFixedClock);
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        EXPECT_EQ(LinesAfter(run.output, "PointerMessageProbe: "), row.heard) << run.output;
    }
}

std::string ReadsMouseMessagesOn(const std::string& dataFolder)
{
    kestrum::test::LoadedDataFolder player(dataFolder);
    const BuildSettings* build = player.Started() ? GetBuildSettingsIfAny() : nullptr;
    if (build == nullptr)
        return "the player did not start on the data folder";
    return build->usesOnMouseEvents ? std::string() : "the build does not send pointer messages";
}

std::string ReadsMouseMessagesOff(const std::string& dataFolder)
{
    return ReadsMouseMessagesOn(dataFolder) == "the build does not send pointer messages"
               ? std::string()
               : "the build sends pointer messages";
}

TEST(PointerMessagesScene, OnlyABuildWithAReceivingScriptSendsTheMessages)
{
    const struct
    {
        const char* name;
        const char* script;
        std::string (*check)(const std::string&);
    } rows[] = {
        {"a receiving script", "Showcase.PointerMessageProbe", &ReadsMouseMessagesOn},
        {"scripts without pointer messages", "Showcase.ContactReporter", &ReadsMouseMessagesOff},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        TemporaryFolder folder;
        const kestrum::test::Built built = kestrum::test::BuildDescription(
            folder, std::string(R"({"scenes": ["a"], "objects": [{"name": "Box", "components": [{"script": ")") +
                        row.script + R"("}]}]})");
        ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
        kestrum::test::ExpectHoldsInChildProcess(row.check, built.dataFolder, "the switch is as the content asks");
    }
}
}

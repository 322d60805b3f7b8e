// The immediate-mode form of IMGUI/imgui-form-scene.json in the headless player: a window laid out
// automatically with a button, a text field and a scroll view, driven by taps and a drag.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::RunForFrame;

// A plain substring search, so a text without its number matches every count: "IMGUIFormProbe:
// pressed" is found in "IMGUIFormProbe: pressed 1" too. The text must not be null.
bool Logged(const ProgramRun& run, const char* text)
{
    return run.output.find(text) != std::string::npos;
}

TEST(IMGUIFormSceneTest, TheLaidOutFormAnswersTapsAndADragOfItsScrollbar)
{
    TemporaryFolder folder;
    // Built once; the runs of all rows on all devices read this same data folder.
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "IMGUI/imgui-form-scene.json");
    struct Case
    {
        const char* name;
        const char* events;
        // Null where the row expects no particular line; notLogged is searched for in every row
        // and so must be set.
        const char* logged;
        const char* notLogged;
    };
    // A press must be heard exactly once: "pressed 1" has to appear and "pressed 2" must not. The
    // other rows forbid a press of any count, so a tap on the field or a drag that also reached
    // the button fails. The drag goes from y 420 to 480 in two moves of 30, with refreshes between
    // them so that each step is seen before the next.
    const Case cases[] = {
        {"start", "refresh 20\n", nullptr, "IMGUIFormProbe: pressed"},
        {"pressed", "refresh 10\ntouch-down 1 512 170\nrefresh 2\ntouch-up 1 512 170\nrefresh 20\n",
         "IMGUIFormProbe: pressed 1", "IMGUIFormProbe: pressed 2"},
        {"focused", "refresh 10\ntouch-down 1 400 260\nrefresh 2\ntouch-up 1 400 260\nrefresh 20\n",
         "IMGUIFormProbe: field focused", "IMGUIFormProbe: pressed"},
        {"scrolled",
         "refresh 10\ntouch-down 1 776 420\nrefresh 2\ntouch-move 1 776 450\nrefresh 2\ntouch-move 1 776 480\n"
         "refresh 2\ntouch-up 1 776 480\nrefresh 20\n",
         "IMGUIFormProbe: scrolled to", "IMGUIFormProbe: pressed"},
    };
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        for (const Case& row : cases)
        {
            SCOPED_TRACE(row.name);
            // Row and device both go into the name, which gives each pair a golden image of its
            // own.
            const std::string name = std::string("imgui-form-") + row.name + "-" + device.name;
            RGBA8Image frame;
            const ProgramRun run = RunForFrame(folder, data, row.events, 30, device, name, frame);
            // Skipping returns from the whole test, so the remaining rows and devices are not run
            // either.
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            // Fatal, unlike the checks below: without a frame of the expected width the golden
            // comparison means nothing.
            ASSERT_EQ(frame.width, 1024) << run.output;
            EXPECT_FALSE(Logged(run, "Exception")) << run.output;
            EXPECT_FALSE(Logged(run, "Unable to find style")) << run.output;
            if (row.logged != nullptr)
            {
                EXPECT_TRUE(Logged(run, row.logged)) << run.output;
            }
            EXPECT_FALSE(Logged(run, row.notLogged)) << run.output;
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
    }
}
}

// The kit's event trigger and forwarder, toggled targets, saved option and sound volume in the
// player (Samples/UI/kit-event-options.json). A tap on the trigger pad runs its press, release and
// click lists, and its forwarder sends the click, and only the click, to the echo's trigger. A tap
// on the lamp switch turns it off: its toggled objects hide the lamp, its toggled components show
// the off sign, and its saved option stores 0. A tap a quarter along the volume slider sets the
// kit's UI sound level to 0.25. A second run on the same preferences starts with the switch off
// and the slider at a quarter.

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_event_options
{
using ui_shots::ColourProbe;

// Screen points, rows top-down: the trigger pad, the lamp switch, a quarter along the slider.
constexpr const char* kTaps = "refresh 10\n"
                              "touch-down 1 212 234\nrefresh 2\ntouch-up 1 212 234\nrefresh 4\n"
                              "touch-down 1 512 234\nrefresh 2\ntouch-up 1 512 234\nrefresh 4\n"
                              "touch-down 1 437 534\nrefresh 2\ntouch-up 1 437 534\nrefresh 4\n";
constexpr const char* kFixedClock = " -startTime 1700000000";

const std::vector<int> kBackground = {38, 51, 76};
const std::vector<int> kLamp = {255, 217, 77};
const std::vector<int> kOffSign = {217, 64, 64};
const std::vector<int> kCheck = {77, 230, 102};
const std::vector<int> kSwitchFace = {255, 242, 192};
const std::vector<int> kFill = {57, 187, 48};
const std::vector<int> kTrack = {35, 62, 38};

// The probes of a frame with the switch on or off and the slider full or at a quarter.
std::vector<ColourProbe> SwitchAndSlider(bool on, bool full)
{
    return {{"the switch's check mark", 512, 234, on ? kCheck : kSwitchFace},
            {"the lamp", 692, 234, on ? kLamp : kBackground},
            {"the off sign", 842, 234, on ? kBackground : kOffSign},
            {"the slider a tenth along", 400, 534, kFill},
            {"the slider two thirds along", 600, 534, full ? kFill : kTrack}};
}

size_t LineAt(const std::string& output, const std::string& line)
{
    return output.find(line + "\n");
}

TEST(KitEventOptionsScene, TapsRunTheTriggersAndTheToggledTargetsAndTheSavedValuesComeBack)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-event-options.json");
    // The runs keep their preferences in the test's folder, the second reading what the first wrote.
    const std::string preferences = PreferencesIn(folder) + " ";
    const ui_shots::DeviceKind ownPreferences = {"", preferences.c_str(), nullptr};
    const std::string start = folder.Path() + "/start.png";
    const std::string events = WriteEventScript(folder, "taps.txt", "refresh 4\nscreenshot " + start + "\n" + kTaps);
    const ui_shots::Shot first = ui_shots::Shoot(folder, data, "kit-event-options",
                                                 "-frames 20 -events '" + events + "'" + kFixedClock, ownPreferences);
    if (first.noDevice)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    const std::string& output = first.run.output;
    ui_shots::ExpectCleanOutput(first.run);
    const char* const inOrder[] = {
        "KitEventProbe: sound level 1.00",          "KitEventProbe: KitOption.Lamp Switch = 1",
        "KitEventTrigger Trigger Pad: press",       "KitEventTrigger Trigger Pad: release",
        "KitEventTrigger Trigger Pad: click",       "KitEventTrigger Echo: click",
        "KitEventProbe: KitOption.Lamp Switch = 0", "KitEventProbe: sound level 0.25"};
    size_t previous = 0;
    for (const char* line : inOrder)
    {
        const size_t at = LineAt(output, line);
        ASSERT_NE(at, std::string::npos) << line << "\n" << output;
        EXPECT_EQ(CountOccurrences(output, std::string(line) + "\n"), 1u) << line << "\n" << output;
        EXPECT_GE(at, previous) << line << " came too early\n" << output;
        previous = at;
    }
    EXPECT_EQ(output.find("KitEventTrigger Echo: press"), std::string::npos) << "the press is not forwarded";
    EXPECT_EQ(output.find("outside a trigger"), std::string::npos) << output;
    RGBA8Image atStart;
    ASSERT_TRUE(ReadPNGImage(start, atStart)) << output;
    if (first.frame.width != 1024 || first.frame.height != 768)
        return;
    {
        SCOPED_TRACE("before the taps");
        ui_shots::ExpectColours(atStart, SwitchAndSlider(true, true));
    }
    {
        SCOPED_TRACE("after the taps");
        ui_shots::ExpectColours(first.frame, SwitchAndSlider(false, false));
    }

    const ui_shots::Shot second = ui_shots::Shoot(folder, data, "kit-event-options-again",
                                                  std::string("-frames 6") + kFixedClock, ownPreferences);
    ui_shots::ExpectCleanOutput(second.run);
    EXPECT_NE(LineAt(second.run.output, "KitEventProbe: sound level 0.25"), std::string::npos) << second.run.output;
    EXPECT_NE(LineAt(second.run.output, "KitEventProbe: KitOption.Lamp Switch = 0"), std::string::npos)
        << second.run.output;
    SCOPED_TRACE("the second run");
    ui_shots::ExpectColours(second.frame, SwitchAndSlider(false, false));
}
}

#pragma once

#include "Classes/Kestrum/UserDefaultsFile.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The game of Samples/Game in the headless player: its data laid out by the data builder and runs
// over event scripts, with the game's preferences kept in the folder's own configuration.
namespace kestrum::test::game_runs
{
// The notice's confirm button on the player's 1024 x 768 screen, in touch coordinates (rows down).
inline constexpr char kTapOnNotice[] = "touch-down 1 622 508\nrefresh 10\ntouch-up 1 622 508\n";

// The welcome-back screen's collect button, in touch coordinates.
inline constexpr char kTapOnCollect[] = "touch-down 1 512 488\nrefresh 2\ntouch-up 1 512 488\n";

// A new player's first stage: the guide's intro runs its course (the stage's taps count for
// nothing meanwhile), then the welcome dialog's confirm button. About 120 frames.
inline constexpr char kThroughTheWelcome[] =
    "refresh 200\ntouch-down 1 622 508\nrefresh 10\ntouch-up 1 622 508\nrefresh 30\n";
inline constexpr int kWelcomeFrames = 120;

// For a run that waits on the backend, whose answers come over the network in their own time: it
// draws its frames, which gives the answers the wall time they take to come before the run ends.
// Also for a run whose frames depend on the frames drawn before them (a particle system stops
// where no camera saw it).
inline constexpr char kDrawnRun[] = "-headless ";

// For a run whose checks read the lines the game writes only when asked (every tap, hit and common
// enemy of the battle, the start-up's steps).
inline constexpr char kVerboseRun[] = " -verbose";

// A fixed start of the game's clock (Unix seconds) for the player's arguments. The game seeds its
// random numbers from its clock, so the coins of a defeat land in the same places every run.
inline constexpr char kFixedClock[] = " -startTime 1798488000";

// From the start of a new player's game: the notice tapped away, then "Play" on the world map,
// time for the stage to load and the guide's welcome (kThroughTheWelcome).
std::string ToTheStage();
// Ten taps on the stage's enemy, then time for the last to show.
std::string TenTaps();

std::string BuildGame(const TemporaryFolder& folder);
// The game's samples copied into the folder (the other sample folders linked), the objects (a
// description's object entries, each followed by a comma) put first in the battle scene, and the
// game laid out from them.
std::string BuildGameWithStageObjects(const TemporaryFolder& folder, const std::string& objects);

// The two device kinds the player's frames are compared on.
struct DeviceKind
{
    const char* name;
    // Goes before the program.
    const char* environment;
    // The line the player prints for the context it got.
    const char* versionLine;
};
inline constexpr DeviceKind kDeviceKinds[] = {{"es3", "", "GLES:     3"},
                                              {"es2", "MESA_GLES_VERSION_OVERRIDE=2.0 ", "GLES:     2"}};

// Runs the events for the frames on the device kind, the arguments after the player's own (for
// kVerboseRun), and reads the last frame, named, into the image (left empty when the run failed:
// its failures are reported). A run without a device is answered as it is, for the caller to skip.
ProgramRun RunForFrame(const TemporaryFolder& folder, const std::string& data, const std::string& events, int frames,
                       const DeviceKind& device, const std::string& name, RGBA8Image& frame,
                       const std::string& arguments = std::string());
bool HasNoDevice(const ProgramRun& run);
// Each case's events (its `name` and `events`) run for the frames on each device kind, the frame
// named "<prefix>-<case>-<device>"; the check gets the case, the name, the run and its frame when
// the player drew one at 1024 x 768 (else the test fails and the runs stop). The game's preferences
// are removed after each run, so every case starts from a new player. False when the machine offers
// no OpenGL ES context, for the caller to skip. The arguments go to the player after its own.
template<class Case, size_t kCount, class Check>
bool CheckCaseFrames(const TemporaryFolder& folder, const std::string& data, const std::string& prefix,
                     const Case (&cases)[kCount], int frames, Check check, const std::string& arguments = std::string())
{
    for (const DeviceKind& device : kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            const std::string name = prefix + "-" + c.name + "-" + device.name;
            RGBA8Image frame;
            const ProgramRun run = RunForFrame(folder, data, c.events, frames, device, name, frame, arguments);
            if (HasNoDevice(run))
                return false;
            EXPECT_EQ(frame.width, 1024) << run.output;
            if (frame.width != 1024)
                return true;
            check(c, name, run, frame);
            std::filesystem::remove_all(folder.Path() + "/config");
        }
    }
    return true;
}
// The events run for the frames once on each device kind, each run over a folder of its own (a new
// player), its frame named "<prefix><device>". The run prints no exception; the check gets the
// name, the run, its frame when the player drew one at 1024 x 768 (else the test fails and the runs
// stop) and the run's folder. False when the machine offers no OpenGL ES context, for the caller to
// skip. The arguments go to the player after its own.
template<class Check>
bool CheckDeviceFrames(const std::string& data, const std::string& events, int frames, const std::string& prefix,
                       Check check, const std::string& arguments = std::string())
{
    for (const DeviceKind& device : kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder save;
        const std::string name = prefix + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(save, data, events, frames, device, name, frame, arguments);
        if (HasNoDevice(run))
            return false;
        EXPECT_EQ(frame.width, 1024) << run.output;
        if (frame.width != 1024)
            return true;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        check(name, run, frame, save);
    }
    return true;
}
// The frame matches the player's golden frame of the name (Tests/Tools/golden/<name>.png), by the
// filtered rule.
::testing::AssertionResult MatchesPlayerGolden(const RGBA8Image& frame, const std::string& name);
// A tap at the point, in touch coordinates: down, two frames, up.
std::string TapAt(int32_t x, int32_t y);
// A swipe of 300 touch points to the left along the row at y = 600 over six frames, then the time a
// page scroller takes to settle.
std::string SwipePageLeft();
// Environment assignments ("NAME=value ...") go before the program. With a frame limit in the
// arguments ("-frames N") the events are followed by refreshes up to the limit, so that the run
// goes through the same frames without waiting for the display's pace after its script. A run
// draws every frame (-headless) when its arguments hold kDrawnRun. Else one that writes frames (a
// screenshot in its arguments or its events) draws only those (-drawOnlyShots), and the rest draws
// none (-batchmode), as its checks read only its lines and saves.
ProgramRun RunGame(const TemporaryFolder& folder, const std::string& data, const std::string& events,
                   const std::string& arguments, const std::string& environment = std::string());
// The player's preferences file in the folder's configuration, and what it holds.
std::string PreferencesFile(const TemporaryFolder& folder);
std::string SavedPreferences(const TemporaryFolder& folder);
// A stored number of the preferences' integer type and a stored text, as the game's keys hold them.
StoredUserDefault StoredInteger(int64_t value);
StoredUserDefault StoredText(const std::string& text);
// Writes the player's preferences as the player writes them, replacing any: the save then holds
// these entries alone, in a file the player reads as its own rather than one it reports as damaged.
void WritePreferences(const TemporaryFolder& folder, const StoredUserDefaults& entries);
// Changes the player's preferences before a run: the file is read with the player's own reader (none
// is empty; a damaged one fails the test), edited and written back whole.
void EditPreferences(const TemporaryFolder& folder, const std::function<void(StoredUserDefaults&)>& edit);
// The progress entries of a save standing at the stage.
StoredUserDefaults AtStage(int stage);
// A player's save holding that progress alone, with the world map last shown at markedStage.
void StandAtStage(const TemporaryFolder& folder, int stage, int markedStage);
// The heroes hired at the level into the save's entries, with the roster's list of them.
void HireHeroes(StoredUserDefaults& entries, const std::vector<std::string>& heroes, int level);
// Every guided step of the game recorded as done in the save's entries (but for the warp's tutorial,
// unless withTheWarpTutorial), so that no guide holds the battle.
void CompleteGuidedSteps(StoredUserDefaults& entries, bool withTheWarpTutorial = true);
// The player's music switch stored off before the run, as the settings screen leaves it: a capture
// then holds the effects alone.
void SwitchMusicOff(const TemporaryFolder& folder);
// Red, green and blue of the pixel, rows top-down.
std::vector<int> PixelOf(const RGBA8Image& frame, int32_t x, int32_t y);
// The pixels of the box (left and top included, right and bottom not) whose green is above 150: the
// letters of a light text over the game's dark panels.
int LightPixelsIn(const RGBA8Image& frame, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Whether each channel of the pixel lies within the steps of the colour's (filtering and the two
// device kinds' rounding move a colour by a few steps).
bool WithinSteps(const std::vector<int>& pixel, const std::vector<int>& colour, int steps);
// The rest of every output line that starts with the text, in order.
std::vector<std::string> LinesAfter(const std::string& output, const std::string& text);
// The first index of the line, or the count when it is not there.
size_t IndexOf(const std::vector<std::string>& lines, const std::string& line);
}

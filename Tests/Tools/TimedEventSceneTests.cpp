// The timed event in the player. Each sample asks the test backend for its time through the game's
// own synchronisation, and the backend's answer puts the server an hour before the end of an event
// of the game data.
// - The heads-up display (Samples/Game/EventBannerSample.json): the banner shows the event's title
//   and its countdown on the run's virtual clock and the indicators show the event's marker; a tap
//   on the banner opens the event screen with its name, picture and description carrying the
//   countdown, whose button closes it (the first event has no link) or opens the link screen with
//   the event's target (the second). The two sample buttons give the progress flag 4 and begin an
//   ordinary encounter, which the indicators answer with the flag badge and the encounter panel.
//   Without an answer no event is known: the banner and the marker stay hidden.
// - The map's badge (Samples/Game/MapBadgeSample.json): the running event on its banner, whose tap
//   opens the event screen, and the ready collection item on its card.

#include "Platform/Backend/TestBackend.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace timed_event_scene_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::ProgramRun;
using kestrum::test::ReadWholeFile;
using kestrum::test::RGBA8Image;
using kestrum::test::RunCommand;
using kestrum::test::TemporaryFolder;
using kestrum::test::WriteWholeFile;
using kestrum::test::game_runs::CheckCaseFrames;
using kestrum::test::game_runs::LinesAfter;
using kestrum::test::game_runs::MatchesPlayerGolden;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunGame;
using kestrum::test::game_runs::TapAt;
using testbackend::TestBackend;

constexpr char kPlaceholderAddress[] = "http://127.0.0.1:0";
constexpr char kProbe[] = "TimedEventProbe: ";
// The first event of the sample's game data ends at 2026-10-08 00:00 UTC, the second, which links to
// a zone of the map, at 2026-12-17 00:00. Half a second past the hour keeps the countdowns the runs
// end on well clear of a second's change.
constexpr char kServerTime[] = "2026-10-07T23:00:00.5Z";
constexpr char kLinkedEventServerTime[] = "2026-12-16T23:00:00.5Z";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The sample (a path below Samples/Game) with its endpoint pointed at the address, written into the
// folder with the files it names reached from there, laid out by the builder.
std::string BuildFor(const TemporaryFolder& folder, const std::string& sample, const std::string& address)
{
    const std::string samples = std::filesystem::relative(KESTRUM_SAMPLES_DIR, folder.Path()).string() + "/";
    std::string description = ReadWholeFile(std::string(KESTRUM_SAMPLES_DIR) + "/Game/" + sample);
    EXPECT_NE(description.find(kPlaceholderAddress), std::string::npos);
    ReplaceAll(description, kPlaceholderAddress, address);
    ReplaceAll(description, "\"../", "\"" + samples);
    for (const char* folderName : {"Screens/", "Texts/"})
        ReplaceAll(description, std::string("\"") + folderName, "\"" + samples + "Game/" + folderName);
    WriteWholeFile(folder.Path() + "/" + sample, description);
    const std::string data = folder.Path() + "/Data";
    const ProgramRun built = RunCommand(kestrum::test::DataGenReachingSamples(folder.Path()) + " '" + folder.Path() +
                                        "/" + sample + "' '" + data + "'");
    EXPECT_EQ(built.exitStatus, 0) << built.output;
    return data;
}

struct Probe
{
    int32_t x;
    int32_t y;
    std::vector<int> rgb;
};

struct Case
{
    const char* name;
    std::string events;
    // Lines of the probe, in this order, each once.
    std::vector<std::string> lines;
    std::vector<Probe> probes;
};

// Touch coordinates on the 1024 x 768 screen, rows down.
const std::string kOnBanner = TapAt(512, 58);
const std::string kOnLink = TapAt(512, 518);
const std::string kOnAddFlag = TapAt(106, 720);
const std::string kOnEncounter = TapAt(918, 720);
const std::string kOnStageGate = TapAt(512, 720);
const std::string kOnBadgeBanner = TapAt(204, 66);
// The last countdowns of a run are written well clear of a second's change (the backend's answer
// may come a few frames later on a busy machine).
constexpr int kFrames = 200;

// The banner's first countdown as the probe said it: an hour when the backend's answer came before
// the banner's update of its frame, else, a frame later, a second less (on a busy machine the answer
// comes a varying number of frames after the question).
std::string AsSaid(const std::vector<std::string>& said, const std::string& line)
{
    const size_t hour = line.rfind(", 1:00:00");
    if (hour == std::string::npos || std::find(said.begin(), said.end(), line) != said.end())
        return line;
    return line.substr(0, hour) + ", 59:59";
}

// The probe's lines of the case each once and in order, the probe pixels and the golden frame.
void CheckCase(const Case& c, const std::string& name, const ProgramRun& run, const RGBA8Image& frame)
{
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    const std::vector<std::string> said = LinesAfter(run.output, kProbe);
    size_t previous = 0;
    for (const std::string& expected : c.lines)
    {
        const std::string line = AsSaid(said, expected);
        EXPECT_EQ(CountOccurrences(run.output, kProbe + line + "\n"), 1u) << line << "\n" << run.output;
        const size_t at = static_cast<size_t>(std::find(said.begin(), said.end(), line) - said.begin());
        EXPECT_LE(previous, at) << line;
        previous = at;
    }
    for (const Probe& probe : c.probes)
        EXPECT_EQ(PixelOf(frame, probe.x, probe.y), probe.rgb) << probe.x << ", " << probe.y;
    EXPECT_TRUE(MatchesPlayerGolden(frame, name));
}

// Each test's folder; for the tests that have one, the backend answering the server's time.
class TimedEventSceneTest : public ::testing::Test
{
protected:
    // Starts the backend at the server time and builds the sample (below Samples/Game) to ask it.
    void BuildAgainstBackend(const std::string& sample, const char* serverTime)
    {
        m_Backend.emplace("kestrum-sample", "sample-signing-value");
        ASSERT_TRUE(m_Backend->IsRunning()) << m_Backend->Error();
        m_Backend->SetServerTime(serverTime);
        m_Data = BuildFor(m_Folder, sample, m_Backend->BaseAddress());
    }

    std::optional<TestBackend> m_Backend;
    TemporaryFolder m_Folder;
    std::string m_Data;
};

TEST_F(TimedEventSceneTest, TheBannerScreenAndIndicatorsFollowTheServersTime)
{
    ASSERT_NO_FATAL_FAILURE(BuildAgainstBackend("EventBannerSample.json", kServerTime));
    const Case cases[] = {
        {"banner",
         "refresh 120\n",
         {"server time learned", "banner shown, HARVEST FESTIVAL, 1:00:00",
          "hud flag hidden, event shown, encounter hidden"},
         // The banner, the event's marker, the clear where the flag badge and the encounter panel
         // would be.
         {{350, 30, {140, 76, 30}}, {712, 45, {249, 204, 63}}, {20, 20, {31, 41, 51}}, {340, 620, {31, 41, 51}}}},
        {"screen",
         "refresh 120\n" + kOnBanner + "refresh 60\n",
         {"server time learned", "event screen open, Harvest Festival, The harvest festival ends in 59:58."},
         // The panel, the light of the event's picture (its icon's drawing), the link button and the
         // shaded heads-up display.
         {{250, 210, {91, 56, 30}}, {512, 285, {255, 224, 138}}, {420, 500, {63, 158, 86}}, {10, 300, {12, 16, 20}}}},
        {"flag-and-encounter",
         // Before flag 4 an encounter leaves the panel hidden.
         "refresh 100\n" + kOnEncounter + "refresh 20\n" + kOnAddFlag + "refresh 20\n" + kOnEncounter + "refresh 60\n",
         {"encounter 1 began", "hud flag shown, event shown, encounter hidden", "encounter 2 began",
          "hud flag shown, event shown, encounter shown"},
         // The flag badge and the encounter panel.
         {{20, 20, {76, 153, 86}}, {340, 620, {51, 89, 158}}}},
    };
    if (!CheckCaseFrames(m_Folder, m_Data, "timed-event", cases, kFrames, CheckCase))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}

// The probe's lines of a run, in order.
std::vector<std::string> ProbeLines(const ProgramRun& run)
{
    return LinesAfter(run.output, kProbe);
}

bool Said(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(TimedEventSceneTest, TheScreensButtonClosesItWithoutALinkToFollow)
{
    ASSERT_NO_FATAL_FAILURE(BuildAgainstBackend("EventBannerSample.json", kServerTime));
    const ProgramRun run = RunGame(
        m_Folder, m_Data, "refresh 120\n" + kOnBanner + "refresh 40\n" + kOnLink + "refresh 40\n",
        std::string(kestrum::test::game_runs::kDrawnRun) + "-frames 200" + kestrum::test::game_runs::kFixedClock);
    if (kestrum::test::game_runs::HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const std::vector<std::string> lines = ProbeLines(run);
    const auto opened = std::find(lines.begin(), lines.end(),
                                  "event screen open, Harvest Festival, The harvest festival ends in 59:58.");
    const auto closed = std::find(lines.begin(), lines.end(), "event screen closed");
    ASSERT_NE(opened, lines.end()) << run.output;
    EXPECT_LT(opened, closed) << run.output;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "event screen closed"), 1) << run.output;
    // The event has no link: no link screen is asked for, and the banner stays.
    EXPECT_EQ(run.output.find("LinkScreen"), std::string::npos) << run.output;
    EXPECT_FALSE(Said(std::vector<std::string>(closed, lines.end()), "banner hidden")) << run.output;
}

TEST_F(TimedEventSceneTest, TheEventMarkerHidesWhileTheStageGateIsBlockedAndReturnsWithinASecond)
{
    ASSERT_NO_FATAL_FAILURE(BuildAgainstBackend("EventBannerSample.json", kServerTime));
    // The gate opens again 1.1 s (66 refreshes) before the run ends.
    const ProgramRun run = RunGame(
        m_Folder, m_Data, "refresh 120\n" + kOnStageGate + "refresh 90\n" + kOnStageGate + "refresh 66\nterminate\n",
        kestrum::test::game_runs::kDrawnRun + std::string(kestrum::test::game_runs::kFixedClock).substr(1));
    if (kestrum::test::game_runs::HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    std::vector<std::string> hud;
    for (const std::string& line : ProbeLines(run))
    {
        if (line.rfind("hud ", 0) == 0 || line.rfind("stage gate ", 0) == 0)
            hud.push_back(line);
    }
    const std::vector<std::string> expected = {"hud flag hidden, event hidden, encounter hidden",
                                               "hud flag hidden, event shown, encounter hidden",
                                               "stage gate blocked",
                                               "hud flag hidden, event hidden, encounter hidden",
                                               "stage gate open",
                                               "hud flag hidden, event shown, encounter hidden"};
    EXPECT_EQ(hud, expected) << run.output;
}

TEST_F(TimedEventSceneTest, WithoutTheBackendsTimeNoEventIsShown)
{
    // Nothing listens at the sample's own address.
    m_Data = BuildFor(m_Folder, "EventBannerSample.json", kPlaceholderAddress);
    const ProgramRun run = RunGame(m_Folder, m_Data, "refresh 120\n" + kOnBanner + "refresh 40\n",
                                   std::string(kestrum::test::game_runs::kDrawnRun) + "-frames 100" +
                                       kestrum::test::game_runs::kFixedClock);
    if (kestrum::test::game_runs::HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const std::vector<std::string> lines = ProbeLines(run);
    EXPECT_TRUE(Said(lines, "server time not learned")) << run.output;
    // A new player has chosen no event yet: nothing to warn about.
    EXPECT_EQ(run.output.find("is no known event"), std::string::npos) << run.output;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "banner hidden"), 1) << run.output;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "hud flag hidden, event hidden, encounter hidden"), 1)
        << run.output;
    for (const std::string& line : lines)
    {
        EXPECT_NE(line.rfind("banner shown", 0), 0u) << line;
        EXPECT_NE(line.rfind("event screen", 0), 0u) << line;
    }
}

TEST_F(TimedEventSceneTest, TheMapBadgeShowsTheRunningEventAndTheReadyCollectionItem)
{
    ASSERT_NO_FATAL_FAILURE(BuildAgainstBackend("MapBadgeSample.json", kServerTime));
    const Case cases[] = {
        {"badge",
         "refresh 120\n",
         // The badge's first look comes before the fixture readied the item and before the answer.
         {"badge event off, collection off", "server time learned", "banner shown, HARVEST FESTIVAL, 1:00:00",
          "badge event on, collection on"},
         // The banner, the collection card and the clear.
         {{30, 100, {140, 76, 30}}, {900, 40, {61, 102, 127}}, {512, 400, {56, 87, 61}}}},
        {"badge-screen",
         "refresh 120\n" + kOnBadgeBanner + "refresh 60\n",
         {"server time learned", "event screen open, Harvest Festival, The harvest festival ends in 59:58."},
         // The screen's panel and its link button.
         {{250, 210, {91, 56, 30}}, {420, 500, {63, 158, 86}}}},
    };
    if (!CheckCaseFrames(m_Folder, m_Data, "map", cases, kFrames, CheckCase))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}

TEST_F(TimedEventSceneTest, TheScreenOfAnEventWithALinkOpensTheLinkScreen)
{
    ASSERT_NO_FATAL_FAILURE(BuildAgainstBackend("EventBannerSample.json", kLinkedEventServerTime));
    const Case cases[] = {
        {"link",
         "refresh 120\n" + kOnBanner + "refresh 40\n" + kOnLink + "refresh 40\n",
         {"banner shown, FROST NIGHTS, 1:00:00", "event screen open, Frost Nights, The frost nights end in 59:58.",
          "event screen closed", "link screen open, map/zone/2"},
         // The link screen's panel and button over the shaded display, the banner still there.
         {{300, 320, {40, 61, 96}}, {430, 440, {63, 158, 86}}, {10, 300, {12, 16, 20}}, {350, 30, {56, 30, 12}}}},
    };
    if (!CheckCaseFrames(m_Folder, m_Data, "timed-event", cases, kFrames, CheckCase))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}

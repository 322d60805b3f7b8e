// Screens of the game shown on their own in the headless player, each from a sample of
// Samples/Game whose fixture opens it:
// - the tip overlay (Game/TipOverlay.json): one tip points at the Shop button over a blocker that
//   dims the screen; a tap on the button passes the blocker, clicks the button and closes the tip,
//   a tap anywhere else (the tip's bubble included) does neither;
// - the challenge screen (Game/ChallengeScreenSample.json): the announcement of one content with
//   its name and picture; its confirm button closes it, a tap beside the panel does not;
// - the coin tier popup (Game/CoinTierPopupSample.json): a rise of the coins from tier 0 to 2 shows
//   its last step, 1K silver coins to one gold coin; its confirm button ends the tier-up;
// - the error popup (Game/ErrorPopupSample.json): an error raised at start comes up in the popup's
//   own scene with its message; its close button closes it and releases the input block;
// - the grant screen (Game/GrantScreenSample.json): 20 of the store currency beside the offer line
//   this host's store-less purchasing gives; its confirm button grants the amount once;
// - the record reward screen (Game/RecordRewardSample.json): the coins of the run's pick beside the
//   coin; its claim button pays them once and the screen closes two seconds later;
// - the reset offer (Game/ResetOfferSample.json): at stage 33, two stages past the one a reset needs,
//   the reset's reward and the last full run's time; its button resets and closes the offer, its
//   close button closes it without a reset;
// - the zone details screen (Game/ZoneDetailsSample.json): a new player's first zone with its stage
//   item and the friends' login prompt; its go button closes it with true and starts the stage;
// - the stage event screen (Game/StageEventSample.json): the configured event of the woods, its
//   title and text; its button closes it with true;
// - the friends screen (Game/FriendsScreenSample.json): the ranking with the local player's row in
//   the first zone and the login prompt; its close button closes it.
// - the reset screen (Game/ResetScreenSample.json): at stage 33 the reset's reward and the first
//   visit's page; its reset button pays the reward and closes it with true, its close button with
//   false;
// - the reset-locked screen (Game/ResetLockedSample.json): a new player is told the zone that
//   unlocks resets; its close button closes it with false;
// - the milestone notice (Game/MilestoneNoticeSample.json): the first hero's first milestone,
//   reached through the roster, announced with its effect row and the notices' flag set;
// - the kit's message dialog (Game/MessageDialogSample.json): the host shows a dialog asking to
//   leave the run, its body filled with one argument, and its two buttons in the row the dialog lays
//   out (created from the last, so "Leave" sits left of "Stay"); a tap on a button answers its index
//   to the callback and the scene, and "Leave", the last, closes the dialog; "Stay" leaves it open;
//   the close control closes it without an answer;
// - the kit's pausing screen (Game/PausingScreenSample.json): opened under the name the settings
//   give, it stops the game's time and shows a bar drawn over the part the settings' region names
//   (60 %); its resume button and its close control close it and the time runs again.
// The back key (Escape) is asked of the topmost screen: the game's screens close without their
// action (no reset paid, zone details closed with false), and the kit's message dialog answers
// its cancel button once and stays, as a press of that button would.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace sample_screen_scene_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::kVerboseRun;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::game_runs::RunGame;
using kestrum::test::sample_runs::BuildSample;
using LineCounts = std::vector<std::pair<const char*, size_t>>;

struct Probe
{
    int32_t x;
    int32_t y;
    std::vector<int> rgb;
};

// A tap (touch coordinates, rows down) and how often each log line shows in the run.
struct Tap
{
    const char* name;
    int32_t x;
    int32_t y;
    LineCounts lines;
};

struct Sample
{
    const char* description;
    const char* golden;
    // Logged once when the screen has come up.
    const char* shownLine;
    std::vector<Probe> probes;
    std::vector<Tap> taps;
    // Refreshes after a tap's release before the run ends.
    int settleRefreshes = 40;
    // The drawn run must not tell of an error either, besides an exception.
    bool errorsUnwanted = false;
    // The lines a tap shows come in the order listed.
    bool linesInOrder = true;
};

const char kTipClosed[] = "Tip closed: sample.shop";
const char kTipHeardClosed[] = "TipProbe: tip closed";
const char kShopClicked[] = "TapCounter Tap Counter: tap ";
const char kChallengeClosed[] = "ChallengeScreenProbe: screen closed";
const char kTierUpDone[] = "CoinTierProbe: tier-up done";
const char kPopupClosed[] = "ErrorPopupProbe: closed, input blocks 0";
const char kGranted[] = "GrantScreenProbe: store currency 20";
const char kRecordPaid[] = "EndOfContentProbe: coins ";
const char kResetPaid[] = "EndOfContentProbe: reset currency ";
const char kEndOfContentClosed[] = "EndOfContentProbe: screen closed";
const char kZoneDetailsClosedTrue[] = "ZoneDetailsProbe: closed with true";
const char kStageEventClosedTrue[] = "StageEventProbe: closed with true";
const char kFriendsClosed[] = "FriendsScreenProbe: screen closed";
const char kResetViewClosedTrue[] = "ResetViewsProbe: closed with true";
const char kResetViewClosedFalse[] = "ResetViewsProbe: closed with false";
const char kResetViewPaid[] = "ResetViewsProbe: reset currency ";
const char kLockedMessage[] = "ResetViewsProbe: message Reach the Marsh to unlock a fresh start with a bonus.";
// The sample's first scene holds the local notifications: the launch registers once.
const char kLocalRegistration[] = "Notifications: asking for alerts, badges and sounds";
const char kRemoteRegistration[] = "Notifications: asking for remote notifications";
const char kAnsweredStay[] = "MessageDialogProbe: answered 0";
const char kAnsweredLeave[] = "MessageDialogProbe: answered 1";
const char kHeardLeave[] = "MessageDialogProbe: heard 1";
const char kDialogClosed[] = "MessageDialogProbe: dialog closed";
const char kResumed[] = "PausingScreenProbe: resumed, time scale 1";

const Sample kSamples[] = {
    {"Game/TipOverlay.json",
     "tip-overlay",
     "Tip shown: sample.shop",
     // The clear and the panel dimmed by the blocker, the tip's bubble, the dimmed Shop button.
     {{10, 10, {7, 9, 14}}, {300, 250, {16, 22, 34}}, {300, 340, {249, 229, 153}}, {420, 520, {25, 63, 34}}},
     {{"on-the-button", 512, 504, {{kShopClicked, 1}, {kTipClosed, 1}, {kTipHeardClosed, 1}}},
      {"on-the-tip", 512, 374, {{kShopClicked, 0}, {kTipClosed, 0}, {kTipHeardClosed, 0}}},
      {"beside-the-panel", 100, 100, {{kShopClicked, 0}, {kTipClosed, 0}, {kTipHeardClosed, 0}}}}},
    {"Game/ChallengeScreenSample.json",
     "challenge-screen",
     "ChallengeScreenProbe: screen open",
     // The clear, the panel, the picture's dial and the confirm button.
     {{10, 10, {18, 23, 36}}, {300, 200, {45, 49, 78}}, {490, 300, {232, 238, 248}}, {440, 545, {60, 152, 84}}},
     {{"on-confirm", 512, 528, {{kChallengeClosed, 1}}}, {"beside-the-panel", 100, 100, {{kChallengeClosed, 0}}}}},
    {"Game/CoinTierPopupSample.json",
     "coin-tier-popup",
     "CoinTierProbe: popup open",
     // The clear and the confirm button.
     {{10, 10, {18, 23, 36}}, {440, 545, {63, 158, 86}}},
     {{"on-confirm", 512, 528, {{kTierUpDone, 1}}}, {"beside-the-panel", 100, 100, {{kTierUpDone, 0}}}}},
    {"Game/ErrorPopupSample.json",
     "error-popup",
     "ErrorPopupProbe: popup open",
     // The shaded clear, the panel and the close button.
     {{10, 10, {8, 10, 16}}, {300, 300, {45, 49, 78}}, {440, 478, {60, 152, 84}}},
     {{"on-close", 512, 478, {{kLocalRegistration, 1}, {kRemoteRegistration, 1}, {kPopupClosed, 1}}},
      {"beside-the-panel", 100, 100, {{kLocalRegistration, 1}, {kRemoteRegistration, 1}, {kPopupClosed, 0}}}}},
    {"Game/GrantScreenSample.json",
     "grant-screen",
     "GrantScreenProbe: screen open",
     // The clear, the panel, the gem and the confirm button.
     {{10, 10, {18, 23, 36}}, {300, 300, {45, 49, 78}}, {432, 300, {63, 183, 232}}, {430, 498, {60, 152, 84}}},
     {{"on-confirm", 430, 498, {{kGranted, 1}}}, {"beside-the-panel", 100, 100, {{kGranted, 0}}}}},
    {"Game/RecordRewardSample.json",
     "record-reward-screen",
     "EndOfContentProbe: screen open",
     // The clear, the panel, the coin and the claim button.
     {{10, 10, {18, 23, 36}}, {300, 300, {45, 49, 78}}, {360, 373, {242, 182, 50}}, {430, 498, {60, 152, 84}}},
     // Paid at once; the close follows two seconds later, after the run.
     {{"on-claim", 430, 498, {{kRecordPaid, 1}, {kEndOfContentClosed, 0}}},
      {"beside-the-panel", 100, 100, {{kRecordPaid, 0}, {kEndOfContentClosed, 0}}}}},
    {"Game/ResetOfferSample.json",
     "reset-offer-screen",
     "EndOfContentProbe: screen open",
     // The clear, the panel and the reset button.
     {{10, 10, {18, 23, 36}}, {300, 300, {45, 49, 78}}, {430, 498, {60, 152, 84}}},
     {{"on-reset", 430, 498, {{kResetPaid, 1}, {kEndOfContentClosed, 1}}},
      {"on-close", 696, 250, {{kResetPaid, 0}, {kEndOfContentClosed, 1}}},
      {"beside-the-panel", 100, 100, {{kResetPaid, 0}, {kEndOfContentClosed, 0}}}}},
    {"Game/ZoneDetailsSample.json",
     "zone-details-screen",
     "ZoneDetailsProbe: screen open",
     // The clear, the panel, the item list, the go and the close button.
     {{10, 10, {18, 23, 36}},
      {300, 400, {45, 49, 78}},
      {600, 160, {28, 41, 66}},
      {680, 690, {62, 157, 86}},
      {300, 690, {101, 101, 113}}},
     {{"on-go", 680, 708, {{kZoneDetailsClosedTrue, 1}}},
      {"on-close", 300, 708, {{kZoneDetailsClosedTrue, 0}}},
      {"beside-the-panel", 100, 100, {{kZoneDetailsClosedTrue, 0}}}}},
    {"Game/StageEventSample.json",
     "stage-event-screen",
     "StageEventProbe: screen open",
     // The clear, the panel and its button.
     {{10, 10, {18, 23, 36}}, {300, 300, {45, 49, 78}}, {420, 505, {60, 152, 84}}},
     {{"on-the-button", 512, 508, {{kStageEventClosedTrue, 1}}},
      {"beside-the-panel", 100, 100, {{kStageEventClosedTrue, 0}}}}},
    {"Game/FriendsScreenSample.json",
     "friends-screen",
     "FriendsScreenProbe: screen open",
     // The clear, the panel, the local player's row and its marker, the close button.
     {{10, 10, {18, 23, 36}},
      {300, 400, {45, 49, 78}},
      {600, 160, {55, 75, 113}},
      {264, 170, {242, 191, 51}},
      {440, 700, {98, 98, 112}}},
     {{"on-close", 512, 688, {{kFriendsClosed, 1}}}, {"beside-the-panel", 100, 100, {{kFriendsClosed, 0}}}}},
    {"Game/ResetScreenSample.json",
     "reset-screen",
     "ResetViewsProbe: screen open",
     // The clear, the panel, the close, info and reset buttons.
     {{10, 10, {18, 23, 36}},
      {300, 300, {45, 49, 78}},
      {290, 545, {98, 98, 112}},
      {470, 545, {73, 103, 155}},
      {590, 545, {60, 152, 84}}},
     // The close reaches the opener at once; the probe sees the paid reward in the next frame.
     {{"on-reset", 662, 558, {{kResetViewClosedTrue, 1}, {kResetViewPaid, 1}}},
      {"on-close", 362, 558, {{kResetViewClosedFalse, 1}, {kResetViewPaid, 0}}},
      {"beside-the-panel", 100, 100, {{kResetViewClosedTrue, 0}, {kResetViewClosedFalse, 0}, {kResetViewPaid, 0}}}}},
    {"Game/ResetLockedSample.json",
     "reset-locked-screen",
     "ResetViewsProbe: screen open",
     // The clear, the panel, the close and the go buttons.
     {{10, 10, {18, 23, 36}}, {300, 250, {45, 49, 78}}, {335, 455, {98, 98, 112}}, {535, 455, {60, 152, 84}}},
     {{"on-close", 412, 478, {{kLockedMessage, 1}, {kResetViewClosedFalse, 1}}},
      {"beside-the-panel", 100, 100, {{kLockedMessage, 1}, {kResetViewClosedFalse, 0}}}}},
    {"Game/MilestoneNoticeSample.json",
     "milestone-notice",
     // The first hero's first upgrade row (critical chance, 0.02) shown as base value + 1.
     "ResetViewsProbe: notice +102% critical chance, flag 1",
     // The clear and the notice's banner.
     {{10, 10, {18, 23, 36}}, {240, 70, {91, 61, 25}}},
     {}},
    {"Game/MessageDialogSample.json",
     "message-dialog",
     "MessageDialogProbe: dialog open",
     // The clear, the panel, the two buttons and the close control.
     {{10, 10, {26, 31, 46}},
      {260, 420, {60, 82, 131}},
      {290, 494, {63, 158, 86}},
      {700, 494, {63, 158, 86}},
      {794, 206, {201, 74, 74}}},
     {{"on-leave", 387, 494, {{kAnsweredLeave, 1}, {kHeardLeave, 1}, {kDialogClosed, 1}}},
      {"on-stay", 637, 494, {{kAnsweredStay, 1}, {kAnsweredLeave, 0}, {kDialogClosed, 0}}},
      {"on-close", 794, 222, {{kAnsweredStay, 0}, {kAnsweredLeave, 0}, {kDialogClosed, 1}}},
      {"beside-the-dialog", 100, 100, {{kAnsweredStay, 0}, {kAnsweredLeave, 0}, {kDialogClosed, 0}}}},
     20,
     true,
     false},
    {"Game/PausingScreenSample.json",
     "pausing-screen",
     "PausingScreenProbe: paused, time scale 0",
     // The clear, the bar drawn to 60 % of its track (filled at 540, track at 566), the resume
     // button and the close control.
     {{10, 10, {26, 31, 46}},
      {330, 354, {246, 211, 106}},
      {540, 354, {246, 211, 106}},
      {566, 354, {73, 67, 42}},
      {690, 354, {73, 67, 42}},
      {430, 494, {63, 158, 86}},
      {794, 206, {201, 74, 74}}},
     {{"on-resume", 512, 494, {{kResumed, 1}}},
      {"on-close", 794, 222, {{kResumed, 1}}},
      {"beside-the-screen", 100, 100, {{kResumed, 0}}}},
     20,
     true,
     false},
};

const char kZoneDetailsClosedFalse[] = "ZoneDetailsProbe: closed with false";

// A sample, the line its screen logs once it is up, and how often each line shows after the back key.
struct BackKeyCase
{
    const char* description;
    const char* shownLine;
    LineCounts lines;
};

const BackKeyCase kBackKeyCases[] = {
    {"Game/ResetOfferSample.json", "EndOfContentProbe: screen open", {{kEndOfContentClosed, 1}, {kResetPaid, 0}}},
    {"Game/ResetScreenSample.json",
     "ResetViewsProbe: screen open",
     {{kResetViewClosedFalse, 1}, {kResetViewClosedTrue, 0}, {kResetViewPaid, 0}}},
    {"Game/ZoneDetailsSample.json",
     "ZoneDetailsProbe: screen open",
     {{kZoneDetailsClosedFalse, 1}, {kZoneDetailsClosedTrue, 0}}},
    {"Game/FriendsScreenSample.json", "FriendsScreenProbe: screen open", {{kFriendsClosed, 1}}},
    {"Game/ChallengeScreenSample.json", "ChallengeScreenProbe: screen open", {{kChallengeClosed, 1}}},
    {"Game/MessageDialogSample.json",
     "MessageDialogProbe: dialog open",
     {{kAnsweredStay, 1}, {kAnsweredLeave, 0}, {kDialogClosed, 0}}},
};

TEST(SampleScreenSceneTest, TheBackKeyIsAnsweredByTheTopmostScreenOnce)
{
    for (const BackKeyCase& c : kBackKeyCases)
    {
        SCOPED_TRACE(c.description);
        TemporaryFolder folder;
        const std::string data = BuildSample(folder, c.description);
        const ProgramRun run = RunGame(
            folder, data, "refresh 20\nkey-down 27\nrefresh 2\nkey-up 27\nrefresh 40\nterminate\n", kVerboseRun);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, c.shownLine), 1u) << run.output;
        for (const auto& [line, count] : c.lines)
            EXPECT_EQ(CountOccurrences(run.output, line), count) << line << "\n" << run.output;
    }
}

TEST(SampleScreenSceneTest, EachScreenIsDrawnOnBothDeviceKinds)
{
    for (const Sample& sample : kSamples)
    {
        SCOPED_TRACE(sample.description);
        TemporaryFolder folder;
        const std::string data = BuildSample(folder, sample.description);
        for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
        {
            SCOPED_TRACE(device.name);
            const std::string name = std::string(sample.golden) + "-" + device.name;
            RGBA8Image frame;
            const ProgramRun run = RunForFrame(folder, data, "refresh 60\nterminate\n", 20, device, name, frame);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(frame.width, 1024) << run.output;
            EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
            if (sample.errorsUnwanted)
            {
                EXPECT_EQ(run.output.find("rror"), std::string::npos) << run.output;
            }
            EXPECT_EQ(CountOccurrences(run.output, sample.shownLine), 1u) << run.output;
            for (const Probe& probe : sample.probes)
                EXPECT_EQ(PixelOf(frame, probe.x, probe.y), probe.rgb) << probe.x << ", " << probe.y;
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
    }
}

TEST(SampleScreenSceneTest, EachScreenAnswersATapOnItsButtonAndNoneElsewhere)
{
    for (const Sample& sample : kSamples)
    {
        SCOPED_TRACE(sample.description);
        TemporaryFolder folder;
        const std::string data = BuildSample(folder, sample.description);
        for (const Tap& tap : sample.taps)
        {
            SCOPED_TRACE(tap.name);
            const std::string at = std::to_string(tap.x) + " " + std::to_string(tap.y) + "\n";
            const ProgramRun run = RunGame(folder, data,
                                           "refresh 20\ntouch-down 1 " + at + "refresh 2\ntouch-up 1 " + at +
                                               "refresh " + std::to_string(sample.settleRefreshes) + "\nterminate\n",
                                           kVerboseRun);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(run.exitStatus, 0) << run.output;
            EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
            EXPECT_EQ(CountOccurrences(run.output, sample.shownLine), 1u) << run.output;
            size_t previous = 0;
            for (const auto& [line, count] : tap.lines)
            {
                EXPECT_EQ(CountOccurrences(run.output, line), count) << line << "\n" << run.output;
                // The lines that show come in the order listed: the click before the close.
                const size_t where = run.output.find(line);
                if (sample.linesInOrder && count > 0 && where != std::string::npos)
                {
                    EXPECT_LE(previous, where) << line;
                    previous = where;
                }
            }
        }
    }
}
}

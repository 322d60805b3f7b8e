// The scripted-sequence step in the player (Samples/Game/SequenceGuideSample.json): a fresh player's
// step plays the sequence once the scene flow enters state 0 and records itself; a second run over
// the same save finds it done and plays nothing.

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sequence_guide_run_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::ProgramRun;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::IndexOf;
using kestrum::test::game_runs::LinesAfter;
using kestrum::test::game_runs::RunGame;
using kestrum::test::sample_runs::BuildSample;

// The probe's lines are picked out of the program's output by this prefix, and the steps below are
// looked up by the text after it.
constexpr char kSequenceProbe[] = "SequenceGuideProbe: ";

// Both runs use the same folder and data, so what the first run saves is what the second one
// finds.
TEST(SequenceGuideRunTest, AFreshPlayerPlaysTheSequenceOnceAndASecondRunFindsTheStepDone)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/SequenceGuideSample.json");
    const ProgramRun first = RunGame(folder, data, "refresh 200\nterminate\n", "");
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    EXPECT_EQ(first.output.find("Exception"), std::string::npos) << first.output;
    const std::vector<std::string> lines = LinesAfter(first.output, kSequenceProbe);
    const size_t start = IndexOf(lines, "done at start no");
    const size_t state = IndexOf(lines, "entering state 0");
    const size_t began = IndexOf(lines, "sequence started");
    const size_t ended = IndexOf(lines, "sequence finished");
    const size_t recorded = IndexOf(lines, "step 9 recorded");
    // Only the last index is held against the list's size. The comparisons below chain the others
    // under it, start < state < began < ended < recorded, so all five steps must be in the list.
    ASSERT_LT(recorded, lines.size()) << first.output;
    EXPECT_LT(start, state);
    EXPECT_LT(state, began);
    EXPECT_LT(began, ended);
    EXPECT_LT(ended, recorded) << "recorded once the sequence has finished";
    // The indexes show the order but not a repeat, so a second playing is ruled out by counting.
    EXPECT_EQ(CountOccurrences(first.output, "SequenceGuideProbe: sequence started"), 1u);

    // The script is the same as before; only the save differs.
    const ProgramRun second = RunGame(folder, data, "refresh 200\nterminate\n", "");
    ASSERT_EQ(second.exitStatus, 0) << second.output;
    EXPECT_EQ(CountOccurrences(second.output, "SequenceGuideProbe: done at start yes"), 1u) << second.output;
    // The state that set off the sequence in the first run is entered again, so the zero count
    // below comes from the recorded step and not from a trigger that was never reached.
    EXPECT_EQ(CountOccurrences(second.output, "SequenceGuideProbe: entering state 0"), 1u);
    EXPECT_EQ(CountOccurrences(second.output, "SequenceGuideProbe: sequence started"), 0u) << second.output;
}
}

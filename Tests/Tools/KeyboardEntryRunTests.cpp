// The on-screen keyboard in the windowed player on a virtual X display: a sample script opens it,
// the host's keyboard types into it, and Return or the toolbar's Done item ends the input; the
// script then reads the text and the done flag.

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrum::test;

namespace
{
// The player's 1024x768 window: the 162-point keyboard of a landscape window at its bottom and the
// field's 64-point toolbar on it (below a status bar of up to 20 points), Done 154 to 100 points
// from its right end; the text view's toolbar rides on the keyboard at the same height.
constexpr const char* kDoneTap = "touch-down 1 897 575\nrefresh 2\ntouch-up 1 897 575\n";

TEST(KeyboardEntryRun, TypedTextEndsWithReturnOrDoneAndTheScriptReadsIt)
{
    TemporaryFolder folder;
    const std::string entry = sample_runs::BuildSample(folder, "Keyboard/keyboard-entry-scene.json");
    TemporaryFolder notesFolder;
    const std::string notes = sample_runs::BuildSample(notesFolder, "Keyboard/keyboard-notes-scene.json");
    struct Row
    {
        const char* name;
        const std::string* data;
        std::string events;
        const char* logged;
    };
    const Row rows[] = {
        {"the field, Return", &entry,
         "refresh 10\ntype Ada Lovelace\nrefresh 2\ntype !\nkey-down 13\nkey-up 13\nrefresh 10\n",
         "KeyboardEntryProbe: done, canceled False, text \"Ada Lovelace!\""},
        {"the field, typed into and left open", &entry, "refresh 10\ntype Ada\nrefresh 10\n", nullptr},
        {"the field, keypad Enter", &entry, "refresh 10\ntype Ada\nkey-down 271\nkey-up 271\nrefresh 10\n",
         "KeyboardEntryProbe: done, canceled False, text \"Ada\""},
        {"the field, Done", &entry, "refresh 10\ntype Grace\nrefresh 2\n" + std::string(kDoneTap) + "refresh 10\n",
         "KeyboardEntryProbe: done, canceled False, text \"Grace\""},
        {"the text view, Return breaks the line, Done ends it", &notes,
         "refresh 10\ntype first\nkey-down 13\nkey-up 13\ntype second\nrefresh 2\n" + std::string(kDoneTap) +
             "refresh 10\n",
         "KeyboardEntryProbe: done, canceled False, text \"first\\nsecond\""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string events = WriteEventScript(folder, "keyboard.events", row.events);
        const ProgramRun run = RunCommand("SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24' sh -c \"echo "
                                          "display-up; '" +
                                          std::string(KESTRUM_PLAYER_PROGRAM) + "' -dataFolder '" + *row.data +
                                          "' -frames 60 -events '" + events + "'\"");
        if (run.output.find("display-up") == std::string::npos)
            GTEST_SKIP() << "Xvfb cannot start here: " << run.output;
        if (run.output.find("No graphics device") != std::string::npos)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output.substr(0, 4000);
        ASSERT_EQ(run.output.find("no window ("), std::string::npos) << run.output.substr(0, 4000);
        EXPECT_EQ(CountOccurrences(run.output, "KeyboardEntryProbe: opened"), 1u) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "KeyboardEntryProbe: done"), row.logged != nullptr ? 1u : 0u)
            << run.output;
        if (row.logged != nullptr)
        {
            EXPECT_NE(run.output.find(row.logged), std::string::npos) << run.output;
        }
    }
}
}

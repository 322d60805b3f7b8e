// The player's and the data builder's command lines, the player's event files and its console:
// what is refused, with which line and status, and what a clean run prints where.

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
const std::string kPlayer = KESTRUM_PLAYER_PROGRAM;
const std::string kDataGen = KESTRUM_DATAGEN_PROGRAM;

std::string Repeated(const std::string& text, int count)
{
    std::string repeated;
    for (int i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

struct CommandRow
{
    const char* name;
    std::string arguments;
    int exitStatus;
    std::string line;
};

void ExpectRuns(const std::string& program, const std::vector<CommandRow>& rows)
{
    for (const CommandRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        const ProgramRun run = RunCommand(program + " " + row.arguments);
        EXPECT_EQ(run.exitStatus, row.exitStatus) << run.output;
        EXPECT_NE(run.output.find(row.line), std::string::npos) << run.output;
        if (row.exitStatus == 2)
        {
            EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
        }
    }
}

TEST(PlayerCommandLineTest, BadArgumentsAreRefusedWithOneLineAndStatusTwo)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    const std::string base = "-batchmode -dataFolder '" + data + "' ";
    ExpectRuns(
        kPlayer,
        {
            {"help", "--help", 0,
             "-frames N                 end after N frames; 0, the default, runs until "
             "stopped"},
            {"an unknown flag", base + "-wobble", 2, "kestrum-player: unknown option \"-wobble\""},
            {"a stray word", base + "frames", 2, "kestrum-player: unknown option \"frames\""},
            {"-frames without its count", base + "-frames", 2, "kestrum-player: -frames needs a value"},
            {"-dataFolder without its folder", "-dataFolder", 2, "kestrum-player: -dataFolder needs a value"},
            {"a count past 64 bits", base + "-frames 99999999999999999999999", 2,
             "-frames takes a count from 0 to 9223372036854775807, not \"99999999999999999999999\""},
            {"a negative count", base + "-frames -1", 2, "not \"-1\""},
            {"a count with a tail", base + "-frames 3x", 2, "not \"3x\""},
            {"a folder as the event file", base + "-events '" + folder.Path() + "'", 2, "is not a file"},
            {"a missing event file", base + "-events '" + folder.Path() + "/none'", 2, "No such file or directory"},
            {"an unknown stack trace type", base + "-stackTraceLogType Most", 2,
             "-stackTraceLogType takes None, ScriptOnly or Full, not \"Most\""},
            {"a long binary flag", base + "-$(head -c 200 /dev/zero | tr '\\0' '\\001')", 2,
             "unknown option \"-" + Repeated("\\x01", 79) + "\"... (--help"},
            {"engine options are known", base + "-frames 2 -automated -stackTraceLogType Full", 0,
             "kestrum-player: 2 frames run, "},
        });
}

TEST(DataGenCommandLineTest, BadArgumentsAreRefusedAndFoldersAreMadeWithTheirParents)
{
    TemporaryFolder folder;
    const std::string scene = std::string("'") + KESTRUM_SAMPLE_SCENE + "'";
    WriteWholeFile(folder.Path() + "/file", "x");
    ExpectRuns(kDataGen, {
                             {"help", "--help", 0, "usage: kestrum-datagen DESCRIPTION.json DATA_FOLDER"},
                             {"an unknown flag", "-x " + scene + " out", 2, "kestrum-datagen: unknown option \"-x\""},
                             {"one argument", scene, 2, "takes two arguments, a description and a data folder, not 1"},
                             {"three arguments", scene + " a b", 2, "not 3"},
                             {"a missing description", "'" + folder.Path() + "/none.json' out", 1,
                              "/none.json\": No such file or directory"},
                             {"a parent that is a file", scene + " '" + folder.Path() + "/file/Data'", 1,
                              "/file exists and is not a folder"},
                             {"missing parents are made", scene + " '" + folder.Path() + "/a/b/Data'", 0, "wrote "},
                         });
}

TEST(PlayerEventFileTest, RepeatsAreCappedTheFrameLimitHoldsAndBadTokensAreQuotedBriefly)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    std::string hugeScript;
    while (hugeScript.size() < 30000)
        hugeScript += "refresh 216000\n";
    const struct
    {
        const char* name;
        std::string script;
        std::string arguments;
        int exitStatus;
        std::string line;
    } rows[] = {
        {"30 KB of hour-long lines", hugeScript, "", 2,
         "event script: line 2: the script holds more than 216000 events in all\n"},
        {"a count past an hour", "refresh 216001\n", "", 2, "line 1: bad repeat count \"216001\" (1 to 216000)\n"},
        {"the frame limit ends injected refreshes", "refresh 100\n", "-frames 5", 0, "kestrum-player: 5 frames run, "},
        {"a ten-megabyte word", std::string(10 << 20, 'w') + "\n", "", 2,
         "line 1: unknown event \"" + std::string(80, 'w') + "\"...\n"},
        {"binary bytes",
         std::string("\x7f"
                     "ELF\x02\x01\n"),
         "", 2, "line 1: unknown event \"\\x7FELF\\x02\\x01\"\n"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string events = folder.Path() + "/events";
        WriteWholeFile(events, row.script);
        const ProgramRun run = RunPlayer(data, "-batchmode " + row.arguments + " -events '" + events + "'");
        EXPECT_EQ(run.exitStatus, row.exitStatus) << run.output.substr(0, 2000);
        EXPECT_NE(run.output.find(row.line), std::string::npos) << run.output.substr(0, 2000);
        EXPECT_LT(run.output.size(), 4000u) << "no token is echoed whole";
    }
}

// The address sanitizer's allocator hands out blocks from many 4 GiB regions of the address
// space, which the engine's allocators report once; a player built without it reaches no more
// than a few.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRUM_TEST_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KESTRUM_TEST_ADDRESS_SANITIZER
#endif

std::string SanitizerAllocatorNote()
{
#ifdef KESTRUM_TEST_ADDRESS_SANITIZER
    return "Using memoryadresses from more that 16GB of memory\n \n(Filename:  Line: 121)\n\n";
#else
    return "";
#endif
}

TEST(PlayerConsoleTest, ACleanRunPrintsNoErrorLineAndOneSummaryOnStandardOutput)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    // The leak checker of a sanitizer build reports its suppressions on standard error too.
    const ProgramRun run = RunCommandKeepingErrorsApart("LSAN_OPTIONS=\"$LSAN_OPTIONS:print_suppressions=0\" " +
                                                        kPlayer + " -batchmode -frames 3 -dataFolder '" + data + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output << run.errors;
    EXPECT_EQ(run.errors, SanitizerAllocatorNote()) << "errors and warnings go to standard error";
    for (const char* absent : {"Unable to find", "(Filename:  Line: 0)", "intialization", "\n \n"})
        EXPECT_EQ(run.output.find(absent), std::string::npos) << absent << "\n" << run.output;
    const std::string summary = "kestrum-player: 3 frames run, ";
    const size_t at = run.output.find(summary);
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(summary, at + 1), std::string::npos) << "one summary";
    EXPECT_NE(run.output.find("objects loaded (engine objects alive once the first scene loaded)"), std::string::npos);
    EXPECT_NE(run.output.find(" script API members not registered yet; -verbose lists them\n"), std::string::npos)
        << run.output;

    const ProgramRun verbose = RunPlayer(data, "-batchmode -frames 1 -verbose");
    EXPECT_NE(verbose.output.find("Unable to find type [KestrumEngine.dll]"), std::string::npos) << verbose.output;
}

TEST(PlayerConsoleTest, AnErrorGoesToStandardErrorOnly)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    WriteWholeFile(data + "/level0", "");
    const ProgramRun run = RunCommandKeepingErrorsApart(kPlayer + " -batchmode -frames 3 -dataFolder '" + data + "'");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.errors.find("The first scene cannot be loaded: "), std::string::npos) << run.errors;
    EXPECT_EQ(run.output.find("The first scene cannot be loaded: "), std::string::npos) << run.output;
}
}

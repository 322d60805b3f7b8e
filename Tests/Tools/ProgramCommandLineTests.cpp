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
// Runs the player and the data builder as child processes and checks their exit status and the
// text they print. Most tests are tables: a row holds the arguments or script to try, the expected
// status and the text to look for. ExpectRuns and the tests of bad arguments and event files read
// both streams merged, while the console tests keep standard error apart to see where a line went.
// In these tables 2 means a refused command line or event script, 1 a run that failed on its data
// or its work, and 0 a completed run. Tests that start the player build the sample data folder
// first.
const std::string kPlayer = KESTRUM_PLAYER_PROGRAM;
const std::string kDataGen = KESTRUM_DATAGEN_PROGRAM;

// Builds a repeated text of several characters, such as the four-character escape \x01, which the
// fill constructor of std::string cannot do with its single character. A count of zero or less
// gives an empty string.
std::string Repeated(const std::string& text, int count)
{
    std::string repeated;
    for (int i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

// One run of a program in a table that ExpectRuns walks. The line is a part of the expected
// output, not all of it, so a row can give just the words that tell its case apart.
struct CommandRow
{
    const char* name;
    // Pasted into a shell command as it stands, so a row must quote its own paths and may use
    // shell syntax such as $(...).
    std::string arguments;
    int exitStatus;
    std::string line;
};

// The program goes into the command unquoted, so its path has to be a single shell word.
// RunCommand merges standard error into the output, so these rows do not tell which stream a line
// came from.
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
            // The first newline must also be the last character, which means exactly one line.
            // Empty output would pass this check alone, because npos equals a size of 0 minus 1,
            // but the search for the row's line above has then already failed.
            EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
        }
    }
}

TEST(PlayerCommandLineTest, BadArgumentsAreRefusedWithOneLineAndStatusTwo)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    // The rows that test a later option start from this valid command line, so the option they add
    // is the only thing left to refuse. The rows for help and for a missing -dataFolder value
    // leave it out.
    const std::string base = "-batchmode -dataFolder '" + data + "' ";
    // The limits are tried just outside their edge: 253402300799 is the last second of the year
    // 9999, so the row gives 253402300800. The binary flag is a dash and 200 bytes of value 1 made
    // by the shell. The message quotes its first 80 bytes, the dash and 79 escaped bytes, so the
    // cut counts bytes of the argument and not characters of the escaped text.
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
            {"a start time before 1970", base + "-startTime -5", 2,
             "-startTime takes whole seconds since 1970 from 0 to 253402300799, not \"-5\""},
            {"a start time past the year 9999", base + "-startTime 253402300800", 2, "not \"253402300800\""},
            {"a start time with a tail", base + "-startTime 12s", 2, "not \"12s\""},
            {"-audioCapture without its path", base + "-audioCapture", 2,
             "kestrum-player: -audioCapture needs a value"},
            {"an empty capture path", base + "-audioCapture ''", 2,
             "-audioCapture takes a file path, not an empty argument"},
            {"a folder as the event file", base + "-events '" + folder.Path() + "'", 2, "is not a file"},
            {"a missing event file", base + "-events '" + folder.Path() + "/none'", 2, "No such file or directory"},
            {"an unknown stack trace type", base + "-stackTraceLogType Most", 2,
             "-stackTraceLogType takes None, ScriptOnly or Full, not \"Most\""},
            {"a long binary flag", base + "-$(head -c 200 /dev/zero | tr '\\0' '\\001')", 2,
             "unknown option \"-" + Repeated("\\x01", 79) + "\"... (--help"},
            {"a start time is taken", base + "-frames 2 -startTime 1798488000", 0, "kestrum-player: 2 frames run, "},
            {"engine options are known", base + "-frames 2 -automated -stackTraceLogType Full", 0,
             "kestrum-player: 2 frames run, "},
        });
}

TEST(DataGenCommandLineTest, BadArgumentsAreRefusedAndFoldersAreMadeWithTheirParents)
{
    TemporaryFolder folder;
    const std::string scene = std::string("'") + KESTRUM_SAMPLE_SCENE + "'";
    // A plain file that a later row uses as the parent of its data folder, to show that the
    // builder refuses it instead of replacing it.
    WriteWholeFile(folder.Path() + "/file", "x");
    // Status 2 is for a malformed command line and 1 for well-formed arguments whose files or
    // folders do not serve, and just the rows with 2 are held to one line of output. The rows that
    // name the relative folder out are all expected to fail. The row that succeeds writes below
    // the temporary folder, so nothing is left in the working folder.
    ExpectRuns(kDataGen,
               {
                   {"help", "--help", 0, "usage: kestrum-datagen [--root FOLDER] DESCRIPTION.json DATA_FOLDER"},
                   {"--root without its folder", scene + " out --root", 2, "kestrum-datagen: --root needs a folder"},
                   {"a missing --root", "--root '" + folder.Path() + "/none' " + scene + " out", 1,
                    "/none cannot be found: No such file or directory"},
                   {"an unknown flag", "-x " + scene + " out", 2, "kestrum-datagen: unknown option \"-x\""},
                   {"one argument", scene, 2, "takes two arguments, a description and a data folder, not 1"},
                   {"three arguments", scene + " a b", 2, "not 3"},
                   {"a missing description", "'" + folder.Path() + "/none.json' out", 1,
                    "/none.json: cannot be read: No such file or directory"},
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
    // The frame limit row asks for 100 refreshes but stops at 5 frames, so -frames wins over the
    // script. In the binary row the literal is split after \x7f because the E of ELF is a
    // hexadecimal digit and would otherwise become part of the escape.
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
         "line 1: unknown event \"" + std::string(80, 'w') + "\"... (a line is one of: "},
        {"binary bytes",
         std::string("\x7f"
                     "ELF\x02\x01\n"),
         "", 2, "line 1: unknown event \"\\x7FELF\\x02\\x01\" (a line is one of: "},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string events = folder.Path() + "/events";
        WriteWholeFile(events, row.script);
        const ProgramRun run = RunPlayer(data, "-batchmode " + row.arguments + " -events '" + events + "'");
        EXPECT_EQ(run.exitStatus, row.exitStatus) << run.output.substr(0, 2000);
        EXPECT_NE(run.output.find(row.line), std::string::npos) << run.output.substr(0, 2000);
        // The script with the ten-megabyte word is the hard case: its message may quote 80
        // characters, so output near the size of the word means that the cut was lost.
        EXPECT_LT(run.output.size(), 4000u) << "no token is echoed whole";
    }
}

TEST(PlayerConsoleTest, ACleanRunPrintsNoErrorLineAndOneSummaryOnStandardOutput)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    // The leak checker of a sanitizer build reports its suppressions on standard error too.
    const ProgramRun run = RunCommandKeepingErrorsApart("LSAN_OPTIONS=\"$LSAN_OPTIONS:print_suppressions=0\" " +
                                                        kPlayer + " -batchmode -frames 3 -dataFolder '" + data + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output << run.errors;
    // The note of the sanitizer's allocator is removed only where it matches exactly, so any other
    // byte on standard error fails the test.
    EXPECT_EQ(WithoutSanitizerAllocatorNotes(run.errors), "") << "errors and warnings go to standard error";
    // The session's start steps and the quit's sweep of the scheduled notifications are a verbose
    // run's lines.
    const std::string& rest = run.output;
    for (const char* verboseOnly : {"Analytics events: enabled", "Notifications: 0 scheduled"})
        EXPECT_EQ(rest.find(verboseOnly), std::string::npos) << verboseOnly << "\n" << run.output;
    // These texts are matched byte for byte. Changing a letter here would let the check pass
    // whatever the player prints.
    for (const char* absent :
         {"Unable to find", "(Filename:  Line: 0)", "intialization", "\n \n", "clock was turned back"})
        EXPECT_EQ(rest.find(absent), std::string::npos) << absent << "\n" << run.output;
    const std::string summary = "kestrum-player: 3 frames run, ";
    const size_t at = run.output.find(summary);
    // This must stop the test: with at equal to npos, at + 1 wraps to 0, and the next search would
    // find no second summary and pass.
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(summary, at + 1), std::string::npos) << "one summary";
    EXPECT_NE(run.output.find("objects loaded (engine objects alive once the first scene loaded)"), std::string::npos);

    // Every script class and method the engine looks up is there: a verbose run has none to report.
    const ProgramRun verbose = RunPlayer(data, "-batchmode -frames 1 -verbose");
    // RunPlayer merges the two streams, so one search covers both. A quiet run would not do as
    // proof, since it may leave such lines out.
    EXPECT_EQ(verbose.output.find("Unable to find"), std::string::npos) << verbose.output;
}

TEST(PlayerConsoleTest, AnErrorGoesToStandardErrorOnly)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    // An empty scene file lets the player find its data folder and fail only when it loads the
    // first scene. The folder is this test's own copy of the layout, so other tests still get an
    // intact one.
    WriteWholeFile(data + "/level0", "");
    const ProgramRun run = RunCommandKeepingErrorsApart(kPlayer + " -batchmode -frames 3 -dataFolder '" + data + "'");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.errors.find("The first scene cannot be loaded: "), std::string::npos) << run.errors;
    EXPECT_EQ(run.output.find("The first scene cannot be loaded: "), std::string::npos) << run.output;
}

// What a person reads after a run, and where: errors and warnings on standard error, the rest on
// standard output, and the long or internal lines only when asked for.
TEST(PlayerConsoleTest, EachRunTellsWhatHappenedOnTheStreamItBelongsTo)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    const std::string empty = folder.Path() + "/Empty";
    // Without the folder, the row about missing managers would meet the message for a missing data
    // folder instead.
    ASSERT_EQ(RunCommand("mkdir '" + empty + "'").exitStatus, 0);
    const std::string events = folder.Path() + "/events";
    const std::string touches = folder.Path() + "/touches";
    WriteWholeFile(events, "refresh 2\nwobble\n");
    WriteWholeFile(touches, "refresh 2\ntouch-down 1 512 384\nrefresh\ntouch-move 1 520 384\ntouch-up 1 520 384\n");
    // A script's screenshot line names the file to write; a batch run draws nothing to write.
    const std::string pathlessShot = folder.Path() + "/pathless-shot";
    const std::string shotInBatch = folder.Path() + "/shot-in-batch";
    WriteWholeFile(pathlessShot, "refresh 2\nscreenshot\n");
    // The path makes this line valid, so the script is accepted and the run fails with status 1
    // when it cannot write the picture. The script without a path is refused with status 2.
    WriteWholeFile(shotInBatch, "refresh 2\nscreenshot " + folder.Path() + "/batch.png\nrefresh 2\n");
    const std::string inData = " -dataFolder '" + data + "'";
    // Without a display server, as on a machine reached over a plain terminal.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER ";
    // The two long runs fix the edge of the progress lines: 121 frames report at 60 and 120, while
    // a run of exactly 120 frames reports none, not even at 60.
    const struct
    {
        const char* name;
        std::string commandLine;
        int exitStatus;
        // Text on standard output, text on standard error, and text on neither.
        std::vector<std::string> output;
        // An empty list claims nothing about its stream. Only the texts under nowhere are checked
        // for absence.
        std::vector<std::string> errors;
        std::vector<std::string> nowhere;
        // Left out by the rows that run without a graphics device. Where it is set and the player
        // finds no device, the loop passes over that row alone and still runs the later ones,
        // which GTEST_SKIP would not do.
        bool needsGraphics = false;
    } rows[] = {
        {"a data folder that is not there",
         kPlayer + " -batchmode -frames 3 -dataFolder '" + folder.Path() + "/None'",
         1,
         {},
         {"kestrum-player: the data folder " + folder.Path() +
              "/None does not exist (-dataFolder names the data "
              "folder; kestrum-datagen builds one)\n",
          "No EngineManagers file was found, quitting player!\n   engine initialization failed\n"},
         {}},
        {"a data folder without managers",
         kPlayer + " -batchmode -frames 3 -dataFolder '" + empty + "'",
         1,
         {},
         {"kestrum-player: the data folder " + empty + " holds no \"enginemanagers\" file"},
         {}},
        {"a screenshot of a batch run",
         kPlayer + " -batchmode -frames 3 -screenshot '" + folder.Path() + "/b.png'" + inData,
         2,
         {},
         {"kestrum-player: -batchmode draws nothing, so -screenshot has no frame to write; -headless runs without "
          "a window and draws\n"},
         {"cannot write the screenshot", "back buffer"}},
        {"a screenshot line without a path",
         kPlayer + " -batchmode -events '" + pathlessShot + "'" + inData,
         2,
         {},
         {"kestrum-player: event script: line 2: screenshot takes the path of the PNG file to write\n"},
         {}},
        {"a screenshot line in a batch run",
         kPlayer + " -batchmode -frames 6 -events '" + shotInBatch + "'" + inData,
         1,
         {},
         {"kestrum-player: cannot write the screenshot " + folder.Path() + "/batch.png\n"},
         {}},
        {"a quiet run",
         noDisplay + kPlayer + " -frames 3" + inData,
         0,
         {"kestrum-player: 3 frames run, "},
         {},
         {"UnloadTime", "Unable to find ", "GL_OES_", "XDG_RUNTIME_DIR", "kestrum-player: frame "}},
        {"a verbose run",
         kPlayer + " -headless -frames 3 -verbose" + inData,
         0,
         {"UnloadTime: ", " GL_OES_"},
         {},
         {"Unable to find "},
         true},
        {"a long headless run",
         kPlayer + " -batchmode -frames 121" + inData,
         0,
         {"kestrum-player: frame 60, ", "kestrum-player: frame 120, ", " fps, ", "kestrum-player: 121 frames run, "},
         {},
         {"kestrum-player: frame 180"}},
        {"a short headless run",
         kPlayer + " -batchmode -frames 120" + inData,
         0,
         {"kestrum-player: 120 frames run, "},
         {},
         {"kestrum-player: frame "}},
        {"the help",
         kPlayer + " --help",
         0,
         {"-events FILE ", "launch, activate, resign, background, foreground, memory-warning, terminate\n",
          "  open-url URL ", "  local-notification|remote-notification ALERT\n", "  refresh [COUNT] ",
          "  touch-down|touch-move|touch-up|touch-cancel FINGER X Y\n"},
         {},
         {}},
        {"a wrong event line",
         kPlayer + " -batchmode -events '" + events + "'" + inData,
         2,
         {},
         {"kestrum-player: event script: line 2: unknown event \"wobble\" (a line is one of: launch, activate, "
          "resign, background, foreground, memory-warning, terminate, open-url URL, "
          "local-notification|remote-notification ALERT, refresh [COUNT], "
          "touch-down|touch-move|touch-up|touch-cancel FINGER X Y, key-down|key-up CODE, clipboard [TEXT], type "
          "[TEXT], screenshot PATH, resize WIDTH HEIGHT)\n"},
         {}},
        {"touch lines",
         kPlayer + " -batchmode -frames 6 -events '" + touches + "'" + inData,
         0,
         {"kestrum-player: 6 frames run, "},
         {},
         {"unknown event"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const ProgramRun run = RunCommandKeepingErrorsApart(row.commandLine);
        // Both streams go into each failure message, cut to 3000 characters each, because a text
        // missing from one stream has often gone to the other.
        const std::string both =
            "standard output:\n" + run.output.substr(0, 3000) + "\nstandard error:\n" + run.errors.substr(0, 3000);
        // Without an OpenGL ES context there is no driver to list the extensions of.
        if (row.needsGraphics && (run.output + run.errors).find("No graphics device") != std::string::npos)
            continue;
        EXPECT_EQ(run.exitStatus, row.exitStatus) << both;
        for (const std::string& text : row.output)
            EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << both;
        for (const std::string& text : row.errors)
            EXPECT_NE(run.errors.find(text), std::string::npos) << text << "\n" << both;
        for (const std::string& text : row.nowhere)
        {
            EXPECT_EQ(run.output.find(text), std::string::npos) << text << "\n" << both;
            EXPECT_EQ(run.errors.find(text), std::string::npos) << text << "\n" << both;
        }
    }
}
}

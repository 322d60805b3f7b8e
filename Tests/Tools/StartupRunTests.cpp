/*
 * Runs the player three times over one data folder and one temporary preferences file, and reads
 * the save data stamp back after each run. The order matters: the first run creates the stamp, the
 * second must leave it single and unchanged, and the third starts from a stamp the test has edited
 * to an older value.
 */
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using kestrum::test::ProgramRun;
using kestrum::test::ReadWholeFile;
using kestrum::test::RunCommand;
using kestrum::test::TemporaryFolder;
using kestrum::test::WriteWholeFile;

// The leading newline ties the key to the start of a line, so a longer key that ends in the same
// words does not match.
constexpr char kStampLine[] = "\nsaveDataVersion=";

// The start-up sample laid out once for the folder.
std::string BuildStartup(const TemporaryFolder& folder)
{
    const std::string data = kestrum::test::DataFolderOf(folder);
    const ProgramRun run = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                      "/Game/Startup.json' '" + data + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return data;
}

// The configuration folder lies inside the temporary one, so runs given the same folder share
// their preferences and the user's own stay untouched.
ProgramRun RunStartup(const TemporaryFolder& folder, const std::string& data)
{
    return kestrum::test::RunPlayer(data, "-headless -frames 30 -verbose",
                                    "XDG_CONFIG_HOME='" + folder.Path() + "/config'");
}

std::string PreferencesPath(const TemporaryFolder& folder)
{
    return folder.Path() + "/config/com.kestrum.player/UserDefaults.txt";
}

// The stamp's text in the saved preferences; "none" without one.
std::string SavedStamp(const TemporaryFolder& folder)
{
    // The added newline lets a stamp on the very first line match too.
    const std::string saved = "\n" + ReadWholeFile(PreferencesPath(folder));
    const size_t at = saved.find(kStampLine);
    if (at == std::string::npos)
        return "none";
    // The array's size includes its terminating zero, hence the - 1. On a last line without a
    // newline, the search gives npos and substr takes the rest of the text.
    const size_t start = at + sizeof(kStampLine) - 1;
    return saved.substr(start, saved.find('\n', start) - start);
}

TEST(StartupRunTest, TheFirstRunRegistersTheStoresAndStampsTheSaveDataAndLaterRunsKeepTheStamp)
{
    TemporaryFolder folder;
    const std::string data = BuildStartup(folder);

    const ProgramRun first = RunStartup(folder, data);
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    EXPECT_EQ(first.output.find("Exception"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("StartupProbe: game store registered, settings store registered"), std::string::npos)
        << first.output;
    EXPECT_NE(first.output.find("Advertising id: "), std::string::npos) << first.output;
    EXPECT_EQ(SavedStamp(folder), "1.0");

    const ProgramRun second = RunStartup(folder, data);
    ASSERT_EQ(second.exitStatus, 0) << second.output;
    EXPECT_EQ(SavedStamp(folder), "1.0");
    EXPECT_EQ(kestrum::test::CountOccurrences(ReadWholeFile(PreferencesPath(folder)), kStampLine), 1u);

    // Without upgrade steps an older stamp already says what the data is: it is kept.
    std::string saved = ReadWholeFile(PreferencesPath(folder));
    // The 3 is the length of "1.0".
    saved.replace(saved.find(std::string(kStampLine) + "1.0"), sizeof(kStampLine) - 1 + 3,
                  std::string(kStampLine) + "0.9");
    WriteWholeFile(PreferencesPath(folder), saved);
    const ProgramRun older = RunStartup(folder, data);
    ASSERT_EQ(older.exitStatus, 0) << older.output;
    EXPECT_EQ(SavedStamp(folder), "0.9");
}
}

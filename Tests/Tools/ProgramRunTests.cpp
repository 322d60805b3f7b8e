// The harness's runs of the programs: what one run keeps leaves the user's preferences and the
// next run alone.

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace kestrum::test;

namespace
{
// Whether anything at all was written under the path.
bool HoldsAFile(const std::string& path)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error))
    {
        if (entry.is_regular_file())
            return true;
    }
    return false;
}

TEST(ProgramRunTest, APlayerRunKeepsItsPreferencesOutOfTheUsersUnlessItNamesAFolder)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    // The preferences folder of the user who runs the tests.
    const std::string user = folder.Path() + "/user-config";
    const ScopedEnvironment userPreferences("XDG_CONFIG_HOME", user.c_str());

    const ProgramRun plain = RunPlayer(data, "-batchmode -frames 3");
    ASSERT_EQ(plain.exitStatus, 0) << plain.output;
    EXPECT_FALSE(HoldsAFile(user)) << "a run of the harness wrote the user's preferences";

    const ProgramRun named = RunPlayer(data, "-batchmode -frames 3", PreferencesIn(folder));
    ASSERT_EQ(named.exitStatus, 0) << named.output;
    EXPECT_TRUE(HoldsAFile(folder.Path() + "/config")) << "the folder the run named keeps its preferences";
    EXPECT_FALSE(HoldsAFile(user));
}
}

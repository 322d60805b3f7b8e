/*
 * Checks that BuildDataFolder gives every folder here the same files as a direct run of the
 * builder program, and that a change in one folder reaches no other. FilesBelow turns a folder
 * into a map from relative path to bytes, so whole layouts compare with a single equality, and the
 * direct run supplies the reference. A description that cannot be built has to fail each time it
 * is asked for.
 */
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace
{
using kestrum::test::BuildDataFolder;
using kestrum::test::DataFolderOf;
using kestrum::test::ReadWholeFile;
using kestrum::test::RunCommand;
using kestrum::test::TemporaryFolder;

// Every file below the folder, by its path there, with its bytes.
std::map<std::string, std::string> FilesBelow(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = ReadWholeFile(entry.path().string());
    }
    return files;
}

// A description whose builder writes a file beside its data folder too.
const std::string kDescription = KESTRUM_SAMPLE_SCENE;

TEST(DataFolderLayoutTest, EachLayoutIsTheBuildersOwnAndATestsChangeStaysInItsFolder)
{
    TemporaryFolder first;
    TemporaryFolder second;
    TemporaryFolder fresh;
    EXPECT_EQ(BuildDataFolder(first, kDescription), DataFolderOf(first));
    BuildDataFolder(second, kDescription);
    const auto run =
        RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + kDescription + "' '" + DataFolderOf(fresh) + "'");
    ASSERT_EQ(run.exitStatus, 0) << run.output;

    // The builder's outputs: the data folder and the files it writes beside it.
    const auto built = FilesBelow(fresh.Path());
    // Keeps the comparisons below from passing on empty maps, and makes sure that a file beside
    // the data folder takes part in them.
    ASSERT_GT(built.size(), 1u);
    ASSERT_EQ(built.count("Info.plist"), 1u);
    EXPECT_EQ(FilesBelow(first.Path()), built);
    EXPECT_EQ(FilesBelow(second.Path()), built);

    // Overwriting one file and deleting the data folder would show in the second or third folder
    // if they shared files with the first.
    kestrum::test::WriteWholeFile(first.Path() + "/Info.plist", "changed by a test");
    std::filesystem::remove_all(DataFolderOf(first));
    TemporaryFolder third;
    BuildDataFolder(third, kDescription);
    EXPECT_EQ(FilesBelow(third.Path()), built);
    EXPECT_EQ(FilesBelow(second.Path()), built);
}

TEST(DataFolderLayoutTest, ADescriptionTheBuilderRefusesFailsEveryTestThatAsksForItWithTheBuildersOutput)
{
    TemporaryFolder fixtures;
    const std::string description = fixtures.Path() + "/missing.json";
    // Asked twice, so that the second request must report the builder's output as well and not
    // pass quietly after the first failure.
    for (int ask = 0; ask < 2; ++ask)
    {
        TemporaryFolder folder;
        EXPECT_NONFATAL_FAILURE(BuildDataFolder(folder, description), "missing.json");
        EXPECT_FALSE(std::filesystem::exists(DataFolderOf(folder)));
    }
}
}

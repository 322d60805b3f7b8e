/*
 * Checks the helpers that limit a run of the test program to one source folder: matching a source
 * path against a folder, matching a test name against a filter, and rewriting GoogleTest's filter
 * flag for a folder. That flag is process-wide, so the tests that call RunOnlyTestsOfFolder hold a
 * guard that puts the old value back. The call narrows whatever filter is set at that moment, so
 * each check of the narrowed result sets its own first.
 */
#include "Tests/Support/TestFolderFilter.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrum::test;

namespace
{
TEST(TestFolderFilterTest, TellsWhetherASourceFileLiesInAFolder)
{
    struct Case
    {
        const char* file;
        const char* folder;
        bool inside;
    };
    // The folder has to follow a path component that is exactly Tests, and its own components must
    // match whole: OtherTests, JobsExtra and Audio/Jobs all fail. Subfolders count as inside, but
    // a path that ends at the folder itself does not.
    const Case cases[] = {
        {"/src/Tests/Runtime/Jobs/JobQueueTests.cpp", "Runtime/Jobs", true},
        {"Tests/Runtime/Jobs/JobQueueTests.cpp", "Runtime/Jobs", true},
        {"/src/Tests/Runtime/Jobs/Fences/FenceTests.cpp", "Runtime/Jobs", true},
        // A batch file of the build includes its sources through a relative path.
        {"SourceBatches/RuntimeLayerTests/../../../Tests/Runtime/Jobs/JobQueueTests.cpp", "Runtime/Jobs", true},
        {"/src/Tests/Runtime/JobsExtra/JobQueueTests.cpp", "Runtime/Jobs", false},
        {"/src/Tests/Runtime/Audio/Jobs/MixJobTests.cpp", "Runtime/Jobs", false},
        {"/src/Tests/Runtime/Jobs", "Runtime/Jobs", false},
        {"/src/OtherTests/Classes/TouchTests.cpp", "Classes", false},
        {"/src/Tests/Runtime/Classes/TouchTests.cpp", "Classes", false},
        {"/src/Tests/Classes/TouchTests.cpp", "Classes", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + " in " + c.folder);
        EXPECT_EQ(IsInTestFolder(c.file, c.folder), c.inside);
    }
}

TEST(TestFolderFilterTest, ReadsFiltersAsGoogleTestDoes)
{
    struct Case
    {
        const char* name;
        const char* filter;
        bool passes;
    };
    // Patterns after the minus exclude, including those behind a further colon. With nothing in
    // front of the minus, all names are selected first, so "-Other.*" passes. A pattern must cover
    // the whole name: "Suite.Te?" is one character short, and "Suite.*" does not match a name that
    // starts with "Prefix/".
    const Case cases[] = {
        {"Suite.Test", "", true},
        {"Suite.Test", "*", true},
        {"Suite.Test", "Suite.*", true},
        {"Suite.Test", "Other.*", false},
        {"Suite.Test", "Other.*:Suite.Test", true},
        {"Suite.Test", "Suite.Tes?", true},
        {"Suite.Test", "Suite.Te?", false},
        {"Suite.Test", "*.Test", true},
        {"Suite.Test", "S*e*t", true},
        {"Suite.Test", "-Suite.*", false},
        {"Suite.Test", "-Other.*", true},
        {"Suite.Test", "Suite.*-Suite.Test", false},
        {"Suite.Test", "Suite.*-Other.*:Suite.T*", false},
        {"Prefix/Suite.Test/3", "Prefix/Suite.*", true},
        {"Prefix/Suite.Test/3", "Suite.*", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " against \"" + c.filter + "\"");
        EXPECT_EQ(PassesTestFilter(c.name, c.filter), c.passes);
    }
}

// Restores the run's filter, which the checks below narrow as a folder's run would.
class RunFilterKeeper
{
public:
    RunFilterKeeper() : m_Filter(GTEST_FLAG_GET(filter)) {}
    // Runs even when a failed ASSERT leaves the test early, so the narrowed filter does not
    // outlive the test.
    ~RunFilterKeeper() { GTEST_FLAG_SET(filter, m_Filter); }
    // A copy would set the filter a second time when it is destroyed.
    RunFilterKeeper(const RunFilterKeeper&) = delete;
    RunFilterKeeper& operator=(const RunFilterKeeper&) = delete;

private:
    std::string m_Filter;
};

TEST(TestFolderFilterTest, ANamedFolderRunsItsOwnSuitesOnly)
{
    const RunFilterKeeper keeper;
    // Starts from all tests, so that the result does not depend on the filter the program was
    // started with.
    GTEST_FLAG_SET(filter, "*");
    ASSERT_TRUE(RunOnlyTestsOfFolder("Runtime/CoreServices"));
    const std::string narrowed = GTEST_FLAG_GET(filter);
    // This file's suite is kept whole, as one pattern, and nothing of a folder beside it is.
    EXPECT_NE(narrowed.find("TestFolderFilterTest.*"), std::string::npos) << narrowed;
    EXPECT_EQ(narrowed.find("GoldenImageTest"), std::string::npos) << narrowed;

    // A filter given with the folder narrows the folder's run further.
    GTEST_FLAG_SET(filter, "TestFolderFilterTest.Reads*");
    ASSERT_TRUE(RunOnlyTestsOfFolder("Runtime/CoreServices"));
    // Just one test of the suite matches, so it is listed by its full name instead of the pattern
    // for the whole suite.
    EXPECT_EQ(GTEST_FLAG_GET(filter), "TestFolderFilterTest.ReadsFiltersAsGoogleTestDoes");

    GTEST_FLAG_SET(filter, "NoSuchSuite.*");
    ASSERT_TRUE(RunOnlyTestsOfFolder("Runtime/CoreServices"));
    // An empty filter would select everything, so a selection without tests has to be written as
    // one that excludes all.
    EXPECT_EQ(GTEST_FLAG_GET(filter), "-*");
}

TEST(TestFolderFilterTest, AFolderWithoutTestsOfTheProgramIsAnError)
{
    const RunFilterKeeper keeper;
    // Keeps the expected error message out of the test output and lets the check below see that it
    // names the folder.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(RunOnlyTestsOfFolder("No/Such/Folder"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Tests/No/Such/Folder/"), std::string::npos);
}
}

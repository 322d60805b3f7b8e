#include "Game/Views/Services/AttachTrackedJob.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using CreationSiteTest = kestrum::test::ScriptMathTest;

std::string FileOf(const CreationSite& site)
{
    return site.file != nullptr ? site.file->ToUtf8() : "<none>";
}

TEST_F(CreationSiteTest, TheSiteIsTheFirstFrameOutsideTheInnermostFramesFile)
{
    const std::vector<corvane::StackFrameInfo> frames = {
        {nullptr, "/game/Assets/Jobs/Tracker.cs", 10},
        {nullptr, "/game/Assets/Jobs/Tracker.cs", 20},
        {nullptr, "/game/Assets/Screens/Shop.cs", 33},
        {nullptr, "/game/Assets/Screens/Root.cs", 44},
    };
    // The data path "/game/Assets" keeps the file from "Assets" on.
    const CreationSite site = DescribeCreationSite(frames, corvane::String::New("/game/Assets"));
    EXPECT_EQ(FileOf(site), "Assets/Screens/Shop.cs");
    EXPECT_EQ(site.line, 33);

    const CreationSite none = DescribeCreationSite({frames[0], frames[1]}, corvane::String::New("/game/Assets"));
    EXPECT_EQ(FileOf(none), "<none>");
    EXPECT_EQ(none.line, 0);
    EXPECT_EQ(FileOf(DescribeCreationSite({}, nullptr)), "<none>");
}

TEST_F(CreationSiteTest, AStartIndexOutsideTheFileNameIsClampedInsteadOfRaising)
{
    struct Case
    {
        const char* what;
        const char* dataPath;
        const char* file;
        const char* expected;
    };
    const Case cases[] = {
        {"data path shorter than the folder name", "/a", "/a/Shop.cs", "/a/Shop.cs"},
        {"no data path", nullptr, "Shop.cs", "Shop.cs"},
        {"data path longer than the file", "/a/very/long/data/path/Assets", "x/Shop.cs", ""},
        {"start exactly at the end", "/abcdefAssets", "/abcdef", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<corvane::StackFrameInfo> frames = {{nullptr, "Tracker.cs", 1}, {nullptr, c.file, 2}};
        corvane::String* dataPath = c.dataPath != nullptr ? corvane::String::New(c.dataPath) : nullptr;
        CreationSite site;
        EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { site = DescribeCreationSite(frames, dataPath); }), "");
        EXPECT_EQ(FileOf(site), c.expected);
        EXPECT_EQ(site.line, 2);
    }
}

TEST_F(CreationSiteTest, LinkingANullJobOrHolderRaises)
{
    auto* job = static_cast<TrackedJob*>(corvane::NewObject(corvane::ClassOf<TrackedJob>()));
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { LinkHolderAndJob(nullptr, job); }), "NullReferenceException");
}
}

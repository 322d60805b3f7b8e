/*
 * Runs pairs of owner path and stored path through ResolveStreamedDataPath and checks the returned
 * flag, the output string and the console together. A refused path must return false, leave the
 * output empty and be reported once, while an accepted one must not be reported. An empty stored
 * path is refused too, but silently.
 */
#include "Runtime/Serialization/Files/StreamingInfo.h"

#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

namespace
{
TEST(StreamingInfoTest, StoredPathsResolveInsideTheOwningFilesFolder)
{
    struct Row
    {
        const char* owner;
        const char* stored;
        const char* resolved; // null: refused
    };
    // Relative paths are joined to the owner's folder: for /app/Data/level0, sub/level0.resS
    // becomes /app/Data/sub/level0.resS. The folder must match as a whole component, so
    // /app/DataOther is refused although it begins with /app/Data, and backslashes count as
    // separators when looking for parent steps.
    const Row rows[] = {
        {"/app/Data/sharedobjects0.assets", "sharedobjects0.assets.resS", "/app/Data/sharedobjects0.assets.resS"},
        {"/app/Data/sharedobjects0.assets", "/app/Data/sharedobjects0.assets.resS",
         "/app/Data/sharedobjects0.assets.resS"},
        {"/app/Data/level0", "sub/level0.resS", "/app/Data/sub/level0.resS"},
        {"archive:/ARC-1234/ARC-1234", "archive:/ARC-1234/ARC-1234.resS", "archive:/ARC-1234/ARC-1234.resS"},
        {"archive:/ARC-1234/ARC-1234", "ARC-1234.resS", "archive:/ARC-1234/ARC-1234.resS"},
        {"level0", "level0.resS", "level0.resS"},
        {"/app/Data/level0", "/etc/passwd", nullptr},
        {"/app/Data/level0", "../Library/secret.db", nullptr},
        {"/app/Data/level0", "sub/../../x.resS", nullptr},
        {"/app/Data/level0", "sub\\..\\..\\x.resS", nullptr},
        {"/app/Data/level0", "/app/Data/../Data2/x.resS", nullptr},
        {"/app/Data/level0", "/app/DataOther/x.resS", nullptr},
        {"archive:/ARC-1234/ARC-1234", "archive:/ARC-9999/ARC-9999.resS", nullptr},
        {"archive:/ARC-1234/ARC-1234", "mem:/secret", nullptr},
        {"/app/Data/level0", "C:secret", nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.stored);
        kestrum::test::ConsoleCapture console;
        // Starts non-empty, so a refusal passes only if the call clears the string itself.
        CoreString resolved("left over");
        const bool accepted = ResolveStreamedDataPath(row.owner, row.stored, resolved);
        if (row.resolved != nullptr)
        {
            EXPECT_TRUE(accepted);
            EXPECT_STREQ(resolved.c_str(), row.resolved);
            EXPECT_EQ(console.Count("leaves the file's folder"), 0);
        }
        else
        {
            EXPECT_FALSE(accepted);
            EXPECT_TRUE(resolved.empty());
            EXPECT_EQ(console.Count("leaves the file's folder"), 1);
        }
    }

    // No stored path: nothing to resolve and nothing to report.
    kestrum::test::ConsoleCapture console;
    CoreString resolved;
    EXPECT_FALSE(ResolveStreamedDataPath("/app/Data/level0", "", resolved));
    EXPECT_EQ(console.Text(), "");
}
}

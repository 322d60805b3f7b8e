// The records script GUI wrappers own: rect offsets listed with the styles (the GUI module's close
// frees those still held) and freed once.

#include "Runtime/IMGUI/GUIStyleRecords.h"

#include <gtest/gtest.h>

TEST(GUIStyleRecordsTest, OwnedOffsetsAreListedAndFreedOnce)
{
    const size_t before = GetRectOffsetRecordCount();
    RectOffset* kept = NewRectOffsetRecord();
    RectOffset* dropped = NewRectOffsetRecord();
    EXPECT_EQ(kept->left, 0);
    EXPECT_EQ(GetRectOffsetRecordCount(), before + 2);
    DeleteRectOffsetRecord(dropped);
    EXPECT_EQ(GetRectOffsetRecordCount(), before + 1);
    // Not listed any more: nothing happens (a finaliser after the close would do this).
    DeleteRectOffsetRecord(dropped);
    DeleteRectOffsetRecord(nullptr);
    EXPECT_EQ(GetRectOffsetRecordCount(), before + 1);
    DeleteRectOffsetRecord(kept);
    EXPECT_EQ(GetRectOffsetRecordCount(), before);
}

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Serialization/Persistence/InstanceIDPages.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

namespace
{
using kestrum::test::EnsureMemoryManagerStarted;

// IDs on both sides of page boundaries, far apart, entered out of order and replaced; IDs that
// cannot be paged (not positive, odd) are never found; a page's room goes back with its last ID.
TEST(InstanceIDPages, FindsEveryEnteredIDAndFreesEmptiedPages)
{
    EnsureMemoryManagerStarted();
    const BaseAllocator& allocator = *GetMemoryLabelManager().GetAllocator(MemoryLabel::Serialization);
    const size_t before = allocator.GetAllocatedMemorySize();
    constexpr int32_t kPage = 2 * InstanceIDPages<int64_t>::kIDsPerPage;
    const int32_t ids[] = {kPage, kPage - 2, 2, kPage + 2, 2147483646, 3 * kPage - 2};
    {
        InstanceIDPages<int64_t> pages(-1);
        for (const int32_t id : ids)
            pages.Insert(id, id * int64_t(10));
        pages.Insert(2, 7);
        EXPECT_EQ(pages.size(), std::size(ids));
        for (const int32_t id : ids)
        {
            ASSERT_NE(pages.Find(id), nullptr) << id;
            EXPECT_EQ(*pages.Find(id), id == 2 ? 7 : id * int64_t(10)) << id;
        }
        for (const int32_t absent : {0, -2, -1, 3, kPage + 1, kPage + 4, 2147483644})
        {
            EXPECT_EQ(pages.Find(absent), nullptr) << absent;
            EXPECT_FALSE(pages.Erase(absent)) << absent;
        }
        const size_t full = allocator.GetAllocatedMemorySize();
        EXPECT_TRUE(pages.Erase(2147483646));
        EXPECT_FALSE(pages.Erase(2147483646));
        EXPECT_LT(allocator.GetAllocatedMemorySize(), full) << "its page held no other ID";
        EXPECT_TRUE(pages.Erase(kPage - 2));
        ASSERT_NE(pages.Find(2), nullptr) << "the page keeps its other IDs";
        EXPECT_EQ(pages.size(), std::size(ids) - 2);
        for (const int32_t id : {2, kPage, kPage + 2, 3 * kPage - 2})
            EXPECT_TRUE(pages.Erase(id));
        EXPECT_EQ(pages.size(), 0u);
        EXPECT_LT(allocator.GetAllocatedMemorySize(), before + 1024);
        pages.Insert(4, 40);
    }
    EXPECT_LE(allocator.GetAllocatedMemorySize(), before) << "destruction frees the pages left";
}
}

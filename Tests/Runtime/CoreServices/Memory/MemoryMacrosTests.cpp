/*
 * Checks the allocation macros against the allocator behind the Utility label. Three of the tests
 * read its live count first and compare against that starting value, so blocks already held under
 * the label do not matter. The small types each set up one hard case: a throwing constructor, a
 * second base or a wide alignment.
 */
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
struct Plain
{
    explicit Plain(int v) : value(v) {}
    int value;
};

struct Throwing
{
    Throwing() { throw std::runtime_error("constructor failed"); }
};

struct First
{
    virtual ~First() = default;
    long a = 1;
};

struct Second
{
    virtual ~Second() { ++destroyed; }
    long b = 2;
    static inline int destroyed = 0;
};

struct Both : First, Second
{
    long c = 3;
};

struct alignas(64) Wide
{
    char bytes[64];
};

BaseAllocator* Utility()
{
    return GetMemoryLabelManager().GetAllocator(MemoryLabel::Utility);
}

TEST(MemoryMacros, NewAndDeleteUseTheLabel)
{
    const int live = Utility()->GetNumberOfAllocations();
    Plain* plain = KS_NEW(Plain, MemoryLabel::Utility)(42);
    EXPECT_EQ(plain->value, 42);
    EXPECT_TRUE(Utility()->Contains(plain));
    EXPECT_EQ(Utility()->GetNumberOfAllocations(), live + 1);
    KS_DELETE(plain, MemoryLabel::Utility);
    EXPECT_EQ(Utility()->GetNumberOfAllocations(), live);

    Wide* wide = KS_NEW(Wide, MemoryLabel::Utility);
    // An address aligned to only 16, such as 80, would leave 16 here and fail.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    KS_DELETE(wide, MemoryLabel::Utility);
}

TEST(MemoryMacros, ThrowingConstructorGivesTheMemoryBack)
{
    const int live = Utility()->GetNumberOfAllocations();
    // The throw leaves the test no pointer to free, so the block has to be released within the
    // macro's expression.
    EXPECT_THROW(KS_NEW(Throwing, MemoryLabel::Utility)(), std::runtime_error);
    EXPECT_EQ(Utility()->GetNumberOfAllocations(), live);
}

TEST(MemoryMacros, DeleteThroughASecondaryBaseFreesTheWholeObject)
{
    const int live = Utility()->GetNumberOfAllocations();
    Second* object = KS_NEW(Both, MemoryLabel::Utility)();
    // Second sits behind First inside Both, so object points past the start of the block. The
    // dynamic_cast to void* yields the start of the complete object.
    EXPECT_NE(static_cast<void*>(object), dynamic_cast<void*>(object));
    Second::destroyed = 0;
    KS_DELETE(object, MemoryLabel::Utility);
    EXPECT_EQ(Second::destroyed, 1);
    EXPECT_EQ(Utility()->GetNumberOfAllocations(), live);
}

TEST(MemoryMacros, RawBlocks)
{
    char* block = static_cast<char*>(KS_MALLOC(10, MemoryLabel::Utility));
    // Index 9 is the last of the 10 bytes, so finding it after the move to 5000 shows the old
    // contents were kept to their end.
    block[9] = 'z';
    block = static_cast<char*>(KS_REALLOC(block, 5000, MemoryLabel::Utility));
    EXPECT_EQ(block[9], 'z');
    EXPECT_EQ(Utility()->GetPtrSize(block), 5000u);
    KS_FREE(block, MemoryLabel::Utility);
    void* aligned = KS_MALLOC_ALIGNED(8, 256, MemoryLabel::Utility);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u);
    KS_FREE(aligned, MemoryLabel::Utility);
}
}

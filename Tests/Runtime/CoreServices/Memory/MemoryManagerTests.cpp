/*
 * Checks the labelled allocation calls from two sides. Tests that run in the shared process use a
 * recording allocator behind a custom label, or the built-in allocators, to see which allocator a
 * request reaches, with what size and alignment, and what is logged. Tests that depend on how the
 * allocators are set up or taken down run in a child process, print a short summary there and have
 * the parent match it against a pattern. Such checks mark the main thread and then call
 * ThreadInitialize, some after allocating from the bootstrap allocator first.
 */
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/DebugAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Memory/StackAllocator.h"
#include "Runtime/CoreServices/Memory/TLSAllocator.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/CoreServices/Utilities/CommandLine.h"
#include "Tests/Support/RecordingAllocator.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The sanitizers are detected in two ways, by __has_feature and by a predefined macro, as
// compilers differ in which they offer. The __has_feature test is nested because a preprocessor
// without it could not parse the call, even behind a defined() in the same condition.
#define KESTRUM_TEST_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KESTRUM_TEST_ADDRESS_SANITIZER 1
#endif
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KESTRUM_TEST_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define KESTRUM_TEST_THREAD_SANITIZER 1
#endif
#ifdef KESTRUM_TEST_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using kestrum::test::ConsoleCapture;
using kestrum::test::RecordingAllocator;

// Gives each test a fresh recording allocator and the custom label that leads to it, so the
// recorded calls come from that test alone.
class CustomLabelTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_GE(ToInt(label), kFirstCustomMemoryLabel); }

    // Must stay declared before label, which is initialised from it; members are built in
    // declaration order.
    RecordingAllocator allocator{SIZE_MAX};
    const MemoryLabel label = allocator.Label();
};

// These two sizes lie on either side of the overflow limit: the first is rejected before an
// allocator is called, the second still reaches the allocator, which has to refuse it.
constexpr size_t kOverflowingSize = SIZE_MAX - 60000 + 1; // 2^64 - 60000
constexpr size_t kPassingSize = SIZE_MAX - 70000 + 1;     // 2^64 - 70000

// One request and everything it should cause: the call that reaches the allocator, the result and
// the log output. The expected size and alignment are compared only when expectedCall is set.
struct BoundaryRow
{
    const char* name;
    bool reallocate; // through ReallocateWithLabel with a live block
    size_t size;
    int alignment;
    // Bit 0 means the request may fail: an overflow is then logged as a warning instead of an
    // error, and a refusal by the allocator is not logged.
    int options;
    bool refuse;              // the allocator gives null
    const char* expectedCall; // null: the allocator is not called
    size_t expectedSize;
    int expectedAlignment;
    int expectedLogLine;  // 0: nothing logged
    int expectedLogLevel; // console level: 0 error, 2 warning
};

// Alignments are raised to a multiple of 16, so 4 becomes 16, 40 becomes 48 and 64 is unchanged. A
// size of 0 means different things on the two paths: allocating gives a block of 1 byte, while
// reallocating frees the block and returns null.
const BoundaryRow kBoundaryRows[] = {
    {"size 0 becomes 1", false, 0, 4, 0, false, "Allocate", 1, 16, 0, 0},
    {"alignment 40 becomes 48", false, 100, 40, 0, false, "Allocate", 100, 48, 0, 0},
    {"alignment 64 stays", false, 100, 64, 0, false, "Allocate", 100, 64, 0, 0},
    {"overflow is an error", false, kOverflowingSize, 16, 0, false, nullptr, 0, 0, 1088, 0},
    {"overflow may fail is a warning", false, kOverflowingSize, 16, 1, false, nullptr, 0, 0, 1092, 2},
    {"just below overflow reaches the allocator", false, kPassingSize, 16, 1, true, "Allocate", kPassingSize, 16, 0, 0},
    {"refusal without bit 0 reports", false, kPassingSize, 16, 0, true, "Allocate", kPassingSize, 16, 1046, 0},
    {"realloc overflow is an error", true, kOverflowingSize, 16, 0, false, nullptr, 0, 0, 1166, 0},
    {"realloc overflow may fail is a warning", true, kOverflowingSize, 16, 1, false, nullptr, 0, 0, 1170, 2},
    {"realloc rounds the alignment", true, 200, 4, 0, false, "Reallocate", 200, 16, 0, 0},
    {"realloc size 0 frees", true, 0, 16, 0, false, "Deallocate", 0, 0, 0, 0},
};

TEST_F(CustomLabelTest, AllocateAndReallocateBoundaries)
{
    for (const BoundaryRow& row : kBoundaryRows)
    {
        SCOPED_TRACE(row.name);
        void* block = nullptr;
        // The block for a reallocation is made before recording is reset and refusal is switched
        // on, so this step neither counts as a call nor fails.
        if (row.reallocate)
        {
            block = AllocateWithLabel(64, 16, label, 0, "test", 1);
            ASSERT_NE(block, nullptr);
            memset(block, 0x5A, 64);
        }
        allocator.ClearRequests();
        allocator.SetRefusing(row.refuse);
        ConsoleCapture console;

        void* result = row.reallocate
                           ? ReallocateWithLabel(block, row.size, row.alignment, label, row.options, "test", 7)
                           : AllocateWithLabel(row.size, row.alignment, label, row.options, "test", 7);

        if (row.expectedCall == nullptr)
        {
            EXPECT_TRUE(allocator.Calls().empty());
        }
        else
        {
            const std::vector<RecordingAllocator::Call> calls = allocator.Calls();
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].operation, row.expectedCall);
            EXPECT_EQ(calls[0].size, row.expectedSize);
            EXPECT_EQ(calls[0].alignment, row.expectedAlignment);
        }
        // A null result is also right when the request turned into a free, so a Deallocate row
        // does not count as a success although the allocator was called.
        const bool shouldSucceed =
            row.expectedCall != nullptr && !row.refuse && std::string(row.expectedCall) != "Deallocate";
        EXPECT_EQ(result != nullptr, shouldSucceed);

        if (row.expectedLogLine == 0)
        {
            EXPECT_EQ(console.Text(), "");
        }
        else
        {
            // The closing parenthesis ends the number, so a search for 1046 cannot match a longer
            // number that begins with the same digits.
            const std::string line = "Line: " + std::to_string(row.expectedLogLine) + ")";
            bool found = false;
            for (const ConsoleCapture::Line& entry : console.Entries())
            {
                if (entry.text.find(line) != std::string::npos)
                {
                    found = true;
                    EXPECT_EQ(entry.level, row.expectedLogLevel);
                }
            }
            EXPECT_TRUE(found) << console.Text();
        }

        // Refusal has to end here, before the next row: a reallocation row allocates its starting
        // block before it sets its own refusal state. The refused row at 1046 is followed by such
        // a row.
        allocator.SetRefusing(false);
        // Three endings are possible. A result is freed, a block whose reallocation failed is
        // checked and freed, and a block already released by the size 0 row is left alone, since
        // reading or freeing it again would be invalid. The inner conditional keeps a null
        // expectedCall out of the std::string constructor.
        if (result != nullptr)
            FreeWithLabel(result, label);
        else if (block != nullptr && std::string(row.expectedCall ? row.expectedCall : "") != "Deallocate")
        {
            // A failed reallocation leaves the block as it was.
            EXPECT_EQ(static_cast<unsigned char*>(block)[63], 0x5A);
            FreeWithLabel(block, label);
        }
    }
}

// Refuses a request that passes the overflow check, so that the report comes from the allocator's
// failure. The size printed is 2^64 - 70000, which is 18446744073709481616. The text is matched up
// to the first "used: ", as the figures after it vary from run to run.
TEST_F(CustomLabelTest, OutOfMemoryReportNamesSizeLabelAndPlace)
{
    allocator.SetRefusing(true);
    ConsoleCapture console;
    EXPECT_EQ(AllocateWithLabel(kPassingSize, 16, label, 0, "Widget.cpp", 77), nullptr);
    const std::string text = console.Text();
    EXPECT_NE(text.find("Could not allocate memory: System out of memory!\n"
                        "Trying to allocate: 18446744073709481616B with 16 alignment. MemoryLabel: Custom\n"
                        "Allocation happend at: Line:77 in Widget.cpp\n"
                        "Memory overview\n\n[ ALLOC_DEFAULT ] used: "),
              std::string::npos)
        << text;
    // Printed to the console, then logged as an error at line 1046.
    ASSERT_EQ(console.Entries().size(), 2u);
    // The first entry is the plain console print, which has a level of its own; the second is the
    // logged error, recognised by its line number.
    EXPECT_EQ(console.Entries()[0].level, 5);
    EXPECT_NE(console.Entries()[1].text.find("(Filename:  Line: 1046)"), std::string::npos);
}

TEST_F(CustomLabelTest, NullAndForeignFrees)
{
    // A null free must stop before the allocator, so not even a call with a null pointer may be
    // recorded.
    FreeWithLabel(nullptr, label);
    EXPECT_TRUE(allocator.Calls().empty());

    // A custom label's block freed with another label is found by the owner search.
    void* block = AllocateWithLabel(48, 16, label, 0, "test", 1);
    // Drops the record of the allocation, so that the single call counted below can only be the
    // free.
    allocator.ClearRequests();
    FreeWithLabel(block, MemoryLabel::Default);
    ASSERT_EQ(allocator.Calls().size(), 1u);
    EXPECT_EQ(allocator.Calls()[0].operation, "Deallocate");
}

TEST(MemoryManager, CrossLabelFreeIsServedByTheOwner)
{
    MemoryLabelManager& manager = GetMemoryLabelManager();
    BaseAllocator* gfx = manager.GetAllocator(MemoryLabel::Texture);
    // Texture and Default have to resolve to different allocators, or the free further down would
    // not cross from one to another.
    ASSERT_STREQ(gfx->GetName(), "ALLOC_GFX");
    EXPECT_STREQ(manager.GetAllocator(MemoryLabel::Particles)->GetName(), "ALLOC_DEFAULT");
    const size_t usedBefore = gfx->GetAllocatedMemorySize();

    void* texture = AllocateWithLabel(1000, 16, MemoryLabel::Texture, 0, __FILE__, __LINE__);
    ASSERT_NE(texture, nullptr);
    // The allocator counts the 1000 bytes asked for, without header or padding, so the total can
    // be compared exactly.
    EXPECT_EQ(gfx->GetAllocatedMemorySize(), usedBefore + 1000);
    EXPECT_EQ(manager.GetAllocatorContainingPtr(texture), gfx);

    FreeWithLabel(texture, MemoryLabel::Default);
    EXPECT_EQ(gfx->GetAllocatedMemorySize(), usedBefore);
    // The freed pointer is passed as an address to look up and is not dereferenced.
    EXPECT_FALSE(gfx->Contains(texture));
}

// The calling thread's temporary stack declines a block it does not hold, so the owner frees it.
TEST(MemoryManager, ATemporaryFreeOfAnotherAllocatorsBlockReachesItsOwner)
{
    BaseAllocator* gfx = GetMemoryLabelManager().GetAllocator(MemoryLabel::Texture);
    void* texture = AllocateWithLabel(1000, 16, MemoryLabel::Texture, 0, __FILE__, __LINE__);
    ASSERT_NE(texture, nullptr);
    // Capturing starts after the allocation, so the empty text speaks for the free alone: handing
    // the block on to its owner logs nothing.
    ConsoleCapture console;
    FreeWithLabel(texture, MemoryLabel::TempAlloc);
    EXPECT_FALSE(gfx->Contains(texture));
    EXPECT_EQ(console.Text(), "");
}

// A sized free (sized operator delete) reaches the block's owner whichever label made it.
TEST(MemoryManager, SizedFreeReachesTheOwner)
{
    MemoryLabelManager& manager = GetMemoryLabelManager();
    // The sizes include 0, for which operator new must still return a block. The Texture row is
    // freed under NewDelete, a label it was not allocated with.
    const struct
    {
        MemoryLabel allocatedWith;
        size_t size;
    } cases[] = {{MemoryLabel::NewDelete, 100},
                 {MemoryLabel::NewDelete, 0},
                 {MemoryLabel::NewDelete, 5000},
                 {MemoryLabel::Texture, 100}};
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << ToInt(testCase.allocatedWith) << " size " << testCase.size);
        BaseAllocator* owner = manager.GetAllocator(testCase.allocatedWith);
        void* block = testCase.allocatedWith == MemoryLabel::NewDelete
                          ? ::operator new(testCase.size)
                          : AllocateWithLabel(testCase.size, 16, testCase.allocatedWith, 0, __FILE__, __LINE__);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(manager.GetAllocatorContainingPtr(block), owner);
        FreeWithLabelSized(block, testCase.size, MemoryLabel::NewDelete);
        EXPECT_FALSE(owner->Contains(block));
    }
    // Nothing is compared here; the call only has to return, because deleting a null pointer is
    // allowed.
    FreeWithLabelSized(nullptr, 16, MemoryLabel::NewDelete);
}

TEST(MemoryManager, ReallocateMovesBlocksBetweenAllocators)
{
    // The bytes 0 to 31 differ from one another, so a copy that is shifted or cut short shows up
    // in the comparison after the move.
    char* block = static_cast<char*>(AllocateWithLabel(32, 16, MemoryLabel::Texture, 0, __FILE__, __LINE__));
    for (int i = 0; i < 32; ++i)
        block[i] = static_cast<char>(i);
    char* moved = static_cast<char*>(ReallocateWithLabel(block, 64, 16, MemoryLabel::Default, 0, __FILE__, __LINE__));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(GetMemoryLabelManager().GetAllocatorContainingPtr(moved),
              GetMemoryLabelManager().GetAllocator(MemoryLabel::Default));
    // Only the first 32 bytes are compared: the block grew from 32 to 64, and the added half has
    // no defined content.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(moved[i], static_cast<char>(i));
    FreeWithLabel(moved, MemoryLabel::Default);
}

TEST(MemoryManager, ReallocateNullAllocatesAndSizeZeroFrees)
{
    // A null block turns the call into a plain allocation, and a size of 0 turns it into a free
    // that returns null, much as with realloc.
    void* block = ReallocateWithLabel(nullptr, 40, 16, MemoryLabel::Utility, 0, __FILE__, __LINE__);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(GetMemoryLabelManager().GetAllocator(MemoryLabel::Utility)->Contains(block));
    EXPECT_EQ(ReallocateWithLabel(block, 0, 16, MemoryLabel::Utility, 0, __FILE__, __LINE__), nullptr);
    EXPECT_FALSE(GetMemoryLabelManager().GetAllocator(MemoryLabel::Utility)->Contains(block));
}

TEST(MemoryManager, ThrowingNewNeverReturnsNull)
{
    ConsoleCapture console;
    // Hidden from the compiler, which would warn about the size.
    volatile size_t huge = kOverflowingSize;
    // Stays null throughout: the exception leaves operator new before the assignment can happen.
    void* result = nullptr;
    EXPECT_THROW(result = ::operator new(huge), std::bad_alloc);
    EXPECT_THROW(result = ::operator new[](huge), std::bad_alloc);
    EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
    EXPECT_EQ(result, nullptr);
    // One message per call: the single, the array and the nothrow form log once each, so neither
    // form reports twice by passing through another.
    EXPECT_EQ(console.Count("Overflow in memory allocator."), 3);
}

// The configurations below need a process of their own: the allocators are created once.
class MemoryManagerSetup : public ::testing::Test
{
protected:
    // In the threadsafe style the child starts the test program anew instead of continuing from a
    // fork, so it does not inherit allocators that earlier tests have already created.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // Joins the registered names with commas in index order, so that one string shows the number,
    // the order and the identity of the allocators.
    static std::string AllocatorNames()
    {
        MemoryLabelManager& manager = GetMemoryLabelManager();
        std::string names;
        for (int i = 0; i < manager.GetAllocatorCount(); ++i)
            names += std::string(i ? "," : "") + manager.GetRegisteredAllocator(i)->GetName();
        return names;
    }

    // Runs the check in a fresh process; it prints its findings, which must match.
    template<class Check>
    static void InFreshProcess(Check check, const char* expected)
    {
        // The check returns text because a failed assertion in the child would not count in the
        // parent. EXPECT_EXIT matches what the child wrote to stderr, and expected is a regular
        // expression, so literal parentheses in it need escaping. _exit ends the child without
        // running static destructors, which keeps their effects out of the result.
        EXPECT_EXIT(
            {
                fprintf(stderr, "%s\n", check().c_str());
                fflush(stderr);
                _exit(0);
            },
            ::testing::ExitedWithCode(0), expected);
    }
};

TEST_F(MemoryManagerSetup, NormalSetUpListsSevenAllocatorsInOrder)
{
    InFreshProcess(
        [] {
            SetCurrentThreadAsMainThread();
            GetMemoryLabelManager().ThreadInitialize(0);
            std::string overview;
            GetMemoryLabelManager().PrintMemoryOverview(overview);
            std::string check = AllocatorNames();
            // rfind with position 0 tests for a prefix. A wrong overview adds words after the last
            // name, where the pattern demands the end of the line, so the test fails.
            if (overview.rfind("Memory overview\n\n[ ALLOC_DEFAULT ] used: ", 0) != 0)
                check += " bad overview";
            return check;
        },
        "^ALLOC_DEFAULT,ALLOC_TEMP_JOB,IOS new_delete,ALLOC_GAMEOBJECT,ALLOC_GFX,ALLOC_PROFILER,ALLOC_TEMP_THREAD\n");
}

TEST_F(MemoryManagerSetup, DebugAllocatorServesEveryLabel)
{
    InFreshProcess(
        [] {
            // The option has to be parsed before ThreadInitialize, since the allocators are
            // created there and not again later.
            static const char* arguments[] = {"player", "-DebugAllocator", "1"};
            ParseCommandLine(3, arguments);
            SetCurrentThreadAsMainThread();
            MemoryLabelManager& manager = GetMemoryLabelManager();
            manager.ThreadInitialize(0);
            std::string check = AllocatorNames();
            DebugAllocator* debug = static_cast<DebugAllocator*>(manager.GetRegisteredAllocator(0));
            check += " mode " + std::to_string(static_cast<int>(debug->GetProtectionMode()));
            for (int label = 0; label < kBuiltinMemoryLabelCount; ++label)
            {
                // A request for 0 bytes is raised to 1, which is why the recorded size is compared
                // with 1. A label is named in the output only when it is not served, so the
                // expected text lists none.
                void* block = AllocateWithLabel(0, 16, ToMemoryLabel(label), 0, __FILE__, __LINE__);
                if (manager.GetAllocatorContainingPtr(block) != debug || debug->GetPtrSize(block) != 1)
                    check += " label " + std::to_string(label) + " not served";
                FreeWithLabel(block, ToMemoryLabel(label));
            }
            // operator new has a minimum of its own: 0 bytes become 4 here, where the labelled
            // call gives 1.
            void* object = ::operator new(0);
            check += " new(0) " + std::to_string(debug->GetPtrSize(object));
            ::operator delete(object);
            // The pattern accepts any number here, because the process's own objects, such as the
            // strings built in this check, may be counted too.
            check += " live " + std::to_string(debug->GetNumberOfAllocations());
            return check;
        },
        "^ALLOC_DEBUG,ALLOC_TEMP_THREAD mode 1 new\\(0\\) 4 live [0-9]+\n");
}

TEST_F(MemoryManagerSetup, BootstrapBlockIsFreedAfterSetUp)
{
    InFreshProcess(
        [] {
            MemoryLabelManager& manager = GetMemoryLabelManager();
            // No set-up has run yet, so the three allocations below come from the bootstrap
            // allocator. Its temporary count covers the TempJobAlloc and the TempOverflow block
            // but not the Default one: 2 at first, then 1 once temp is freed.
            BaseAllocator* bootstrap = manager.GetBootstrapAllocator();
            void* early = AllocateWithLabel(100, 16, MemoryLabel::Default, 0, __FILE__, __LINE__);
            void* temp = AllocateWithLabel(10, 16, MemoryLabel::TempJobAlloc, 0, __FILE__, __LINE__);
            void* overflow = AllocateWithLabel(100, 16, MemoryLabel::TempOverflow, 0, __FILE__, __LINE__);
            std::string check =
                std::string(bootstrap->GetName()) + " temp " + std::to_string(manager.GetBootstrapTempCount());
            FreeWithLabel(temp, MemoryLabel::TempJobAlloc);
            check += "," + std::to_string(manager.GetBootstrapTempCount());
            // Both figures are taken after temp is freed, so the later drop covers just early and
            // overflow: 2 blocks and 2 * 112 = 224 bytes.
            const size_t used = bootstrap->GetAllocatedMemorySize();
            const int32_t live = bootstrap->GetNumberOfAllocations();

            SetCurrentThreadAsMainThread();
            manager.ThreadInitialize(0);
            FreeWithLabel(early, MemoryLabel::Default);
            FreeWithLabel(overflow, MemoryLabel::TempOverflow);
            // The bootstrap heap charges each pooled block's size: 100 bytes rounded to 112.
            const size_t usedDrop = used - bootstrap->GetAllocatedMemorySize();
            const int32_t liveDrop = live - bootstrap->GetNumberOfAllocations();
            check += " live drop " + std::to_string(liveDrop) + " used drop " + std::to_string(usedDrop);
            return check;
        },
        "^ALLOC_FALLBACK temp 2,1 live drop 2 used drop 224\n");
}

TEST_F(MemoryManagerSetup, TempAllocBlockFromBeforeSetUpGoesBackToTheBootstrapHeap)
{
    InFreshProcess(
        [] {
            MemoryLabelManager& manager = GetMemoryLabelManager();
            BaseAllocator* bootstrap = manager.GetBootstrapAllocator();
            // Three blocks are made before set-up and treated differently after it: one is freed
            // as TempAlloc, one as TempJobAlloc, and one is resized before its free.
            void* early = AllocateWithLabel(100, 16, MemoryLabel::TempAlloc, 0, __FILE__, __LINE__);
            void* grown = AllocateWithLabel(100, 16, MemoryLabel::TempAlloc, 0, __FILE__, __LINE__);
            void* job = AllocateWithLabel(100, 16, MemoryLabel::TempJobAlloc, 0, __FILE__, __LINE__);
            memset(grown, 0x5A, 100);
            const int32_t live = bootstrap->GetNumberOfAllocations();

            SetCurrentThreadAsMainThread();
            manager.ThreadInitialize(0);
            // Fetched after ThreadInitialize, and used to show that the old blocks are not charged
            // to the stack's overflow.
            StackAllocator* stack = TLSAllocator<StackAllocator>::GetCurrentAllocator();
            ConsoleCapture console;
            FreeWithLabel(early, MemoryLabel::TempAlloc);
            FreeWithLabel(job, MemoryLabel::TempJobAlloc);
            // Resized after set-up, the block keeps its bytes and stays with the heap that made it.
            grown = ReallocateWithLabel(grown, 4000, 16, MemoryLabel::TempAlloc, 0, __FILE__, __LINE__);
            // Byte 99 is the last of the original 100, so finding the pattern there shows that the
            // copy reached the end of the old content.
            std::string check =
                bootstrap->Contains(grown) && static_cast<uint8_t*>(grown)[99] == 0x5A ? "kept" : "lost";
            FreeWithLabel(grown, MemoryLabel::TempAlloc);
            // The drop is 3, for early, job and grown: resizing replaces a block and leaves the
            // number of live ones the same.
            check += " live drop " + std::to_string(live - bootstrap->GetNumberOfAllocations());
            check += " logged " + std::to_string(console.Entries().size());
            check += " overflow " + std::to_string(stack->GetOverflowBytes());
            check += " temp " + std::to_string(manager.GetBootstrapTempCount());

            // The stack still grows after a frame that outgrew it.
            const size_t blockSize = stack->GetBlockSize();
            void* large = AllocateWithLabel(blockSize + 1, 16, MemoryLabel::TempAlloc, 0, __FILE__, __LINE__);
            FreeWithLabel(large, MemoryLabel::TempAlloc);
            manager.ThreadTempAllocFrameMaintenance();
            check += stack->GetBlockSize() > blockSize ? " grows" : " stuck";
            return check;
        },
        "^kept live drop 3 logged 0 overflow 0 temp 0 grows\n");
}

// Bytes the process's heap holds for its callers, as the heap itself counts them.
size_t HeapBytesInUse()
{
#ifdef KESTRUM_TEST_ADDRESS_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    // uordblks counts the bytes in use inside the heap and hblkhd those in separate mappings.
    // Adding them keeps a large block in the total wherever malloc placed it.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// Each label's large block comes from the system heap itself, not a mapping of its own, and the
// heap keeps it once freed, so that the next one of its size (a texture loaded again) takes the
// same pages instead of fresh ones that fault.
TEST_F(MemoryManagerSetup, LargeBlocksOfEveryLabelStayInTheHeapForReuse)
{
#if defined(KESTRUM_TEST_ADDRESS_SANITIZER) || defined(KESTRUM_TEST_THREAD_SANITIZER)
    GTEST_SKIP() << "the sanitizer's heap takes the place of the system heap";
#else
    InFreshProcess(
        [] {
            SetCurrentThreadAsMainThread();
            GetMemoryLabelManager().ThreadInitialize(0);
            std::string check;
            // Each label's block is larger than the one before, past what the heap learnt from it.
            size_t largeSize = 0;
            for (MemoryLabel label : {MemoryLabel::Texture, MemoryLabel::File, MemoryLabel::BaseObject,
                                      MemoryLabel::NewDelete, MemoryLabel::Default})
            {
                largeSize += size_t(4) << 20;
                // hblkhd grows only if the block gets a mapping of its own, which tells the two
                // sources apart.
                const size_t mappedBefore = mallinfo2().hblkhd;
                void* block = AllocateWithLabel(largeSize, 16, label, 0, __FILE__, __LINE__);
                memset(block, 1, largeSize);
                const bool mapped = mallinfo2().hblkhd > mappedBefore;
                // arena is the memory the heap has obtained from the system. A fall after the free
                // means pages were handed back, and a rise during the second allocation of that
                // size means the kept pages were not reused.
                const size_t heapInUse = mallinfo2().arena;
                FreeWithLabel(block, label);
                const size_t heapFreed = mallinfo2().arena;
                FreeWithLabel(AllocateWithLabel(largeSize, 16, label, 0, __FILE__, __LINE__), label);
                check += std::string(mapped ? " mapped" : " heap") + (heapFreed < heapInUse ? " returned" : " kept") +
                         (mallinfo2().arena > heapFreed ? " grew" : " reused");
            }
            return check;
        },
        "^( heap kept reused){5}\n");
#endif
}

// Objects made while the engine runs and deleted at the end of the process: one large, and many
// small ones of the sizes the operator-new allocator would otherwise keep for reuse (as it does
// with those freed before the clean-up).
TEST_F(MemoryManagerSetup, ObjectsDeletedAfterTheCleanupGoBackToTheSystemHeap)
{
    InFreshProcess(
        [] {
            SetCurrentThreadAsMainThread();
            MemoryLabelManager& manager = GetMemoryLabelManager();
            manager.ThreadInitialize(0);
            constexpr size_t kLargeSize = size_t(4) << 20;
            // Above what the system heap's per-thread cache holds (counted as in use while there).
            constexpr size_t kSmallSize = 2000;
            // No more than one size class would keep, so that none of them would reach the system.
            constexpr int kSmallCount = 32;
            // On the system heap, so that the list itself is not one of the objects.
            void** objects = static_cast<void**>(malloc((kSmallCount + 1) * sizeof(void*)));
            objects[0] = AllocateWithLabel(kLargeSize, 16, MemoryLabel::NewDelete, 0, __FILE__, __LINE__);
            for (int i = 1; i <= kSmallCount; ++i)
                objects[i] = AllocateWithLabel(kSmallSize, 16, MemoryLabel::NewDelete, 0, __FILE__, __LINE__);
            // Freed before the clean-up: kept for reuse until then.
            FreeWithLabel(AllocateWithLabel(kSmallSize, 16, MemoryLabel::NewDelete, 0, __FILE__, __LINE__),
                          MemoryLabel::NewDelete);
            // Clean-up comes in two steps, the manager's maintenance in clean-up mode and then
            // ThreadCleanup, while the objects in the list are still alive.
            manager.FrameMaintenance(FrameMaintenanceMode::kCleanup);
            manager.ThreadCleanup();
            // Measured after the clean-up, so that whatever the clean-up itself releases is not
            // credited to the deletions below.
            const size_t before = HeapBytesInUse();
            FreeWithLabel(objects[0], MemoryLabel::NewDelete);
            const size_t afterLarge = HeapBytesInUse();
            for (int i = 1; i <= kSmallCount; ++i)
                FreeWithLabel(objects[i], MemoryLabel::NewDelete);
            // Compared with at least, not equality, since the heap may count its own overhead per
            // block. The small blocks must give back 32 * 2000 = 64000 bytes or more.
            const bool largeReturned = before - afterLarge >= kLargeSize;
            const bool smallReturned = afterLarge - HeapBytesInUse() >= kSmallSize * kSmallCount;
            free(objects);
            // Both results are settled before this text is built, as building it may allocate and
            // shift the heap's figures.
            return std::string(largeReturned ? "large returned" : "large kept") + ", " +
                   (smallReturned ? "small returned" : "small kept");
        },
        "^large returned, small returned\n");
}

TEST_F(MemoryManagerSetup, MainThreadCleanupReturnsToTheBootstrapAllocator)
{
    InFreshProcess(
        [] {
            SetCurrentThreadAsMainThread();
            MemoryLabelManager& manager = GetMemoryLabelManager();
            manager.ThreadInitialize(0);
            std::string check = manager.IsActive() ? "active" : "inactive";
            // Uses the temporary stack once and returns the block, so that none is outstanding
            // when the thread is cleaned up.
            void* temp = AllocateWithLabel(64, 16, MemoryLabel::TempAlloc, 0, __FILE__, __LINE__);
            FreeWithLabel(temp, MemoryLabel::TempAlloc);
            manager.FrameMaintenance(FrameMaintenanceMode::kCleanup);
            manager.ThreadCleanup();
            check += manager.IsActive() ? " active" : " inactive";
            // After the clean-up no allocator is registered, and a label such as Texture resolves
            // to the bootstrap allocator again.
            check += " " + std::to_string(manager.GetAllocatorCount());
            check +=
                manager.GetAllocator(MemoryLabel::Texture) == manager.GetBootstrapAllocator() ? " bootstrap" : " other";
            // A later set-up on the main thread does not create the allocators again.
            manager.ThreadInitialize(0);
            check += " " + std::to_string(manager.GetAllocatorCount());
            // With the count still 0 after the second ThreadInitialize, a late request has to be
            // served and freed by the bootstrap allocator.
            void* late = AllocateWithLabel(64, 16, MemoryLabel::Default, 0, __FILE__, __LINE__);
            check += manager.GetBootstrapAllocator()->Contains(late) ? " late bootstrap" : " late elsewhere";
            FreeWithLabel(late, MemoryLabel::Default);
            return check;
        },
        "^active inactive 0 bootstrap 0 late bootstrap\n");
}
}

// The reading cursor over an in-memory block source with 16-byte blocks, each block its own heap
// buffer of exactly its length, so that AddressSanitizer catches any read outside a block.

#include "Runtime/Serialization/Caches/BlockCacheReader.h"
#include "Runtime/Serialization/Caches/MemoryCacherReadBlocks.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
using kestrum::test::ConsoleCapture;

// Drives a BlockCacheReader over small block sources and compares what it returns, where it stops,
// which blocks stay locked and how often it reports corruption. In the table test, a row's steps
// go through RunStep, which calls the reader and appends the bytes it got to one list, while
// TrackingBlocks logs the locks and direct reads arriving at the source. The other tests use block
// numbers beyond 32 bits and one reader reused for several objects. The locks are compared before
// End, because End releases the last block.
constexpr uint64_t kBlock = 16;
// The text is matched whole, so the path the sources report, 'none', is part of the expectation.
const char kCorrupted[] =
    "The file 'none' is corrupted! Remove it and launch kestrum again!\n[Position out of bounds!]";

// Byte p of the source is p (sources stay below 256 bytes).
struct BlockStorage
{
    explicit BlockStorage(uint64_t length)
    {
        // The last block is shorter when the length is no multiple of 16: length 100 gives six
        // blocks of 16 bytes and one of 4, starting at 96.
        for (uint64_t start = 0; start < length; start += kBlock)
        {
            const uint64_t size = std::min(kBlock, length - start);
            owned.push_back(std::make_unique<uint8_t[]>(size));
            for (uint64_t i = 0; i < size; ++i)
                owned.back()[i] = static_cast<uint8_t>(start + i);
            addresses.push_back(owned.back().get());
        }
    }
    // Owns the buffers; addresses lists the same buffers in block order as the plain pointers the
    // base reader takes, so both must live equally long.
    std::vector<std::unique_ptr<uint8_t[]>> owned;
    std::vector<uint8_t*> addresses;
};

// Records which blocks are locked and which direct reads are made; some blocks and direct reads
// can be made to fail, as a file block whose read failed does.
class TrackingBlocks : private BlockStorage, public MemoryCacherReadBlocks
{
public:
    // BlockStorage is a base, and the first one, because bases are built in order and before
    // members: addresses must be filled before its data pointer goes to MemoryCacherReadBlocks.
    TrackingBlocks(uint64_t length, std::set<int32_t> failingBlocks, bool failDirectReads)
        : BlockStorage(length),
          MemoryCacherReadBlocks(addresses.data(), length, kBlock),
          m_FailingBlocks(std::move(failingBlocks)),
          m_FailDirectReads(failDirectReads)
    {
    }

    // Inserting into the set fails if the block is already in it, which turns a second lock
    // without an unlock into a test failure.
    void LockCacheBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end) override
    {
        EXPECT_TRUE(locked.insert(blockIndex).second) << "block " << blockIndex << " locked twice";
        ++lockCalls;
        MemoryCacherReadBlocks::LockCacheBlock(blockIndex, begin, end);
        // An empty range, with the end at the begin, is how a block tells the cursor that it has
        // no bytes.
        if (m_FailingBlocks.count(blockIndex) != 0)
            *end = *begin;
    }
    void UnlockCacheBlock(int32_t blockIndex) override
    {
        EXPECT_EQ(locked.erase(blockIndex), 1u) << "block " << blockIndex << " unlocked but not locked";
    }
    // The request is logged before the outcome is decided, so a failing direct read shows up in
    // directReads too.
    bool DirectRead(void* destination, uint64_t position, size_t size) override
    {
        directReads.emplace_back(position, size);
        if (m_FailDirectReads)
        {
            memset(destination, 0, size);
            return false;
        }
        return MemoryCacherReadBlocks::DirectRead(destination, position, size);
    }

    // Holds the blocks locked at this moment, while lockCalls only grows; the difference between
    // two readings of lockCalls counts the locks made in between.
    std::set<int32_t> locked;
    int lockCalls = 0;
    std::vector<std::pair<uint64_t, size_t>> directReads;

private:
    std::set<int32_t> m_FailingBlocks;
    bool m_FailDirectReads;
};

// The operands depend on the operation: a is a position for SetPosition and ReadAt, a byte count
// for ReadDirect and Skip, and Check takes a position in a and a length in b.
enum class Op
{
    SetPosition,
    Read4,
    Read8,
    ReadAt4,
    ReadAt8,
    ReadDirect,
    Skip,
    Align,
    Check,
};

struct Step
{
    Op op;
    uint64_t a = 0;
    uint64_t b = 0;
};

typedef std::vector<int> Values;

// Since each source byte equals its position, the expected bytes follow from the position alone:
// Bytes(62, 4) is 62, 63, 64, 65.
Values Bytes(int first, int count)
{
    Values values;
    for (int i = 0; i < count; ++i)
        values.push_back(first + i);
    return values;
}

Values Zeros(int count)
{
    return Values(static_cast<size_t>(count), 0);
}

// Joins the expectations of successive reads in the order of the steps; the left side is a copy,
// so the operands stay unchanged.
Values operator+(Values a, const Values& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Marks rows that end corrupted, for which the final position is not compared.
constexpr uint64_t kAnyPosition = UINT64_MAX;

struct Row
{
    const char* name;
    uint64_t fileLength;
    // The object's range is independent of the source length and may be longer: a range of 128
    // over a source of 100 bytes tests the end of the source rather than the end of the object.
    uint64_t rangeStart;
    uint64_t rangeSize;
    std::set<int32_t> failingBlocks;
    bool failDirectReads;
    std::vector<Step> steps;
    Values bytes;
    uint64_t position;
    bool corrupted;
    // Compared after the last step but before End. A read that stops exactly at a block end keeps
    // that block: after reading 60 to 63 block 3 is still locked, not block 4.
    std::set<int32_t> lockedAfter;
    // Position and size of the reads expected to bypass the blocks. For 53 bytes from 35, the head
    // is 35 to 47 (13 bytes), blocks 3 and 4 go directly as {48, 32}, and the tail is 80 to 87 (8
    // bytes) in block 5.
    std::vector<std::pair<uint64_t, size_t>> directReads;
};

// Performs one step and appends whatever was read to bytes. Steps that read nothing append
// nothing, so their effect shows only in later reads, the position or the flag.
void RunStep(BlockCacheReader& reader, const Step& step, Values& bytes)
{
    auto append = [&bytes](const uint8_t* data, size_t count) {
        for (size_t i = 0; i < count; ++i)
            bytes.push_back(data[i]);
    };
    // Bounds the size a ReadDirect step may ask for; the largest in the rows is 70.
    uint8_t buffer[256] = {};
    switch (step.op)
    {
    case Op::SetPosition: reader.SetPosition(step.a); break;
    case Op::Read4:
    {
        // The value starts out non-zero, as do the other read targets here, so an expected zero
        // proves that the reader wrote it and did not just leave the target alone.
        uint32_t value = 0xAAAAAAAA;
        reader.Read(value);
        append(reinterpret_cast<uint8_t*>(&value), 4);
        break;
    }
    case Op::Read8:
    {
        uint64_t value = ~0ull;
        reader.Read(value);
        append(reinterpret_cast<uint8_t*>(&value), 8);
        break;
    }
    case Op::ReadAt4:
    {
        uint32_t value = 0xAAAAAAAA;
        reader.ReadAt(value, step.a);
        append(reinterpret_cast<uint8_t*>(&value), 4);
        break;
    }
    case Op::ReadAt8:
    {
        uint64_t value = ~0ull;
        reader.ReadAt(value, step.a);
        append(reinterpret_cast<uint8_t*>(&value), 8);
        break;
    }
    case Op::ReadDirect:
        memset(buffer, 0xAA, sizeof(buffer));
        reader.ReadDirect(buffer, step.a);
        append(buffer, step.a);
        break;
    case Op::Skip: reader.Skip(step.a); break;
    case Op::Align: reader.Align(); break;
    // The result is dropped; a refused check is seen through the out-of-bounds flag and the zeros
    // of the next read.
    case Op::Check: reader.CheckPositionInBounds(step.a, step.b); break;
    }
}

TEST(BlockCacheCursorTest, ReadsPositionsAndCorruption)
{
    // Refused reads give zeros for the whole value, even where some of its bytes exist: with block
    // 2 failing, a read at 30 gets no bytes 30 and 31 from block 1. The flag then stays, so the
    // later read at 4 is zero although block 0 is readable. In the huge length row, 8 +
    // (UINT64_MAX - 4) would wrap to 3 and look as if it lay inside the object.
    const Row rows[] = {
        {"a value across blocks 3 and 4 leaves block 4 locked",
         128,
         0,
         128,
         {},
         false,
         {{Op::SetPosition, 62}, {Op::Read4}},
         Bytes(62, 4),
         66,
         false,
         {4},
         {}},
        {"a read up to the block end stays in the block; the next changes blocks",
         128,
         0,
         128,
         {},
         false,
         {{Op::SetPosition, 60}, {Op::Read4}},
         Bytes(60, 4),
         64,
         false,
         {3},
         {}},
        {"the read after a block end changes blocks",
         128,
         0,
         128,
         {},
         false,
         {{Op::SetPosition, 60}, {Op::Read4}, {Op::Read4}},
         Bytes(60, 8),
         68,
         false,
         {4},
         {}},
        {"positioned reads inside, across and behind",
         128,
         0,
         128,
         {},
         false,
         {{Op::ReadAt8, 40}, {Op::ReadAt4, 14}, {Op::ReadAt4, 100}, {Op::Read4}},
         Bytes(40, 8) + Bytes(14, 4) + Bytes(100, 8),
         108,
         false,
         {6},
         {}},
        {"align from 13 to 16, from 16 nowhere",
         128,
         0,
         128,
         {},
         false,
         {{Op::Skip, 13}, {Op::Align}, {Op::Read4}, {Op::Align}},
         Bytes(16, 4),
         20,
         false,
         {1},
         {}},
        {"a skip across blocks",
         128,
         0,
         128,
         {},
         false,
         {{Op::Skip, 50}, {Op::Read4}},
         Bytes(50, 4),
         54,
         false,
         {3},
         {}},
        {"a direct read: head through the cache, whole blocks at once, tail through the cache",
         200,
         0,
         200,
         {},
         false,
         {{Op::SetPosition, 35}, {Op::ReadDirect, 53}},
         Bytes(35, 53),
         88,
         false,
         {5},
         {{48, 32}}},
        {"an object inside its first block: a read over its end gives zeros and one message",
         128,
         2,
         10,
         {},
         false,
         {{Op::ReadAt8, 8}, {Op::SetPosition, 14}, {Op::Read4}},
         Zeros(12),
         kAnyPosition,
         true,
         {0},
         {}},
        {"a position before the object's start",
         128,
         20,
         30,
         {},
         false,
         {{Op::SetPosition, 19}, {Op::Read4}},
         Zeros(4),
         kAnyPosition,
         true,
         {1},
         {}},
        {"a positioned read before the object's start, in the block the object starts in",
         128,
         20,
         30,
         {},
         false,
         {{Op::ReadAt4, 16}},
         Zeros(4),
         kAnyPosition,
         true,
         {1},
         {}},
        {"a read past the end of the source",
         100,
         0,
         128,
         {},
         false,
         {{Op::SetPosition, 96}, {Op::Read8}},
         Zeros(8),
         kAnyPosition,
         true,
         {6},
         {}},
        {"a skip out of the object",
         128,
         0,
         40,
         {},
         false,
         {{Op::Skip, 41}, {Op::Read4}},
         Zeros(4),
         kAnyPosition,
         true,
         {0},
         {}},
        {"a huge length does not wrap around the checks",
         128,
         0,
         128,
         {},
         false,
         {{Op::Check, 8, UINT64_MAX - 4}, {Op::Read4}},
         Zeros(4),
         kAnyPosition,
         true,
         {0},
         {}},
        {"a block that could not be read gives zeros, not stale bytes",
         128,
         0,
         128,
         {2},
         false,
         {{Op::ReadAt4, 4}, {Op::ReadAt4, 30}, {Op::ReadAt4, 40}, {Op::ReadAt4, 4}},
         Bytes(4, 4) + Zeros(12),
         kAnyPosition,
         true,
         {2},
         {}},
        {"a read starting inside a block that could not be read",
         128,
         0,
         128,
         {2},
         false,
         {{Op::ReadAt4, 40}},
         Zeros(4),
         kAnyPosition,
         true,
         {2},
         {}},
        {"after the flag the locked block's bytes are not read any more",
         128,
         0,
         128,
         {},
         false,
         {{Op::ReadAt4, 112}, {Op::ReadAt8, 124}, {Op::ReadAt4, 116}, {Op::Read4}},
         Bytes(112, 4) + Zeros(16),
         kAnyPosition,
         true,
         {7},
         {}},
        {"a direct read past the end of the source",
         100,
         0,
         128,
         {},
         false,
         {{Op::SetPosition, 48}, {Op::ReadDirect, 64}},
         Zeros(64),
         kAnyPosition,
         true,
         {3},
         {}},
        {"a failed direct read",
         128,
         0,
         128,
         {},
         true,
         {{Op::SetPosition, 16}, {Op::ReadDirect, 70}, {Op::Read4}},
         Zeros(74),
         kAnyPosition,
         true,
         {1},
         {{16, 64}}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ConsoleCapture console;
        TrackingBlocks source(row.fileLength, row.failingBlocks, row.failDirectReads);
        Values bytes;
        {
            // The inner scope destroys the reader before the source it points to.
            BlockCacheReader reader;
            reader.Init(&source, row.rangeStart, row.rangeSize);
            for (const Step& step : row.steps)
                RunStep(reader, step, bytes);
            EXPECT_EQ(reader.IsOutOfBounds(), row.corrupted);
            if (row.position != kAnyPosition)
            {
                EXPECT_EQ(reader.GetPosition(), row.position);
            }
            EXPECT_EQ(source.locked, row.lockedAfter);
            reader.End();
            EXPECT_TRUE(source.locked.empty());
        }
        EXPECT_EQ(bytes, row.bytes);
        EXPECT_EQ(source.directReads, row.directReads);
        // However many reads a corrupted row makes, one message is expected; the entry count below
        // also rules out any other output.
        EXPECT_EQ(console.Count(kCorrupted), row.corrupted ? 1 : 0);
        EXPECT_EQ(console.Entries().size(), row.corrupted ? 1u : 0u);
    }
}

// A source as long as a file of more blocks than 32-bit block numbers count; it holds no bytes.
class BeyondBlockNumbersSource : public CacheReaderBase
{
public:
    bool DirectRead(void* destination, uint64_t, size_t size) override
    {
        memset(destination, 0, size);
        return false;
    }
    // The index is recorded as it arrives, and the empty null range gives the reader nothing to
    // copy from.
    void LockCacheBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end) override
    {
        locked.insert(blockIndex);
        *begin = *end = nullptr;
    }
    void UnlockCacheBlock(int32_t blockIndex) override { locked.erase(blockIndex); }
    uint64_t GetCacheSize() const override { return kBlock; }
    CoreString GetPathName() const override { return CoreString("none"); }
    // Far longer than any position used below, so the length of the file cannot be what refuses
    // the read.
    uint64_t GetFileLength() const override { return UINT64_MAX / 2; }

    std::set<int32_t> locked;
};

TEST(BlockCacheCursorTest, APositionPastTheBlockNumbersIsRefusedInsteadOfWrapping)
{
    // The first byte of block 2147483648, one more than int32_t can hold. The position 32 bytes
    // further lies in block 2147483650, which would wrap to -2147483646.
    const uint64_t beyond = (static_cast<uint64_t>(INT32_MAX) + 1) * kBlock;
    for (const bool byOpening : {true, false})
    {
        SCOPED_TRACE(byOpening ? "opened there" : "moved there");
        ConsoleCapture console;
        BeyondBlockNumbersSource source;
        BlockCacheReader reader;
        // The range is large enough to contain the position in both cases: opening starts the
        // object there, moving starts it at 0 and goes there afterwards.
        reader.Init(&source, byOpening ? beyond + 32 : 0, UINT64_MAX / 4);
        if (!byOpening)
            reader.SetPosition(beyond + 32);
        uint32_t value = 0xAAAAAAAA;
        reader.Read(value);
        EXPECT_EQ(value, 0u);
        EXPECT_TRUE(reader.IsOutOfBounds());
        // Looks at the blocks locked at this point, so it has to run before End; an empty set
        // passes as well.
        for (const int32_t block : source.locked)
            EXPECT_GE(block, 0) << "no wrapped block number is ever asked for";
        reader.End();
        EXPECT_EQ(console.Count(kCorrupted), 1);
    }
}

// Objects read one after the other keep their block locked between them: the next object in the
// same block only moves the cursor, with its own range and a clean state; any other start, or
// another source, locks afresh.
TEST(BlockCacheCursorTest, AKeptBlockServesTheNextObjectOfTheSameSource)
{
    // One object read by the shared reader. The entries depend on their order, since each starts
    // from the block the one before it left locked.
    struct Object
    {
        const char* name;
        TrackingBlocks* source;
        uint64_t start, size;
        std::vector<Step> steps;
        Values bytes;
        bool corrupted;
        std::set<int32_t> lockedAfter;
        // The number of locks this object adds, not a running total.
        int lockCalls;
    };
    ConsoleCapture console;
    TrackingBlocks first(128, {}, false);
    TrackingBlocks second(128, {}, false);
    // The second object starts at 12 in the kept block 0 and needs one lock only when it passes
    // 16. The third, 24 to 27, lies in the kept block 1, so its refused read locks nothing. The
    // fourth reads 28 to 31 from block 1 and locks block 2 for the rest. The last two both use
    // block 5 but of different sources, so comparing block numbers alone would wrongly reuse the
    // first one's bytes.
    const Object objects[] = {
        {"an object inside block 0", &first, 2, 10, {{Op::Read8}}, Bytes(2, 8), false, {0}, 1},
        {"the next one starts in the kept block and reads past the last one's end",
         &first,
         12,
         10,
         {{Op::Read4}, {Op::Read4}},
         Bytes(12, 8),
         false,
         {1},
         1},
        {"a read past its end is corrupted", &first, 24, 4, {{Op::Read8}}, Zeros(8), true, {1}, 0},
        {"the object after it reads cleanly from the same block",
         &first,
         28,
         8,
         {{Op::Read8}},
         Bytes(28, 8),
         false,
         {2},
         1},
        {"a start in another block locks that one", &first, 80, 8, {{Op::Read4}}, Bytes(80, 4), false, {5}, 1},
        {"another source: the first one's block is unlocked",
         &second,
         81,
         8,
         {{Op::Read4}},
         Bytes(81, 4),
         false,
         {5},
         1},
    };
    BlockCacheReader reader;
    for (const Object& object : objects)
    {
        SCOPED_TRACE(object.name);
        const int lockCalls = object.source->lockCalls;
        // Init follows EndKeepingBlock without an End, so it is Init that either takes over the
        // kept block or gives it back; it also clears the flag left by a corrupted object.
        reader.Init(object.source, object.start, object.size);
        Values bytes;
        for (const Step& step : object.steps)
            RunStep(reader, step, bytes);
        EXPECT_EQ(bytes, object.bytes);
        EXPECT_EQ(reader.IsOutOfBounds(), object.corrupted);
        reader.EndKeepingBlock();
        EXPECT_EQ(object.source->locked, object.lockedAfter);
        EXPECT_EQ(object.source->lockCalls - lockCalls, object.lockCalls);
    }
    // The first source was released when the reader was opened on the second one, before any End.
    EXPECT_TRUE(first.locked.empty());
    reader.End();
    EXPECT_TRUE(second.locked.empty());
    EXPECT_EQ(console.Count(kCorrupted), 1);
}
}

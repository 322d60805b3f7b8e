/*
 * Checks the exact bytes the streamed writer produces and that the streamed and swapped readers
 * restore the values from them. Most tests fill an object, write it through its Transfer method,
 * compare size or bytes, and read into a second object whose starting state differs, so that the
 * read has to replace it. The stream holds no names, so writer and reader agree only because they
 * run the same Transfer method in the same order. Object references depend on the transfer options
 * and on an installed persistent manager, and the last test drives the cached writer directly to
 * look at its blocks.
 */
#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/Serialization/Files/StreamingInfo.h"
#include "Runtime/Serialization/Transfer/MathSerializeTraits.h"
#include "Runtime/TextRendering/CharacterInfo.h"
#include "Tests/Runtime/Serialization/TransferTestTypes.h"
#include "Tests/Support/FakePersistentManager.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Takes the value by copy, so the table below can pass temporaries and still hand WriteStreamed an
// object it may call the non-const Transfer on.
template<class T>
size_t StreamedSize(T value, uint32_t options = kNoTransferOptions)
{
    return WriteStreamed(value, options).size();
}

TEST(StreamedTransferTest, StreamedSizes)
{
    Holder<AnimationCurve> emptyCurve;
    Holder<std::vector<CoreString>> fontNames;
    fontNames.value = {CoreString("a"), CoreString("bcd")};
    Holder<CharacterInfo> glyph;
    Holder<CoreString> fiveBytes;
    fiveBytes.value = "abcde";
    Holder<std::vector<uint8_t>> sixBytes;
    sixBytes.value.assign(6, 1);
    Holder<dynamic_array<float>> threeFloats;
    // The elements may stay unset because only the size of the output is looked at.
    threeFloats.value.resize_uninitialized(3);

    struct Row
    {
        const char* what;
        size_t size;
        size_t expected;
    };
    // Each size is the sum of its parts. The behaviour is a 12-byte reference, one byte and 3 of
    // padding; while copying, the reference is left out. The font names are a 4-byte count, then 4
    // + 1 + 3 and 4 + 3 + 1 for the two strings, 20 in all. The glyph is 41 bytes of fields padded
    // to 44. The floats are 4 + 12 and need no padding.
    const Row rows[] = {
        {"behaviour", StreamedSize(BehaviourLayout()), 16},
        {"behaviour while copying", StreamedSize(BehaviourLayout(), kCopyingSerializedState), 4},
        {"byte then align", StreamedSize(ByteThenAlign()), 4},
        {"empty curve", StreamedSize(emptyCurve), 16},
        {"font names a, bcd", StreamedSize(fontNames), 20},
        {"glyph", StreamedSize(glyph), 44},
        {"string of 5", StreamedSize(fiveBytes), 12},
        {"6 bytes", StreamedSize(sixBytes), 12},
        {"3 floats", StreamedSize(threeFloats), 16},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.size, row.expected) << row.what;
}

TEST(StreamedTransferTest, BehaviourBytes)
{
    BehaviourLayout behaviour;
    behaviour.m_GameObject.SetInstanceID(-12);
    behaviour.m_Enabled = 1;
    const Bytes bytes = WriteStreamed(behaviour);
    // -12 is 0xFFFFFFF4, stored low byte first. The 8 path bytes after it stay 0, so the sign is
    // not carried into them; then come the enabled byte and 3 of padding.
    const Bytes expected = {0xF4, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(bytes, expected);

    BehaviourLayout read;
    // Cleared so that the 1 expected below has to come from the stream.
    read.m_Enabled = 0;
    EXPECT_EQ(ReadStreamed<StreamedReader>(read, bytes), 16u);
    EXPECT_EQ(read.m_GameObject.GetInstanceID(), -12) << "an instance ID round-trips without resolution";
    EXPECT_EQ(read.m_Enabled, 1);

    const Bytes copied = WriteStreamed(behaviour, kCopyingSerializedState);
    EXPECT_EQ(copied, (Bytes{1, 0, 0, 0}));
}

TEST(StreamedTransferTest, ReferencesAsFileAndPathIDGoThroughThePersistentManager)
{
    FakePersistentManager manager;
    // The bytes expected below show the last two arguments at work: instance 307 is stored as file
    // 3, path 7.
    manager.AddStoredObject(307, 18, 3, 7);

    BehaviourLayout behaviour;
    behaviour.m_GameObject.SetInstanceID(307);
    const Bytes bytes = WriteStreamed(behaviour, kReferencesAsFileAndPathID);
    // The file takes 4 bytes and the path 8, the same 12 bytes an instance ID fills without the
    // option, so the fields behind the reference do not move.
    const Bytes expected = {3, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(bytes, expected);

    BehaviourLayout read;
    ReadStreamed<StreamedReader>(read, bytes, kReferencesAsFileAndPathID);
    EXPECT_EQ(read.m_GameObject.GetInstanceID(), 307);

    // A reference the manager does not know reads as null.
    const Bytes unknown = {3, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    // The object still holds 307 from the read above, so 0 shows that an unknown reference
    // replaces the old value.
    ReadStreamed<StreamedReader>(read, unknown, kReferencesAsFileAndPathID);
    EXPECT_EQ(read.m_GameObject.GetInstanceID(), 0);
}

TEST(StreamedTransferTest, WithoutAPersistentManagerStoredReferencesAreNull)
{
    // The results below hold only with no manager installed; one left behind by another test would
    // change them, so stop here.
    ASSERT_EQ(GetInstalledPersistentManager(), nullptr);
    BehaviourLayout read;
    // A value other than 0 beforehand shows that the read sets the reference to null and does not
    // just leave it alone.
    read.m_GameObject.SetInstanceID(55);
    const Bytes bytes = {3, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    ReadStreamed<StreamedReader>(read, bytes, kReferencesAsFileAndPathID);
    EXPECT_EQ(read.m_GameObject.GetInstanceID(), 0);
    // Writing needs the manager too: without one, 55 goes out as file 0, path 0.
    read.m_GameObject.SetInstanceID(55);
    EXPECT_EQ(WriteStreamed(read, kReferencesAsFileAndPathID), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
}

// Everything at once, so that values cross the 16-byte blocks at every offset.
struct Everything
{
    // The first four fields take 1 + 1 + 2 + 4 bytes, so big starts at 8 and precise at 16 without
    // any padding.
    bool flag = true;
    int8_t small = -3;
    uint16_t word = 0xBEEF;
    int32_t number = -123456;
    uint64_t big = 0x0102030405060708ull;
    double precise = 1.0 / 3.0;
    float single = 2.5f;
    CoreString name = CoreString("a name longer than twenty-two bytes");
    std::vector<int16_t> shorts{1, -2, 3};
    std::vector<CoreString> names{CoreString("x"), CoreString("yz")};
    std::map<std::pair<uint16_t, uint16_t>, float> kerning{{{65, 86}, -1.5f}, {{84, 111}, -0.75f}};
    std::vector<std::pair<int32_t, float>> perCharacter{{1, 0.5f}};
    std::vector<CharacterInfo> glyphs = std::vector<CharacterInfo>(2);
    AnimationCurve curve;
    Rectf rect = Rectf(1, 2, 3, 4);
    // These are written without reference options, so the plain instance IDs are stored, the null
    // one included.
    std::vector<PPtr<FlareTag>> flares{PPtr<FlareTag>(-20), PPtr<FlareTag>(0)};
    StreamingInfo stream;

    static const char* GetTypeString() { return "Everything"; }

    // The order of these calls is the stream layout. A streamed reader cannot look a field up by
    // name, so moving a line changes the bytes for both directions.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(flag, "flag");
        transfer.Transfer(small, "small");
        transfer.Transfer(word, "word");
        transfer.Transfer(number, "number");
        transfer.Transfer(big, "big");
        transfer.Transfer(precise, "precise");
        transfer.Transfer(single, "single");
        transfer.Transfer(name, "name");
        transfer.Transfer(shorts, "shorts");
        // Three shorts are a 4-byte count and 6 bytes of data, which leaves the stream 2 bytes
        // past a multiple of 4. The count of names would start there without this call.
        transfer.Align();
        transfer.Transfer(names, "names");
        transfer.Transfer(kerning, "kerning");
        transfer.Transfer(perCharacter, "perCharacter");
        transfer.Transfer(glyphs, "glyphs");
        transfer.Transfer(curve, "curve");
        transfer.Transfer(rect, "rect");
        transfer.Transfer(flares, "flares");
        transfer.Transfer(stream, "stream");
    }
};

// Adds content to the members that start empty or at their defaults. The curve settings 1, 0 and 3
// all differ from the 2, 2 and 4 that an empty curve writes, so a setting that was not read would
// show.
Everything MakeEverything()
{
    Everything value;
    value.glyphs[0].index = 65;
    value.glyphs[0].uv = Rectf(0.25f, 0.5f, 0.125f, 0.0625f);
    value.glyphs[0].advance = 9.0f;
    value.glyphs[1].index = 66;
    value.glyphs[1].flipped = true;
    value.curve.m_Curve.push_back(Keyframe(0.0f, 1.0f));
    value.curve.m_Curve.push_back(Keyframe(2.0f, -1.0f));
    value.curve.m_Curve[1].inSlope = 0.5f;
    value.curve.m_PreInfinity = 1;
    value.curve.m_PostInfinity = 0;
    value.curve.m_RotationOrder = 3;
    value.stream.offset = 4096;
    value.stream.size = 1024;
    value.stream.path = "sharedobjects0.assets.resS";
    return value;
}

// Sizes are asserted before each indexed loop, because running on after a mismatch could index
// past the end of b. A failed assertion leaves only this helper, not the calling test. Floats are
// compared exactly, as a round trip copies their bits.
void ExpectSame(const Everything& a, const Everything& b)
{
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.small, b.small);
    EXPECT_EQ(a.word, b.word);
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.big, b.big);
    EXPECT_EQ(a.precise, b.precise);
    EXPECT_EQ(a.single, b.single);
    EXPECT_STREQ(a.name.c_str(), b.name.c_str());
    EXPECT_EQ(a.shorts, b.shorts);
    ASSERT_EQ(a.names.size(), b.names.size());
    for (size_t i = 0; i < a.names.size(); ++i)
        EXPECT_STREQ(a.names[i].c_str(), b.names[i].c_str());
    EXPECT_EQ(a.kerning, b.kerning);
    EXPECT_EQ(a.perCharacter, b.perCharacter);
    ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
    for (size_t i = 0; i < a.glyphs.size(); ++i)
    {
        EXPECT_EQ(a.glyphs[i].index, b.glyphs[i].index);
        EXPECT_EQ(a.glyphs[i].uv, b.glyphs[i].uv);
        EXPECT_EQ(a.glyphs[i].vert, b.glyphs[i].vert);
        EXPECT_EQ(a.glyphs[i].advance, b.glyphs[i].advance);
        EXPECT_EQ(a.glyphs[i].flipped, b.glyphs[i].flipped);
    }
    ASSERT_EQ(a.curve.m_Curve.size(), b.curve.m_Curve.size());
    for (size_t i = 0; i < a.curve.m_Curve.size(); ++i)
    {
        EXPECT_EQ(a.curve.m_Curve[i].time, b.curve.m_Curve[i].time);
        EXPECT_EQ(a.curve.m_Curve[i].value, b.curve.m_Curve[i].value);
        EXPECT_EQ(a.curve.m_Curve[i].inSlope, b.curve.m_Curve[i].inSlope);
        EXPECT_EQ(a.curve.m_Curve[i].outSlope, b.curve.m_Curve[i].outSlope);
    }
    EXPECT_EQ(a.curve.m_PreInfinity, b.curve.m_PreInfinity);
    EXPECT_EQ(a.curve.m_PostInfinity, b.curve.m_PostInfinity);
    EXPECT_EQ(a.curve.m_RotationOrder, b.curve.m_RotationOrder);
    EXPECT_EQ(a.rect, b.rect);
    EXPECT_EQ(a.flares, b.flares);
    EXPECT_EQ(a.stream.offset, b.stream.offset);
    EXPECT_EQ(a.stream.size, b.stream.size);
    EXPECT_STREQ(a.stream.path.c_str(), b.stream.path.c_str());
}

TEST(StreamedTransferTest, RoundTripAcrossBlockSizes)
{
    Everything original = MakeEverything();
    // With 16-byte blocks the longer fields run over several blocks. With 20, precise at offsets
    // 16 to 23 is itself split by a block end. 256 still needs two blocks for this record, and
    // 7168 holds all of it.
    for (size_t blockSize : {size_t(16), size_t(20), size_t(256), size_t(7168)})
    {
        SCOPED_TRACE(blockSize);
        const Bytes bytes = WriteStreamed(original, kNoTransferOptions, blockSize);
        ASSERT_EQ(bytes.size() % 4, 0u);
        Everything read;
        // A new Everything already holds these elements from its initialisers, so they are cleared
        // to make the read supply them.
        read.names.clear();
        read.kerning.clear();
        read.glyphs.clear();
        read.flares.clear();
        // Starts as true, so the check below also shows that the helper reported a result.
        bool outOfBounds = true;
        EXPECT_EQ(ReadStreamed<StreamedReader>(read, bytes, kNoTransferOptions, MemoryLabel::BaseObject, blockSize,
                                               &outOfBounds),
                  bytes.size());
        EXPECT_FALSE(outOfBounds);
        ExpectSame(original, read);
    }
}

TEST(StreamedTransferTest, SwappedReaderReadsTheOtherByteOrder)
{
    Everything original = MakeEverything();
    Bytes bytes = WriteStreamed(original);
    const TypeTree tree = BuildTypeTree(original, "Everything");
    StreamByteSwapper swapper(bytes);
    // The swapper moves by the sizes in the tree. Ending exactly at the last byte shows that the
    // tree accounts for the whole stream, padding included.
    ASSERT_EQ(swapper.Swap(TypeTreeIterator(&tree, 0), 0), bytes.size());
    EXPECT_NE(bytes, WriteStreamed(original));

    Everything read;
    read.names.clear();
    read.kerning.clear();
    read.glyphs.clear();
    read.flares.clear();
    EXPECT_EQ(ReadStreamed<SwappedStreamedReader>(read, bytes), bytes.size());
    ExpectSame(original, read);
}

TEST(StreamedTransferTest, CurveReadResetsTheCachesAndKeepsTheStoredKeyCount)
{
    Holder<AnimationCurve> stored;
    stored.value.m_Curve.push_back(Keyframe(0.0f, 1.0f));
    stored.value.m_Curve.push_back(Keyframe(1.0f, 2.0f));
    const Bytes bytes = WriteStreamed(stored);
    // A 4-byte count, two keys of four floats each, and three ints for the two infinity modes and
    // the rotation order.
    EXPECT_EQ(bytes.size(), 4u + 2 * 16 + 12);

    Holder<AnimationCurve> read;
    for (int i = 0; i < 5; ++i)
        read.value.m_Curve.push_back(Keyframe(static_cast<float>(i), 0.0f));
    // Index 3 is valid for the five keys here but past the end of the two-key curve about to be
    // read, so a cache that survived the read would point outside the keys.
    read.value.m_Cache.index = 3;
    read.value.m_Cache.time = 0.5f;
    read.value.m_ClampCache.time = 0.25f;
    ReadStreamed<StreamedReader>(read, bytes);
    EXPECT_EQ(read.value.m_Curve.size(), 2u);
    EXPECT_EQ(read.value.m_Curve[1].value, 2.0f);
    EXPECT_EQ(read.value.m_Cache.index, 0);
    EXPECT_TRUE(std::isinf(read.value.m_Cache.time));
    EXPECT_TRUE(std::isinf(read.value.m_ClampCache.time));

    // An empty curve writes one 0 count and three ints, and reads back empty.
    Holder<AnimationCurve> empty;
    const Bytes emptyBytes = WriteStreamed(empty);
    EXPECT_EQ(emptyBytes, (Bytes{0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0}));
    // The target still holds two keys from the read above, so a count of 0 has to remove them.
    ReadStreamed<StreamedReader>(read, emptyBytes);
    EXPECT_EQ(read.value.m_Curve.size(), 0u);
}

TEST(StreamedTransferTest, ReadContainersEndWithExactlyTheStoredCount)
{
    Holder<std::vector<int32_t>> stored;
    stored.value = {1, 2, 3, 4};
    const Bytes bytes = WriteStreamed(stored);

    // Capacity 10, size 2: rebuilt with capacity 4.
    Holder<std::vector<int32_t>> larger;
    // Assigning two elements afterwards does not give the reserved capacity back.
    larger.value.reserve(10);
    larger.value = {9, 9};
    ReadStreamed<StreamedReader>(larger, bytes);
    EXPECT_EQ(larger.value, stored.value);
    EXPECT_EQ(larger.value.capacity(), 4u);

    // Capacity exactly 4: resized in place.
    Holder<std::vector<int32_t>> exact;
    exact.value.reserve(4);
    // The address is kept because equal contents alone could not tell a resize in place from a new
    // allocation.
    const int32_t* storage = exact.value.data();
    ReadStreamed<StreamedReader>(exact, bytes);
    EXPECT_EQ(exact.value.data(), storage);
    EXPECT_EQ(exact.value, stored.value);

    // Shrinking: only the first count elements survive, in exact storage.
    Holder<std::vector<int32_t>> shrinking;
    shrinking.value = {5, 6, 7, 8, 9, 10};
    ReadStreamed<StreamedReader>(shrinking, bytes);
    EXPECT_EQ(shrinking.value, stored.value);
    EXPECT_EQ(shrinking.value.capacity(), 4u);

    // A dynamic array without a buffer takes the transfer's label and reserves exactly.
    Holder<dynamic_array<int32_t>> array;
    ReadStreamed<StreamedReader>(array, bytes, kNoTransferOptions, MemoryLabel::Font);
    EXPECT_EQ(array.value.get_memory_label(), MemoryLabel::Font);
    EXPECT_EQ(array.value.size(), 4u);
    EXPECT_EQ(array.value.capacity(), 4u);
    EXPECT_EQ(array.value[3], 4);

    // Bytes read in one copy across blocks fill every element, those added by the read as well.
    Holder<dynamic_array<uint8_t>> blob;
    // The data starts behind the 4-byte count and is longer than three blocks, so the copy has to
    // be done in pieces. The extra 5 keep its length off a block multiple.
    blob.value.resize_uninitialized(3 * kestrum::test::kTestBlockSize + 5);
    for (size_t i = 0; i < blob.value.size(); ++i)
        blob.value[i] = static_cast<uint8_t>(i * 7 + 3);
    const Bytes blobBytes = WriteStreamed(blob);
    Holder<dynamic_array<uint8_t>> blobRead;
    // Two old elements make the read cover both kinds: those already there and those it adds.
    blobRead.value.push_back(0xEE);
    blobRead.value.push_back(0xEE);
    ReadStreamed<StreamedReader>(blobRead, blobBytes);
    EXPECT_EQ(std::vector<uint8_t>(blobRead.value.begin(), blobRead.value.end()),
              std::vector<uint8_t>(blob.value.begin(), blob.value.end()));

    // Glyphs added by a read start value-initialised.
    Holder<std::vector<CharacterInfo>> glyphs;
    glyphs.value.resize(3);
    glyphs.value[2].index = 7;
    const Bytes glyphBytes = WriteStreamed(glyphs);
    Holder<std::vector<CharacterInfo>> fresh;
    ReadStreamed<StreamedReader>(fresh, glyphBytes);
    ASSERT_EQ(fresh.value.size(), 3u);
    // Glyph 0 was never touched, so this is the default index, and it must not be confused with
    // the 7 set on glyph 2.
    EXPECT_EQ(fresh.value[0].index, 0xFFFFFFFFu);
    EXPECT_EQ(fresh.value[2].index, 7u);
}

TEST(StreamedTransferTest, TypelessDataIsCountBytesAndAlignment)
{
    TypelessBlock image;
    image.bytes = {1, 2, 3, 4, 5};
    image.after = 77;
    const Bytes bytes = WriteStreamed(image);
    // Count 5, five bytes, three of padding up to offset 12, then 77 as a 4-byte integer.
    EXPECT_EQ(bytes, (Bytes{5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0, 77, 0, 0, 0}));

    TypelessBlock read;
    ReadStreamed<StreamedReader>(read, bytes);
    EXPECT_EQ(read.bytes, image.bytes);
    EXPECT_EQ(read.after, 77);

    // Swapped: the count is reversed, the bytes are not.
    Bytes swapped = {0, 0, 0, 5, 1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 77};
    TypelessBlock readSwapped;
    ReadStreamed<SwappedStreamedReader>(readSwapped, swapped);
    EXPECT_EQ(readSwapped.bytes, image.bytes);
    EXPECT_EQ(readSwapped.after, 77);
}

TEST(StreamedTransferTest, WriterCrossesBlocksAndAligns)
{
    // A 4-byte write that ends exactly at the end of the first block moves on to the next block.
    Holder<std::vector<int32_t>> value;
    // The count and three integers are 16 bytes, exactly one block of the sink below.
    value.value = {1, 2, 3};
    Bytes bytes;
    VectorCacheWriter sink(bytes, 16);
    StreamedWriter writer;
    writer.GetCachedWriter().Init(&sink);
    // Transfers by hand instead of through WriteStreamed, so the writer can be examined before it
    // is completed.
    value.Transfer(writer);
    EXPECT_EQ(writer.GetCachedWriter().GetPosition(), 16u);
    // One block is still held although all 16 bytes are written; CompleteWriting has to release
    // it.
    EXPECT_EQ(sink.lockedBlocks, 1);
    EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    EXPECT_EQ(sink.lockedBlocks, 0);
    // The block that was entered but not filled adds nothing to the output.
    EXPECT_EQ(bytes.size(), 16u);
}
}

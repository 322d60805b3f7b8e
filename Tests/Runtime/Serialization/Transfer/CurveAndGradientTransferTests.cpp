/*
 * Checks how gradients and animation curves are stored, and what a read does with values that
 * cannot be right. A filled object is written to bytes, the bytes or the type tree are compared
 * with numbers worked out by hand, and the streamed, swapped or converting reader reads them back.
 * The repair tests store bad key counts, key times or a bad rotation order and expect the read
 * itself to leave a usable object. The fixture registers the basic type conversions before each
 * test and clears them afterwards.
 */
#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/CoreServices/Math/Gradient.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Runtime/Serialization/TypeTrees/BasicTypeConversions.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
class CurveAndGradientTransferTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterBasicTypeConversions(); }
    // The converters belong to the reader class, not to one reader, so they would otherwise
    // outlive the test.
    void TearDown() override { TypeTreeConvertingReader::ClearConverters(); }
};

// Fills all slots, the unused ones too: key 2 is (20, 21, 22, 23) with times 2001 and 4002. The
// counts 3 and 4 differ, so exchanging the two count bytes would show.
Gradient SampleGradient()
{
    Gradient gradient;
    gradient.m_NumColorKeys = 3;
    gradient.m_NumAlphaKeys = 4;
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
    {
        gradient.m_Keys[i] =
            ColorRGBA32(uint8_t(10 * i), uint8_t(10 * i + 1), uint8_t(10 * i + 2), uint8_t(10 * i + 3));
        gradient.m_ColorKeyTimes[i] = uint16_t(1000 * i + 1);
        gradient.m_AlphaKeyTimes[i] = uint16_t(2000 * i + 2);
    }
    return gradient;
}

// Compares whole arrays, so slots past the key counts must survive a round trip as well.
void ExpectSameGradient(const Gradient& a, const Gradient& b)
{
    EXPECT_EQ(memcmp(a.m_Keys, b.m_Keys, sizeof(a.m_Keys)), 0);
    EXPECT_EQ(memcmp(a.m_ColorKeyTimes, b.m_ColorKeyTimes, sizeof(a.m_ColorKeyTimes)), 0);
    EXPECT_EQ(memcmp(a.m_AlphaKeyTimes, b.m_AlphaKeyTimes, sizeof(a.m_AlphaKeyTimes)), 0);
    EXPECT_EQ(a.m_NumColorKeys, b.m_NumColorKeys);
    EXPECT_EQ(a.m_NumAlphaKeys, b.m_NumAlphaKeys);
}

TEST_F(CurveAndGradientTransferTest, GradientTreeHasItsKeysTimesAndCounts)
{
    Gradient gradient;
    const TypeTree tree = BuildTypeTree(gradient, Gradient::GetTypeString());
    // The 66 bytes are 8 keys of 4, 16 times of 2 and 2 counts of 1. The padding that follows in
    // the stream is not part of the node's size.
    std::vector<ExpectedNode> expected = {{"Base", "GradientNEW", 0, 0, 0x8000, 66}};
    std::vector<std::string> names;
    // 8 keys and 16 times make 24 names. A reallocation would move the strings and leave the
    // c_str() pointers in expected dangling.
    names.reserve(24); // the nodes point at these texts
    int index = 1;
    for (int i = 0; i < 8; ++i)
    {
        names.push_back("key" + std::to_string(i));
        expected.push_back({names.back().c_str(), "ColorRGBA", 1, index++, 0x1, 4});
        expected.push_back({"rgba", "unsigned int", 2, index++, 0x1, 4});
    }
    for (const char* prefix : {"ctime", "atime"})
    {
        for (int i = 0; i < 8; ++i)
        {
            names.push_back(prefix + std::to_string(i));
            expected.push_back({names.back().c_str(), "UInt16", 1, index++, 0x1, 2});
        }
    }
    expected.push_back({"m_NumColorKeys", "UInt8", 1, index++, 0x1, 1});
    expected.push_back({"m_NumAlphaKeys", "UInt8", 1, index++, 0x4001, 1});
    ExpectTypeTree(tree, expected);
}

TEST_F(CurveAndGradientTransferTest, GradientRoundTripsThroughEveryReader)
{
    Gradient written = SampleGradient();
    const Bytes bytes = WriteStreamed(written);
    // 66 bytes of fields, padded to the next multiple of 4. The counts follow 32 bytes of keys and
    // 32 of times, so they sit at 64 and 65.
    ASSERT_EQ(bytes.size(), 68u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[3], 3) << "key bytes in r, g, b, a order";
    EXPECT_EQ(bytes[64], 3);
    EXPECT_EQ(bytes[65], 4);

    Gradient streamed;
    EXPECT_EQ(ReadStreamed<StreamedReader>(streamed, bytes), 68u);
    ExpectSameGradient(streamed, written);

    Holder<Gradient> holder;
    holder.value = written;
    Bytes swapped = WriteStreamed(holder);
    const TypeTree tree = BuildTypeTree(holder, "Holder");
    // The swapper follows the tree, where a key is one 4-byte unsigned int, so it turns the colour
    // bytes around as well.
    StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0);
    // A colour word holds its bytes in r, g, b, a order in either byte order: undo the swapper.
    for (size_t key = 0; key < 8; ++key)
        std::reverse(swapped.begin() + 4 * key, swapped.begin() + 4 * key + 4);
    Holder<Gradient> fromSwapped;
    ReadStreamed<SwappedStreamedReader>(fromSwapped, swapped);
    ExpectSameGradient(fromSwapped.value, written);

    Holder<Gradient> converted;
    ReadConverting(converted, tree, WriteStreamed(holder), "Holder");
    ExpectSameGradient(converted.value, written);
}

// A stored gradient of an older shape: one key and one colour count.
struct OneKeyGradient
{
    ColorRGBA32 key = ColorRGBA32(7, 8, 9, 10);
    uint8_t count = 1;
    static const char* GetTypeString() { return "GradientNEW"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(key, "key0");
        transfer.Transfer(count, "m_NumColorKeys");
        transfer.Align();
    }
};

TEST_F(CurveAndGradientTransferTest, ReadGradientsHaveTheirKeyCountsRepaired)
{
    OneKeyGradient old;
    Holder<Gradient> read;
    // Gives slot 1 a recognisable alpha of 1, which the repair must not overwrite.
    read.value.m_Keys[1] = ColorRGBA32(1, 1, 1, 1);
    const TypeTree stored = BuildTypeTree(old, "GradientNEW");
    Bytes bytes = WriteStreamed(old);
    ReadConverting(read.value, stored, bytes, "GradientNEW");
    // One colour key is raised to two: slot 1 takes r, g and b from key 0 and the time 65535, but
    // keeps its own alpha, because alpha keys share m_Keys and have their own count.
    EXPECT_EQ(read.value.m_NumColorKeys, 2);
    EXPECT_EQ(read.value.m_NumAlphaKeys, 2) << "absent: kept";
    EXPECT_EQ(read.value.m_Keys[0], ColorRGBA32(7, 8, 9, 10));
    EXPECT_EQ(read.value.m_Keys[1], ColorRGBA32(7, 8, 9, 1));
    EXPECT_EQ(read.value.m_ColorKeyTimes[1], 65535);

    // Counts past the arrays in a streamed file: clamped, with a warning.
    Gradient gradient = SampleGradient();
    bytes = WriteStreamed(gradient);
    // 200 is above the 8 slots and the 1 below is under the minimum of 2, so one read covers both
    // limits.
    bytes[64] = 200;
    bytes[65] = 1;
    ConsoleCapture console;
    Gradient hostile;
    ReadStreamed<StreamedReader>(hostile, bytes);
    EXPECT_EQ(hostile.m_NumColorKeys, 8);
    EXPECT_EQ(hostile.m_NumAlphaKeys, 2);
    EXPECT_EQ(console.Count("Gradient with 200 colour keys"), 1);
    GradientEvaluationTable table;
    BuildGradientEvaluationTable(hostile, table);
    EXPECT_LE(table.count, 16u);
}

TEST_F(CurveAndGradientTransferTest, ReadCurvesAreRepairedBeforeUse)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    AnimationCurve stored;
    // The NaN and the second 0 and 1 are the three dropped keys; 0, 1 and 2 remain, sorted. Values
    // follow from times, so it does not matter which of two equal keys is kept.
    for (float time : {2.0f, nan, 0.0f, 1.0f, 1.0f, 0.0f})
    {
        Keyframe key(time, time * 10);
        stored.GetKeys().push_back(key);
    }
    stored.m_RotationOrder = 9;
    const Bytes bytes = WriteStreamed(stored);

    ConsoleCapture console;
    AnimationCurve read;
    ReadStreamed<StreamedReader>(read, bytes);
    ASSERT_EQ(read.GetKeyCount(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(read.GetKeys()[i].time, float(i));
    EXPECT_EQ(read.GetRotationOrder(), kDefaultRotationOrder);
    EXPECT_EQ(console.Count("Animation curve keys repaired on load: 3 dropped"), 1);
    EXPECT_EQ(console.Count("rotation order out of range"), 1);
    EXPECT_FLOAT_EQ(read.Evaluate(1.5f), 15.0f);

    // A sound curve reads back as written, without a word.
    console.Clear();
    AnimationCurve sound;
    sound.GetKeys().push_back(Keyframe(0.0f, 1.0f));
    sound.GetKeys().push_back(Keyframe(1.0f, 2.0f));
    sound.m_RotationOrder = 2;
    AnimationCurve soundRead;
    ReadStreamed<StreamedReader>(soundRead, WriteStreamed(sound));
    EXPECT_EQ(soundRead.GetKeyCount(), 2u);
    EXPECT_EQ(soundRead.GetRotationOrder(), 2);
    EXPECT_EQ(console.Text(), "");
}
}

/*
 * Checks the forms, one per engine value type, that say how a value is laid out in JSON.
 * FormReading parses a small document and reads its member "v" by a form into a value the test
 * prepared, and Written does the reverse. Reading happens in place, so the starting value matters:
 * for many types, members missing from the JSON keep what was there. Round trips cut the value out
 * of the written text and read it again. Much of the rest concerns odd input, such as wrong node
 * kinds, old versions and bad key counts.
 */
#include "Runtime/JsonSerialization/JsonEngineValueForms.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
// Reads the member "v" of {"v": json} by the form into the value; false when it was absent.
class FormReading
{
public:
    // The value is wrapped in an object because the parser accepts nothing else at the root, and
    // the tests also need plain numbers and arrays. Each reading has its own reader, so its array
    // position starts at zero.
    explicit FormReading(const std::string& json)
    {
        const std::string text = "{\"v\":" + json + "}";
        std::string error;
        m_Reader = ParseJsonText(text.data(), text.size(), error);
        EXPECT_NE(m_Reader, nullptr) << error;
    }
    template<class Form>
    bool Read(typename Form::Value& value)
    {
        return ReadNamed<Form>(*m_Reader, "v", value);
    }
    template<class Form>
    bool ReadArray(std::vector<typename Form::Value>& elements)
    {
        return ReadElements<Form>(*m_Reader, "v", "vector", elements);
    }

private:
    JsonReaderPtr m_Reader;
};

// Gives the text with the wrapping object around it. Callers get the bare value by substr(5, size
// - 6), which cuts the five characters of {"v": in front and the closing brace: {"v":1.0} has nine
// characters, and the three from index 5 are 1.0.
template<class Form>
std::string Written(const typename Form::Value& value)
{
    JsonWriter writer(kJsonUtilityTransferFlags);
    WriteNamed<Form>(writer, "v", value);
    std::string text;
    EXPECT_TRUE(writer.GetText(text, false));
    return text;
}

TEST(JsonEngineValueFormsTest, EveryDoubleTheWriterWritesReadsBackAsItself)
{
    // The shortest texts of these need every digit: a reader that rounds on the way reads a
    // neighbour (0.11555093937274863 as ...64).
    std::vector<double> values = {0.11555093937274863,
                                  0.1,
                                  1.0 / 3.0,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  -0.0,
                                  9007199254740993.0,
                                  123456.78901234567};
    // A fixed seed, so a value that fails once fails again on the next run.
    std::mt19937_64 random(20261231);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 2000; ++i)
        values.push_back(unit(random));
    std::uniform_int_distribution<int> exponent(-300, 300);
    // Scales a number from 0.5 up to 1.5 by a power of two between -300 and 300, with alternating
    // sign, to reach very small and very large values that the range from 0 to 1 hardly touches.
    for (int i = 0; i < 1000; ++i)
        values.push_back(std::ldexp(unit(random) + 0.5, exponent(random)) * (i % 2 == 0 ? 1.0 : -1.0));
    int changed = 0;
    for (const double value : values)
    {
        const std::string text = Written<DoubleForm>(value);
        // Starts as NaN, so a read that returns true without storing anything is counted as a
        // change.
        double back = std::numeric_limits<double>::quiet_NaN();
        ASSERT_TRUE(FormReading(text.substr(5, text.size() - 6)).Read<DoubleForm>(back)) << text;
        // Compares bytes, because == would take -0.0 for 0.0. Each difference is counted, but only
        // the first five are reported in detail.
        if (std::memcmp(&back, &value, sizeof value) != 0 && ++changed <= 5)
            ADD_FAILURE() << text << " read back as " << back;
    }
    EXPECT_EQ(changed, 0);
}

TEST(JsonEngineValueFormsTest, VectorsReadInPlaceMemberByMember)
{
    // A member that is absent keeps its old value, here 1, 2 or 3. Text holding a number is
    // converted, true reads as 0 for a float, and a plain number in place of the object changes
    // nothing.
    const struct
    {
        const char* json;
        float expected[3];
    } cases[] = {
        {"{\"y\":5}", {1, 5, 3}},
        {"{\"x\":\"1.5\",\"z\":true}", {1.5f, 2, 0}},
        {"7", {1, 2, 3}},
        {"{}", {1, 2, 3}},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.json);
        FloatRecord<3> value = {{1, 2, 3}};
        // True means that "v" exists, not that a member was stored: the cases 7 and {} return it
        // as well.
        EXPECT_TRUE(FormReading(entry.json).Read<Vector3Form>(value));
        EXPECT_EQ(memcmp(value.values, entry.expected, sizeof(entry.expected)), 0)
            << value.values[0] << " " << value.values[1] << " " << value.values[2];
    }
}

// A vector member read from an array node takes its elements by the reader's shared position.
TEST(JsonEngineValueFormsTest, AnArrayInPlaceOfAVectorIsReadByPosition)
{
    FloatRecord<3> value = {{0, 0, 0}};
    EXPECT_TRUE(FormReading("[4,5,6]").Read<Vector3Form>(value));
    EXPECT_EQ(value.values[0], 4.0f);
    EXPECT_EQ(value.values[1], 5.0f);
    EXPECT_EQ(value.values[2], 6.0f);
}

TEST(JsonEngineValueFormsTest, MatrixMembersAreRowColumnOverColumnMajorMemory)
{
    FloatRecord<16> matrix = {};
    // The digits name row and column, while memory runs down the columns, so the index is column *
    // 4 + row: e12 goes to 2 * 4 + 1 = 9 and e30 to 0 * 4 + 3 = 3.
    EXPECT_TRUE(FormReading("{\"e12\":9,\"e30\":3}").Read<Matrix4x4Form>(matrix));
    EXPECT_EQ(matrix.values[9], 9.0f);
    EXPECT_EQ(matrix.values[3], 3.0f);
    // With each element set to its own index, the written text shows the mapping directly: e01 is
    // index 4 and comes out as 4.0.
    for (int i = 0; i < 16; ++i)
        matrix.values[i] = static_cast<float>(i);
    const std::string text = Written<Matrix4x4Form>(matrix);
    EXPECT_TRUE(text.starts_with("{\"v\":{\"e00\":0.0,\"e01\":4.0,\"e02\":8.0,\"e03\":12.0,\"e10\":1.0,")) << text;
    EXPECT_TRUE(text.ends_with("\"e33\":15.0}}")) << text;
}

TEST(JsonEngineValueFormsTest, LayerMasksStoredBeforeVersionTwoGainTheHighBits)
{
    // Without a version, 32 becomes 0xFFFF0020, which is 32 with the upper sixteen bits set, while
    // 31 stays as it is. Version 2 takes the bits unchanged, as number or text. With no bits at
    // all the mask keeps its starting 7.
    const struct
    {
        const char* json;
        uint32_t expected;
    } cases[] = {
        {"{\"m_Bits\":32}", 0xFFFF0020u},
        {"{\"serializedVersion\":2,\"m_Bits\":32}", 32},
        {"{\"serializedVersion\":\"2\",\"m_Bits\":32}", 32},
        {"{\"m_Bits\":31}", 31},
        {"{}", 7},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.json);
        uint32_t mask = 7;
        EXPECT_TRUE(FormReading(entry.json).Read<LayerMaskForm>(mask));
        EXPECT_EQ(mask, entry.expected);
    }
    // The version is always written out with the mask; without it, reading 32 back would add the
    // high bits.
    EXPECT_EQ(Written<LayerMaskForm>(32), "{\"v\":{\"serializedVersion\":\"2\",\"m_Bits\":32}}");
}

// The elements of a mask array share the version of the first element.
TEST(JsonEngineValueFormsTest, MaskArraysTakeTheFirstElementsVersion)
{
    // In the first case the second element says version 2 and still gains the bits; in the second
    // it has no version and gains none. The first element's answer is kept for the whole array.
    const struct
    {
        const char* json;
        uint32_t expected;
    } cases[] = {
        {"[{\"m_Bits\":32},{\"serializedVersion\":2,\"m_Bits\":32}]", 0xFFFF0020u},
        {"[{\"serializedVersion\":2,\"m_Bits\":32},{\"m_Bits\":32}]", 32},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.json);
        std::vector<uint32_t> masks;
        EXPECT_TRUE(FormReading(entry.json).ReadArray<LayerMaskForm>(masks));
        EXPECT_EQ(masks, std::vector<uint32_t>(2, entry.expected));
    }
}

TEST(JsonEngineValueFormsTest, ArraysOfOtherNodeKinds)
{
    kestrum::test::ConsoleCapture console;
    // Starts with three elements, so the empty result has to come from clearing them and not from
    // leaving the vector alone.
    std::vector<ByteColorRecord> colors(3);
    for (const char* json : {"null", "[]"})
    {
        EXPECT_TRUE(FormReading(json).ReadArray<Color32Form>(colors));
        EXPECT_TRUE(colors.empty());
    }
    colors.resize(3);
    // A number in place of an array also empties the vector and returns true, but in contrast to
    // null it logs a message.
    EXPECT_TRUE(FormReading("5").ReadArray<Color32Form>(colors));
    EXPECT_TRUE(colors.empty());
    EXPECT_EQ(console.Count("Unexpected node type."), 1);
    // Gained elements start zeroed; a member missing from an element leaves the zero.
    EXPECT_TRUE(FormReading("[{\"r\":300},{\"g\":1,\"b\":2,\"a\":255}]").ReadArray<Color32Form>(colors));
    ASSERT_EQ(colors.size(), 2u);
    // A number too large for a byte keeps its low eight bits: 300 - 256 = 44.
    const uint8_t expected[2][4] = {{44, 0, 0, 0}, {0, 1, 2, 255}};
    EXPECT_EQ(memcmp(colors.data(), expected, sizeof(expected)), 0);
}

TEST(JsonEngineValueFormsTest, CurvesReadIntoTheirDefaults)
{
    kestrum::test::ConsoleCapture console;
    AnimationCurve curve;
    // Only the time is given. The rest of the key is zero, while the infinity modes and the
    // rotation order keep the values a new curve has, 2, 2 and 4.
    ASSERT_TRUE(FormReading("{\"m_Curve\":[{\"time\":1}]}").Read<AnimationCurveForm>(curve));
    ASSERT_EQ(curve.GetKeyCount(), 1u);
    const Keyframe& key = curve.GetKeys()[0];
    EXPECT_EQ(key.time, 1.0f);
    EXPECT_EQ(key.value, 0.0f);
    EXPECT_EQ(key.inSlope, 0.0f);
    EXPECT_EQ(key.outSlope, 0.0f);
    EXPECT_EQ(curve.GetPreInfinityInternal(), 2);
    EXPECT_EQ(curve.GetPostInfinityInternal(), 2);
    EXPECT_EQ(curve.GetRotationOrder(), 4);

    AnimationCurve other;
    // The bad key list costs one message and leaves no keys, but does not end the read of the
    // curve.
    ASSERT_TRUE(FormReading("{\"m_Curve\":5,\"m_PreInfinity\":1}").Read<AnimationCurveForm>(other));
    EXPECT_EQ(other.GetKeyCount(), 0u);
    EXPECT_EQ(other.GetPreInfinityInternal(), 1) << "the members after a bad curve are read";
    EXPECT_EQ(console.Count("Unexpected node type."), 1);

    const std::string text = Written<AnimationCurveForm>(curve);
    EXPECT_EQ(text, "{\"v\":{\"serializedVersion\":\"2\",\"m_Curve\":[{\"time\":1.0,\"value\":0.0,\"inSlope\":0.0,"
                    "\"outSlope\":0.0}],\"m_PreInfinity\":2,\"m_PostInfinity\":2,\"m_RotationOrder\":4}}");
}

TEST(JsonEngineValueFormsTest, GradientsRepairTheirKeyCounts)
{
    Gradient gradient;
    ASSERT_TRUE(FormReading("{}").Read<GradientForm>(gradient));
    // An empty object must leave the gradient as its constructor made it, so it is compared with a
    // new one.
    const Gradient defaults;
    EXPECT_EQ(memcmp(&gradient, &defaults, sizeof(Gradient)), 0);

    Gradient red;
    // A single colour key is made into two: the colour is copied to the second key, and the times
    // are set to 0 and 65535, the ends of the 16-bit range, so the gradient has one colour
    // throughout.
    ASSERT_TRUE(
        FormReading("{\"m_NumColorKeys\":1,\"key0\":{\"r\":255,\"g\":0,\"b\":0,\"a\":255}}").Read<GradientForm>(red));
    EXPECT_EQ(red.m_NumColorKeys, 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(red.m_Keys[i].r, 255);
        EXPECT_EQ(red.m_Keys[i].g, 0);
    }
    EXPECT_EQ(red.m_ColorKeyTimes[0], 0);
    EXPECT_EQ(red.m_ColorKeyTimes[1], 65535);
    EXPECT_EQ(red.m_NumAlphaKeys, defaults.m_NumAlphaKeys);
    // Colour and alpha keys share the entries but are counted apart. Repairing the colour keys
    // copies r, g and b and must leave the alpha of the second entry alone.
    EXPECT_EQ(red.m_Keys[1].a, defaults.m_Keys[1].a);

    const std::string text = Written<GradientForm>(red);
    Gradient back;
    // The repaired gradient has two keys, so reading it again finds nothing to repair and gives
    // the same bytes.
    ASSERT_TRUE(FormReading(text.substr(5, text.size() - 6)).Read<GradientForm>(back));
    EXPECT_EQ(memcmp(&back, &red, sizeof(Gradient)), 0);
}

TEST(JsonEngineValueFormsTest, StylesReadEveryMemberAndRoundTrip)
{
    GUIStyle style;
    // Styles are compared by their written text, because the name is a string object and its bytes
    // say nothing about equality.
    ASSERT_TRUE(FormReading("{}").Read<GUIStyleForm>(style));
    EXPECT_EQ(Written<GUIStyleForm>(style), Written<GUIStyleForm>(GUIStyle()));

    // Mixes partial objects with loose value kinds: "TRUE" as text reads as true, and 0 and 1 read
    // as flags. An empty reference object gives 0, and a text colour with only r keeps its alpha
    // of 1.
    ASSERT_TRUE(FormReading("{\"m_Name\":\"box\",\"m_Hover\":{\"m_Background\":{},\"m_TextColor\":{\"r\":1}},"
                            "\"m_Active\":{\"m_Background\":{\"instanceID\":12}},\"m_Padding\":{\"m_Top\":3},"
                            "\"m_Font\":{\"instanceID\":7},\"m_WordWrap\":\"TRUE\",\"m_RichText\":0,"
                            "\"m_ContentOffset\":{\"y\":2},\"m_StretchHeight\":1}")
                    .Read<GUIStyleForm>(style));
    EXPECT_EQ(style.m_Name, "box");
    EXPECT_EQ(style.m_Hover.m_Background, 0);
    EXPECT_EQ(style.m_Hover.m_TextColor.r, 1.0f);
    EXPECT_EQ(style.m_Hover.m_TextColor.a, 1.0f);
    EXPECT_EQ(style.m_Active.m_Background, 12);
    EXPECT_EQ(style.m_Padding.top, 3);
    EXPECT_EQ(style.m_Font, 7);
    EXPECT_TRUE(style.m_WordWrap);
    EXPECT_FALSE(style.m_RichText);
    EXPECT_EQ(style.m_ContentOffset.y, 2.0f);
    EXPECT_TRUE(style.m_StretchHeight);

    // Members the JSON did not mention are written as well, in the form's own order, which is why
    // m_Normal follows the name although it was never read.
    const std::string text = Written<GUIStyleForm>(style);
    EXPECT_TRUE(text.starts_with("{\"v\":{\"m_Name\":\"box\",\"m_Normal\":{\"m_Background\":{\"instanceID\":0},"
                                 "\"m_TextColor\":{\"r\":0.0,"))
        << text;
    GUIStyle back;
    ASSERT_TRUE(FormReading(text.substr(5, text.size() - 6)).Read<GUIStyleForm>(back));
    EXPECT_EQ(Written<GUIStyleForm>(back), text);
}

TEST(JsonEngineValueFormsTest, VersionedValueTypesWriteTheirVersionAsText)
{
    // Both values are four floats, and the form alone decides the member names and whether a
    // version is written: the rect has one, the colour has none.
    const FloatRecord<4> rect = {{1, 2, 3, 4}};
    EXPECT_EQ(Written<RectForm>(rect),
              "{\"v\":{\"serializedVersion\":\"2\",\"x\":1.0,\"y\":2.0,\"width\":3.0,\"height\":4.0}}");
    const FloatRecord<4> color = {{1, 2, 3, 4}};
    EXPECT_EQ(Written<ColorForm>(color), "{\"v\":{\"r\":1.0,\"g\":2.0,\"b\":3.0,\"a\":4.0}}");
    // The ID goes into m_FileID, with m_PathID written as 0. The references inside a style use a
    // different shape, with a single instanceID member.
    EXPECT_EQ(Written<ObjectReferenceForm>(17), "{\"v\":{\"m_FileID\":17,\"m_PathID\":0}}");
}

TEST(JsonEngineValueFormsTest, ReferencesWithoutAFileIDAreNull)
{
    for (const char* json : {"{\"m_FileID\":0}", "{}", "{\"m_PathID\":5}", "3"})
    {
        SCOPED_TRACE(json);
        // Starts at 99 to show that a missing m_FileID sets the reference to 0. A vector's missing
        // members would keep their old values; a lone m_PathID or a plain number does not count as
        // a reference either.
        int32_t instanceID = 99;
        EXPECT_TRUE(FormReading(json).Read<ObjectReferenceForm>(instanceID));
        EXPECT_EQ(instanceID, 0);
    }
}
}

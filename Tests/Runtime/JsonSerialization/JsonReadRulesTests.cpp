/*
 * Feeds single JSON values through the read rules and compares what comes back for each target
 * type. A table row holds the value as JSON text; ReadRuleCase wraps that text in an object,
 * parses it and hands out the member's node, so a rule sees a node as the parser builds it. The
 * node belongs to the reader inside the case, so the case has to live as long as the node is in
 * use.
 */
#include "Runtime/JsonSerialization/JsonReadRules.h"
#include "Runtime/JsonSerialization/JsonReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace
{
// Each case's node is the member "v" of a parsed object.
class ReadRuleCase
{
public:
    // The value is pasted in as raw JSON, so a string case brings its own quotes: "\"-12\"" is a
    // JSON string, "-12" would be a number.
    explicit ReadRuleCase(const std::string& value)
    {
        const std::string text = "{\"v\":" + value + "}";
        std::string error;
        m_Reader = ParseJsonText(text.data(), text.size(), error);
        EXPECT_NE(m_Reader, nullptr) << error;
    }
    const JsonNode& Node() const { return *m_Reader->FindChild(&m_Reader->GetRoot(), "v"); }

private:
    JsonReaderPtr m_Reader;
};

TEST(JsonReadRulesTest, SignedAndUnsignedIntegersCutToTheFieldWidth)
{
    // Clamping comes before cutting. 5000000000.5 clamps to 4294967295, whose bits read as -1,
    // 255, -1 and 65535. 3000000000 fits 32 bits unsigned, so as int32_t it is 3000000000 -
    // 4294967296 = -1294967296, and its hex form B2D05E00 leaves 0 in the low byte and 5E00,
    // 24064, in the low two.
    const struct
    {
        const char* json;
        int32_t asInt;
        uint8_t asByte;
        int8_t asSByte;
        uint16_t asChar;
    } cases[] = {
        {"3.9", 3, 3, 3, 3},
        {"-3.9", 0, 0, 0, 0},
        {"\"-12\"", -12, 244, -12, 65524},
        {"\"12abc\"", 12, 12, 12, 12},
        {"true", 0, 0, 0, 0},
        {"null", 0, 0, 0, 0},
        {"{}", 0, 0, 0, 0},
        {"3000000000", -1294967296, 0, 0, 24064},
        {"5000000000.5", -1, 255, -1, 65535},
        {"-1", -1, 0, -1, 0},
        {"300", 300, 44, 44, 300},
        {"1e300", -1, 255, -1, 65535},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.json);
        ReadRuleCase input(entry.json);
        // The casts are part of the check: 300 survives in 32 and 16 bits but becomes 300 - 256 =
        // 44 in either byte type.
        EXPECT_EQ(static_cast<int32_t>(ReadSignedIntegerRule(input.Node())), entry.asInt);
        EXPECT_EQ(static_cast<uint8_t>(ReadUnsignedIntegerRule(input.Node())), entry.asByte);
        EXPECT_EQ(static_cast<int8_t>(ReadSignedIntegerRule(input.Node())), entry.asSByte);
        EXPECT_EQ(static_cast<uint16_t>(ReadUnsignedIntegerRule(input.Node())), entry.asChar);
    }
}

TEST(JsonReadRulesTest, DoubleToUInt32IsClampedNotCast)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN compares false with everything, so it needs an answer of its own; converting it, or a
    // value out of range, with a plain cast is undefined in C++.
    EXPECT_EQ(ClampDoubleToUInt32(nan), 0u);
    EXPECT_EQ(ClampDoubleToUInt32(-0.5), 0u);
    EXPECT_EQ(ClampDoubleToUInt32(4294967295.9), 4294967295u);
    // 4294967296.0 is two to the 32nd, the first whole number past the range.
    EXPECT_EQ(ClampDoubleToUInt32(4294967296.0), 4294967295u);
    EXPECT_EQ(ClampDoubleToUInt32(std::numeric_limits<double>::infinity()), 4294967295u);
}

// Only integer nodes carry 64 bits; every other node reads as 0.
TEST(JsonReadRulesTest, SixtyFourBitFieldsTakeIntegerNodesOnly)
{
    const struct
    {
        const char* json;
        uint64_t bits;
    } cases[] = {
        {"-1", UINT64_MAX},
        {"18446744073709551615", UINT64_MAX},
        {"-5000000000", static_cast<uint64_t>(-5000000000LL)},
        {"2.5", 0},
        {"\"42\"", 0},
        {"true", 0},
        {"null", 0},
        {"[1]", 0},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.json);
        // The temporary case lives until the end of the full expression, so its node is still
        // valid while the rule runs.
        EXPECT_EQ(Read64BitIntegerRule(ReadRuleCase(entry.json).Node()), entry.bits);
    }
}

// Beyond the float range a value saturates to the largest float of its sign instead of becoming an
// infinity, which has no JSON form.
TEST(JsonReadRulesTest, FloatsAndDoubles)
{
    constexpr float kLargestFloat = std::numeric_limits<float>::max();
    // Quoted numbers follow another path than bare ones: "2.5e3" in quotes stops at the exponent
    // and gives 2.5, bare it gives 2500. 3.4028235677973366e38 lies exactly halfway between the
    // largest float and two to the 128th, where ordinary rounding would already give infinity.
    const struct
    {
        const char* json;
        float asFloat;
        double asDouble;
    } cases[] = {
        {"\"2.5e3\"", 2.5f, 2.5},
        {"\"-.5\"", -0.5f, -0.5},
        {"\"+7x\"", 7.0f, 7.0},
        {"\"abc\"", 0.0f, 0.0},
        {"2.5e3", 2500.0f, 2500.0},
        {"null", 0.0f, 0.0},
        {"true", 0.0f, 0.0},
        {"\"0.1\"", 0.1f, static_cast<double>(0.1f)},
        {"0.1", 0.1f, 0.1},
        {"1e39", kLargestFloat, 1e39},
        {"-1e39", -kLargestFloat, -1e39},
        {"3.4028235677973366e38", kLargestFloat, 3.4028235677973366e38},
        {"\"1000000000000000000000000000000000000000\"", kLargestFloat, static_cast<double>(kLargestFloat)},
        {"\"-1000000000000000000000000000000000000000\"", -kLargestFloat, -static_cast<double>(kLargestFloat)},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.json);
        ReadRuleCase input(entry.json);
        EXPECT_EQ(ReadFloatRule(input.Node()), entry.asFloat);
        EXPECT_EQ(ReadDoubleRule(input.Node()), entry.asDouble);
    }
    // Spells out the digits of 0.1f widened to double: a quoted number passes through float even
    // when a double is asked for.
    EXPECT_EQ(ReadDoubleRule(ReadRuleCase("\"0.1\"").Node()), 0.10000000149011612);
}

TEST(JsonReadRulesTest, BooleansAndStrings)
{
    const struct
    {
        const char* json;
        bool asBool;
        const char* asString;
    } cases[] = {
        {"\"TRUE\"", true, "TRUE"},
        {"\"yes\"", false, "yes"},
        {"0.0", false, "0.000000"},
        {"2", true, "2"},
        {"1.5", true, "1.500000"},
        {"42", true, "42"},
        {"-7", true, "-7"},
        {"3000000000", true, "3000000000"},
        {"-5000000000", true, "-5000000000"},
        {"18446744073709551615", true, "18446744073709551615"},
        {"false", false, "false"},
        {"true", true, "true"},
        {"{}", false, ""},
        {"[]", false, ""},
        {"null", false, ""},
        {"\"a\\u0000b\"", false, "a"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.json);
        ReadRuleCase input(entry.json);
        EXPECT_EQ(ReadBoolRule(input.Node()), entry.asBool);
        EXPECT_EQ(ReadStringRule(input.Node()), entry.asString);
    }
}
}

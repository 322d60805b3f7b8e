// The writer's texts checked by an independent JSON parser: each must be valid JSON that holds the
// same tree.

#include "Game/Base/Json/DictListJson.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/DictListJsonTestSupport.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace
{
using kestrum::test::BoxedValue;
using kestrum::test::DescribeJsonValue;
using kestrum::test::JsonValueDictionary;
using kestrum::test::JsonValueList;

class DictListJsonRapidJsonTest : public kestrum::test::CorvaneTest
{
};

// The parsed document in the form DescribeJsonValue gives a tree.
std::string DescribeDocument(const rapidjson::Value& value)
{
    if (value.IsNull())
        return "null";
    if (value.IsBool())
        return value.GetBool() ? "true" : "false";
    // The length is passed on because a text may contain a NUL character, at which a plain C
    // string would end.
    if (value.IsString())
        return "\"" + std::string(value.GetString(), value.GetStringLength()) + "\"";
    // The prefixes i and d keep 1 and 1.0 apart, so a real that was written without its fraction
    // would be noticed.
    if (value.IsInt64())
        return "i" + std::to_string(value.GetInt64());
    if (value.IsDouble())
    {
        char text[40];
        // Seventeen significant digits tell any two different doubles apart; with prefix, sign,
        // point and exponent the text stays well within 40 characters.
        snprintf(text, sizeof(text), "d%.17g", value.GetDouble());
        return text;
    }
    if (value.IsArray())
    {
        std::string text = "[";
        for (rapidjson::SizeType i = 0; i < value.Size(); ++i)
            text += (i > 0 ? "," : "") + DescribeDocument(value[i]);
        return text + "]";
    }
    if (value.IsObject())
    {
        std::string text = "{";
        // Members are taken in document order without sorting, so a changed order counts as a
        // difference.
        for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member)
            text +=
                (text.size() > 1 ? "," : "") + DescribeDocument(member->name) + ":" + DescribeDocument(member->value);
        return text + "}";
    }
    // An integer above the int64 range ends here, because RapidJSON keeps it as uint64, which is
    // neither of the number kinds tested above.
    return "?";
}

// Random trees of every kind the reader makes; texts hold controls, quotes, backslashes, letters
// beyond ASCII and characters outside the basic plane.
class TreeMaker
{
public:
    explicit TreeMaker(uint32_t seed) : m_Random(seed) {}

    corvane::Object* Make(int depth)
    {
        // At depth 0 only the values 0 to 5 can be drawn, which are leaves; this ends the
        // recursion.
        switch (Below(depth > 0 ? 8 : 6))
        {
        case 0: return nullptr;
        case 1: return BoxedValue(Below(2) == 0);
        // The shift binds tighter than the exclusive or, so one draw fills the upper 32 bits and
        // the other the lower.
        case 2: return BoxedValue(static_cast<int64_t>(m_Random()) << 32 ^ static_cast<int64_t>(m_Random()));
        case 3: return BoxedValue(FiniteReal());
        case 4:
        case 5: return Text();
        case 6:
        {
            JsonValueList* list = JsonValueList::New();
            for (int i = Below(5); i > 0; --i)
                list->Add(Make(depth - 1));
            return list;
        }
        default:
        {
            JsonValueDictionary* members = JsonValueDictionary::New();
            // Random keys can repeat, two empty texts being enough; set_Item then replaces the
            // earlier value.
            for (int i = Below(5); i > 0; --i)
                members->set_Item(Text(), Make(depth - 1));
            return members;
        }
        }
    }

private:
    int Below(int bound) { return static_cast<int>(m_Random() % static_cast<uint32_t>(bound)); }

    double FiniteReal()
    {
        uint64_t bits = static_cast<uint64_t>(m_Random()) << 32 | m_Random();
        double real;
        memcpy(&real, &bits, sizeof(real));
        // JSON has no NaN or infinity, so those bit patterns are replaced by multiples of 1/8 from
        // 0 to 124.875, which a double holds exactly.
        return std::isfinite(real) ? real : Below(1000) / 8.0;
    }

    corvane::String* Text()
    {
        // No pick is a lone surrogate, since RapidJSON rejects an escaped high half that has no
        // low half after it.
        static constexpr char32_t kPicks[] = {U'a',  U'Z',  U'0',  U' ', U'"', U'\\', U'/', U'\b',  U'\f',  U'\n',
                                              U'\r', U'\t', U'\v', 0x00, 0x1F, 0x7F,  0xE9, 0x20AC, 0xFFFF, 0x1F600};
        std::u16string units;
        for (int i = Below(8); i > 0; --i)
        {
            const char32_t pick = kPicks[Below(sizeof(kPicks) / sizeof(kPicks[0]))];
            if (pick > 0xFFFF)
            {
                // For 0x1F600 the offset is 0xF600: its upper bits 0x3D give 0xD83D, and its lower
                // ten bits 0x200 give 0xDE00.
                units += static_cast<char16_t>(0xD800 + ((pick - 0x10000) >> 10));
                units += static_cast<char16_t>(0xDC00 + ((pick - 0x10000) & 0x3FF));
            }
            else
            {
                units += static_cast<char16_t>(pick);
            }
        }
        return corvane::String::NewUtf16(units.data(), units.size());
    }

    std::mt19937 m_Random;
};

TEST_F(DictListJsonRapidJsonTest, WrittenTreesAreValidJsonHoldingTheSameTree)
{
    // The fixed seed repeats the same trees on each run of a build, so a failure can be
    // reproduced.
    TreeMaker maker(20261219);
    for (int round = 0; round < 300; ++round)
    {
        corvane::Object* tree = maker.Make(4);
        const std::string written = DictListJson::Serialize(tree)->ToUtf8();
        SCOPED_TRACE(written);
        rapidjson::Document document;
        // Full precision is needed because RapidJSON's faster default conversion may miss the last
        // digits, which the 17-digit description would show.
        document.Parse<rapidjson::kParseFullPrecisionFlag>(written.c_str(), written.size());
        ASSERT_FALSE(document.HasParseError())
            << rapidjson::GetParseError_En(document.GetParseError()) << " at " << document.GetErrorOffset();
        EXPECT_EQ(DescribeDocument(document), DescribeJsonValue(tree));
    }
}
}

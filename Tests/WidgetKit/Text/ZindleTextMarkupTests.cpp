// Markup tags read at a position, the colour stack they push and pop, and the kit's colour text.

#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Text/ZindleText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zindle_text_markup_tests
{
using KestrumEngine::Color;

// Checks the markup parser and the colour text helpers, which need no font. ConsumeTag reads a tag
// at an index, moves the index past it, and applies it to the colour stack, the style or the
// static markup alpha; a refused tag leaves the index alone. The encoding helpers write colours in
// the same bracket form, so one test feeds their output back through the parser.
class ZindleTextMarkupTest : public kestrum::test::KitTextScene
{
};

corvane::String* S(const char* text)
{
    return corvane::String::New(text);
}

// One call of ConsumeTag. For a refused tag indexAfter equals at, and stackAfter includes the base
// entry.
struct TagCase
{
    const char* text;
    int32_t at;
    bool consumed;
    int32_t indexAfter;
    int32_t stackAfter;
};

TEST_F(ZindleTextMarkupTest, TagsAreConsumedWholeOrNotAtAllAndCutTagsAtTheEndAreRefused)
{
    // A tag cut off by the end of the text is refused, except for an open url tag, which is
    // consumed up to the end. "[00fg00]" is refused because g is not a hex digit.
    const TagCase cases[] = {
        {"[-]x", 0, true, 3, 1}, // the pop tag keeps the base entry
        {"[b]x", 0, true, 3, 1},       {"[/b]", 0, true, 4, 1},       {"[ff]", 0, true, 4, 1},
        {"[FG]", 0, false, 0, 1},      {"[q]", 0, false, 0, 1},       {"[sub]", 0, true, 5, 1},
        {"[/sup]", 0, true, 6, 1},     {"[/url]", 0, true, 6, 1},     {"[00ff00]a", 0, true, 8, 2},
        {"[00FF00]a", 0, true, 8, 2},  {"[00fg00]a", 0, false, 0, 1}, {"[00ff00ff]", 0, true, 10, 2},
        {"[00ff00ff", 0, false, 0, 1}, {"[00ff00", 0, false, 0, 1},   {"ab[-", 2, false, 2, 1},
        {"[url=x", 0, true, 6, 1},     {"[url=x]y", 0, true, 7, 1},   {"x[b", 1, false, 1, 1},
        {"[", 0, false, 0, 1},         {"a", 0, false, 0, 1},
    };
    for (const TagCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        auto* stack = KitGrowableList<Color>::New();
        stack->Add(Color(1, 1, 1, 1));
        KitTextStyle style;
        int32_t index = c.at;
        EXPECT_EQ(ZindleText::ConsumeTag(S(c.text), index, stack, false, style), c.consumed);
        EXPECT_EQ(index, c.indexAfter);
        EXPECT_EQ(stack->count, c.stackAfter);
    }
}

TEST_F(ZindleTextMarkupTest, StyleTagsSetAndClearTheirFlags)
{
    // One style is carried through all the tags, so each must set its own flag without clearing
    // the others. These tags work with a null colour stack.
    KitTextStyle style;
    const char* on[] = {"[b]", "[i]", "[u]", "[s]", "[c]", "[sup]"};
    for (const char* tag : on)
    {
        int32_t index = 0;
        ASSERT_TRUE(ZindleText::ConsumeTag(S(tag), index, nullptr, false, style)) << tag;
    }
    EXPECT_TRUE(style.bold && style.italic && style.underline && style.strikethrough && style.ignoreColor);
    EXPECT_EQ(style.subscriptMode, 2);
    const char* off[] = {"[/b]", "[/i]", "[/u]", "[/s]", "[/c]", "[/sup]"};
    for (const char* tag : off)
    {
        int32_t index = 0;
        ASSERT_TRUE(ZindleText::ConsumeTag(S(tag), index, nullptr, false, style)) << tag;
    }
    EXPECT_FALSE(style.bold || style.italic || style.underline || style.strikethrough || style.ignoreColor);
    EXPECT_EQ(style.subscriptMode, 0);
}

TEST_F(ZindleTextMarkupTest, AlphaTagsSetTheMarkupAlpha)
{
    int32_t index = 0;
    // Starts at 0, so the 1.0 below can only come from the tag. This short overload writes to the
    // static alpha.
    ZindleText::markupAlpha = 0.0f;
    ASSERT_TRUE(ZindleText::ConsumeTag(S("[ff]"), index));
    EXPECT_FLOAT_EQ(ZindleText::markupAlpha, 1.0f);
    index = 0;
    ASSERT_TRUE(ZindleText::ConsumeTag(S("[80]"), index));
    EXPECT_FLOAT_EQ(ZindleText::markupAlpha, 128.0f / 255.0f);
}

TEST_F(ZindleTextMarkupTest, AColourTagTakesTheInheritedAlphaAndPremultipliesByIt)
{
    auto* stack = KitGrowableList<Color>::New();
    // The six-digit form takes its alpha from the top of the stack, here 0.5.
    stack->Add(Color(1, 1, 1, 0.5f));
    KitTextStyle style;
    int32_t index = 0;
    ASSERT_TRUE(ZindleText::ConsumeTag(S("[00ff00]"), index, stack, false, style));
    EXPECT_EQ(stack->GetAt(1), Color(0, 1, 0, 0.5f));
    index = 0;
    // Premultiplying scales all four channels by the inherited alpha: green 1 x 0.5 = 0.5, and
    // alpha 0.5 x 0.5 = 0.25.
    ASSERT_TRUE(ZindleText::ConsumeTag(S("[00ff00]"), index, stack, true, style));
    const Color premultiplied = stack->GetAt(2);
    EXPECT_NEAR(premultiplied.r, 0.0f, 1e-6f);
    EXPECT_NEAR(premultiplied.g, 0.5f, 1e-6f);
    EXPECT_NEAR(premultiplied.b, 0.0f, 1e-6f);
    EXPECT_NEAR(premultiplied.a, 0.25f, 1e-6f);
    index = 0;
    ASSERT_TRUE(ZindleText::ConsumeTag(S("[ff000080]"), index, stack, false, style));
    EXPECT_NEAR(stack->GetAt(3).a, 128.0f / 255.0f, 1e-6f) << "the eight-digit form carries its own alpha";
}

TEST_F(ZindleTextMarkupTest, StrippingRemovesEveryTagAndKeepsTheCharacters)
{
    EXPECT_EQ(ZindleText::StripSymbols(S("[ff0000]a[00ff00]b[-]c[-][b]d[/b]"))->ToUtf8(), "abcd");
    // Brackets that ConsumeTag refuses are ordinary text and stay in the result.
    EXPECT_EQ(ZindleText::StripSymbols(S("[url=x]go[/url] [q] [00fg00]"))->ToUtf8(), "go [q] [00fg00]");
    corvane::String* plain = S("no tags");
    // Compares pointers: the same string object is returned, not an equal copy.
    EXPECT_EQ(ZindleText::StripSymbols(plain), plain) << "a text without tags comes back as it is";
    EXPECT_EQ(ZindleText::StripSymbols(nullptr), nullptr);
}

TEST_F(ZindleTextMarkupTest, HexDigitsAndColourText)
{
    // Input outside the hex range falls back to the highest digit instead of failing, so these
    // helpers do not validate; ConsumeTag rejects bad digits itself.
    EXPECT_EQ(KitMath::HexDigitValue('G'), 15);
    EXPECT_EQ(KitMath::HexDigitValue('a'), 10);
    EXPECT_EQ(KitMath::HexDigitValue('7'), 7);
    EXPECT_EQ(KitMath::HexDigitChar(16), u'F');
    EXPECT_EQ(KitMath::HexDigitChar(11), u'B');
    EXPECT_EQ(KitMath::ColorToRgba(Color(1, 1, 1, 1)), -1) << "opaque white sets all 32 bits";
    EXPECT_EQ(ZindleText::EncodeColor(Color(1, 0, 0, 1))->ToUtf8(), "FF0000");
    // Red is the top byte, so half red sets the sign bit of the signed result.
    EXPECT_EQ(KitMath::ColorToRgba(Color(0.5f, 0, 0, 0)), static_cast<int32_t>(0x80000000u)) << "127.5 rounds to 128";
    // 0.2 x 255 = 51, which is 33 in hex, and 0.5 rounds up to 128, which is 80.
    EXPECT_EQ(ZindleText::EncodeColorHex8(Color(0, 0.2f, 1, 0.5f))->ToUtf8(), "0033FF80");
    EXPECT_EQ(ZindleText::EncodeAlphaHex(2.0f)->ToUtf8(), "FF");
    EXPECT_EQ(ZindleText::EncodeAlpha(0.0f)->ToUtf8(), "00");
    // The text starts with a space ahead of the group of eight bits.
    EXPECT_EQ(KitMath::ToBinaryText(0x0F, 8)->ToUtf8(), " 00001111");
    // The offset names the first digit here, whereas ReadHexAlpha below takes the position of the
    // bracket and reads the two digits after it.
    const Color read = ZindleText::ReadHexColor32(S("x0080ff40"), 1);
    EXPECT_EQ(KitMath::ColorToRgba(read), static_cast<int32_t>(0x0080FF40u));
    EXPECT_NEAR(ZindleText::ReadHexAlpha(S("[40]"), 0), 64.0f / 255.0f, 1e-6f);
}

TEST_F(ZindleTextMarkupTest, AnEncodedColourTextIsReadBackAsATagAndAPop)
{
    corvane::String* encoded = ZindleText::EncodeColor(S("hi"), Color(0, 1, 0, 1));
    EXPECT_EQ(encoded->ToUtf8(), "[00FF00]hi[-]");
    auto* stack = KitGrowableList<Color>::New();
    stack->Add(Color(1, 1, 1, 1));
    KitTextStyle style;
    int32_t index = 0;
    ASSERT_TRUE(ZindleText::ConsumeTag(encoded, index, stack, false, style));
    EXPECT_EQ(index, 8);
    // The opening tag fills 0 to 7 and "hi" 8 and 9, so the pop tag starts at 10 and takes the
    // stack from two entries back to one.
    index = 10;
    ASSERT_TRUE(ZindleText::ConsumeTag(encoded, index, stack, false, style));
    EXPECT_EQ(stack->count, 1);
}

TEST_F(ZindleTextMarkupTest, ColourBytesOfOddChannelsFollowTheManagedConversion)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN and out-of-range channels give defined bytes, not undefined behaviour.
    EXPECT_EQ(KitMath::ColorToRgba(Color(nan, 0, 0, 0)), 0);
    // Channels are clamped to 0 to 1 before scaling. This conversion truncates, unlike
    // ColorToRgba, which rounds and would give 125 for the alpha.
    const KestrumEngine::Color32 bytes(Color(2.0f, -1.0f, nan, 0.49f));
    EXPECT_EQ(bytes.r, 255);
    EXPECT_EQ(bytes.g, 0);
    EXPECT_EQ(bytes.a, 124) << "0.49 x 255 = 124.95 truncates";
}
}

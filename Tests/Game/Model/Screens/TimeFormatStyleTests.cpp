// The style wrapper of label texts: plain for style 0 or less unless the flag asks for it.

#include "Game/Model/Screens/TimeFormat.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <gtest/gtest.h>

namespace time_format_style_tests
{
class TimeFormatStyleTest : public kestrum::test::CorvaneTest
{
};

TEST_F(TimeFormatStyleTest, AStyleAboveZeroOrTheFlagWrapsTheTextInTheBoldMarkup)
{
    const struct
    {
        int32_t style;
        bool flag;
        const char* text;
    } cases[] = {{0, false, "5m"},        {-3, false, "5m"},      {1, false, "[b]5m[/b]"},
                 {7, false, "[b]5m[/b]"}, {0, true, "[b]5m[/b]"}, {-1, true, "[b]5m[/b]"}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeFormat::Style(corvane::String::New("5m"), c.style, c.flag)->ToUtf8(), c.text)
            << c.style << " " << c.flag;
}
}

/*
 * Checks the percentage texts of DisplayFormats by running each fraction through four formatters:
 * rounded or precise, with or without a plus sign.
 */
#include "Game/Model/Screens/DisplayFormats.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace display_formats_tests
{
std::string FormatsUtf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "(null)";
}

using DisplayFormatsTest = kestrum::test::GameFixture;

// The fraction is shown times 100, so 0.125 reads 12.5% in the precise form and 12% in the rounded
// one. At 100000 the percentage reaches 10,000,000 and becomes 10M. The row just below it reads
// 9999999.22 because the nearest float to 99999.99 is about 99999.992.
TEST_F(DisplayFormatsTest, PercentagesTurnToTheShortNumberFormFromTenMillionPercentOn)
{
    const struct
    {
        float fraction;
        const char* rounded;
        const char* roundedSigned;
        const char* precise;
        const char* preciseSigned;
    } cases[] = {
        {0.125f, "12%", "+12%", "12.5%", "+12.5%"},
        {-0.5f, "-50%", "-50%", "-50%", "-50%"},
        {99999.99f, "9999999%", "+9999999%", "9999999.22%", "+9999999.22%"},
        {100000.0f, "10M%", "+10M%", "10M%", "+10M%"},
        // Two decimals at most, cut rather than rounded.
        {123456.0f, "12.34M%", "+12.34M%", "12.34M%", "+12.34M%"},
        {21474836480.0f, "2.14T%", "+2.14T%", "2.14T%", "+2.14T%"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.precise);
        EXPECT_EQ(FormatsUtf8(DisplayFormats::PercentRounded(c.fraction)), c.rounded);
        EXPECT_EQ(FormatsUtf8(DisplayFormats::PercentRoundedSigned(c.fraction)), c.roundedSigned);
        EXPECT_EQ(FormatsUtf8(DisplayFormats::PercentPrecise(c.fraction)), c.precise);
        EXPECT_EQ(FormatsUtf8(DisplayFormats::PercentPreciseSigned(c.fraction)), c.preciseSigned);
    }
}
}
